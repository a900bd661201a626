// The truck view as a player sees it, frame by frame: the truck driving in, the cards on the risen
// platform, the unlocked panel. The frames are written as truck-<name>.png to QUOBBLE_TRUCK_SHOTS
// (kept) or a temporary folder (removed), and read back where the view must show something.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/LookCompare.h"
#include "truck/TruckSceneFixture.h"

namespace trucktest {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

class TruckViewShotsTest : public TruckSceneTest {
 protected:
  void SetUp() override {
    TruckSceneTest::SetUp();
    const char* keep = std::getenv("QUOBBLE_TRUCK_SHOTS");
    keepShots = keep && *keep;
    shots = keepShots ? fs::path(keep) : fs::temp_directory_path() / ("quobble-truck-shots-" + std::to_string(::getpid()));
    fs::create_directories(shots);
  }
  void TearDown() override {
    TruckSceneTest::TearDown();
    if (!keepShots) {
      std::error_code ec;
      fs::remove_all(shots, ec);
    }
  }

  // Writes the frame and keeps it for reading pixels.
  void Shoot(const std::string& name) {
    const fs::path file = shots / ("truck-" + name + ".png");
    ASSERT_TRUE(presentation->SaveScreenshot(file.string())) << file;
    if (frame) SDL_FreeSurface(frame);
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr);
    frame = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
  }
  // The colour at a point of the screen given with the origin bottom-left.
  Rgb At(platform::Vec2 p) const {
    const int x = static_cast<int>(p.x), y = frame->h - 1 - static_cast<int>(p.y);
    if (x < 0 || y < 0 || x >= frame->w || y >= frame->h) return {-1, -1, -1};
    const auto* pixel = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch + x * 4;
    return {pixel[0], pixel[1], pixel[2]};
  }
  Rgb Sky() const { return At({20, static_cast<float>(frame->h) - 20}); }
  platform::Vec2 CentreOf(platform::GameObject* object) {
    return ScreenCentreOverlay(platform::ui::RectTransform::Of(object));
  }
  ~TruckViewShotsTest() override {
    if (frame) SDL_FreeSurface(frame);
  }

  fs::path shots;
  bool keepShots = false;
  SDL_Surface* frame = nullptr;
};

TEST_F(TruckViewShotsTest, TheTruckDrivesInThePlatformRisesAndAClaimShowsThePanel) {
  SetMoney(240);
  // A won level before an offer queued it; the next load holds the truck.
  gameData()->gameData()->OfferSceneStateChanged(true);
  scene().levelManager->OnLevelLoadStart.Invoke();
  Present();
  platform::GameObject* truck = offers()->truck();
  ASSERT_NE(truck, nullptr);

  Step(12);  // a quarter of a second: the cards are still below the screen
  EXPECT_LT(CentreOf(Card(1)->gameObject()).y, 0) << "the platform has not risen yet";
  Step(27);  // 0.7 s: the truck is half way in from the left
  Shoot("arriving");
  const Rgb sky = Sky();
  EXPECT_LT(CentreOf(truck).x, 300) << "the truck is still coming in from the left";

  Step(141);  // three seconds in: the truck stands, the platform shows the cards
  Shoot("cards");
  EXPECT_FALSE(At(CentreOf(truck)) == sky);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(At(CentreOf(Card(i)->gameObject())) == sky) << i;

  TapCard(0);
  Step(60);
  Shoot("unlocked");
  ASSERT_TRUE(Panel()->gameObject()->activeSelf());
  EXPECT_FALSE(At({20, 20}) == sky);

  ClaimPanel();
  Step(200);
  Shoot("no-thanks");
  EXPECT_TRUE(controller()->_noThanksButton->gameObject()->activeSelf());
}

// The truck standing with its cards looks as it did, within a small tolerance.
TEST_F(TruckViewShotsTest, TheTruckViewLooksAsItDid) {
  SetMoney(240);
  gameData()->gameData()->OfferSceneStateChanged(true);
  scene().levelManager->OnLevelLoadStart.Invoke();
  Present();
  Step(180);
  Shoot("look");
  const looks::Difference d = looks::Compare(shots / "truck-look.png", "truck");
  EXPECT_EQ(d.error, "");
  EXPECT_LT(d.meanDelta, 1.5);
  EXPECT_LT(d.farShare, 0.005);
}

}  // namespace
}  // namespace trucktest
