// The episode widget as the glass and the level-end popups build it: one step per level of the
// episode, coloured by where the player is, with boxes on the offer steps.
#include <gtest/gtest.h>

#include <memory>

#include "data/EpisodeProgressData.h"
#include "platform/json/Json.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/level/EpisodeProgressView.h"
#include "shared/EpisodeProgress.h"
#include "support/AppFixture.h"

namespace {

using namespace platform;

// Ten levels with offers after levels 2 and 5 (indexes 2 and 5), the player at level 4: every food
// is unlocked, the last at the second offer, so no further offer is scheduled.
std::unique_ptr<EpisodeProgressData> TenLevelEpisode(std::shared_ptr<FoodList> foods) {
  Config::EpisodeConfig config;
  EXPECT_TRUE(json::FromJson(json::Json::parse(R"({"id":"FastFood","no":1,"numLevels":10,"offerFrequency":3})"),
                             config)
                  .Clean());
  auto progress = std::make_unique<EpisodeProgressData>(config, 12);
  const auto report = json::FromJson(json::Json::parse(R"({"config":{"id":"FastFood","no":1,"numLevels":10,"offerFrequency":3},
      "currentLevel":4,"numOfPrevLevels":12,
      "unlockedFoods":[{"offerIndex":-1,"foodId":"fries"},{"offerIndex":0,"foodId":"burger"},
                       {"offerIndex":1,"foodId":"pizza"}]})"),
                                     *progress);
  EXPECT_FALSE(report.Failed()) << report.Describe();
  progress->UseFoodItems(std::move(foods));
  return progress;
}

std::shared_ptr<FoodList> Foods() {
  auto foods = std::make_shared<FoodList>();
  for (const char* id : {"fries", "burger", "pizza"})
    foods->push_back(std::make_shared<FoodItem>(id, id, PictureAt(std::string("Foods/FastFood/") + id),
                                                PictureAt(std::string("Foods/FastFood/") + id + "_locked"),
                                                VisualTemplate(), VisualTemplate()));
  return foods;
}

class EpisodeProgressTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    root = GameObject::CreateWith<ui::RectTransform>("Root");
    ui::RectTransform::Of(root)->SetSizeDelta({1000, 300});
    foods = Foods();
    progress = TenLevelEpisode(foods);
    ASSERT_EQ(progress->offerIndexes(), (std::vector<int>{2, 5}));
  }

  // The step picture of each step, as a letter: g(reen) w(hite) r(ed) y(ellow).
  static std::string Colours(const EpisodeProgress& widget) {
    std::string out;
    for (const auto& step : widget.steps()) {
      auto sprite = step->GetComponent<ui::Image>()->sprite();
      out += sprite == widget._greenBar ? 'g' : sprite == widget._whiteBar ? 'w' : sprite == widget._redBar ? 'r'
                                              : sprite == widget._yellowBar ? 'y' : '?';
    }
    return out;
  }
  static bool HasChildNamed(const GameObject* step, const std::string& name) {
    for (int i = 0; i < step->transform()->childCount(); ++i)
      if (step->transform()->GetChild(i)->gameObject()->name() == name) return true;
    return false;
  }

  GameObject* root = nullptr;
  std::shared_ptr<FoodList> foods;
  std::unique_ptr<EpisodeProgressData> progress;
};

