// What a screenshot costs: encoding a 1080 x 1920 frame of the splash as PNG (F12 hands this to a
// worker thread; --screenshot runs do it in place).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/render/RenderBackend.h"

namespace {

void BM_EncodeScreenshotPng(benchmark::State& state) {
  // A frame with flat areas and detail, as the game's screens have.
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
  auto* pixels = static_cast<Uint32*>(frame->pixels);
  for (int y = 0; y < 1920; ++y)
    for (int x = 0; x < 1080; ++x)
      pixels[y * 1080 + x] = (y > 400 && y < 800 && x > 100 && x < 980) ? 0xff00ccffu ^ static_cast<Uint32>((x * 7) ^ (y * 13)) : 0xff7ac4ffu;
  const std::string file = "/tmp/quobble-bench-shot.png";
  for (auto _ : state) benchmark::DoNotOptimize(platform::render::SavePng(frame, file));
  std::remove(file.c_str());
  SDL_FreeSurface(frame);
}
BENCHMARK(BM_EncodeScreenshotPng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
