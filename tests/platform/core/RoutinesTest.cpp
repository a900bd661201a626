/*
 * Tests coroutine routines run by a host component, by counting frames and listing the order of
 * steps. A routine runs at once up to its first wait, and Step then drives the frames in which
 * waits end. Results go out through pointers to the test's locals, which have to live as long as
 * the routine may still run. The cases cover waits, nesting, stopping, inactive or destroyed
 * hosts, and errors.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "support/AppFixture.h"

using namespace platform;
using testing_support::AppTest;

namespace {

class Host : public Component {};

// Has no end of its own; `*counter` is 1 after the start and grows by one each time the routine is
// resumed.
Routine CountFrames(int* counter) {
  while (true) {
    ++*counter;
    co_await NextFrame();
  }
}

Routine AfterSeconds(float s, std::vector<std::uint64_t>* frames) {
  co_await WaitSeconds(s);
  frames->push_back(Time::frameCount());
}

Routine Child(std::vector<int>* log) {
  log->push_back(1);
  co_await NextFrame();
  log->push_back(2);
}

Routine Parent(std::vector<int>* log) {
  log->push_back(0);
  // Runs Child on the spot up to its wait, and goes on in the same frame in which Child ends.
  co_await Child(log);
  log->push_back(3);
}

class RoutinesTest : public AppTest {
 protected:
  Host* NewHost(const char* name = "host") { return GameObject::Create(name)->AddComponent<Host>(); }
};

TEST_F(RoutinesTest, RunsUntilFirstWaitThenOncePerFrame) {
  int count = 0;
  NewHost()->StartRoutine(CountFrames(&count));
  EXPECT_EQ(count, 1) << "a routine runs at once up to its first wait";
  Step(3);
  EXPECT_EQ(count, 4);
}

TEST_F(RoutinesTest, SecondsCountGameTimeAndZeroWaitsAFrame) {
  struct Case {
    float seconds;
    std::uint64_t expectedFrame;
  };
  // Started before frame 1 at dt 0.1: the wait is over once game time reaches the delay.
  for (Case c : {Case{0.0f, 1}, Case{0.1f, 1}, Case{0.25f, 3}, Case{0.5f, 5}}) {
    std::vector<std::uint64_t> frames;
    NewHost()->StartRoutine(AfterSeconds(c.seconds, &frames));
    // Read after the start but before any step. At 0.1 s a frame, 0.25 s is reached in the third
    // frame, at 0.3 s.
    std::uint64_t start = Time::frameCount();
    Step(6);
    ASSERT_EQ(frames.size(), 1u) << c.seconds;
    EXPECT_EQ(frames[0] - start, c.expectedFrame) << c.seconds;
  }
}

// A routine started from an Update waits from that frame: the next frame, or the delay in game time.
class StartsInUpdate : public Component {
 public:
  float seconds = -1;  // < 0: wait for the next frame
  std::vector<std::uint64_t>* frames = nullptr;
  std::uint64_t startFrame = 0;
  void Update() override {
    // Zero means not started yet; the frame number set below makes later updates return here.
    if (startFrame) return;
    startFrame = Time::frameCount();
    StartRoutine(seconds < 0 ? Resumed(frames) : AfterSeconds(seconds, frames));
  }
  static Routine Resumed(std::vector<std::uint64_t>* frames) {
    co_await NextFrame();
    frames->push_back(Time::frameCount());
  }
};

TEST_F(RoutinesTest, RoutinesStartedInUpdateWaitFromTheirOwnFrame) {
  struct Case {
    float seconds;
    std::uint64_t framesLater;
  };
  for (Case c : {Case{-1, 1}, Case{0.0f, 1}, Case{0.2f, 2}, Case{0.25f, 3}}) {
    std::vector<std::uint64_t> frames;
    auto* starter = GameObject::Create("starter")->AddComponent<StartsInUpdate>();
    starter->seconds = c.seconds;
    starter->frames = &frames;
    // The first of the five frames is the one that starts the routine, leaving four for the wait;
    // the longest needs three.
    Step(5);
    ASSERT_EQ(frames.size(), 1u) << c.seconds;
    EXPECT_EQ(frames[0] - starter->startFrame, c.framesLater) << c.seconds;
    // The starter holds a pointer to this round's `frames`, so it is removed before that list goes
    // out of scope.
    Destroy(starter->gameObject());
    Step();
  }
}

TEST_F(RoutinesTest, TimeScaleSlowsWaits) {
  std::vector<std::uint64_t> frames;
  NewHost()->StartRoutine(AfterSeconds(0.2f, &frames));
  // Each frame now adds 0.05 s of game time, so 0.2 s takes four frames and not two.
  Time::SetTimeScale(0.5f);
  Step(3);
  EXPECT_TRUE(frames.empty());
  Step(1);
  EXPECT_EQ(frames.size(), 1u);
}

TEST_F(RoutinesTest, DeactivatedOrDestroyedHostNeverResumes) {
  for (bool destroy : {false, true}) {
    int count = 0;
    Host* host = NewHost();
    host->StartRoutine(CountFrames(&count));
    Step();
    if (destroy)
      Destroy(host->gameObject());
    else
      host->gameObject()->SetActive(false);
    Step(3);
    int seen = count;
    if (!destroy) {
      host->gameObject()->SetActive(true);
      Step(3);
    }
    EXPECT_EQ(count, seen) << (destroy ? "destroyed" : "deactivated");
    // Deactivation stops the routine at once; a destroyed host lives out the frame it goes in.
    EXPECT_EQ(count, destroy ? 3 : 2);
  }
  EXPECT_EQ(Routines::Current().count(), 0u);
}

TEST_F(RoutinesTest, DisablingTheComponentAloneKeepsItsRoutines) {
  int count = 0;
  Host* host = NewHost();
  host->StartRoutine(CountFrames(&count));
  host->SetEnabled(false);
  Step(2);
  EXPECT_EQ(count, 3);
}

TEST_F(RoutinesTest, StartOnInactiveHostIsRefused) {
  testing_support::LogCapture logs;
  Host* host = NewHost("sleeper");
  host->gameObject()->SetActive(false);
  int count = 0;
  // `count` stays 0: calling CountFrames only makes the routine, and a refused start runs none of
  // its body.
  RoutineHandle h = host->StartRoutine(CountFrames(&count));
  EXPECT_FALSE(h);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(logs.Contains("sleeper is inactive"));
}

TEST_F(RoutinesTest, NestedRoutineResumesItsCaller) {
  std::vector<int> log;
  NewHost()->StartRoutine(Parent(&log));
  EXPECT_EQ(log, (std::vector<int>{0, 1}));
  Step();
  EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(RoutinesTest, WaitsForAnotherRoutineAndConditions) {
  Host* host = NewHost();
  std::vector<std::uint64_t> frames;
  RoutineHandle slow = host->StartRoutine(AfterSeconds(0.3f, &frames));
  bool flag = false;
  std::vector<int> order;
  // State is passed as parameters, which are copied into the coroutine; captures would live in the
  // lambda, a temporary that is gone at the end of this statement.
  host->StartRoutine([](RoutineHandle other, std::vector<int>* out) -> Routine {
    co_await other;
    out->push_back(1);
  }(slow, &order));
  host->StartRoutine([](bool* f, std::vector<int>* out) -> Routine {
    co_await WaitUntil([f] { return *f; });
    out->push_back(2);
  }(&flag, &order));
  Step(2);
  EXPECT_TRUE(order.empty());
  // The 0.3 s are also over in the third frame, so both waits end in the same step, first the one
  // started first.
  flag = true;
  Step(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_FALSE(slow.IsRunning());
}

TEST_F(RoutinesTest, StopOneAndStopAll) {
  Host* host = NewHost();
  int a = 0, b = 0;
  RoutineHandle ha = host->StartRoutine(CountFrames(&a));
  host->StartRoutine(CountFrames(&b));
  host->StopRoutine(ha);
  Step();
  // 1 from the start alone: the routine was stopped before its first frame.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  host->StopAllRoutines();
  Step();
  EXPECT_EQ(b, 2);
}

TEST_F(RoutinesTest, AnErrorEndsOnlyThatRoutine) {
  testing_support::LogCapture logs;
  Host* host = NewHost();
  int count = 0;
  host->StartRoutine([]() -> Routine {
    // Throws in the first frame, while the counter goes on through both: 1 + 2 = 3.
    co_await NextFrame();
    throw std::runtime_error("boom");
  }());
  host->StartRoutine(CountFrames(&count));
  Step(2);
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(logs.Contains("boom"));
}

TEST_F(RoutinesTest, WaitsForAsyncOperations) {
  struct Op : AsyncOperation {
    bool done = false;
    bool isDone() const override { return done; }
  };
  auto op = std::make_shared<Op>();
  bool finished = false;
  NewHost()->StartRoutine([](std::shared_ptr<Op> o, bool* f) -> Routine {
    // Goes on in the frame after isDone turns true; setting `done` is all the operation has to do.
    co_await WaitFor(o);
    *f = true;
  }(op, &finished));
  Step(2);
  EXPECT_FALSE(finished);
  op->done = true;
  Step();
  EXPECT_TRUE(finished);
}

}  // namespace
