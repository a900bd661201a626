#pragma once
// Shared by the store tests: a private temporary folder, a log capture and raw SQLite access that
// looks at the file the way another program would.
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "support/TempDataFolder.h"

namespace storetest {

struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    path = testing_support::MakeTempFolder("quobble-store");
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path operator/(const std::string& name) const { return path / name; }
};

struct LogCapture {
  struct Line {
    platform::log::Level level;
    std::string text;
  };
  std::vector<Line> lines;
  int token;
  LogCapture() {
    token = platform::log::AddSink([this](platform::log::Level level, std::string_view text) {
      lines.push_back({level, std::string(text)});
    });
  }
  ~LogCapture() { platform::log::RemoveSink(token); }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& line : lines) {
      if (line.level == platform::log::Level::Error) out.push_back(line.text);
    }
    return out;
  }
};

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A second connection to the file, as another program would open it.
class RawDb {
 public:
  explicit RawDb(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &db_); }
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  void Exec(const std::string& sql) { sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

  // The stored value of `key` as text, with its SQLite type name, or nullopt when there is no row.
  std::optional<std::pair<std::string, std::string>> Row(const std::string& key) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, "SELECT typeof(value), CAST(value AS TEXT) FROM kv WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<std::pair<std::string, std::string>> result;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      auto text = [&](int column) {
        const unsigned char* value = sqlite3_column_text(stmt, column);
        return value ? std::string(reinterpret_cast<const char*>(value), sqlite3_column_bytes(stmt, column)) : "";
      };
      result = std::make_pair(text(0), text(1));
    }
    sqlite3_finalize(stmt);
    return result;
  }

  int Count() {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, "SELECT count(*) FROM kv", -1, &stmt, nullptr);
    int count = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return count;
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace storetest
