#pragma once
// The engine's log: one line per message at information, warning or error level.
// Lines go to every registered sink; stderr is one sink, the data folder's file another.
#include <functional>
#include <string>
#include <string_view>

namespace platform::log {

enum class Level { Info, Warning, Error };

const char* LevelName(Level level);

void Write(Level level, std::string_view message);
inline void Info(std::string_view message) { Write(Level::Info, message); }
inline void Warning(std::string_view message) { Write(Level::Warning, message); }
inline void Error(std::string_view message) { Write(Level::Error, message); }
// An information line the person at the terminal needs (where the data folder is): shown on the
// terminal whatever its level.
void Notice(std::string_view message);

using Sink = std::function<void(Level, std::string_view)>;
// Returns a token for RemoveSink.
int AddSink(Sink sink);
void RemoveSink(int token);

// The stderr sink is on by default; tests and benchmarks may silence it.
void SetStderrEnabled(bool enabled);
// The lowest level the stderr sink shows (default: every level). A program that keeps a log file
// shows warnings and errors only, unless asked to be verbose.
void SetStderrLevel(Level lowest);

}  // namespace platform::log
