// The toggle, the scale animation and the picture outline, on the headless presentation with a fixed
// frame time; the outline is checked in the pixels the software renderer draws.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "popups/ImageOutline.h"
#include "popups/ScaleAnimation.h"
#include "popups/ToggleButton.h"
#include "support/FrameFixture.h"

namespace {

using namespace platform;
using ui::RectTransform;

// Steps three popup widgets through fixed frames of a fortieth of a second and checks their state,
// alpha, position and scale at chosen moments. A shared fixture supplies a canvas that can receive
// pointer input, and the toggle and outline fixtures build their widget on it. Each widget is put
// together on an inactive object and then activated, so that its settings are in place when it
// wakes. Expected times are counted in frames, including the frame a tap itself uses up, so a
// change to the frame time shifts every check made in mid-animation.
constexpr float kDt = 0.025f;

class WidgetTest : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<ui::Canvas>();
    canvas->AddComponent<ui::GraphicRaycaster>();
  }
  // Both anchors sit at the parent's lower left corner, so the size delta is the real size and
  // positions are measured from that corner: x 225 in a track 300 wide lies 75 from its right
  // edge.
  RectTransform* Rect(const char* name, Transform* parent, Vec2 centre, Vec2 size) {
    auto* rect = RectTransform::Of(GameObject::CreateWith<RectTransform>(name, parent));
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(centre);
    return rect;
  }
  // The rect must carry an Image, since the component is used without a null check.
  static float Alpha(RectTransform* rect) { return rect->gameObject()->GetComponent<ui::Image>()->color().a; }

  GameObject* canvas = nullptr;
};

// --- toggle ------------------------------------------------------------------------------------

class ToggleTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    RectTransform* track = Rect("Toggle", canvas->transform(), {540, 960}, {300, 120});
    track->gameObject()->AddComponent<ui::Image>();
    on = Rect("On", track, {225, 60}, {110, 110});
    // The knobs do not take pointer hits, so a tap reaches the track's image, whose object holds
    // the toggle.
    on->gameObject()->AddComponent<ui::Image>()->SetRaycastTarget(false);
    off = Rect("Off", track, {75, 60}, {110, 110});
    off->gameObject()->AddComponent<ui::Image>()->SetRaycastTarget(false);
    // The knobs are settings of the component, given before it wakes.
    track->gameObject()->SetActive(false);
    toggle = track->gameObject()->AddComponent<ToggleButton>();
    toggle->SetKnobs(on, off);
    track->gameObject()->SetActive(true);
    subscriptions += toggle->OnStateChanged.Subscribe([this](bool s) { changes.push_back(s); });
    Step(1, kDt);
  }
  // Press and release both arrive before the same frame, and that frame already counts as 0.025
  // seconds of the animation.
  void TapToggle() {
    Input::SimulatePointerDown({540, 960});
    Input::SimulatePointerUp({540, 960});
    Step(1, kDt);
  }

  RectTransform* on = nullptr;
  RectTransform* off = nullptr;
  ToggleButton* toggle = nullptr;
  std::vector<bool> changes;
  Subscriptions subscriptions;
};

TEST_F(ToggleTest, StartsOffShowingTheOffKnobOnly) {
  EXPECT_FALSE(toggle->state());
  EXPECT_FLOAT_EQ(Alpha(off), 1);
  EXPECT_FLOAT_EQ(Alpha(on), 0);
  toggle->SetInitialState(true);
  EXPECT_FLOAT_EQ(Alpha(on), 1);
  EXPECT_FLOAT_EQ(Alpha(off), 0);
  // SetInitialState moves the knobs at once, with no frame stepped, and reports no change to
  // subscribers.
  EXPECT_TRUE(changes.empty());
}

