#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/render/DrawList.h"
#include "platform/render/RenderBackend.h"

using namespace platform;
using namespace platform::render;

namespace {

// A picture turned a little in the plane of the screen (the food truck tilting as it drives in) is
// drawn whole where its corners are: nothing of it right of its right edge, its rear end present
// just inside its left edge, and nothing written outside the screen.
struct Corners {
  const char* what;
  Vec2 v[4];  // bottom-left, top-left, top-right, bottom-right; screen pixels, y up
};
class TurnedPictureTest : public ::testing::TestWithParam<Corners> {};

Color PixelAt(SDL_Surface* rgba, int x, int yUp) {
  const auto* p = static_cast<const Uint8*>(rgba->pixels) + (rgba->h - 1 - yUp) * rgba->pitch + x * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool IsBackground(Color c) { return c.r < 0.05f && c.g < 0.05f && c.b > 0.95f; }

TEST_P(TurnedPictureTest, IsDrawnWholeWhereItsCornersAre) {
  constexpr int kW = 1080, kH = 1920;
  auto backend = SdlRenderBackend::Headless(kW, kH);
  ASSERT_NE(backend, nullptr);
  // Opaque white with a one-pixel transparent frame, so every inside point is white.
  auto texture = Texture::FromFunction(1000, 760, [](int x, int y) {
    return (x == 0 || y == 0 || x == 999 || y == 759) ? Color(0, 0, 0, 0) : Color(1, 1, 1);
  });
  const Corners c = GetParam();
  DrawVertex v[4] = {{c.v[0], {0, 1}}, {c.v[1], {0, 0}}, {c.v[2], {1, 0}}, {c.v[3], {1, 1}}};
  DrawList list;
  list.AddQuad(v, texture, Color::White());
  backend->Render(list, Color(0, 0, 1));
  SDL_Surface* captured = backend->CaptureScreen();
  ASSERT_NE(captured, nullptr);
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(captured, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(captured);

  float right = 0, left = kW;
  for (const Vec2& p : c.v) right = std::max(right, p.x), left = std::min(left, p.x);
  int strayPixels = 0;
  for (int x = static_cast<int>(right) + 4; x < kW; x += 3)
    for (int y = 0; y < kH; y += 7) strayPixels += IsBackground(PixelAt(shot, x, y)) ? 0 : 1;
  EXPECT_EQ(strayPixels, 0) << c.what << ": picture drawn right of its right edge at " << right;
  // Just inside the middle of the left edge, and at the centre.
  const Vec2 leftMiddle = (c.v[0] + c.v[1]) * 0.5f, centre = (c.v[0] + c.v[2]) * 0.5f;
  const Vec2 inside = leftMiddle + (centre - leftMiddle) * 0.05f;
  if (inside.x >= 0) {
    EXPECT_FALSE(IsBackground(PixelAt(shot, static_cast<int>(inside.x), static_cast<int>(inside.y))))
        << c.what << ": the rear end is missing";
  }
  EXPECT_FALSE(IsBackground(PixelAt(shot, static_cast<int>(centre.x), static_cast<int>(centre.y)))) << c.what;
  SDL_FreeSurface(shot);
}

// Corners the truck's picture had in filmed frames of its arrival, and a mirrored turn.
INSTANTIATE_TEST_SUITE_P(
    Truck, TurnedPictureTest,
    ::testing::Values(Corners{"tilted back", {{158.1f, 998.5f}, {123.1f, 1666.4f}, {1001.9f, 1712.5f}, {1036.9f, 1044.6f}}},
                      Corners{"settling", {{101.0f, 1025.0f}, {106.8f, 1693.7f}, {986.8f, 1686.0f}, {980.9f, 1017.3f}}},
                      Corners{"half off the left edge", {{-42.6f, 1018.5f}, {-46.4f, 1687.3f}, {833.5f, 1692.5f}, {837.4f, 1023.7f}}},
                      Corners{"mirrored", {{1036.9f, 1044.6f}, {1001.9f, 1712.5f}, {123.1f, 1666.4f}, {158.1f, 998.5f}}}));

}  // namespace
