/*
 * Checks objects and components through whole frames: the order of lifecycle calls, what deferred
 * destruction does to objects and references, how lookups and transforms answer, and when
 * owner-bound event handlers go. Recorder components write their calls into the fixture's `log`
 * through the global `journal` pointer, and tests compare that list with the expected one,
 * clearing it first where only later calls matter. Destroy only marks its target, so what depends
 * on the removal is checked after the next Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/AppFixture.h"

using namespace platform;
using testing_support::AppTest;

namespace {

// Points at the running test's `log` between SetUp and TearDown; null otherwise, and then Note
// drops the call.
std::vector<std::string>* journal = nullptr;

// Writes `label.call` for each lifecycle call, such as `late.Start`; the label tells several
// recorders in one list apart.
class Recorder : public Component {
 public:
  explicit Recorder(std::string l = "r") : label(std::move(l)) {}
  std::string label;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) {
    if (journal) journal->push_back(label + "." + what);
  }
};

class Marker : public Component {};

class ObjectsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    journal = &log;
  }
  void TearDown() override {
    // The base goes first with `journal` still set, so calls made while it tears down land in a
    // live `log`. Afterwards the pointer is cleared, as `log` dies with the fixture.
    AppTest::TearDown();
    journal = nullptr;
  }
  std::vector<std::string> log;
};

TEST_F(ObjectsTest, LifecycleRunsInOrder) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
  log.clear();
  // Off for one frame and on again: the list shows one OnDisable and one OnEnable, no Update for
  // the frame spent inactive, and no second Awake or Start.
  go->SetActive(false);
  Step();
  go->SetActive(true);
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.Update", "r.LateUpdate"}));
  log.clear();
  Destroy(go);
  EXPECT_TRUE(log.empty()) << "destruction waits for the end of the frame";
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}))
      << "a doomed object lives out the frame";
}

// A subtree destroyed during a frame goes at the frame's end, as it stands then: what is still in it
// updates, is found and runs its LateUpdate meanwhile; a child taken out of it in the same frame lives.
TEST_F(ObjectsTest, ADestroyedSubtreeLivesOutTheFrameAndAChildTakenOutOfItSurvives) {
  // Does its work inside Update, once per arming, so that the destruction and the lookups fall in
  // the middle of a frame. The results are kept in fields, and the test checks them after the
  // step.
  struct Remover : Component {
    GameObject* parent = nullptr;
    GameObject* rescued = nullptr;
    bool armed = false;
    size_t recordersFound = 0;
    GameObject* doomedFound = nullptr;
    GameObject* parentFound = nullptr;
    void Update() override {
      if (!armed) return;
      armed = false;
      Destroy(parent);
      rescued->transform()->SetParent(nullptr, true);
      recordersFound = FindObjectsOfType<Recorder>().size();
      doomedFound = GameObject::Find("doomed");
      parentFound = GameObject::Find("parent");
    }
  };
  auto* remover = GameObject::Create("remover")->AddComponent<Remover>();
  auto* parent = GameObject::Create("parent");
  parent->AddComponent<Recorder>("parent");
  auto* rescued = GameObject::Create("rescued", parent->transform());
  rescued->AddComponent<Recorder>("rescued");
  auto* doomed = GameObject::Create("doomed", parent->transform());
  doomed->AddComponent<Recorder>("doomed");
  remover->parent = parent;
  remover->rescued = rescued;
  // The raw pointers dangle once their objects go, so survival is tested through references, which
  // turn empty.
  ObjectRef<GameObject> parentRef = parent, rescuedRef = rescued, doomedRef = doomed;
  // An unarmed frame first, so that each Start is over and the armed frame logs none.
  Step();
  log.clear();

  remover->armed = true;
  Step();
  EXPECT_EQ(remover->recordersFound, 3u) << "the subtree is found until the frame ends";
  EXPECT_EQ(remover->doomedFound, doomed);
  EXPECT_EQ(remover->parentFound, parent);
  // Objects go one at a time, parents first: `parent` gets both OnDisable and OnDestroy before
  // `doomed` gets its first.
  EXPECT_EQ(log, (std::vector<std::string>{"parent.Update", "rescued.Update", "doomed.Update", "parent.LateUpdate",
                                           "rescued.LateUpdate", "doomed.LateUpdate", "parent.OnDisable",
                                           "parent.OnDestroy", "doomed.OnDisable", "doomed.OnDestroy"}));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(doomedRef);
  ASSERT_TRUE(rescuedRef) << "taken out of the parent before the frame ended";
  EXPECT_EQ(rescued->transform()->parent(), nullptr);
  log.clear();
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"rescued.Update", "rescued.LateUpdate"}));
}

TEST_F(ObjectsTest, InactiveObjectWakesOnFirstActivation) {
  auto* parent = GameObject::Create("parent");
  parent->SetActive(false);
  auto* child = GameObject::Create("child", parent->transform());
  child->AddComponent<Recorder>();
  // Nothing is logged, not even Awake: for a component added under an inactive parent it waits
  // until the object is first active.
  Step();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  // Both calls come from within SetActive, with no frame in between.
  EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(ObjectsTest, DisabledComponentSkipsUpdatesButObjectStaysActive) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  Step();
  log.clear();
  r->SetEnabled(false);
  // Two frames are stepped to show that OnDisable comes once and no Update follows.
  Step(2);
  EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable"}));
  EXPECT_TRUE(go->activeInHierarchy());
  EXPECT_FALSE(r->isActiveAndEnabled());
}

TEST_F(ObjectsTest, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    bool spawned = false;
    void Update() override {
      if (spawned) return;
      spawned = true;
      GameObject::Create("late")->AddComponent<Recorder>("late");
    }
  };
  GameObject::Create("s")->AddComponent<Spawner>();
  Step();
  // Awake and OnEnable run at once, in the middle of the frame that adds the component; Start and
  // the updates wait for the next one.
  EXPECT_EQ(log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update",
                                           "late.LateUpdate"}));
}

TEST_F(ObjectsTest, ReferencesEmptyAfterDestructionWithChildren) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", parent->transform());
  auto* marker = child->AddComponent<Marker>();
  ObjectRef<GameObject> parentRef = parent;
  ObjectRef<Marker> markerRef = marker;
  Destroy(parent);
  EXPECT_TRUE(parentRef) << "still there until the frame ends";
  EXPECT_TRUE(parent->IsDestroyPending());
  Step();
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(markerRef);
  EXPECT_EQ(markerRef.get(), nullptr);
  EXPECT_EQ(GameObject::Find("child"), nullptr);
}

// A reference used without a test stops a debug build at the faulty line, naming the type, instead
// of reading through a null pointer somewhere later; a release build yields what get() yields.
TEST_F(ObjectsTest, DereferencingADeadReferenceStopsADebugBuildWithTheTypeNamed) {
  // In this style the death test runs the test binary anew for the child process, instead of
  // relying on a bare fork, which is unreliable when other threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto* marker = GameObject::Create("a")->AddComponent<Marker>();
  ObjectRef<Marker> dead = marker;
  ObjectRef<Marker> empty;
  EXPECT_EQ(&*dead, marker) << "a live reference dereferences as its object";
  Destroy(marker);
  Step();
  ASSERT_EQ(dead.get(), nullptr);
#ifndef NDEBUG
  // The pattern's `.*` lets the type be printed with its namespaces.
  EXPECT_DEATH(dead->name(), "ObjectRef<.*Marker> dereferenced after its object was destroyed");
  EXPECT_DEATH((void)*empty, "ObjectRef<.*Marker> dereferenced while empty");
#else
  // operator-> is called by name so that the null pointer is compared and not followed.
  EXPECT_EQ(dead.operator->(), nullptr);
  EXPECT_EQ(empty.operator->(), nullptr);
#endif
}

TEST_F(ObjectsTest, DestroyingAComponentLeavesTheObject) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  Destroy(r);
  Step();
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_NE(go->transform(), nullptr);
  EXPECT_EQ(log.back(), "r.OnDestroy");
}

TEST_F(ObjectsTest, FindsByNameTagTypeAndHierarchy) {
  auto* root = GameObject::Create("root");
  auto* mid = GameObject::Create("mid", root->transform());
  auto* leaf = GameObject::Create("leaf", mid->transform());
  leaf->SetTag("FrontCanvas");
  auto* marker = leaf->AddComponent<Marker>();

  EXPECT_EQ(GameObject::Find("leaf"), leaf);
  EXPECT_EQ(GameObject::FindWithTag("FrontCanvas"), leaf);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), marker);
  // The search upward starts at the component's own object, so it stops at leaf's transform and
  // does not go on to mid's.
  EXPECT_EQ(marker->GetComponentInParent<Transform>(), leaf->transform());
  EXPECT_EQ(root->transform()->Find("mid/leaf"), leaf->transform());

  mid->SetActive(false);
  EXPECT_EQ(GameObject::Find("leaf"), nullptr) << "inactive objects are not found by name";
  // `mid` is off, so `leaf` under it counts as inactive though its own flag is still set; passing
  // true includes such objects.
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), marker);
}

// Lookups answer in creation order, however objects before and after the answer come and go.
TEST_F(ObjectsTest, LookupsKeepCreationOrderWhenOtherObjectsAreDestroyed) {
  // The three doomed objects are created before, between and after the twins, so removal from each
  // of these positions is tried.
  auto* doomedFirst = GameObject::Create("doomed first");
  auto* first = GameObject::Create("twin");
  first->SetTag("Twin");
  auto* firstMarker = first->AddComponent<Marker>();
  auto* doomedBetween = GameObject::Create("doomed between");
  auto* second = GameObject::Create("twin");
  second->SetTag("Twin");
  auto* secondMarker = second->AddComponent<Marker>();
  auto* third = GameObject::Create("twin");
  third->SetTag("Twin");
  auto* thirdMarker = third->AddComponent<Marker>();
  GameObject::Create("doomed last", third->transform());

  // Run again after each round of destruction. The trace adds `when` to a failure, since the
  // failing line is the same each time.
  auto expectCreationOrder = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(GameObject::Find("twin"), first);
    EXPECT_EQ(GameObject::FindWithTag("Twin"), first);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Twin"), (std::vector<GameObject*>{first, second, third}));
    EXPECT_EQ(FindObjectOfType<Marker>(), firstMarker);
    EXPECT_EQ(FindObjectsOfType<Marker>(), (std::vector<Marker*>{firstMarker, secondMarker, thirdMarker}));
  };
  expectCreationOrder("before any destruction");
  Destroy(doomedFirst);
  Step();
  expectCreationOrder("after the oldest object went");
  Destroy(doomedBetween);
  Destroy(GameObject::Find("doomed last"));
  Step();
  expectCreationOrder("after objects between and after them went");
  // Takes effect at once, without a step, so the next lookup must already move on to `second`.
  World::Current().DestroyImmediate(first);
  EXPECT_EQ(GameObject::Find("twin"), second) << "the next oldest, not the newest";
  EXPECT_EQ(FindObjectOfType<Marker>(), secondMarker);
}

// While a frame's destructions run, the objects already gone leave gaps that lookups from OnDestroy
// must step over; the survivors are still found, and the list closes up afterwards.
struct LookupsSeen {
  GameObject* byName = nullptr;
  size_t byTag = 0;
};
// Searches from its own OnDestroy and leaves the answers in a struct owned by the test, since the
// component is gone when they are checked.
class LooksUpOnDestroy : public Component {
 public:
  explicit LooksUpOnDestroy(LookupsSeen* seen) : seen_(seen) {}
  void OnDestroy() override {
    seen_->byName = GameObject::Find("survivor");
    seen_->byTag = GameObject::FindGameObjectsWithTag("Kept").size();
  }

 private:
  LookupsSeen* seen_;
};

TEST_F(ObjectsTest, LookupsFromOnDestroyStepOverObjectsAlreadyGone) {
  // Creation order places one doomed object before `looker`, and the survivor and another doomed
  // one after it.
  auto* first = GameObject::Create("first");
  auto* looker = GameObject::Create("looker");
  auto* survivor = GameObject::Create("survivor");
  survivor->SetTag("Kept");
  auto* last = GameObject::Create("last");
  const size_t before = World::Current().allObjects().size();
  LookupsSeen seen;
  looker->AddComponent<LooksUpOnDestroy>(&seen);
  Destroy(first);
  Destroy(looker);
  Destroy(last);
  Step();
  EXPECT_EQ(seen.byName, survivor);
  EXPECT_EQ(seen.byTag, 1u);
  EXPECT_EQ(World::Current().allObjects().size(), before - 3) << "no gaps left after the frame";
  EXPECT_EQ(World::Current().allObjects().back().get(), survivor);
}

TEST_F(ObjectsTest, ReparentingKeepsWorldPose) {
  auto* a = GameObject::Create("a");
  a->transform()->SetLocalPosition({10, 0, 0});
  a->transform()->SetLocalEulerAngles({0, 0, 90});
  a->transform()->SetLocalScale({2, 2, 2});
  auto* b = GameObject::Create("b");
  b->transform()->SetPosition({10, 4, 0});

  // Keeping the world pose: b is (0, 4, 0) away from a; turned back by 90 degrees that is (4, 0,
  // 0), and halved by the scale it is (2, 0, 0). The local scale must become 0.5 so that the world
  // scale stays 1.
  b->transform()->SetParent(a->transform(), true);
  Vec3 p = b->transform()->position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 4, 1e-4);
  Vec3 local = b->transform()->localPosition();
  EXPECT_NEAR(local.x, 2, 1e-4) << "4 units up is 2 units along the rotated, doubled x axis";
  EXPECT_NEAR(local.y, 0, 1e-4);
  EXPECT_NEAR(b->transform()->lossyScale().x, 1, 1e-4);

  auto* c = GameObject::Create("c");
  c->transform()->SetLocalPosition({1, 0, 0});
  c->transform()->SetParent(a->transform(), false);
  // The local (1, 0, 0) is doubled to (2, 0, 0), turned to (0, 2, 0) and moved by a's position to
  // (10, 2, 0).
  EXPECT_NEAR(c->transform()->position().y, 2, 1e-4) << "without keeping, the local pose stays";

  a->transform()->SetLocalPosition({0, 0, 0});
  EXPECT_NEAR(b->transform()->position().x, 0, 1e-4) << "children follow their parent";
}

TEST_F(ObjectsTest, SiblingOrder) {
  auto* root = GameObject::Create("root");
  auto* x = GameObject::Create("x", root->transform());
  auto* y = GameObject::Create("y", root->transform());
  auto* z = GameObject::Create("z", root->transform());
  // The order goes from x, y, z to z, x, y here, and to z, y, x once x is moved last.
  z->transform()->SetAsFirstSibling();
  EXPECT_EQ(z->transform()->GetSiblingIndex(), 0);
  EXPECT_EQ(root->transform()->GetChild(1), x->transform());
  x->transform()->SetAsLastSibling();
  EXPECT_EQ(root->transform()->GetChild(2), x->transform());
  EXPECT_EQ(y->transform()->GetSiblingIndex(), 1);
}

TEST_F(ObjectsTest, DeactivatingAParentDisablesTheSubtree) {
  auto* root = GameObject::Create("root");
  auto* child = GameObject::Create("child", root->transform());
  child->AddComponent<Recorder>();
  Step();
  log.clear();
  root->SetActive(false);
  // No step is needed: OnDisable runs inside SetActive, for objects below the root as well.
  EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  child->transform()->SetParent(nullptr);
  EXPECT_TRUE(child->activeInHierarchy()) << "leaving an inactive parent wakes it again";
}

}  // namespace

TEST_F(ObjectsTest, OwnerBoundEventHandlersAreDroppedWithTheirOwner) {
  Event<int> changed;
  auto* listener = GameObject::Create("listener");
  auto* other = GameObject::Create("other");
  std::vector<std::string> calls;
  // The first argument is the owner: the handler is dropped once that object is destroyed, without
  // a Remove.
  changed.Add(listener, [&](int v) { calls.push_back("listener " + std::to_string(v)); });
  changed.Add(other, [&](int v) { calls.push_back("other " + std::to_string(v)); });
  changed.Invoke(1);
  Destroy(listener);
  Step();
  EXPECT_EQ(changed.subscriberCount(), 1u);
  changed.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"listener 1", "other 1", "other 2"}));
}
