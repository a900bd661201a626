#pragma once
// An engine with the silent sound backend, a store in a temp folder and the real settings service,
// stepped by hand with a fixed frame time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/PersistenceManager.h"
#include "data/SettingsManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/storage/Store.h"
#include "support/AppFixture.h"
#include "support/TempDataFolder.h"

namespace audiotest {

class TempStore {
 public:
  TempStore() {
    path_ = testing_support::MakeTempFolder("quobble-audio-store");
    platform::OpenStore(path_);
  }
  ~TempStore() {
    platform::CloseStore();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempStore(const TempStore&) = delete;
  TempStore& operator=(const TempStore&) = delete;

 private:
  std::filesystem::path path_;
};

class EngineTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::audio::StartAudio(platform::audio::BackendChoice::Silent);
    platform::audio::AudioMixer::Default().ResetVolumes();
    SettingsManager::SetAnalyticsReport(nullptr);
    store = std::make_unique<TempStore>();
    persistence = std::make_unique<PersistenceManager>(true);
    MakeSettings();
  }
  void TearDown() override {
    AppTest::TearDown();
    settings.reset();
    persistence.reset();
    store.reset();
    platform::audio::StopAudio();
    platform::audio::AudioMixer::Default().ResetVolumes();
  }
  // A settings service reading what is stored now, as at a new start.
  void MakeSettings() { settings = std::make_unique<SettingsManager>(persistence.get()); }

  static float Decibels(const char* parameter) {
    float value = 1234;
    EXPECT_TRUE(platform::audio::AudioMixer::Default().GetFloat(parameter, value)) << parameter;
    return value;
  }

  std::unique_ptr<TempStore> store;
  std::unique_ptr<PersistenceManager> persistence;
  std::unique_ptr<SettingsManager> settings;
};

}  // namespace audiotest
