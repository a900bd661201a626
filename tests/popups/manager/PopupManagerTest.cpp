// The popup queue, the hand-over between panels, the dimmer, the close click rules and the level-load
// clear, on the Game scene's real popup layer with a fixed frame time.
#include <gtest/gtest.h>

#include <vector>

#include "popups/ComingSoonPopupController.h"
#include "popups/FailPopupController.h"
#include "popups/LevelEndPopupRequests.h"
#include "popups/MoneyClaimAnimation.h"
#include "popups/PopupTestSupport.h"
#include "scenes/popups/PopupKit.h"
#include "support/AppFixture.h"

namespace {

using namespace popuptest;

// A request of any kind, for the kinds whose requests live elsewhere.
class PlainRequest : public PopupRequestBase {
 public:
  explicit PlainRequest(PopupType type) : _type(type) {}
  PopupType type() const override { return _type; }

 private:
  PopupType _type;
};

// Records what the manager announces, in the order it announces it, so tests can compare whole
// sequences of presented and dismissed types.
class PopupManagerTest : public PopupTest {
 protected:
  void SetUp() override {
    // Emptied by hand because the table-driven tests call SetUp again on the same fixture object,
    // and leftovers of the previous row would spoil the counts.
    presented.clear();
    dismissed.clear();
    // The old subscriptions belong to the previous layer's manager, so they are dropped before a
    // new one is built.
    subscriptions.Clear();
    PopupTest::SetUp();
    // Build assigns manager, so the subscriptions below can only follow it.
    Build();
    subscriptions += manager->OnPopupPresented.Subscribe([this](PopupType t) { presented.push_back(t); });
    subscriptions += manager->OnPopupDismissed.Subscribe([this](PopupType t) { dismissed.push_back(t); });
  }