TEST_F(ToggleTest, TheOffKnobSlidesOverThenFadesOntoTheOnKnob) {
  TapToggle();
  EXPECT_EQ(changes, std::vector<bool>{true});
  EXPECT_TRUE(toggle->animating());
  // {seconds after the tap, off knob x at least, at most, off alpha, on alpha}
  struct Point {
    float at, xLow, xHigh, offAlpha, onAlpha;
  };
  // At 0.075 seconds the off knob is still on its way from 75 to 225. By 0.2 it has arrived and is
  // fading over an on knob that is already opaque. An off alpha below 1 just asks for a value
  // strictly between 0 and 1; the 0.6 itself is not compared.
  const Point timeline[] = {{0.075f, 80, 220, 1, 0}, {0.2f, 224, 226, 0.6f, 1}};
  // TapToggle has already run one frame.
  float now = kDt;
  for (const Point& p : timeline) {
    // Adding a half rounds to the nearest frame, so a quotient just under a whole number loses
    // none: (0.075 - 0.025) / 0.025 gives 2 frames, and the next point 5 more.
    Step(static_cast<int>((p.at - now) / kDt + 0.5f), kDt);
    now = p.at;
    EXPECT_GE(off->anchoredPosition().x, p.xLow) << "at " << p.at;
    EXPECT_LE(off->anchoredPosition().x, p.xHigh) << "at " << p.at;
    EXPECT_NEAR(Alpha(on), p.onAlpha, 1e-3f) << "at " << p.at;
    if (p.offAlpha < 1) {
      EXPECT_LT(Alpha(off), 1.0f) << "at " << p.at;
      EXPECT_GT(Alpha(off), 0.0f) << "at " << p.at;
    }
  }
  Step(8, kDt);
  EXPECT_FALSE(toggle->animating());
  EXPECT_FLOAT_EQ(Alpha(off), 0);
  EXPECT_FLOAT_EQ(Alpha(on), 1);
  // Both knobs are back at their own places.
  EXPECT_FLOAT_EQ(off->anchoredPosition().x, 75);
  EXPECT_FLOAT_EQ(on->anchoredPosition().x, 225);
}

// The first tap starts the slide to on and the later ones arrive while it runs. They end up as a
// single queued request, so two changes are reported, not three: on, then off. The 40 frames, one
// second, leave room for both animations.
TEST_F(ToggleTest, ThreeTapsWithinOneAnimationEndOff) {
  TapToggle();
  TapToggle();
  TapToggle();
  EXPECT_TRUE(toggle->hasQueuedRequest());
  Step(40, kDt);
  EXPECT_FALSE(toggle->animating());
  EXPECT_FALSE(toggle->state());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_FLOAT_EQ(Alpha(off), 1);
  EXPECT_FLOAT_EQ(Alpha(on), 0);
}

TEST_F(ToggleTest, TheOnTrackShowsExactlyWhileOnAndFadesWithTheKnob) {
  RectTransform* offTrack = Rect("Off Track", toggle->transform(), {150, 60}, {300, 120});
  RectTransform* onTrack = Rect("On Track", toggle->transform(), {150, 60}, {300, 120});
  // The tracks cover the whole toggle and would otherwise take the taps meant for it.
  for (RectTransform* t : {offTrack, onTrack}) t->gameObject()->AddComponent<ui::Image>()->SetRaycastTarget(false);
  toggle->SetTracks(onTrack->gameObject()->GetComponent<ui::Image>(), offTrack->gameObject()->GetComponent<ui::Image>());
  // SetTracks applies the current state straight away, without waiting for a frame.
  EXPECT_FLOAT_EQ(Alpha(onTrack), 0);
  EXPECT_FLOAT_EQ(Alpha(offTrack), 1);
  toggle->SetInitialState(true);
  EXPECT_FLOAT_EQ(Alpha(onTrack), 1);
  toggle->SetInitialState(false);
  TapToggle();
  // Six frames on top of the tap's own make 0.175 seconds, in the middle of the fade. The bounds
  // are wide because the test asks for a gradual change, not for an exact curve.
  Step(static_cast<int>(0.15f / kDt), kDt);
  EXPECT_GT(Alpha(onTrack), 0.2f);
  EXPECT_LT(Alpha(onTrack), 0.95f);
  Step(12, kDt);
  EXPECT_FLOAT_EQ(Alpha(onTrack), 1);
  TapToggle();
  Step(20, kDt);
  EXPECT_FLOAT_EQ(Alpha(onTrack), 0);
  EXPECT_FLOAT_EQ(Alpha(offTrack), 1);
}

// --- scale animation -----------------------------------------------------------------------------

