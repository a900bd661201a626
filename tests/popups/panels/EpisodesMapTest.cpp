// The episodes map: which cards it builds from the played and configured episodes, the carousel's
// measures, and the real popup on the popup layer opening, snapping and fading.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/EpisodeConfig.h"
#include "data/EpisodeData.h"
#include "data/EpisodeProgressData.h"
#include "data/PersistenceManager.h"
#include "data/SettingsManager.h"
#include "audio/HapticManager.h"
#include "data/PrefabManager.h"
#include "platform/di/Container.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "popups/EpisodesCarousel.h"
#include "popups/EpisodesItem.h"
#include "popups/EpisodesPopupController.h"
#include "popups/EpisodesPopupRequest.h"
#include "popups/PopupTestSupport.h"
#include "popups/UiReports.h"

namespace {

using popuptest::kDt;

// Builds the progress entry from a JSON configuration holding nothing but the id. The id is pasted
// in unescaped, so it must not contain quotes or backslashes.
std::shared_ptr<EpisodeProgressData> Played(const std::string& id) {
  return std::make_shared<EpisodeProgressData>(Config::EpisodeConfig::FromText("{\"id\":\"" + id + "\"}"), 0);
}

// Keeps the order of the ids, which decides the order of the locked cards.
std::vector<Config::EpisodeConfig> Configured(const std::vector<std::string>& ids) {
  std::vector<Config::EpisodeConfig> configs;
  for (const auto& id : ids) configs.push_back(Config::EpisodeConfig::FromText("{\"id\":\"" + id + "\"}"));
  return configs;
}

// Keeps the order of the ids: the played cards follow it, and the last one is the current episode.
std::vector<std::shared_ptr<EpisodeProgressData>> PlayedList(const std::vector<std::string>& ids) {
  std::vector<std::shared_ptr<EpisodeProgressData>> played;
  for (const auto& id : ids) played.push_back(Played(id));
  return played;
}

// --- measures ------------------------------------------------------------------------------------

TEST(EpisodesCarouselTest, RoundingGoesToTheNearestCardAndTiesToTheEvenOne) {
  // A tie goes to the even neighbour, unlike std::round, which moves away from zero: 2.5 gives 2
  // but 3.5 gives 4, and -0.5 gives 0. Negative coordinates are not clamped here, so -0.6 gives
  // -1.
  const struct {
    float n;
    int card;
  } cases[] = {{0.0f, 0}, {0.49f, 0}, {0.5f, 0}, {0.51f, 1}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-0.6f, -1}};
  for (const auto& c : cases) EXPECT_EQ(EpisodesCarousel::RoundToCard(c.n), c.card) << c.n;
}

TEST(EpisodesCarouselTest, CardsGrowToOnePointTwoInTheCentre) {
  // The extra size shrinks evenly with the distance from the centre and is gone at 0.2 of a card:
  // at distance 0 the scale is 1.2, at 0.1 it is 1.1, and from 0.2 on it stays 1.0, on either
  // side.
  const struct {
    int k;
    float n;
    float scale;
  } cases[] = {{2, 2.0f, 1.2f}, {2, 2.1f, 1.1f}, {2, 1.9f, 1.1f}, {2, 2.2f, 1.0f}, {2, 2.5f, 1.0f}, {0, 3.0f, 1.0f}};
  for (const auto& c : cases) EXPECT_NEAR(EpisodesCarousel::CardScale(c.k, c.n), c.scale, 1e-5f) << c.k << " at " << c.n;
}

TEST(EpisodesCarouselTest, PositionsAndCoordinatesAreInverseAndClamped) {
  // Five cards 600 apart: 2400 to scroll.
  for (int k = 0; k < 5; ++k) {
    const float x = EpisodesCarousel::PositionOf(k, 600, 2400);
    // The position is the share of the scrollable width that lies before the card: card 1 is 600 /
    // 2400 = 0.25, and 0.25 converts back to card 1.
    EXPECT_FLOAT_EQ(x, k / 4.0f);
    EXPECT_FLOAT_EQ(EpisodesCarousel::CardCoordinate(x, 600, 2400), static_cast<float>(k));
  }
  // Cards outside the row are held at the ends: card 9 would come to 2.25 and is cut to 1.
  EXPECT_EQ(EpisodesCarousel::PositionOf(-1, 600, 2400), 0.0f);
  EXPECT_EQ(EpisodesCarousel::PositionOf(9, 600, 2400), 1.0f);
  // A lone card: nothing to scroll, every position is card 0.
  EXPECT_EQ(EpisodesCarousel::PositionOf(0, 600, 0), 0.0f);
  // With no scrollable width the formulas would divide by zero or lose their meaning, so both
  // directions have to answer 0.
  EXPECT_EQ(EpisodesCarousel::CardCoordinate(0.7f, 600, 0), 0.0f);
}

