// The Game scene as the game builds it, over the development wiring, driven by synthetic pointer
// input: what it holds, the glass that starts the level on a release anywhere, what keeps it from
// doing so (a button's click, a popup, the truck view), and a new player's first minute.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "level/flow/LevelManager.h"
#include "level/layout/Background.h"
#include "level/layout/SlotGlass.h"
#include "level/layout/TopBar.h"
#include "level/orders/OrderManager.h"
#include "level/package/PackageManager.h"
#include "level/progress/MoneyTextAnimation.h"
#include "level/progress/StarBar.h"
#include "level/slots/DraggableSlot.h"
#include "level/slots/Slot.h"
#include "level/tutorial/TutorialManager.h"
#include "platform/core/Engine.h"
#include "platform/device/DataFolder.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"
#include "platform/storage/Store.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "platform/window/Presentation.h"
#include "popups/ButtonBase.h"
#include "popups/EpisodesItem.h"
#include "popups/EpisodesPopupController.h"
#include "popups/LevelEndPopupRequests.h"
#include "popups/PopupBase.h"
#include "popups/PopupManager.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "shared/EpisodeProgress.h"
#include "shared/MoneyDisplay.h"
#include "wiring/ContainerManager.h"
#include "wiring/GameInstaller.h"
#include "support/GameBoot.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// Boots the game for each test and plays it with scripted taps and drags, reading the results from
// the level, the glass and the top bar. Open creates the boot, which owns the app and the
// presentation, loads the game and looks up the scene objects that the raw pointers refer to;
// those pointers are good only until TearDown drops the boot. The base fixture opens in SetUp,
// while the two derived ones leave SetUp empty and call Open themselves, with a screen's options
// or after seeding. Input needs frames to take effect, so Tap steps three and the longer waits are
// counts at 60 frames a second.
class GameSceneTest : public ::testing::Test {
 protected:
  void SetUp() override { Open({}); }
  void Open(PresentationOptions options) {
    boot = std::make_unique<testing_support::GameBoot>(options, "quobble-scene");
    app = boot->app.get();
    presentation = boot->presentation.get();
    boot->LoadGame(3);
    level = FindObjectOfType<LevelManager>();
    glass = FindObjectOfType<SlotGlass>();
    topBar = FindObjectOfType<TopBar>();
    // A failed assertion here leaves only Open, not the test that called it, so a test that calls
    // Open itself has to check for failure before it uses the pointers.
    ASSERT_TRUE(level && glass && topBar);
  }
  void TearDown() override { boot.reset(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app->Step(1.0f / 60);
  }
  void Tap(Vec2 point) {
    Input::ScriptTap(point);
    Step(3);
  }
  static Vec2 CentreOf(Component* component) {
    auto* rect = ui::RectTransform::Of(component);
    auto* canvas = component->GetComponentInParent<ui::Canvas>();
    // The rect is measured with the camera its root canvas draws with, or with none when no canvas
    // is found above it. A box at x 100 that is 300 wide gives a centre of 250.
    const Rect box = ui::ScreenRectOf(rect, canvas ? canvas->rootCanvas()->drawCamera() : nullptr);
    return {box.x + box.width / 2, box.y + box.height / 2};
  }
  bool GlassShown() const { return glass->_canvasGroup->gameObject()->activeInHierarchy(); }

  std::unique_ptr<testing_support::GameBoot> boot;
  App* app = nullptr;
  Presentation* presentation = nullptr;
  LevelManager* level = nullptr;
  SlotGlass* glass = nullptr;
  TopBar* topBar = nullptr;
};

TEST_F(GameSceneTest, TheSceneHoldsTheLevelScreen) {
  auto* camera = render::Camera::main();
  ASSERT_NE(camera, nullptr);
  auto* front = GameObject::FindWithTag("FrontCanvas");
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->GetComponent<ui::Canvas>()->renderMode(), ui::RenderMode::ScreenSpaceCamera);

