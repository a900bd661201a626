#include "platform/log/FileLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <array>
#include <cctype>
#include <fmt/format.h>
#include <mutex>
#include <system_error>

#include "platform/files/SafeFiles.h"
#include "platform/log/Log.h"

namespace platform::log {

constexpr const char* kKeptForTheStore = "the disk is nearly full; its last space is kept for the saved progress";

struct FileLog::State {
  std::mutex mutex;
  std::filesystem::path file;
  std::uintmax_t rotateBytes = kRotateBytes;
  std::uintmax_t size = 0;
  int fd = -1;

  ~State() {
    if (fd >= 0) ::close(fd);
  }

  std::string openFailure;

  bool Open() {
    fd = files::OpenForWriting(file, O_WRONLY | O_CREAT | O_APPEND, 0600, &openFailure);
    if (fd < 0) return false;
    struct stat info {};
    size = ::fstat(fd, &info) == 0 ? static_cast<std::uintmax_t>(info.st_size) : 0;
    return true;
  }

  void Rotate() {
    ::close(fd);
    fd = -1;
    std::error_code ec;
    for (int i = kFileCount - 1; i >= 1; --i) {
      std::filesystem::path from = file;
      if (i > 1) from += "." + std::to_string(i - 1);
      std::filesystem::path to = file;
      to += "." + std::to_string(i);
      std::filesystem::rename(from, to, ec);
    }
    Open();
  }

  // Whether the last line could not be written (said once per run; the next line that can be written
  // says how many were lost).
  bool failing = false;
  bool reported = false;
  int lost = 0;

  void Write(Level level, std::string_view message) {
    std::string line = fmt::format("{} {}", LevelName(level), RedactSecrets(message));
    // One message, one line.
    for (char& c : line) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    line += '\n';
    std::string failure;
    {
      std::lock_guard lock(mutex);
      if (fd < 0) return;
      if (size > 0 && size + line.size() > rotateBytes) Rotate();
      if (fd < 0) return;
      if (failing) {
        if (!files::RoomBeyondStoreReserve(fd, line.size() + 80)) {
          ++lost;
          return;
        }
        const std::string note = fmt::format("{} Log: {} lines could not be written to this file\n",
                                             LevelName(Level::Warning), lost);
        if (!WriteAll(note)) {
          ++lost;
          return;
        }
        failing = false;
        lost = 0;
      }
      // The last space of the disk is the saved progress's: the log stops short of it.
      const bool room = files::RoomBeyondStoreReserve(fd, line.size());
      if (!room || !WriteAll(line)) {
        // Said once per run: on a disk that is nearly full, space comes and goes with other files.
        if (!reported) failure = room ? std::strerror(errno) : kKeptForTheStore;
        reported = true;
        failing = true;
        lost = 1;
      }
    }
    // Said once, outside the lock: this sink sees the line too, and drops it.
    if (!failure.empty()) {
      log::Error(fmt::format("Log: cannot write to {} ({}); lines go to stderr only until it works again",
                             file.string(), failure));
    }
  }

  // A line that is cut short is ended, so the next starts on a line of its own.
  bool WriteAll(const std::string& text) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n > 0) size += static_cast<std::uintmax_t>(n);
    if (n == static_cast<ssize_t>(text.size())) return true;
    const int error = n < 0 ? errno : ENOSPC;
    if (n > 0 && ::write(fd, "\n", 1) == 1) ++size;
    errno = error;
    return false;
  }
};

FileLog::FileLog(const std::filesystem::path& file, std::uintmax_t rotateBytes) : state_(std::make_shared<State>()) {
  state_->file = file;
  state_->rotateBytes = rotateBytes;
  if (!state_->Open()) {
    Error(fmt::format("Log: cannot open {} ({}); lines go to stderr only", state_->file.string(), state_->openFailure));
    return;
  }
  token_ = AddSink([state = state_](Level level, std::string_view message) { state->Write(level, message); });
}

FileLog::~FileLog() {
  if (token_) RemoveSink(token_);
}