// --- the card list -------------------------------------------------------------------------------

class EpisodeCardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The app already exists here, because its member initialiser ran when the fixture was
    // constructed, before SetUp.
    catalogue = platform::GameObject::Create("Catalogue")->AddComponent<PrefabManager>();
    std::vector<std::shared_ptr<EpisodeData>> entries;
    // The id, the title and the record name of an entry all differ, so the expected "AlphaRecord"
    // shows which of the three a card takes.
    for (const char* id : {"Alpha", "Beta", "Gamma", "Delta", "Lone"})
      entries.push_back(std::make_shared<EpisodeData>(id, std::string("The ") + id, Picture(),
                                                      std::string(id) + "Record"));
    catalogue->SetEpisodeDatas(entries);
  }
  void TearDown() override { app.reset(); }

  // The parts of a card the list rules decide; the defaulted comparison lets whole lists be
  // checked with one EXPECT_EQ.
  struct Card {
    std::string name;
    bool locked;
    bool operator==(const Card&) const = default;
  };
  // Asks the popup's static list builder directly, so these rules are tested without a panel or a
  // canvas.
  std::vector<Card> CardsOf(const std::vector<std::string>& played, const std::vector<std::string>& configured) {
    EpisodesPopupRequest request(PlayedList(played), Configured(configured), catalogue);
    std::vector<Card> cards;
    for (const auto& data : EpisodesPopupController::CardsFor(request)) cards.push_back({data.name, data.locked});
    return cards;
  }

  std::unique_ptr<platform::App> app = std::make_unique<platform::App>();
  PrefabManager* catalogue = nullptr;
};

TEST_F(EpisodeCardsTest, PlayedThenConfiguredLockedThenComingSoon) {
  // Played episodes come first, unlocked and in the order played, even if the configuration lacks
  // them. Configured episodes not yet played follow, locked and in configuration order, and a
  // locked "Coming Soon" card ends the list even when it is otherwise empty. The twin row shows
  // two different comparisons: "alpha" does not count as the played "Alpha", so it gets a locked
  // card, yet the catalogue lookup ignores case and still finds AlphaRecord.
  const struct {
    const char* what;
    std::vector<std::string> played, configured;
    std::vector<Card> cards;
  } cases[] = {
      {"two of four played",
       {"Alpha", "Beta"},
       {"Alpha", "Beta", "Gamma", "Delta"},
       {{"AlphaRecord", false}, {"BetaRecord", false}, {"GammaRecord", true}, {"DeltaRecord", true}, {"Coming Soon", true}}},
      {"played in their own order",
       {"Gamma", "Alpha"},
       {"Alpha", "Beta", "Gamma"},
       {{"GammaRecord", false}, {"AlphaRecord", false}, {"BetaRecord", true}, {"Coming Soon", true}}},
      {"a played episode missing from the configuration",
       {"Lone", "Alpha"},
       {"Alpha", "Beta"},
       {{"LoneRecord", false}, {"AlphaRecord", false}, {"BetaRecord", true}, {"Coming Soon", true}}},
      {"a letter-case twin of a played episode",
       {"Alpha"},
       {"alpha", "Beta"},
       {{"AlphaRecord", false}, {"AlphaRecord", true}, {"BetaRecord", true}, {"Coming Soon", true}}},
      {"nothing played", {}, {"Alpha"}, {{"AlphaRecord", true}, {"Coming Soon", true}}},
      {"nothing at all", {}, {}, {{"Coming Soon", true}}},
  };
  for (const auto& c : cases) EXPECT_EQ(CardsOf(c.played, c.configured), c.cards) << c.what;
}

// --- the popup -----------------------------------------------------------------------------------


