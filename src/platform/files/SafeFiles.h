#pragma once
// Opening the files the game keeps and reads, so that an odd file never stops it: what is in a
// file's place may be a FIFO, a device or a folder, and a file may be far larger than any the game
// writes. Writing opens only regular files and never waits on what is there; reading takes at most a
// given number of bytes.
//   int fd = files::OpenForWriting(folder / "quobble.log", O_WRONLY | O_CREAT | O_APPEND, 0600, &why);
//   files::ReadResult read = files::ReadAtMost(file, 4 * 1024 * 1024, files::Kind::RegularOnly);
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform::files {

// Opens `file` with `flags` (O_CLOEXEC is added) for writing. Anything but a regular file is refused
// at once, without blocking: -1, errno set, and `why` (when given) says what is in the way
// ("a FIFO, not a regular file", or the system's cause).
int OpenForWriting(const std::filesystem::path& file, int flags, mode_t mode, std::string* why = nullptr);

enum class Kind {
  RegularOnly,  // a file of the data folder: anything else is refused
  Any,          // a file the player named (a FIFO or a device is read, up to the bound)
};

struct ReadResult {
  std::optional<std::string> text;  // the whole file, when it could be read within the bound
  std::string error;                // otherwise what stopped it: "a folder, not a file", ...
  bool missing = false;             // there is nothing at the path
};

// Reads the whole file when it holds at most `limit` bytes.
ReadResult ReadAtMost(const std::filesystem::path& file, std::size_t limit, Kind kind = Kind::RegularOnly);

// Where the line holding the byte before `end` starts: just after the last line break before `end`,
// or 0; -1 when the file cannot be read. Reads backwards in blocks; `reads` counts them.
off_t StartOfLastLine(int fd, off_t end, int* reads = nullptr);

// What the game's own log and analytics leave free on their disk: the saved progress comes first, and
// its commits need this much at most.
inline constexpr std::size_t kStoreReserveBytes = 512 * 1024;

// Whether `bytes` more can be written to the file's disk and still leave the store its reserve (true
// when the disk cannot say).
bool RoomBeyondStoreReserve(int fd, std::size_t bytes);

// "4 MiB", "512 KiB", "300 bytes".
std::string DescribeBytes(std::size_t bytes);

}  // namespace platform::files
