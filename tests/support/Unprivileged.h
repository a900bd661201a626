#pragma once
// Runs a piece of a test as a user that file modes apply to. Root may write into any folder whatever
// its mode, so under root the piece runs in a child process with the unprivileged "nobody" ids; it
// reports back through a pipe as text. Other users run it in place.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace testing_support {

constexpr uid_t kNobody = 65534;

inline bool RunsAsRoot() { return ::geteuid() == 0; }

// The text `piece` returns, or "child failed" when it could not run.
inline std::string RunUnprivileged(const std::function<std::string()>& piece) {
  if (!RunsAsRoot()) return piece();
  int fds[2];
  if (::pipe(fds) != 0) return "child failed";
  const pid_t child = ::fork();
  if (child < 0) return "child failed";
  if (child == 0) {
    ::close(fds[0]);
    std::string out = "child failed";
    if (::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
        ::setresuid(kNobody, kNobody, kNobody) == 0) {
      out = piece();
    }
    const char* p = out.data();
    size_t left = out.size();
    while (left > 0) {
      const ssize_t n = ::write(fds[1], p, left);
      if (n <= 0) break;
      p += n;
      left -= static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string out;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return out;
}

}  // namespace testing_support
