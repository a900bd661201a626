#pragma once
// The analytics service over the real desktop SDK: events land in an analytics.jsonl of a private
// data folder and are read back from there, as a reader outside the game would.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseAnalyticsManager.h"
#include "analytics/FirebaseInitializer.h"
#include "data/DataTestSupport.h"
#include "data/GameConfigManager.h"
#include "data/GameDataManager.h"
#include "data/PersistenceManager.h"
#include "data/PrefabManager.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "support/AppFixture.h"

namespace analyticstest {

using nlohmann::json;

class AnalyticsTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    resources.Write("Configs/config_development.json",
                    R"({"version":"test:1","episodeConfigs":[{"id":"Chinese","no":1,"numLevels":5}]})");
    config = std::make_unique<Config::GameConfigManager>();
    config->OnInitialize("quobble", Environment::EnvironmentType::Local);
    auto* prefabs = platform::GameObject::Create("PrefabManager")->AddComponent<PrefabManager>();
    gameData = platform::GameObject::Create("Game Data Manager")->AddComponent<GameDataManager>();
    gameData->OnInject(config.get(), &persistence, prefabs);
    gameData->Initialize();
  }
  void TearDown() override {
    manager.reset();
    initializer.reset();
    sdk.reset();
    AppTest::TearDown();
  }

  // The services as the start-up makes them: the SDK check begun, the manager initialised.
  void Start(bool sdkAvailable = true) {
    platform::sdk::FileAnalyticsOptions options;
    options.available = sdkAvailable;
    options.checkDelay = std::chrono::milliseconds(20);
    options.file = data.path / "analytics.jsonl";
    sdk = std::make_shared<platform::sdk::FileAnalyticsSdk>(options);
    initializer = std::make_unique<Helpers::AnalyticsManager::FirebaseInitializer>(sdk);
    manager = std::make_unique<Helpers::AnalyticsManager::AnalyticsManager>(gameData, initializer.get(), nullptr);
    manager->Initialize({std::make_shared<Helpers::AnalyticsManager::FirebaseAnalyticsManager>(sdk)});
    initializer->Initialize();
  }

  // Steps frames until the SDK's answer has been handled on the main thread.
  void WaitForAnswer() {
    for (int i = 0; i < 400 && !initializer->InitializeCompleted; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      Step();
    }
    ASSERT_TRUE(initializer->InitializeCompleted);
  }

  // Every line of the sink, parsed.
  std::vector<json> Sent() const {
    std::vector<json> events;
    std::ifstream in(data.path / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) events.push_back(json::parse(line));
    return events;
  }
  std::vector<std::string> SentNames() const {
    std::vector<std::string> names;
    for (const json& e : Sent()) names.push_back(e["event"]);
    return names;
  }
  // The parameter names of one event, in order.
  static std::vector<std::string> Names(const json& event) {
    std::vector<std::string> names;
    for (const json& p : event["params"]) names.push_back(p[0]);
    return names;
  }
  static const json* Param(const json& event, const std::string& name) {
    for (const json& p : event["params"])
      if (p[0] == name) return &p[1];
    return nullptr;
  }

  datatest::TempDataFolder data;
  datatest::TempResources resources;
  PersistenceManager persistence{true};
  std::unique_ptr<Config::GameConfigManager> config;
  GameDataManager* gameData = nullptr;
  std::shared_ptr<platform::sdk::FileAnalyticsSdk> sdk;
  std::unique_ptr<Helpers::AnalyticsManager::FirebaseInitializer> initializer;
  std::unique_ptr<Helpers::AnalyticsManager::AnalyticsManager> manager;
};

}  // namespace analyticstest
