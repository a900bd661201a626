/*
 * Fills the customer manager's queue with Initialize inside a built level scene, ends the front
 * order with OrderEnded and steps frames until the animations have played out. Whether the ended
 * order still misses items decides between the happy exit with the bag and the angry one without
 * it. The entered and exited events, the bag's parent and the animator states show how far the
 * change of customers has come. The last part checks face parts: it writes an offset to the
 * component, steps, and looks at which material's texture moved.
 */
#include <cmath>
// The customers' queue: names, tracks, places, the exit with the bag and the move up.
#include <algorithm>
#include <set>

#include "level/characters/FaceAnimation.h"
#include "level/flow/LevelSceneFixture.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

namespace leveltest {
namespace {

using Game::Audio::AudioType;
using platform::haptics::HapticKind;

class QueueTest : public LevelSceneTest {
 protected:
  CharacterManager& manager() { return *scene().characterManager; }
  // Borrowed pointers in queue order. A copy taken before someone leaves keeps its indexes, so
  // queue[1] still means the same customer after the list shrinks, but the entry of a customer who
  // has been removed may only be compared, not followed.
  std::vector<CharacterController*> Queue() {
    std::vector<CharacterController*> out;
    for (auto& c : manager().characters()) out.push_back(c.get());
    return out;
  }
  // One line with this count left. 0 stands for an order filled completely and gives the happy
  // exit; 1 or 2 leaves items missing and gives the angry one.
  static std::shared_ptr<Order> OrderWithRemaining(int remaining) {
    auto line = std::make_shared<OrderItem>(std::make_shared<FoodItem>(), remaining);
    return std::make_shared<Order>(std::vector<std::shared_ptr<OrderItem>>{line}, 10);
  }
  // The next state counts as well, so a blend that has begun but not finished already passes.
  static bool InState(CharacterController* c, std::string_view state) {
    auto* body = c->bodyAnimator();
    return body->GetCurrentStateInfo().IsName(state) || body->GetNextStateInfo().IsName(state);
  }
};

TEST_F(QueueTest, TwentyCustomersUseEveryNameOnceBeforeThePoolRefills) {
  manager().Initialize(20, "FastFood");
  std::vector<std::string> names;
  for (CharacterController* c : Queue()) names.push_back(c->gameObject()->name());
  ASSERT_EQ(names.size(), 20u);
  // Twenty customers use up the pool of 16 and take 4 from the refilled one. The size check above
  // must stop the test first, because these iterators reach 16 names in. Both lists are then
  // sorted, since the order of drawing is not part of the rule.
  std::vector<std::string> first(names.begin(), names.begin() + 16), all = CharacterManager::CharacterNames();
  std::sort(first.begin(), first.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(first, all);
  EXPECT_EQ(std::set<std::string>(names.begin() + 16, names.end()).size(), 4u) << "the refilled pool repeats nothing";
}

TEST_F(QueueTest, TheSixteenNamesSkipMale5AndMale8) {
  // Male5-1 and Male5-2 fill the gap, which makes eight female and eight male names. The
  // comparison is of whole vectors, so the order counts too.
  const std::vector<std::string> expected{"Female1", "Male1", "Female2", "Male2",   "Female3", "Male3",
                                          "Female4", "Male4", "Female5", "Male5-1", "Male5-2", "Female6",
                                          "Male6",   "Female7", "Male7", "Female8"};
  EXPECT_EQ(CharacterManager::CharacterNames(), expected);
}

TEST_F(QueueTest, TracksOneAndFourBelongToDrinksInAnyCase) {
  const std::pair<const char*, bool> cases[] = {{"Drinks", true}, {"dRINKS", true}, {"FastFood", false}, {"", false}};
  for (auto [episode, drinks] : cases) {
    std::vector<int> tracks = CharacterManager::AnimationTracksFor(episode);
    const bool has1 = std::count(tracks.begin(), tracks.end(), 1) == 1, has4 = std::count(tracks.begin(), tracks.end(), 4) == 1;
    EXPECT_EQ(has1, drinks) << episode;
    EXPECT_EQ(has4, drinks) << episode;
    // Tracks 1 and 4 are the difference between the two sizes: 6 for other episodes, 8 for drinks.
    // The empty episode id is treated like any other that is not drinks.
    EXPECT_EQ(tracks.size(), drinks ? 8u : 6u) << episode;
  }
  // The list above is only what may be chosen from; this looks at the track each spawned
  // customer's animator was really given.
  manager().Initialize(12, "FastFood");
  for (CharacterController* c : Queue()) {
    const int track = c->bodyAnimator()->GetInteger("animationTrack");
    EXPECT_TRUE(track != 1 && track != 4) << track;
  }
}

TEST_F(QueueTest, CustomersStandInLineAlternatelyRightAndLeft) {
  const Vec3 start = manager()._initialPosition;
  EXPECT_EQ(manager().QueuePosition(0), start);
  // The sideways offset is bound to a range, not to one value, so a single call would prove
  // little. Place 0 has no offset and must match the start exactly.
  for (int draw = 0; draw < 200; ++draw) {
    for (int i = 1; i <= 4; ++i) {
      const Vec3 p = manager().QueuePosition(i);
      const float side = p.x - start.x;
      EXPECT_NEAR(p.z, start.z + manager()._spawnSpacing * static_cast<float>(i), 1e-4f);
      EXPECT_FLOAT_EQ(p.y, start.y);
      // Odd places stand 1 to 2.24 to the right and even ones as far to the left. The minimum of 1
      // keeps neighbours from standing straight behind each other, and the small tolerance allows
      // for float rounding at the outer end.
      if (i % 2 == 1) {
        EXPECT_TRUE(side >= 1.0f && side <= 2.24f + 1e-5f) << side;
      } else {
        EXPECT_TRUE(side <= -1.0f && side >= -2.24f - 1e-5f) << side;
      }
    }
  }
  manager().Initialize(3, "FastFood");
  auto queue = Queue();
  EXPECT_EQ(queue[0]->transform()->position(), start);
  EXPECT_TRUE(queue[0]->bodyAnimator()->GetBool("isOrdering"));
  EXPECT_FALSE(queue[1]->bodyAnimator()->GetBool("isOrdering"));
  // Order indexes count from 0, so the third customer has order 2.
  EXPECT_EQ(queue[2]->orderIndex(), 2);
}

TEST_F(QueueTest, TheFrontCustomerTakesTheBagAndTheQueueMovesUp) {
  manager().Initialize(4, "FastFood");
  Step();
  auto queue = Queue();
  // Remembered because QueuePosition may give another offset for the same place. Moving up must
  // change the depth and leave the side alone.
  const float x2 = queue[2]->transform()->position().x, x3 = queue[3]->transform()->position().x;
  int entered = 0, exited = 0;
  manager().OnCharacterEntered.Add([&] { ++entered; });
  manager().OnCharacterExited.Add([&] { ++exited; });
  // Taken before the exit, so the same bag can be followed onto the customer and back to the
  // scene.
  platform::Transform* bag = scene().package->transform();

  manager().OrderEnded(*OrderWithRemaining(0));
  EXPECT_TRUE(queue[0]->exitCalled());
  EXPECT_TRUE(queue[0]->bodyAnimator()->GetBool("exited"));
  ASSERT_TRUE(StepUntil([&] { return bag->parent() != nullptr; }, 120)) << "the exit clip hands the bag over";
  EXPECT_TRUE(bag->IsChildOf(queue[0]->transform()));
  EXPECT_TRUE(InState(queue[0], "HappyExit"));

  // The move up: those behind step up at once; the new front customer waits until the leaving one
  // is out of its way (or for a moment at the most), then walks to the counter's spot in 1.4 s.
  EXPECT_FALSE(queue[1]->isMoving()) << "the leaving customer still stands at the counter";
  EXPECT_TRUE(queue[2]->isMoving());
  EXPECT_FALSE(queue[2]->bodyAnimator()->GetBool("isOrdering"));
  EXPECT_FALSE(queue[3]->bodyAnimator()->GetBool("isOrdering"));
  // The limit is the longest wait in frames at 60 a second, with two frames to spare.
  ASSERT_TRUE(StepUntil([&] { return queue[1]->isMoving(); },
                        static_cast<int>(CharacterManager::kLongestWaitForClear * 60) + 2));
  EXPECT_TRUE(queue[1]->bodyAnimator()->GetBool("isOrdering"));
  // Measured sideways at the Model child, not at the customer's own transform.
  const float leaverOff = std::fabs(queue[0]->transform()->Find("Model")->position().x - manager()._initialPosition.x);
  EXPECT_GE(leaverOff, CharacterManager::kClearance) << "the leaving customer has walked clear";
  // Cleared here so that the single heavy impact expected further down comes from the new bag and
  // not from something earlier.
  platform::haptics::Haptics::ClearRecord();
  int frames = 0;
  while (entered == 0 && frames < 120) {
    Step();
    ++frames;
  }
  // 1.4 s are 84 frames; the tolerance of 0.05 s lets about 81 to 87 pass. The loop gives up at
  // 120, which would fail here.
  EXPECT_NEAR(frames / 60.0f, 1.4f, 0.05f);
  EXPECT_EQ(queue[1]->transform()->position(), manager()._initialPosition);
  EXPECT_FLOAT_EQ(queue[2]->transform()->position().x, x2) << "the others keep their side";
  EXPECT_FLOAT_EQ(queue[3]->transform()->position().x, x3);
  // The third customer now stands in place 1, one spacing behind the counter's spot.
  EXPECT_NEAR(queue[2]->transform()->position().z, manager()._initialPosition.z + manager()._spawnSpacing, 1e-3f);

  // The leave (the clip ends before the next customer arrives): removed, the bag back on the scene
  // and a new one set on the counter.
  Step();
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(exited, 1);
  EXPECT_EQ(Queue().size(), 3u);
  EXPECT_EQ(Queue().front(), queue[1]);
  ASSERT_TRUE(scene().package) << "the bag outlives the customer who carried it";
  EXPECT_EQ(bag->parent(), nullptr);
  EXPECT_TRUE(bag->gameObject()->activeSelf());
  EXPECT_EQ(HapticCount(HapticKind::HeavyImpact), 1);
  auto* bagAnimator = scene().package->animator();
  // Either state is right, depending on whether the new bag's creation clip has already ended.
  EXPECT_TRUE(bagAnimator->GetCurrentStateInfo().IsName("Creation") || bagAnimator->GetCurrentStateInfo().IsName("Rest"));
}

// Only the customers inside the room show: one waiting further back than the back wall is drawn
// under it, so it never peeks out behind the one on its side, and shows once it walks in.
TEST_F(QueueTest, CustomersBeyondTheBackWallAreDrawnUnderItUntilTheyWalkIn) {
  // The wall between the third place and the fourth, as the counter's room has it.
  const float wall = manager()._initialPosition.z + 2.5f * manager()._spawnSpacing;
  // Set before Initialize so the customers are sorted against this wall from the start. With five
  // of them, places 0 to 2 lie inside and places 3 and 4 beyond 2.5 spacings.
  manager()._backWallZ = wall;
  manager().Initialize(5, "FastFood");
  Step();
  auto queue = Queue();
  // Comparing the whole set with a set of one value proves that every sprite found on the customer
  // has that order, not just one of them.
  auto orders = [](CharacterController* c) {
    std::set<int> out;
    for (auto* sprite : c->GetComponentsInChildren<platform::render::SpriteRenderer>(true)) out.insert(sprite->sortingOrder());
    return out;
  };
  int outside = 0;
  for (size_t i = 0; i < queue.size(); ++i) {
    const bool beyond = queue[i]->transform()->position().z > wall;
    outside += beyond ? 1 : 0;
    EXPECT_EQ(orders(queue[i]), std::set<int>{beyond ? CharacterManager::kOutsideSortingOrder : 0}) << "customer " << i;
  }
  ASSERT_GE(outside, 1) << "the fixture's queue reaches past the wall";
  // These two guard the set-up: if the spacing or the wall put customer 3 inside, or the third
  // place outside, the move up below would prove nothing.
  ASSERT_GT(queue[3]->transform()->position().z, wall);
  ASSERT_LT(manager()._initialPosition.z + 2 * manager()._spawnSpacing, wall) << "the third place is inside";

  manager().OrderEnded(*OrderWithRemaining(0));
  // Customer 3 goes from place 3 to place 2 and so crosses the wall at 2.5, while customer 4 only
  // reaches place 3. The extra frame afterwards lets the sorting follow the position.
  ASSERT_TRUE(StepUntil([&] { return queue[3]->transform()->position().z <= wall; }, 240)) << "customer 3 moves up";
  Step();
  EXPECT_EQ(orders(queue[3]), std::set<int>{0}) << "inside the room it is drawn with the others";
  EXPECT_EQ(orders(queue[4]), std::set<int>{CharacterManager::kOutsideSortingOrder}) << "still outside";
}

TEST_F(QueueTest, AnOrderWithItemsMissingSendsTheCustomerOffAngryWithoutTheBag) {
  manager().Initialize(2, "FastFood");
  CharacterController* front = Queue().front();
  platform::Transform* bag = scene().package->transform();
  int entered = 0, exited = 0;
  manager().OnCharacterEntered.Add([&] { ++entered; });
  manager().OnCharacterExited.Add([&] { ++exited; });
  CharacterController* waiting = Queue()[1];
  manager().OrderEnded(*OrderWithRemaining(2));
  // A few frames are enough for the animator to begin the exit, since InState accepts a state
  // still blending in.
  Step(3);
  EXPECT_TRUE(InState(front, "AngryExit"));
  // It walks off behind the one waiting, never over it.
  for (auto* sprite : front->GetComponentsInChildren<platform::render::SpriteRenderer>(true))
    EXPECT_LT(sprite->sortingOrder(), 0);
  for (auto* sprite : waiting->GetComponentsInChildren<platform::render::SpriteRenderer>(true))
    EXPECT_EQ(sprite->sortingOrder(), 0);
  ASSERT_TRUE(StepUntil([&] { return exited > 0; }, 400));
  EXPECT_EQ(bag->parent(), nullptr) << "the unfilled bag was never handed over";
  EXPECT_TRUE(bag->gameObject()->activeSelf());
  // The listener was added before the order ended, so an arrival that came before the exit is
  // counted as well.
  ASSERT_TRUE(StepUntil([&] { return entered > 0; }, 200)) << "the next customer still comes forward";
}

TEST_F(QueueTest, TheLastCustomerLeavesWithTheBagHiddenAndNoNewBag) {
  manager().Initialize(1, "FastFood");
  int exited = 0;
  manager().OnCharacterExited.Add([&] { ++exited; });
  manager().OrderEnded(*OrderWithRemaining(0));
  // Cleared after the order ends and before the customer is gone, so a heavy impact from setting
  // down a new bag would be seen.
  platform::haptics::Haptics::ClearRecord();
  ASSERT_TRUE(StepUntil([&] { return exited > 0; }, 200));
  Step();
  EXPECT_TRUE(Queue().empty());
  // The bag must still exist, only hidden, because the next level load shows the same object
  // again.
  ASSERT_TRUE(scene().package);
  EXPECT_FALSE(scene().package->gameObject()->activeSelf());
  EXPECT_EQ(HapticCount(HapticKind::HeavyImpact), 0);
  EXPECT_FALSE(Game::Audio::AudioManager::instance->IsPlaying(AudioType::NewPaperBag));

  // The next level load puts it back where it was recorded.
  scene().levelManager->OnLevelLoadStart.Invoke();
  EXPECT_TRUE(scene().package->gameObject()->activeSelf());
  EXPECT_EQ(scene().package->transform()->position(), (Vec3{0, -1, 0}));
}

TEST_F(QueueTest, ALeavingCustomerIgnoresRejections) {
  manager().Initialize(2, "FastFood");
  CharacterController* front = Queue().front();
  manager().OrderEnded(*OrderWithRemaining(1));
  Step(2);
  // Raises the rejection event directly, without dropping a food. A customer who is still ordering
  // could answer it with the Reject state, which here would cut the exit short.
  scene().dropTarget->OnFoodItemRejected.Invoke();
  Step(2);
  EXPECT_FALSE(InState(front, "Reject"));
  EXPECT_TRUE(InState(front, "AngryExit"));
}

TEST_F(QueueTest, TheBodyStatesCountTheirLoops) {
  CharacterController* front = Queue().front();
  Step(30);
  auto* body = front->bodyAnimator();
  const auto info = body->GetCurrentStateInfo();
  // Runs two and a half loops of the clip: with a length of 2 s that is 300 frames. The counter is
  // the normalized time cut to whole loops, so it has to be at least 2 by then.
  Step(static_cast<int>(info.length * 60 * 2.5f));
  const auto later = body->GetCurrentStateInfo();
  EXPECT_EQ(body->GetInteger("counter"), static_cast<int>(later.normalizedTime));
  EXPECT_GE(body->GetInteger("counter"), 2);
}

// --- face parts ----------------------------------------------------------------------------

struct FaceCase {
  bool male;
  Game::FaceAnimation::Type type;
  // Written to the component's Offset, before any rounding.
  float animated;
  bool applied;
  // Read only when applied is true; otherwise the texture has to stay at 0.
  float expected;
};

class FacePartTest : public LevelSceneTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FacePartTest, OnlyOffsetsOfThePartsTableAreApplied) {
  using namespace Game::FaceAnimation;
  const FaceCase& c = GetParam();
  GameObject* part = GameObject::Create("Eyes");
  auto* renderer = part->AddComponent<platform::render::SpriteRenderer>();
  // Two materials on one renderer: the part has to pick the one whose name carries its type's key
  // and leave the other alone.
  auto other = platform::render::Material::Create("Someone_hair", nullptr);
  auto strip = platform::render::Material::Create(std::string("Someone_") + MaterialKey(c.type), nullptr);
  renderer->SetMaterials({other, strip});
  FaceAnimationBase* face = c.male ? static_cast<FaceAnimationBase*>(part->AddComponent<FaceAnimationMale>())
                                   : part->AddComponent<FaceAnimationFemale>();
  // The type is set before the first step, so it is in place when the component first runs.
  face->_animationType = c.type;
  Step();
  face->Offset = c.animated;
  Step();
  // The rounded value is written back even when the table does not hold it: 1.7649 becomes 1.76,
  // and 1.5 stays 1.5 without being applied.
  EXPECT_FLOAT_EQ(face->Offset, FaceAnimationBase::RoundToTwoDecimals(c.animated));
  EXPECT_FLOAT_EQ(strip->mainTextureOffset().y, c.applied ? c.expected : 0.0f);
  EXPECT_FLOAT_EQ(strip->mainTextureOffset().x, 0);
  EXPECT_FLOAT_EQ(other->mainTextureOffset().y, 0) << "only the part's own material moves";
}

using Game::FaceAnimation::Type;
// The lookup follows the rounding, so 1.3312 matches as 1.33 and 1.5649 as 1.56. The mouth value
// 1.68 appears for both sexes to show that their tables are separate.
INSTANTIATE_TEST_SUITE_P(
    Tables, FacePartTest,
    ::testing::Values(FaceCase{true, Type::Eyes, 1.7649f, true, 1.76f},   // rounds onto the table's 1.76
                      FaceCase{true, Type::Eyes, 1.6f, true, 1.6f},       // the table ends 1.76, 1.6
                      FaceCase{true, Type::Eyes, 1.5f, false, 0},         // not in the table
                      FaceCase{true, Type::Mouth, 1.68f, true, 1.68f},
                      FaceCase{false, Type::Mouth, 1.68f, false, 0},      // a male value on a female mouth
                      FaceCase{false, Type::Eyebrows, 1.3312f, true, 1.33f},
                      FaceCase{false, Type::Eyes, 1.5649f, true, 1.56f}));

TEST_F(LevelSceneTest, AFacePartWithoutItsMaterialStaysIdle) {
  using namespace Game::FaceAnimation;
  GameObject* part = GameObject::Create("Mouth");
  auto* renderer = part->AddComponent<platform::render::SpriteRenderer>();
  // The only material belongs to the eyes while the part is a mouth, so there is nothing to move.
  // The part must get through its frames without touching the wrong one.
  auto material = platform::render::Material::Create("Someone_eyes", nullptr);
  renderer->SetMaterials({material});
  auto* face = part->AddComponent<FaceAnimationFemale>();
  face->_animationType = Type::Mouth;
  Step();
  face->Offset = 1.16f;
  Step();
  EXPECT_FLOAT_EQ(material->mainTextureOffset().y, 0);
}

}  // namespace
}  // namespace leveltest
