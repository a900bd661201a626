#include "platform/device/Device.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <ctime>
#include <chrono>
#include <fmt/format.h>
#include <fstream>
#include <mutex>
#include <random>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/device/DataFolder.h"
#include "platform/files/SafeFiles.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

// posix_spawnp takes the environment explicitly; passing this one lets the opener see the same
// variables as the program.
extern char** environ;

namespace platform::device {
namespace {

constexpr int kMaxScreenSide = 16384;
constexpr std::size_t kMaxUrlLength = 2048;

struct DeviceState {
  std::mutex mutex;
  DeviceOptions options;
  ScreenSize windowSize{1080, 1920};
  float windowDpi = 420;
  SafeAreaInsets windowInsets;
  std::string deviceId;
  // Fresh ids (session ids) a seeded run has made so far: each takes streams of its own, so no two
  // are alike and a run with the same seed makes the same ones in the same order.
  std::uint64_t seededIdsMade = 0;
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

// Parses a whole decimal number; nothing before or after it.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  // from_chars skips no spaces and takes no plus sign, and the end check refuses trailing text, so
  // " 420", "+420" and "420px" all fail. A number too large for T fails as well.
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Splits at the first separator, so "1x2x3" fails when "2x3" is parsed as a number. Both values
// must lie between minimum and kMaxScreenSide, ends included.
std::optional<std::pair<int, int>> ParsePair(std::string_view text, char separator, int minimum) {
  auto split = text.find(separator);
  if (split == std::string_view::npos) return std::nullopt;
  auto first = ParseNumber<int>(text.substr(0, split));
  auto second = ParseNumber<int>(text.substr(split + 1));
  if (!first || !second) return std::nullopt;
  for (int value : {*first, *second}) {
    if (value < minimum || value > kMaxScreenSide) return std::nullopt;
  }
  return std::make_pair(*first, *second);
}

std::string Lowercase(std::string_view text) {
  std::string lower(text);
  // The unsigned char parameter matters: passing tolower a negative char, as non-ASCII bytes can
  // be, is undefined.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// For log lines: an address that was refused may hold anything, line breaks included.
std::string Printable(std::string_view text) {
  std::string printable;
  // Keeps at most 200 bytes and turns control characters into question marks, so a line break in
  // the text cannot split the log line.
  for (unsigned char c : text.substr(0, 200)) printable += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  return printable;
}

// Checks only the length, the dash positions and the hex digits. Either letter case passes;
// ReadOrMakeDeviceId lowers it afterwards.
bool IsUuid(const std::string& text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// The seeded streams: a new data folder's device id takes two, and every fresh id two of its own
// further on, so no fresh id repeats another or the device id.
constexpr std::uint64_t kDeviceIdStream = 0x1d00;
constexpr std::uint64_t kFreshIdStreams = 0x5e55'0000;

// Called with the state's lock held; a seeded run draws the id's bytes from `stream` and the next one.
std::string NewUuid(std::uint64_t stream) {
  std::array<unsigned char, 16> bytes{};
  if (const auto& seed = State().options.idSeed) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = static_cast<unsigned char>(random::Mix(*seed, stream + i / 8) >> (8 * (i % 8)));
#ifdef __EMSCRIPTEN__
  // The web's C library declares getrandom without providing it; getentropy asks the browser.
  } else if (::getentropy(bytes.data(), bytes.size()) != 0) {
#else
  } else if (::getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
#endif
    std::random_device device;
    for (auto& byte : bytes) byte = static_cast<unsigned char>(device());
  }
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4: random
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // the RFC 4122 variant
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += fmt::format("{:02x}", bytes[i]);
  }
  return text;
}

// Written to a temporary file, synced and renamed, so a kill leaves either no id or the whole id.
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& content) {
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  const int fd = files::OpenForWriting(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  bool written = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  written = ::fsync(fd) == 0 && written;
  ::close(fd);
  std::error_code ec;
  if (written) std::filesystem::rename(temporary, file, ec);
  if (!written || ec) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

std::string ReadOrMakeDeviceId() {
  const DataFolderStatus folder = DataFolderCheck();
  // The data folder's own line said that nothing is kept this run.
  if (folder.access == FolderAccess::Unusable) return NewUuid(kDeviceIdStream);
  const auto file = folder.path / "device_id";
  // An id is one short line; anything else there (a FIFO, a large file) is no id and never waited on.
  std::string stored = files::ReadAtMost(file, 4096).text.value_or("");
  if (const auto end = stored.find_first_of("\r\n"); end != std::string::npos) stored.resize(end);
  std::error_code ec;
  if (IsUuid(stored)) return Lowercase(stored);
  if (folder.access == FolderAccess::ReadOnly) return NewUuid(kDeviceIdStream);
  if (std::filesystem::exists(file, ec)) {
    auto aside = file;
    aside += ".invalid-" + UtcTimestamp();
    std::filesystem::rename(file, aside, ec);
    log::Warning(fmt::format("Device: {} did not hold a device id; kept it as {} and made a new id", file.string(),
                             aside.filename().string()));
  }
  std::string made = NewUuid(kDeviceIdStream);
  if (!WriteFileAtomically(file, made + "\n")) {
    log::Error(fmt::format("Device: cannot write {}; the device id will change on the next start", file.string()));
  }
  return made;
}

// Schemes a player can be sent to: web pages and the store page.
bool IsOpenableAddress(std::string_view url) {
  if (url.empty() || url.size() > kMaxUrlLength) return false;
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  std::string lower = Lowercase(url.substr(0, std::min<std::size_t>(url.size(), 9)));
  for (std::string_view prefix : {"http://", "https://", "market://"}) {
    if (lower.starts_with(prefix) && url.size() > prefix.size()) return true;
  }
  return false;
}

}  // namespace

void Configure(DeviceOptions options) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.options = std::move(options);
  state.seededIdsMade = 0;
}

// The reference stays valid for the life of the program but is handed out without the lock, so
// Configure must be finished before other threads read through it.
const DeviceOptions& Options() { return State().options; }

OsFamily Os() { return Options().os; }

std::string_view AppVersion() {
#ifdef APP_VERSION
  return APP_VERSION;
#else
  return "0.0.0";
#endif
}

const std::string& AppIdentifier() { return Options().appIdentifier; }
const std::string& DisplayName() { return Options().displayName; }

bool IsDevelopmentBuild() {
#ifdef APP_DEVELOPMENT_BUILD
  return true;
#else
  return false;
#endif
}

void SetWindowMetrics(ScreenSize size, float dpi, SafeAreaInsets insets) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.windowSize = size;
  state.windowDpi = dpi;
  state.windowInsets = insets;
}

ScreenSize Screen() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.options.screen.value_or(state.windowSize);
}

