/*
 * Runs the web handler against real sockets on the loopback address and checks what its callback
 * receives. Get starts a routine on a host component, the test steps frames until the callback
 * fires, and the result lands in an Answer that the test inspects. Success gives a body, possibly
 * empty; every failure tried here gives an absent one. Frames use simulated time while transfers
 * take real time, so the waiting loops also sleep.
 */
#include "frame/WebHandler.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "support/AppFixture.h"
#include "support/LoopbackPort.h"

using namespace platform;
using testing_support::AppTest;
using testing_support::LogCapture;

using testing_support::LoopbackPort;

namespace {

// An HTTP server on its own thread, with one path for each kind of reply the tests need. Binding
// comes before the thread starts, so the port is known by then, and the constructor returns only
// once the server is running.
class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Get("/config.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"episodes":[]})", "application/json");
    });
    server_.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("oops", "text/plain");
    });
    // One request per connection, so no idle connection lingers when the server stops.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    // stop() makes the listening call return, which lets the join finish. Destroying a thread that
    // is still joinable would end the process.
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};


class WebHandlerTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    mono = GameObject::Create("VeltMono")->AddComponent<VeltMono>();
    handler = std::make_unique<WebHandler>(mono);
  }
  void TearDown() override {
    // The handler was given a pointer to the host component, so it goes before the app that owns
    // the component is torn down.
    handler.reset();
    AppTest::TearDown();
  }

  // An absent body is a valid result, so a separate flag tells it from a callback that never ran.
  struct Answer {
    bool called = false;
    std::optional<std::string> body;
    std::thread::id thread;
  };

  // The callback keeps a reference, so the Answer must outlive the request.
  WebHandler::ResponseCallback Into(Answer& answer) {
    return [&answer](std::optional<std::string> body) {
      answer.called = true;
      answer.body = std::move(body);
      answer.thread = std::this_thread::get_id();
    };
  }

  // Steps frames until the answer arrives. The frame limit only keeps a broken build from hanging.
  void StepUntilAnswered(const Answer& answer) {
    // With at least 1 ms of sleep per frame the limit is 20 s or more of real time, well above the
    // default timeout of 10 s.
    for (int frame = 0; frame < 20000 && !answer.called; ++frame) {
      Step(1, 0.02f);
      if (!answer.called) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(answer.called);
  }

  VeltMono* mono = nullptr;
  std::unique_ptr<WebHandler> handler;
};

TEST_F(WebHandlerTest, BodyOfASuccessfulAnswerReachesTheCallbackOnTheMainThread) {
  LoopbackServer server;
  Answer answer;
  handler->Get(server.Url("/config.json"), Into(answer));
  EXPECT_FALSE(answer.called) << "Get returns at once";
  StepUntilAnswered(answer);
  EXPECT_EQ(answer.body, std::optional<std::string>(R"({"episodes":[]})"));
  EXPECT_EQ(answer.thread, std::this_thread::get_id());

  Answer empty;
  handler->Get(server.Url("/empty"), Into(empty));
  StepUntilAnswered(empty);
  EXPECT_EQ(empty.body, std::optional<std::string>("")) << "an empty body is still an answer";
}

TEST_F(WebHandlerTest, EveryFailureIsTheOneAbsentAnswer) {
  LoopbackServer server;
  LoopbackPort closed(false);
  // Two error statuses from a live server, a port nobody serves, text that is no URL, and a scheme
  // other than HTTP. The callback cannot tell them apart; only the log names the cause.
  const std::pair<std::string, std::string> cases[] = {
      {server.Url("/missing"), "HTTP status 404"},
      {server.Url("/broken"), "HTTP status 500"},
      {closed.Url(), "failed:"},
      {"not a url", "failed:"},
      {"ftp://127.0.0.1/config.json", "failed:"},
  };
  for (const auto& [url, logged] : cases) {
    LogCapture log;
    Answer answer;
    handler->Get(url, Into(answer));
    StepUntilAnswered(answer);
    EXPECT_FALSE(answer.body.has_value()) << url;
    EXPECT_TRUE(log.Contains("WARNING [WebHandler] => GET " + url)) << url;
    EXPECT_TRUE(log.Contains(logged)) << url;
  }
}

TEST_F(WebHandlerTest, AServerThatNeverAnswersTimesOutAsAnAbsentAnswer) {
  // Pins the default, then shortens it for this handler so the test need not wait 10 s.
  EXPECT_EQ(WebHandler::kTimeoutSeconds, 10);
  LoopbackPort silent(true);
  handler->SetTimeoutForTests(0.3);
  Answer answer;
  handler->Get(silent.Url(), Into(answer));
  StepUntilAnswered(answer);
  EXPECT_FALSE(answer.body.has_value());
}

TEST_F(WebHandlerTest, AnAbsentCallbackIsNotCalled) {
  LoopbackServer server;
  LogCapture log;
  handler->Get(server.Url("/missing"), nullptr);
  handler->Get(server.Url("/config.json"), nullptr);
  // Both requests must be running first, or the loop below would end at once and prove nothing.
  ASSERT_EQ(Routines::Current().count(), 2u);
  // Calling an empty callback throws inside the routine, which stops it with an error line; each
  // transfer must instead end quietly where its answer would have been handed over.
  for (int frame = 0; frame < 20000 && Routines::Current().count() > 0; ++frame) {
    ASSERT_NO_THROW(Step(1, 0.02f));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The loop also ends at its frame limit, so this tells finished requests from stuck ones.
  EXPECT_EQ(Routines::Current().count(), 0u) << "both requests have ended";
  EXPECT_TRUE(log.Contains("GET " + server.Url("/missing") + " failed with HTTP status 404"));
  EXPECT_FALSE(log.Contains("ERROR ")) << "an absent callback is not a fault";
}

TEST_F(WebHandlerTest, ARequestWhoseHostGoesAwayIsDroppedUnanswered) {
  LoopbackPort silent(true);
  handler->SetTimeoutForTests(0.2);
  Answer answer;
  handler->Get(silent.Url(), Into(answer));
  // Two frames let the request get under way before its host is destroyed.
  Step(2, 0.02f);
  Destroy(mono->gameObject());
  // At least 0.6 s of real time and 1.2 s of game time, both past the 0.2 s timeout, so an answer
  // sent on timeout would have shown up.
  for (int frame = 0; frame < 60; ++frame) {
    Step(1, 0.02f);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(answer.called);

  LogCapture log;
  Answer late;
  // No frame is stepped after this call: with the host gone, the callback runs inside Get itself.
  handler->Get("http://127.0.0.1:1/config.json", Into(late));
  EXPECT_TRUE(late.called) << "without a host the answer comes at once";
  EXPECT_FALSE(late.body.has_value());
  EXPECT_TRUE(log.Contains("no routine host"));
}

}  // namespace
