/*
 * Feeds scripted or simulated pointer input to the event system and compares the order in which
 * handlers are called. Recorder components on the boxes append to one shared journal, which points
 * at the running test's log, so events from several objects form a single sequence. A test places
 * its targets, queues input, runs frames and then compares the log. Between them the tests cover
 * taps, bubbling, drags, handlers that destroy their object, and selections left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/EventSystem.h"
#include "platform/ui/UiFixture.h"

using namespace platform;
using namespace platform::ui;
using testing_support::UiTest;

namespace {

// Handlers write through this pointer without checking it, so it must be set whenever a Recorder
// can receive an event. The fixture points it at its own log in SetUp and clears it in TearDown.
std::vector<std::string>* journal = nullptr;

// Writes every pointer event it receives as "name:event".
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
 public:
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }

 protected:
  void Note(const std::string& what) { journal->push_back(gameObject()->name() + ":" + what); }
};

// Adds the drag events to the pointer events, so one object can be both clicked and dragged. The
// stored positions let a test check what the events carried, which the journal's names don't show.
class DragRecorder : public Recorder, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  void OnBeginDrag(PointerEventData& d) override {
    Note("begin");
    beginPosition = d.position;
  }
  void OnDrag(PointerEventData& d) override {
    Note("drag");
    lastPosition = d.position;
  }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
  Vec2 beginPosition, lastPosition;
};

class EventSystemTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Set before the canvas or any target exists, so even the earliest event has a log to go to.
    journal = &log;
    canvas = MakeCanvas();
  }
  void TearDown() override {
    // The base teardown runs while the journal is still set, so a handler called during it can
    // still write.
    UiTest::TearDown();
    journal = nullptr;
  }
  template <class T = Recorder>
  T* Target(const std::string& name, Vec2 centre, Vec2 size = {200, 200}, Transform* parent = nullptr) {
    // The centre is measured from the parent's bottom-left corner, which equals screen pixels only
    // when the parent is the canvas.
    Image* box = MakeBox(name, parent ? parent : canvas->transform(), centre, size);
    return box->gameObject()->AddComponent<T>();
  }
  void Run(int frames) { Step(frames); }
  std::vector<std::string> log;
  Canvas* canvas = nullptr;
};

TEST_F(EventSystemTest, TapPressesAndClicksWithTouchEnterAndExit) {
  Target("button", {300, 300});
  Input::ScriptTap({310, 290});
  Run(2);
  // The exit at the end comes from lifting the finger: a touch that is up is over nothing,
  // although it never left the button's area.
  EXPECT_EQ(log, (std::vector<std::string>{"button:enter", "button:down", "button:up", "button:click", "button:exit"}));
}

TEST_F(EventSystemTest, ReleaseElsewhereIsNoClick) {
  Target("a", {300, 300});
  Target("b", {700, 300});
  Input::SimulatePointerDown({300, 300});
  Run(1);
  Input::SimulatePointerMove({700, 300});
  Run(1);
  Input::SimulatePointerUp({700, 300});
  Run(1);
  // The release goes to the object that took the press, so "a" gets the up even though the pointer
  // is over "b" by then. "b" was entered but never pressed, and since press and release happened
  // over different objects, neither is clicked.
  EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:down", "a:exit", "b:enter", "a:up", "b:exit"}));
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandler) {
  auto* parent = Target("parent", {500, 500}, {400, 400});
  // Position (200, 200) inside the 400 x 400 parent is screen (500, 500), so the tap lands on the
  // label first and has to climb to the parent to find a handler.
  MakeBox("label", parent->transform(), {200, 200}, {100, 100});  // no handler of its own
  Input::ScriptTap({500, 500});
  Run(2);
  EXPECT_EQ(log, (std::vector<std::string>{"parent:enter", "parent:down", "parent:up", "parent:click", "parent:exit"}));
}

TEST_F(EventSystemTest, DragSequencesTable) {
  struct Case {
    const char* what;
    Vec2 to;
    int moveFrames;
    std::vector<std::string> expected;
  };
  // The first move is about 6.4 pixels long, sqrt(5 * 5 + 4 * 4), and stays a tap. The second goes
  // 30 up, which starts a drag but ends inside the item, whose top edge is at 400. The third
  // leaves the item on its way to x = 900, so the exit comes early and no click follows.
  const Case cases[] = {
      {"within the threshold: a tap", {305, 304}, 3, {"item:enter", "item:down", "item:up", "item:click", "item:exit"}},
      {"past the threshold: a drag, then a click on release over itself",
       {300, 330},
       2,
       {"item:enter", "item:down", "item:begin", "item:drag", "item:drag", "item:up", "item:click", "item:end",
        "item:exit"}},
      {"dragged off the item: no click",
       {900, 300},
       3,
       {"item:enter", "item:down", "item:exit", "item:begin", "item:drag", "item:drag", "item:drag", "item:up",
        "item:end"}},
  };
  // One item serves all cases, so a drag or press left unfinished by one case would show up in the
  // log of the next.
  auto* item = Target<DragRecorder>("item", {300, 300});
  for (const Case& c : cases) {
    log.clear();
    Input::ScriptDrag({300, 300}, c.to, c.moveFrames);
    // Two frames beyond the moves leave room for the press and the release.
    Run(c.moveFrames + 2);
    EXPECT_EQ(log, c.expected) << c.what;
  }
  // The item outlives the loop, so this is the position from the last case, which ended at (900,
  // 300).
  EXPECT_EQ(item->lastPosition, Vec2(900, 300)) << "drag events carry the pointer's position";
}

TEST_F(EventSystemTest, DragTakenByAParentCancelsTheChildsClick) {
  // A button inside a scroll view: dragging the view must not click the button.
  auto* view = Target<DragRecorder>("view", {500, 500}, {600, 400});
  // Centred at screen (500, 500), right where the drag starts, so the press goes to the button
  // while the drag has to go to the view, the nearest object that handles dragging.
  auto* button = Target("button", {300, 200}, {100, 100}, view->transform());
  (void)button;
  Input::ScriptDrag({500, 500}, {400, 500}, 2);
  Run(4);
  // The button's up comes right after the view's begin, before the first drag event: the press is
  // taken back at that point, which is why no click follows. The view shows no down, because the
  // button was the nearest handler for it.
  EXPECT_EQ(log, (std::vector<std::string>{"button:enter", "view:enter", "button:down", "view:begin", "button:up",
                                           "view:drag", "button:exit", "view:drag", "view:end", "view:exit"}));
}

TEST_F(EventSystemTest, PressAndReleaseInOneFrameStillClick) {
  Target("button", {300, 300});
  // Both calls come before the frame runs, so the event system has to work through the press and
  // the release in one update. Keeping just the final state would lose the tap.
  Input::SimulatePointerDown({300, 300});
  Input::SimulatePointerUp({300, 300});
  Run(1);
  EXPECT_EQ(log, (std::vector<std::string>{"button:enter", "button:down", "button:up", "button:click", "button:exit"}));
  EXPECT_TRUE(EventSystem::current()->clickedThisFrame());
  // A further frame without input must reset the flag, since it describes the current frame and
  // not the last tap.
  Run(1);
  EXPECT_FALSE(EventSystem::current()->clickedThisFrame());
}

TEST_F(EventSystemTest, HandlerThatDestroysItsObjectEndsTheSequenceQuietly) {
  class SelfDestroy : public Recorder {
   public:
    void OnPointerDown(PointerEventData&) override {
      Note("down");
      Destroy(gameObject());
    }
  };
  Target<SelfDestroy>("doomed", {300, 300});
  Input::ScriptTap({300, 300});
  // One frame more than the tap needs, so a late up, click or exit sent to the destroyed object
  // would still reach the log.
  Run(3);
  EXPECT_EQ(log, (std::vector<std::string>{"doomed:enter", "doomed:down"}));
}

}  // namespace

namespace {

// Like the game's buttons: ignores the pointer while some object is selected.
class GuardedButton : public Recorder {
 public:
  // The selection is read at click time. A press that clears a stale selection therefore has to do
  // so before the click is delivered, or the button would stay silent.
  void OnPointerClick(PointerEventData&) override {
    auto* events = EventSystem::current();
    if (events && events->currentSelectedGameObject()) return;
    Note("click");
  }
};

}  // namespace

// An overlay that marked itself selected and went away (or stayed, doing nothing) must not keep the
// screen from input: the next press clears the selection, and an inactive or destroyed selected
// object is no selection at all.
TEST_F(EventSystemTest, ALeftOverSelectionNeverBlocksTheNextTap) {
  enum class Then { Stays, Deactivated, Destroyed };
  for (Then then : {Then::Stays, Then::Deactivated, Then::Destroyed}) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(then));
    log.clear();
    auto* button = Target<GuardedButton>("button", {300, 300});
    GameObject* overlay = GameObject::Create("Overlay");
    EventSystem* events = EventSystem::current();
    ASSERT_NE(events, nullptr);
    events->SetSelectedGameObject(overlay);
    if (then == Then::Deactivated) overlay->SetActive(false);
    if (then == Then::Destroyed) Destroy(overlay);
    Run(1);
    // An overlay that stays active is still the selection here, and it is the tap's press that
    // clears it. For the other two cases the selection must already read as null before any input.
    if (then != Then::Stays) {
      EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    }
    Input::ScriptTap({300, 300});
    Run(2);
    // Looks for the click alone, since the enter, down, up and exit around it are covered by other
    // tests.
    EXPECT_NE(std::find(log.begin(), log.end(), "button:click"), log.end());
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    // The next round places another button at the same spot, so this one has to go first. The
    // frame below passes before that round begins.
    Destroy(button->gameObject());
    if (then == Then::Stays) Destroy(overlay);
    Run(1);
  }
}
