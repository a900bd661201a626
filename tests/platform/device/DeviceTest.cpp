#include "platform/device/Device.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <vector>
#include <thread>

#include "platform/device/DataFolder.h"
#include "platform/log/Log.h"
#include "support/Unprivileged.h"
#include "support/TempDataFolder.h"

namespace {

namespace device = platform::device;

struct LogCapture {
  std::vector<std::pair<platform::log::Level, std::string>> lines;
  // The sink writes into `lines` through `this`. `lines` is declared first, so it exists before a
  // message can arrive, and the destructor removes the sink before `lines` is destroyed. The text
  // is copied because a string_view does not own it.
  int token = platform::log::AddSink(
      [this](platform::log::Level level, std::string_view text) { lines.emplace_back(level, std::string(text)); });
  ~LogCapture() { platform::log::RemoveSink(token); }
  bool Has(platform::log::Level level, std::string_view part) const {
    for (const auto& [lineLevel, text] : lines) {
      if (lineLevel == level && text.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

mode_t Mode(const std::filesystem::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  // The mask drops the file type bits and leaves the permission bits, so the result compares
  // directly with values such as 0700.
  return info.st_mode & 0777;
}

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = testing_support::MakeTempFolder("quobble-device");
    device::SetDataFolderOverride(base_ / "data");
    device::ForgetDeviceIdForTests();
    device::Configure({});
  }
  void TearDown() override {
    device::SetDataFolderOverride({});
    device::ForgetDeviceIdForTests();
    device::Configure({});
    device::SetWindowMetrics({1080, 1920}, 420);
    std::filesystem::remove_all(base_);
  }
  std::filesystem::path base_;
};

TEST_F(DeviceTest, DataFolderIsChosenByFlagThenVariablesThenHome) {
  struct Case {
    std::filesystem::path override;
    const char* dataDir;
    const char* xdg;
    const char* home;
    std::filesystem::path expected;
  };
  // A relative folder given by flag is resolved against the current directory.
  const auto cwd = std::filesystem::current_path();
  // The flag wins over the variables and is used as it stands, as is the data variable; the name
  // "game" is appended below the XDG and home folders. An empty variable counts as unset, a
  // relative XDG path is passed over in favour of home, and a trailing slash makes no difference.
  const std::vector<Case> cases = {
      {"/flag/dir", "/env/dir", "/xdg", "/home/p", "/flag/dir"},
      {"relative/dir", "/env/dir", "/xdg", "/home/p", cwd / "relative/dir"},
      {"", "/env/dir", "/xdg", "/home/p", "/env/dir"},
      {"", "", "/xdg", "/home/p", "/xdg/game"},
      {"", nullptr, "/xdg/", "/home/p", "/xdg/game"},
      {"", nullptr, "not/absolute", "/home/p", "/home/p/.local/share/game"},
      {"", nullptr, nullptr, "/home/p", "/home/p/.local/share/game"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(device::ChooseDataFolder(c.override, c.dataDir, c.xdg, c.home, "game"), c.expected) << c.expected;
  }
  // With nothing to go by, the result still has to be an absolute path.
  EXPECT_TRUE(device::ChooseDataFolder("", nullptr, nullptr, nullptr, "game").is_absolute());
}

TEST_F(DeviceTest, DataFolderIsCreatedPrivate) {
  device::SetDataFolderOverride(base_ / "deep/new/data");
  // Asking for the folder is what creates it, together with its missing parents. The 0700 checked
  // below is for the last folder of the path.
  EXPECT_EQ(device::DataFolder(), base_ / "deep/new/data");
  EXPECT_TRUE(std::filesystem::is_directory(base_ / "deep/new/data"));
  EXPECT_EQ(Mode(base_ / "deep/new/data"), 0700u);
}

// What the run may do with the folder it is given: one error line naming the cause when it cannot use
// it, a read-only folder read as it is, and a device id that is never written where it cannot be.
TEST_F(DeviceTest, AFolderThatCannotBeUsedIsSaidOnceAndNothingIsWrittenThere) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path& base)> arrange;  // returns the folder to use
    // Set where the outcome depends on permission bits, since the superuser is not held back by
    // them.
    bool unprivileged;
    std::string seen;  // access, problem, lines logged
  };
  const Case cases[] = {
      {"a new folder", [](const fs::path& b) { return b / "new"; }, false, "writable||0"},
      {"a file",
       [](const fs::path& b) {
         std::ofstream(b / "file") << "the player's";
         return b / "file";
       },
       false, "unusable|is a file, not a folder|1"},
      {"a folder under a file",
       [](const fs::path& b) {
         std::ofstream(b / "file") << "the player's";
         return b / "file/data";
       },
       false, "unusable|cannot be created: a part of its path is a file, not a folder|1"},
      {"a read-only folder",
       [](const fs::path& b) {
         fs::create_directory(b / "ro");
         // A well-formed id, so the case can show that a read-only folder is still read and its id
         // used.
         std::ofstream(b / "ro/device_id") << "0b8f3a4e-3c51-4f07-9d7c-3f2a3c5e8a11\n";
         ::chmod((b / "ro/device_id").c_str(), 0644);
         ::chmod((b / "ro").c_str(), 0555);
         return b / "ro";
       },
       true, "read-only|is read-only|0"},
      {"a folder that cannot be created",
       [](const fs::path& b) {
         fs::create_directory(b / "ro");
         ::chmod((b / "ro").c_str(), 0555);
         return b / "ro/data";
       },
       true, "unusable|cannot be created: Permission denied|1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::chmod(base_.c_str(), 0755);
    const fs::path folder = c.arrange(base_);
    auto entries = [&] {
      std::vector<std::string> names;
      for (const auto& e : fs::recursive_directory_iterator(base_)) names.push_back(e.path().string());
      return names;
    };
    // Taken after the arrangement, so the files put there by the case itself do not count as
    // written by the code under test.
    const auto before = entries();
    // Gathers its findings into one string, which is the result the checks below read whether or
    // not it ran through RunUnprivileged.
    auto observe = [&] {
      platform::log::SetStderrEnabled(false);
      LogCapture log;
      device::SetDataFolderOverride(folder);
      device::ForgetDeviceIdForTests();
      const device::DataFolderStatus status = device::DataFolderCheck();
      const char* access = status.access == device::FolderAccess::Writable   ? "writable"
                           : status.access == device::FolderAccess::ReadOnly ? "read-only"
                                                                             : "unusable";
      // The number of log lines is taken before the device id is asked for, so lines logged by
      // that later call are not counted.
      std::string out = std::string(access) + "|" + status.problem + "|" + std::to_string(log.lines.size());
      const std::string id = device::DeviceId();
      // An id of full length is expected even when the folder is unusable; it then lives in
      // memory.
      if (id.size() != 36) out += " no-device-id";
      if (std::string(c.name) == "a read-only folder" && id != "0b8f3a4e-3c51-4f07-9d7c-3f2a3c5e8a11")
        out += " stored-id-not-read";
      // The first log line follows after a newline. The exact comparison below stops at that
      // newline, while the searches for the advice and the folder name use the whole text.
      if (log.lines.size() > 0) out += "\n" + log.lines[0].second;
      return out;
    };
    const std::string seen = c.unprivileged ? testing_support::RunUnprivileged(observe) : observe();
    EXPECT_EQ(seen.substr(0, seen.find('\n')), c.seen) << seen;
    if (c.seen.starts_with("unusable")) {
      EXPECT_NE(seen.find("nothing is saved this run, everything is kept in memory"), std::string::npos) << seen;
      EXPECT_NE(seen.find(folder.string()), std::string::npos) << "the line names the folder: " << seen;
    }
    if (c.seen.starts_with("writable")) {
      // Asking for the id is what wrote this file, so its presence shows that the folder was
      // really used.
      EXPECT_TRUE(fs::exists(folder / "device_id"));
    } else {
      EXPECT_EQ(entries(), before) << "nothing was written";
    }
    // Write permission has to come back first, or an ordinary user could not delete what is inside
    // a 0555 folder. The base is then emptied because the cases reuse the names "file" and "ro".
    for (const auto& e : fs::recursive_directory_iterator(base_))
      if (e.is_directory()) ::chmod(e.path().c_str(), 0755);
    for (const auto& e : fs::directory_iterator(base_)) fs::remove_all(e.path());
  }
}

TEST_F(DeviceTest, DeviceIdIsMadeOnceAndKeptPerInstall) {
  const std::string id = device::DeviceId();
  ASSERT_EQ(id.size(), 36u);
  EXPECT_EQ(id[14], '4') << "a random (version 4) UUID";
  // The first digit of the fourth group carries the variant: its top two bits are 10, which leaves
  // 8, 9, a or b.
  EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);
  EXPECT_EQ(ReadFile(base_ / "data/device_id"), id + "\n");
  EXPECT_EQ(Mode(base_ / "data/device_id"), 0600u);

