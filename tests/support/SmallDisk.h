#pragma once
// A real small file system for the full-disk cases: a tmpfs of a given size mounted on a fresh
// folder, which can be filled to leave a given number of bytes free. Mounting needs the right to
// (root, or a user namespace's); where it is not allowed, Mounted() is false and Why() says so, and
// the test skips with that line.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class SmallDisk {
 public:
  explicit SmallDisk(const std::string& size) {
    char name[] = "/tmp/quobble-small-disk-XXXXXX";
    if (!::mkdtemp(name)) {
      why_ = std::string("no folder to mount on: ") + std::strerror(errno);
      return;
    }
    root_ = name;
    const std::string options = "size=" + size + ",mode=0755";
    if (::mount("tmpfs", root_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      why_ = std::string("mounting a small tmpfs is not allowed here (") + std::strerror(errno) + ")";
      return;
    }
    mounted_ = true;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(root_.c_str(), MNT_DETACH);
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove(root_, ec);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  const std::filesystem::path& Root() const { return root_; }

  unsigned long long FreeBytes() const {
    struct statvfs info {};
    if (::statvfs(root_.c_str(), &info) != 0) return 0;
    return static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
  }

  // Fills the disk with a file of its own, then gives back `leave` bytes (rounded to the disk's pages).
  void Fill(unsigned long long leave = 0) {
    const std::filesystem::path filler = root_ / ("filler" + std::to_string(fillers_++));
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    std::vector<char> block(64 * 1024, 'x');
    unsigned long long written = 0;
    for (std::size_t chunk = block.size(); chunk > 0;) {
      const ssize_t n = ::write(fd, block.data(), chunk);
      if (n > 0) {
        written += static_cast<unsigned long long>(n);
      } else {
        chunk /= 2;
      }
    }
    if (leave > 0) {
      const auto kept = written > leave ? written - leave : 0;
      if (::ftruncate(fd, static_cast<off_t>(kept)) != 0) {
      }
    }
    ::close(fd);
  }
  // Gives back all the space the fillers took.
  void Free() {
    std::error_code ec;
    for (int i = 0; i < fillers_; ++i) std::filesystem::remove(root_ / ("filler" + std::to_string(i)), ec);
  }

 private:
  std::filesystem::path root_;
  std::string why_;
  bool mounted_ = false;
  int fillers_ = 0;
};

}  // namespace testing_support
