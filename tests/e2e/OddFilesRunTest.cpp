// The game with odd things where its files go: a FIFO in the data folder's place of each file it
// keeps, an endless device given as the configuration. Each is said in one line naming the file, and
// the game plays on and ends as asked, never waiting on what is there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "e2e/GameProcess.h"
#include "platform/log/Log.h"
#include "platform/storage/Store.h"
#include "wiring/Splash.h"
#include "support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::ReadWholeFile;

class OddFilesRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::SetStderrEnabled(false);
    base = testing_support::MakeTempFolder("quobble-odd-files");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(base, ec);
  }

  // A data folder with the agreement given.
  fs::path Folder(const std::string& name) {
    const fs::path folder = base / name;
    platform::OpenStore(folder);
    platform::Store().SetInt(Splash::kUserAgreementKey, 1);
    platform::CloseStore();
    return folder;
  }

  int Run(const fs::path& folder, std::vector<std::string> flags, std::string& said) {
    std::vector<std::string> args = {e2e::GameBinary().string(), "--headless", "--verbose", "--offline", "--bot", "careful",
                                     "--data-dir", folder.string()};
    args.insert(args.end(), flags.begin(), flags.end());
    const pid_t game = e2e::SpawnProcess(args, base / "err.txt");
    const int code = e2e::WaitProcess(game, 90s);
    said = ReadWholeFile(base / "err.txt");
    return code;
  }

  fs::path base;
};

TEST_F(OddFilesRunTest, AFifoWhereAFileOfTheDataFolderGoesIsSaidAndNeverWaitedOn) {
  struct Case {
    const char* file;
    const char* said;  // the line that names it
  };
  const Case cases[] = {
      {"device_id", "did not hold a device id"},
      {"quobble.log", "a FIFO, not a regular file"},
      {"analytics.jsonl", "a FIFO, not a regular file"},
      {"notifications.json.tmp", "a FIFO, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path folder = Folder(c.file);
    ASSERT_EQ(::mkfifo((folder / c.file).c_str(), 0600), 0);
    std::string said;
    EXPECT_EQ(Run(folder, {"--frames", "2500"}, said), 0) << said.substr(0, 2000);
    bool named = false;
    for (const std::string& line : e2e::Lines(said))
      named = named || (line.find(c.file) != std::string::npos && line.find(c.said) != std::string::npos);
    EXPECT_TRUE(named) << said.substr(0, 3000);
    EXPECT_NE(said.find("level ended"), std::string::npos) << "the game played on";
  }
}

TEST_F(OddFilesRunTest, AnEndlessConfigurationFileIsRefusedAndThePackagedOneIsPlayed) {
  std::string said;
  EXPECT_EQ(Run(Folder("data"), {"--config", "/dev/zero", "--frames", "2500"}, said), 0);
  EXPECT_NE(said.find("cannot read the configuration file /dev/zero (larger than 4 MiB"), std::string::npos)
      << said.substr(0, 2000);
  EXPECT_NE(said.find("level ended"), std::string::npos) << "the packaged configuration is played";
}

}  // namespace