class EpisodesMapTest : public popuptest::PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    // Has to follow the base SetUp, as the reports object sets run-wide statics and must be made
    // after those were cleared.
    analytics = std::make_unique<popuptest::UiReports>();
    data = std::make_unique<frametest::TempDataFolder>();
    // Created once the temporary data folder is in place and released before that folder goes.
    persistence = std::make_unique<PersistenceManager>(true);
    settings = std::make_unique<SettingsManager>(persistence.get());
    HapticManager::Initialize(settings.get());
    platform::haptics::Haptics::ClearRecord();
    // The packaged catalogue: Chinese, Drinks, FastFood, IceCream, ...
    catalogue = platform::GameObject::Create("Catalogue")->AddComponent<PrefabManager>();
    // Builds the layer last, when the analytics binding and the haptics settings are already in
    // place for the panels.
    Build();
    popup = Panel<EpisodesPopupController>();
  }
  void TearDown() override {
    // The scene goes first, so that no panel outlives the services released below.
    PopupTest::TearDown();
    analytics.reset();
    // The haptics manager was handed a raw pointer to the settings; clearing it before they are
    // destroyed keeps it from dangling.
    HapticManager::Initialize(nullptr);
    settings.reset();
    persistence.reset();
    data.reset();
  }

  // Presents the map with four configured episodes, so it has five cards, counting "Coming Soon",
  // as long as the played ids are among those four. The half second lets the fade-in and the
  // opening scroll come to rest before the test looks.
  std::shared_ptr<EpisodesPopupRequest> Open(const std::vector<std::string>& played) {
    auto request = std::make_shared<EpisodesPopupRequest>(
        PlayedList(played), Configured({"Chinese", "Drinks", "FastFood", "IceCream"}), catalogue);
    manager->Present(request, true);
    Advance(0.5f);
    return request;
  }

  float Width(int card) const { return popup->items()[static_cast<size_t>(card)]->sizeDelta().x; }
  float Scale(int card) const { return popup->items()[static_cast<size_t>(card)]->localScale().x; }
  float Position() const { return popup->scrollRect()->horizontalNormalizedPosition(); }
  // A dot counts as selected when its colour is anything but white. Returns -1 when none is, and
  // fails the test when more than one is.
  int SelectedDot() const {
    int selected = -1;
    for (size_t i = 0; i < popup->dots().size(); ++i)
      if (popup->dots()[i]->color() != platform::Color::White()) {
        EXPECT_EQ(selected, -1) << "two dots selected";
        selected = static_cast<int>(i);
      }
    return selected;
  }
  // A tap on the title, away from the cards and the close button: a release that is no drag.
  void ReleaseAway() {
    platform::Input::ScriptTap({540, 1850});
    // Two frames, as in Tap, so that the release has been handled when this returns.
    Step(2, kDt);
  }

  std::unique_ptr<frametest::TempDataFolder> data;
  std::unique_ptr<PersistenceManager> persistence;
  std::unique_ptr<SettingsManager> settings;
  PrefabManager* catalogue = nullptr;
  EpisodesPopupController* popup = nullptr;
  std::unique_ptr<popuptest::UiReports> analytics;
};

