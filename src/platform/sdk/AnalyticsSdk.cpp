#include "platform/sdk/AnalyticsSdk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "platform/core/App.h"
#include "platform/core/MainThread.h"
#include "platform/device/DataFolder.h"
#include "platform/files/SafeFiles.h"
#include "platform/log/Log.h"

namespace platform::sdk {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

std::string AnalyticsEventLine(const std::string& name, const std::vector<AnalyticsSdkParameter>& parameters) {
  nlohmann::json params = nlohmann::json::array();
  for (const AnalyticsSdkParameter& p : parameters) {
    nlohmann::json value;
    if (const auto* i = std::get_if<std::int64_t>(&p.value)) value = *i;
    else if (const auto* d = std::get_if<double>(&p.value)) value = *d;
    else value = std::get<std::string>(p.value);
    params.push_back(nlohmann::json::array({p.name, std::move(value)}));
  }
  nlohmann::json line = {{"event", name}, {"params", std::move(params)}};
  // Texts that are not UTF-8 are written with replacement characters rather than refused.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// Cuts a last line without its line break (left by a machine crash in the middle of a write).
void CutBrokenLastLine(int fd, const std::filesystem::path& file) {
  struct stat info{};
  if (::fstat(fd, &info) != 0 || info.st_size == 0) return;
  const off_t end = info.st_size;
  char last = 0;
  if (::pread(fd, &last, 1, end - 1) != 1 || last == '\n') return;
  const off_t keep = files::StartOfLastLine(fd, end - 1);
  if (keep < 0) return;
  if (::ftruncate(fd, keep) == 0) {
    log::Warning(fmt::format("Analytics: {} ended in a broken line ({} bytes); it was cut off", file.string(),
                             static_cast<long long>(end - keep)));
  }
}

}  // namespace

struct FileAnalyticsSdk::State {
  FileAnalyticsOptions options;
  std::filesystem::path file;
  std::mutex mutex;
  int fd = -1;
  bool opened = false;  // an attempt was made
  bool failureSaid = false;
  std::thread checker;
  std::condition_variable stopping;
  bool stop = false;
  // The check in flight on a running App: answered there, on the main thread, once its delay of
  // unscaled game time has passed (waiting for the worker if it is late), so a run at a fixed step
  // hears the answer on the same frame every time.
  App* app = nullptr;
  int phaseToken = 0;
  std::weak_ptr<int> appLink;
  double waited = 0;
  std::optional<DependencyStatus> answer;
  DependencyHandler pending;

  // The check itself: the sink can take events (or there is nowhere to keep them, which is no fault
  // of the SDK's).
  DependencyStatus Check() {
    if (!options.available) return DependencyStatus::UnavailableOther;
    std::lock_guard lock(mutex);
    Open();
    return DependencyStatus::Available;
  }

  void Step(float dt) {
    if (!pending) return;
    waited += dt;
    if (waited + 1e-9 < std::chrono::duration<double>(options.checkDelay).count()) return;
    if (checker.joinable()) checker.join();
    DependencyHandler done = std::move(pending);
    pending = nullptr;
    if (phaseToken && !appLink.expired()) app->RemovePhaseHandler(phaseToken);
    phaseToken = 0;
    done(answer.value_or(DependencyStatus::UnavailableOther));
  }

  // Opens the file on the first event; false when events cannot be kept this run.
  bool Open() {
    if (opened) return fd >= 0;
    opened = true;
    if (file.empty()) {
      const device::DataFolderStatus folder = device::DataFolderCheck();
      if (folder.access != device::FolderAccess::Writable) return false;  // the folder's own line said so
      file = folder.path / "analytics.jsonl";
    }
    std::string why;
    fd = files::OpenForWriting(file, O_RDWR | O_APPEND | O_CREAT, 0600, &why);
    if (fd < 0) {
      log::Error(fmt::format("Analytics: cannot open {}: {}; events are not kept", file.string(), why));
      return false;
    }
    CutBrokenLastLine(fd, file);
    return true;
  }