  std::vector<PopupType> presented, dismissed;
  platform::Subscriptions subscriptions;
};

TEST_F(PopupManagerTest, EveryChildPanelIsCollectedHiddenAndTheDimmerStartsOff) {
  // One panel per registry entry: a registered popup whose panel is not collected makes the sizes
  // differ.
  EXPECT_EQ(manager->allPopups().size(), scenes::popups::Registry().size());
  for (auto& panel : manager->allPopups()) EXPECT_FALSE(Shown(panel.get())) << PopupTypeName(panel->type());
  ASSERT_NE(manager->moneyClaim(), nullptr);
  EXPECT_FALSE(manager->dimmer()->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(manager->dimmer()->color().a, 0);
}

TEST_F(PopupManagerTest, AQueuedPopupStartsTwoTenthsAfterTheDismissalOfTheOneBefore) {
  auto update = std::make_shared<PlainRequest>(PopupType::Update);
  auto rate = std::make_shared<PlainRequest>(PopupType::Rate);
  manager->Present(update, true);
  manager->Present(rate, true);
  // Checked before any frame has run: the first request takes the screen inside Present itself,
  // and the second waits in the queue.
  EXPECT_EQ(manager->currentPopup(), PanelOf(PopupType::Update));
  EXPECT_EQ(manager->queuedCount(), 1u);

  Advance(1.0f);
  update->Dismiss.Invoke();
  // The manager reports the dismissal when it begins, not when the panel has left the screen, so
  // the list is filled before another frame is stepped.
  EXPECT_EQ(dismissed, std::vector<PopupType>{PopupType::Update});

  // Timeline after the dismissal starts: {seconds, rate showing, update still on screen}.
  struct Point {
    float at;
    bool rateShown;
    bool updateShown;
  };
  // At 0.15 s only the old panel is up, at 0.25 s both are because the new one starts at 0.2 s
  // while the old one is still scaling out, and at 0.35 s only the new one remains.
  const Point timeline[] = {{0.15f, false, true}, {0.25f, true, true}, {0.35f, true, false}};
  float now = 0;
  for (const Point& p : timeline) {
    // Advance takes a duration, so the step is the difference between two points: 0.15 s is 6
    // frames, then 0.1 s is 4 more.
    Advance(p.at - now);
    now = p.at;
    EXPECT_EQ(Shown(PanelOf(PopupType::Rate)), p.rateShown) << "at " << p.at;
    EXPECT_EQ(Shown(PanelOf(PopupType::Update)), p.updateShown) << "at " << p.at;
  }
  EXPECT_EQ(manager->currentPopup(), PanelOf(PopupType::Rate));
  EXPECT_EQ(presented, (std::vector<PopupType>{PopupType::Update, PopupType::Rate}));
  // The dimmer stays up through the hand-over, since another popup still needs it.
  EXPECT_TRUE(manager->dimmer()->gameObject()->activeSelf());
}

// Requests queued behind a shown popup come in the order they were made, each after the one before
// is dismissed (the start-of-level popups: update, coming soon, rating).
TEST_F(PopupManagerTest, QueuedRequestsShowFirstInFirstOut) {
  const PopupType order[] = {PopupType::Fail, PopupType::Update, PopupType::ComingSoon, PopupType::Rate};
  std::vector<std::shared_ptr<PopupRequestBase>> requests;
  for (PopupType type : order) {
    requests.push_back(std::make_shared<PlainRequest>(type));
    manager->Present(requests.back(), true);
  }
  // Four requests were made, but the first is on screen and no longer counts as queued.
  ASSERT_EQ(manager->queuedCount(), 3u);
  for (size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(PopupTypeName(order[i]));
    ASSERT_NE(manager->currentPopup(), nullptr);
    // Compares the request object and not just the type, so showing the right panel with the wrong
    // request fails too.
    EXPECT_EQ(manager->currentPopup()->request(), requests[i]);
    // The wait before Dismiss lets the scale-in finish. The one after it covers the scale-out and
    // the 0.2 s hand-over, so the next request is current when the loop comes round; after the
    // last request nothing is.
    Advance(1.0f);
    requests[i]->Dismiss.Invoke();
    Advance(1.0f);
  }
  EXPECT_EQ(presented, std::vector<PopupType>(std::begin(order), std::end(order)));
  EXPECT_EQ(dismissed, std::vector<PopupType>(std::begin(order), std::end(order)));
  EXPECT_EQ(manager->currentPopup(), nullptr);
  EXPECT_EQ(manager->queuedCount(), 0u);
}

TEST_F(PopupManagerTest, RequestsThatCannotShowAreDroppedOrIgnored) {
  struct Case {
    const char* name;
    PopupType first;
    PopupType second;
    bool shouldQueue;
    size_t queued;
  };
  // The first request of a row is shown at once; queued is the count after the second one. Only a
  // different type that has a panel and asks for queueing may wait. The value 42 stands for a type
  // no panel answers to.
  const Case cases[] = {
      {"same type while it shows, even queued", PopupType::ComingSoon, PopupType::ComingSoon, true, 0},
      {"another type without queueing", PopupType::ComingSoon, PopupType::Update, false, 0},
      {"another type with queueing", PopupType::ComingSoon, PopupType::Update, true, 1},
      {"a type with no panel", PopupType::ComingSoon, static_cast<PopupType>(42), true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds the whole layer so that no row inherits a popup or a queue from the one before. The
    // calls stay balanced: the first TearDown closes the framework's SetUp, and the framework's
    // own TearDown closes the last SetUp made here.
    TearDown();
    SetUp();
    manager->Present(std::make_shared<PlainRequest>(c.first), true);
    manager->Present(std::make_shared<PlainRequest>(c.second), c.shouldQueue);
    EXPECT_EQ(manager->queuedCount(), c.queued);
    // Whatever became of the second request, only the first has been presented.
    EXPECT_EQ(presented.size(), 1u);
  }
}

TEST_F(PopupManagerTest, ASecondSuccessWhileTheFirstShowsIsDropped) {
  auto first = std::make_shared<SuccessPopupRequest>(3, 37, nullptr);
  auto second = std::make_shared<SuccessPopupRequest>(1, 5, nullptr);
  manager->Present(first, true);
  Advance(0.5f);
  // Queueing is asked for, so it is the matching type alone that gets this request dropped,
  // although it is a different object with different values.
  manager->Present(second, true);
  EXPECT_EQ(manager->queuedCount(), 0u);
  EXPECT_EQ(manager->currentPopup()->request(), first);
  // Still dropped while the first is scaling out: it stays current for 0.2 s.
  first->Dismiss.Invoke();
  Advance(0.1f);
  manager->Present(second, true);
  EXPECT_EQ(manager->queuedCount(), 0u);
  Advance(0.2f);
  // By 0.3 s after the dismissal a queued request would have been handed the screen, so an empty
  // slot shows that the second one was really dropped.
  EXPECT_EQ(manager->currentPopup(), nullptr);
}

TEST_F(PopupManagerTest, CloseClickRulesFollowTheScaleInAndTheRequest) {
  struct Case {
    const char* name;
    float tapAfter;
    bool shouldDismiss;
    bool buttonsEnabled;
    int clicksReported;
    bool dismissed;
  };
  // Tap adds two frames of its own, so the first row's click lands at about 0.15 s, while the
  // panel is still scaling in, and is ignored. At 0.5 s the panel is visible: the click is then
  // reported unless the buttons are off, and it closes the panel only when shouldDismiss is set
  // too.
  const Case cases[] = {
      {"during the scale-in", 0.1f, true, true, 0, false},
      {"visible, dismissing", 0.5f, true, true, 1, true},
      {"visible, shouldDismiss false", 0.5f, false, true, 1, false},
      {"visible, buttons off", 0.5f, true, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    auto request = std::make_shared<FailPopupRequest>(nullptr);
    request->setShouldDismiss(c.shouldDismiss);
    request->setButtonsEnabled(c.buttonsEnabled);
    int clicks = 0, gone = 0;
    request->OnCloseClicked.Add([&] { ++clicks; });
    request->OnDismissed.Add([&] { ++gone; });
    manager->Present(request, true);
    Advance(c.tapAfter);
    auto* panel = Panel<FailPopupController>();
    Tap(panel->closeButton());
    // Long enough for a complete scale-out, so a panel that is still shown afterwards was never
    // dismissed.
    Advance(0.5f);
    EXPECT_EQ(clicks, c.clicksReported);
    EXPECT_EQ(gone, c.dismissed ? 1 : 0);
    EXPECT_EQ(Shown(panel), !c.dismissed);
  }
}

TEST_F(PopupManagerTest, TheScaleInOvershootsAndReportsItsEnd) {
  auto request = std::make_shared<PlainRequest>(PopupType::Update);
  int ended = 0;
  request->OnPresentEnded.Add([&] { ++ended; });
  manager->Present(request, true);
  PopupBase* panel = PanelOf(PopupType::Update);
  // {seconds since Present, the least and the most scale allowed, visible}.
  struct Point {
    float at, low, high;
    bool visible;
  };
  // The scale has reached full size by 0.2 s and may exceed it by up to 0.05 while it settles, yet
  // the panel does not count as visible until the settling is over. Code that waits for isVisible
  // must allow for that later moment, not for the first time the scale reaches 1.
  const Point timeline[] = {{0.0f, 0.0f, 0.2f, false},
                            {0.2f, 1.0f, 1.05f, false},
                            {0.275f, 1.0f, 1.05f, false},
                            {0.35f, 1.0f, 1.0f, true}};
  float now = 0;
  for (const Point& p : timeline) {
    // The first point asks for 0 s, which is no frames at all, so it reads the state that Present
    // itself leaves behind.
    Advance(p.at - now);
    now = p.at;
    const float s = panel->transform()->localScale().x;
    // The small margin absorbs floating-point error at the limits, where the scale should be
    // exactly 1.
    EXPECT_GE(s, p.low - 1e-4f) << "at " << p.at;
    EXPECT_LE(s, p.high + 1e-4f) << "at " << p.at;
    EXPECT_EQ(panel->isVisible(), p.visible) << "at " << p.at;
  }
  EXPECT_EQ(ended, 1);
}

TEST_F(PopupManagerTest, DismissThroughTheRequestEndsWithOnDismissedAThirdOfASecondLater) {
  auto request = std::make_shared<PlainRequest>(PopupType::Rate);
  int gone = 0;
  request->OnDismissed.Add([&] { ++gone; });
  manager->Present(request, true);
  Advance(0.5f);
  request->Dismiss.Invoke();
  PopupBase* panel = PanelOf(PopupType::Rate);
  // Visibility ends as soon as the dismissal starts, although the panel stays active on screen
  // while it shrinks.
  EXPECT_FALSE(panel->isVisible());
  // Ten frames in, the panel is still shrinking and the request has not been told; the four frames
  // after that, 0.35 s in total, complete it.
  Advance(0.25f);
  EXPECT_EQ(gone, 0);
  EXPECT_TRUE(Shown(panel));
  EXPECT_GT(panel->transform()->localScale().x, 0.0f);
  Advance(0.1f);
  EXPECT_EQ(gone, 1);
  EXPECT_FALSE(Shown(panel));
  EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 0);
  // The dimmer has faded out and gone.
  EXPECT_FALSE(manager->dimmer()->gameObject()->activeSelf());
}

TEST_F(PopupManagerTest, TheDimmerFadesToItsAuthoredOpacityAndBack) {
  // Must equal the opacity the dimmer is built with in the Game scene's layer; changing it there
  // means changing it here.
  const float authored = 0.72f;
  auto request = std::make_shared<PlainRequest>(PopupType::Update);
  manager->Present(request, true);
  EXPECT_TRUE(manager->dimmer()->gameObject()->activeSelf());
  // Four frames into the fade, the opacity has to lie strictly between its two ends, which rules
  // out a jump to the final value.
  Advance(0.1f);
  const float halfway = manager->dimmer()->color().a;
  EXPECT_GT(halfway, 0.0f);
  EXPECT_LT(halfway, authored);
  Advance(0.2f);
  EXPECT_NEAR(manager->dimmer()->color().a, authored, 1e-3f);
  request->Dismiss.Invoke();
  Advance(0.1f);
  EXPECT_TRUE(manager->dimmer()->gameObject()->activeSelf());
  EXPECT_LT(manager->dimmer()->color().a, authored);
  // A quarter of a second after the dismissal the fade is over and the object is switched off, not
  // merely transparent.
  Advance(0.15f);
  EXPECT_FALSE(manager->dimmer()->gameObject()->activeSelf());
}

TEST_F(PopupManagerTest, ALevelLoadClearsTheShowingPanelAtOnceAndKeepsTheQueue) {
  auto success = std::make_shared<SuccessPopupRequest>(2, 10, nullptr);
  int gone = 0;
  success->OnDismissed.Add([&] { ++gone; });
  manager->Present(success, true);
  manager->Present(std::make_shared<PlainRequest>(PopupType::Rate), true);
  Advance(2.0f);

  // The handler is called directly, and no frame is stepped before the checks that follow, so the
  // panel, the dimmer and the current popup must all be reset inside this one call.
  manager->_levelManager_OnLevelLoadStart();
  PopupBase* panel = PanelOf(PopupType::Success);
  EXPECT_FALSE(Shown(panel));
  EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 0);
  // The manager's own event still fires on a level load, while the request's OnDismissed, counted
  // in gone, does not.
  EXPECT_EQ(dismissed, std::vector<PopupType>{PopupType::Success});
  EXPECT_EQ(manager->currentPopup(), nullptr);
  EXPECT_FALSE(manager->dimmer()->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(manager->dimmer()->color().a, 0);
  EXPECT_EQ(manager->queuedCount(), 1u);
  // No animation ran: no OnDismissed, and nothing more is reported later.
  Advance(1.0f);
  EXPECT_EQ(gone, 0);
  EXPECT_EQ(dismissed.size(), 1u);
  // The next popup shows at once; the kept queue waits for its dismissal.
  manager->Present(std::make_shared<PlainRequest>(PopupType::Update), true);
  // An empty slot does not pull the kept request out of the queue: Update goes straight on screen
  // and Rate goes on waiting.
  EXPECT_EQ(manager->currentPopup(), PanelOf(PopupType::Update));
  EXPECT_EQ(manager->queuedCount(), 1u);
}

TEST_F(PopupManagerTest, ALevelLoadJustAfterADismissalStartedNeitherReportsItTwiceNorUnseatsTheNextPopup) {
  auto rate = std::make_shared<PlainRequest>(PopupType::Rate);
  manager->Present(rate, true);
  Advance(0.5f);
  rate->Dismiss.Invoke();
  Advance(0.1f);
  manager->_levelManager_OnLevelLoadStart();
  // Still a single entry: it was reported when Dismiss was invoked, and the level load that
  // interrupts the scale-out must not add another.
  EXPECT_EQ(dismissed, std::vector<PopupType>{PopupType::Rate});
  // The level's start-of-level popup comes before the 0.2 s hand-over is due.
  manager->Present(std::make_shared<PlainRequest>(PopupType::Update), true);
  manager->Present(std::make_shared<PlainRequest>(PopupType::ComingSoon), true);
  // Runs well past the moment the interrupted hand-over was due. Had it survived the level load,
  // it would have taken ComingSoon from the queue and put it in place of Update.
  Advance(0.5f);
  EXPECT_EQ(manager->currentPopup(), PanelOf(PopupType::Update));
  EXPECT_EQ(manager->queuedCount(), 1u);
  EXPECT_FALSE(Shown(PanelOf(PopupType::ComingSoon)));
}

TEST_F(PopupManagerTest, TheClaimAnimationReportsItsEndOnce) {
  int ended = 0;
  subscriptions += manager->OnMoneyClaimAnimEnded.Subscribe([&] { ++ended; });
  manager->ShowMoneyClaimAnimation(false);
  EXPECT_TRUE(manager->moneyClaim()->gameObject()->activeSelf());
  // 200 frames of 0.025 s allow the animation up to 5 s, so one that never ends fails the test
  // instead of hanging it.
  EXPECT_TRUE(StepUntil([&] { return ended > 0; }, 200, kDt));
  // Keeps stepping after the first report to catch a second one from the same run.
  Advance(3.0f);
  EXPECT_EQ(ended, 1);
  // It stays active and plays again on the next claim.
  EXPECT_TRUE(manager->moneyClaim()->gameObject()->activeSelf());
  // The flag differs from the first claim's, so both variants are shown to end exactly once.
  manager->ShowMoneyClaimAnimation(true);
  EXPECT_TRUE(StepUntil([&] { return ended > 1; }, 200, kDt));
  Advance(3.0f);
  EXPECT_EQ(ended, 2);
}

}  // namespace
