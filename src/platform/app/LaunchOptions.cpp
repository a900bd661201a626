#include "platform/app/LaunchOptions.h"

#include <charconv>
#include <functional>
#include <map>

namespace platform {
namespace {

bool ParseInt(const std::string& text, long long& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}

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

bool ParsePair(const std::string& text, char separator, long long& a, long long& b) {
  size_t at = text.find(separator);
  if (at == std::string::npos) return false;
  return ParseInt(text.substr(0, at), a) && ParseInt(text.substr(at + 1), b);
}

bool OneOf(const std::string& v, std::initializer_list<const char*> allowed) {
  for (const char* a : allowed)
    if (v == a) return true;
  return false;
}

}  // namespace

const char* LaunchUsage() {
  return "usage: quobble [--headless] [--screen WxH] [--dpi N] [--safe-area TOP,BOTTOM] [--data-dir DIR]\n"
         "               [--env local|development|production] [--config-url-prefix URL] [--offline]\n"
         "               [--fixed-dt S] [--frames N] [--realtime] [--screenshot FILE [--at-frame N]]\n"
         "               [--opened-from-notification TITLE] [--platform android|ios]\n"
         "               [--ads fill|nofill|fail-display|editor] [--start-scene NAME] [--version] [--help]";
}

const char* LaunchHelp() {
  return "  --headless                 run without a window (fixed time step)\n"
         "  --screen WxH               simulated screen size in pixels (default 1080x1920, window 540x960)\n"
         "  --dpi N                    simulated dots per inch\n"
         "  --safe-area TOP,BOTTOM     unsafe bands at the top and bottom, in pixels\n"
         "  --data-dir DIR             where the store, the log and the other data live\n"
         "  --env ENV                  local, development or production configuration\n"
         "  --config-url-prefix URL    the configuration host's base address\n"
         "  --offline                  behave as if no network were reachable\n"
         "  --fixed-dt S               seconds per frame (headless default 1/60)\n"
         "  --frames N                 stop after N frames\n"
         "  --realtime                 pace a headless run to the wall clock\n"
         "  --screenshot FILE          write a PNG of the frame given by --at-frame (default: the last)\n"
         "  --at-frame N               the frame for --screenshot\n"
         "  --opened-from-notification TITLE  start as if a notification with this title was tapped\n"
         "  --platform P               android (default) or ios behaviour\n"
         "  --ads MODE                 rewarded ads: the simulated network fills (fill, the default), has no ad\n"
         "                             (nofill) or fails every show (fail-display); editor: Complete/Skip\n"
         "  --start-scene NAME         start in this scene (Game: the development wiring)\n"
         "  --version                  print the version and exit\n"
         "  --help                     print this help and exit\n";
}

ParseResult ParseLaunchOptions(const std::vector<std::string>& args) {
  ParseResult r;
  LaunchOptions& o = r.options;
  auto fail = [&](const std::string& message) {
    r.error = message;
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--realtime") {
      o.realtime = true;
    } else if (flag == "--offline") {
      o.offline = true;
    } else if (flag == "--help" || flag == "-h") {
      o.showHelp = true;
    } else if (flag == "--version") {
      o.showVersion = true;
    } else if (flag == "--screen") {
      long long w, h;
      if (!value(v) || !ParsePair(v, 'x', w, h) || w <= 0 || h <= 0 || w > 16384 || h > 16384)
        return fail("--screen takes WxH, e.g. 1080x1920");
      o.screenWidth = static_cast<int>(w);
      o.screenHeight = static_cast<int>(h);
    } else if (flag == "--dpi") {
      float d;
      if (!value(v) || !ParseFloat(v, d) || d <= 0) return fail("--dpi takes a positive number");
      o.dpi = d;
    } else if (flag == "--safe-area") {
      long long top, bottom;
      if (!value(v) || !ParsePair(v, ',', top, bottom) || top < 0 || bottom < 0)
        return fail("--safe-area takes TOP,BOTTOM in pixels, e.g. 96,48");
      o.safeAreaTop = static_cast<int>(top);
      o.safeAreaBottom = static_cast<int>(bottom);
    } else if (flag == "--data-dir") {
      if (!value(v) || v.empty()) return fail("--data-dir takes a folder");
      o.dataDir = v;
    } else if (flag == "--env") {
      if (!value(v) || !OneOf(v, {"local", "development", "production"}))
        return fail("--env takes local, development or production");
      o.environment = v;
    } else if (flag == "--config-url-prefix") {
      if (!value(v) || v.empty()) return fail("--config-url-prefix takes an address");
      o.configUrlPrefix = v;
    } else if (flag == "--fixed-dt") {
      float d;
      if (!value(v) || !ParseFloat(v, d) || d <= 0 || d > 1) return fail("--fixed-dt takes seconds in (0, 1]");
      o.fixedDt = d;
    } else if (flag == "--frames") {
      long long n;
      if (!value(v) || !ParseInt(v, n) || n < 0) return fail("--frames takes a whole number");
      o.frames = n;
    } else if (flag == "--screenshot") {
      if (!value(v) || v.empty()) return fail("--screenshot takes a file name");
      o.screenshotFile = v;
    } else if (flag == "--at-frame") {
      long long n;
      if (!value(v) || !ParseInt(v, n) || n < 1) return fail("--at-frame takes a frame number from 1");
      o.screenshotFrame = n;
    } else if (flag == "--opened-from-notification") {
      if (!value(v)) return fail("--opened-from-notification takes a title");
      o.openedFromNotification = v;
    } else if (flag == "--platform") {
      if (!value(v) || !OneOf(v, {"android", "ios"})) return fail("--platform takes android or ios");
      o.platform = v;
    } else if (flag == "--ads") {
      if (!value(v) || !OneOf(v, {"fill", "nofill", "fail-display", "editor"}))
        return fail("--ads takes fill, nofill, fail-display or editor");
      o.ads = v;
    } else if (flag == "--start-scene") {
      if (!value(v) || v.empty()) return fail("--start-scene takes a scene name");
      o.startScene = v;
    } else {
      return fail("unknown option " + flag);
    }
  }
  if (o.screenshotFrame && !o.screenshotFile) return fail("--at-frame goes with --screenshot");
  return r;
}

}  // namespace platform