TEST_F(WidgetTest, TheScaleAnimationGrowsOnStartAlongItsCurveAndShrinksBack) {
  RectTransform* rect = Rect("Badge", canvas->transform(), {540, 960}, {100, 100});
  rect->gameObject()->SetActive(false);
  auto* scale = rect->gameObject()->AddComponent<ScaleAnimation>();
  scale->startScale = 0.5f;
  scale->endScale = 2;
  scale->animDuration = 0.4f;
  // Holds still for the first half, then jumps: the curve, not the default easing, decides.
  scale->forwardAnimCurve = AnimationCurve({{0, 0, 0, 0}, {0.5f, 0, 0, 0}, {1, 1, 0, 0}});
  rect->gameObject()->SetActive(true);
  Step(1, kDt);
  // Seven frames make 0.175 seconds, still inside the flat half of the 0.4 second animation, so
  // the scale must be close to its start of 0.5. The 12 frames that follow reach 0.475 and pass
  // the end.
  Step(6, kDt);
  EXPECT_LT(rect->localScale().x, 0.6f);
  Step(12, kDt);
  EXPECT_FLOAT_EQ(rect->localScale().x, 2);
  EXPECT_FLOAT_EQ(rect->localScale().y, 2);
  scale->AnimateReverse();
  // Half a second, longer than the 0.4 the way back takes.
  Step(20, kDt);
  EXPECT_FLOAT_EQ(rect->localScale().x, 0.5f);
}

TEST_F(WidgetTest, WithoutAnimateOnStartTheObjectWaitsAtItsStartScale) {
  RectTransform* rect = Rect("Badge", canvas->transform(), {540, 960}, {100, 100});
  rect->gameObject()->SetActive(false);
  auto* scale = rect->gameObject()->AddComponent<ScaleAnimation>();
  scale->animateOnStart = false;
  rect->gameObject()->SetActive(true);
  Step(20, kDt);
  // Neither scale is set in this test, so it also pins the defaults: 0 at the start and 1 at the
  // end.
  EXPECT_FLOAT_EQ(rect->localScale().x, 0);
  scale->AnimateForward();
  Step(20, kDt);
  EXPECT_FLOAT_EQ(rect->localScale().x, 1);
}

// --- outline -------------------------------------------------------------------------------------

class OutlineTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    file = std::filesystem::temp_directory_path() / ("quobble-outline-" + std::to_string(::getpid()) + ".png");
    auto* camera = GameObject::Create("Camera")->AddComponent<render::Camera>();
    camera->transform()->SetPosition({0, 0, -10});
    // Blue behind, yellow for the picture and red for the border: each pair differs by a full
    // channel, so a sampled pixel can be told apart with a loose tolerance.
    camera->SetBackgroundColor(Color(0, 0, 1));
    // A white disc on a transparent square: the shape the border must follow.
    auto disc = render::Texture::FromFunction(200, 200, [](int x, int y) {
      // The half moves the sample to the pixel's centre. Pixel (0, 0) is then 99.5 away on both
      // axes, outside the radius of 100, and becomes transparent.
      const float dx = x + 0.5f - 100, dy = y + 0.5f - 100;
      return dx * dx + dy * dy <= 100 * 100 ? Color(1, 1, 1) : Color(1, 1, 1, 0);
    });
    // The texture is 200 across and is shown at 400, so the disc's radius on screen is 200.
    picture = Rect("Picture", canvas->transform(), {540, 960}, {400, 400});
    auto* image = picture->gameObject()->AddComponent<ui::Image>();
    image->SetSprite(render::Sprite::Create(disc));
    // Multiplied with the white disc, this makes the picture yellow.
    image->SetColor(Color(1, 1, 0));
    picture->gameObject()->SetActive(false);
    outline = picture->gameObject()->AddComponent<ImageOutline>();
    outline->SetColor(Color(1, 0, 0));
    outline->SetWidth(30);
    picture->gameObject()->SetActive(true);
    Step(1, kDt);
  }
  void TearDown() override {
    if (shot) SDL_FreeSurface(shot);
    // A test that took no picture has no file here; remove then returns false and does not throw.
    std::filesystem::remove(file);
    WidgetTest::TearDown();
  }
  void Capture() {
    if (shot) SDL_FreeSurface(shot);
    ASSERT_TRUE(presentation->SaveScreenshot(file.string()));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr);
    // Brings the picture to four bytes per pixel in the order red, green, blue, alpha, whatever
    // format the loader chose, which At relies on. The conversion makes a new surface, so the
    // loaded one is freed separately.
    shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
  }
  // Takes y from the bottom, as the UI does, while surface rows run from the top: in a picture
  // 1920 high, y 775 is row 1144. The pitch is in bytes and may include padding, so it is used
  // instead of the width. Capture must have run first, and the coordinates are not checked.
  Color At(int x, int y) const {
    const auto* p = static_cast<const Uint8*>(shot->pixels) + (shot->h - 1 - y) * shot->pitch + x * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  }
  static bool Near(Color a, Color b) {
    // The tolerance is about 20 of 255 levels on each channel.
    return std::abs(a.r - b.r) < 0.08f && std::abs(a.g - b.g) < 0.08f && std::abs(a.b - b.b) < 0.08f;
  }

  std::filesystem::path file;
  // Owned by the fixture and null until the first Capture; a later Capture or TearDown frees it.
  SDL_Surface* shot = nullptr;
  RectTransform* picture = nullptr;
  ImageOutline* outline = nullptr;
};

