// The rooms' life: each moving thing stays within its reach and comes back after its period, the
// clock hand moves only on whole seconds, the neon light goes out only in its blinks, and the bag's
// shadow follows the bag's picture on the counter and is gone while a customer carries the bag.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "level/layout/AmbientGlow.h"
#include "level/layout/AmbientMotion.h"
#include "level/layout/ContactShadow.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using namespace platform;
using Kind = AmbientMotion::Kind;

TEST(RoomLifeTest, EachMotionStaysInReachAndRepeatsAfterItsPeriod) {
  struct Case {
    Kind kind;
    float amount, period;
    Vec2 slide;
  };
  for (const Case c : {Case{Kind::Swing, 5, 3.4f, {}}, Case{Kind::Twinkle, 0.45f, 2.4f, {}}, Case{Kind::Roll, 0, 3.6f, {0.24f, 0}}}) {
    AmbientMotion motion;
    motion._kind = c.kind;
    motion._amount = c.amount;
    motion._period = c.period;
    motion._slide = c.slide;
    motion._lift = 0.05f;
    float widest = 0, largest = 1, farthest = 0;
    for (int i = 0; i <= 400; ++i) {
      const double t = 7.3 + c.period * i / 400.0;
      const AmbientMotion::Pose pose = motion.PoseAt(t), again = motion.PoseAt(t + c.period);
      EXPECT_NEAR(pose.degrees, again.degrees, 1e-3) << static_cast<int>(c.kind);
      EXPECT_NEAR(pose.offset.x, again.offset.x, 1e-4);
      widest = std::max(widest, std::abs(pose.degrees));
      largest = std::max(largest, pose.scale);
      farthest = std::max(farthest, std::abs(pose.offset.x));
    }
    if (c.kind == Kind::Swing) {
      EXPECT_NEAR(widest, c.amount, 0.01f);  // it does swing, and no further
    }
    if (c.kind == Kind::Twinkle) {
      EXPECT_NEAR(largest, 1 + c.amount, 0.01f);
      EXPECT_LE(widest, 18.01f);
    }
    if (c.kind == Kind::Roll) {
      EXPECT_NEAR(farthest, c.slide.x, 1e-3);
    }
  }
}

TEST(RoomLifeTest, TheSecondHandStepsSixDegreesOnEachWholeSecond) {
  AmbientMotion hand;
  hand._kind = Kind::Tick;
  EXPECT_FLOAT_EQ(hand.PoseAt(12.2).degrees, hand.PoseAt(12.9).degrees);
  EXPECT_FLOAT_EQ(hand.PoseAt(13.0).degrees - hand.PoseAt(12.9).degrees, -6);
  EXPECT_NEAR(std::fmod(hand.PoseAt(60.5).degrees - hand.PoseAt(0.5).degrees, 360.0f), 0, 1e-3);
}

TEST(RoomLifeTest, TheNeonLightGoesOutOnlyInItsBlinks) {
  AmbientGlow breathing, neon;
  neon._flicker = true;
  int out = 0, steps = 0;
  for (double t = 20; t < 20 + 4.6; t += 0.01, ++steps) {
    const float steady = breathing.AlphaAt(t), flickering = neon.AlphaAt(t);
    EXPECT_GT(steady, breathing._baseAlpha - breathing._swing - 1e-4);
    if (flickering < steady) {
      ++out;
      EXPECT_LT(flickering, 0.1f);
    } else {
      EXPECT_FLOAT_EQ(flickering, steady);
    }
  }
  // A few blinks a cycle: seen, but the light is on nearly all the time.
  EXPECT_GT(out, 10);
  EXPECT_LT(out, steps / 10);
}

TEST(RoomLifeTest, TheBagsShadowFollowsItsPictureAndGoesWithTheCarrier) {
  log::SetStderrEnabled(false);
  App app;
  SceneManager::EnsureActiveScene();
  GameObject* package = GameObject::Create("Package");
  GameObject* bag = GameObject::Create("Bag", package->transform());
  GameObject* shadowObject = GameObject::Create("Shadow", package->transform());
  auto* renderer = shadowObject->AddComponent<render::SpriteRenderer>();
  shadowObject->transform()->SetLocalScale({2, 0.5f, 1});
  auto* shadow = shadowObject->AddComponent<ContactShadow>();
  shadow->_follow = bag;
  shadow->_alpha = 0.8f;
  shadow->_fadeLift = 1;
  app.Step(1.0f / 60);
  EXPECT_TRUE(renderer->enabled());
  EXPECT_FLOAT_EQ(renderer->color().a, 0.8f);

  // A new bag pops up from half its size, and hops a quarter of the fade height.
  bag->transform()->SetLocalScale({0.5f, 0.5f, 1});
  bag->transform()->SetLocalPosition({0, 0.25f, 0});
  app.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(shadowObject->transform()->localScale().x, 1);
  EXPECT_FLOAT_EQ(shadowObject->transform()->localScale().y, 0.25f);
  EXPECT_FLOAT_EQ(renderer->color().a, 0.8f * 0.75f);
  bag->transform()->SetLocalPosition({0, 3, 0});
  app.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(renderer->color().a, 0);

  // In a customer's hands: no shadow on the counter; back on the counter: there again.
  GameObject* hands = GameObject::Create("Package Holder");
  package->transform()->SetParent(hands->transform(), true);
  app.Step(1.0f / 60);
  EXPECT_FALSE(renderer->enabled());
  package->transform()->SetParent(nullptr, true);
  bag->transform()->SetLocalPosition({0, 0, 0});
  app.Step(1.0f / 60);
  EXPECT_TRUE(renderer->enabled());
  EXPECT_FLOAT_EQ(renderer->color().a, 0.8f);
}

}  // namespace