  std::vector<std::string> names;
  for (Slot* slot : FindObjectsOfType<Slot>()) names.push_back(slot->gameObject()->name());
  // The search order is not relied on. The names end in a single digit, so sorting them as text
  // also sorts them by number.
  std::sort(names.begin(), names.end());
  // The count is asserted first because the loop below indexes eight names.
  ASSERT_EQ(names.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(names[i], "Slot " + std::to_string(i));

  // The background comes from the episode's bundle.
  auto* background = FindObjectOfType<Background>();
  ASSERT_TRUE(background && background->placed());
  EXPECT_NE(GameObject::Find("Characters"), nullptr);

  // Waiting for the tap: the glass with the episode's steps, the buttons, no level display.
  EXPECT_TRUE(GlassShown());
  EXPECT_FALSE(glass->_episodeProgress->steps().empty());
  EXPECT_TRUE(topBar->_settingsButton->gameObject()->activeSelf());
  EXPECT_TRUE(topBar->_mapButton->gameObject()->activeSelf());
  EXPECT_FALSE(topBar->_levelDisplay->gameObject()->activeSelf());
  EXPECT_FALSE(level->startedLevel());
}

TEST_F(GameSceneTest, AReleaseAnywhereStartsTheLevelOnceAndTheTopBarMakesWayForTheLevelDisplay) {
  auto* settings = ui::RectTransform::Of(topBar->_settingsButton.get());
  auto* map = ui::RectTransform::Of(topBar->_mapButton.get());
  // The resting places are read before the start, since the buttons slide away and the end of the
  // test compares against these values.
  const float settingsX = settings->anchoredPosition().x, mapX = map->anchoredPosition().x;
  Transform* prompt = glass->_tapButton.get();
  ASSERT_NE(prompt, nullptr);
  const Vec3 promptBefore = prompt->localScale();
  Step(10);
  EXPECT_NE(prompt->localScale(), promptBefore) << "the tap prompt pulses while the glass waits";
  Tap({900, 1300});
  EXPECT_TRUE(level->startedLevel());
  EXPECT_TRUE(glass->tapped());
  EXPECT_TRUE(topBar->_levelDisplay->gameObject()->activeSelf());
  // The three frames inside Tap count as well: 3 + 17 = 20 frames, which at 60 a second is the
  // 0.33 s.
  Step(17);  // 0.33 s: the buttons are out, the display fades in
  EXPECT_FLOAT_EQ(settings->anchoredPosition().x, TopBar::kSettingsOutX);
  EXPECT_FLOAT_EQ(map->anchoredPosition().x, TopBar::kMapOutX);
  EXPECT_LT(topBar->_levelDisplay->alpha(), 1);
  Step(40);
  EXPECT_FALSE(GlassShown());
  // Sampled once the glass is hidden and compared 30 frames later, so a pulse still running would
  // show as a changed scale.
  const Vec3 promptHidden = prompt->localScale();
  Step(30);
  EXPECT_EQ(prompt->localScale(), promptHidden) << "the pulse stopped with the glass";
  EXPECT_FLOAT_EQ(topBar->_levelDisplay->alpha(), 1);
  EXPECT_FALSE(topBar->_settingsButton->gameObject()->activeSelf());
  EXPECT_FALSE(topBar->_mapButton->gameObject()->activeSelf());
  // Put back, hidden, for the next level load.
  EXPECT_FLOAT_EQ(settings->anchoredPosition().x, settingsX);
  EXPECT_FLOAT_EQ(map->anchoredPosition().x, mapX);

  int starts = 0;
  // The listener is added after the level has started, so it counts only a further start, and the
  // second tap must cause none.
  level->OnLevelStarted.Add([&] { ++starts; });
  Tap({300, 300});
  EXPECT_EQ(starts, 0);
}

TEST_F(GameSceneTest, TheTopBarButtonsOpenTheirPopupsAndNotTheLevel) {
  auto* popups = FindObjectOfType<PopupManager>();
  ASSERT_NE(popups, nullptr);
  int clicks = 0;
  // A listener of the test's own, next to whatever opens the popup, to show that the settings
  // button is clicked once in the whole test.
  topBar->_settingsButton->OnClickEvent.Add([&] { ++clicks; });
  const struct {
    ButtonBase* button;
    PopupType popup;
  } buttons[] = {{topBar->_settingsButton.get(), PopupType::Settings}, {topBar->_mapButton.get(), PopupType::Episodes}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(PopupTypeName(b.popup));
    Tap(CentreOf(b.button));
    // The release that clicks a button is also a release over the glass, so the click has to keep
    // the level from starting.
    EXPECT_FALSE(level->startedLevel());
    ASSERT_NE(popups->currentPopup(), nullptr);
    EXPECT_EQ(popups->currentPopup()->type(), b.popup);
    // Half a second passes before the close button's position is taken and tapped.
    Step(30);
    Tap(CentreOf(popups->currentPopup()->closeButton()));
    Step(40);
    EXPECT_EQ(popups->currentPopup(), nullptr);
  }
  // One click over both passes: neither closing a popup nor tapping the map reached the settings
  // button again.
  EXPECT_EQ(clicks, 1);
  Step(30);
  Tap({540, 1000});
  EXPECT_TRUE(level->startedLevel());
}

// The map as the top bar builds it from the saved progress and the configuration: the episode being
// played first and open, every other configured episode locked, then the card still to come.
TEST_F(GameSceneTest, TheMapButtonShowsThePlayedEpisodeThenEveryConfiguredOne) {
  std::ifstream file(fs::path(QUOBBLE_SOURCE_RESOURCES) / "Configs/config_development.json");
  // Parsing with exceptions off gives a discarded value for a missing or broken file. That is not
  // an object, so the next assertion stops the test.
  const auto config = nlohmann::json::parse(file, nullptr, false);
  ASSERT_TRUE(config.is_object());
  const int configured = static_cast<int>(config["episodeConfigs"].size());
  ASSERT_GT(configured, 1);
  Tap(CentreOf(topBar->_mapButton.get()));
  // The cast gives null when another kind of popup, or none, is open.
  auto* map = dynamic_cast<EpisodesPopupController*>(FindObjectOfType<PopupManager>()->currentPopup());
  ASSERT_NE(map, nullptr);
  Step(30);
  // One card for each configured episode plus the closing one. With three configured there are
  // four cards; listing the played episode twice would make five.
  ASSERT_EQ(map->itemCount(), configured + 1) << "the played episode is one of the configured ones";
  for (int i = 0; i < map->itemCount(); ++i) {
    auto* card = map->items()[static_cast<size_t>(i)]->gameObject()->GetComponent<EpisodesItem>();
    ASSERT_NE(card, nullptr);
    // Only the card at index 0 is open; the closing card counts as locked too.
    EXPECT_EQ(card->_locked->activeSelf(), i > 0) << i;
  }
  auto* last = map->items().back()->gameObject()->GetComponent<EpisodesItem>();
  EXPECT_EQ(last->_name->text(), "COMING SOON");
}

TEST_F(GameSceneTest, APopupBlocksTheGlassUntilItIsDismissed) {
  auto* popups = FindObjectOfType<PopupManager>();
  ASSERT_NE(popups, nullptr);
  auto request = std::make_shared<ComingSoonPopupRequest>();
  popups->Present(request, true);
  Step(2);
  ASSERT_FALSE(glass->listenToTaps());
  // The same point is tapped again after the dismissal, so the popup is the only difference
  // between the two taps.
  Tap({540, 1400});
  EXPECT_FALSE(level->startedLevel());
  request->Dismiss.Invoke();
  // One second is allowed for the popup to go away and the glass to listen again.
  Step(60);
  EXPECT_TRUE(glass->listenToTaps());
  Tap({540, 1400});
  EXPECT_TRUE(level->startedLevel());
}

TEST_F(GameSceneTest, TheGlassTakesNoTapWhileTheLevelCameraIsOff) {
  // The pointer is taken while the camera is on and is used afterwards to switch it back.
  render::Camera* camera = glass->_levelCamera.get();
  ASSERT_NE(camera, nullptr);
  camera->SetEnabled(false);  // the truck view is showing
  Tap({540, 1400});
  EXPECT_FALSE(level->startedLevel());
  camera->SetEnabled(true);
  Tap({540, 1400});
  EXPECT_TRUE(level->startedLevel());
}

// On every screen the level is laid out for: the reference one, a narrow one, one with unsafe bands.
class GameSceneScreensTest : public GameSceneTest, public ::testing::WithParamInterface<PresentationOptions> {
 protected:
  // Left empty so that the inherited SetUp does not open the scene with default options before the
  // test opens it with its parameter.
  void SetUp() override {}
};

TEST_P(GameSceneScreensTest, AWantedFoodDraggedOntoTheBagFillsTheStarBarAndFloatsItsPrice) {
  Open(GetParam());
  // Open's assertions end only Open, so without this check a failed boot would go on to use null
  // pointers.
  ASSERT_FALSE(HasFailure());
  Tap({540, 1400});
  auto* orders = FindObjectOfType<OrderManager>();
  ASSERT_TRUE(level->startedLevel() && orders->orderRunning());
  // A new player's first level: the tutorial lets the finger through once its hand shows.
  auto* tutorial = FindObjectOfType<TutorialManager>();
  ASSERT_NE(tutorial, nullptr);
  // Waits at most 300 frames, or 5 s, for the hand. If it never comes, the loop ends and the next
  // assertion reports the blocked input.
  for (int i = 0; i < 300 && tutorial->stage() != TutorialManager::Stage::HandLoop; ++i) Step();
  ASSERT_FALSE(tutorial->inputBlocked());
  const auto& line = orders->currentOrder()->orderItems().front();
  DraggableSlot* item = nullptr;
  for (DraggableSlot* candidate : FindObjectsOfType<DraggableSlot>())
    if (candidate->foodItem() == line->foodItem && candidate->enabled()) item = candidate;
  ASSERT_NE(item, nullptr) << "the first order's first food has an unlocked slot";
  // The level's items, counted from its orders before the drag.
  int items = 0;
  for (const auto& order : level->orders())
    for (const auto& orderLine : order->orderItems()) items += orderLine->count;
  // With a single item one drop would fill the bar, and the fraction checked below would prove
  // little.
  ASSERT_GT(items, 1);
  const Rect bag = FindObjectOfType<PackageManager>()->getScreenRect();
  // The bag already reports a screen rectangle, so its centre is computed directly, without
  // CentreOf.
  Input::ScriptDrag(CentreOf(item), {bag.x + bag.width / 2, bag.y + bag.height / 2}, 8);
  Step(12);

  EXPECT_EQ(level->orderItemsDropped(), 1);
  auto* stars = FindObjectOfType<StarBar>();
  // One item out of all orders moves the bar by its share: with five items, 1 / 5 = 0.2.
  EXPECT_FLOAT_EQ(stars->currentProgress(), 1.0f / float(items));
  auto* texts = FindObjectOfType<MoneyTextAnimation>();
  int shown = 0;
  // The pool also holds inactive texts, so only active ones are counted, and a single drop must
  // show exactly one.
  for (const auto& text : texts->pool())
    if (text->activeSelf()) {
      ++shown;
      EXPECT_EQ(text->GetComponentInChildren<ui::Text>()->text(), MoneyTextAnimation::PriceText(line->foodItem->price));
    }
  EXPECT_EQ(shown, 1);
  // Money is credited at the level's end; the counter still shows what is stored.
  EXPECT_EQ(FindObjectOfType<MoneyDisplay>()->text->text(), "0");
}

PresentationOptions Screen(int width, int height, int top = 0, int bottom = 0) {
  PresentationOptions options;
  options.screenWidth = width;
  options.screenHeight = height;
  options.safeAreaTop = top;
  options.safeAreaBottom = bottom;
  return options;
}

INSTANTIATE_TEST_SUITE_P(Screens, GameSceneScreensTest,
                         ::testing::Values(Screen(1080, 1920), Screen(1080, 2160), Screen(1080, 1920, 90, 60)),
                         [](const ::testing::TestParamInfo<PresentationOptions>& info) {
                           // Test names within a suite must be unique. Two of the screens are
                           // 1080x1920, so the bands are part of the name, as in
                           // 1080x1920_bands_90_60.
                           const auto& o = info.param;
                           return std::to_string(o.screenWidth) + "x" + std::to_string(o.screenHeight) + "_bands_" +
                                  std::to_string(o.safeAreaTop) + "_" + std::to_string(o.safeAreaBottom);
                         });

// On a fresh data folder, for many seeds (so many first orders), a player who taps the glass and
// then does exactly what the tutorial's hand shows (finger down where it presses, up where it lets
// go) fills the first order, and no food is refused.
class FirstMinuteTest : public GameSceneTest {
 protected:
  // Left empty because the test opens the game once for each seed.
  void SetUp() override {}
  void OpenSeeded(std::uint64_t seed) {
    // The app pointer is null only before the first Open, so from the second seed on the previous
    // game is torn down before the next is built.
    if (app) TearDown();
    // The orders already exist when Open returns, so seeding after it would come too late for
    // them.
    random::SeedForTests(seed);
    Open({});
  }
  // The condition is tested before each frame, so one that already holds costs no frame. It is
  // called once more for the result and must therefore stand being repeated.
  bool StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames && !condition(); ++i) Step();
    return condition();
  }
  static Vec2 OnScreen(Transform* t) {
    const Vec3 s = render::Camera::main()->WorldToScreenPoint(t->position());
    return {s.x, s.y};
  }
  // Watches the hand through a loop and drags as it showed.
  bool FollowTheHand() {
    TutorialManager* tutorial = nullptr;
    // Looks the tutorial up afresh each time, so one that has gone reads as not pressing instead
    // of leaving an old pointer in use.
    auto pressing = [&] { return (tutorial = FindObjectOfType<TutorialManager>()) && tutorial->handPressing(); };
    // Waits for a lifted hand first and then for a press, so that recording starts where the hand
    // goes down and not halfway through a drag. Each wait ends after 240 frames, or 4 s.
    if (!StepUntil([&] { return !pressing(); }, 240) || !StepUntil(pressing, 240)) return false;
    const Vec2 press = OnScreen(tutorial->_handPosition->transform());
    Vec2 release = press;
    StepUntil(
        [&] {
          if (!pressing()) return true;
          // Overwritten in each frame that the hand is down, so the last value is where it lets
          // go. For x positions 100, 160, 220 and then a lift, the drag goes from 100 to 220.
          release = OnScreen(tutorial->_handPosition->transform());
          return false;
        },
        240);
    Input::ScriptDrag(press, release, 12);
    // The scripted drag plays over the coming frames. The next item must not begin until it has
    // ended, and the two frames after it let the drop take effect.
    StepUntil([] { return !Input::scriptRunning(); }, 40);
    Step(2);
    return true;
  }
};

TEST_F(FirstMinuteTest, ANewPlayerWhoDoesWhatTheHandShowsFillsTheFirstOrder) {
  for (int seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    OpenSeeded(static_cast<std::uint64_t>(seed));
    ASSERT_NE(FindObjectOfType<TutorialManager>(), nullptr) << "a new player's first level has its tutorial";
    // The shared pointer keeps the first order readable after play, even if the level has moved on
    // to another.
    const std::shared_ptr<Order> first = level->orders().front();
    const int items = first->totalItemCount();
    ASSERT_GE(items, 1);

    Tap({540, 1200});
    ASSERT_TRUE(level->startedLevel());
    // Each pass follows one showing of the hand and so delivers one item. The refusal count is
    // checked in each pass to name the item that went wrong.
    for (int item = 0; item < items; ++item) {
      ASSERT_TRUE(FollowTheHand()) << "no hand to follow at item " << item;
      EXPECT_EQ(level->wrongItemsDropped(), 0) << "item " << item << ": the food the hand showed was refused";
    }
    EXPECT_EQ(first->remainingItemCount(), 0) << "the first order is not filled";
    EXPECT_EQ(level->orderItemsDropped(), items);
  }
}

}  // namespace
