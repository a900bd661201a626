/*
 * Checks the small component helpers against a running engine: singletons, objects kept across
 * scene loads, objects that switch themselves off, removal of children and delayed calls. Tests
 * create objects by name, step frames and look the names up again, because some effects are
 * immediate and others show only after a step.
 */
#include <gtest/gtest.h>

#include "frame/Extensions.h"
#include "frame/KeepAlive.h"
#include "frame/Singleton.h"
#include "support/AppFixture.h"

using namespace platform;
using testing_support::AppTest;

namespace Helpers::Utils {
// Nested in namespaces on purpose: the object made for it must be called "Counter", without the
// qualifiers.
class Counter : public Singleton<Counter> {};
}  // namespace Helpers::Utils

namespace {

class Host : public Component {};

class ComponentsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The scene builds nothing, so whatever is found after loading it was carried over.
    SceneManager::Register("Other", [](Scene&) {});
  }
};

using Helpers::Utils::Counter;

TEST_F(ComponentsTest, SingletonIsCreatedOnceUnderItsTypeName) {
  Counter* first = Counter::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->name(), "Counter");
  EXPECT_EQ(Counter::Instance(), first);
  EXPECT_EQ(FindObjectsOfType<Counter>().size(), 1u);

  GameObject* duplicate = GameObject::Create("duplicate");
  duplicate->AddComponent<Counter>();
  // The surplus object is looked for only after a frame, and the stored instance must still be the
  // first one.
  Step();
  EXPECT_EQ(Counter::Instance(), first);
  EXPECT_EQ(GameObject::Find("duplicate"), nullptr) << "a second instance removes its own object";
  EXPECT_NE(GameObject::Find("Counter"), nullptr);
}

TEST_F(ComponentsTest, SingletonAdoptsOneAlreadyPlaced) {
  // The stored instance of an earlier test went with its engine.
  Step();
  auto* placed = GameObject::Create("placed")->AddComponent<Counter>();
  // Instance takes the component already in the scene instead of creating an object named
  // "Counter".
  EXPECT_EQ(Counter::Instance(), placed);
  EXPECT_EQ(GameObject::Find("Counter"), nullptr);
}

TEST_F(ComponentsTest, KeepAliveComponentsSurviveSceneLoads) {
  GameObject::Create("kept")->AddComponent<DontDestroy>();
  GameObject::Create("also kept")->AddComponent<KeepAcrossScenes>();
  // The control: it has no keep-alive component, so its loss proves that the load really cleared
  // the old scene.
  GameObject::Create("plain");
  Step();
  SceneManager::LoadSceneNow("Other");
  Step();
  EXPECT_NE(GameObject::Find("kept"), nullptr);
  EXPECT_NE(GameObject::Find("also kept"), nullptr);
  EXPECT_EQ(GameObject::Find("plain"), nullptr);
}

TEST_F(ComponentsTest, DisableOnCreateSwitchesItsObjectOff) {
  GameObject* object = GameObject::Create("hidden");
  object->AddComponent<DisableOnCreate>();
  // Already off when AddComponent returns, before any frame has run.
  EXPECT_FALSE(object->activeSelf());
  Step();
  EXPECT_FALSE(object->activeSelf());
}

TEST_F(ComponentsTest, DestroyAllChildrenRemovesThemAtTheEndOfTheFrame) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  GameObject::Create("grandchild", child->transform());
  GameObject::Create("second child", parent->transform());
  // The raw child pointer is dead once the frame ends. The reference tests false from then on, so
  // it is what gets checked after the step.
  ObjectRef<GameObject> childRef(child);

  Extensions::DestroyAllChildren(parent->transform());
  // Counts direct children only. The grandchild is not among the two, yet it goes along with its
  // parent.
  EXPECT_EQ(parent->transform()->childCount(), 2) << "still there until the frame ends";
  EXPECT_FALSE(child->activeSelf()) << "out of the layout and the pointer's hits at once";
  Step();
  EXPECT_EQ(parent->transform()->childCount(), 0);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(GameObject::Find("grandchild"), nullptr);
  EXPECT_NE(GameObject::Find("parent"), nullptr);

  // Without a transform nothing is destroyed, not even the roots.
  GameObject::Create("late child", parent->transform());
  Extensions::DestroyAllChildren(nullptr);
  Step();
  EXPECT_NE(GameObject::Find("parent"), nullptr);
  EXPECT_NE(GameObject::Find("late child"), nullptr);
}

TEST_F(ComponentsTest, DelayedCallOnAHostAlreadySwitchedOffNeverRuns) {
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  host->gameObject()->SetActive(false);
  int calls = 0;
  Extensions::InvokeWithDelay(host, 0.1f, [&] { ++calls; });
  Extensions::InvokeNextFrame(host, [&] { ++calls; });
  Step(3);
  // Switching the host back on shows that the calls were dropped when they were made, not put off
  // until it became active.
  host->gameObject()->SetActive(true);
  Step(3);
  EXPECT_EQ(calls, 0);
}

}  // namespace
