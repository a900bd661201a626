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
#include "support/TempDataFolder.h"

namespace {

// The pixel at (x, y) from the top-left of an RGBA32 picture, as 8-bit RGB.
struct Rgb {
  int r, g, b;
};
Rgb PixelAt(const SDL_Surface* rgba, int x, int y) {
  const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
  return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
}

// The demo program, run headless, draws a frame of the phone's size that shows its pieces: far more
// colours than the plain background of a frame that drew nothing, and each piece where the scene
// puts it.
TEST(DemoScene, TheProgramRunsHeadlessAndWritesTheScreenshot) {
  const std::filesystem::path folder = testing_support::MakeTempFolder("demo-run");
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
  if (shot->w == 1080 && shot->h == 1920) {
    // Points from the top-left where the layout puts one piece or another, each told by its colour.
    struct Probe {
      const char* piece;
      int x, y;
      bool (*looksRight)(Rgb);
    };
    const Probe probes[] = {
        {"the golden top bar", 30, 30, [](Rgb p) { return p.r > 150 && p.g > 110 && p.b < p.r - 60; }},
        {"the cream cards panel under its heading", 540, 690,
         [](Rgb p) { return p.r > 220 && p.g > 210 && p.b > 180; }},
        {"the brown desk between the slots", 20, 1600,
         [](Rgb p) { return p.r > 110 && p.r < 220 && p.g < p.r - 25 && p.b < p.g; }},
    };
    for (const Probe& probe : probes) {
      Rgb p = PixelAt(shot, probe.x, probe.y);
      EXPECT_TRUE(probe.looksRight(p)) << probe.piece << " at (" << probe.x << ", " << probe.y << ") is " << p.r
                                       << "," << p.g << "," << p.b;
    }
    // The headline is drawn over the bar: dark brown letters across the middle of its row.
    int dark = 0;
    for (int x = 200; x < 880; ++x) {
      Rgb p = PixelAt(shot, x, 75);
      dark += p.r < 110 && p.g < 80 && p.b < 50;
    }
    EXPECT_GT(dark, 60) << "dark pixels of the headline's row";
  }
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
