// The first level's tutorial on a real level screen, played by input with a fixed frame time: what
// it blocks, what it pauses, what it counts, and what it leaves behind.
#include "level/flow/LevelSceneFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "wiring/ContainerManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiRoles.h"

namespace leveltest {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class TutorialTest : public LevelSceneTest {
 protected:
  void SetUp() override {
    WithTutorial() = true;
    LevelSceneTest::SetUp();
  }
  void TearDown() override {
    LevelSceneTest::TearDown();
    WithTutorial() = false;
  }

  LevelManager& level() { return *scene().levelManager; }
  OrderManager& orders() { return *scene().orderManager; }
  TutorialManager* tutorial() { return scene().tutorial.get(); }

  void Start() {
    level().PlayTapped();
    startedAt = platform::Time::timeAsDouble();
  }
  // Seconds of game time since the level was started.
  float Since() const { return static_cast<float>(platform::Time::timeAsDouble() - startedAt); }
  void StepTo(float seconds) {
    while (Since() < seconds - kDt / 2) Step(1, kDt);
  }
  void Drag(const std::string& foodId) { DragFoodOntoBag(foodId); }

  // Makes the first order want three of one unlocked food and nothing else, and returns that food
  // and another unlocked one (which the order then does not want).
  std::pair<std::shared_ptr<FoodItem>, std::shared_ptr<FoodItem>> ShapeFirstOrder() {
    std::shared_ptr<FoodItem> wanted, other;
    const auto& order = level().orders().front();
    for (const auto& line : order->orderItems())
      if (!wanted && line->foodItem->unlocked) wanted = line->foodItem;
    for (const auto& food : UnlockedFoods())
      if (wanted && food->id() != wanted->id()) other = food;
    for (const auto& line : order->orderItems()) line->count = line->foodItem == wanted ? 3 : 0;
    return {wanted, other};
  }

  // Makes the first order want these counts of the unlocked foods in slot order (the rest 0), and
  // returns those foods.
  std::vector<std::shared_ptr<FoodItem>> SetFirstOrder(const std::vector<int>& countsBySlot) {
    const auto foods = UnlockedFoods();
    std::vector<std::shared_ptr<OrderItem>> lines;
    std::vector<std::shared_ptr<FoodItem>> wanted;
    for (size_t i = 0; i < countsBySlot.size() && i < foods.size(); ++i)
      if (countsBySlot[i] > 0) {
        lines.push_back(std::make_shared<OrderItem>(foods[i], countsBySlot[i]));
        wanted.push_back(foods[i]);
      }
    // The bubble lists the lines in the order given: the last wanted slot's food first.
    std::reverse(lines.begin(), lines.end());
    auto& first = const_cast<std::shared_ptr<Order>&>(level().orders().front());
    first = std::make_shared<Order>(std::move(lines), first->durationSecs);
    return wanted;
  }

  // A point of the front canvas on the screen.
  static Vec2 OnScreen(platform::Transform* t) {
    const Vec3 screen = platform::render::Camera::main()->WorldToScreenPoint(t->position());
    return {screen.x, screen.y};
  }
  static bool Inside(RectTransform* rect, Vec2 point) {
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vec3& c : corners) {
      const Vec3 s = platform::render::Camera::main()->WorldToScreenPoint(c);
      lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
      hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y;
  }
  // The slots whose food the current order still wants (and can be served: unlocked), from the
  // order's lines and the slots' foods.
  std::vector<Slot*> WantedSlots() {
    std::vector<Slot*> slots;
    const auto& order = orders().currentOrder();
    for (Slot* slot : platform::FindObjectsOfType<Slot>()) {
      if (!slot->foodItem() || !slot->foodItem()->unlocked) continue;
      for (const auto& line : order->orderItems())
        if (line->count > 0 && line->foodItem->id() == slot->foodItem()->id()) slots.push_back(slot);
    }
    return slots;
  }

