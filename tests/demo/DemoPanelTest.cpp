#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "demo/DemoScene.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/immediate/Gui.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"

using namespace platform;

namespace {

class DemoPanelTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    demo::RegisterDemoScene();
    SceneManager::LoadSceneNow("Demo");
    Step(2);
  }
  std::string Taps() { return GameObject::Find("Taps")->GetComponent<ui::Text>()->text(); }
  Vec2 BadgeCentre() { return ui::ScreenRectOf(ui::RectTransform::Of(GameObject::Find("Badge")), nullptr).center(); }
};

// Esc shows the demo's modal panel over the scene: the badge under it takes no taps until the
// panel's Close button has closed it. The picture stays in the build folder for a person to see.
TEST_F(DemoPanelTest, EscShowsAModalPanelOverTheDemoUntilItsCloseButton) {
  Input::ScriptTap(BadgeCentre());
  Step(3);
  ASSERT_EQ(Taps(), "Taps: 1");

  Input::SimulateKey(Key::Escape);
  Step(2);
  ASSERT_EQ(overlays->gui.panelCount(), 1u);
  auto file = std::filesystem::path(QUOBBLE_BINARY_DIR) / "demo-immediate-panel.png";
  ASSERT_TRUE(presentation->SaveScreenshot(file.string()));
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  // The card's colour, 0x20232b at 0.95 over the dimmed scene, just inside its bottom-left corner.
  const auto* p = static_cast<const Uint8*>(shot->pixels) + (shot->h - 1 - 680) * shot->pitch + 120 * 4;
  EXPECT_NEAR(p[0], 0x20, 12);
  EXPECT_NEAR(p[1], 0x23, 12);
  EXPECT_NEAR(p[2], 0x2b, 12);
  SDL_FreeSurface(shot);
  // The debug panel (F1) lists the demo's options above both.
  overlays->debugPanel.Open();
  Step(2);
  ASSERT_TRUE(presentation->SaveScreenshot((std::filesystem::path(QUOBBLE_BINARY_DIR) / "demo-debug-panel.png").string()));
  overlays->debugPanel.Close();

  Input::ScriptTap(BadgeCentre());
  Step(3);
  EXPECT_EQ(Taps(), "Taps: 1") << "the modal panel keeps the tap from the badge";
  // Close sits at (0.3 W, card bottom + 40), 0.4 W wide and 100 high; the card's bottom is 0.35 H.
  Input::ScriptTap({540, 1920 * 0.35f + 90});
  Step(3);
  EXPECT_EQ(overlays->gui.panelCount(), 0u);
  Input::ScriptTap(BadgeCentre());
  Step(3);
  EXPECT_EQ(Taps(), "Taps: 2");
}

}  // namespace
