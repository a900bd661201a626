#pragma once
// The log file in the data folder: every log line, as "LEVEL message", appended to quobble.log.
// At 1 MiB the file is rotated: quobble.log becomes quobble.log.1, that one quobble.log.2, and the
// oldest is dropped, so at most three files exist. Lines are written as they come (no buffering),
// so a killed process keeps everything it logged.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform::log {

class FileLog {
 public:
  static constexpr std::uintmax_t kRotateBytes = 1024 * 1024;
  static constexpr int kFileCount = 3;

  // Opens (or creates, 0600) folder/quobble.log and adds it as a log sink; on failure writes one
  // error line and stays closed.
  explicit FileLog(const std::filesystem::path& folder, std::uintmax_t rotateBytes = kRotateBytes);
  // Removes the sink and closes the file.
  ~FileLog();
  FileLog(const FileLog&) = delete;
  FileLog& operator=(const FileLog&) = delete;

  bool IsOpen() const;
  const std::filesystem::path& FilePath() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
  int token_ = 0;
};

// Hides what looks like a credential: the password of an address ("https://user:secret@host"), the
// value of secret-looking parameters ("token=...", "api_key=...", "password: ...") and
// authorization headers. Applied to every line the file log writes.
std::string RedactSecrets(std::string_view line);

}  // namespace platform::log
