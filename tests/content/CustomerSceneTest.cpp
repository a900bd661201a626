// The customers in the real Game scene (development wiring, software renderer): the first order is
// told, a wrong food gets a head shake, a completed order leaves happy with the bag, the queue moves
// up and a new bag comes, and an order left to run out leaves angry. With QUOBBLE_CUSTOMER_SHOTS set
// to a folder, the frames of that film are kept there (docs/screenshots/customers-*.png).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "level/characters/CharacterController.h"
#include "level/characters/CharacterManager.h"
#include "level/flow/LevelManager.h"
#include "level/orders/OrderManager.h"
#include "level/package/PackageController.h"
#include "level/package/PackageManager.h"
#include "level/slots/DropTarget.h"
#include "platform/anim/Animator.h"
#include "platform/net/Reachability.h"
#include "scenes/Scenes.h"
#include "scenes/characters/CustomerPrefabs.h"
#include "support/FrameFixture.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60.0f;

// Works on the loaded Game scene itself: the pointers below are looked up once in SetUp and owned
// by the scene's objects, so they hold only while that scene is loaded.
class CustomerSceneTest : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The override is process-wide. TearDown passes nullopt to lift it, so later tests don't
    // inherit a forced offline state.
    net::ForceReachability(net::Reachability::NotReachable);
    scenes::RegisterGameScenes();
    // The prefabs must be registered before the scene loads, because the queue already has its
    // customers before play is tapped.
    scenes::characters::RegisterCustomerPrefabs();
    const char* keep = std::getenv("QUOBBLE_CUSTOMER_SHOTS");
    keepShots = keep && *keep;
    // An empty variable counts as unset. The process id in the temporary name keeps test processes
    // running at the same time out of each other's folder.
    shots = keepShots ? fs::path(keep) : fs::temp_directory_path() / ("quobble-customer-shots-" + std::to_string(::getpid()));
    fs::create_directories(shots);
    SceneManager::LoadSceneNow("Game");
    Step(2, kDt);
    levelManager = FindObjectOfType<LevelManager>();
    orderManager = FindObjectOfType<OrderManager>();
    characterManager = FindObjectOfType<CharacterManager>();
    dropTarget = FindObjectOfType<DropTarget>(true);
    auto* packageManager = FindObjectOfType<PackageManager>();
    // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so the body
    // may use these pointers unchecked.
    ASSERT_TRUE(levelManager && orderManager && characterManager && dropTarget && packageManager);
    bag = packageManager->_package.get();
    ASSERT_NE(bag, nullptr);
  }
  void TearDown() override {
    FrameTest::TearDown();
    net::ForceReachability(std::nullopt);
    if (!keepShots) {
      std::error_code ec;
      fs::remove_all(shots, ec);
    }
  }

  void Shoot(const std::string& name) {
    char index[16];
    // Counting up before printing makes the first file customers-01-queue.png, and the two digits
    // keep the files sorted in film order.
    std::snprintf(index, sizeof index, "%02d", ++shotCount);
    const fs::path file = shots / (std::string("customers-") + index + "-" + name + ".png");
    EXPECT_TRUE(presentation->SaveScreenshot(file.string())) << file;
  }
  // Adding a half rounds to the nearest frame, so a quotient just under a whole number loses none:
  // 0.3 s gives 18 steps, and 0.12 s (7.2 frames) gives 7.
  void Seconds(float s) { Step(static_cast<int>(s / kDt + 0.5f), kDt); }

  CharacterController* Front() const {
    const auto& list = characterManager->characters();
    return list.empty() ? nullptr : list.front().get();
  }
  // Needs at least one customer in the queue. One who is leaving still counts as the front until
  // removed from the list, which is how the exit states can be read here.
  std::string FrontState() const {
    return std::string(Front()->GetComponent<anim::Animator>()->GetCurrentStateInfo().name);
  }
  // Returns the first of the level's foods whose id is on no line of the current order: with foods
  // a, b, c and an order for a and c, that is b. Null means the order names every food. An order
  // must already be current.
  std::shared_ptr<FoodItem> UnwantedFood() const {
    const Order& order = *orderManager->currentOrder();
    for (const auto& food : *levelManager->levelData()->foodItems()) {
      bool wanted = false;
      for (const auto& line : order.orderItems()) wanted = wanted || line->foodItem->id() == food->id();
      if (!wanted) return food;
    }
    return nullptr;
  }

  LevelManager* levelManager = nullptr;
  OrderManager* orderManager = nullptr;
  CharacterManager* characterManager = nullptr;
  DropTarget* dropTarget = nullptr;
  PackageController* bag = nullptr;
  fs::path shots;
  bool keepShots = false;
  int shotCount = 0;
};

