// The game's button, the url button and the toast, driven through the pointer.
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "popups/ButtonBase.h"
#include "popups/InfoText.h"
#include "popups/UrlButton.h"
#include "scenes/RunWideObjects.h"
#include "support/AppFixture.h"
#include "support/FrameFixture.h"

namespace {

using namespace platform;
using ui::RectTransform;

// Drives buttons and the toast with simulated pointer input and counted frames, then checks the
// state they are left in. ButtonTest places buttons at known points of a bare canvas, while
// ToastTest takes the toast that the scene builder makes and keeps pointers to its parts. Input is
// sent first and frames are stepped before the result is read. Durations are frame counts, so 30
// frames stand for half a second.
constexpr float kDt = 1.0f / 60.0f;

class ButtonTest : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<ui::Canvas>();
    canvas->AddComponent<ui::GraphicRaycaster>();
  }

  struct Made {
    ButtonBase* button;
    int* clicks;
  };
  // A button centred at a screen point; counts its clicks.
  ButtonBase* MakeButton(const char* name, Vec2 centre, int& clicks) {
    auto* rect = RectTransform::Of(GameObject::CreateWith<RectTransform>(name, canvas->transform()));
    // Both anchors sit on the same corner, so the anchored position reads as a screen point. With
    // this size a button at x 300 spans 150 to 450 and one at 800 spans 650 to 950, so the two
    // never overlap.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetSizeDelta({300, 120});
    rect->SetAnchoredPosition(centre);
    rect->gameObject()->AddComponent<ui::Image>();
    auto* button = rect->gameObject()->AddComponent<ButtonBase>();
    // The button animates its own rect, so a test can read the press scale straight from it.
    button->AnimationObject = rect;
    // The handler holds a reference to the caller's counter, which must live for as long as clicks
    // can be raised.
    subscriptions += button->OnClickEvent.Subscribe([&clicks] { ++clicks; });
    return button;
  }

  // Press and release come with no frame between them, which lets two whole taps fall into one
  // frame.
  static void TapNow(Vec2 p) {
    Input::SimulatePointerDown(p);
    Input::SimulatePointerUp(p);
  }

  GameObject* canvas = nullptr;
  Subscriptions subscriptions;
};

TEST_F(ButtonTest, TwoButtonsTappedInOneFrameRaiseOnlyTheFirstClick) {
  int clicksA = 0, clicksB = 0;
  MakeButton("A", {300, 500}, clicksA);
  MakeButton("B", {800, 500}, clicksB);
  Step(1, kDt);
  TapNow({300, 500});
  TapNow({800, 500});
  Step(1, kDt);
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 0);
  // The lock lasts one frame only.
  Step(1, kDt);
  // The lock shows as the event system's selected object, so an empty selection means that the
  // next tap can count.
  EXPECT_EQ(ui::EventSystem::current()->currentSelectedGameObject(), nullptr);
  TapNow({800, 500});
  Step(1, kDt);
  EXPECT_EQ(clicksB, 1);
}

TEST_F(ButtonTest, APressShrinksTheButtonAndSlidingOffReleasesItWithoutAClick) {
  int clicks = 0;
  ButtonBase* button = MakeButton("Button", {540, 500}, clicks);
  button->AnimationObject->SetLocalScale({2, 2, 1});  // the rest scale is the scene's, not 1
  Step(1, kDt);
  Input::SimulatePointerDown({540, 500});
  Step(20, kDt);
  EXPECT_TRUE(button->isPressed());
  // The press takes a tenth off the rest scale: 2 x 0.9 = 1.8. A target fixed at 0.9 would fail
  // here.
  EXPECT_NEAR(button->AnimationObject->localScale().x, 1.8f, 1e-4);
  // The button ends at y 560, so the pointer is well outside when it lets go.
  Input::SimulatePointerMove({540, 900});
  Input::SimulatePointerUp({540, 900});
  Step(20, kDt);
  EXPECT_FALSE(button->isPressed());
  EXPECT_NEAR(button->AnimationObject->localScale().x, 2.0f, 1e-4);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, ADisabledButtonNeitherShrinksNorClicks) {
  int clicks = 0;
  ButtonBase* button = MakeButton("Button", {540, 500}, clicks);
  button->Enable = false;
  Step(1, kDt);
  Input::SimulatePointerDown({540, 500});
  Step(15, kDt);
  EXPECT_FLOAT_EQ(button->AnimationObject->localScale().x, 1.0f);
  Input::SimulatePointerUp({540, 500});
  Step(2, kDt);
  EXPECT_EQ(clicks, 0);
  // The refused press must not leave the button selected either, or it would hold the lock against
  // the others.
  EXPECT_EQ(ui::EventSystem::current()->currentSelectedGameObject(), nullptr);
}

TEST_F(ButtonTest, AClickThatClosesItsOwnPanelDoesNotLockTheOtherButtons) {
  int closeClicks = 0, otherClicks = 0;
  ButtonBase* close = MakeButton("Close", {300, 500}, closeClicks);
  MakeButton("Other", {800, 500}, otherClicks);
  // The button goes inactive inside its own click, so clearing the selection must not depend on it
  // still being active.
  subscriptions += close->OnClickEvent.Subscribe([close] { close->gameObject()->SetActive(false); });
  Step(1, kDt);
  Input::ScriptTap({300, 500});
  Step(3, kDt);
  EXPECT_EQ(closeClicks, 1);
  EXPECT_EQ(ui::EventSystem::current()->currentSelectedGameObject(), nullptr);
  Input::ScriptTap({800, 500});
  Step(3, kDt);
  EXPECT_EQ(otherClicks, 1);
}

