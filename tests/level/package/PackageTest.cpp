// The paper bag: its bounce for every accepted item, its screen rectangle and the new bag.
#include "level/flow/LevelSceneFixture.h"

namespace leveltest {
namespace {

using Game::Audio::AudioType;
using platform::haptics::HapticKind;

// Counts how often its object is switched on.
class EnableCounter : public platform::Component {
 public:
  int enables = 0;
  void OnEnable() override { ++enables; }
};

// Drives the bag through the running scene: food goes in by way of an order and the drop target,
// and the hand-over by way of the package manager. The results are read from the bag's animator,
// renderer and transform and from the recorded sounds and haptics.
class PackageTest : public LevelSceneTest {
 protected:
  PackageController& bag() { return *scene().package; }
  // A bounce that has just been triggered may still be blending in, when it is only the animator's
  // next state, so both states are asked.
  bool Bounced() {
    auto* animator = bag().animator();
    return animator->GetCurrentStateInfo().IsName("Animate") || animator->GetNextStateInfo().IsName("Animate");
  }
};

TEST_F(PackageTest, EveryAcceptedItemBouncesTheBagAndARefusedOneDoesNot) {
  FoodList foods = *scene().levelManager->levelData()->foodItems();
  auto line = std::make_shared<OrderItem>(foods[0], 2);
  scene().orderManager->StartOrder(std::make_shared<Order>(std::vector<std::shared_ptr<OrderItem>>{line}, 30));
  Step(20);
  // The bag has to be at rest first, or a bounce left from the start of the order could be taken
  // for one caused by a drop.
  ASSERT_FALSE(Bounced());

  // The order asks only for foods[0], so this food is refused.
  scene().dropTarget->TryToDrop(foods[1]);
  Step(2);
  EXPECT_FALSE(Bounced()) << "a refused item leaves the bag alone";

  scene().dropTarget->TryToDrop(foods[0]);
  Step(2);
  EXPECT_TRUE(Bounced());
  // Long enough for the first bounce to finish, so the one seen after the next drop is a new one.
  Step(40);
  EXPECT_FALSE(Bounced());
  scene().dropTarget->TryToDrop(foods[0]);  // the order's last item bounces it too
  Step(2);
  EXPECT_TRUE(Bounced());
}

TEST_F(PackageTest, ALandedItemRestartsTheParticleEffect) {
  GameObject* particle = bag()._orderDroppedParticle.get();
  ASSERT_FALSE(particle->activeSelf()) << "hidden at the level load";
  // Added while the particle object is still hidden, so the counter is in place before the first
  // landing switches it on.
  auto* counter = particle->AddComponent<EnableCounter>();
  FoodList foods = *scene().levelManager->levelData()->foodItems();
  // Three are wanted and two are dropped, so the order is still open at the second landing.
  auto line = std::make_shared<OrderItem>(foods[0], 3);
  scene().orderManager->StartOrder(std::make_shared<Order>(std::vector<std::shared_ptr<OrderItem>>{line}, 30));
  scene().dropTarget->TryToDrop(foods[0]);
  Step(10);
  EXPECT_TRUE(particle->activeSelf());
  // Kept as a base value: the second landing is checked as one more than this, whatever number of
  // switches the first one took.
  const int first = counter->enables;
  EXPECT_GE(first, 1);
  Step(30);
  scene().dropTarget->TryToDrop(foods[0]);
  Step(10);
  EXPECT_EQ(counter->enables, first + 1) << "switched off and on again: the effect starts over";
}

TEST_F(PackageTest, TheScreenRectangleFollowsTheBag) {
  const platform::Rect rect = scene().packageManager->getScreenRect();
  auto* camera = scene().camera.get();
  const platform::Bounds bounds = bag().packageRenderer()->bounds();
  // The rectangle is expected to span the two projected corners of the renderer's bounds, in
  // screen pixels.
  const Vec3 min = camera->WorldToScreenPoint(bounds.min()), max = camera->WorldToScreenPoint(bounds.max());
  EXPECT_FLOAT_EQ(rect.x, min.x);
  EXPECT_FLOAT_EQ(rect.y, min.y);
  EXPECT_FLOAT_EQ(rect.width, max.x - min.x);
  EXPECT_FLOAT_EQ(rect.height, max.y - min.y);
  EXPECT_LT(rect.center().y, 960) << "origin bottom-left: a bag below the centre of the view sits low";
  EXPECT_GT(rect.width, 0);

  // Only x changes. The bag already stood at y -1, which is why the rectangle keeps its y below.
  bag().transform()->SetPosition({1, -1, 0});
  const platform::Rect moved = scene().packageManager->getScreenRect();
  EXPECT_GT(moved.x, rect.x + 1);
  EXPECT_FLOAT_EQ(moved.y, rect.y);
  EXPECT_EQ(scene().packageManager->GetPackagePosition(), (Vec3{1, -1, 0}));
}

TEST_F(PackageTest, TheDropAreaIsPlacedOnceOverTheBag) {
  // An order without lines is enough to have the drop area placed.
  scene().orderManager->StartOrder(std::make_shared<Order>(std::vector<std::shared_ptr<OrderItem>>{}, 30));
  Step();
  auto* area = scene().dropTarget->rectTransform();
  const platform::Rect bagRect = scene().packageManager->getScreenRect();
  const float scale = scene().canvas->scaleFactor();
  // Dividing by the canvas scale turns pixels into canvas units, and the area is 1.4 times the
  // bag: 280 pixels at a scale of 2 are 140 units and give an area 196 wide.
  EXPECT_NEAR(area->sizeDelta().x, bagRect.width / scale * 1.4f, 1e-3f);
  EXPECT_NEAR(area->sizeDelta().y, bagRect.height / scale * 1.4f, 1e-3f);
  EXPECT_NEAR(area->anchoredPosition().x, bagRect.x / scale, 1e-3f);
  // The 60 is taken off after the division, so it is in canvas units and does not change with the
  // screen size.
  EXPECT_NEAR(area->anchoredPosition().y, bagRect.y / scale - 60, 1e-3f);

  bag().transform()->SetPosition({2, 0, 0});
  Step();
  // Compared with the rectangle from before the move; the area keeps its first place although the
  // same order still runs.
  EXPECT_NEAR(area->anchoredPosition().x, bagRect.x / scale, 1e-3f) << "it does not follow the bag";
}

TEST_F(PackageTest, ANewBagComesWithItsSoundAndAHeavyHaptic) {
  // The haptic record is shared, so it is emptied for the count of heavy impacts below to cover
  // this hand-over alone.
  platform::haptics::Haptics::ClearRecord();
  auto* camera = scene().camera.get();
  auto* renderer = bag().packageRenderer();
  const int onCounterOrder = renderer->sortingOrder();
  // Position and height are noted on the screen, not in the world: the hand-over changes the bag's
  // depth, and what must stay the same is how it looks.
  const Vec3 before = camera->WorldToScreenPoint(bag().transform()->position());
  const platform::Bounds boundsBefore = renderer->bounds();
  const float heightBefore =
      camera->WorldToScreenPoint(boundsBefore.max()).y - camera->WorldToScreenPoint(boundsBefore.min()).y;
  platform::Transform* hands = scene().characterManager->characters().front()->transform();
  scene().packageManager->OnCharacterContact(hands);
  EXPECT_EQ(bag().transform()->parent(), hands);
  // Carried, the bag stands at its carrier's depth and is layered by depth with the customers (it
  // no longer draws over the register and everyone else), looking the same at the hand-over.
  EXPECT_NEAR(bag().transform()->position().z, hands->position().z, 1e-4f);
  EXPECT_EQ(renderer->sortingOrder(), 0);
  const Vec3 after = camera->WorldToScreenPoint(bag().transform()->position());
  EXPECT_NEAR(after.x, before.x, 0.5f);
  EXPECT_NEAR(after.y, before.y, 0.5f);
  // The size is compared as projected height, because at another depth the same look can need
  // another world size. One pixel of difference is allowed.
  const platform::Bounds boundsAfter = renderer->bounds();
  EXPECT_NEAR(camera->WorldToScreenPoint(boundsAfter.max()).y - camera->WorldToScreenPoint(boundsAfter.min()).y,
              heightBefore, 1.0f);
  // The new bag is free of its carrier, visible, heard and felt within this call. Its animation
  // and sorting order are read two frames later.
  scene().packageManager->CharacterExited(false);
  EXPECT_EQ(bag().transform()->parent(), nullptr);
  EXPECT_TRUE(bag().gameObject()->activeSelf());
  EXPECT_TRUE(Game::Audio::AudioManager::instance->IsPlaying(AudioType::NewPaperBag));
  EXPECT_EQ(HapticCount(HapticKind::HeavyImpact), 1);
  Step(2);
  EXPECT_TRUE(bag().animator()->GetCurrentStateInfo().IsName("Creation"));
  EXPECT_EQ(renderer->sortingOrder(), onCounterOrder) << "the new bag is back on the counter, over it";
}

}  // namespace
}  // namespace leveltest
