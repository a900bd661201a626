#include <gtest/gtest.h>

#include <vector>

#include "platform/events/Event.h"

using namespace platform;

TEST(EventTest, RaisingWithoutSubscribersIsHarmless) {
  Event<int> e;
  e.Invoke(3);
  EXPECT_FALSE(e.HasSubscribers());
}

TEST(EventTest, HandlersRemovedDuringARaiseNeitherRunNorSkipOthers) {
  Event<int> e;
  std::vector<std::string> calls;
  Event<int>::Token self, victim;
  self = e.Add([&](int) {
    calls.push_back("self");
    e.Remove(self);  // one-shot subscriber
  });
  e.Add([&](int) {
    calls.push_back("remover");
    e.Remove(victim);
  });
  victim = e.Add([&](int) { calls.push_back("victim"); });
  e.Add([&](int) { calls.push_back("last"); });
  e.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "remover", "last"}));
  calls.clear();
  e.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"remover", "last"}));
}

TEST(EventTest, HandlersAddedDuringARaiseWaitForTheNext) {
  Event<> e;
  int late = 0;
  e.Add([&] { e.Add([&] { ++late; }); });
  e.Invoke();
  EXPECT_EQ(late, 0);
  e.Invoke();
  EXPECT_EQ(late, 1);
}

TEST(EventTest, SubscriptionsRemoveThemselvesAndMayOutliveTheEvent) {
  Subscription outliving;
  int count = 0;
  {
    Event<int, float> e;
    {
      Subscription s = e.Subscribe([&](int, float) { ++count; });
      e.Invoke(1, 2.0f);
    }
    e.Invoke(1, 2.0f);
    EXPECT_EQ(count, 1);
    outliving = e.Subscribe([&](int, float) { ++count; });
  }
  outliving.Reset();  // the event is gone; nothing to do and nothing breaks
  SUCCEED();
}

TEST(EventTest, HandlerThatRemovesItselfSurvivesItsOwnCall) {
  Event<> e;
  std::string captured = "kept alive while running";
  std::string seen;
  Event<>::Token t;
  t = e.Add([&, captured] {
    e.Remove(t);
    seen = captured;
  });
  e.Invoke();
  EXPECT_EQ(seen, "kept alive while running");
  EXPECT_FALSE(e.HasSubscribers());
}