TEST_F(ButtonTest, TheUrlButtonOpensItsAddress) {
  auto* rect = RectTransform::Of(GameObject::CreateWith<RectTransform>("Link", canvas->transform()));
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetSizeDelta({400, 80});
  rect->SetAnchoredPosition({540, 300});
  rect->gameObject()->AddComponent<ui::Image>();
  rect->gameObject()->AddComponent<UrlButton>()->SetUrl("https://quobble.example/terms");
  // Capture starts before the tap, because the log is where the test looks for the opened address.
  testing_support::LogCapture log;
  Step(1, kDt);
  Input::ScriptTap({540, 300});
  Step(3, kDt);
  EXPECT_TRUE(log.Contains("https://quobble.example/terms"));
}

class ToastTest : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    scenes::BuildInfoCanvas();
    Step(1, kDt);
    toast = InfoText::instance.get();
    ASSERT_NE(toast, nullptr);
    text = toast->GetComponentInChildren<ui::Text>(true);
    group = toast->GetComponentInChildren<ui::CanvasGroup>(true);
    rect = RectTransform::Of(group);
  }
  // The static instance must be empty again after each test; otherwise the next test's toast would
  // count as a second one and destroy itself.
  void TearDown() override {
    toast = nullptr;
    FrameTest::TearDown();
    ASSERT_EQ(InfoText::instance.get(), nullptr);
  }

  InfoText* toast = nullptr;
  ui::Text* text = nullptr;
  ui::CanvasGroup* group = nullptr;
  RectTransform* rect = nullptr;
};

TEST_F(ToastTest, TheMessagesAreTheGamesOwn) {
  EXPECT_EQ(InfoText::Message(InfoText::Type::NoRewarded), "Video can't be loaded at this time.");
  EXPECT_EQ(InfoText::Message(InfoText::Type::InsufficientFunds), "You don't have enough funds.");
  EXPECT_EQ(InfoText::Message(InfoText::Type::CheckConnection), "Check your internet connection!");
}

TEST_F(ToastTest, ItSlidesUpStaysAndFadesOutInOnePointThreeSeconds) {
  EXPECT_FALSE(toast->visible());
  toast->Show(InfoText::Type::CheckConnection);
  EXPECT_TRUE(toast->visible());
  EXPECT_EQ(text->text(), "Check your internet connection!");
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, InfoText::kStartY);
  Step(30, kDt);  // 0.5 s: up, fully opaque
  EXPECT_NEAR(rect->anchoredPosition().y, 0, 1e-3);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  Step(40, kDt);  // 1.17 s: fading
  EXPECT_TRUE(toast->visible());
  EXPECT_LT(group->alpha(), 1.0f);
  // 30 + 40 + 10 = 80 frames, or 1.33 s, just past the 1.3 s the toast lasts.
  Step(10, kDt);
  EXPECT_FALSE(toast->visible());
}

TEST_F(ToastTest, TheSameMessageDoesNotRestartButAnotherOneDoes) {
  toast->Show(InfoText::Type::InsufficientFunds);
  Step(20, kDt);
  const float risen = rect->anchoredPosition().y;
  // Without a visible rise, the check after the repeated call could not tell a restart from none.
  ASSERT_GT(risen, InfoText::kStartY);
  toast->Show(InfoText::Type::InsufficientFunds);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, risen);
  // 80 frames since the first call. Had the repeat restarted the toast, only 1.0 s would have
  // passed and it would still show.
  Step(60, kDt);
  EXPECT_FALSE(toast->visible());  // shown once: gone 1.3 s after the first call

  toast->Show(InfoText::Type::InsufficientFunds);
  Step(50, kDt);
  toast->Show(InfoText::Type::NoRewarded);
  EXPECT_EQ(text->text(), "Video can't be loaded at this time.");
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, InfoText::kStartY);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  // 120 frames, or 2.0 s, after the first call but only 1.17 s after the second, so only a
  // restarted toast is still visible.
  Step(70, kDt);
  EXPECT_TRUE(toast->visible());  // restarted: 1.3 s from the second call
  Step(10, kDt);
  EXPECT_FALSE(toast->visible());
}

TEST_F(ToastTest, ASecondToastDestroysItselfAndTheFirstSurvivesSceneLoads) {
  // The reference turns false once its object is destroyed, which a raw pointer could not show.
  ObjectRef<GameObject> second = scenes::BuildInfoCanvas();
  Step(2, kDt);
  EXPECT_FALSE(second);
  EXPECT_EQ(InfoText::instance.get(), toast);
  SceneManager::Register("Elsewhere", [](Scene&) {});
  SceneManager::LoadSceneNow("Elsewhere");
  Step(1, kDt);
  EXPECT_EQ(InfoText::instance.get(), toast);
}

}  // namespace