  // With the cached copy gone, the same id can come only from the file. A different data folder
  // further down has no such file and gets a new id.
  device::ForgetDeviceIdForTests();  // as a new start of the game
  EXPECT_EQ(device::DeviceId(), id);

  device::SetDataFolderOverride(base_ / "other-install");
  device::ForgetDeviceIdForTests();
  EXPECT_NE(device::DeviceId(), id);
}

TEST_F(DeviceTest, UnreadableDeviceIdIsReplacedAndKeptAside) {
  std::filesystem::create_directories(base_ / "data");
  std::ofstream(base_ / "data/device_id") << "not-a-uuid\n";
  // Created before the id is asked for, since the warning is logged during that call.
  LogCapture log;
  const std::string id = device::DeviceId();
  EXPECT_EQ(id.size(), 36u);
  EXPECT_TRUE(log.Has(platform::log::Level::Warning, "did not hold a device id"));
  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(base_ / "data")) {
    // The old content is moved to a name with this prefix and not lost. Exactly one such file must
    // exist, with the text unchanged.
    if (entry.path().filename().string().starts_with("device_id.invalid-")) {
      ++kept;
      EXPECT_EQ(ReadFile(entry.path()), "not-a-uuid\n");
    }
  }
  EXPECT_EQ(kept, 1);
}

