// The .deb as a player gets it: CPack's package of this build, unpacked into a scratch root (as
// `dpkg -x` does), holds a stripped game, its resources, a valid desktop entry and the icon, depends
// on runtime libraries only, and the unpacked game runs from there on its own resources.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
  char name[] = "/tmp/quobble-package-XXXXXX";
  const fs::path scratch = ::mkdtemp(name);
  const fs::path packages = scratch / "packages", root = scratch / "root";
  const Output packed = Capture("cd '" + std::string(QUOBBLE_BINARY_DIR) + "' && cpack -G DEB -B '" +
                                packages.string() + "'");
  ASSERT_EQ(packed.exitCode, 0) << packed.text;
  fs::path deb;
  for (const auto& entry : fs::directory_iterator(packages))
    if (entry.path().extension() == ".deb") deb = entry.path();
  ASSERT_FALSE(deb.empty()) << packed.text;

  // Runtime libraries only: no development package, no tool of the build.
  const Output depends = Capture("dpkg-deb -f '" + deb.string() + "' Depends");
  EXPECT_NE(depends.text.find("libsdl2-2.0-0"), std::string::npos) << depends.text;
  EXPECT_NE(depends.text.find("libsqlite3-0"), std::string::npos) << depends.text;
  for (const char* unwanted : {"-dev", "cmake", "librsvg", "gtest"})
    EXPECT_EQ(depends.text.find(unwanted), std::string::npos) << unwanted << " in " << depends.text;

  ASSERT_EQ(Capture("dpkg -x '" + deb.string() + "' '" + root.string() + "'").exitCode, 0);
  const fs::path game = root / "usr/bin/quobble";
  EXPECT_TRUE(fs::exists(root / "usr/bin/quobble-sim"));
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

  std::error_code ec;
  fs::remove_all(scratch, ec);
}

}  // namespace
