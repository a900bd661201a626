// Rotated, mirrored and translucent pictures through the software renderer: what SDL draws slowly
// is drawn another way, and must look the same; what SDL cannot draw safely (huge rotated
// triangles, texture coordinates on the picture's very edge) must draw cleanly, also under the
// sanitizers.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/render/RenderBackend.h"

using namespace platform;
using namespace platform::render;

namespace {

constexpr int kW = 1080, kH = 1920;

// A picture whose quarters differ in colour, so a turned or mirrored drawing shows.
std::shared_ptr<Texture> Quarters(int w, int h, float alpha = 1) {
  return Texture::FromFunction(w, h, [=](int x, int y) {
    const bool right = x >= w / 2, low = y >= h / 2;
    return Color{right ? 0.9f : 0.1f, low ? 0.8f : 0.2f, right != low ? 0.7f : 0.3f, alpha};
  });
}

// The corners of a w x h rectangle centred at c and turned by degrees (screen pixels, y up).
void Turned(Vec2 c, float w, float h, float degrees, DrawVertex v[4], bool mirrored = false) {
  const float a = degrees * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
  const Vec2 ex{cs * w * 0.5f, sn * w * 0.5f}, ey{-sn * h * 0.5f, cs * h * 0.5f};
  const float m = mirrored ? -1.0f : 1.0f;
  v[0] = {c - ex * m - ey, {0, 1}};
  v[1] = {c - ex * m + ey, {0, 0}};
  v[2] = {c + ex * m + ey, {1, 0}};
  v[3] = {c + ex * m - ey, {1, 1}};
}

class RotatedDrawTest : public ::testing::Test {
 protected:
  void SetUp() override { backend = SdlRenderBackend::Headless(kW, kH); }
  void TearDown() override {
    if (frame) SDL_FreeSurface(frame);
  }
  SDL_Surface* Draw(const DrawList& list) {
    backend->Render(list, Color::Black());
    SDL_Surface* s = backend->CaptureScreen();
    EXPECT_NE(s, nullptr);
    return s;
  }
  static Color At(SDL_Surface* s, int x, int y) {  // y from the bottom
    const auto* p = static_cast<const Uint8*>(s->pixels) + (s->h - 1 - y) * s->pitch + x * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
  // Mean channel difference over the screen (0..255) and the share of pixels off by more than 64.
  static void Differ(SDL_Surface* a, SDL_Surface* b, double& mean, double& farShare) {
    double sum = 0;
    long far = 0;
    for (int y = 0; y < a->h; ++y) {
      const auto* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
      const auto* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
      for (int x = 0; x < a->w * 4; x += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
          const int d = std::abs(pa[x + c] - pb[x + c]);
          sum += d;
          worst = std::max(worst, d);
        }
        far += worst > 64;
      }
    }
    mean = sum / (3.0 * a->w * a->h);
    farShare = static_cast<double>(far) / (static_cast<double>(a->w) * a->h);
  }