TEST_F(OutlineTest, TheBorderRunsInsideThePicturesShape) {
  Capture();
  const Color red(1, 0, 0), yellow(1, 1, 0), blue(0, 0, 1);
  // {x, y, colour, what}: the disc has radius 200 around (540, 960), the border is 30 wide.
  const struct {
    int x, y;
    Color want;
    const char* what;
  } points[] = {
      {540, 960, yellow, "the picture at the centre"},
      {540 + 120, 960, yellow, "the inset picture"},
      {540 + 185, 960, red, "the border on the right"},
      {540, 960 - 185, red, "the border at the bottom"},
      {540 + 128, 960 + 128, red, "the border on the diagonal, following the round edge"},
      {540 + 185, 960 + 185, blue, "the square's corner, outside the shape"},
      {540 + 215, 960, blue, "outside the picture"},
  };
  for (const auto& p : points) {
    const Color got = At(p.x, p.y);
    EXPECT_TRUE(Near(got, p.want)) << p.what << ": " << got.r << " " << got.g << " " << got.b;
  }
}

TEST_F(OutlineTest, DisablingRebuildsAndDeactivatingKeepsTheChildren) {
  ASSERT_NE(outline->mask(), nullptr);
  // The mask must clip to the picture's shape without drawing the picture itself, because the
  // outline and the inset copy are what should be seen.
  EXPECT_FALSE(outline->mask()->showMaskGraphic());
  GameObject* first = outline->outline();
  GameObject* firstOriginal = outline->originalImage();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(firstOriginal, nullptr);

  // The whole object off and on again: the same children.
  picture->gameObject()->SetActive(false);
  picture->gameObject()->SetActive(true);
  EXPECT_EQ(outline->outline(), first);
  EXPECT_EQ(outline->originalImage(), firstOriginal);

  // The component off and on again, within one frame: new children, the old ones on their way out.
  outline->SetEnabled(false);
  EXPECT_EQ(outline->mask(), nullptr);
  outline->SetEnabled(true);
  EXPECT_NE(outline->outline(), first);
  EXPECT_TRUE(first->IsDestroyPending());
  // Destruction waits for the frame, so the old outline is switched off at once and cannot be
  // drawn beside its replacement.
  EXPECT_FALSE(first->activeSelf());
  // Lets the pending destruction finish; before it, the old children could still be counted.
  Step(1, kDt);
  int outlines = 0, masks = 0;
  for (int i = 0; i < picture->childCount(); ++i)
    outlines += picture->GetChild(i)->gameObject()->name() == ImageOutline::kOutlineName;
  masks = static_cast<int>(picture->gameObject()->GetComponents<ui::Mask>().size());
  EXPECT_EQ(outlines, 1);
  EXPECT_EQ(masks, 1);

  // A new width moves the inset copy.
  outline->SetWidth(50);
  auto* inset = RectTransform::Of(outline->originalImage());
  // No frame is stepped after SetWidth, so the inset must move at once. The offsets run inwards
  // from opposite corners: plus 50 from the left, minus 50 from the top.
  EXPECT_FLOAT_EQ(inset->offsetMin().x, 50);
  EXPECT_FLOAT_EQ(inset->offsetMax().y, -50);
}

}  // namespace
