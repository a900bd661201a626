#pragma once
// A fresh engine for each test, stepped by hand with a fixed frame time.
#include <gtest/gtest.h>

#include <memory>

#include "platform/app/StartFailure.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace testing_support {

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::SetStderrEnabled(false);
    app = std::make_unique<platform::App>();
    platform::SceneManager::EnsureActiveScene();
  }
  void TearDown() override {
    app.reset();
    // A test that ended its run leaves the next one a run that can go on.
    platform::ClearRunFailure();
  }

  void Step(int frames = 1, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) app->Step(dt);
  }

  std::unique_ptr<platform::App> app;
};

// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture() {
    token_ = platform::log::AddSink([this](platform::log::Level level, std::string_view line) {
      lines.push_back(std::string(platform::log::LevelName(level)) + " " + std::string(line));
    });
  }
  ~LogCapture() { platform::log::RemoveSink(token_); }
  bool Contains(std::string_view text) const {
    for (auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;

 private:
  int token_;
};

}  // namespace testing_support
