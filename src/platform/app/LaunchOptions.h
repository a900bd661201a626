#pragma once
// The desktop build's command line.
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct LaunchOptions {
  bool headless = false;
  bool realtime = false;
  bool offline = false;
  bool showHelp = false;
  bool showVersion = false;
  std::optional<int> screenWidth, screenHeight;
  std::optional<float> dpi;
  std::optional<int> safeAreaTop, safeAreaBottom;
  std::optional<std::string> dataDir;
  std::optional<std::string> environment;  // local | development | production
  std::optional<std::string> configUrlPrefix;
  std::optional<float> fixedDt;
  std::optional<long long> frames;
  std::optional<std::string> screenshotFile;
  std::optional<long long> screenshotFrame;
  std::optional<std::string> openedFromNotification;
  std::optional<std::string> platform;  // android | ios
  std::optional<std::string> ads;       // fill | nofill | fail-display | editor
  std::optional<std::string> startScene;
};

struct ParseResult {
  LaunchOptions options;
  std::string error;  // empty when the line was understood
};

ParseResult ParseLaunchOptions(const std::vector<std::string>& args);
const char* LaunchUsage();
const char* LaunchHelp();

}  // namespace platform