  void Append(const std::string& line) {
    std::lock_guard lock(mutex);
    if (!Open()) return;
    // The last space of the disk is the saved progress's: events stop short of it.
    if (!files::RoomBeyondStoreReserve(fd, line.size())) {
      if (!failureSaid) {
        failureSaid = true;
        log::Error(fmt::format("Analytics: the disk of {} is nearly full; its last space is kept for the saved "
                               "progress, and events are lost until there is room",
                               file.string()));
      }
      return;
    }
    struct stat info{};
    const off_t before = ::fstat(fd, &info) == 0 ? info.st_size : -1;
    const ssize_t written = ::write(fd, line.data(), line.size());
    if (written == static_cast<ssize_t>(line.size())) return;
    const int error = written < 0 ? errno : ENOSPC;
    // Never leave the start of a line behind: cut the file back to where it was.
    if (written > 0 && before >= 0 && ::ftruncate(fd, before) != 0) {
      log::Error(fmt::format("Analytics: cannot cut a half-written line from {}", file.string()));
    }
    if (!failureSaid) {
      failureSaid = true;
      log::Error(fmt::format("Analytics: writing {} failed: {}; events are lost until it can be written",
                             file.string(), std::strerror(error)));
    }
  }
};

FileAnalyticsSdk::FileAnalyticsSdk(FileAnalyticsOptions options) : state_(std::make_unique<State>()) {
  state_->options = std::move(options);
  state_->file = state_->options.file;
}

FileAnalyticsSdk::~FileAnalyticsSdk() {
  if (state_->phaseToken && !state_->appLink.expired()) state_->app->RemovePhaseHandler(state_->phaseToken);
  {
    std::lock_guard lock(state_->mutex);
    state_->stop = true;
  }
  state_->stopping.notify_all();
  if (state_->checker.joinable()) state_->checker.join();
  if (state_->fd >= 0) {
    ::fdatasync(state_->fd);
    ::close(state_->fd);
  }
}

void FileAnalyticsSdk::CheckAndFixDependencies(DependencyHandler done) {
  State* state = state_.get();
  if (state->checker.joinable()) state->checker.join();
#ifdef __EMSCRIPTEN__
  // No worker threads in the browser: the check runs here, the answer comes with the next frame.
  const DependencyStatus status = state->Check();
  PostToMainThread([done = std::move(done), status] { done(status); });
#else
  if (App::Exists()) {
    if (state->phaseToken && !state->appLink.expired()) state->app->RemovePhaseHandler(state->phaseToken);
    state->app = &App::Current();
    state->waited = 0;
    state->answer.reset();
    state->pending = std::move(done);
    state->checker = std::thread([state] { state->answer = state->Check(); });
    auto link = std::make_shared<int>(0);
    state->appLink = link;
    state->phaseToken =
        state->app->AddPhaseHandler(FramePhase::Animation, [state, link] { state->Step(Time::unscaledDeltaTime()); });
    return;
  }
  // Without a running App the answer comes on the worker thread after the delay.
  state->checker = std::thread([state, done = std::move(done)] {
    {
      std::unique_lock lock(state->mutex);
      if (state->stopping.wait_for(lock, state->options.checkDelay, [state] { return state->stop; })) return;
    }
    done(state->Check());
  });
#endif
}

void FileAnalyticsSdk::LogEvent(const std::string& name, const std::vector<AnalyticsSdkParameter>& parameters) {
  state_->Append(AnalyticsEventLine(name, parameters) + "\n");
}

const std::filesystem::path& FileAnalyticsSdk::file() const { return state_->file; }

void FileAnalyticsSdk::Flush() {
  std::lock_guard lock(state_->mutex);
  if (state_->fd >= 0) ::fdatasync(state_->fd);
}

namespace {

struct Process {
  std::mutex mutex;
  FileAnalyticsOptions options;
  std::shared_ptr<AnalyticsSdk> sdk;
};

Process& TheProcess() {
  static Process process;
  return process;
}

}  // namespace

std::shared_ptr<AnalyticsSdk> Analytics() {
  Process& p = TheProcess();
  std::lock_guard lock(p.mutex);
  if (!p.sdk) p.sdk = std::make_shared<FileAnalyticsSdk>(p.options);
  return p.sdk;
}

void ConfigureAnalyticsSdk(const FileAnalyticsOptions& options) {
  Process& p = TheProcess();
  std::lock_guard lock(p.mutex);
  p.options = options;
  p.sdk.reset();
}

const FileAnalyticsOptions& AnalyticsSdkOptions() { return TheProcess().options; }

void InstallAnalytics(std::shared_ptr<AnalyticsSdk> sdk) {
  Process& p = TheProcess();
  std::lock_guard lock(p.mutex);
  p.sdk = std::move(sdk);
}

void ResetAnalytics() {
  Process& p = TheProcess();
  std::lock_guard lock(p.mutex);
  p.sdk.reset();
}

}  // namespace platform::sdk
