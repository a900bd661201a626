// The debug options panel over the real Game scene (development wiring), used by input only: F1
// opens it, and a tap on an option's widget runs it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "debug/DebugOptions.h"
#include "level/flow/LevelManager.h"
#include "platform/app/ScreenOverlays.h"
#include "platform/core/Engine.h"
#include "platform/device/DataFolder.h"
#include "platform/device/Device.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/sdk/AdMediation.h"
#include "platform/storage/Store.h"
#include "platform/window/Presentation.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "wiring/ContainerManager.h"
#include "wiring/DebugOptionsPanel.h"
#include "wiring/GameInstaller.h"
#include "support/GameBoot.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

class DebugPanelGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugOptions::Current().ResetForTests();
    boot = std::make_unique<testing_support::GameBoot>(PresentationOptions{}, "quobble-debug");
    app = boot->app.get();
    presentation = boot->presentation.get();
    overlays = std::make_unique<ScreenOverlays>(*presentation);
    overlays->debugPanel.SetAvailable(true);
    RegisterDebugOptions();
    boot->LoadGame(3);
  }
  void TearDown() override {
    overlays.reset();
    boot.reset();
    DebugOptions::Current().ResetForTests();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app->Step(1.0f / 60);
  }
  // Taps the middle of an option's widget as the panel last drew it.
  void TapOption(const char* category, const char* name) {
    auto rect = overlays->debugPanel.OptionScreenRect(category, name);
    ASSERT_TRUE(rect) << category << "/" << name << " is not on the panel";
    Input::ScriptTap({rect->x + rect->width / 2, rect->y + rect->height / 2});
    Step(3);
  }

  std::unique_ptr<testing_support::GameBoot> boot;
  App* app = nullptr;
  Presentation* presentation = nullptr;
  std::unique_ptr<ScreenOverlays> overlays;
};

TEST_F(DebugPanelGameTest, F1OpensThePanelAndItsActionsWorkByTapping) {
  Input::SimulateKey(Key::F1);
  Step(2);
  ASSERT_TRUE(overlays->debugPanel.isOpen());

  haptics::Haptics::ClearRecord();
  TapOption("Haptic", "PlayRepeating");
  ASSERT_FALSE(haptics::Haptics::Record().empty()) << "the repeating pulses were asked for";
  EXPECT_EQ(haptics::Haptics::Record().front().kind, haptics::HapticKind::LightImpact);

  TapOption("Mediation", "Mediation");
  EXPECT_EQ(overlays->gui.panelCount(), 1u) << "the mediation debugger is up";
  EXPECT_FALSE(overlays->debugPanel.isOpen()) << "in place of the panel";
  const fs::path shot = fs::path(QUOBBLE_BINARY_DIR) / "debug-mediation.png";
  EXPECT_TRUE(presentation->SaveScreenshot(shot.string()));
  // Its Close button: 0.4 of the width, 120 high, 120 above the bottom at the reference size.
  Input::ScriptTap({540, 180});
  Step(3);
  EXPECT_EQ(overlays->gui.panelCount(), 0u);

  // LoadLevel restarts the Game scene 0.2 s after the tap: a new level manager.
  Input::SimulateKey(Key::F1);
  Step(2);
  ASSERT_TRUE(overlays->debugPanel.isOpen());
  LevelManager* before = FindObjectOfType<LevelManager>();
  ASSERT_NE(before, nullptr);
  const ObjectRef<LevelManager> old = before;
  TapOption("Level", "LoadLevel");
  Step(20);
  EXPECT_FALSE(old) << "the old Game scene went";
  EXPECT_NE(FindObjectOfType<LevelManager>(), nullptr);

  Store().SetInt("debug_probe", 1);
  TapOption("Utilities", "ClearStoredData");
  // A development build wipes the store; a release build keeps it.
  EXPECT_EQ(Store().HasKey("debug_probe"), !device::IsDevelopmentBuild());
}

TEST_F(DebugPanelGameTest, TapsOnThePanelAndItsOverlayReachNothingBelow) {
  // The level waits for its first tap on the glass, which takes a release anywhere on the screen.
  LevelManager* level = FindObjectOfType<LevelManager>();
  ASSERT_NE(level, nullptr);
  ASSERT_FALSE(level->startedLevel());
  Input::SimulateKey(Key::F1);
  Step(2);
  ASSERT_TRUE(overlays->debugPanel.isOpen());

  const struct {
    const char* category;
    const char* name;
  } options[] = {// The episode list opens; the tap on the money field closes it, the next one edits the money.
                 {"Episode", "episode"}, {"Game", "MoneyAmount"}, {"Game", "MoneyAmount"}, {"Mediation", "Mediation"}};
  for (const auto& option : options) {
    TapOption(option.category, option.name);
    EXPECT_FALSE(level->startedLevel()) << option.name << " started the level under the panel";
  }
  // The mediation debugger took the panel's place; its Close button is no tap on the level either.
  ASSERT_EQ(overlays->gui.panelCount(), 1u);
  Input::ScriptTap({540, 180});
  Step(3);
  ASSERT_EQ(overlays->gui.panelCount(), 0u);
  EXPECT_FALSE(level->startedLevel());

  // With nothing over it, the same kind of tap starts the level.
  Input::ScriptTap({540, 400});
  Step(3);
  EXPECT_TRUE(level->startedLevel());
}

}  // namespace
