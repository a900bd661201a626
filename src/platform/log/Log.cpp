#include "platform/log/Log.h"

#include "platform/log/FileLog.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace platform::log {
namespace {

struct SinkEntry {
  int token;
  Sink sink;
};

struct LogState {
  std::mutex mutex;
  std::vector<SinkEntry> sinks;
  int nextToken = 1;
  bool stderrEnabled = true;
  Level stderrLowest = Level::Info;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LevelName(Level level) {
  switch (level) {
    case Level::Info: return "INFO";
    case Level::Warning: return "WARNING";
    case Level::Error: return "ERROR";
  }
  return "INFO";
}

namespace {

void WriteLine(Level level, std::string_view message, bool onTerminal) {
  auto& state = State();
  std::vector<SinkEntry> sinks;
  {
    std::lock_guard lock(state.mutex);
    if (state.stderrEnabled && (onTerminal || level >= state.stderrLowest)) {
      // The same redaction as the log file, so a secret shows on neither.
      const std::string line = RedactSecrets(message);
      std::fprintf(stderr, "%s %s\n", LevelName(level), line.c_str());
    }
    sinks = state.sinks;
  }
  for (auto& entry : sinks) entry.sink(level, message);
}

}  // namespace

void Write(Level level, std::string_view message) { WriteLine(level, message, false); }

void Notice(std::string_view message) { WriteLine(Level::Info, message, true); }

int AddSink(Sink sink) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  int token = state.nextToken++;
  state.sinks.push_back({token, std::move(sink)});
  return token;
}

void RemoveSink(int token) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  std::erase_if(state.sinks, [token](const SinkEntry& e) { return e.token == token; });
}

void SetStderrEnabled(bool enabled) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.stderrEnabled = enabled;
}

void SetStderrLevel(Level lowest) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.stderrLowest = lowest;
}

}  // namespace platform::log
