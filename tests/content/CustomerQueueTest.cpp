// All sixteen customers through one queue, as a level of sixteen orders sends them: each name once,
// each takes its turn at the counter, reacts to the order's end, takes the bag before it leaves and
// is gone before the next one has reached the counter; the whole run logs no warning or error.
#include <map>
#include <set>

#include "CustomersFixture.h"
#include "data/Order.h"
#include "level/package/PackageManager.h"
#include "level/slots/DropTarget.h"

using namespace platform;
using content_test::CustomersTest;

namespace {

TEST_F(CustomersTest, SixteenOrdersSendEveryCustomerThroughTheCounterInTurn) {
  testing_support::LogCapture log;
  // The queue's two services, present but idle: no bag to hand over, no drops to judge.
  auto* packages = GameObject::Create("Package Manager")->AddComponent<PackageManager>();
  auto* drop = GameObject::Create("Drop Target")->AddComponent<DropTarget>();
  packages->SetEnabled(false);
  drop->SetEnabled(false);
  auto* queue = GameObject::Create("Character Manager")->AddComponent<CharacterManager>();
  queue->_initialPosition = {0, 0, 0};
  queue->_spawnDirection = {0, 0, 1};
  queue->_spawnSpacing = 1.2f;
  queue->OnInject(packages, drop);
  int entered = 0, exited = 0;
  queue->OnCharacterEntered.Add(queue, [&] { ++entered; });
  queue->OnCharacterExited.Add(queue, [&] { ++exited; });

  queue->Initialize(16, "Drinks");
  Step(3);
  std::set<std::string> names;
  for (const auto& c : queue->characters()) names.insert(c->gameObject()->name());
  ASSERT_EQ(names.size(), 16u) << "no name repeats before all sixteen are used";

  std::map<std::string, std::string> moods;
  for (int turn = 0; turn < 16; ++turn) {
    CharacterController* front = queue->characters().front().get();
    ASSERT_NE(front, nullptr);
    const std::string name = front->gameObject()->name();
    SCOPED_TRACE(name);
    bool contacted = false;
    front->OnContactedPackage.Add(queue, [&](Transform*) { contacted = true; });
    // Every other customer leaves with something missing from the order.
    auto line = std::make_shared<OrderItem>(std::make_shared<FoodItem>(), turn % 2);
    queue->OrderEnded(Order({line}, 10));
    Step(3);
    moods[name] = std::string(Body(front->gameObject())->GetCurrentStateInfo().name);
    const int before = exited;
    for (int i = 0; i < 60 && exited == before; ++i) Step();
    ASSERT_EQ(exited, before + 1) << "the exit clip must call CharacterExited";
    EXPECT_TRUE(contacted) << "the bag is taken before leaving";
    // The next one walks up (1.4 s) and arrives.
    if (turn < 15) {
      for (int i = 0; i < 30 && entered == turn; ++i) Step();
      EXPECT_EQ(entered, turn + 1);
    }
  }
  EXPECT_TRUE(queue->characters().empty());
  for (const auto& [name, mood] : moods) EXPECT_TRUE(mood == "HappyExit" || mood == "AngryExit") << name << " " << mood;
  for (const auto& line : log.lines)
    if (line.rfind("ERROR", 0) == 0 || line.rfind("WARNING", 0) == 0) ADD_FAILURE() << line;
}

}  // namespace
