// The .debs as a player and a designer get them: CPack's two packages of this build pass lintian
// without an error or a warning; the game's, unpacked into a scratch root (as `dpkg -x` does), holds
// a stripped game in /usr/games, its resources with Debian's fonts linked in, a valid desktop entry,
// the icon and its man page, depends on runtime libraries only (those it loads while running too),
// and the unpacked game runs from there on its own resources; the tools' holds the simulator.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;

struct Output {
  int exitCode = -1;
  std::string text;
};

Output Capture(const std::string& command) {
  Output out;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.text.append(buffer, n);
  const int status = ::pclose(pipe);
  out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PackageRunTest, TheDebInstallsIntoAScratchRootAndTheGameRunsFromThere) {
  const fs::path scratch = testing_support::MakeTempFolder("quobble-package");
  const fs::path packages = scratch / "packages", root = scratch / "root";
  const Output packed = Capture("cd '" + std::string(QUOBBLE_BINARY_DIR) + "' && cpack -G DEB -B '" +
                                packages.string() + "'");
  ASSERT_EQ(packed.exitCode, 0) << packed.text;
  fs::path deb, tools;
  for (const auto& entry : fs::directory_iterator(packages)) {
    const std::string file = entry.path().filename().string();
    if (file.starts_with("quobble_") && file.ends_with(".deb")) deb = entry.path();
    if (file.starts_with("quobble-tools_") && file.ends_with(".deb")) tools = entry.path();
  }
  ASSERT_FALSE(deb.empty()) << packed.text;
  ASSERT_FALSE(tools.empty()) << packed.text;

  const Output lint = Capture("lintian --fail-on error,warning --tag-display-limit 0 '" + deb.string() + "' '" +
                              tools.string() + "' | grep -v '^running with root'");
  EXPECT_EQ(lint.text, "") << "lintian on both packages";

  // Runtime libraries only: no development package, no tool of the build; those loaded while the
  // game runs and the fonts it links to are named too.
  const Output depends = Capture("dpkg-deb -f '" + deb.string() + "' Depends");
  for (const char* wanted : {"libsdl2-2.0-0", "libsqlite3-0", "libcurl4", "libsdl2-mixer-2.0-0", "fonts-lato",
                             "fonts-league-spartan"})
    EXPECT_NE(depends.text.find(wanted), std::string::npos) << wanted << " not in " << depends.text;
  for (const char* unwanted : {"-dev", "cmake", "librsvg", "gtest"})
    EXPECT_EQ(depends.text.find(unwanted), std::string::npos) << unwanted << " in " << depends.text;
  EXPECT_NE(Capture("dpkg-deb -f '" + tools.string() + "' Depends").text.find("quobble (= "), std::string::npos);

  ASSERT_EQ(Capture("dpkg -x '" + deb.string() + "' '" + root.string() + "'").exitCode, 0);
  const fs::path game = root / "usr/games/quobble";
  EXPECT_FALSE(fs::exists(root / "usr/games/quobble-sim")) << "the simulator is the tools' package's";
  EXPECT_TRUE(fs::exists(root / "usr/share/man/man6/quobble.6.gz"));
  EXPECT_TRUE(fs::exists(root / "usr/share/doc/quobble/copyright"));
  EXPECT_TRUE(fs::is_symlink(root / "usr/share/quobble/Fonts/Lato-Regular.ttf"));
  // The fonts are Debian's: in the scratch root they are this machine's (setup installs them).
  fs::create_directory_symlink("/usr/share/fonts", root / "usr/share/fonts");
  EXPECT_TRUE(fs::exists(root / "usr/share/quobble/Fonts/LeagueSpartan-Bold.otf"));
  EXPECT_TRUE(fs::exists(root / "usr/share/quobble/Configs/config.json"));
  EXPECT_TRUE(fs::exists(root / "usr/share/icons/hicolor/512x512/apps/quobble.png"));
  EXPECT_TRUE(fs::exists(root / "usr/share/icons/hicolor/scalable/apps/quobble.svg"));
  const Output kind = Capture("file -b '" + game.string() + "'");
  EXPECT_NE(kind.text.find(", stripped"), std::string::npos) << kind.text;
  const Output entry = Capture("desktop-file-validate '" + (root / "usr/share/applications/quobble.desktop").string() + "'");
  EXPECT_EQ(entry.exitCode, 0) << entry.text;
  EXPECT_EQ(entry.text, "");

  // An empty data folder: the Game scene comes up on the installed resources.
  const fs::path data = scratch / "data";
  fs::create_directories(data);
  const Output run = Capture("env -u QUOBBLE_RESOURCES '" + game.string() + "' --headless --offline --frames 300 " +
                             "--start-scene Game --data-dir '" + data.string() + "' --screenshot '" +
                             (data / "game.png").string() + "'");
  EXPECT_EQ(run.exitCode, 0) << run.text;
  const std::string log = Read(data / "quobble.log");
  EXPECT_NE(log.find("[PrefabManager] => load Chinese"), std::string::npos) << log;
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
  EXPECT_GT(fs::file_size(data / "game.png"), 10000u);

  // Those resources are the installed ones: spoil the installed configurations and the game says so.
  for (const char* copy : {"config.json", "config_development.json"}) {
    std::ofstream spoiled(root / "usr/share/quobble/Configs" / copy, std::ios::trunc);
    spoiled << "[]";
  }
  const fs::path again = scratch / "again";
  fs::create_directories(again);
  const Output spoiledRun = Capture("env -u QUOBBLE_RESOURCES '" + game.string() +
                                    "' --headless --offline --frames 60 --start-scene Game " + "--data-dir '" +
                                    again.string() + "'");
  // Nothing to play: the run ends with 1 and the line names the installed file.
  EXPECT_EQ(spoiledRun.exitCode, 1) << spoiledRun.text;
  EXPECT_NE(Read(again / "quobble.log").find("The game cannot start: its packaged configuration Configs/config"),
            std::string::npos)
      << Read(again / "quobble.log");

  const fs::path toolsRoot = scratch / "tools";
  ASSERT_EQ(Capture("dpkg -x '" + tools.string() + "' '" + toolsRoot.string() + "'").exitCode, 0);
  EXPECT_TRUE(fs::exists(toolsRoot / "usr/games/quobble-sim"));
  EXPECT_TRUE(fs::exists(toolsRoot / "usr/share/man/man6/quobble-sim.6.gz"));
  EXPECT_FALSE(fs::exists(toolsRoot / "usr/games/quobble"));

  std::error_code ec;
  fs::remove_all(scratch, ec);
}

}  // namespace
