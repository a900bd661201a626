/*
 * Runs HTTP GET requests against loopback servers and checks what the response reports for
 * answers, failures, size caps, request lifetimes and TLS trust. A test sets up a server, calls
 * HttpGet and passes the request to Await, which drains the main-thread queue until the request is
 * done; without a drain, IsDone() stays false. Plain HTTP answers come from an in-process server
 * on its own thread, HTTPS answers from a child openssl process. The test and the in-process
 * server share two flags under one mutex, so a transfer can be held open on purpose.
 */
#include "platform/net/Http.h"
#include "support/LoopbackPort.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <thread>

#include "platform/core/MainThread.h"
#include "support/TempDataFolder.h"

// POSIX leaves this declaration to the program. TlsServer passes it to posix_spawnp so that the
// child gets the same environment as the test.
extern char** environ;

using testing_support::LoopbackPort;

namespace {

using platform::net::HttpGet;
using platform::net::HttpGetOptions;
using platform::net::HttpRequest;
using platform::net::HttpResponse;

// Drains the main-thread queue the way the frame loop does until the request is done. The limit only
// keeps a broken build from hanging; no test depends on how long a transfer takes.
const HttpResponse& Await(HttpRequest& request) {
  // Each turn drains before it sleeps, and the second IsDone() check skips the sleep once that
  // drain has finished the request. 30000 turns of at least 1 ms give up after 30 seconds or more.
  for (int frame = 0; frame < 30000 && !request.IsDone(); ++frame) {
    platform::DrainMainThreadQueue();
    if (!request.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(request.IsDone());
  // This hands on the request's own reference, so callers keep the request in a named variable
  // while they read the response.
  return request.Response();
}

std::string Repeated(std::size_t bytes) { return std::string(bytes, 'q'); }

// A loopback HTTP server with the answers the tests need.
class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello body", "text/plain"); });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("oops", "text/plain");
    });
    // The digits in the path set the body size. The whole body is set at once, so its length is
    // known before it is sent, unlike in /chunked.
    server_.Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(Repeated(std::stoul(req.matches[1])), "text/plain");
    });
    server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      // The provider runs after this handler has returned, so it shares ownership of the size
      // instead of referring to a local.
      auto total = std::make_shared<std::size_t>(std::stoul(req.matches[1]));
      res.set_chunked_content_provider("text/plain", [total](std::size_t offset, httplib::DataSink& sink) {
        // The offset counts the bytes already written. For /chunked/1001 the first call writes
        // 1001 bytes at offset 0 and the second, at offset 1001, ends the body.
        if (offset >= *total) {
          sink.done();
          return true;
        }
        std::string chunk = Repeated(std::min<std::size_t>(65536, *total - offset));
        return sink.write(chunk.data(), chunk.size());
      });
    });
    server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
    server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
      // Reports that the request has arrived, then blocks this handler until Release(). Waiting on
      // the condition gives up the mutex, so Release() can take it.
      std::unique_lock lock(mutex_);
      held_ = true;
      changed_.notify_all();
      changed_.wait(lock, [this] { return released_; });
      res.set_content("late", "text/plain");
    });
    // One answer per connection, so stopping the server never waits for an idle kept-alive client.
    server_.set_keep_alive_max_count(1);
    // Binding first makes the port known before the constructor returns. Listening blocks, so it
    // gets its own thread, and the loop below holds tests back until the server reports that it is
    // running.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    // Release comes first because a handler still waiting in /held would keep the server thread
    // from finishing, and join() would then hang.
    Release();
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  void WaitUntilHeld() {
    std::unique_lock lock(mutex_);
    // The flag is never reset, so after the first /held request this returns at once on the same
    // server.
    changed_.wait(lock, [this] { return held_; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    // Stays set: a /held request that arrives after this is answered without waiting.
    released_ = true;
    changed_.notify_all();
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool released_ = false;
};


TEST(Http, AnswersAreReportedWithStatusAndBody) {
  LoopbackServer server;
  struct Case {
    std::string path;
    long status;
    bool httpError;
    std::string body;
  };
  // A 404 or 500 is still an answer: httpError is set, networkError is not, and the body is kept.
  // A followed redirect reports the status and body of its target.
  const std::vector<Case> cases = {
      {"/ok", 200, false, "hello body"},
      {"/missing", 404, true, "not here"},
      {"/broken", 500, true, "oops"},
      {"/redirect", 200, false, "hello body"},
      {"/sized/0", 200, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto request = HttpGet(server.Url(c.path), {.timeoutSeconds = 10});
    const auto& response = Await(request);
    EXPECT_FALSE(response.networkError) << response.errorText;
    EXPECT_EQ(response.statusCode, c.status);
    EXPECT_EQ(response.httpError, c.httpError);
    EXPECT_EQ(response.body, c.body);
  }
}

TEST(Http, FailuresWithoutAnAnswerAreNetworkErrors) {
  LoopbackServer server;
  LoopbackPort silent(true);
  LoopbackPort refused(false);
  struct Case {
    const char* name;
    std::string url;
    HttpGetOptions options;
    std::string textPart;
  };
  // Text parts such as "onnect" leave out the first letter so that either case matches. The large
  // bodies are 4194305 bytes, one over the default cap of 4194304, once with a known length and
  // once chunked.
  const std::vector<Case> cases = {
      {"a server that never answers", silent.Url(), {.timeoutSeconds = 0.5}, "Timeout"},
      {"connection refused", refused.Url(), {.timeoutSeconds = 10}, "onnect"},
      {"body over the default cap", server.Url("/sized/" + std::to_string(4 * 1024 * 1024 + 1)), {}, "larger than 4194304"},
      {"chunked body over the cap", server.Url("/chunked/" + std::to_string(4 * 1024 * 1024 + 1)), {}, "larger than"},
      {"chunked body one byte over a small cap", server.Url("/chunked/1001"), {.maxBodyBytes = 1000}, "larger than 1000"},
      {"endless redirects", server.Url("/loop"), {.maxRedirects = 3}, "edirect"},
      {"another scheme", "ftp://127.0.0.1/config.json", {}, "rotocol"},
      {"not an address", "::: not a url", {}, ""},
      {"empty address", "", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = HttpGet(c.url, c.options);
    const auto& response = Await(request);
    EXPECT_TRUE(response.networkError);
    EXPECT_FALSE(response.errorText.empty());
    EXPECT_NE(response.errorText.find(c.textPart), std::string::npos) << response.errorText;
    EXPECT_TRUE(response.body.empty());
  }
}

// Counterpart of the 1001-byte case above: with the same cap of 1000, the limit itself is still
// allowed.
TEST(Http, BodyExactlyAtTheCapIsKept) {
  LoopbackServer server;
  auto request = HttpGet(server.Url("/chunked/1000"), {.maxBodyBytes = 1000});
  const auto& response = Await(request);
  EXPECT_FALSE(response.networkError) << response.errorText;
  EXPECT_EQ(response.body.size(), 1000u);
}

TEST(Http, ResultArrivesOnlyThroughTheMainThreadQueue) {
  LoopbackServer server;
  auto request = HttpGet(server.Url("/ok"));
  EXPECT_TRUE(request.IsStarted());
  // Gives the transfer time to finish in the background. The next check holds even on a slow
  // machine, since no drain has run yet.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(request.IsDone()) << "nothing changes between two drains";
  EXPECT_EQ(Await(request).body, "hello body");
  EXPECT_FALSE(HttpRequest().IsStarted());
  EXPECT_FALSE(HttpRequest().IsDone());
}

TEST(Http, RequestWhoseOwnerIsGoneIsDropped) {
  LoopbackServer server;
  {
    // Gone while the transfer is still running.
    auto request = HttpGet(server.Url("/held"));
    // Makes sure that the handler is running before the scope ends and destroys the request; the
    // answer is released only afterwards.
    server.WaitUntilHeld();
  }
  server.Release();
  {
    // Gone after the answer may already be waiting in the queue.
    auto request = HttpGet(server.Url("/ok"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  {
    // Replaced by another request.
    auto request = HttpGet(server.Url("/missing"));
    // The assignment drops the /missing request, so the body awaited next must come from /ok.
    request = HttpGet(server.Url("/ok"));
    EXPECT_EQ(Await(request).body, "hello body");
  }
  // Gives leftovers of the dropped requests about 100 ms of drains in which to surface; the fresh
  // request below then shows that the queue still works.
  for (int i = 0; i < 50; ++i) {
    platform::DrainMainThreadQueue();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  auto after = HttpGet(server.Url("/ok"));
  EXPECT_EQ(Await(after).statusCode, 200);
}

// A TLS server made with the openssl tool, with a certificate nobody trusts unless told to.
class TlsServer {
 public:
  explicit TlsServer(const std::filesystem::path& folder) : cert_(folder / "cert.pem"), key_(folder / "key.pem") {
    std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj "
                       "/CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
                       key_.string() + " -out " + cert_.string() + " >/dev/null 2>&1";
    // On failure ready_ stays false and pid_ stays -1, so the test can skip and the destructor has
    // nothing to stop.
    if (std::system(make.c_str()) != 0) return;
    LoopbackPort free(false);
    port_ = free.Port();
    std::string accept = "127.0.0.1:" + std::to_string(port_);
    std::vector<std::string> args = {"openssl", "s_server", "-quiet", "-www", "-accept", accept,
                                     "-cert",   cert_.string(), "-key", key_.string()};
    std::vector<char*> argv;
    // The pointers refer to the strings in args, so args must not change before the spawn. The
    // null entry marks the end of the list.
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // After a failed spawn the value of pid_ can't be relied on, so it is put back to -1.
    if (::posix_spawnp(&pid_, "openssl", nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    ready_ = pid_ > 0 && WaitForPort();
  }
  ~TlsServer() {
    // The check matters because kill() with -1 would signal every process the user may signal.
    // Waiting afterwards reaps the child.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool Ready() const { return ready_; }
  std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
  std::string Certificate() const { return cert_.string(); }

 private:
  bool WaitForPort() const {
    // The child needs time before it listens. 500 attempts with pauses of 20 ms allow about 10
    // seconds, and each uses a new socket, since one whose connect failed can't portably be
    // reused.
    for (int attempt = 0; attempt < 500; ++attempt) {
      int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<uint16_t>(port_));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      bool open = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      ::close(fd);
      if (open) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  std::filesystem::path cert_;
  std::filesystem::path key_;
  int port_ = 0;
  pid_t pid_ = -1;
  bool ready_ = false;
};

TEST(Http, HttpsPeersAreVerified) {
  std::filesystem::path folder = testing_support::MakeTempFolder("quobble-tls");
  {
    TlsServer server(folder);
    if (!server.Ready()) GTEST_SKIP() << "the openssl tool is not available";

    // With no bundle given, the self-signed certificate has no trusted issuer, so the request must
    // fail without an answer.
    auto untrusted = HttpGet(server.Url());
    const auto& refused = Await(untrusted);
    EXPECT_TRUE(refused.networkError);
    EXPECT_NE(refused.errorText.find("certificate"), std::string::npos) << refused.errorText;

    // The same certificate serves as its own root here, and its subjectAltName covers the address
    // in the URL.
    auto trusted = HttpGet(server.Url(), {.caBundleFile = server.Certificate()});
    const auto& answered = Await(trusted);
    EXPECT_FALSE(answered.networkError) << answered.errorText;
    EXPECT_EQ(answered.statusCode, 200);
  }
  // The server's scope has ended, so the child that uses the key and certificate has already
  // stopped.
  std::filesystem::remove_all(folder);
}

}  // namespace
