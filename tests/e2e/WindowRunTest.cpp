// The real binary in a window, on an X server of the test's own (Xvfb at 1366 x 768, the size of a
// small laptop): the window opens at the largest upright size that fits and is centred, a picture run
// writes the simulated screen's size and ends after its frame, and the ways a window is closed (the
// X server killing the connection, a stop signal) end with 0 and the store's journal folded in.
#include <gtest/gtest.h>
#include <signal.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

bool OnPath(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

pid_t Spawn(const std::vector<std::string>& args, const std::string& display, const fs::path& err) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("SDL_VIDEODRIVER");
    // Under the leak checker, a real window's X and OpenGL driver libraries (loaded and unloaded by
    // SDL at run time) leave allocations no stack can name; our own code's leaks are checked by the
    // headless runs, so the windowed game runs without the leak check.
    if (const char* asan = std::getenv("ASAN_OPTIONS")) {
      const std::string options = std::string(asan) + ":detect_leaks=0";
      ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    }
    if (!err.empty()) {
      std::FILE* f = std::freopen(err.c_str(), "w", stderr);
      (void)f;
    }
    std::FILE* out = std::freopen("/dev/null", "w", stdout);
    (void)out;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return child;
}

// The exit code, or -1 when the process had not ended within `limit` (it is then killed) or died of
// a signal.
int Wait(pid_t child, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(20ms);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The width and height a PNG file's header gives.
std::pair<int, int> PngSize(const fs::path& file) {
  const std::string bytes = ReadFile(file);
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto word = [&](size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  return {static_cast<int>(word(16)), static_cast<int>(word(20))};
}

class WindowRunTest : public ::testing::Test {
 protected:
  void SetUp() override { StartServer("1366x768"); }

  // An X server of the test's own at `size`, with openbox managing its windows when asked.
  void StartServer(const std::string& size, bool windowManager = false) {
    if (!OnPath("Xvfb") || !OnPath("xwininfo")) GTEST_SKIP() << "Xvfb and xwininfo are needed";
    if (windowManager && (!OnPath("openbox") || !OnPath("xprop")))
      GTEST_SKIP() << "openbox and xprop are needed (scripts/setup installs them)";
    base = testing_support::MakeTempFolder("quobble-window");
    // The server takes a display number nobody holds and says which once it accepts connections.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    server = ::fork();
    if (server == 0) {
      ::close(ready[0]);
      std::FILE* f = std::freopen((base / "xvfb.txt").c_str(), "w", stderr);
      (void)f;
      const std::string fd = std::to_string(ready[1]), screen = size + "x24";
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(ready[1]);
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
      if (::poll(&wait, 1, 100) <= 0) continue;
      char c[16];
      const ssize_t n = ::read(ready[0], c, sizeof c);
      if (n <= 0) break;
      number.append(c, static_cast<size_t>(n));
    }
    ::close(ready[0]);
    if (number.find('\n') != std::string::npos) display = ":" + number.substr(0, number.find('\n'));
    ASSERT_FALSE(display.empty()) << "no X server could be started";
    if (windowManager) {
      manager = Spawn({"/usr/bin/env", "openbox"}, display, base / "openbox.txt");
      // Managing once it has put its check window on the root.
      const auto until = std::chrono::steady_clock::now() + 10s;
      while (std::chrono::steady_clock::now() < until &&
             Output("DISPLAY=" + display + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") ==
                 std::string::npos)
        std::this_thread::sleep_for(20ms);
      ASSERT_NE(Output("DISPLAY=" + display + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id"),
                std::string::npos)
          << "openbox did not start: " << ReadFile(base / "openbox.txt");
    }
  }
  void TearDown() override {
    if (manager > 0) {
      ::kill(manager, SIGTERM);
      Wait(manager, 10s);
    }
    if (server > 0) {
      ::kill(server, SIGTERM);
      Wait(server, 10s);
    }
    std::error_code ec;
    if (!base.empty()) fs::remove_all(base, ec);
  }

  std::vector<std::string> Game(std::vector<std::string> more) const {
    std::vector<std::string> args = {(fs::path(QUOBBLE_BINARY_DIR) / "quobble").string(), "--offline", "--data-dir",
                                      (base / "data").string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  // The game's window as xwininfo gives it ("432x768+467+0"), once it is shown and settled: SDL
  // makes the window anew when the renderer changes (OpenGL on the processor gives way to the
  // software renderer), so a window is taken once the same one is seen twice in a row.
  std::string WaitForWindow() const {
    const auto until = std::chrono::steady_clock::now() + 30s;
    std::string seen;
    while (std::chrono::steady_clock::now() < until) {
      const std::string now = FindWindowOnce();
      if (!now.empty() && now == seen) return now;
      seen = now;
      std::this_thread::sleep_for(150ms);
    }
    return seen;
  }

  std::string FindWindowOnce() const {
    {
      std::istringstream tree(Output("DISPLAY=" + display + " xwininfo -root -tree 2>/dev/null"));
      for (std::string line; std::getline(tree, line);) {
        if (line.find("\"Quobble\"") == std::string::npos) continue;
        std::istringstream head(line);
        std::string id;
        head >> id;
        std::istringstream words(line.substr(line.find(')') + 1));
        std::string geometry;
        words >> geometry;
        if (!geometry.empty()) return id + " " + geometry;
      }
    }
    return {};
  }

  // Waits until the game has written a file (its PNG's header is complete), or has ended without it.
  static bool WaitForFile(const fs::path& file, pid_t game) {
    const auto until = std::chrono::steady_clock::now() + 120s;
    while (std::chrono::steady_clock::now() < until) {
      if (PngSize(file).first > 0) return true;
      int status = 0;
      if (::waitpid(game, &status, WNOHANG) == game) return false;
      std::this_thread::sleep_for(20ms);
    }
    ::kill(game, SIGKILL);
    ::waitpid(game, nullptr, 0);
    return false;
  }

  fs::path base;
  std::string display;
  pid_t server = -1;
  pid_t manager = -1;
};

TEST_F(WindowRunTest, APictureRunWritesTheScreensSizeAndEndsAfterItsFrame) {
  const fs::path shot = base / "shot.png";
  const pid_t game = Spawn(Game({"--screenshot", shot.string(), "--at-frame", "5"}), display, base / "err.txt");
  EXPECT_EQ(Wait(game, 60s), 0) << ReadFile(base / "err.txt");
  EXPECT_EQ(PngSize(shot), std::make_pair(1080, 1920)) << "the simulated screen, not the window";
}

TEST_F(WindowRunTest, TheWindowFitsTheDisplayAndEveryCloseEndsWithZeroAndTheStoreFlushed) {
  struct Case {
    const char* name;
    std::vector<std::string> flags;
    std::string geometry;  // as xwininfo gives it
    std::string close;     // "xkill", "windowclose" (the window destroyed, the connection kept) or "SIGTERM"
  };
  const Case cases[] = {
      {"the default screen killed by the X server", {}, "432x768+467+0", "xkill"},
      {"a tall phone stopped by a signal", {"--screen", "1080x2400"}, "345x768+510+0", "SIGTERM"},
      {"a small phone", {"--screen", "360x640"}, "360x640+503+64", "xkill"},
      {"the default screen's window destroyed by a tool", {}, "432x768+467+0", "windowclose"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.close == "windowclose" && !OnPath("xdotool")) {
      std::printf("[  SKIPPED ] %s: xdotool is needed (scripts/setup installs it)\n", c.name);
      continue;
    }
    const fs::path err = base / "err.txt";
    // The picture of frame 30 says that the game is in its frame loop, in the window it draws in: the
    // first window SDL opens is replaced by another when the renderer starts, and a window looked up
    // before that may be gone by the time it is closed. The run goes on after the picture.
    const fs::path shot = base / "running.png";
    fs::remove(shot);
    std::vector<std::string> flags = c.flags;
    flags.insert(flags.end(), {"--screenshot", shot.string(), "--at-frame", "30", "--frames", "100000000"});
    const pid_t game = Spawn(Game(flags), display, err);
    ASSERT_TRUE(WaitForFile(shot, game)) << ReadFile(err);
    const std::string window = WaitForWindow();
    ASSERT_FALSE(window.empty()) << ReadFile(err);
    const std::string id = window.substr(0, window.find(' '));
    EXPECT_EQ(window.substr(window.find(' ') + 1), c.geometry);
    if (c.close == "xkill") {
      EXPECT_EQ(std::system(("DISPLAY=" + display + " xkill -id " + id + " >/dev/null 2>&1").c_str()), 0);
    } else if (c.close == "windowclose") {
      EXPECT_EQ(std::system(("DISPLAY=" + display + " xdotool windowclose " + id + " >/dev/null 2>&1").c_str()), 0);
    } else {
      ::kill(game, SIGTERM);
    }
    EXPECT_EQ(Wait(game, 30s), 0) << ReadFile(err);
    const std::string said = ReadFile(err);
    EXPECT_EQ(said.find("ERROR"), std::string::npos) << said;
    EXPECT_EQ(said.find("X connection"), std::string::npos) << "no raw X error: " << said;
    EXPECT_EQ(said.find("X Error"), std::string::npos) << "no raw X error: " << said;
    std::error_code ec;
    const auto journal = fs::file_size(base / "data/store.db-wal", ec);
    EXPECT_TRUE(ec || journal == 0) << "the journal is folded into the store: " << journal << " bytes";
    // Gone before the next case looks for its own (the limit only keeps a broken run from hanging).
    const auto until = std::chrono::steady_clock::now() + 60s;
    bool gone = false;
    while (!(gone = Output("DISPLAY=" + display + " xwininfo -root -tree 2>/dev/null").find("\"Quobble\"") ==
                    std::string::npos) &&
           std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(gone) << "the closed game's window is still listed";
  }
}

}  // namespace

namespace {

// A number that xwininfo or xprop prints after `label` ("Width: 417", "= 1, 1, 20, 5").
int NumberAfter(const std::string& text, const std::string& label) {
  const auto at = text.find(label);
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + label.size());
}

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  bool Inside(const Box& outer) const {
    return x >= outer.x && y >= outer.y && x + width <= outer.x + outer.width && y + height <= outer.y + outer.height;
  }
};

// Under a window manager, on displays a desktop player has: the window opens at the largest upright
// size whose frame fits the display, and every close ends the run at once.
class WindowUnderManagerTest : public WindowRunTest {
 protected:
  void SetUp() override {}

  // The client area of window `id` on the screen, and the frame the manager put round it.
  void Measure(const std::string& id, Box& client, Box& frame) const {
    const std::string info = Output("DISPLAY=" + display + " xwininfo -id " + id + " 2>/dev/null");
    client = {NumberAfter(info, "Absolute upper-left X:"), NumberAfter(info, "Absolute upper-left Y:"),
              NumberAfter(info, "Width:"), NumberAfter(info, "Height:")};
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const std::string extents = Output("DISPLAY=" + display + " xprop -id " + id + " _NET_FRAME_EXTENTS 2>/dev/null");
    int left = 0, right = 0, top = 0, bottom = 0;
    const auto eq = extents.find('=');
    if (eq != std::string::npos) std::sscanf(extents.c_str() + eq + 1, " %d, %d, %d, %d", &left, &right, &top, &bottom);
    frame = {client.x - left, client.y - top, client.width + left + right, client.height + top + bottom};
  }
};

TEST_F(WindowUnderManagerTest, TheFramedWindowKeepsTheLargestUprightSizeThatFitsAndEveryCloseEndsAtOnce) {
  for (const auto& [width, height] : {std::pair{1366, 768}, std::pair{1920, 1080}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(size);
    TearDown();
    display.clear();
    server = manager = -1;
    StartServer(size, true);
    if (IsSkipped() || HasFatalFailure()) return;
    if (!OnPath("xdotool")) GTEST_SKIP() << "xdotool is needed (scripts/setup installs it)";
    const Box screen{0, 0, width, height};
    // Three starts, the last two with the data folder (and its window.json) of the first.
    for (int run = 0; run < 3; ++run) {
      SCOPED_TRACE("run " + std::to_string(run));
      const fs::path err = base / "err.txt", shot = base / "running.png";
      fs::remove(shot);
      const pid_t game = Spawn(Game({"--screenshot", shot.string(), "--at-frame", "30", "--frames", "100000000"}),
                               display, err);
      ASSERT_TRUE(WaitForFile(shot, game)) << ReadFile(err);
      // Settled: the same window, the same geometry, twice in a row.
      const std::string window = WaitForWindow();
      ASSERT_FALSE(window.empty()) << ReadFile(err);
      const std::string id = window.substr(0, window.find(' '));
      Box client, frame;
      for (int look = 0; look < 40; ++look) {
        Box before = client;
        Measure(id, client, frame);
        if (look > 0 && client.width == before.width && client.height == before.height && client.x == before.x &&
            frame.height > client.height)
          break;
        std::this_thread::sleep_for(100ms);
      }
      // The game asks for 540x960; the frame's own room comes off the display's before it is fitted.
      const int roomWidth = width - (frame.width - client.width), roomHeight = height - (frame.height - client.height);
      const double scale = std::min({1.0, roomWidth / 540.0, roomHeight / 960.0});
      EXPECT_EQ(client.width, static_cast<int>(std::floor(540 * scale)));
      EXPECT_EQ(client.height, static_cast<int>(std::floor(960 * scale)));
      EXPECT_GT(frame.height, client.height) << "the manager framed the window";
      EXPECT_TRUE(client.Inside(screen)) << client.x << "," << client.y << " " << client.width << "x" << client.height;
      EXPECT_TRUE(frame.Inside(screen)) << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height;

      EXPECT_EQ(std::system(("DISPLAY=" + display + " xdotool windowclose " + id + " >/dev/null 2>&1").c_str()), 0);
      // Well within this limit (a second, measured by hand); the limit keeps a hang from stalling the suite.
      EXPECT_EQ(Wait(game, 10s), 0) << "a window destroyed from outside ends the run: " << ReadFile(err);
      std::error_code ec;
      const auto journal = fs::file_size(base / "data/store.db-wal", ec);
      EXPECT_TRUE(ec || journal == 0) << "the journal is folded into the store: " << journal << " bytes";
      EXPECT_TRUE(fs::exists(base / "data/store.db"));
    }
  }
}

}  // namespace

namespace {

// A window run with nowhere to show its window (started over SSH, or with a display that is gone)
// says so in one line and ends with 1, before it touches the data folder.
TEST(NoDisplayRunTest, AWindowRunWithoutADisplayIsOneLineAndExitOne) {
  const fs::path base = testing_support::MakeTempFolder("quobble-nodisplay");
  const std::string game = (fs::path(QUOBBLE_BINARY_DIR) / "quobble").string();
  struct Case {
    const char* name;
    std::string environment;
    std::string line;
  };
  const Case cases[] = {
      {"no display named", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
       "no display: start it in a desktop session, or run with --headless"},
      {"a display with no server", "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:987",
       "no display: :987 cannot be reached; start it in a desktop session, or run with --headless"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path err = base / "err.txt", data = base / "data";
    // A frame limit, so that a run which went on without a window would still end.
    const std::string command = c.environment + " " + game + " --offline --frames 600 --data-dir " + data.string() + " >/dev/null 2>" +
                                err.string();
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << command;
    const std::string said = ReadFile(err);
    EXPECT_NE(said.find(c.line), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line: " << said;
    EXPECT_FALSE(fs::exists(data / "store.db")) << "nothing written";
  }
  // --headless needs no display.
  const std::string headless = "env -u DISPLAY -u WAYLAND_DISPLAY " + game + " --headless --offline --frames 3 --data-dir " +
                               (base / "data").string() + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(headless.c_str()), 0);
  std::error_code ec;
  fs::remove_all(base, ec);
}

}  // namespace
