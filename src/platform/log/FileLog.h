#pragma once
// The log file (NAME.log in the data folder, named by the program): every log line, as "LEVEL
// message", appended to it. At 1 MiB the file is rotated: NAME.log becomes NAME.log.1, that one
// NAME.log.2, and the oldest is dropped, so at most three files exist. Lines are written as they come (no buffering),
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

  // Opens (or creates, 0600) `file` and adds it as a log sink; on failure writes one error line and
  // stays closed.
  explicit FileLog(const std::filesystem::path& file, std::uintmax_t rotateBytes = kRotateBytes);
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
