// The success, failure, new-episode and coming-soon panels and the money claim animation, built as
// in the Game scene and driven through the popup manager and the pointer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/AudioManager.h"
#include "audio/AudioManagerPrefab.h"
#include "audio/RewardedAdEvents.h"
#include "data/EpisodeData.h"
#include "data/FoodItem.h"
#include "data/PersistenceManager.h"
#include "data/SettingsManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioBackend.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "popups/ComingSoonPopupController.h"
#include "popups/FailPopupController.h"
#include "popups/LevelEndPopupRequests.h"
#include "popups/NewEpisodePopupController.h"
#include "popups/PopupTestSupport.h"
#include "popups/SuccessPopupController.h"

namespace {

using namespace popuptest;
using platform::GameObject;

// The longest success entrance (three stars) is over well before this.
constexpr float kEntranceOver = 2.0f;

// A missing object or one without a Text yields a marker holding the path, so the failing
// comparison prints which lookup broke instead of dereferencing null.
std::string TextOf(platform::Transform* root, const char* path) {
  platform::Transform* t = root->Find(path);
  auto* text = t ? t->gameObject()->GetComponent<platform::ui::Text>() : nullptr;
  return text ? text->text() : "<missing " + std::string(path) + ">";
}

// Uses the hierarchy state, so an object that is itself on still reads false under a switched-off
// parent. A path that is not found also reads false, so only a true result proves that the object
// exists.
bool ActiveAt(platform::Transform* root, const char* path) {
  platform::Transform* t = root->Find(path);
  return t && t->gameObject()->activeInHierarchy();
}

// Star 2 is looked up as "Stars/Star2/On". The -1 for a missing star matches neither the lit scale
// 1 nor the unlit scale 0, so a renamed child fails both kinds of check.
float StarScale(platform::Transform* panel, int star) {
  platform::Transform* t = panel->Find("Stars/Star" + std::to_string(star) + "/On");
  return t ? t->localScale().x : -1;
}

// Each call makes a new item from the same picture paths. The gift test compares the sprite of one
// burger with that of another, so it relies on equal paths giving the same sprite.
std::shared_ptr<FoodItem> Burger() {
  return std::make_shared<FoodItem>("burger", "Burger", PictureAt("Foods/FastFood/burger"),
                                    PictureAt("Foods/FastFood/burger_locked"), VisualTemplate{}, VisualTemplate{});
}

class LevelEndPopupsTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    Build();
  }

  SuccessPopupController* success() const { return Panel<SuccessPopupController>(); }

  // The handlers are attached before Present, so nothing raised while presenting is missed.
  // Dismissal is off, which keeps the panel up after a click and lets a test tap it again. The
  // request is returned so that a test can change its flags while the panel shows it.
  std::shared_ptr<SuccessPopupRequest> PresentSuccess(int stars, int money, std::shared_ptr<FoodItem> gift = nullptr) {
    auto request = std::make_shared<SuccessPopupRequest>(stars, money, nullptr);
    request->setShouldDismiss(false);
    request->setNewFoodItem(std::move(gift));
    request->OnClaimClicked.Add([this] { ++claims; });
    request->OnCloseClicked.Add([this] { ++skips; });
    manager->Present(request, true);
    return request;
  }

  // These add up over every request presented through PresentSuccess. A test that calls TearDown
  // and SetUp in a loop keeps the same fixture object, so it has to zero them itself.
  int claims = 0;
  int skips = 0;
};

TEST_F(LevelEndPopupsTest, ThreeStarsAndThirtySevenMoneyReadAsTheyShouldAndSkipComesAfterFourSeconds) {
  PresentSuccess(3, 37);
  platform::Transform* panel = success()->transform();
  EXPECT_EQ(TextOf(panel, "Money Row/Money Box/Amount"), "37");
  // The doubled claim shows twice the won amount: 37 * 2 = 74.
  EXPECT_EQ(TextOf(panel, "Claim Button/Claim x2/Amount"), "74");
  EXPECT_EQ(success()->animator()->GetInteger("stars"), 3);
  EXPECT_TRUE(ActiveAt(panel, "Claim Button/Claim x2"));
  EXPECT_FALSE(ActiveAt(panel, "Claim Button/Claim"));
  EXPECT_FALSE(ActiveAt(panel, "Money Row/New Food"));

  EXPECT_FALSE(success()->skipButton()->gameObject()->activeSelf());
  // The two waits bracket the four-second delay: at 3.9 s the skip is still hidden, and at 3.9 +
  // 0.2 = 4.1 s it is there.
  Advance(3.9f);
  EXPECT_FALSE(success()->skipButton()->gameObject()->activeSelf());
  Advance(0.2f);
  EXPECT_TRUE(success()->skipButton()->gameObject()->activeSelf());
}

