/*
 * Opens, reads and measures files by descriptor, checking what was really opened before any data
 * moves. Both opens use O_NONBLOCK so that a FIFO cannot hold them up; fstat then decides, and the
 * flag is dropped again before the descriptor is read or handed out. OpenForWriting leaves its
 * descriptor to the caller to close, ReadAtMost closes its own on every path, and the functions
 * that take an fd leave it open.
 */
#include "platform/files/SafeFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <vector>

#include <fmt/format.h>

namespace platform::files {

namespace {

std::string WhatIsThere(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISFIFO(mode)) return "a FIFO, not a regular file";
  if (S_ISSOCK(mode)) return "a socket, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
  return "not a regular file";
}

void ClearNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

}  // namespace

int OpenForWriting(const std::filesystem::path& file, int flags, mode_t mode, std::string* why) {
  // O_NONBLOCK: a FIFO without a reader answers at once instead of waiting for one.
  const int fd = ::open(file.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd < 0) {
    const int error = errno;
    struct stat info {};
    // ENXIO's own text would not tell what is in the way, so stat names it: a FIFO without a
    // reader gives "a FIFO, not a regular file".
    if (why) *why = (error == ENXIO && ::stat(file.c_str(), &info) == 0) ? WhatIsThere(info.st_mode) : std::strerror(error);
    // Building the text may change errno, and the caller is promised the cause of the failed open.
    errno = error;
    return -1;
  }
  // A FIFO that has a reader opens without error, so the opened descriptor is checked as well.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (why) *why = WhatIsThere(info.st_mode);
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  ClearNonBlocking(fd);
  return fd;
}

ReadResult ReadAtMost(const std::filesystem::path& file, std::size_t limit, Kind kind) {
  ReadResult result;
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    result.missing = errno == ENOENT;
    result.error = std::strerror(errno);
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.error = std::strerror(errno);
    ::close(fd);
    return result;
  }
  const bool regular = S_ISREG(info.st_mode);
  if (S_ISDIR(info.st_mode) || (!regular && kind == Kind::RegularOnly)) {
    result.error = WhatIsThere(info.st_mode);
    ::close(fd);
    return result;
  }
  const std::string tooLarge = fmt::format("larger than {}, more than the game reads", DescribeBytes(limit));
  // Refuses by size before reading anything; the check of got after the loop still catches a file
  // that grew in between.
  if (regular && static_cast<unsigned long long>(info.st_size) > limit) {
    result.error = tooLarge;
    ::close(fd);
    return result;
  }
  ClearNonBlocking(fd);
  // Read up to one byte past the bound: a FIFO or a device says its size only by its end. The buffer
  // grows with what comes, from the size a regular file gives.
  std::string text;
  std::size_t got = 0;
  std::size_t want = regular ? static_cast<std::size_t>(info.st_size) + 1 : 64 * 1024;
  for (;;) {
    // got + 1 leaves room for at least a byte, since a read of length 0 would look like the end.
    // With a limit of 100000, a long FIFO gets a buffer of 65536 bytes, then 100001, and the extra
    // byte proves it too large.
    text.resize(std::min(limit + 1, std::max(want, got + 1)));
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = std::strerror(errno);
      ::close(fd);
      return result;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    if (got > limit) break;
    if (got == text.size()) want = text.size() * 2;
  }
  ::close(fd);
  if (got > limit) {
    result.error = tooLarge;
    return result;
  }
  text.resize(got);
  result.text = std::move(text);
  return result;
}

off_t StartOfLastLine(int fd, off_t end, int* reads) {
  constexpr off_t kBlock = 64 * 1024;
  std::vector<char> block(static_cast<std::size_t>(kBlock));
  // The byte just before end counts too: in "ab\ncd\n" an end of 6 gives 6, and an end of 5 gives
  // 3.
  for (off_t to = end; to > 0;) {
    const off_t from = std::max<off_t>(0, to - kBlock);
    const ssize_t got = ::pread(fd, block.data(), static_cast<std::size_t>(to - from), from);
    if (reads) ++*reads;
    if (got != to - from) return -1;
    if (const void* found = ::memrchr(block.data(), '\n', static_cast<std::size_t>(got)))
      return from + (static_cast<const char*>(found) - block.data()) + 1;
    to = from;
  }
  return 0;
}

bool RoomBeyondStoreReserve(int fd, std::size_t bytes) {
  struct statvfs info {};
  if (::fstatvfs(fd, &info) != 0) return true;
  // Widened before multiplying so that a large disk does not overflow. With 600 KiB free, 88 KiB
  // more is allowed and a byte beyond that is not.
  const unsigned long long free = static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
  return free >= kStoreReserveBytes + bytes;
}

// Never rounds, so a bound in a message is exact: 1536 stays "1536 bytes", and one and a half MiB
// reads "1536 KiB".
std::string DescribeBytes(std::size_t bytes) {
  if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) return fmt::format("{} MiB", bytes / (1024 * 1024));
  if (bytes >= 1024 && bytes % 1024 == 0) return fmt::format("{} KiB", bytes / 1024);
  return fmt::format("{} bytes", bytes);
}

}  // namespace platform::files
