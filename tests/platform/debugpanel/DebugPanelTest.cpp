#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/debugpanel/DebugPanel.h"
#include "platform/device/Device.h"
#include "platform/immediate/Gui.h"
#include "platform/ui/UiFixture.h"

using namespace platform;
using namespace platform::debugpanel;
using testing_support::UiTest;

namespace {

class CanvasClicks : public Component, public ui::IPointerClickHandler {
 public:
  void OnPointerClick(ui::PointerEventData&) override { ++clicks; }
  int clicks = 0;
};

class DebugPanelTest : public UiTest {
 protected:
  DebugPanel& panel() { return overlays->debugPanel; }

  void RegisterOneOfEachKind() {
    auto& o = panel().options();
    o.AddAction("Utilities", "ClearStoredData", [] {});
    o.AddFloat("Game", "MoneyAmount", [this] { return money; }, [this](float v) { money = v; });
    o.AddInt("Level", "Level", [] { return 3; }, [](int) {});
    o.AddEnum("Episode", "episode", {"Chinese", "Drinks"}, [] { return 1; }, [](int) {});
    o.AddBool("Haptic", "enabled", [] { return true; }, [](bool) {});
    o.AddString("Haptic", "note", [] { return std::string("hello"); });
  }

  // The screenshot's pixel at (x, y), origin top-left, as 0..255 RGB.
  static std::array<int, 3> PixelOf(SDL_Surface* shot, int x, int y) {
    const auto* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }

  SDL_Surface* Screenshot() {
    auto file = std::filesystem::temp_directory_path() / ("quobble-debugpanel-" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(presentation->SaveScreenshot(file.string()));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    std::filesystem::remove(file);
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
  }

  float money = 12;
};

// Builds and renders ImGui frames with the panel open into the headless software renderer.
TEST_F(DebugPanelTest, RendersOpenIntoTheHeadlessSoftwareRenderer) {
  RegisterOneOfEachKind();
  ASSERT_TRUE(panel().Open());
  Step(2);
  SDL_Surface* shot = Screenshot();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(panel().framesDrawn(), 1u);
  // The frame clears to black without a camera; the panel's window covers the top-left.
  auto inside = PixelOf(shot, 200, 200);
  EXPECT_GT(inside[0] + inside[1] + inside[2], 20) << "the ImGui window shows there";
  EXPECT_EQ(PixelOf(shot, 1070, 1900), (std::array<int, 3>{0, 0, 0})) << "far from the window: the frame";
  SDL_FreeSurface(shot);

  // A new screen size remakes the headless renderer; the panel follows it.
  presentation->SetScreen(720, 1280);
  Step();
  shot = Screenshot();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 720);
  EXPECT_EQ(panel().framesDrawn(), 2u);
  SDL_FreeSurface(shot);
}

TEST_F(DebugPanelTest, F1TogglesThePanelWhereItIsAvailable) {
  EXPECT_EQ(panel().available(), device::IsDevelopmentBuild()) << "by default in development builds only";
  panel().SetAvailable(true);
  Input::SimulateKey(Key::F1);
  Step();
  EXPECT_TRUE(panel().isOpen());
  Input::SimulateKey(Key::F1);
  Step();
  EXPECT_FALSE(panel().isOpen());
  panel().SetAvailable(false);
  Input::SimulateKey(Key::F1);
  Step();
  EXPECT_FALSE(panel().isOpen());
}

TEST_F(DebugPanelTest, ThePointerOnThePanelDoesNotReachTheCanvas) {
  ui::Canvas* canvas = MakeCanvas();
  auto* target = MakeBox("target", canvas->transform(), {540, 960}, {1080, 1920})
                     ->gameObject()
                     ->AddComponent<CanvasClicks>();
  RegisterOneOfEachKind();
  panel().Open();
  Step(3);
  // (200, 200) from the top-left is on the panel's window; the bottom of the screen is not.
  Input::ScriptTap({200, 1920 - 200});
  Step(3);
  EXPECT_EQ(target->clicks, 0);
  Input::ScriptTap({540, 100});
  Step(3);
  EXPECT_EQ(target->clicks, 1);
  panel().Close();
  Step();
  Input::ScriptTap({200, 1920 - 200});
  Step(3);
  EXPECT_EQ(target->clicks, 2) << "closed, it takes nothing";
}

TEST_F(DebugPanelTest, ThePanelTakesThePointerBeforeTheImmediateModeButtonsUnderIt) {
  int buttonClicks = 0;
  immediate::PanelHandle buttons = overlays->gui.AddPanel([&](immediate::Gui& g) {
    if (g.Button({100, 1920 - 300, 200, 200}, "Under")) ++buttonClicks;
  });
  RegisterOneOfEachKind();
  panel().Open();
  Step(3);
  Input::ScriptTap({200, 1920 - 200});
  Step(3);
  EXPECT_EQ(buttonClicks, 0);
  panel().Close();
  Step();
  Input::ScriptTap({200, 1920 - 200});
  Step(3);
  EXPECT_EQ(buttonClicks, 1);
}

// In a window (SDL's dummy video driver here), F1 arrives as an SDL key event, ImGui takes the
// window's events through its SDL backend, and the panel draws into the window's renderer.
TEST(DebugPanelWindowTest, OpensFromAnSdlKeyEventAndDrawsIntoTheWindow) {
  log::SetStderrEnabled(false);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  auto app = std::make_unique<App>();
  SceneManager::EnsureActiveScene();
  PresentationOptions options;
  options.headless = false;
  auto presentation = std::make_unique<Presentation>(*app, options);
  ASSERT_FALSE(presentation->headless());
  auto overlays = std::make_unique<ScreenOverlays>(*presentation);
  DebugPanel& panel = overlays->debugPanel;
  panel.SetAvailable(true);  // a Release build's panel is off by default
  panel.options().AddAction("Utilities", "ClearStoredData", [] {});
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F1;
  key.key.keysym.scancode = SDL_SCANCODE_F1;
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  app->Step(1.0f / 60);
  EXPECT_TRUE(panel.isOpen());
  app->Step(1.0f / 60);
  EXPECT_EQ(panel.framesDrawn(), 2u);
  overlays.reset();
  presentation.reset();
  app.reset();
}

}  // namespace