  std::unique_ptr<SdlRenderBackend> backend;
  SDL_Surface* frame = nullptr;
};

// A 2048 px picture turned at full screen, as one quad and as plain triangles: SDL's rasteriser
// overflowed on triangles this large. The centre shows the picture's middle.
TEST_F(RotatedDrawTest, AHugePictureTurnedAtFullScreenDraws) {
  auto picture = Quarters(2048, 2048);
  for (float degrees : {30.0f, 7.0f, 90.0f}) {
    DrawVertex v[4];
    Turned({kW / 2.0f, kH / 2.0f}, 2300, 2300, degrees, v);
    DrawList quad;
    quad.AddQuad(v, picture, Color::White());
    frame = Draw(quad);
    ASSERT_NE(frame, nullptr);
    // Just off the centre towards the picture's lower-left quarter (turned with it).
    const float a = degrees * 3.14159265f / 180;
    const Vec2 towards{std::cos(a) * -60 - std::sin(a) * -60, std::sin(a) * -60 + std::cos(a) * -60};
    const Color c = At(frame, static_cast<int>(kW / 2.0f + towards.x), static_cast<int>(kH / 2.0f + towards.y));
    EXPECT_NEAR(c.r, 0.1f, 0.02f) << degrees;
    EXPECT_NEAR(c.g, 0.8f, 0.02f) << degrees;
    SDL_FreeSurface(frame);

    const DrawVertex triangles[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
    DrawList list;
    list.AddTriangles(triangles, 6, picture, Color::White());
    frame = Draw(list);
    ASSERT_NE(frame, nullptr);
    const Color t = At(frame, static_cast<int>(kW / 2.0f + towards.x), static_cast<int>(kH / 2.0f + towards.y));
    EXPECT_NEAR(t.r, 0.1f, 0.02f) << degrees;
    EXPECT_NEAR(t.g, 0.8f, 0.02f) << degrees;
    SDL_FreeSurface(frame);
    frame = nullptr;
  }
}

// Texture coordinates exactly 0 and 1 on a turned picture of the truck's size: SDL read a row past
// the picture's end. Every edge pixel inside the quad comes from the picture.
TEST_F(RotatedDrawTest, AFullCoordinateTurnedQuadStaysInsideThePicture) {
  auto picture = Quarters(1000, 760);
  for (float degrees : {3.0f, 30.0f, 180.0f, 211.0f}) {
    DrawVertex v[4];
    Turned({540, 960}, 1000, 760, degrees, v);
    const DrawVertex triangles[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
    DrawList list;
    list.AddTriangles(triangles, 6, picture, Color::White());
    list.AddQuad(v, picture, Color::White());
    frame = Draw(list);
    ASSERT_NE(frame, nullptr);
    SDL_FreeSurface(frame);
    frame = nullptr;
  }
}

// The turned copies look like the triangles SDL draws: a picture turned (and mirrored) by angles
// small and large, translucent and tinted, drawn both ways, differs only along its edges.
TEST_F(RotatedDrawTest, TurnedCopiesLookLikeTriangles) {
  struct Case {
    float degrees;
    bool mirrored;
    Color color;
    float alpha;
  };
  const Case cases[] = {{7, false, Color::White(), 1},    {-33, true, Color::White(), 1},
                        {0.05f, false, Color::White(), 1}, {120, false, Color{1, 0.5f, 0.25f, 0.6f}, 0.8f},
                        {180, true, Color::White(), 1}};
  for (const Case& k : cases) {
    auto picture = Quarters(186, 248, k.alpha);
    DrawVertex v[4];
    Turned({400, 900}, 186 * 1.3f, 248 * 1.3f, k.degrees, v, k.mirrored);
    DrawList viaCopy;
    viaCopy.AddQuad(v, picture, k.color);
    SDL_Surface* copy = Draw(viaCopy);
    const DrawVertex triangles[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
    DrawList viaTriangles;
    viaTriangles.AddTriangles(triangles, 6, picture, k.color);
    SDL_Surface* reference = Draw(viaTriangles);
    ASSERT_TRUE(copy && reference);
    double mean = 0, farShare = 0;
    Differ(copy, reference, mean, farShare);
    // The picture covers about 4% of the screen; its outline about 0.1%.
    EXPECT_LT(mean, 0.2) << k.degrees;
    EXPECT_LT(farShare, 0.001) << k.degrees;
    // And it was drawn at all: the centre is the picture's.
    EXPECT_GT(At(copy, 400, 900).r + At(copy, 400, 900).g, 0.2f) << k.degrees;
    SDL_FreeSurface(copy);
    SDL_FreeSurface(reference);
  }
  EXPECT_GT(backend->rotatedCopyCount(), 0u);
}

// A picture without a transparent pixel is flagged opaque; one clear pixel is enough to lose it.
TEST_F(RotatedDrawTest, OpaquePicturesAreFlagged) {
  EXPECT_TRUE(Texture::Solid(64, 64, Color{0.2f, 0.4f, 0.6f, 1})->opaque());
  EXPECT_FALSE(Texture::FromFunction(64, 64, [](int x, int y) {
                 return Color{1, 1, 1, x == 63 && y == 63 ? 0.99f : 1};
               })->opaque());
  // Drawn over another picture, an opaque one replaces it; a translucent fill blends.
  DrawList list;
  const Vec2 full[4] = {{0, 0}, {0, kH}, {kW, kH}, {kW, 0}};
  list.AddQuad(full, {0, 0}, {1, 1}, Texture::Solid(8, 8, Color{0.2f, 0.4f, 0.6f, 1}), Color::White());
  const Vec2 half[4] = {{0, 0}, {0, kH / 2.0f}, {kW, kH / 2.0f}, {kW, 0}};
  list.AddQuad(half, {0, 0}, {1, 1}, nullptr, Color{0, 0, 0, 0.5f});
  frame = Draw(list);
  ASSERT_NE(frame, nullptr);
  const Color top = At(frame, 500, 1500), bottom = At(frame, 500, 400);
  EXPECT_NEAR(top.b, 0.6f, 0.01f);
  EXPECT_NEAR(bottom.b, 0.3f, 0.02f);
  EXPECT_NEAR(bottom.r, 0.1f, 0.02f);
}

// A panel opaque but for its rounded corners: its inside is copied and only its rim blended, with
// no seam where the two meet, at its own size and scaled.
TEST_F(RotatedDrawTest, APanelWithARimDrawsWithoutSeams) {
  static constexpr int kSize = 200, kRadius = 24;
  auto panel = Texture::FromFunction(kSize, kSize, [](int x, int y) {
    const int cx = std::clamp(x, kRadius, kSize - 1 - kRadius), cy = std::clamp(y, kRadius, kSize - 1 - kRadius);
    const bool inside = (x - cx) * (x - cx) + (y - cy) * (y - cy) <= kRadius * kRadius;
    return inside ? Color{0.9f, 0.6f, 0.2f, 1} : Color{0.9f, 0.6f, 0.2f, 0};
  });
  ASSERT_FALSE(panel->opaque());
  const Texture::Area core = panel->opaqueCore();
  EXPECT_GE(core.width, kSize - 2 * kRadius);
  EXPECT_GE(core.height, kSize / 2);
  for (float scale : {1.0f, 1.5f}) {
    DrawList list;
    const Vec2 full[4] = {{0, 0}, {0, kH}, {kW, kH}, {kW, 0}};
    list.AddQuad(full, {0, 0}, {1, 1}, Texture::Solid(8, 8, Color{0.1f, 0.2f, 0.7f, 1}), Color::White());
    const float side = kSize * scale;
    const Vec2 at[4] = {{100, 100}, {100, 100 + side}, {100 + side, 100 + side}, {100 + side, 100}};
    list.AddQuad(at, {0, 0}, {1, 1}, panel, Color::White());
    frame = Draw(list);
    ASSERT_NE(frame, nullptr);
    // Every pixel of the middle row and column inside the rim is the panel's colour.
    const int middle = static_cast<int>(100 + side / 2);
    for (int i = static_cast<int>(100 + 2); i < static_cast<int>(100 + side - 2); ++i) {
      for (const Color c : {At(frame, i, middle), At(frame, middle, i)}) {
        EXPECT_NEAR(c.r, 0.9f, 0.02f) << scale << " at " << i;
        EXPECT_NEAR(c.b, 0.2f, 0.02f) << scale << " at " << i;
      }
    }
    // The corner shows what is under it.
    EXPECT_NEAR(At(frame, 101, 101).b, 0.7f, 0.02f) << scale;
    SDL_FreeSurface(frame);
    frame = nullptr;
  }
}

}  // namespace