float Dpi() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.options.dpi.value_or(state.windowDpi);
}

SafeAreaInsets SafeArea() {
  // Called before locking, because Screen takes the same mutex.
  ScreenSize screen = Screen();
  auto& state = State();
  std::lock_guard lock(state.mutex);
  SafeAreaInsets insets = state.options.safeArea.value_or(state.windowInsets);
  insets.top = std::clamp(insets.top, 0, screen.height);
  // Limited to what the top band leaves: on a height of 1000, a top of 900 cuts a bottom of 300
  // down to 100. Left and right share the width the same way.
  insets.bottom = std::clamp(insets.bottom, 0, screen.height - insets.top);
  insets.left = std::clamp(insets.left, 0, screen.width);
  insets.right = std::clamp(insets.right, 0, screen.width - insets.left);
  return insets;
}

std::string DeviceId() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // The lock is held while the file is read or written, so two threads asking first at once get
  // the same id. Nothing called from here may take this mutex again.
  if (state.deviceId.empty()) state.deviceId = ReadOrMakeDeviceId();
  return state.deviceId;
}

std::string NewRandomUuid() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return NewUuid(kFreshIdStreams + 2 * state.seededIdsMade++);
}

void ForgetDeviceIdForTests() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.deviceId.clear();
}

namespace {
std::atomic<AddressOpener> opener{nullptr};
AddressOpener Opener() { return opener.load(); }
}  // namespace

