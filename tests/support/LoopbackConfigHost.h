#pragma once
// A configuration host on the loopback interface: every configuration request gets the body the test
// gives it, and the requests are counted.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace testing_support {

class LoopbackConfigHost {
 public:
  explicit LoopbackConfigHost(std::string body) : body_(std::move(body)) {
    server_.Get(R"(/game/quobble/.*)", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.set_content(body_, "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackConfigHost() {
    server_.stop();
    thread_.join();
  }
  LoopbackConfigHost(const LoopbackConfigHost&) = delete;
  LoopbackConfigHost& operator=(const LoopbackConfigHost&) = delete;

  std::string Prefix() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::atomic<int> requests{0};

 private:
  const std::string body_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace testing_support