TEST_F(EpisodeProgressTest, TenLevelsWithTwoOffersAtLevelFour) {
  EpisodeProgress* widget = scenes::level::BuildEpisodeProgress(root->transform(), {900, 200}, false);
  widget->SetProgress(*progress);
  ASSERT_EQ(widget->steps().size(), 10u);
  EXPECT_EQ(Colours(*widget), "gggwryrrrr");
  for (int i = 0; i < 10; ++i) {
    const GameObject* step = widget->steps()[i].get();
    EXPECT_EQ(step->name(), "Step " + std::to_string(i));
    const bool offer = i == 2 || i == 5;
    EXPECT_EQ(HasChildNamed(step, "Box"), offer) << i;
    EXPECT_EQ(HasChildNamed(step, "Current Step"), i == 3) << i;
    if (offer) {
      EXPECT_FLOAT_EQ(ui::RectTransform::Of(step->transform())->sizeDelta().y, 55) << i;
    }
  }
  // The first offer's box shows the food it unlocked; the second keeps the box picture... unless the
  // player has it: pizza was unlocked at the second offer, so it shows too.
  auto boxPicture = [&](int step) {
    for (int i = 0; i < widget->steps()[step]->transform()->childCount(); ++i) {
      GameObject* child = widget->steps()[step]->transform()->GetChild(i)->gameObject();
      if (child->name() == "Box") return child->GetComponent<ui::Image>()->sprite();
    }
    return std::shared_ptr<render::Sprite>();
  };
  EXPECT_EQ(boxPicture(2), (*foods)[1]->image().Get());
  EXPECT_EQ(boxPicture(5), (*foods)[2]->image().Get());
  EXPECT_EQ(widget->_levelText->text(), "level 16");
}

TEST_F(EpisodeProgressTest, TheSuccessPopupCountsTheLevelJustWonAsDone) {
  EpisodeProgress* widget = scenes::level::BuildEpisodeProgress(root->transform(), {900, 200}, true);
  widget->SetProgress(*progress);
  EXPECT_EQ(Colours(*widget), "ggwrryrrrr");
  EXPECT_EQ(widget->_levelText->text(), "level 15");
}

TEST_F(EpisodeProgressTest, EachCallRebuildsTheStepsFromNothing) {
  EpisodeProgress* widget = scenes::level::BuildEpisodeProgress(root->transform(), {900, 200}, false);
  widget->SetProgress(*progress);
  const GameObject* first = widget->steps()[0].get();
  widget->SetProgress(*progress);
  Step(1, 0.1f);
  EXPECT_EQ(widget->steps().size(), 10u);
  EXPECT_EQ(widget->_stepsContainer->childCount(), 10);
  EXPECT_NE(widget->steps()[0].get(), first);
}

}  // namespace

namespace {

// An episode of `levels` levels with the player at `current` (1-based), no offers.
std::unique_ptr<EpisodeProgressData> LongEpisode(int levels, int current) {
  Config::EpisodeConfig config;
  const std::string tuning = R"({"id":"FastFood","no":1,"numLevels":)" + std::to_string(levels) +
                             R"(,"offerFrequency":100000})";
  EXPECT_TRUE(platform::json::FromJson(platform::json::Json::parse(tuning), config).Clean());
  auto progress = std::make_unique<EpisodeProgressData>(config, 0);
  const std::string saved = R"({"config":)" + tuning + R"(,"currentLevel":)" + std::to_string(current) + "}";
  EXPECT_FALSE(platform::json::FromJson(platform::json::Json::parse(saved), *progress).Failed());
  return progress;
}

TEST_F(EpisodeProgressTest, ALongEpisodeShowsAWindowOfStepsAroundTheCurrentLevel) {
  struct Case {
    int levels, current;
    int first;  // the first step shown
    std::string colours;
  };
  const int window = EpisodeProgress::kStepWindow;
  const Case cases[] = {
      {window, window, 0, std::string(window - 1, 'g') + "w"},
      {10000, 1, 0, "w" + std::string(window - 1, 'r')},
      {10000, 5000, 4994, "ggggg" "w" + std::string(window - 6, 'r')},
      {10000, 10000, 10000 - window, std::string(window - 1, 'g') + "w"},
      // Past the last level (the episode is finished): every shown step is done.
      {10000, 10001, 10000 - window, std::string(window, 'g')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.levels << " levels at " << c.current);
    auto episode = LongEpisode(c.levels, c.current);
    EpisodeProgress* widget = scenes::level::BuildEpisodeProgress(root->transform(), {900, 200}, false);
    widget->SetProgress(*episode);
    ASSERT_EQ(widget->steps().size(), static_cast<std::size_t>(window));
    EXPECT_EQ(widget->steps().front()->name(), "Step " + std::to_string(c.first));
    EXPECT_EQ(Colours(*widget), c.colours);
    EXPECT_EQ(widget->_levelText->text(), "level " + std::to_string(c.current));
  }
}

}  // namespace
