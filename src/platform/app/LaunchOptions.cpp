/*
 * Turns a program's command-line words into a LaunchOptions record or one error message, and
 * writes the matching usage and help text. LaunchParser::Parse walks the words, offers each flag
 * first to the engine's own chain in TakeEngineFlag and then to the flags a program added, and
 * checks at the end which flags need one another. A program's flags therefore have to be added
 * before Parse, Usage or Help runs. The texts come from separate tables, so a new engine flag
 * needs a branch in the chain, an entry in the name list and a row in the help table.
 */
#include "platform/app/LaunchOptions.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "platform/log/Log.h"

namespace platform {
namespace {

// The whole text must be the number: for "12x" from_chars stops at the x, p falls short of the end
// and the result is false. Empty text, a leading plus or space, and a number too large for long
// long fail as well. A minus sign is accepted, so callers check the range themselves.
bool ParseInt(const std::string& text, long long& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}

// Covers the full 64-bit range, which ParseInt cannot. from_chars takes no minus sign for an
// unsigned type, so "-1" fails instead of wrapping round to a huge number.
bool ParseUnsigned(const std::string& text, std::uint64_t& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && p == text.data() + text.size();
}

// stof throws on text that is no number or is out of range, and the catch turns both into false.
// It also stops quietly at the first character it cannot use, hence the comparison with `used`:
// "1.5x" uses 3 of 4 characters and is refused.
bool ParseFloat(const std::string& text, float& out) {
  if (text.empty()) return false;
  try {
    size_t used = 0;
    out = std::stof(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

// The smallest screen the game's layouts are made for; the game is portrait.
constexpr long long kMinScreenWidth = 320, kMinScreenHeight = 480;

// Splits at the first separator, and both halves must be whole numbers: "1080x1920" gives 1080 and
// 1920, while "1x2x3" fails because "2x3" is no number. `a` may already be written when the second
// half fails, so use the outputs only after true.
bool ParsePair(const std::string& text, char separator, long long& a, long long& b) {
  size_t at = text.find(separator);
  if (at == std::string::npos) return false;
  return ParseInt(text.substr(0, at), a) && ParseInt(text.substr(at + 1), b);
}

// A null `usage` keeps a flag out of the usage line but not out of the help; it marks a flag that
// a neighbouring row's usage text already shows, as --at-frame is shown with --screenshot.
struct FlagText {
  const char* usage;  // the flag as the usage line shows it
  const char* name;   // the flag as the help shows it, with its value
  const char* help;
};

// The engine's flags, in the order the usage line and the help list them; --version and --help come
// after the program's own flags.
constexpr FlagText kEngineFlags[] = {
    {"--headless", "--headless", "run without a window (fixed time step)"},
    {"--screen WxH", "--screen WxH",
     "simulated screen size in pixels (default 1080x1920); portrait, at least 320x480"},
    {"--dpi N", "--dpi N", "simulated dots per inch"},
    {"--safe-area TOP,BOTTOM", "--safe-area TOP,BOTTOM", "unsafe bands at the top and bottom, in pixels"},
    {"--data-dir DIR", "--data-dir DIR", "where the store, the log and the other data live"},
    {"--offline", "--offline", "behave as if no network were reachable"},
    {"--fixed-dt S", "--fixed-dt S", "seconds per frame (headless default 1/60)"},
    {"--frames N", "--frames N", "stop after N frames, N from 1 (without it: until closed)"},
    {"--realtime", "--realtime", "pace a headless run to the wall clock"},
    {"--draw-frames", "--draw-frames", "draw every frame of a headless run, as a window does"},
    {"--screenshot FILE [--at-frame N]", "--screenshot FILE",
     "write a PNG of the frame given by --at-frame (default: the last)"},
    {nullptr, "--at-frame N", "the frame for --screenshot"},
    {"--screenshot-every N --screenshot-dir DIR", "--screenshot-every N",
     "film: a PNG of every Nth frame into DIR (frame-000123.png)"},
    {nullptr, "--screenshot-dir DIR", "the folder for --screenshot-every (made if missing)"},
    {nullptr, "--screenshot-from N", "the first frame filmed (default 1)"},
    {"--platform android|ios", "--platform P", "android (default) or ios behaviour"},
    {"--start-scene NAME", "--start-scene NAME", "start in this scene"},
    {"--seed N", "--seed N", "draw every random choice from seed N (0 to 2^64-1): runs repeat exactly"},
    {"--verbose", "--verbose", "every log line on the terminal (otherwise warnings and errors; all in the log file)"},
    {"--mix-to PREFIX", "--mix-to PREFIX",
     "headless: mix the run's sound in game time into PREFIX.wav, loudness blocks in PREFIX.csv"},
};
// `usage` must not be null in these rows: Usage() makes a string of each without the check it
// applies to the engine's table.
constexpr FlagText kClosingFlags[] = {
    {"--version", "--version", "print the version and exit"},
    {"--help", "--help", "print this help and exit"},
};
// The names a program may not register. Parse asks the engine first, so a program's flag of the
// same name would never be reached. Keep this in step with the branches of TakeEngineFlag; "-h"
// stands here although the help does not list it.
constexpr const char* kEngineFlagNames[] = {"--headless", "--realtime", "--offline", "--help", "-h",
                                            "--version", "--screen", "--dpi", "--safe-area", "--data-dir",
                                            "--fixed-dt", "--frames", "--screenshot", "--at-frame",
                                            "--screenshot-every", "--screenshot-dir", "--screenshot-from",
                                            "--platform", "--start-scene", "--seed", "--draw-frames",
                                            "--verbose", "--mix-to"};

// Each entry is compared with a std::string, so the characters are compared and not the pointers.
bool IsEngineFlag(const std::string& name) {
  return std::find(std::begin(kEngineFlagNames), std::end(kEngineFlagNames), name) != std::end(kEngineFlagNames);
}

// An empty `value` means the flag takes none, the same test Parse uses to decide whether to read a
// word.
std::string Joined(const std::string& name, const std::string& value) {
  return value.empty() ? name : name + " " + value;
}

// Pads the name to 27 characters so the help texts line up: "--dpi N" has 7 and gets 20 spaces. A
// name of 27 or more pushes its help text right, after two spaces.
void AppendHelpLine(std::string& out, const std::string& name, const std::string& help) {
  constexpr size_t kColumn = 27;
  out += "  " + name;
  out += name.size() < kColumn ? std::string(kColumn - name.size(), ' ') : std::string("  ");
  out += help + "\n";
}

// Engine flag `flag` (and its value, read through `value`) into `o`. Returns nullopt when the flag
// is not the engine's, else the error message (empty when understood).
std::optional<std::string> TakeEngineFlag(const std::string& flag, LaunchOptions& o,
                                          const std::function<bool(std::string&)>& value) {
  // Filled by `value(v)`, which stands first in each condition that needs it: the || chain then
  // stops before v or the numbers parsed from it are read if no word was there. Each branch calls
  // it once at most, so a flag uses up at most one further word.
  std::string v;
  if (flag == "--headless") {
    o.headless = true;
  } else if (flag == "--realtime") {
    o.realtime = true;
  } else if (flag == "--draw-frames") {
    o.drawFrames = true;
  } else if (flag == "--verbose") {
    o.verbose = true;
  } else if (flag == "--offline") {
    o.offline = true;
  } else if (flag == "--help" || flag == "-h") {
    o.showHelp = true;
  } else if (flag == "--version") {
    o.showVersion = true;
  } else if (flag == "--screen") {
    long long w, h;
    // The upper limit also keeps the casts to int below within range.
    if (!value(v) || !ParsePair(v, 'x', w, h) || w <= 0 || h <= 0 || w > 16384 || h > 16384)
      return "--screen takes WxH, e.g. 1080x1920";
    // Tested before the minimum size, so 1920x1080 is told about its orientation. A square such as
    // 480x480 passes both tests.
    if (w > h) return fmt::format("--screen {} is wider than tall; the screen is portrait, e.g. 1080x1920", v);
    if (w < kMinScreenWidth || h < kMinScreenHeight)
      return fmt::format("--screen {} is smaller than a phone's screen; at least {}x{}", v, kMinScreenWidth,
                         kMinScreenHeight);
    o.screenWidth = static_cast<int>(w);
    o.screenHeight = static_cast<int>(h);
  } else if (flag == "--dpi") {
    float d;
    if (!value(v) || !ParseFloat(v, d) || d <= 0) return "--dpi takes a positive number";
    o.dpi = d;
  } else if (flag == "--safe-area") {
    long long top, bottom;
    if (!value(v) || !ParsePair(v, ',', top, bottom) || top < 0 || bottom < 0)
      return "--safe-area takes TOP,BOTTOM in pixels, e.g. 96,48";
    o.safeAreaTop = static_cast<int>(top);
    o.safeAreaBottom = static_cast<int>(bottom);
  } else if (flag == "--data-dir") {
    // An empty word on the command line counts as a value for `value`, so emptiness needs its own
    // test here and in the other branches that take free text.
    if (!value(v) || v.empty()) return "--data-dir takes a folder";
    o.dataDir = v;
  } else if (flag == "--fixed-dt") {
    float d;
    if (!value(v) || !ParseFloat(v, d) || d <= 0 || d > 1) return "--fixed-dt takes seconds in (0, 1]";
    o.fixedDt = d;
  } else if (flag == "--frames") {
    long long n;
    if (!value(v) || !ParseInt(v, n) || n < 1)
      return "--frames takes a number of frames from 1; leave it out to run until the window closes";
    o.frames = n;
  } else if (flag == "--screenshot") {
    if (!value(v) || v.empty()) return "--screenshot takes a file name";
    o.screenshotFile = v;
  } else if (flag == "--at-frame") {
    long long n;
    if (!value(v) || !ParseInt(v, n) || n < 1) return "--at-frame takes a frame number from 1";
    o.screenshotFrame = n;
  } else if (flag == "--screenshot-every") {
    long long n;
    if (!value(v) || !ParseInt(v, n) || n < 1) return "--screenshot-every takes a number of frames from 1";
    o.screenshotEvery = n;
  } else if (flag == "--screenshot-dir") {
    if (!value(v) || v.empty()) return "--screenshot-dir takes a folder";
    o.screenshotDir = v;
  } else if (flag == "--screenshot-from") {
    long long n;
    if (!value(v) || !ParseInt(v, n) || n < 1) return "--screenshot-from takes a frame number from 1";
    o.screenshotFrom = n;
  } else if (flag == "--platform") {
    if (!value(v) || (v != "android" && v != "ios")) return "--platform takes android or ios";
    o.platform = v;
  } else if (flag == "--seed") {
    std::uint64_t n = 0;
    if (!value(v) || !ParseUnsigned(v, n)) return "--seed takes a whole number from 0 to 18446744073709551615";
    o.seed = n;
  } else if (flag == "--mix-to") {
    if (!value(v) || v.empty()) return "--mix-to takes a file name without its extension";
    o.mixTo = v;
  } else if (flag == "--start-scene") {
    if (!value(v) || v.empty()) return "--start-scene takes a scene name";
    o.startScene = v;
  } else {
    // Distinct from the empty string below: nullopt sends Parse on to the program's own flags,
    // while an empty string says the flag was dealt with.
    return std::nullopt;
  }
  return std::string();
}

}  // namespace

LaunchParser::LaunchParser(std::string program) : program_(std::move(program)) {}

// Refuses a name already in use, a name without the leading "--" and a flag without a `take`
// function; the refusal is logged and the parser stays as it was. The dashes matter because Parse
// recognises a missing value by the next word starting with them.
bool LaunchParser::Add(LaunchFlag flag) {
  const bool taken = IsEngineFlag(flag.name) ||
                     std::any_of(flags_.begin(), flags_.end(), [&](const LaunchFlag& f) { return f.name == flag.name; });
  if (taken || flag.name.rfind("--", 0) != 0 || !flag.take) {
    log::Error(fmt::format("Launch options: the flag \"{}\" is taken or malformed; not added", flag.name));
    return false;
  }
  flags_.push_back(std::move(flag));
  return true;
}

// Stops at the first bad word; `options` then holds what was read before it, so look at `error`
// first. --help and --version merely set their fields, and the words after them are still checked.
ParseResult LaunchParser::Parse(const std::vector<std::string>& args) const {
  ParseResult r;
  for (size_t i = 0; i < args.size(); ++i) {
    // Bound to the flag's own word, so it still names the flag in messages after `value` has moved
    // `i`.
    const std::string& flag = args[i];
    // A value is the next word unless that is missing or is a flag itself (`--data-dir --offline`).
    bool missing = false;
    auto value = [&](std::string& out) {
      // A single dash does not count as a flag here, so "--safe-area -5,0" reaches the range check
      // and gets that flag's own message.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        missing = true;
        return false;
      }
      // Moves `i` onto the value, and the loop's own step then goes past it to the next flag.
      out = args[++i];
      return true;
    };
    std::optional<std::string> error = TakeEngineFlag(flag, r.options, value);
    // Comes before `error` is looked at, because the branch has also returned its format message:
    // a bare "--dpi" should read "needs a value", not "takes a positive number".
    if (missing) {
      r.error = flag + " needs a value";
      return r;
    }
    if (!error) {
      auto registered = std::find_if(flags_.begin(), flags_.end(), [&](const LaunchFlag& f) { return f.name == flag; });
      if (registered == flags_.end()) {
        r.error = "unknown option " + flag;
        return r;
      }
      std::string v;
      // A flag without a value skips the read and passes an empty string to `take`. A stray word
      // after it is then handled as a flag and reported as unknown.
      if (!registered->value.empty() && !value(v)) {
        r.error = flag + " needs a value";
        return r;
      }
      error = registered->take(v);
    }
    if (!error->empty()) {
      r.error = *error;
      return r;
    }
  }
  // These pairings wait until all words are read, so the flags may come in either order. Each
  // failing check overwrites `error`, so with several the last one is reported.
  if (r.options.screenshotFrame && !r.options.screenshotFile) r.error = "--at-frame goes with --screenshot";
  // Unequal means exactly one of the two was given; both or neither is fine.
  if (r.options.screenshotEvery.has_value() != r.options.screenshotDir.has_value())
    r.error = "--screenshot-every and --screenshot-dir go together";
  if (r.options.mixTo && !r.options.headless) r.error = "--mix-to goes with --headless";
  if (r.options.screenshotFrom && !r.options.screenshotEvery) r.error = "--screenshot-from goes with --screenshot-every";
  return r;
}

// Wraps between flags, never inside one, and indents further lines to the width of the lead: for a
// program called "app" that is 11 columns.
std::string LaunchParser::Usage() const {
  std::vector<std::string> parts;
  for (const FlagText& f : kEngineFlags)
    if (f.usage) parts.push_back(f.usage);
  for (const LaunchFlag& f : flags_) parts.push_back(Joined(f.name, f.value));
  for (const FlagText& f : kClosingFlags) parts.push_back(f.usage);

  constexpr size_t kWidth = 104;
  const std::string lead = "usage: " + program_ + " ";
  const std::string indent(lead.size(), ' ');
  std::string out = lead;
  size_t lineLength = lead.size();
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string part = "[" + parts[i] + "]";
    // The first test asks whether the line already holds a part, so a part too long for the width
    // goes on a line of its own without an empty line before it. It works for later lines too
    // because the indent is as long as the lead. The extra 1 is the space between parts.
    if (lineLength > lead.size() && lineLength + 1 + part.size() > kWidth) {
      out += "\n" + indent;
      lineLength = indent.size();
    } else if (lineLength > lead.size()) {
      out += " ";
      ++lineLength;
    }
    out += part;
    lineLength += part.size();
  }
  return out;
}

std::string LaunchParser::Help() const {
  std::string out;
  for (const FlagText& f : kEngineFlags) AppendHelpLine(out, f.name, f.help);
  for (const LaunchFlag& f : flags_) AppendHelpLine(out, Joined(f.name, f.value), f.help);
  for (const FlagText& f : kClosingFlags) AppendHelpLine(out, f.name, f.help);
  return out;
}

// A parser with no program flags, so a flag outside the engine's set is an unknown option.
ParseResult ParseLaunchOptions(const std::vector<std::string>& args) { return LaunchParser().Parse(args); }

}  // namespace platform