  // What the hand shows in one loop: where the finger presses and where it lets go (screen pixels),
  // watched from the hand itself.
  struct HandMove {
    Vec2 press, release;
  };
  HandMove WatchHand() {
    HandMove move;
    EXPECT_TRUE(StepUntil([&] { return tutorial() && !tutorial()->handPressing(); }, 240));
    EXPECT_TRUE(StepUntil([&] { return tutorial() && tutorial()->handPressing(); }, 240));
    move.press = OnScreen(tutorial()->_handPosition->transform());
    EXPECT_TRUE(StepUntil(
        [&] {
          if (!tutorial() || !tutorial()->handPressing()) return true;
          move.release = OnScreen(tutorial()->_handPosition->transform());
          return false;
        },
        240));
    return move;
  }
  // Drags as the hand showed, finger down where it pressed and up where it let go.
  void Follow(const HandMove& move) {
    platform::Input::ScriptDrag(move.press, move.release, 10);
    StepUntil([] { return !platform::Input::scriptRunning(); }, 30);
    Step();
  }

  double startedAt = 0;
};

TEST_F(TutorialTest, PausesTheCountdownAndCountsTwoAcceptedItems) {
  ASSERT_NE(tutorial(), nullptr);
  auto [wanted, other] = ShapeFirstOrder();
  ASSERT_NE(wanted, nullptr);
  ASSERT_NE(other, nullptr);
  OrderBubble* bubble = scene().bubble.get();
  platform::Transform* bubbleParent = bubble->transform()->parent();
  const int bubbleIndex = bubble->transform()->GetSiblingIndex();

  Start();
  const auto order = orders().currentOrder();
  EXPECT_EQ(tutorial()->stage(), TutorialManager::Stage::Waiting);
  EXPECT_TRUE(tutorial()->inputBlocked());

  // Touches in the first two seconds do not reach the slots.
  StepTo(0.4f);
  Drag(wanted->id());
  StepTo(1.3f);
  EXPECT_EQ(tutorial()->stage(), TutorialManager::Stage::Intro);
  Drag(wanted->id());
  EXPECT_LT(Since(), 2.0f);
  EXPECT_EQ(level().orderItemsDropped(), 0);
  EXPECT_EQ(order->orderItems().front()->count + order->remainingItemCount(), 6);

  // The countdown stood still from one second on; the bubble is lifted above the dimmer with the
  // clock on its corner.
  EXPECT_NEAR(order->elapsedTime, 1.0f, 2 * kDt);
  EXPECT_EQ(bubble->transform()->parent(), tutorial()->transform());
  EXPECT_NE(bubble->transform()->Find("Tutorial Clock"), nullptr);

  StepTo(2.1f);
  ASSERT_EQ(tutorial()->stage(), TutorialManager::Stage::HandLoop);
  EXPECT_FALSE(tutorial()->inputBlocked());
  EXPECT_FLOAT_EQ(tutorial()->_dimmer->alpha(), 1.0f);
  EXPECT_TRUE(tutorial()->_handPosition->gameObject()->activeInHierarchy());

  // A wrong food is refused and does not count.
  Drag(other->id());
  EXPECT_EQ(level().wrongItemsDropped(), 1);
  EXPECT_EQ(tutorial()->itemsDelivered(), 0);
  Drag(wanted->id());
  EXPECT_EQ(tutorial()->itemsDelivered(), 1);
  EXPECT_EQ(tutorial()->stage(), TutorialManager::Stage::HandLoop);
  StepTo(Since() + 1.0f);
  EXPECT_NEAR(order->elapsedTime, 1.0f, 2 * kDt);

  Drag(wanted->id());
  EXPECT_EQ(level().orderItemsDropped(), 2);
  EXPECT_EQ(tutorial()->stage(), TutorialManager::Stage::FadingOut);
  // Back in its place and order, without the clock; the countdown runs again.
  EXPECT_EQ(bubble->transform()->parent(), bubbleParent);
  EXPECT_EQ(bubble->transform()->GetSiblingIndex(), bubbleIndex);
  const float resumedAt = order->elapsedTime;
  StepTo(Since() + 0.3f);
  EXPECT_NEAR(order->elapsedTime, resumedAt + 0.3f, 3 * kDt);
  EXPECT_EQ(bubble->transform()->Find("Tutorial Clock"), nullptr);

  StepTo(Since() + 0.5f);
  EXPECT_EQ(tutorial(), nullptr);
  EXPECT_EQ(platform::FindObjectOfType<TutorialManager>(true), nullptr);
  EXPECT_TRUE(orders().orderRunning());
}

TEST_F(TutorialTest, TheHandLoopsFromTheSlotToTheBagEvery1Point8Seconds) {
  ShapeFirstOrder();
  Start();
  StepTo(2.0f + 2 * kDt);
  ASSERT_EQ(tutorial()->stage(), TutorialManager::Stage::HandLoop);
  const Vec2 slot = tutorial()->SlotPosition(), bag = tutorial()->BagPosition();
  ASSERT_GT((bag - slot).Length(), 100.0f);
  platform::ui::RectTransform* hand = tutorial()->_handPosition.get();
  platform::ui::RectTransform* circle = tutorial()->_dimmerMaskCircle.get();
  const float loopStart = Since() - 2 * kDt;
  struct Key {
    float at;
    Vec2 hand, circle;
    bool pressing;
  };
  const Key keys[] = {{0.6f, slot, slot, true}, {1.45f, bag, bag, true}, {1.7f, bag, bag, false},
                      {1.8f + 0.6f, slot, slot, true}};
  for (const auto& k : keys) {
    StepTo(loopStart + k.at);
    SCOPED_TRACE(k.at);
    EXPECT_LT((hand->anchoredPosition() - k.hand).Length(), 2.0f);
    EXPECT_LT((circle->anchoredPosition() - k.circle).Length(), 2.0f);
    EXPECT_EQ(tutorial()->handPressing(), k.pressing);
  }
}

// The hand presses the slot of a food the order wants: slot 0's when that one is wanted, another
// when only that is, and after one item of a two-food order the slot of the food still wanted.
struct HandCase {
  const char* name;
  std::vector<int> countsBySlot;  // how many of each unlocked food (in slot order) the order wants
};
void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class TutorialFollowTest : public TutorialTest, public ::testing::WithParamInterface<HandCase> {};

TEST_P(TutorialFollowTest, TheHandShowsAMoveTheOrderAcceptsAndAPlayerWhoFollowsItFillsTheOrder) {
  ASSERT_GE(UnlockedFoods().size(), GetParam().countsBySlot.size());
  const auto wanted = SetFirstOrder(GetParam().countsBySlot);
  Start();
  const auto order = orders().currentOrder();
  ASSERT_EQ(order->totalItemCount(), 2);

  // Until the hand shows the dimmer is whole: no opening anywhere, the corner included.
  StepTo(1.5f);
  ASSERT_EQ(tutorial()->stage(), TutorialManager::Stage::Intro);
  EXPECT_FALSE(tutorial()->openingShown());

  for (int item = 0; item < 2; ++item) {
    SCOPED_TRACE(item);
    const std::vector<Slot*> slots = WantedSlots();
    ASSERT_FALSE(slots.empty());
    const HandMove move = WatchHand();
    Slot* pressed = nullptr;
    for (Slot* slot : platform::FindObjectsOfType<Slot>())
      if (Inside(RectTransform::Of(slot->gameObject()), move.press)) pressed = slot;
    ASSERT_NE(pressed, nullptr) << "the finger presses no slot";
    EXPECT_NE(std::find(slots.begin(), slots.end(), pressed), slots.end())
        << "it presses " << pressed->foodItem()->id() << ", which the order does not want";
    // The lowest-numbered wanted slot: slot 0 when its food is wanted.
    for (Slot* slot : slots) EXPECT_LE(pressed->index, slot->index);
    EXPECT_TRUE(Inside(RectTransform::Of(scene().dropTarget->gameObject()), move.release)) << "it lets go off the bag";

    // The opening is where the finger presses; the food under the finger is the pressed slot's.
    EXPECT_TRUE(tutorial()->openingShown());
    StepUntil([&] { return tutorial()->handPressing(); }, 240);
    EXPECT_LT((OnScreen(tutorial()->_dimmerMaskCircle->transform()) - move.press).Length(), 2.0f);
    ASSERT_TRUE(tutorial()->_handFood->gameObject()->activeInHierarchy());
    EXPECT_EQ(tutorial()->_handFood->sprite(), pressed->foodItem()->image().Get());

    Follow(move);
    EXPECT_EQ(level().wrongItemsDropped(), 0);
    EXPECT_EQ(level().orderItemsDropped(), item + 1);
  }
  EXPECT_EQ(order->remainingItemCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, TutorialFollowTest,
    ::testing::Values(HandCase{"TwoOfTheFirstSlot", {2}}, HandCase{"TwoOfTheSecondSlot", {0, 2}},
                      HandCase{"OneEachOfTwoFoods", {1, 1}}),
    [](const ::testing::TestParamInfo<HandCase>& info) { return std::string(info.param.name); });

TEST_F(TutorialTest, ALevelThatEndsWhileTheLessonShowsLeavesNoTickOverTheNextOne) {
  // A first order of one item: the lesson waits for its second item in the orders after it, which
  // all run out, so the level ends with the lesson still showing.
  SetFirstOrder({1});
  for (size_t i = 1; i < level().orders().size(); ++i) level().orders()[i]->durationSecs = 0.3f;
  bool ended = false;
  level().OnLevelEnded.Add([&] { ended = true; });
  Start();
  Follow(WatchHand());
  ASSERT_EQ(tutorial()->itemsDelivered(), 1);
  ASSERT_TRUE(StepUntil([&] { return ended; }, 60 * 120));
  ASSERT_NE(tutorial(), nullptr);
  ASSERT_EQ(tutorial()->stage(), TutorialManager::Stage::HandLoop);

  // Tried again: the next level's "tap to play" screen, no order running and no countdown heard.
  auto tryAgain = [] {
    for (const platform::ui::RoleElement& e : platform::ui::QueryRoles())
      if (e.role == platform::ui::roles::kRetry && e.interactable) return std::optional<Vec2>(e.rect.center());
    return std::optional<Vec2>();
  };
  ASSERT_TRUE(StepUntil([&] { return tryAgain().has_value(); }, 60 * 5)) << "no try-again button";
  platform::Input::ScriptTap(*tryAgain());
  bool loaded = false;
  level().OnLevelLoadStart.Add([&] { loaded = true; });
  ASSERT_TRUE(StepUntil([&] { return loaded; }, 60 * 5));
  Step(30);
  EXPECT_FALSE(orders().orderRunning());
  EXPECT_FALSE(Game::Audio::AudioManager::instance->IsPlaying(Game::Audio::AudioType::TimeProgress));
  EXPECT_EQ(tutorial(), nullptr) << "the lesson went with the level";
}

// As drawn: the dimmer darkens the corner as much during its first second as once the hand shows
// (no opening waits there), and the opening lights the slot only when the hand shows.
TEST_F(TutorialTest, TheDrawnDimmerHasNoOpeningUntilTheHandShowsWhereItPresses) {
  ShapeFirstOrder();
  Start();
  // The brightness of a pixel (bottom-left origin, as the pointer's) on a frame taken now.
  auto shoot = [&](const char* name) {
    const std::string file = (data->path / name).string();
    EXPECT_TRUE(presentation->SaveScreenshot(file));
    return file;
  };
  auto brightness = [](const std::string& file, Vec2 at) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    EXPECT_NE(loaded, nullptr) << file;
    if (!loaded) return 0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const int x = static_cast<int>(at.x), y = rgba->h - 1 - static_cast<int>(at.y);
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    const int sum = p[0] + p[1] + p[2];
    SDL_FreeSurface(rgba);
    return sum;
  };
  StepTo(1.6f);
  ASSERT_EQ(tutorial()->stage(), TutorialManager::Stage::Intro);
  const std::string intro = shoot("intro.png");
  StepTo(2.0f + 0.3f);  // the hand loop's first press, at the slot
  ASSERT_EQ(tutorial()->stage(), TutorialManager::Stage::HandLoop);
  const std::string hand = shoot("hand.png");

  const Vec2 corner{20, 20};
  const Vec2 slot = OnScreen(tutorial()->_dimmerMaskCircle->transform());
  EXPECT_NEAR(brightness(intro, corner), brightness(hand, corner), 6) << "a bright disc in the corner";
  EXPECT_GT(brightness(hand, slot + Vec2{60, 0}), brightness(intro, slot + Vec2{60, 0}) + 40)
      << "the opening does not light the slot";
}

// Where the hand must go, taken from the scene's own objects rather than from the tutorial: the
// on-screen rectangle of each slot and the bag picture's world box, seen through the main camera.
class TutorialHandTest : public TutorialTest {
 protected:
  struct ScreenBox {
    Vec2 min, max;
    Vec2 centre() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  };
  ScreenBox OnScreen(RectTransform* rect) const {
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    ScreenBox box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const Vec3& corner : corners) {
      const Vec3 p = Built().camera->WorldToScreenPoint(corner);
      box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
      box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    return box;
  }
  Vec2 OnScreen(platform::Transform* t) const {
    const Vec3 p = Built().camera->WorldToScreenPoint(t->position());
    return {p.x, p.y};
  }
  Vec2 BagPictureCentre() const {
    auto* renderer = Built().package->GetComponentInChildren<platform::render::SpriteRenderer>();
    const Vec3 p = Built().camera->WorldToScreenPoint(renderer->bounds().center);
    return {p.x, p.y};
  }
  // The slot whose rectangle lies under a screen point, or nullptr.
  Slot* SlotUnder(Vec2 point) const {
    for (Slot* slot : platform::FindObjectsOfType<Slot>())
      if (OnScreen(RectTransform::Of(slot->gameObject())).Contains(point)) return slot;
    return nullptr;
  }
  // Makes the first order want three of the first slot's food and nothing else.
  std::shared_ptr<FoodItem> WantOnlyTheFirstSlotsFood() {
    std::shared_ptr<FoodItem> food;
    for (Slot* slot : platform::FindObjectsOfType<Slot>())
      if (slot->index == 0) food = slot->foodItem();
    if (!food || !food->unlocked) return nullptr;
    const auto& lines = level().orders().front()->orderItems();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i == 0) lines[i]->foodItem = food;
      lines[i]->count = i == 0 ? 3 : 0;
    }
    return food;
  }
  static bool Wants(const Order& order, const std::shared_ptr<FoodItem>& food) {
    for (const auto& line : order.orderItems())
      if (line->count > 0 && line->foodItem && food && line->foodItem->id() == food->id()) return true;
    return false;
  }
};