TEST_F(EpisodesMapTest, OpensFadingInOnTheCurrentEpisodeWithItCentredAndLarger) {
  Open({"Chinese", "Drinks"});
  ASSERT_TRUE(Shown(popup));
  EXPECT_TRUE(popup->isVisible());
  // Already full size, because this popup opens by fading its CanvasGroup and not by scaling.
  EXPECT_FLOAT_EQ(popup->transform()->localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(popup->gameObject()->GetComponent<platform::ui::CanvasGroup>()->alpha(), 1.0f);
  ASSERT_EQ(popup->itemCount(), 5);
  EXPECT_EQ(popup->dots().size(), 5u);
  const std::vector<std::string> names = {"CHINESE", "DRINKS", "FASTFOOD", "ICECREAM", "COMING SOON"};
  for (int i = 0; i < 5; ++i) {
    auto* item = popup->items()[static_cast<size_t>(i)]->gameObject()->GetComponent<EpisodesItem>();
    EXPECT_EQ(item->_name->text(), names[static_cast<size_t>(i)]);
    // Cards 0 and 1 are played; the two remaining episodes and "Coming Soon", from index 2 on, are
    // locked and tinted.
    EXPECT_EQ(item->_locked->activeSelf(), i >= 2) << i;
    EXPECT_EQ(item->_image->color(), i >= 2 ? EpisodesItem::kLockedTint : platform::Color::White()) << i;
  }

  // At rest on card 1 (Drinks): it is 1.2 times its template, its right neighbour at 1.0.
  const float w = popup->itemWidth();
  // Two episodes were played, so the current one is the second, at index 1.
  EXPECT_NEAR(Position(), EpisodesCarousel::PositionOf(1, popup->step(), popup->scrollableWidth()), 1e-3f);
  // The card's rect and its local scale both follow the carousel factor, so the two are checked
  // separately.
  EXPECT_NEAR(Width(1), 1.2f * w, 0.5f);
  EXPECT_NEAR(Scale(1), 1.2f, 1e-3f);
  EXPECT_NEAR(Width(2), w, 0.5f);
  EXPECT_NEAR(Scale(2), 1.0f, 1e-3f);
  EXPECT_EQ(SelectedDot(), 1);
  // Opening the map is reported once, under the name "episodes".
  EXPECT_EQ(analytics->names(), std::vector<std::string>{"episodes"});
}

// The map opens at rest on the current episode's card whatever the number played, the first
// episode's player included (whose opening scroll has nowhere to move): that card in the middle of
// the screen at 1.2 times its template, and its dot lit.
class EpisodesMapOpeningTest : public EpisodesMapTest, public ::testing::WithParamInterface<int> {};

TEST_P(EpisodesMapOpeningTest, OpensCentredOnTheCurrentCardWithItsDotLit) {
  const std::vector<std::string> all = {"Chinese", "Drinks", "FastFood", "IceCream"};
  const int played = GetParam();
  // Takes the first episodes of the list, so the parameter must lie between 1 and 4; 0 would make
  // the current index -1.
  Open(std::vector<std::string>(all.begin(), all.begin() + played));
  const int current = played - 1;
  ASSERT_EQ(popup->itemCount(), 5);

  // Corners 0 and 2 are diagonally opposite, so their average is the middle whatever the pivot or
  // the scale.
  auto centreX = [](platform::ui::RectTransform* rect) {
    platform::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    return (corners[0].x + corners[2].x) / 2;
  };
  auto* canvas = popup->gameObject()->GetComponentInParent<platform::ui::Canvas>()->rootCanvas();
  auto* screen = platform::ui::RectTransform::Of(canvas);
  platform::ui::RectTransform* card = popup->items()[static_cast<size_t>(current)].get();
  EXPECT_NEAR(centreX(card), centreX(screen), 1.0f);
  EXPECT_NEAR(Width(current), 1.2f * popup->itemWidth(), 0.5f);
  EXPECT_NEAR(Scale(current), 1.2f, 1e-3f);
  EXPECT_EQ(SelectedDot(), current);
}

// Covers the first card, which needs no scrolling, one in the middle, and the last playable one.
INSTANTIATE_TEST_SUITE_P(PlayedEpisodes, EpisodesMapOpeningTest, ::testing::Values(1, 2, 4));

TEST_F(EpisodesMapTest, ReleasesHalfwaySnapToTheEvenCard) {
  Open({"Chinese"});
  const float step = popup->step(), width = popup->scrollableWidth();
  const struct {
    float n;
    int card;
  } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {0.7f, 1}, {3.2f, 3}};
  // SnapTarget takes a normalised scroll position, so the card coordinate is multiplied by the
  // step and divided by the scrollable width: with 600 and 2400, coordinate 1.5 would be 0.375.
  for (const auto& c : cases) EXPECT_EQ(popup->SnapTarget(c.n * step / width), c.card) << c.n;
}

TEST_F(EpisodesMapTest, AnyReleaseSnapsToTheNearestCardWithOnePulse) {
  Open({"Chinese"});
  // The map must start on card 0, otherwise ending on card 3 would not prove that it moved.
  ASSERT_NEAR(Position(), 0.0f, 1e-3f);
  const float step = popup->step(), width = popup->scrollableWidth();
  // Left between cards 2 and 3, nearer 3.
  popup->scrollRect()->SetHorizontalNormalizedPosition(2.7f * step / width);
  Step(1, kDt);
  // Cleared after the map was moved by hand, so only pulses caused by the release are counted.
  platform::haptics::Haptics::ClearRecord();
  ReleaseAway();
  Advance(0.3f);
  EXPECT_NEAR(Position(), EpisodesCarousel::PositionOf(3, step, width), 1e-3f);
  EXPECT_EQ(SelectedDot(), 3);
  EXPECT_NEAR(Scale(3), 1.2f, 1e-3f);
  // The comparison adds 1 for a light impact and 0 for any other kind, so other haptics do not
  // disturb the count.
  int pulses = 0;
  for (const auto& r : platform::haptics::Haptics::Record())
    pulses += r.kind == platform::haptics::HapticKind::LightImpact;
  EXPECT_EQ(pulses, 1);
}

