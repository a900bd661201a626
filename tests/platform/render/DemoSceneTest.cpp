#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>

#include "platform/app/Runner.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"
#include "scenes/demo/DemoScene.h"

namespace {

// The demo scene, run headless through the frame loop of the desktop build, draws a frame that
// shows its pieces where the scene puts them.
TEST(DemoScene, HeadlessRunWritesTheScreenshot) {
  platform::log::SetStderrEnabled(false);
  auto file = std::filesystem::temp_directory_path() / "quobble-demo-test.png";
  std::filesystem::remove(file);
  platform::LaunchOptions options;
  options.headless = true;
  options.startScene = "Demo";
  options.frames = 30;
  options.screenshotFile = file.string();
  int code = platform::RunApp(options, [](platform::App&) { scenes::RegisterDemoScene(); });
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(std::filesystem::exists(file));
  SDL_Surface* shot = IMG_Load(file.string().c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 1080);
  EXPECT_EQ(shot->h, 1920);
  SDL_FreeSurface(shot);
}

class DemoInputTest : public testing_support::UiTest {};

// The picture on the camera-plane canvas follows a drag, and the badge counts a tap: pointer events
// reach both kinds of canvas through their cameras.
TEST_F(DemoInputTest, DragMovesThePictureAndTapCountsOnTheBadge) {
  using namespace platform;
  scenes::RegisterDemoScene();
  SceneManager::LoadSceneNow("Demo");
  Step(2);
  auto* draggable = ui::RectTransform::Of(GameObject::Find("Draggable"));
  ASSERT_NE(draggable, nullptr);
  render::Camera* camera = draggable->gameObject()->GetComponentInParent<ui::Canvas>()->drawCamera();
  ASSERT_NE(camera, nullptr);
  Vec2 start = ui::ScreenRectOf(draggable, camera).center();
  Vec2 target{700, 1200};
  Input::ScriptDrag(start, target, 8);
  Step(12);
  // The drag starts at the first move past the threshold; from there the picture keeps its offset
  // to the finger, so it travels as far as the finger did after that first move.
  Vec2 firstMove = start + (target - start) / 8;
  Vec2 end = ui::ScreenRectOf(draggable, camera).center();
  EXPECT_NEAR(end.x, start.x + (target.x - firstMove.x), 0.5);
  EXPECT_NEAR(end.y, start.y + (target.y - firstMove.y), 0.5);

  auto* badge = ui::RectTransform::Of(GameObject::Find("Badge"));
  ASSERT_NE(badge, nullptr);
  Input::ScriptTap(ui::ScreenRectOf(badge, nullptr).center());
  Step(3);
  EXPECT_EQ(GameObject::Find("Taps")->GetComponent<ui::Text>()->text(), "Taps: 1");
}

}  // namespace