bool FileLog::IsOpen() const {
  std::lock_guard lock(state_->mutex);
  return state_->fd >= 0;
}

const std::filesystem::path& FileLog::FilePath() const { return state_->file; }

namespace {

constexpr std::array<std::string_view, 14> kSecretNames = {
    "password", "passwd",    "pwd", "secret",  "token",        "apikey", "key",
    "auth",     "credential", "signature", "sig", "session", "authorization", "cookie"};

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'; }

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// A parameter name is secret-looking when it is, or ends in, one of the names above
// ("access_token", "x-api-key", "client_secret", "dev_key").
bool IsSecretName(std::string_view name) {
  std::string lower = Lower(name);
  for (std::string_view secret : kSecretNames) {
    if (lower == secret) return true;
    if (lower.size() > secret.size() && lower.ends_with(secret)) {
      char before = lower[lower.size() - secret.size() - 1];
      if (before == '_' || before == '-' || before == '.') return true;
    }
  }
  return false;
}

bool IsValueEnd(char c) { return c == '&' || c == ' ' || c == ',' || c == ';' || c == '"' || c == '\'' || c == '\t'; }

// "scheme://user:password@host" -> "scheme://user:***@host".
void RedactUserInfo(std::string& line) {
  std::size_t at = 0;
  while ((at = line.find("://", at)) != std::string::npos) {
    std::size_t start = at + 3;
    std::size_t end = start;
    while (end < line.size() && line[end] != '/' && line[end] != ' ' && line[end] != '@') ++end;
    if (end < line.size() && line[end] == '@') {
      std::size_t colon = line.find(':', start);
      if (colon != std::string::npos && colon < end) line.replace(colon + 1, end - colon - 1, "***");
    }
    at = start;
  }
}

// Where the value after position `at` begins: spaces skipped, and for a header the word "Bearer" or
// "Basic" too, so that it is hidden together with the credential.
std::size_t ValueStart(const std::string& line, std::size_t at) {
  while (at < line.size() && line[at] == ' ') ++at;
  std::size_t word = at;
  while (word < line.size() && std::isalpha(static_cast<unsigned char>(line[word]))) ++word;
  std::string scheme = Lower(std::string_view(line).substr(at, word - at));
  if ((scheme == "bearer" || scheme == "basic") && word < line.size() && line[word] == ' ') return word + 1;
  return at;
}

// "name=value", "name: value" and "\"name\":\"value\"" with a secret-looking name -> the value as "***".
void RedactParameters(std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '=' && line[i] != ':') continue;
    std::size_t nameEnd = i;
    bool quotedName = nameEnd > 0 && line[nameEnd - 1] == '"';
    if (quotedName) --nameEnd;
    std::size_t nameStart = nameEnd;
    while (nameStart > 0 && IsNameChar(line[nameStart - 1])) --nameStart;
    if (nameStart == nameEnd || (quotedName && (nameStart == 0 || line[nameStart - 1] != '"'))) continue;
    if (!IsSecretName(std::string_view(line).substr(nameStart, nameEnd - nameStart))) continue;
    if (line[i] == ':' && line.compare(i + 1, 2, "//") == 0) continue;  // a scheme, not a header
    std::size_t valueStart = ValueStart(line, i + 1);
    std::size_t valueEnd;
    if (valueStart < line.size() && line[valueStart] == '"') {
      ++valueStart;
      valueEnd = std::min(line.find('"', valueStart), line.size());
    } else {
      valueEnd = valueStart;
      while (valueEnd < line.size() && !IsValueEnd(line[valueEnd])) ++valueEnd;
    }
    if (valueEnd == valueStart) continue;
    line.replace(valueStart, valueEnd - valueStart, "***");
    i = valueStart + 2;
  }
}

}  // namespace

std::string RedactSecrets(std::string_view message) {
  std::string line(message);
  RedactUserInfo(line);
  RedactParameters(line);
  return line;
}

}  // namespace platform::log