TEST_F(TutorialHandTest, TheHandPressesTheSlotOfAWantedFoodAndLetsGoOverTheBag) {
  ASSERT_NE(WantOnlyTheFirstSlotsFood(), nullptr) << "the first slot holds an unlocked food";
  Start();
  StepTo(2.0f + 2 * kDt);
  ASSERT_EQ(tutorial()->stage(), TutorialManager::Stage::HandLoop);
  const auto order = orders().currentOrder();
  platform::Transform* hand = tutorial()->_handPosition->transform();
  platform::Transform* opening = tutorial()->_dimmerMaskCircle->transform();
  const Vec2 bag = BagPictureCentre();
  const float loopStart = Since() - 2 * kDt;

  // Pressing: the finger tip and the opening on the middle of a slot whose food the order wants.
  StepTo(loopStart + 0.6f);
  ASSERT_TRUE(tutorial()->handPressing());
  const Vec2 pressed = OnScreen(hand);
  Slot* slot = SlotUnder(pressed);
  ASSERT_NE(slot, nullptr) << "the hand presses no slot at " << pressed.x << ", " << pressed.y;
  EXPECT_TRUE(Wants(*order, slot->foodItem())) << "the hand presses a slot of a food the order does not want";
  const Vec2 slotCentre = OnScreen(RectTransform::Of(slot->gameObject())).centre();
  EXPECT_LT((pressed - slotCentre).Length(), 3.0f);
  EXPECT_LT((OnScreen(opening) - slotCentre).Length(), 3.0f);
  ASSERT_GT((bag - slotCentre).Length(), 100.0f);

  // Let go over the middle of the bag picture, the opening with it.
  StepTo(loopStart + 1.45f);
  EXPECT_LT((OnScreen(hand) - bag).Length(), 3.0f);
  EXPECT_LT((OnScreen(opening) - bag).Length(), 3.0f);

  // The next loop presses the same slot again.
  StepTo(loopStart + 1.8f + 0.6f);
  EXPECT_LT((OnScreen(hand) - slotCentre).Length(), 3.0f);
}

TEST_F(TutorialTest, NoTutorialObjectWhenNoneIsDue) {
  // Level 1 passed: the reloaded screen has no tutorial due.
  ContainerManager::MainContainer->Resolve<GameDataManager>()->LevelPassed();
  platform::SceneManager::LoadSceneNow(kSceneName);
  Step(2, kDt);
  EXPECT_EQ(scene().tutorial.get(), nullptr);
  EXPECT_EQ(platform::FindObjectOfType<TutorialManager>(true), nullptr);
  level().PlayTapped();
  Step(200, kDt);
  EXPECT_GT(orders().currentOrder()->elapsedTime, 3.0f);
}

}  // namespace
}  // namespace leveltest
