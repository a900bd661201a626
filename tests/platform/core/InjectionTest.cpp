/*
 * Tests the dependency container on its own and then its use in scenes and prefabs. The container
 * tests bind small structs whose constructors and destructors write to two shared logs, so the
 * order of creation and destruction can be compared as lists. The scene tests let an installer or
 * the test itself bind services, then check what components received through OnInject, and that it
 * came before Awake. A test that reads one of the logs has to clear it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "support/AppFixture.h"

using namespace platform;
using testing_support::AppTest;

namespace {

// Every Clock made in this file adds a line here, also those that tests put on the stack.
std::vector<std::string> created;

struct Clock {
  Clock() { created.push_back("Clock"); }
};
struct Store {
  explicit Store(Clock* c) : clock(c) { created.push_back("Store"); }
  Clock* clock;
};
struct Settings {
  Settings(Store* s, Clock* c) : store(s), clock(c) { created.push_back("Settings"); }
  Store* store;
  Clock* clock;
};
struct Unbound {};

TEST(ContainerTest, SinglesAreCreatedEagerlyInRegistrationOrder) {
  created.clear();
  di::Container c;
  c.BindSingle<Clock>();
  // The types after the first are the constructor's arguments, in its order: Settings(Store*,
  // Clock*).
  c.BindSingle<Settings, Store, Clock>();
  c.BindSingle<Store, Clock>();
  EXPECT_TRUE(created.empty()) << "nothing is made before installation ends";
  // Clock is made first. Settings comes next but needs a Store, so Store is built with the
  // existing Clock, and Settings after it. When Store's own turn comes it already exists, so each
  // name is logged once.
  c.FinishInstall();
  // Settings needs Store, which is made on the way although it was registered later.
  EXPECT_EQ(created, (std::vector<std::string>{"Clock", "Store", "Settings"}));
  auto* settings = c.Resolve<Settings>();
  EXPECT_EQ(settings->store, c.Resolve<Store>());
  EXPECT_EQ(settings->clock, c.Resolve<Clock>());
}

// Services that note their end, and one that still uses its dependency while it goes.
std::vector<std::string> destroyed;
struct Journal {
  ~Journal() { destroyed.push_back("Journal"); }
  std::vector<std::string> lines;
};
// Writes to the journal from its destructor, so the Journal must still be alive when a Ledger
// goes. This makes the order of destruction a matter of correctness and not just of the log.
struct Ledger {
  explicit Ledger(Journal* j) : journal(j) {}
  ~Ledger() {
    journal->lines.push_back("ledger closed");
    destroyed.push_back("Ledger");
  }
  Journal* journal;
};
struct Auditor {
  Auditor(Ledger* l, Journal* j) : ledger(l), journal(j) {}
  ~Auditor() {
    journal->lines.push_back("audit closed");
    destroyed.push_back("Auditor");
  }
  Ledger* ledger;
  Journal* journal;
};
struct Printer {
  ~Printer() { destroyed.push_back("Printer"); }
};

// The inner block ends the container's life before the comparison; only then is the log of
// destructors complete.
TEST(ContainerTest, ServicesAreDestroyedInTheReverseOrderOfTheirCreation) {
  destroyed.clear();
  {
    di::Container c;
    // Passing a unique_ptr hands the object over, so the container destroys it along with the
    // services it made itself. The tests that pass a plain pointer keep ownership, as their
    // objects live on the stack.
    c.BindInstance(std::make_unique<Printer>());  // made before anything else: goes last
    c.BindSingle<Journal>();
    c.BindSingle<Auditor, Ledger, Journal>();
    c.BindSingle<Ledger, Journal>();
    c.FinishInstall();  // Journal, then Ledger on the way to Auditor, then Auditor
  }
  EXPECT_EQ(destroyed, (std::vector<std::string>{"Auditor", "Ledger", "Journal", "Printer"}));
}

TEST(ContainerTest, ChildFallsBackToParentAndTryResolveYieldsNothing) {
  di::Container parent;
  Clock clock;
  parent.BindInstance(&clock);
  di::Container child(&parent);
  EXPECT_EQ(child.Resolve<Clock>(), &clock);
  // The two calls differ only when nothing is bound along the whole parent chain: TryResolve
  // answers null, while Resolve throws an error that names the type.
  EXPECT_EQ(child.TryResolve<Unbound>(), nullptr);
  try {
    child.Resolve<Unbound>();
    FAIL() << "expected an error";
  } catch (const di::ResolveError& e) {
    EXPECT_NE(std::string(e.what()).find("Unbound"), std::string::npos) << e.what();
  }
}

struct Greeter {
  virtual ~Greeter() = default;
  virtual std::string Hello() = 0;
};
struct English : Greeter {
  std::string Hello() override { return "hello"; }
};

}  // namespace

// Stands outside the unnamed namespace on purpose: InjectionForwardDeclared.cpp declares the same
// name globally. Inside the namespace it would be a different type, private to this file, and the
// two functions below would not link.
struct ForwardDeclaredService {
  int value = 7;
};
ForwardDeclaredService* ResolveForwardDeclared(di::Container& c);
bool HasForwardDeclared(const di::Container& c);

namespace {

// Keys compare by the type's name, not by which copy of a type_info a file holds: a key rebuilt
// from the name stored elsewhere is the same key, and a binding made here is found from a file that
// only declares the class.
TEST(ContainerTest, KeysMatchByTypeNameAcrossFiles) {
  // The copy holds the same characters at another address, so a key that compared name pointers
  // instead of text would fail here.
  std::string copiedName = typeid(ForwardDeclaredService*).name();
  EXPECT_EQ(di::KeyOf<ForwardDeclaredService>(), di::TypeKey(copiedName));
  EXPECT_NE(di::KeyOf<ForwardDeclaredService>(), di::KeyOf<Unbound>());

  di::Container c;
  EXPECT_FALSE(HasForwardDeclared(c));
  ForwardDeclaredService service;
  c.BindInstance(&service);
  EXPECT_TRUE(c.HasBinding(di::TypeKey(copiedName)));
  EXPECT_TRUE(HasForwardDeclared(c));
  EXPECT_EQ(ResolveForwardDeclared(c), &service);
  EXPECT_EQ(ResolveForwardDeclared(c)->value, 7);

  di::Container child(&c);
  EXPECT_EQ(ResolveForwardDeclared(child), &service) << "through the parent chain too";
}

TEST(ContainerTest, AliasResolvesTheImplementation) {
  di::Container c;
  c.BindSingle<English>();
  c.BindAlias<Greeter, English>();
  c.FinishInstall();
  EXPECT_EQ(c.Resolve<Greeter>()->Hello(), "hello");
  // Checks that the alias leads to the one English object and not to a second one, which the
  // greeting alone would not reveal.
  EXPECT_EQ(static_cast<Greeter*>(c.Resolve<English>()), c.Resolve<Greeter>());
}

// --- scene wiring --------------------------------------------------------------------------------

struct Service {
  int value = 7;
};

// injectedBeforeAwake becomes true only if OnInject ran and Awake had not run yet. It stays false
// when injection never happens, so this one flag proves both.
class Consumer : public Component {
 public:
  void OnInject(Service* s, Clock* c) {
    service = s;
    clock = c;
    injectedBeforeAwake = !awokeAlready;
  }
  void Awake() override { awokeAlready = true; }
  Service* service = nullptr;
  Clock* clock = nullptr;
  bool awokeAlready = false;
  bool injectedBeforeAwake = false;
};

class TestInstaller : public Installer {
 public:
  void InstallBindings(di::Container& container) override {
    // The parent of a scene's container is the project container, where the test finds the same
    // Clock at its end. The Service is bound in the scene's own container and is a member of the
    // installer, so it lives only as long as that component.
    container.parent()->BindSingle<Clock>();  // run-wide
    container.BindInstance(&service);
  }
  Service service;
};

class InjectionTest : public AppTest {};

TEST_F(InjectionTest, SceneInstallerRunsThenEveryComponentIsInjectedInactiveOnesToo) {
  SceneManager::Register("Wired", [](Scene&) {
    GameObject::Create("installer")->AddComponent<TestInstaller>();
    GameObject::Create("active")->AddComponent<Consumer>();
    auto* sleeping = GameObject::Create("sleeping");
    sleeping->SetActive(false);
    sleeping->AddComponent<Consumer>();
  });
  Scene* scene = SceneManager::LoadSceneNow("Wired");
  ASSERT_NE(scene, nullptr);
  auto* installer = GameObject::Find("installer")->GetComponent<TestInstaller>();
  // Walking the roots reaches the inactive object as well. The installer has no Consumer and is
  // passed over.
  for (auto* root : scene->GetRootGameObjects()) {
    auto* c = root->GetComponent<Consumer>();
    if (!c) continue;
    EXPECT_EQ(c->service, &installer->service) << root->name();
    EXPECT_NE(c->clock, nullptr) << root->name();
  }
  auto* active = GameObject::Find("active")->GetComponent<Consumer>();
  EXPECT_TRUE(active->injectedBeforeAwake);
  EXPECT_EQ(di::ProjectContainer().TryResolve<Clock>(), active->clock);
}

TEST_F(InjectionTest, MissingBindingIsReportedAndTheSceneStillLoads) {
  testing_support::LogCapture logs;
  // Neither the builder nor an installer binds a Service here, so the Consumer's injection cannot
  // be completed. The failure is logged with the object's name, and the scene and the object
  // remain.
  SceneManager::Register("Unwired", [](Scene&) { GameObject::Create("lonely")->AddComponent<Consumer>(); });
  ASSERT_NE(SceneManager::LoadSceneNow("Unwired"), nullptr);
  EXPECT_TRUE(logs.Contains("no binding for")) << "the error names the missing type";
  EXPECT_TRUE(logs.Contains("lonely"));
  EXPECT_NE(GameObject::Find("lonely"), nullptr);
}

// The service is null both when OnInject got an empty optional and when it never ran; the injected
// flag tells the two apart.
class OptionalConsumer : public Component {
 public:
  void OnInject(Clock* c, di::Optional<Service> s) {
    clock = c;
    service = s.get();
    injected = true;
  }
  Clock* clock = nullptr;
  Service* service = nullptr;
  bool injected = false;
};

TEST_F(InjectionTest, AnOptionalParameterIsTheBoundServiceOrEmptyWithoutAnError) {
  testing_support::LogCapture logs;
  Service service;
  Clock clock;
  di::Container& container = SceneManager::GetActiveScene()->container();
  container.BindInstance(&clock);
  auto* without = GameObject::Create("without")->AddComponent<OptionalConsumer>();
  // The scene is already loaded when this object is made, so the test asks for the injection
  // itself.
  SceneManager::InjectTree(without->gameObject(), container);
  EXPECT_TRUE(without->injected);
  EXPECT_EQ(without->clock, &clock);
  EXPECT_EQ(without->service, nullptr);
  EXPECT_FALSE(logs.Contains("no binding for")) << "an optional service is not reported missing";

  // An instance can be resolved as soon as it is bound, without FinishInstall. The first consumer
  // keeps its null, so a new one is made to see the service.
  container.BindInstance(&service);
  auto* with = GameObject::Create("with")->AddComponent<OptionalConsumer>();
  SceneManager::InjectTree(with->gameObject(), container);
  EXPECT_EQ(with->service, &service);
}

TEST_F(InjectionTest, PrefabsAreBuiltUnderTheirParentAndInjected) {
  testing_support::LogCapture logs;
  Service service;
  Clock clock;
  SceneManager::GetActiveScene()->container().BindInstance(&service);
  SceneManager::GetActiveScene()->container().BindInstance(&clock);
  // The builder attaches its root to the parent it is given and returns that root. The Consumer
  // sits one level down, so the check fails if only the root were injected.
  Prefabs::Register("Characters/Test", [](Transform* parent) {
    auto* root = GameObject::Create("Customer", parent);
    GameObject::Create("Body", root->transform())->AddComponent<Consumer>();
    return root;
  });
  auto* holder = GameObject::Create("holder");
  GameObject* made = Prefabs::Instantiate("Characters/Test", holder->transform());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->transform()->parent(), holder->transform());
  auto* body = made->GetComponentInChildren<Consumer>();
  EXPECT_EQ(body->service, &service);
  // The Consumer is added while the builder runs, yet its Awake has to wait until the injection is
  // done.
  EXPECT_TRUE(body->injectedBeforeAwake);
  EXPECT_EQ(Prefabs::Instantiate("Characters/Missing"), nullptr);
  EXPECT_TRUE(logs.Contains("Characters/Missing"));
}

}  // namespace
