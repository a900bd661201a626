/*
 * Pins down how Event behaves when its list of handlers changes, above all while it is being
 * raised. Handlers leave by token, by a Subscription that goes out of scope, or by being one-shot,
 * and the tests record calls to show which handlers ran.
 */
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
  // Stands after the remover, so its turn has not come when its token is removed in the first
  // raise.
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
  // The second raise adds another inner handler, which waits in turn, so `late` ends at 1 and not
  // 2.
  e.Add([&] { e.Add([&] { ++late; }); });
  e.Invoke();
  EXPECT_EQ(late, 0);
  e.Invoke();
  EXPECT_EQ(late, 1);
}

TEST(EventTest, SubscriptionsRemoveThemselvesAndMayOutliveTheEvent) {
  Subscription outliving;
  int count = 0;
  auto captured = std::make_shared<int>(0);
  std::weak_ptr<int> handlerState = captured;
  {
    Event<int, float> e;
    {
      Subscription s = e.Subscribe([&](int, float) { ++count; });
      e.Invoke(1, 2.0f);
    }
    e.Invoke(1, 2.0f);
    EXPECT_EQ(count, 1);
    // Moving `captured` in leaves the handler as its sole owner, so the weak pointer expires when
    // the handler is destroyed.
    outliving = e.Subscribe([&count, captured = std::move(captured)](int, float) { ++count; });
    EXPECT_TRUE(outliving);
  }
  // The subscription does not keep the event's handlers: they went with the event.
  EXPECT_TRUE(handlerState.expired());
  EXPECT_TRUE(outliving) << "still holds its registration until reset";
  outliving.Reset();  // the event is gone; nothing to remove
  EXPECT_FALSE(outliving);
  EXPECT_EQ(count, 1);
}

TEST(EventTest, HandlerThatRemovesItselfSurvivesItsOwnCall) {
  Event<> e;
  std::string captured = "kept alive while running";
  std::string seen;
  Event<>::Token t;
  // `captured` is copied into the handler, so reading it after Remove shows that the handler's own
  // state is still there.
  t = e.Add([&, captured] {
    e.Remove(t);
    seen = captured;
  });
  e.Invoke();
  EXPECT_EQ(seen, "kept alive while running");
  EXPECT_FALSE(e.HasSubscribers());
}

TEST(EventTest, AOneShotHandlerRunsOnceEvenWhenTheEventIsRaisedFromIt) {
  Event<int> e;
  std::vector<int> calls;
  // Only 1 is recorded: the nested raise with 2 and the later one with 5 find no handler.
  e.AddOnce(nullptr, [&](int v) {
    calls.push_back(v);
    e.Invoke(v + 1);  // raised again from inside: the one-shot handler is already gone
  });
  e.Invoke(1);
  e.Invoke(5);
  EXPECT_EQ(calls, (std::vector<int>{1}));
  EXPECT_FALSE(e.HasSubscribers());
}