TEST_F(CustomerSceneTest, CustomersOrderReactTakeTheBagAndLeave) {
  testing_support::LogCapture log;
  ASSERT_GE(characterManager->characters().size(), 2u) << "the film needs a queue";
  Seconds(1.5f);
  Shoot("queue");
  levelManager->PlayTapped();
  ASSERT_TRUE(StepUntil([&] { return orderManager->orderRunning(); }, 600, kDt));
  Seconds(0.4f);
  Shoot("order");

  // A wrong food: the head shake, then back to waiting.
  auto unwanted = UnwantedFood();
  ASSERT_NE(unwanted, nullptr);
  EXPECT_FALSE(dropTarget->TryToDrop(unwanted));
  Seconds(0.3f);
  EXPECT_EQ(FrontState(), "Reject");
  Shoot("reject");
  Seconds(1.2f);

  // Every wanted food: the bag bounces as each lands; the last one sends the customer off happy.
  CharacterController* happy = Front();
  auto order = orderManager->currentOrder();
  for (const auto& line : order->orderItems()) {
    while (line->count > 0 && orderManager->orderRunning()) {
      ASSERT_TRUE(dropTarget->TryToDrop(line->foodItem));
      Seconds(0.12f);
      if (shotCount < 5) Shoot("bag-bounce");
      if (orderManager->orderRunning()) Seconds(0.4f);
    }
  }
  ASSERT_TRUE(StepUntil([&] { return FrontState() == "HappyExit"; }, 120, kDt));
  Seconds(0.4f);
  Shoot("happy-wave");
  Transform* holder = happy->_packageHolder.get();
  ASSERT_TRUE(StepUntil([&] { return bag->transform()->parent() == holder; }, 240, kDt)) << "the hands take the bag";
  Vec3 bagAtContact = bag->transform()->position();
  const size_t before = characterManager->characters().size();
  Seconds(0.15f);
  Shoot("happy-bag");
  Seconds(0.35f);
  Shoot("happy-walk-off");
  EXPECT_GT(std::fabs(bag->transform()->position().x - bagAtContact.x), 0.5f) << "the bag goes with the customer";
  ASSERT_TRUE(StepUntil([&] { return characterManager->characters().size() == before - 1; }, 300, kDt));
  EXPECT_EQ(bag->transform()->parent(), nullptr) << "the bag is back on the counter for the next customer";
  Seconds(0.3f);
  Shoot("new-bag");

  // The next customer walks up and orders; this time the order runs out: an angry exit.
  ASSERT_TRUE(StepUntil([&] { return orderManager->orderRunning(); }, 600, kDt));
  Seconds(0.5f);
  Shoot("next-order");
  CharacterController* angry = Front();
  ASSERT_NE(angry, happy);
  ASSERT_TRUE(StepUntil([&] { return FrontState() == "AngryExit"; }, 60 * 120, kDt));
  Seconds(0.6f);
  Shoot("angry-huff");
  // An angry customer leaves the unfilled bag on the counter (and is gone soon after: held by a
  // reference that reads empty then, never by the raw pointer).
  const platform::ObjectRef<Transform> angryHands = angry->_packageHolder;
  Seconds(0.5f);
  Shoot("angry-stomp-off");
  EXPECT_EQ(bag->transform()->parent(), nullptr) << "the unfilled bag stays on the counter";
  EXPECT_TRUE(angryHands.get() == nullptr || bag->transform()->parent() != angryHands.get());
  for (const auto& line : log.lines)
    if (line.rfind("ERROR", 0) == 0) ADD_FAILURE() << line;
}

}  // namespace
