/*
 * Checks what ends up on the screen by comparing single pixels of a saved picture with colours
 * worked out by hand. A test builds its objects through the helpers of the UI fixture, calls
 * Capture once the scene is complete, and then reads the picture through At or ExpectColor.
 * Capture has to come first, because both readers use the surface it leaves behind. Positions are
 * screen pixels with y running up from the bottom, the same as the positions given to the canvas
 * boxes, so a box's place and size tell directly which pixels to probe.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <filesystem>

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"

using namespace platform;
using namespace platform::ui;
using testing_support::UiTest;

namespace {

// Renders a small scene headless through the software renderer, writes it as PNG, reads the file
// back and checks what it shows at known places.
class ScreenshotTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The process id keeps test processes that run at the same time from overwriting each other's
    // picture.
    file = std::filesystem::temp_directory_path() / ("quobble-shot-" + std::to_string(::getpid()) + ".png");
  }
  void TearDown() override {
    // The surface stays null when a test ends before its picture was loaded. The base class is
    // torn down last, in the reverse order of SetUp.
    if (shot) SDL_FreeSurface(shot);
    std::filesystem::remove(file);
    UiTest::TearDown();
  }
  // Puts a new surface into shot without freeing the one already there, so a test that captures
  // more than once must free the old one first.
  void Capture() {
    ASSERT_TRUE(presentation->SaveScreenshot(file.string()));
    shot = IMG_Load(file.string().c_str());
    ASSERT_NE(shot, nullptr);
    // The PNG loader picks the pixel format itself. Converting gives four bytes per pixel in the
    // order R, G, B, A, which At relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    shot = rgba;
  }
  // The pixel at screen (x, y), origin bottom-left.
  Color At(int x, int y) const {
    // Surface rows run down from the top, so y is flipped: in a picture 1920 high, y = 1900 reads
    // row 19. Rows are stepped by pitch, since a row may be longer than its pixels.
    const auto* p = static_cast<const Uint8*>(shot->pixels) + (shot->h - 1 - y) * shot->pitch + x * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
  // The tolerance of 0.03 is about 7 steps of 255, enough for rounding in blending. Alpha is not
  // compared.
  void ExpectColor(int x, int y, Color want, const char* what) const {
    Color got = At(x, y);
    EXPECT_NEAR(got.r, want.r, 0.03) << what;
    EXPECT_NEAR(got.g, want.g, 0.03) << what;
    EXPECT_NEAR(got.b, want.b, 0.03) << what;
  }
  std::filesystem::path file;
  SDL_Surface* shot = nullptr;
};

TEST_F(ScreenshotTest, ShowsBackgroundWorldSpritesAndCanvasPictures) {
  auto* camGo = GameObject::Create("camera");
  camGo->transform()->SetPosition({0, 0, -10});
  camGo->AddComponent<render::Camera>()->SetBackgroundColor(Color(0, 0, 1));
  // A red world quad 2 x 2 units at the centre.
  auto* quad = GameObject::Create("quad")->AddComponent<render::SpriteRenderer>();
  quad->SetSprite(render::Sprite::Create(render::Texture::Solid(200, 200, Color(1, 0, 0))));

  Canvas* canvas = MakeCanvas();
  // The box is centred at x = 200 and 100 wide, so it covers 150 to 250. The probe at x = 260 lies
  // 10 pixels outside and must show the background.
  MakeBox("green", canvas->transform(), {200, 300}, {100, 100}, Color(0, 1, 0));
  Image* half = MakeBox("half white", canvas->transform(), {900, 300}, {100, 100}, Color(1, 1, 1, 0.5f));
  (void)half;
  Capture();
  EXPECT_EQ(shot->w, 1080);
  EXPECT_EQ(shot->h, 1920);
  ExpectColor(20, 1900, Color(0, 0, 1), "the camera's background");
  ExpectColor(540, 960, Color(1, 0, 0), "the world sprite at the centre");
  ExpectColor(200, 300, Color(0, 1, 0), "the canvas box");
  // Half of white plus half of blue: red and green give 0.5 * 1 + 0.5 * 0 = 0.5, blue gives 0.5 +
  // 0.5 = 1.
  ExpectColor(900, 300, Color(0.5f, 0.5f, 1), "half white over blue");
  ExpectColor(260, 300, Color(0, 0, 1), "just outside the box");
}

TEST_F(ScreenshotTest, NineSliceKeepsBordersAndFillsTheCentre) {
  // 30 x 30 picture: a 10-pixel black frame around white.
  auto texture = render::Texture::FromFunction(30, 30, [](int x, int y) {
    // Pixels 0 to 9 and 20 to 29 are black in each direction, which leaves 10 to 19 white. The
    // sprite's border of 10 matches this frame.
    bool border = x < 10 || x >= 20 || y < 10 || y >= 20;
    return border ? Color::Black() : Color::White();
  });
  auto sprite = std::make_shared<render::Sprite>(texture, Rect{0, 0, 30, 30}, Vec2{0.5f, 0.5f}, 100.0f,
                                                 render::SpriteBorder{10, 10, 10, 10});
  Canvas* canvas = MakeCanvas();
  // The panel covers x 340 to 740 and y 860 to 1060. Plain stretching would make the left border
  // 400 / 3, about 133 pixels wide, and x = 355 would be black; slicing keeps it at 340 to 350.
  // The probes at the top edge work the same way.
  Image* panel = MakeBox("panel", canvas->transform(), {540, 960}, {400, 200});
  panel->SetSprite(sprite);
  panel->SetType(Image::Type::Sliced);
  Capture();
  ExpectColor(345, 960, Color::Black(), "left border stays 10 wide");
  ExpectColor(355, 960, Color::White(), "centre just inside the border");
  ExpectColor(540, 1055, Color::Black(), "top border");
  ExpectColor(540, 1045, Color::White(), "below the top border");
}

TEST_F(ScreenshotTest, PictureMaskCutsChildrenToItsShape) {
  // A round mask: opaque inside a circle, transparent outside.
  auto disc = render::Texture::FromFunction(100, 100, [](int x, int y) {
    // The middle of pixels 0 to 99 is 49.5. The radius of 45 doubles to 90 when the picture is
    // drawn 200 wide.
    float dx = x - 49.5f, dy = y - 49.5f;
    return dx * dx + dy * dy < 45 * 45 ? Color::White() : Color::Clear();
  });
  Canvas* canvas = MakeCanvas();
  Image* round = MakeBox("round", canvas->transform(), {300, 500}, {200, 200});
  round->SetSprite(render::Sprite::Create(disc));
  round->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
  // The position counts from the parent's lower-left corner, so the red box lies exactly over the
  // mask. At (210, 410) the box is present but about 127 pixels from the centre, beyond the radius
  // of 90, so only the mask can hide it. The point (300, 580) is 80 away and stays red.
  MakeBox("masked red", round->transform(), {100, 100}, {200, 200}, Color(1, 0, 0));
  // Outside any mask the same kind of box draws whole.
  MakeBox("unmasked", canvas->transform(), {800, 500}, {200, 200}, Color(0, 1, 0));

  Capture();
  ExpectColor(300, 500, Color(1, 0, 0), "inside the round mask");
  ExpectColor(210, 410, Color::Black(), "the square's corner, outside the circle, is not drawn");
  ExpectColor(300, 580, Color(1, 0, 0), "near the circle's edge, inside");
  ExpectColor(710, 410, Color(0, 1, 0), "an unmasked square keeps its corner");
}

TEST_F(ScreenshotTest, InvertedMaskShowsWhatLiesBelowThroughTheOpening) {
  auto* camGo = GameObject::Create("camera");
  camGo->AddComponent<render::Camera>()->SetBackgroundColor(Color(1, 1, 0));
  auto disc = render::Texture::FromFunction(100, 100, [](int x, int y) {
    float dx = x - 49.5f, dy = y - 49.5f;
    return dx * dx + dy * dy < 45 * 45 ? Color::White() : Color::Clear();
  });
  Canvas* canvas = MakeCanvas();
  // Drawn 300 wide, the disc has a radius of 135. The last probe is 145 right and 145 up, about
  // 205 from the centre: still within the square's half width of 150 but outside the disc, so the
  // cut must follow the picture and not the rectangle.
  Image* opening = MakeBox("opening", canvas->transform(), {540, 960}, {300, 300});
  opening->SetSprite(render::Sprite::Create(disc));
  auto* mask = opening->gameObject()->AddComponent<Mask>();
  mask->SetShowMaskGraphic(false);
  mask->SetInverted(true);
  // Large enough to cover the whole 1080 x 1920 screen, so each probed point is either dimmed or
  // cut out by the mask.
  auto* dimmer = MakeRect("dimmer", opening->transform(), {0, 0}, {1, 1}, {0, 0}, {2000, 3000});
  dimmer->gameObject()->AddComponent<Image>()->SetColor(Color(0, 0, 0.5f));
  Capture();
  ExpectColor(540, 960, Color(1, 1, 0), "the opening shows the yellow background");
  ExpectColor(540, 1200, Color(0, 0, 0.5f), "outside the opening the dimmer covers");
  ExpectColor(540 + 145, 960 + 145, Color(0, 0, 0.5f), "the corner of the mask's square is dimmed too");
}

TEST_F(ScreenshotTest, MaterialOffsetWrapsAndSelectsPartOfAStrip) {
  auto* camGo = GameObject::Create("camera");
  camGo->transform()->SetPosition({0, 0, -10});
  camGo->AddComponent<render::Camera>()->SetBackgroundColor(Color::Black());
  // Left half red, right half green.
  auto strip = render::Texture::FromFunction(100, 50, [](int x, int) { return x < 50 ? Color(1, 0, 0) : Color(0, 1, 0); });
  auto* face = GameObject::Create("face")->AddComponent<render::SpriteRenderer>();
  face->SetSize({4, 4});
  auto material = render::Material::Create("mouth", strip);
  // A scale of 0.5 shows half of the strip's width at a time, and the offset says where that half
  // begins. At 0.75 the quad runs from 0.75 to 1.25: its left half shows 0.75 to 1, green, and its
  // right half wraps to 0 to 0.25, red. At -0.5 it runs from -0.5 to 0, which wraps to the green
  // half.
  material->SetMainTextureScale({0.5f, 1});
  face->SetMaterial(material);
  struct Case {
    float offset;
    Color left, right;
  };
  const Case cases[] = {{0, Color(1, 0, 0), Color(1, 0, 0)},
                        {0.5f, Color(0, 1, 0), Color(0, 1, 0)},
                        {0.75f, Color(0, 1, 0), Color(1, 0, 0)},  // runs past the edge and wraps round
                        {-0.5f, Color(0, 1, 0), Color(0, 1, 0)}};
  for (const Case& c : cases) {
    // Only the material changes between captures; the renderer on the face is not touched, so the
    // new offset has to reach the drawing through the material.
    material->SetMainTextureOffset({c.offset, 0});
    if (shot) SDL_FreeSurface(shot);
    // Cleared so that TearDown does not free the old surface a second time if Capture stops before
    // loading a new one.
    shot = nullptr;
    Capture();
    ExpectColor(540 - 100, 960, c.left, "left part of the quad");
    ExpectColor(540 + 100, 960, c.right, "right part of the quad");
  }
}

TEST_F(ScreenshotTest, TextDrawsGlyphsInItsColourInsideItsRectangle) {
  Canvas* canvas = MakeCanvas();
  auto* rt = MakeRect("label", canvas->transform(), {0, 0}, {0, 0}, {540, 960}, {600, 200});
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->SetText("HHHH");
  text->SetFontSize(150);
  text->SetColor(Color(1, 0, 0));
  text->SetAlignment(TextAnchor::MiddleCenter);
  Capture();
  int red = 0, outside = 0;
  // The label covers x 240 to 840 and y 860 to 1060. The scan goes at least 39 pixels beyond it on
  // each side to catch glyphs that spill out, and looks at every fourth pixel both ways, 170 x 80
  // points.
  for (int y = 800; y < 1120; y += 4)
    for (int x = 200; x < 880; x += 4) {
      Color c = At(x, y);
      // Glyph edges blended with the black background are darker than this limit and are not
      // counted, so the count rests on solid strokes.
      bool isRed = c.r > 0.8f && c.g < 0.2f;
      bool inRect = x >= 240 && x <= 840 && y >= 860 && y <= 1060;
      if (isRed && inRect) ++red;
      if (isRed && !inRect) ++outside;
    }
  EXPECT_GT(red, 200) << "glyph pixels in the text's colour";
  EXPECT_EQ(outside, 0) << "a centred line that fits stays in its rectangle";
}

}  // namespace