TEST_F(LevelEndPopupsTest, TheEntranceLandsAsManyStarsAsWonThenMakesThePanelUsable) {
  for (int stars = 1; stars <= 3; ++stars) {
    SCOPED_TRACE(stars);
    // The framework has already run SetUp once. Running the pair again gives each star count a
    // newly built panel, so no star lit in an earlier round can be counted.
    TearDown();
    SetUp();
    auto request = PresentSuccess(stars, 10);
    int presentEnded = 0;
    // Adding this after Present is early enough, because the entrance only ends during the Advance
    // calls below.
    request->OnPresentEnded.Add([&] { ++presentEnded; });
    Advance(0.1f);
    EXPECT_FALSE(success()->isVisible());
    Advance(kEntranceOver);
    EXPECT_TRUE(success()->isVisible());
    EXPECT_EQ(presentEnded, 1);
    EXPECT_NEAR(success()->transform()->localScale().x, 1, 1e-3f);
    // With two stars won, stars 1 and 2 must rest at scale 1 and star 3 at 0, so both too few and
    // too many lit stars fail.
    for (int star = 1; star <= 3; ++star)
      EXPECT_NEAR(StarScale(success()->transform(), star), star <= stars ? 1.0f : 0.0f, 1e-3f) << "star " << star;
  }
}

TEST_F(LevelEndPopupsTest, AGiftedFoodShowsThePlainClaimAndTheFoodAndNeverTheSkip) {
  PresentSuccess(2, 12, Burger());
  platform::Transform* panel = success()->transform();
  EXPECT_TRUE(ActiveAt(panel, "Claim Button/Claim"));
  EXPECT_FALSE(ActiveAt(panel, "Claim Button/Claim x2"));
  EXPECT_TRUE(ActiveAt(panel, "Money Row/New Food"));
  auto* food = panel->Find("Money Row/New Food/Food")->gameObject()->GetComponent<platform::ui::Image>();
  // Without this check, two missing pictures would compare equal on the next line and the test
  // would pass with no food drawn.
  ASSERT_NE(food->sprite(), nullptr);
  EXPECT_EQ(food->sprite(), Burger()->image().Get());
  // Six seconds is well past the four at which the skip appears without a gift, so a hidden button
  // here means it is held back and not merely late.
  Advance(6.0f);
  EXPECT_FALSE(success()->skipButton()->gameObject()->activeSelf());
  Tap(success()->claimButton());
  EXPECT_EQ(claims, 1);
}

