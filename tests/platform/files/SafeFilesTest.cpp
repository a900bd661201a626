// What is in a file's place may be anything: a FIFO, a device, a folder, a huge file. Reading takes
// at most its bound and never waits on a FIFO; writing opens regular files only, at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/files/SafeFiles.h"
#include "support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::files::Kind;

class SafeFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = testing_support::MakeTempFolder("quobble-files");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(base, ec);
  }
  fs::path Write(const std::string& name, const std::string& bytes) {
    std::ofstream(base / name, std::ios::binary) << bytes;
    return base / name;
  }
  fs::path Fifo(const std::string& name) {
    EXPECT_EQ(::mkfifo((base / name).c_str(), 0600), 0);
    return base / name;
  }
  fs::path base;
};

TEST_F(SafeFilesTest, ReadingTakesWhatFitsItsBoundAndRefusesTheRestWithTheCause) {
  struct Case {
    const char* name;
    std::function<fs::path()> make;
    Kind kind;
    std::optional<std::string> text;  // what is read, when it is
    const char* error;                // else part of the cause
  };
  const Case cases[] = {
      {"a file within the bound", [&] { return Write("ok", "0123456789"); }, Kind::RegularOnly, "0123456789", ""},
      {"a file one byte over", [&] { return Write("big", "01234567890"); }, Kind::RegularOnly, std::nullopt,
       "larger than 10 bytes"},
      {"a folder", [&] { return base; }, Kind::Any, std::nullopt, "a folder, not a file"},
      {"a FIFO in the data folder", [&] { return Fifo("fifo"); }, Kind::RegularOnly, std::nullopt,
       "a FIFO, not a regular file"},
      {"an endless device in the data folder", [] { return fs::path("/dev/zero"); }, Kind::RegularOnly, std::nullopt,
       "a device, not a regular file"},
      {"an endless device the player named", [] { return fs::path("/dev/zero"); }, Kind::Any, std::nullopt,
       "larger than 10 bytes"},
      {"nothing there", [&] { return base / "absent"; }, Kind::Any, std::nullopt, "No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::files::ReadResult read = platform::files::ReadAtMost(c.make(), 10, c.kind);
    EXPECT_EQ(read.text, c.text);
    if (!c.text) {
      EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    }
  }
}

TEST_F(SafeFilesTest, WritingOpensRegularFilesOnlyAndNeverWaitsOnAFifo) {
  const fs::path lonely = Fifo("no-reader");
  const fs::path heard = Fifo("with-reader");
  const int reader = ::open(heard.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  struct Case {
    const char* name;
    fs::path file;
    int flags;
    const char* why;  // empty: opened
  };
  const Case cases[] = {
      {"a FIFO without a reader", lonely, O_WRONLY | O_CREAT | O_TRUNC, "a FIFO, not a regular file"},
      {"a FIFO with a reader", heard, O_WRONLY | O_CREAT | O_APPEND, "a FIFO, not a regular file"},
      {"a FIFO opened to read and write", lonely, O_RDWR | O_CREAT | O_APPEND, "a FIFO, not a regular file"},
      {"a folder", base, O_WRONLY | O_CREAT, "Is a directory"},
      {"a new file", base / "new", O_WRONLY | O_CREAT | O_TRUNC, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    const int fd = platform::files::OpenForWriting(c.file, c.flags, 0600, &why);
    if (*c.why == '\0') {
      EXPECT_GE(fd, 0) << why;
      EXPECT_EQ(::write(fd, "x", 1), 1) << "a regular file writes as usual";
    } else {
      EXPECT_LT(fd, 0);
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    if (fd >= 0) ::close(fd);
  }
  ::close(reader);
}

TEST_F(SafeFilesTest, TheStartOfALongLastLineIsFoundInAFewBlockReads) {
  std::string bytes = "first line\n";
  bytes += std::string(3 * 1024 * 1024, 'x');  // a broken line of 3 MiB
  const fs::path file = Write("long", bytes);
  const int fd = ::open(file.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  int reads = 0;
  EXPECT_EQ(platform::files::StartOfLastLine(fd, static_cast<off_t>(bytes.size()), &reads), 11);
  EXPECT_LE(reads, static_cast<int>(bytes.size() / (64 * 1024)) + 1) << "read a block at a time, not a byte";
  EXPECT_EQ(platform::files::StartOfLastLine(fd, 11, nullptr), 11) << "a line break just before the end";
  EXPECT_EQ(platform::files::StartOfLastLine(fd, 10, nullptr), 0) << "no line break before: the whole file";
  ::close(fd);
}

}  // namespace