void SetAddressOpener(AddressOpener chosen) { opener.store(chosen); }

OpenUrlResult OpenUrl(std::string_view url) {
  if (!IsOpenableAddress(url)) {
    log::Error(fmt::format("Device: refused to open \"{}\": only http, https and market addresses without spaces",
                           Printable(url)));
    return OpenUrlResult::Refused;
  }
  DeviceOptions options;
  {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    options = state.options;
  }
  if (options.headless) {
    log::Info(fmt::format("Device: open address {} (headless run: not opened)", url));
    return OpenUrlResult::LoggedHeadless;
  }
  if (AddressOpener opener = Opener()) {
    if (!opener(std::string(url))) {
      log::Error(fmt::format("Device: the platform did not open {}", url));
      return OpenUrlResult::Failed;
    }
    log::Info(fmt::format("Device: opened {} through the platform", url));
    return OpenUrlResult::Opened;
  }
#ifdef __EMSCRIPTEN__
  // A page has no programs to start (and its C library no posix_spawnp): only its opener opens.
  log::Error(fmt::format("Device: no way to open {} in this page", url));
  return OpenUrlResult::Failed;
#else
  std::string program = options.urlOpener;
  std::string address(url);
  std::vector<char*> argv = {program.data(), address.data(), nullptr};
  // The handler and the browser it starts talk to the terminal a lot; none of it is the game's.
  posix_spawn_file_actions_t quiet;
  ::posix_spawn_file_actions_init(&quiet);
  ::posix_spawn_file_actions_addopen(&quiet, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int error = ::posix_spawnp(&pid, program.c_str(), &quiet, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&quiet);
  if (error != 0) {
    log::Error(fmt::format("Device: cannot open {}: cannot start {} ({})", url, program, std::strerror(error)));
    return OpenUrlResult::Failed;
  }
  // The handler may outlive the wait of any frame; a detached thread reaps it so no zombie remains,
  // and says so when it could not open the address.
  std::thread([pid, address, program] {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    log::Warning(fmt::format("Device: could not open {} ({} {})", address, program,
                             WIFEXITED(status) ? fmt::format("ended with {}", WEXITSTATUS(status))
                                               : std::string("was stopped by a signal")));
  }).detach();
  log::Info(fmt::format("Device: asked {} to open {}", program, url));
  return OpenUrlResult::Opened;
#endif
}

std::optional<ScreenSize> ParseScreenSize(std::string_view text) {
  auto pair = ParsePair(text, 'x', 1);
  if (!pair) return std::nullopt;
  return ScreenSize{pair->first, pair->second};
}

std::optional<float> ParseDpi(std::string_view text) {
  auto dpi = ParseNumber<float>(text);
  // Written as a negated range so that "nan", which from_chars accepts, is refused: each
  // comparison with it is false.
  if (!dpi || !(*dpi >= 1.0f && *dpi <= 5000.0f)) return std::nullopt;
  return dpi;
}

std::optional<SafeAreaInsets> ParseSafeArea(std::string_view text) {
  // Zero is allowed here, unlike for a screen side. "80,40" means top 80 and bottom 40; the side
  // bands stay 0.
  auto pair = ParsePair(text, ',', 0);
  if (!pair) return std::nullopt;
  return SafeAreaInsets{pair->first, pair->second, 0, 0};
}

std::optional<OsFamily> ParsePlatform(std::string_view text) {
  std::string lower = Lowercase(text);
  if (lower == "android") return OsFamily::Android;
  if (lower == "ios") return OsFamily::Ios;
  return std::nullopt;
}

}  // namespace platform::device
