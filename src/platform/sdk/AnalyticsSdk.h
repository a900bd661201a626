#pragma once
// The analytics SDK, as the game sees it: an asynchronous dependency check that answers with a
// status (only Available means usable), and events logged by name with typed parameters.
//
//   auto sdk = platform::sdk::Analytics();
//   sdk->CheckAndFixDependencies([](platform::sdk::DependencyStatus status) { ... });  // any thread
//   sdk->LogEvent("level_start", {{"level_index", std::int64_t{3}}, {"current_money", 12.5}});
//
// The desktop build has no analytics service: FileAnalyticsSdk (below) appends every event as one
// JSON line to a file in the data folder ("analytics.jsonl"), which a reader can follow with jq:
//   {"event":"level_start","params":[["user_id","..."],["level_index",3],["current_money",12.5]]}
// Parameters keep the order given; integers are JSON integers, doubles always carry a fraction.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform::sdk {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdateRequired,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

struct AnalyticsSdkParameter {
  std::string name;
  std::variant<std::int64_t, double, std::string> value;
};

class AnalyticsSdk {
 public:
  using DependencyHandler = std::function<void(DependencyStatus)>;
  virtual ~AnalyticsSdk() = default;
  // The answer may come on another thread, after a while; callers hand it to the main thread.
  virtual void CheckAndFixDependencies(DependencyHandler done) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsSdkParameter>& parameters) = 0;
};

// How the desktop SDK behaves.
struct FileAnalyticsOptions {
  // Unavailable makes the dependency check answer UnavailableOther, so nothing is ever usable.
  bool available = true;
  // How long the dependency check takes before it answers. The check runs on a worker thread; on a
  // running App its answer is handed over on the main thread once this much unscaled game time has
  // passed (so fixed-step runs hear it on the same frame every time), else on the worker after this
  // much wall-clock time.
  std::chrono::milliseconds checkDelay{200};
  // Where events go; empty means "analytics.jsonl" in the data folder.
  std::filesystem::path file;
};

// One event as a line of the sink, without the line break.
std::string AnalyticsEventLine(const std::string& name, const std::vector<AnalyticsSdkParameter>& parameters);

// Appends each event as one line. A line is written with one system call and a write that fails
// half-way is cut back, so a reader never meets a broken line; a broken last line that an earlier
// machine crash left behind is cut off when the file is opened. Events logged before the first
// dependency check answers Available are still written: the game does not send them then.
class FileAnalyticsSdk final : public AnalyticsSdk {
 public:
  explicit FileAnalyticsSdk(FileAnalyticsOptions options = {});
  ~FileAnalyticsSdk() override;  // waits for a dependency check still running
  FileAnalyticsSdk(const FileAnalyticsSdk&) = delete;
  FileAnalyticsSdk& operator=(const FileAnalyticsSdk&) = delete;

  void CheckAndFixDependencies(DependencyHandler done) override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsSdkParameter>& parameters) override;

  const std::filesystem::path& file() const;
  // Syncs what was written to the disk.
  void Flush();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The process's SDK, made on first use from the options of ConfigureAnalyticsSdk.
std::shared_ptr<AnalyticsSdk> Analytics();
void ConfigureAnalyticsSdk(const FileAnalyticsOptions& options);
const FileAnalyticsOptions& AnalyticsSdkOptions();
// Puts another SDK in place of the process's one (tests); it stays until replaced or reset.
void InstallAnalytics(std::shared_ptr<AnalyticsSdk> sdk);
void ResetAnalytics();

}  // namespace platform::sdk
