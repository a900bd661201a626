#pragma once
// The desktop build's command line: the engine's own flags, parsed into LaunchOptions, and the flags a
// program registers on top of them (a game's settings) with LaunchParser::Add.
//
//   platform::LaunchParser parser("mygame");
//   parser.Add({"--mode", "fast|slow", "how the game plays", [&](const std::string& v) {
//     if (v != "fast" && v != "slow") return std::string("--mode takes fast or slow");
//     mode = v;
//     return std::string();
//   }});
//   platform::ParseResult parsed = parser.Parse(args);
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct LaunchOptions {
  bool headless = false;
  bool realtime = false;
  bool offline = false;
  bool showHelp = false;
  bool showVersion = false;
  bool drawFrames = false;  // a headless run draws every frame, as a window does
  bool verbose = false;     // every log line on the terminal, not only warnings and errors
  std::optional<int> screenWidth, screenHeight;
  std::optional<float> dpi;
  std::optional<int> safeAreaTop, safeAreaBottom;
  std::optional<std::string> dataDir;
  std::optional<float> fixedDt;
  std::optional<long long> frames;
  std::optional<std::string> screenshotFile;
  std::optional<long long> screenshotFrame;
  // A film: a PNG of every Nth frame (from --screenshot-from, default 1) into a folder, named by frame.
  std::optional<long long> screenshotEvery;
  std::optional<std::string> screenshotDir;
  std::optional<long long> screenshotFrom;
  std::optional<std::string> platform;  // android | ios
  std::optional<std::string> startScene;
  // Every random choice of the run drawn from this seed (the shared generator, the device id made
  // for a new data folder): two runs with the same seed and flags play alike.
  std::optional<std::uint64_t> seed;
  // The run's sound mixed offline, frame by frame in game time: PREFIX.wav and PREFIX.csv.
  std::optional<std::string> mixTo;
};

struct ParseResult {
  LaunchOptions options;
  std::string error;  // empty when the line was understood
};

// A flag the engine does not know, registered by the program.
struct LaunchFlag {
  std::string name;   // "--mode"
  std::string value;  // what the value looks like, for the usage line and the help ("fast|slow"); empty for a switch
  std::string help;   // one line
  // Takes the value (empty for a switch); returns an error message, or an empty one when understood.
  std::function<std::string(const std::string& value)> take;
};

class LaunchParser {
 public:
  // `program` names the executable in the usage line.
  explicit LaunchParser(std::string program = "app");

  // A flag that is the engine's or already registered is refused (false, with one error line).
  bool Add(LaunchFlag flag);

  // Engine flags land in the result's options, registered ones go to their `take`; the first flag
  // that is unknown or has a bad value stops the parse with an error.
  ParseResult Parse(const std::vector<std::string>& args) const;

  std::string Usage() const;
  std::string Help() const;

 private:
  std::string program_;
  std::vector<LaunchFlag> flags_;
};

// The engine's flags alone.
ParseResult ParseLaunchOptions(const std::vector<std::string>& args);

}  // namespace platform
