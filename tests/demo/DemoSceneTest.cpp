#include <gtest/gtest.h>

#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "demo/DemoScene.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"

namespace {

// The demo program, run headless, draws a frame of the phone's size that shows its pieces: far more
// colours than the plain background of a frame that drew nothing.
TEST(DemoScene, TheProgramRunsHeadlessAndWritesTheScreenshot) {
  char name[] = "/tmp/demo-run-XXXXXX";
  const std::filesystem::path folder = ::mkdtemp(name);
  const std::filesystem::path file = folder / "demo.png";
  const std::string command = (std::filesystem::path(QUOBBLE_BINARY_DIR) / "quobble-demo").string() +
                              " --headless --frames 30 --data-dir '" + (folder / "data").string() +
                              "' --screenshot '" + file.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_NE(loaded, nullptr) << file;
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  EXPECT_EQ(shot->w, 1080);
  EXPECT_EQ(shot->h, 1920);
  std::set<Uint32> colours;
  for (int y = 0; y < shot->h; y += 8) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shot->pixels) + y * shot->pitch);
    for (int x = 0; x < shot->w; x += 8) colours.insert(row[x]);
  }
  EXPECT_GT(colours.size(), 50u) << "the frame shows the demo's pictures and texts";
  SDL_FreeSurface(shot);
  std::filesystem::remove_all(folder);
}

class DemoInputTest : public testing_support::UiTest {};

// The picture on the camera-plane canvas follows a drag, and the badge counts a tap: pointer events
// reach both kinds of canvas through their cameras.
TEST_F(DemoInputTest, DragMovesThePictureAndTapCountsOnTheBadge) {
  using namespace platform;
  demo::RegisterDemoScene();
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
