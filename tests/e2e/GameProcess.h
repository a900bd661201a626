#pragma once
// The game binary as a child process of the test: started with its flags and a data folder, its
// stderr kept in a file, and waited for with a limit. For runs that must be stopped, killed or run
// beside one another, which std::system cannot do.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

inline std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::filesystem::path GameBinary() { return std::filesystem::path(QUOBBLE_BINARY_DIR) / "quobble"; }

// Starts `args` (args[0] the program) with stdout dropped and stderr into `err`; `environment` adds
// NAME=VALUE pairs. Under the sanitizers the child's leak check stays on.
inline pid_t SpawnProcess(const std::vector<std::string>& args, const std::filesystem::path& err,
                          const std::vector<std::string>& environment = {}) {
  const pid_t child = ::fork();
  if (child == 0) {
    for (const std::string& pair : environment) {
      const auto eq = pair.find('=');
      ::setenv(pair.substr(0, eq).c_str(), pair.substr(eq + 1).c_str(), 1);
    }
    std::FILE* e = std::freopen(err.c_str(), "w", stderr);
    std::FILE* o = std::freopen("/dev/null", "w", stdout);
    (void)e;
    (void)o;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return child;
}

// The exit code; -1 when the process died of a signal, or had not ended within `limit` (it is then
// killed).
inline int WaitProcess(pid_t child, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The non-empty lines of `text`.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace e2e