TEST_F(DeviceTest, OnlyWebAndStoreAddressesAreOpened) {
  // Covers other schemes, a scheme without a host, leading dashes that a program could take for an
  // option, blanks and line breaks inside the address, and excessive length.
  const std::vector<std::string> refused = {
      "",
      "javascript:alert(1)",
      "file:///etc/passwd",
      "http",
      "https://",
      "-help",
      "--new-window https://example.com",
      "https://example.com/a b",
      "https://example.com/\nsecond",
      "xdg-open://x",
      "https://example.com/" + std::string(3000, 'a'),
  };
  // In headless mode an accepted address is logged and no program is started, so the test opens
  // nothing on the machine it runs on.
  device::Configure({.headless = true});
  for (const auto& url : refused) {
    // A new capture for each address, so a line logged for an earlier one cannot satisfy the
    // check.
    LogCapture log;
    EXPECT_EQ(device::OpenUrl(url), device::OpenUrlResult::Refused) << url;
    EXPECT_TRUE(log.Has(platform::log::Level::Error, "refused")) << url;
  }
  // Quotes and semicolons are accepted, and the scheme and host may be in capitals.
  for (const char* url : {"https://example.com/store?id=1&x='y';rm", "HTTP://Example.com", "market://details?id=a.b"}) {
    LogCapture log;
    EXPECT_EQ(device::OpenUrl(url), device::OpenUrlResult::LoggedHeadless) << url;
    EXPECT_TRUE(log.Has(platform::log::Level::Info, url));
  }
}