TEST_F(EpisodesMapTest, AReleaseALayerOverTheScreenCaughtDoesNotSnap) {
  Open({"Chinese"});
  const float step = popup->step(), width = popup->scrollableWidth();
  const float between = 2.7f * step / width;
  popup->scrollRect()->SetHorizontalNormalizedPosition(between);
  Step(1, kDt);
  platform::haptics::Haptics::ClearRecord();
  // The debug panel (or an ad's overlay) over the map takes the pointer.
  const int gate = presentation->AddPointerGate([] { return true; });
  ReleaseAway();
  Advance(0.3f);
  // The map has to stay between two cards, where the release found it, and give no pulse.
  EXPECT_NEAR(Position(), between, 1e-3f) << "the map snapped to a release it never got";
  EXPECT_TRUE(platform::haptics::Haptics::Record().empty());

  presentation->RemoveHook(gate);
  // The same tap without the gate does snap, which shows that the gate alone held it back before.
  ReleaseAway();
  Advance(0.3f);
  EXPECT_NEAR(Position(), EpisodesCarousel::PositionOf(3, step, width), 1e-3f);
}

TEST_F(EpisodesMapTest, ADragAcrossTheCardsSnapsWhereTheFingerLifts) {
  Open({"Chinese"});
  const float step = popup->step(), width = popup->scrollableWidth();
  // About one and a bit card widths to the left, in screen pixels of the 1080-wide test screen.
  platform::Input::ScriptDrag({900, 960}, {900 - 1.3f * step, 960}, 12);
  // Waits for the scripted drag to finish, within 40 frames, before giving the snap its 0.3 s.
  StepUntil([] { return !platform::Input::scriptRunning(); }, 40, kDt);
  Advance(0.3f);
  EXPECT_NEAR(Position(), EpisodesCarousel::PositionOf(1, step, width), 1e-3f);
  EXPECT_EQ(SelectedDot(), 1);
}

TEST_F(EpisodesMapTest, LaterPresentationsKeepTheCardsAndThePlace) {
  auto request = Open({"Chinese", "Drinks"});
  // A copy, not a reference, so it still holds the first presentation's cards when compared after
  // the second.
  const auto cards = popup->items();
  popup->scrollRect()->SetHorizontalNormalizedPosition(
      EpisodesCarousel::PositionOf(3, popup->step(), popup->scrollableWidth()));
  Step(2, kDt);
  Tap(popup->closeButton());
  Advance(0.5f);
  ASSERT_FALSE(Shown(popup));

  Open({"Chinese", "Drinks", "FastFood"});
  // The elements are pointers, so equality means the very same card objects were reused and not
  // rebuilt.
  EXPECT_EQ(popup->items(), cards);
  EXPECT_EQ(popup->itemCount(), 5);
  // Three played episodes would put a fresh map on card 2; staying on 3 shows that the place left
  // at closing wins over the current episode.
  EXPECT_NEAR(Position(), EpisodesCarousel::PositionOf(3, popup->step(), popup->scrollableWidth()), 1e-3f);
  // Reusing the cards does not suppress the report: the second opening is counted as well.
  EXPECT_EQ(analytics->names(), (std::vector<std::string>{"episodes", "episodes"}));
}

TEST_F(EpisodesMapTest, TheCloseButtonFadesTheMapOut) {
  auto request = Open({"Chinese"});
  int dismissed = 0;
  request->OnDismissed.Add(popup, [&] { ++dismissed; });
  Tap(popup->closeButton());
  // Together with the two frames inside Tap this stops partway through the fade, while the panel
  // is still active.
  Step(2, kDt);
  // Fading, not scaling.
  EXPECT_TRUE(Shown(popup));
  EXPECT_LT(popup->gameObject()->GetComponent<platform::ui::CanvasGroup>()->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(popup->transform()->localScale().x, 1.0f);
  // Enough for the fade to end, after which the panel is hidden, the request is told once and the
  // manager has no current popup.
  Advance(0.3f);
  EXPECT_FALSE(Shown(popup));
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(manager->currentPopup(), nullptr);
}

TEST_F(EpisodesMapTest, NothingPlayedOpensOnTheFirstCard) {
  Open({});
  // With no current episode to centre on, the map rests at the start of the row, and the locked
  // cards are still built.
  EXPECT_NEAR(Position(), 0.0f, 1e-3f);
  EXPECT_EQ(popup->itemCount(), 5);
}

}  // namespace
