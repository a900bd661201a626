/*
 * Picks the run's configuration from one of several sources and publishes it. OnInitialize tries
 * the file set for the whole process first, then uses the packaged copy for a local or offline run
 * or when no host is set, and otherwise starts a download that falls back to the packaged copy.
 * Text from any source goes through ReadConfiguration, and an accepted record ends in TakeOver,
 * which stores it and raises the event. A separate part compares version texts as exact decimals
 * to tell whether an update exists.
 */
#include "data/GameConfigManager.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "data/ConfigCheck.h"
#include "platform/files/SafeFiles.h"
#include "data/ConfigUrl.h"
#include "frame/LogManager.h"
#include "frame/VeltCoroutine.h"
#include "frame/VeltUtils.h"
#include "platform/app/StartFailure.h"
#include "platform/device/Device.h"
#include "platform/net/Http.h"
#include "platform/resources/Resources.h"

namespace Config {

namespace {

// A decimal number as text, compared exactly: 1.10 equals 1.1 and is lower than 1.9.
struct DecimalNumber {
  // Never true for zero, so -0 and 0 compare equal.
  bool negative = false;
  std::string whole;     // no leading zeros
  std::string fraction;  // no trailing zeros

  bool IsZero() const { return whole.empty() && fraction.empty(); }
};

// Digits with at most one "." (leading and trailing spaces and one leading sign allowed), as a
// decimal parser with "." as the separator reads them; "1.2.1" is not a number.
std::optional<DecimalNumber> ParseDecimal(std::string_view text) {
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  DecimalNumber number;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    number.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  bool seenPoint = false, seenDigit = false;
  for (char c : text) {
    if (c == '.') {
      if (seenPoint) return std::nullopt;
      seenPoint = true;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      seenDigit = true;
      (seenPoint ? number.fraction : number.whole) += c;
    } else {
      return std::nullopt;
    }
  }
  // A lone point or sign has no digit and is refused, while .5 and 5. are accepted.
  if (!seenDigit) return std::nullopt;
  // Both parts are cut to one canonical form, which the comparison relies on: 007.50 becomes whole
  // 7 and fraction 5, and 0.0 becomes two empty strings.
  const auto firstSignificant = number.whole.find_first_not_of('0');
  number.whole = firstSignificant == std::string::npos ? std::string() : number.whole.substr(firstSignificant);
  while (!number.fraction.empty() && number.fraction.back() == '0') number.fraction.pop_back();
  // Without this, -0 would rank below 0 in LessThan, which looks at the signs first.
  if (number.IsZero()) number.negative = false;
  return number;
}

// Magnitude comparison: -1, 0 or 1.
int CompareMagnitude(const DecimalNumber& a, const DecimalNumber& b) {
  // With no leading zeros the longer whole part is the larger number, so 10 beats 9 although it
  // sorts before it as text.
  if (a.whole.size() != b.whole.size()) return a.whole.size() < b.whole.size() ? -1 : 1;
  if (int c = a.whole.compare(b.whole); c != 0) return c < 0 ? -1 : 1;
  // Fractions compare digit by digit from the left: 25 is below 3, as 0.25 is below 0.3, and a
  // prefix such as 1 is below 15.
  if (int c = a.fraction.compare(b.fraction); c != 0) return c < 0 ? -1 : 1;
  return 0;
}

bool LessThan(const DecimalNumber& a, const DecimalNumber& b) {
  if (a.negative != b.negative) return a.negative;
  const int magnitude = CompareMagnitude(a, b);
  // Between two negative numbers the larger magnitude is the lower one: -2 is below -1.
  return a.negative ? magnitude > 0 : magnitude < 0;
}

// Lets a version written 1,4 parse like 1.4; 1,2,3 ends up with two points and is refused by
// ParseDecimal.
std::string WithPoints(std::string_view text) {
  std::string replaced(text);
  for (char& c : replaced)
    if (c == ',') c = '.';
  return replaced;
}

// One setting shared by every manager in the process. OnInitialize reads it, so a later change has
// no effect until the next call.
std::optional<std::string>& ConfigFileSetting() {
  static std::optional<std::string> file;
  return file;
}

}  // namespace

void GameConfigManager::SetConfigFile(std::optional<std::string> file) { ConfigFileSetting() = std::move(file); }

GameConfigManager::GameConfigManager() = default;

// The routine uses this object after its wait, so it must not resume once the manager is gone.
GameConfigManager::~GameConfigManager() { _download.Stop(); }

std::string GameConfigManager::ProductionAddress(std::string_view gameName) {
  return ConfigUrl::Address(gameName, "config.json");
}

std::string GameConfigManager::DevelopmentAddress(std::string_view gameName) {
  return ConfigUrl::Address(gameName, "config_development.json");
}

// The file and packaged paths finish before this returns and raise OnConfigLoaded inside the call,
// so subscribers must be attached beforehand; a download finishes later.
void GameConfigManager::OnInitialize(std::string gameName, Environment::EnvironmentType environmentType) {
  // Stays false until the next TakeOver; a record from an earlier call remains readable through
  // ConfigData meanwhile.
  _isInitialized = false;
  _environmentType = environmentType;
  const std::string productionAddress = ProductionAddress(gameName);
  const std::string developmentAddress = DevelopmentAddress(gameName);
  if (const auto& file = ConfigFileSetting(); file && ReadConfigFile(*file)) return;
  if (environmentType == Environment::EnvironmentType::Local || !VeltUtils::HasInternetConnection()) {
    ReadPackagedCopy();
    return;
  }
  if (!ConfigUrl::IsSet()) {
    ReadPackagedCopy(" (no configuration host is set: --config-url-prefix or QUOBBLE_CONFIG_URL_PREFIX)");
    return;
  }
  const std::string& address =
      environmentType == Environment::EnvironmentType::Production ? productionAddress : developmentAddress;
  // A download still under way from an earlier call is superseded: only the newest answer counts.
  _download.Stop();
  _download = VeltCoroutine::Instance()->Coroutine(DownloadRoutine(address));
}

// The address is taken by value because the coroutine outlives the strings local to OnInitialize.
// The request lives in the coroutine's frame, so the lambda's reference to it holds across the
// wait.
platform::Routine GameConfigManager::DownloadRoutine(std::string address) {
  platform::net::HttpGetOptions options;
  options.timeoutSeconds = _downloadTimeoutSeconds;
  platform::net::HttpRequest request = platform::net::HttpGet(address, options);
  co_await platform::WaitUntil([&request] { return request.IsDone(); });

  const platform::net::HttpResponse& response = request.Response();
  if (response.networkError) {
    LogManager::LogError(this, "Config failed! => " + response.errorText);
    ReadPackagedCopy();
    co_return;
  }
  // The status is not looked at: an error page is not a configuration and fails below.
  CheckedConfiguration checked = ReadConfiguration(response.body);
  if (checked.unreadable) {
    LogManager::LogError(this, "the downloaded configuration cannot be read: " + checked.problem->what);
    ReadPackagedCopy();
    co_return;
  }
  // Stricter than for the packaged copy: a single problem rejects the whole download, because
  // there is still something to fall back on.
  if (checked.problem) {
    LogManager::LogError(this, "the downloaded configuration is not usable: " + DescribeProblems(checked.problems));
    ReadPackagedCopy();
    co_return;
  }
  LogManager::Log(this, "Config loaded from server!");
  TakeOver(std::move(checked.record));
}

// The packaged copy is the last resort. One that is missing, cannot be read or lists no episode
// leaves nothing to play: the run ends there, with the file named (nothing when it does). One that
// only fails some check is taken over as far as it could be read, because a poor configuration
// still lets the game report it and carry on.
namespace {

// An empty result means FailRun has already been called with the reason, so callers add no message
// of their own.
std::optional<CheckedConfiguration> ReadPackagedFile(const char* path) {
  const std::string file = std::string(path) + ".json";
  if (!platform::AppResources().Resolve(path, {".json"})) {
    platform::FailRun("The game cannot start: its packaged configuration " + file + " is missing from " +
                      platform::AppResources().Root().string());
    return std::nullopt;
  }
  const auto text = platform::AppResources().LoadText(path);
  if (!text) {
    platform::FailRun("The game cannot start: its packaged configuration " + file + " cannot be read", true);
    return std::nullopt;
  }
  CheckedConfiguration checked = ReadConfiguration(*text);
  if (checked.unreadable || checked.record.episodeConfigs.empty()) {
    platform::FailRun("The game cannot start: its packaged configuration " + file + " is damaged (" +
                      DescribeProblems(checked.problems) + ")");
    return std::nullopt;
  }
  return checked;
}

}  // namespace

bool GameConfigManager::PackagedCopyCanStart(Environment::EnvironmentType environmentType) {
  return ReadPackagedFile(PackagedCopyPath(environmentType)).has_value();
}

const char* GameConfigManager::PackagedCopyPath(Environment::EnvironmentType environmentType) {
  return environmentType == Environment::EnvironmentType::Production ? kProductionCopy : kDevelopmentCopy;
}

void GameConfigManager::ReadPackagedCopy(std::string_view why) {
  LogManager::Log(this, "Local Config Loaded!" + std::string(why));
  const char* path = PackagedCopyPath(_environmentType);
  std::optional<CheckedConfiguration> checked = ReadPackagedFile(path);
  // The run has already been failed, so no record is taken over and OnConfigLoaded is not raised.
  if (!checked) return;
  // An episode whose bundle is not packaged is said when it comes to be played, as the dead end it
  // is then; before, it costs nothing.
  std::erase_if(checked->problems,
                [](const ConfigProblem& p) { return p.what.starts_with("names no packaged episode"); });
  if (!checked->problems.empty()) {
    LogManager::LogError(this, std::string("packaged configuration ") + path +
                                   " is not usable: " + DescribeProblems(checked->problems));
  }
  TakeOver(std::move(checked->record));
}

// False lets OnInitialize go on to its other sources, with no state changed here. The read is
// limited to kMaxConfigBytes, and any problem rejects the file.
bool GameConfigManager::ReadConfigFile(const std::string& file) {
  const platform::files::ReadResult read =
      platform::files::ReadAtMost(file, kMaxConfigBytes, platform::files::Kind::Any);
  if (!read.text) {
    LogManager::LogError(this, "cannot read the configuration file " + file + " (" + read.error +
                                   "); playing the packaged one");
    return false;
  }
  CheckedConfiguration checked = ReadConfiguration(*read.text);
  if (checked.problem) {
    LogManager::LogError(this, "the configuration file " + file + " is not usable: " + checked.problem->Describe() +
                                   "; playing the packaged one");
    return false;
  }
  LogManager::Log(this, "Config loaded from " + file);
  TakeOver(std::move(checked.record));
  return true;
}

// The event comes last because handlers run inside Invoke and may read the record, the version and
// the flag. Each call makes a new shared record, so holders of the previous one keep it unchanged.
void GameConfigManager::TakeOver(Config::ConfigData record) {
  _configData = std::make_shared<Config::ConfigData>(std::move(record));
  UpdateGameVersion(*_configData);
  _isInitialized = true;
  OnConfigLoaded.Invoke();
}

// Joins the text between the label's first two colons, or all text after a single colon, to the
// app version: label a:12:b with app version 1.4 gives 12.1.4. Without a label or a colon the
// earlier game version stays.
void GameConfigManager::UpdateGameVersion(const Config::ConfigData& record) {
  if (!record.version) return;
  const std::string& label = *record.version;
  const auto first = label.find(':');
  if (first == std::string::npos) return;
  const auto second = label.find(':', first + 1);
  const std::string piece =
      label.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  _gameVersion = piece + "." + std::string(platform::device::AppVersion());
}

void GameConfigManager::IsUpdateAvailable(bool& updateAvailable, bool& updateNecessary,
                                          std::string& targetVersionString) const {
  if (!_configData) return;
  CheckForUpdate(platform::device::AppVersion(), _configData->latest_version,
                 platform::device::Os() == platform::device::OsFamily::Ios, updateAvailable, updateNecessary,
                 targetVersionString);
}

void GameConfigManager::CheckForUpdate(std::string_view appVersion, const std::optional<LatestVersionData>& latest,
                                       bool ios, bool& updateAvailable, bool& updateNecessary,
                                       std::string& targetVersionString) {
  const auto current = ParseDecimal(WithPoints(appVersion));
  if (!current || !latest) return;
  const std::string& target = ios ? latest->ios_version : latest->android_version;
  const int status = ios ? latest->ios_status : latest->android_status;
  // Set before the target is parsed, so the caller receives even a target such as 1.2.1, which
  // then ends the check.
  targetVersionString = target;
  const auto newest = ParseDecimal(WithPoints(target));
  if (!newest) return;
  // App version 1,4 against target 1.5 makes an update available, and a necessary one only when
  // the platform's status is 1. Equal or newer app versions leave both flags as they were.
  if (LessThan(*current, *newest)) {
    updateAvailable = true;
    updateNecessary = status == 1;
  }
}

}  // namespace Config
