// The truck view played by taps: the cards filled from the end, paid claims, the funds and video
// toasts, the unlocked panel, the no-thanks button, the platform's fresh animation, and the level
// objects hidden while the view shows.
#include "truck/TruckSceneFixture.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "shared/MoneyDisplay.h"
#include "truck/BackLights.h"
#include "truck/DisableOnTruck.h"

namespace trucktest {
namespace {

// Plays whole truck visits on the real view: offers are presented for the current episode, a few
// frames run, cards or buttons are tapped at their screen centre, and the outcome is read from the
// controller, the cards, the player's money and the recorded analytics lines. Prices are read from
// the cards after presenting, and where the exact sum matters the money is then set around them.
// Time is counted in frames, sixty to the second, so waits are frame counts or conditions with a
// frame limit. The last card holds the offer paid with a video; the cards before it cost money.
class TruckViewTest : public TruckSceneTest {
 protected:
  // A missing container or an unbound ad manager counts as not ready, the same as a manager
  // without a rewarded ad.
  static bool AdReady() {
    platform::di::Container* container = ContainerManager::MainContainer;
    Ads::AdManager* ads = container ? container->TryResolve<Ads::AdManager>() : nullptr;
    return ads && ads->IsRewardedReady();
  }
  // Compares whole lines, such as "claim <id> <price>", over everything recorded since the test
  // began, so it proves that a call happened but not when or how often.
  bool Contains(const std::string& line) const {
    return std::find(analyticsLines.begin(), analyticsLines.end(), line) != analyticsLines.end();
  }
};

TEST_F(TruckViewTest, TwoOffersFillTheLastTwoCardsAndAPaidClaimShowsThePanel) {
  // Two offers for three cards: card 0 stays hidden, card 1 takes the first locked food and card 2
  // the second.
  KeepLocked(2);
  const std::vector<std::string> locked = LockedIds();
  SetMoney(500);
  Present();

  EXPECT_FALSE(Card(0)->gameObject()->activeSelf());
  ASSERT_TRUE(Card(1)->gameObject()->activeSelf());
  EXPECT_EQ(Card(1)->itemId(), locked[0]);
  // The slot index is the card's position, not the offer's: the first of the two offers sits in
  // slot 1.
  EXPECT_EQ(Card(1)->offerItem()->slotIndex, 1);
  EXPECT_EQ(Card(2)->itemId(), locked[1]);
  EXPECT_TRUE(Card(2)->offerItem()->isRewarded);
  const int price = Card(1)->offerItem()->price;
  EXPECT_EQ(Card(1)->_moneyText->text(), std::to_string(price));
  EXPECT_EQ(controller()->remainingOffers(), 2);

  TapCard(1);
  EXPECT_EQ(gameData()->moneyAmount(), 500.0f - static_cast<float>(price));
  EXPECT_TRUE(Contains("claim " + locked[0] + " " + std::to_string(price)));
  EXPECT_TRUE(Panel()->gameObject()->activeSelf());
  EXPECT_TRUE(Card(1)->_tick->activeSelf());
  EXPECT_FALSE(Card(1)->_priceBg->activeSelf());
  // Cards refuse taps while the panel is up, so no second claim can start beneath it.
  EXPECT_FALSE(controller()->clicksEnabled());
  // The money counter of the view rolls down to what is left.
  ASSERT_TRUE(StepUntil(
      [&] { return controller()->_moneyDisplayRect->GetComponent<MoneyDisplay>()->text->text() ==
                   std::to_string(500 - price); },
      180));

  // One offer remains: the panel animates away and the cards take taps again.
  ClaimPanel();
  // Closing the panel ends only the claim: the visit goes on because one offer is still open.
  EXPECT_TRUE(StepUntil([&] { return !Panel()->gameObject()->activeSelf(); }, 120));
  EXPECT_TRUE(controller()->clicksEnabled());
  EXPECT_TRUE(offers()->presenting());
}

TEST_F(TruckViewTest, APriceEqualToTheMoneyIsPaidAndLeavesNothing) {
  // Presenting comes first because the price must be known before the money can be made equal to
  // it. This is the boundary case: a sum equal to the price is enough.
  Present();
  const int price = Card(1)->offerItem()->price;
  SetMoney(static_cast<float>(price));
  TapCard(1);
  EXPECT_EQ(gameData()->moneyAmount(), 0.0f);
  EXPECT_TRUE(Card(1)->_tick->activeSelf());
  // Three offers less the claimed one.
  EXPECT_EQ(controller()->remainingOffers(), 2);
}

TEST_F(TruckViewTest, OneUnitTooFewShowsTheFundsToastAndKeepsEveryCardClickable) {
  SetMoney(300);
  Present();
  const int price = Card(1)->offerItem()->price;
  // The sum one unit short of the price is only meaningful for a price above zero.
  ASSERT_GT(price, 0);
  SetMoney(static_cast<float>(price - 1));
  TapCard(1);
  EXPECT_TRUE(Toast(InfoText::Type::InsufficientFunds)) << ToastText();
  EXPECT_EQ(ToastText(), "You don't have enough funds.");
  EXPECT_EQ(gameData()->moneyAmount(), static_cast<float>(price - 1));
  EXPECT_FALSE(Panel()->gameObject()->activeSelf());
  EXPECT_TRUE(controller()->clicksEnabled());
  // A refused tap uses up no offer, so all three remain.
  EXPECT_EQ(controller()->remainingOffers(), 3);
  // The price out of reach looks it (red figure on a faded tag); the others do not.
  EXPECT_FALSE(Card(1)->affordable());
  // Only the red channel is compared, which is enough to tell the out-of-reach colour was applied.
  EXPECT_EQ(Card(1)->_moneyText->color().r, platform::Color::Hex(OfferSlot::kOutOfReachColour).r);
  EXPECT_LT(Card(1)->_priceBg->GetComponent<platform::ui::Image>()->color().a, 1.0f);
  EXPECT_TRUE(Card(0)->affordable());
  EXPECT_EQ(Card(0)->_priceBg->GetComponent<platform::ui::Image>()->color().a, 1.0f);
  EXPECT_TRUE(Card(2)->affordable()) << "the free one is never out of reach";
  // The cheaper card can still be bought.
  ASSERT_LE(Card(0)->offerItem()->price, price - 1);
  // The check above makes sure the remaining money covers card 0, so this tap shows that the
  // earlier refusal left the other cards working.
  TapCard(0);
  EXPECT_TRUE(Card(0)->_tick->activeSelf());
}

TEST_F(TruckViewTest, ARewardedCardWithoutAVideoShowsTheVideoToastAndReportsTheClick) {
  // The whole test rests on no video being ready; with one ready the tap would not lead to the
  // toast.
  ASSERT_FALSE(AdReady());
  Present();
  const std::string id = Card(2)->itemId();
  TapCard(2);
  EXPECT_TRUE(Toast(InfoText::Type::NoRewarded)) << ToastText();
  EXPECT_EQ(ToastText(), "Video can't be loaded at this time.");
  // The click is reported even though no video can be shown, under the reward name and the id of
  // the tapped card's food.
  EXPECT_TRUE(Contains("rewarded click truck_item_claim " + id));
  EXPECT_TRUE(controller()->clicksEnabled());
  EXPECT_FALSE(Card(2)->_tick->activeSelf());
  EXPECT_FALSE(controller()->watchedRewarded());
}

TEST_F(TruckViewTest, TheArrivalReportsThePricesOfThePaidOffers) {
  SetMoney(270);
  Present();
  // Card 2 is left out of the sum because its offer is paid with a video.
  const int total = Card(0)->offerItem()->price + Card(1)->offerItem()->price;
  EXPECT_TRUE(Contains("arrived " + std::to_string(total))) << total;
  // 30, 60 and a rewarded one.
  EXPECT_EQ(TruckSceneController::TotalCost({OfferItem(nullptr, 30, false), OfferItem(nullptr, 60, false),
                                             OfferItem(nullptr, 45, true)}),
            90.0f);
}

TEST_F(TruckViewTest, NoThanksComesAfterFiveSecondsClosesTheVisitAndReportsTheRefusal) {
  int ended = 0;
  offers()->OnTruckSceneEnded.Add(offers(), [&ended] { ++ended; });
  Present();
  platform::GameObject* noThanks = controller()->_noThanksButton->gameObject();
  EXPECT_FALSE(noThanks->activeSelf());
  // 288 frames, and with the three from presenting 291, or 4.85 s: just short of the five seconds.
  // The 30 frames that follow bring it to 5.35 s, just past them.
  Step(static_cast<int>(4.8f * 60));
  EXPECT_FALSE(noThanks->activeSelf());
  Step(30);
  ASSERT_TRUE(noThanks->activeSelf());
  // The refusal is reported for the food on the last card, the rewarded one, so its id is noted
  // before the visit closes.
  const std::string lastId = Card(2)->itemId();
  Tap(platform::ui::RectTransform::Of(noThanks));
  // The visit ends once the fade covers the truck.
  ASSERT_TRUE(StepUntil([&] { return !offers()->presenting(); }, 120));
  // Exactly one end event per visit; a second one would run the listeners twice.
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(offers()->_root->gameObject()->activeSelf());
  EXPECT_TRUE(scene().camera->enabled());
  EXPECT_TRUE(Contains("refused truck_item_claim " + lastId));
  // The visit also clears the pending offer, so the same one is not due again.
  EXPECT_FALSE(gameData()->ShouldPresentOffer());
}

TEST_F(TruckViewTest, EachArrivalStartsThePlatformAnimationAfresh) {
  Present();
  platform::GameObject* platformObject = controller()->_foodPlatform.get();
  auto* first = platformObject->GetComponent<platform::anim::Animator>();
  ASSERT_NE(first, nullptr);
  // Two seconds move the first animation on, so that a time near zero further down can only mean a
  // new start.
  Step(120);
  offers()->CloseOffer();
  // Closed and presented again with no frame between, the tightest case for replacing the
  // animator. The fixture's own presenting helper would step three frames and hide the frame count
  // checked here.
  offers()->PresentOffer(episode(), false);
  // Removed at once (gone at the frame's end), a new one the next frame.
  Step();
  Step();
  auto* second = platformObject->GetComponent<platform::anim::Animator>();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_LT(second->GetCurrentStateInfo().normalizedTime, 0.1f);
}

TEST_F(TruckViewTest, LevelObjectsHideWhileTheTruckShowsAndComeBackAtTheNextLoad) {
  auto* canvasHider = scene().canvas->gameObject()->AddComponent<DisableOnTruck>();
  platform::GameObject* plain = platform::GameObject::Create("Counter Thing");
  auto* plainHider = plain->AddComponent<DisableOnTruck>();
  platform::GameObject* kept = platform::GameObject::Create("Kept Off");
  auto* keptHider = kept->AddComponent<DisableOnTruck>();
  // Set before the hider is injected; this one is hidden with the others but must stay off when
  // the next level loads.
  keptHider->_enableOnLevelLoad = false;
  for (DisableOnTruck* hider : {canvasHider, plainHider, keptHider})
    hider->OnInject(offers(), scene().levelManager.get());
  EXPECT_TRUE(canvasHider->isCanvas());
  EXPECT_FALSE(plainHider->isCanvas());

  Present();
  // On a canvas object only the canvas component is switched off and the object stays active; a
  // plain object is deactivated as a whole.
  EXPECT_FALSE(scene().canvas->enabled());
  EXPECT_TRUE(scene().canvas->gameObject()->activeSelf());
  EXPECT_FALSE(plain->activeSelf());
  EXPECT_FALSE(kept->activeSelf());

  // Raising the event by hand stands for the next level load, without loading one.
  scene().levelManager->OnLevelLoadStart.Invoke();
  EXPECT_TRUE(scene().canvas->enabled());
  EXPECT_TRUE(plain->activeSelf());
  EXPECT_FALSE(kept->activeSelf());
}

TEST(UnlockedPanelName, BackslashNBecomesALineBreakInUpperCase) {
  // In these literals a doubled backslash is one character, so the first name holds a backslash
  // followed by n, not a line break. Only that pair is replaced: a backslash at the end or before
  // another letter stays.
  const std::pair<const char*, const char*> cases[] = {
      {"Fried\\nChicken", "FRIED\nCHICKEN"},
      {"hot dog", "HOT DOG"},
      {"a\\nb\\nc", "A\nB\nC"},
      {"ends with \\", "ENDS WITH \\"},
      {"\\x stays", "\\X STAYS"},
  };
  for (const auto& [name, shown] : cases) EXPECT_EQ(UnlockedPopup::DisplayName(name), shown) << name;
}

TEST_F(TruckViewTest, TheLightRaysTurnHalfATurnPerLoopAndGoOn) {
  Present();
  BackLights* lights = Panel()->GetComponentInChildren<BackLights>(true);
  ASSERT_NE(lights, nullptr);
  // A loop of two seconds for half a turn gives 90 degrees a second. It is set before the
  // animation starts below.
  lights->_loopDuration = 2;
  platform::Transform* t = lights->transform();
  Panel()->gameObject()->SetActive(true);
  lights->Animate();
  // A direction on the rays, sampled after a quarter, three quarters and five quarters of a turn.
  auto direction = [t] { return t->localRotation() * platform::Vec3{1, 0, 0}; };
  Step(60);  // 1 s: -90 degrees
  EXPECT_NEAR(direction().y, -1, 0.05f);
  // This sample tells going on from starting over: rays that snapped back after each loop would
  // stand at -90 degrees again and give -1.
  Step(120);  // 3 s: -270 degrees
  EXPECT_NEAR(direction().y, 1, 0.05f);
  Step(120);  // 5 s: -450 degrees
  EXPECT_NEAR(direction().y, -1, 0.05f);
  for (platform::ui::Image* image : lights->GetComponentsInChildren<platform::ui::Image>(true))
    EXPECT_FLOAT_EQ(image->alpha(), lights->_alpha);
}

}  // namespace
}  // namespace trucktest