TEST_F(LevelEndPopupsTest, ButtonsAnswerOnlyAfterTheEntranceAndWhileTheRequestAllowsThem) {
  struct Case {
    const char* name;
    // Seconds from Present to the first tap. 0.5 falls inside the entrance, and 4.5 is past both
    // the entrance and the skip delay.
    float tapAfter;
    bool buttonsEnabled;
    int claims, skips;
  };
  const Case cases[] = {
      {"during the entrance", 0.5f, true, 0, 0},
      {"after the entrance", 4.5f, true, 1, 1},
      {"buttons switched off", 4.5f, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Rebuilding the scene does not reset the fixture's counters, so the clicks of the previous
    // case would otherwise be counted again.
    claims = skips = 0;
    auto request = PresentSuccess(3, 20);
    Advance(c.tapAfter);
    // Set only after the wait, so the last case proves that the panel goes by the flag as it
    // stands at the click, not as it stood when presented.
    request->setButtonsEnabled(c.buttonsEnabled);
    // The skip button only shows after 4 s; before that a tap there finds nothing.
    success()->skipButton()->gameObject()->SetActive(true);
    Tap(success()->claimButton());
    Step(1, kDt);
    Tap(success()->skipButton());
    EXPECT_EQ(claims, c.claims);
    EXPECT_EQ(skips, c.skips);
    // The level flow asks for no dismissal: the skip only reports.
    EXPECT_TRUE(Shown(success()));
  }
}

TEST_F(LevelEndPopupsTest, AfterALevelLoadClearedItTheNextSuccessWaitsForItsEntranceAgain) {
  PresentSuccess(3, 20);
  Advance(kEntranceOver);
  ASSERT_TRUE(success()->isVisible());
  // Calls the manager's level-load handler directly, which clears the popup without a click or a
  // dismissal.
  manager->_levelManager_OnLevelLoadStart();
  Step(1, kDt);
  PresentSuccess(1, 8);
  // Two frames are far shorter than the entrance. A panel that kept its visible state from the
  // first showing would pass for usable here and would accept the tap below.
  Step(2, kDt);
  EXPECT_FALSE(success()->isVisible());
  Tap(success()->claimButton());
  EXPECT_EQ(claims, 0);
  EXPECT_EQ(TextOf(success()->transform(), "Money Row/Money Box/Amount"), "8");
  Advance(kEntranceOver);
  // The stars of the earlier entrance are gone: one lit.
  EXPECT_NEAR(StarScale(success()->transform(), 1), 1, 1e-3f);
  // Star 2 was lit by the first, three-star showing. It must be back at 0 now that only one star
  // is won.
  EXPECT_NEAR(StarScale(success()->transform(), 2), 0, 1e-3f);
  Tap(success()->claimButton());
  EXPECT_EQ(claims, 1);
}

TEST_F(LevelEndPopupsTest, TryAgainReportsEvenWithTheButtonsOffButNotDuringTheScaleIn) {
  struct Case {
    const char* name;
    float tapAfter;
    bool buttonsEnabled;
    int reported;
  };
  // The last case differs from the success panel: with the buttons off, try again still reports
  // once. Only the unfinished scale-in holds it back.
  const Case cases[] = {
      {"during the scale-in", 0.1f, true, 0}, {"visible", 0.5f, true, 1}, {"buttons off", 0.5f, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // The scene test passes episode progress here. With null, the panel must still present and
    // answer its button.
    auto request = std::make_shared<FailPopupRequest>(nullptr);
    request->setShouldDismiss(false);
    request->setButtonsEnabled(c.buttonsEnabled);
    int reported = 0;
    request->OnCloseClicked.Add([&] { ++reported; });
    manager->Present(request, true);
    Advance(c.tapAfter);
    Tap(Panel<FailPopupController>()->tryButton());
    EXPECT_EQ(reported, c.reported);
    EXPECT_TRUE(Shown(Panel<FailPopupController>()));
  }
}

TEST_F(LevelEndPopupsTest, TheNewEpisodePopupShowsTheEpisodeAndPlayReports) {
  auto episode = std::make_shared<EpisodeData>("Drinks", "Drinks", PictureAt("Episodes/Drinks/icon"));
  auto request = std::make_shared<NewEpisodePopupRequest>(episode);
  request->setShouldDismiss(false);
  int played = 0;
  request->OnCloseClicked.Add([&] { ++played; });
  manager->Present(request, true);
  auto* panel = Panel<NewEpisodePopupController>();
  EXPECT_EQ(panel->episodeName()->text(), "Drinks");
  // The sprite is fetched once and checked for null, since three empty images would otherwise all
  // match an empty icon.
  auto icon = episode->episodeIcon().Get();
  ASSERT_NE(icon, nullptr);
  // The one episode icon is used in three places: the backing, the mask and the picture inside the
  // mask. Setting only the innermost image would leave the other two wrong.
  for (const char* path : {"Icon Back", "Icon Mask", "Icon Mask/Icon"})
    EXPECT_EQ(panel->transform()->Find(path)->gameObject()->GetComponent<platform::ui::Image>()->sprite(), icon)
        << path;
  Advance(0.5f);
  // The flag is switched on the live request. The same tap is first ignored and then counted once
  // the flag is back on, so the ignored tap leaves nothing pending.
  request->setButtonsEnabled(false);
  Tap(panel->playButton());
  EXPECT_EQ(played, 0);
  request->setButtonsEnabled(true);
  Tap(panel->playButton());
  EXPECT_EQ(played, 1);
  EXPECT_TRUE(Shown(panel));
}

TEST_F(LevelEndPopupsTest, ComingSoonStaysOnItsClose) {
  auto request = std::make_shared<ComingSoonPopupRequest>();
  int closes = 0;
  request->OnCloseClicked.Add([&] { ++closes; });
  // Nobody can make it dismiss by its close: the level flow never sets it, and it reads false.
  EXPECT_FALSE(request->shouldDismiss());
  manager->Present(request, true);
  Advance(0.5f);
  auto* panel = Panel<ComingSoonPopupController>();
  Tap(panel->closeButton());
  // Gives a dismissal time to play out, so a panel that was merely slow to close would not pass as
  // staying.
  Advance(1.0f);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(Shown(panel));
  EXPECT_EQ(manager->currentPopup(), panel);
}

// --- sounds ----------------------------------------------------------------------------------

struct NoAds {
  // RewardedAdEventsOf is instantiated on this type. No test raises either event, so the audio
  // manager has an ad source that stays quiet.
  platform::Event<const std::string&> OnRewardedStarted;
  platform::Event<const std::string&, int> OnRewardedResult;
};

class PopupSoundTest : public LevelEndPopupsTest {
 protected:
  void SetUp() override {
    LevelEndPopupsTest::SetUp();
    platform::audio::StartAudio(platform::audio::BackendChoice::Silent);
    // Order matters from here on: the temporary folder comes before the persistence, and the
    // settings take a raw pointer to the persistence. The audio manager is then given raw pointers
    // to the settings and the ad events.
    data = std::make_unique<frametest::TempDataFolder>();
    persistence = std::make_unique<PersistenceManager>(true);
    settings = std::make_unique<SettingsManager>(persistence.get());
    audio = Game::Audio::BuildAudioManager()->GetComponent<Game::Audio::AudioManager>();
    audio->OnInject(settings.get(), &adEvents);
    Step(1, kDt);
  }
  void TearDown() override {
    // The scene goes first, while the objects its components point to are still alive. The rest is
    // released in reverse order of creation: settings, persistence, folder.
    LevelEndPopupsTest::TearDown();
    settings.reset();
    persistence.reset();
    data.reset();
    platform::audio::StopAudio();
  }

  std::unique_ptr<frametest::TempDataFolder> data;
  std::unique_ptr<PersistenceManager> persistence;
  std::unique_ptr<SettingsManager> settings;
  NoAds ads;
  // Holds the address of ads, so it is declared after it: members are constructed in this order
  // and destroyed in reverse.
  Game::Audio::RewardedAdEventsOf<NoAds> adEvents{&ads};
  // Not owned. SetUp builds a new audio manager and overwrites this, so no copy of the pointer may
  // be kept across a TearDown.
  Game::Audio::AudioManager* audio = nullptr;
};

TEST_F(PopupSoundTest, EachLandedStarPlaysItsOwnSound) {
  using Game::Audio::AudioType;
  // Index 7 names no star, and the expected answer is the first star's sound rather than silence.
  const struct {
    int index;
    AudioType sound;
  } cases[] = {{1, AudioType::StarFirst}, {2, AudioType::StarSecond}, {3, AudioType::StarThird}, {7, AudioType::StarFirst}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    // Starts each case with new audio, so a star sound still playing from the case before cannot
    // satisfy or spoil the checks.
    TearDown();
    SetUp();
    // Called directly, with no request presented, so the index can be chosen freely and no
    // entrance adds star sounds of its own.
    success()->StarDisplayed(c.index);
    // The sound may start some frames after the call. The wait stops on the first frame it plays,
    // and the other two sounds are checked at that same moment.
    EXPECT_TRUE(StepUntil([&] { return audio->IsPlaying(c.sound); }, 30, kDt));
    for (AudioType other : {AudioType::StarFirst, AudioType::StarSecond, AudioType::StarThird})
      if (other != c.sound) {
        EXPECT_FALSE(audio->IsPlaying(other)) << Game::Audio::AudioTypeName(other);
      }
  }
}

TEST_F(PopupSoundTest, TheSuccessPopupAndTheClaimPlayTheirSounds) {
  using Game::Audio::AudioType;
  PresentSuccess(1, 5);
  EXPECT_TRUE(StepUntil([&] { return audio->IsPlaying(AudioType::WinPopup); }, 30, kDt));
  // The claim animation is started on the manager itself, so its sound is tested without going
  // through the claim button.
  manager->ShowMoneyClaimAnimation(true);
  EXPECT_TRUE(StepUntil([&] { return audio->IsPlaying(AudioType::ClaimAnimation); }, 30, kDt));
}

}  // namespace