TEST_F(DeviceTest, AddressReachesTheHandlerAsOneArgument) {
  const auto script = base_ / "opener.sh";
  const auto record = base_ / "arguments.txt";
  // The script records the number of its arguments and then the arguments. It writes to a .part
  // file and renames it, so the wait below cannot find a half-written record.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > " << record.string() << ".part\nmv "
                        << record.string() << ".part " << record.string() << "\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  device::Configure({.urlOpener = script.string()});

  // Full of characters that a shell would act on. Passed through one, the address would be split
  // at & and ; or expanded, and the record would differ.
  const std::string url = "https://example.com/page?a=1&b=$(touch${IFS}pwned);c='d'|e";
  ASSERT_EQ(device::OpenUrl(url), device::OpenUrlResult::Opened);
  // The program runs on its own, so Opened does not mean it has finished. The wait is limited to
  // 5000 rounds of 2 ms, about 10 s.
  for (int i = 0; i < 5000 && !std::filesystem::exists(record); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(ReadFile(record), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(base_ / "pwned"));

  // A program that does not exist is noticed within the call itself, which returns Failed and logs
  // the cause.
  device::Configure({.urlOpener = (base_ / "no-such-program").string()});
  LogCapture log;
  EXPECT_EQ(device::OpenUrl("https://example.com"), device::OpenUrlResult::Failed);
  EXPECT_TRUE(log.Has(platform::log::Level::Error, "cannot start"));
}

TEST_F(DeviceTest, AHandlerThatFailsIsSaidWithTheAddressAndItsOwnOutputStaysOffTheTerminal) {
  const auto script = base_ / "failing-opener.sh";
  std::ofstream(script) << "#!/bin/sh\necho 'opener chatter on stdout'\necho 'opener chatter on stderr' >&2\nexit 3\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  device::Configure({.urlOpener = script.string()});

  // The reaper thread logs: the lines are taken under a lock.
  std::mutex mutex;
  std::vector<std::pair<platform::log::Level, std::string>> lines;
  const int token = platform::log::AddSink([&](platform::log::Level level, std::string_view text) {
    std::lock_guard lock(mutex);
    lines.emplace_back(level, std::string(text));
  });
  // This process's terminal, a file for the test's length.
  const auto terminal = base_ / "terminal.txt";
  std::fflush(stdout);
  std::fflush(stderr);
  const int savedOut = ::dup(STDOUT_FILENO), savedErr = ::dup(STDERR_FILENO);
  const int file = ::open(terminal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(file, STDOUT_FILENO);
  ::dup2(file, STDERR_FILENO);

  const std::string url = "https://example.com/terms";
  const device::OpenUrlResult result = device::OpenUrl(url);
  auto said = [&] {
    std::lock_guard lock(mutex);
    for (const auto& [level, text] : lines)
      if (level == platform::log::Level::Warning && text.find("could not open " + url) != std::string::npos) return true;
    return false;
  };
  for (int i = 0; i < 2500 && !said(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));

  std::fflush(stdout);
  std::fflush(stderr);
  ::dup2(savedOut, STDOUT_FILENO);
  ::dup2(savedErr, STDERR_FILENO);
  ::close(savedOut);
  ::close(savedErr);
  ::close(file);
  platform::log::RemoveSink(token);

  EXPECT_EQ(result, device::OpenUrlResult::Opened);
  EXPECT_TRUE(said()) << "a warning naming the address once the handler ended with 3";
  const std::string shown = ReadFile(terminal);
  EXPECT_EQ(shown.find("opener chatter"), std::string::npos) << shown;
}

TEST_F(DeviceTest, ScreenComesFromTheWindowUnlessFlagsFixIt) {
  EXPECT_EQ(device::Screen(), (device::ScreenSize{1080, 1920}));
  EXPECT_EQ(device::Dpi(), 420.0f);
  EXPECT_EQ(device::SafeArea(), device::SafeAreaInsets{});

  device::SetWindowMetrics({540, 960}, 96, {10, 0, 0, 0});
  EXPECT_EQ(device::Screen(), (device::ScreenSize{540, 960}));
  EXPECT_EQ(device::Dpi(), 96.0f);
  EXPECT_EQ(device::SafeArea().top, 10);

  // Values fixed by flags win even over window metrics that arrive later: the 400x800 window
  // changes nothing.
  device::Configure({.screen = device::ScreenSize{720, 1280}, .dpi = 160.0f, .safeArea = device::SafeAreaInsets{80, 40}});
  device::SetWindowMetrics({400, 800}, 72);
  EXPECT_EQ(device::Screen(), (device::ScreenSize{720, 1280}));
  EXPECT_EQ(device::Dpi(), 160.0f);
  EXPECT_EQ(device::SafeArea(), (device::SafeAreaInsets{80, 40, 0, 0}));

  device::Configure({.screen = device::ScreenSize{100, 200}, .safeArea = device::SafeAreaInsets{150, 150}});
  // The screen is 200 high. The top band keeps its 150, and the bottom one is cut from 150 to the
  // 50 that remain.
  EXPECT_EQ(device::SafeArea(), (device::SafeAreaInsets{150, 50, 0, 0})) << "bands never exceed the screen";
}

TEST_F(DeviceTest, BuildFactsAndPlatform) {
  EXPECT_EQ(device::Os(), device::OsFamily::Android) << "the desktop build answers as the Android build";
  device::Configure({.os = device::OsFamily::Ios});
  EXPECT_EQ(device::Os(), device::OsFamily::Ios);
  // The expected version is a macro supplied by the build, so the test follows version changes
  // without an edit.
  EXPECT_EQ(device::AppVersion(), QUOBBLE_VERSION);
  EXPECT_FALSE(device::AppIdentifier().empty());
  EXPECT_FALSE(device::DisplayName().empty());
#ifdef QUOBBLE_DEVELOPMENT_BUILD
  EXPECT_TRUE(device::IsDevelopmentBuild());
#else
  EXPECT_FALSE(device::IsDevelopmentBuild());
#endif
}

TEST(DeviceFlags, ValuesAreParsedStrictly) {
  EXPECT_EQ(device::ParseScreenSize("1080x1920"), (device::ScreenSize{1080, 1920}));
  // The whole string has to match: a trailing blank, a capital X, an exponent or a third number is
  // refused. So are a zero width and 99999x1, although both have the right form.
  for (const char* bad : {"", "1080", "1080x", "x1920", "0x100", "-5x100", "1080X1920", "10x10x10", "1e3x100",
                          "1080x1920 ", "99999x1"}) {
    EXPECT_FALSE(device::ParseScreenSize(bad).has_value()) << bad;
  }
  EXPECT_EQ(device::ParseDpi("420"), 420.0f);
  EXPECT_EQ(device::ParseDpi("326.5"), 326.5f);
  // "nan", "inf" and "1e9" are listed because common number parsers accept them, though none is a
  // usable density.
  for (const char* bad : {"", "0", "-160", "abc", "160dpi", "nan", "inf", "1e9"}) {
    EXPECT_FALSE(device::ParseDpi(bad).has_value()) << bad;
  }
  // The two numbers are top and bottom; the remaining two insets stay 0.
  EXPECT_EQ(device::ParseSafeArea("80,40"), (device::SafeAreaInsets{80, 40, 0, 0}));
  EXPECT_EQ(device::ParseSafeArea("0,0"), device::SafeAreaInsets{});
  for (const char* bad : {"", "80", "80,", ",40", "-1,0", "80;40", "a,b", "80,40,0"}) {
    EXPECT_FALSE(device::ParseSafeArea(bad).has_value()) << bad;
  }
  EXPECT_EQ(device::ParsePlatform("android"), device::OsFamily::Android);
  // The spelling with a capital is accepted as well as the lower-case one used on the command
  // line.
  EXPECT_EQ(device::ParsePlatform("iOS"), device::OsFamily::Ios);
  EXPECT_FALSE(device::ParsePlatform("windows").has_value());
}

}  // namespace
