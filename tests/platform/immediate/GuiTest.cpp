/*
 * Drives the immediate-mode Gui with simulated pointer input and checks who receives it: a panel's
 * button, a lower panel or the canvas underneath. A test adds panels as callbacks, queues pointer
 * events and steps frames; the callbacks run inside those frames and count the clicks that Button
 * returns. The panel lives as long as its handle keeps it, so handles are held in locals for as
 * long as the panel is needed. The last tests cover drawing order, handles that outlive the Gui,
 * and the pixels of a saved screenshot.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/immediate/Gui.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiFixture.h"

using namespace platform;
using namespace platform::immediate;
using testing_support::UiTest;

namespace {

// A canvas picture that counts its clicks and the drags it saw end.
class CanvasTarget : public Component, public ui::IPointerClickHandler, public ui::IBeginDragHandler,
                     public ui::IDragHandler, public ui::IEndDragHandler {
 public:
  void OnPointerClick(ui::PointerEventData&) override { ++clicks; }
  void OnBeginDrag(ui::PointerEventData&) override { ++dragsBegun; }
  void OnDrag(ui::PointerEventData&) override {}
  void OnEndDrag(ui::PointerEventData&) override { ++dragsEnded; }
  int clicks = 0, dragsBegun = 0, dragsEnded = 0;
};

// Covers x 400 to 680 and y 800 to 920. kInside is its exact centre; kOutside has the same x but
// lies 500 units lower.
constexpr Rect kButton{400, 800, 280, 120};
constexpr Vec2 kInside{540, 860};
constexpr Vec2 kOutside{540, 300};

class GuiTest : public UiTest {
 protected:
  Gui& gui() { return overlays->gui; }

  // A panel with one button in kButton that counts its clicks.
  PanelHandle AddButtonPanel(PanelOptions options = {}) {
    // The callback captures the fixture, so the panel must not run after the test object is gone.
    // Button returns true in the frame of a click, which makes this a count of clicks, not of
    // frames drawn.
    return gui().AddPanel([this](Gui& g) {
      if (g.Button(kButton, "Press")) ++buttonClicks;
    }, options);
  }

  // A whole-screen canvas picture under everything.
  CanvasTarget* AddCanvasTarget() {
    ui::Canvas* canvas = MakeCanvas();
    // Centred on (540, 960) with size 1080 by 1920, the image reaches from (0, 0) to (1080, 1920),
    // so both kInside and kOutside hit it.
    ui::Image* image = MakeBox("target", canvas->transform(), {540, 960}, {1080, 1920}, Color(1, 0, 0));
    return image->gameObject()->AddComponent<CanvasTarget>();
  }

  int buttonClicks = 0;
};

// Pointer scripts, each run against the one button.
struct ClickCase {
  const char* what;
  std::function<void()> script;
  int clicks;
};

TEST_F(GuiTest, ButtonClicksOnlyWhenReleasedInsideTheRectangleItWasPressedIn) {
  const std::vector<ClickCase> cases = {
      {"press and release inside", [] { Input::ScriptTap(kInside); }, 1},
      {"press and release inside in one frame",
       [] {
         // Both events are queued before a frame runs, so one frame sees the press and the release
         // together.
         Input::SimulatePointerDown(kInside);
         Input::SimulatePointerUp(kInside);
       },
       1},
      {"press outside, release inside", [] { Input::ScriptDrag(kOutside, kInside, 4); }, 0},
      {"press inside, drag out, release outside", [] { Input::ScriptDrag(kInside, kOutside, 4); }, 0},
      {"press inside, wander out and back, release inside",
       [] {
         // Leaving the rectangle does not cancel the press; what counts is where the pointer is at
         // the release.
         Input::SimulatePointerDown(kInside);
         Input::SimulatePointerMove(kOutside);
         Input::SimulatePointerMove(kInside);
         Input::SimulatePointerUp(kInside);
       },
       1},
      {"press inside and keep holding", [] { Input::SimulatePointerDown(kInside); }, 0},
  };
  for (const ClickCase& c : cases) {
    // The last case leaves the pointer held, and others leave a position behind; without a reset,
    // one case's input would leak into the next.
    Input::Reset();
    buttonClicks = 0;
    PanelHandle panel = AddButtonPanel();
    Step();
    c.script();
    // Eight frames outlast the longest script: a drag in 4 moves takes one frame for the press,
    // four for the moves and one for the release.
    Step(8);
    EXPECT_EQ(buttonClicks, c.clicks) << c.what;
  }
}

TEST_F(GuiTest, ButtonReportsItsClickInTheReleaseFrameOnly) {
  std::vector<std::uint64_t> clickFrames;
  PanelHandle panel = gui().AddPanel([&](Gui& g) {
    if (g.Button(kButton, "Press")) clickFrames.push_back(Time::frameCount());
  });
  Input::SimulatePointerDown(kInside);
  Step(3);
  EXPECT_TRUE(clickFrames.empty()) << "held, not released";
  Input::SimulatePointerUp(kInside);
  Step();
  std::uint64_t releaseFrame = Time::frameCount();
  Step(3);
  // Comparing the whole list proves two things at once: the click came in the frame that took the
  // release, and the three later frames did not repeat it.
  EXPECT_EQ(clickFrames, std::vector<std::uint64_t>{releaseFrame});
}

struct BlockCase {
  const char* what;
  bool withPanel;
  bool modal;
  Vec2 tap;
  int canvasClicks;
};

TEST_F(GuiTest, ModalPanelsAndWidgetsKeepThePointerFromTheCanvas) {
  const std::vector<BlockCase> cases = {
      {"no panel: the canvas gets the tap", false, false, kInside, 1},
      {"modal panel: the canvas gets nothing, even away from its widgets", true, true, kOutside, 0},
      {"plain panel, tap on its button: the button takes it", true, false, kInside, 0},
      {"plain panel, tap beside its widgets: the canvas gets it", true, false, kOutside, 1},
  };
  CanvasTarget* target = AddCanvasTarget();
  for (const BlockCase& c : cases) {
    Input::Reset();
    target->clicks = 0;
    // Declared inside the loop so that the panel goes away with each pass. A modal panel left from
    // the second row would swallow the tap that the last row expects on the canvas.
    PanelHandle panel;
    if (c.withPanel) panel = AddButtonPanel({.modal = c.modal});
    Step();
    Input::ScriptTap(c.tap);
    Step(3);
    EXPECT_EQ(target->clicks, c.canvasClicks) << c.what;
  }
}

TEST_F(GuiTest, ModalPanelKeepsTheButtonsOfPanelsBelowItFromReacting) {
  PanelHandle below = AddButtonPanel();
  // The box ends at y 400 and the tap lands at y 860, so it is the modal flag that blocks the
  // lower button, not something drawn over it.
  PanelHandle modal = gui().AddPanel([](Gui& g) { g.Box({0, 0, 1080, 400}); }, {.modal = true, .order = 1});
  Step();
  Input::ScriptTap(kInside);
  Step(3);
  EXPECT_EQ(buttonClicks, 0);
  modal.Reset();
  Step();
  Input::ScriptTap(kInside);
  Step(3);
  EXPECT_EQ(buttonClicks, 1);
}

TEST_F(GuiTest, ADragTheCanvasTookBeforeAModalPanelOpenedStillEndsThere) {
  CanvasTarget* target = AddCanvasTarget();
  Input::SimulatePointerDown(kOutside);
  Step();
  // Moving 60 units is enough for the canvas to treat the press as a drag, which must have begun
  // before the modal panel appears.
  Input::SimulatePointerMove(kOutside + Vec2{0, 60});
  Step();
  ASSERT_EQ(target->dragsBegun, 1);
  PanelHandle modal = AddButtonPanel({.modal = true});
  Step();
  Input::SimulatePointerUp(kInside);
  Step(2);
  EXPECT_EQ(target->dragsEnded, 1);
  EXPECT_EQ(buttonClicks, 0) << "the press was the canvas's, not the button's";
  // The next press belongs to the panel.
  int canvasClicks = target->clicks;
  Input::ScriptTap(kInside);
  Step(3);
  EXPECT_EQ(buttonClicks, 1);
  // Compared with the count taken before the tap, so the test does not depend on whether the end
  // of the drag was also counted as a click.
  EXPECT_EQ(target->clicks, canvasClicks);
}

TEST_F(GuiTest, APanelThatRemovesItselfOnItsButtonStopsBlockingFromTheNextFrame) {
  CanvasTarget* target = AddCanvasTarget();
  // Declared before it is assigned because the callback refers to it and resets it while the panel
  // itself is being run.
  PanelHandle panel;
  panel = gui().AddPanel([&](Gui& g) {
    g.Box({0, 0, 1080, 1920});
    if (g.Button(kButton, "Complete")) panel.Reset();
  }, {.modal = true});
  Step();
  Input::ScriptTap(kInside);
  Step(3);
  EXPECT_FALSE(panel);
  EXPECT_EQ(gui().panelCount(), 0u);
  EXPECT_EQ(target->clicks, 0) << "the tap that closed the panel stays the panel's";
  Input::ScriptTap(kInside);
  Step(3);
  EXPECT_EQ(target->clicks, 1);
}

TEST_F(GuiTest, PanelsDrawInOrderAndAPanelHandleMayOutliveTheGui) {
  PanelHandle top = gui().AddPanel([](Gui& g) { g.Box({0, 0, 10, 10}, Color(0, 0, 1)); }, {.order = 5});
  // Added second but drawn first: it has the default order, while the other panel asks for 5. The
  // expected items are therefore red box, label, blue box.
  PanelHandle bottom = gui().AddPanel([](Gui& g) {
    g.Box({0, 0, 10, 10}, Color(1, 0, 0));
    g.Label({0, 0, 100, 40}, "hello", 20);
  });
  Step();
  auto items = gui().DrawnItems();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].color, Color(1, 0, 0));
  EXPECT_EQ(items[1].text, "hello");
  EXPECT_EQ(items[2].color, Color(0, 0, 1));
  overlays.reset();  // the Gui goes with the overlay layers that own it
  top.Reset();       // no Gui any more: nothing to do, and nothing breaks
  EXPECT_FALSE(top);
}

// The layer draws above every canvas in a headless screenshot.
TEST_F(GuiTest, ScreenshotShowsTheBoxesAboveTheCanvas) {
  AddCanvasTarget();  // red over the whole screen
  PanelHandle panel = gui().AddPanel([](Gui& g) {
    g.Box({100, 200, 300, 150}, Color(0, 1, 0));
    g.Button(kButton, "OK");
  });
  Step();
  // The process id keeps test runs in parallel from writing the same file.
  auto file = std::filesystem::temp_directory_path() / ("quobble-immediate-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(presentation->SaveScreenshot(file.string()));
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_NE(loaded, nullptr);
  // RGBA32 fixes the byte order as red, green, blue, alpha on every machine, which the pixel
  // lookup below relies on.
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  std::filesystem::remove(file);
  auto at = [&](int x, int y) {
    // Image rows start at the top while y here grows upwards, so the row is flipped: with 1920
    // rows, y 275 is row 1644. Pitch is the row length in bytes and may include padding.
    const auto* p = static_cast<const Uint8*>(shot->pixels) + (shot->h - 1 - y) * shot->pitch + x * 4;
    return std::vector<int>{p[0], p[1], p[2]};
  };
  // The box spans x 100 to 400 and y 200 to 350. This is its centre, and x 450 in the next check
  // is 50 units past its right edge.
  EXPECT_EQ(at(250, 275), (std::vector<int>{0, 255, 0})) << "inside the box";
  EXPECT_EQ(at(450, 275), (std::vector<int>{255, 0, 0})) << "beside it, the canvas";
  ButtonStyle style;
  auto border = at(static_cast<int>(kButton.x) + 1, static_cast<int>(kButton.y) + 1);
  EXPECT_NEAR(border[0], style.border.r * 255, 3) << "the button's border, over the canvas";
  EXPECT_NEAR(border[2], style.border.b * 255, 3);
  SDL_FreeSurface(shot);
}

}  // namespace
