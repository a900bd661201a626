// The player bot before a popup it has never seen: a panel built with the popup kit, tagged as the
// Game scene's registry tags its panels, with buttons of the roles the bot knows. The bot answers it
// by what the popup says it is and by its buttons, tapping through the real pointer path.
#include <gtest/gtest.h>

#include <string>

#include "bot/BotPopups.h"
#include "bot/BotScreen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRoles.h"
#include "popups/ButtonBase.h"
#include "scenes/kit/SceneKit.h"
#include "scenes/popups/PopupKit.h"
#include "support/FrameFixture.h"

namespace {

using namespace platform;
namespace roles = ui::roles;

struct UnseenCase {
  const char* name;
  const char* panelRole;     // what the popup says it is
  const char* buttonRole;    // its one button
  const char* expectedTap;   // what the bot taps ("" = it leaves the popup alone)
};

class UnseenPopupBotTest : public frametest::FrameTest, public testing::WithParamInterface<UnseenCase> {};

TEST_P(UnseenPopupBotTest, TheBotAnswersItByItsRoleAndButtonsAlone) {
  const UnseenCase& c = GetParam();
  ui::Canvas* canvas = scenes::kit::MakeOverlayCanvas("Popups", 100, true);
  ui::RectTransform* card =
      scenes::popups::MakePanel("Daily Bonus Popup", canvas->transform(), scenes::popups::kMetaCardSize);
  scenes::popups::AddRibbon(card, "UI/Popups/ribbon", "DAILY BONUS");
  scenes::popups::AddBody(card, "Welcome back! Here is today's gift.", {0, 0});
  ButtonBase* button = scenes::kit::MakeButton("Button", card, "UI/Popups/button_primary", "CLAIM", {0.5f, 0},
                                               {0, 140}, {560, 170});
  ui::UiRole::Set(button->gameObject(), c.buttonRole);
  ui::UiRole::Set(card->gameObject(), c.panelRole, "DailyBonus");
  int clicks = 0;
  button->OnClickEvent.Add(button, [&] {
    ++clicks;
    card->gameObject()->SetActive(false);
  });
  card->gameObject()->SetActive(true);

  bot::BotPopups popups({.reactionTime = 0.2f});
  bot::Screen screen;
  int framesWithPopup = 0;
  for (int frame = 0; frame < 180; ++frame) {
    screen.LookAgain();
    popups.Notice(screen, 1.0f / 60);
    if (popups.Step(screen, 1.0f / 60) && screen.Shows(roles::kPopup)) ++framesWithPopup;
    Step();
  }

  if (*c.expectedTap) {
    EXPECT_EQ(clicks, 1) << "one tap on the popup's " << c.buttonRole << " button";
    EXPECT_EQ(popups.lastAction(), c.expectedTap);
    EXPECT_FALSE(card->gameObject()->activeSelf()) << "the popup went";
    EXPECT_LT(framesWithPopup, 60) << "answered within a player's reaction, not stuck on it";
  } else {
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(popups.taps(), 0);
    EXPECT_TRUE(card->gameObject()->activeSelf());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Popups, UnseenPopupBotTest,
    testing::Values(
        // A one-button gift: before popups said what they were, its claim read as the success
        // popup's and the bot waited for a doubled claim that never came.
        UnseenCase{"claim", roles::kPopup, roles::kClaim, "claim"},
        UnseenCase{"next", roles::kPopup, roles::kNext, "play"},
        UnseenCase{"retry", roles::kPopup, roles::kRetry, "try again"},
        UnseenCase{"close", roles::kPopup, roles::kClose, "close"},
        // A popup that says nothing is left to do is left alone, whatever its buttons.
        UnseenCase{"final", roles::kPopupFinal, roles::kClose, ""}),
    [](const testing::TestParamInfo<UnseenCase>& info) { return std::string(info.param.name); });

}  // namespace
