#pragma once
// Compares a frame against a stored picture of how it looked, pixel by pixel within a small
// tolerance: drawing may take another path and land a pixel's edge differently, but the picture
// must stay the same. QUOBBLE_WRITE_LOOKS=1 stores the frame as the new picture instead.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace looks {

// The stored pictures, in the source tree.
inline std::filesystem::path Folder() { return std::filesystem::path(QUOBBLE_SOURCE_DIR) / "tests" / "looks"; }

struct Difference {
  std::string error;     // the pictures could not be compared
  double meanDelta = 0;  // mean over pixels and channels, 0..255
  double farShare = 0;   // share of pixels with a channel off by more than kFar
  static constexpr int kFar = 48;
};

inline SDL_Surface* LoadRgba(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return rgba;
}

inline Difference Compare(const std::filesystem::path& frameFile, const std::string& lookName) {
  Difference d;
  const auto stored = Folder() / (lookName + ".png");
  const char* write = std::getenv("QUOBBLE_WRITE_LOOKS");
  if (write && *write == '1') {
    std::error_code ec;
    std::filesystem::copy_file(frameFile, stored, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) d.error = "cannot store " + stored.string();
    return d;
  }
  SDL_Surface* a = LoadRgba(frameFile);
  SDL_Surface* b = LoadRgba(stored);
  if (!a || !b) {
    d.error = "cannot read " + (a ? stored.string() : frameFile.string());
  } else if (a->w != b->w || a->h != b->h) {
    d.error = "sizes differ";
  } else {
    double sum = 0;
    long far = 0;
    for (int y = 0; y < a->h; ++y) {
      const auto* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
      const auto* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
      for (int x = 0; x < a->w; ++x) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
          const int delta = std::abs(pa[x * 4 + c] - pb[x * 4 + c]);
          sum += delta;
          worst = std::max(worst, delta);
        }
        far += worst > Difference::kFar;
      }
    }
    const double pixels = static_cast<double>(a->w) * a->h;
    d.meanDelta = sum / (pixels * 3);
    d.farShare = static_cast<double>(far) / pixels;
  }
  if (a) SDL_FreeSurface(a);
  if (b) SDL_FreeSurface(b);
  if (d.error.empty())
    std::printf("look %s: mean difference %.3f of 255, %.4f%% of pixels off by more than %d\n", lookName.c_str(),
                d.meanDelta, d.farShare * 100, Difference::kFar);
  return d;
}

}  // namespace looks
