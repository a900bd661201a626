// The money counter and the floating price texts: whole numbers cut toward zero, the one-second
// count, and the pooled "$" texts in the general number format.
#include <gtest/gtest.h>

#include <cmath>

#include <memory>

#include "data/DataTestSupport.h"
#include "data/GameConfigManager.h"
#include "data/GameDataManager.h"
#include "data/PersistenceManager.h"
#include "data/PrefabManager.h"
#include "level/orders/OrderManager.h"
#include "level/progress/MoneyTextAnimation.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/level/LevelTemplates.h"
#include "shared/MoneyDisplay.h"
#include "support/AppFixture.h"

namespace {

using namespace platform;
using ui::RectTransform;

// Checks the two ways money is shown, each with its own fixture and without a level scene. The
// counter's fixture builds a game data manager on a temporary config, and its tests compare the
// label with the money stored there, at once or while a count runs. The price texts' fixture
// raises the order manager's drop event by hand and looks at the pool of text objects that answers
// it. Both advance time in coarse steps, so the expected values can be worked out by hand.
class MoneyDisplayTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Written before the config manager is initialized, so that the episode is there to be read.
    resources.Write("Configs/config_development.json",
                    R"({"version":"test:1","episodeConfigs":[{"id":"FastFood","no":1,"numLevels":4}]})");
    config = std::make_unique<Config::GameConfigManager>();
    config->OnInitialize("quobble", Environment::EnvironmentType::Local);
    auto* prefabs = GameObject::Create("PrefabManager")->AddComponent<PrefabManager>();
    data = GameObject::Create("Game Data Manager")->AddComponent<GameDataManager>();
    data->OnInject(config.get(), &persistence, prefabs);
    data->Initialize();

    GameObject* go = GameObject::CreateWith<RectTransform>("Money");
    label = GameObject::CreateWith<RectTransform>("Amount", go->transform())->AddComponent<ui::Text>();
    display = go->AddComponent<MoneyDisplay>();
    display->text = label;
  }

  // Members are destroyed in reverse order, so the temporary folder and resources outlive the
  // persistence and config managers declared after them.
  datatest::TempDataFolder folder;
  datatest::TempResources resources;
  PersistenceManager persistence{true};
  std::unique_ptr<Config::GameConfigManager> config;
  GameDataManager* data = nullptr;
  MoneyDisplay* display = nullptr;
  ui::Text* label = nullptr;
};

TEST_F(MoneyDisplayTest, ShowsMoneyCutTowardZeroAsAPlainInteger) {
  struct Case {
    float money;
    const char* shown;
  } cases[] = {{12.9f, "12"}, {0.99f, "0"}, {-2.5f, "-2"}, {1234567.0f, "1234567"}, {40.0f, "40"}};
  // -2.5 tells cutting from rounding down, which would give -3, and 1234567 shows that no
  // separators or exponent appear.
  for (const Case& c : cases) {
    display->SetMoney(c.money);
    EXPECT_EQ(label->text(), c.shown) << c.money;
  }
}

TEST_F(MoneyDisplayTest, InjectionShowsTheStoredMoneyAndTheCountRunsOneSecondFromTheShownAmount) {
  data->MoneyEarned(12.9f);
  display->OnInject(data, nullptr);
  EXPECT_EQ(label->text(), "12");

  data->MoneyEarned(45.3f);  // 58.2 in all
  display->AnimateToCurrentMoney();
  // prevAmount holds the new total as soon as the count starts, while the label has yet to climb
  // there.
  EXPECT_FLOAT_EQ(display->prevAmount(), data->moneyAmount());
  Step(1, 0.25f);
  // The count starts from the whole 12 on the label, not the stored 12.9: from 12.9 to 58.2 a
  // quarter of the way would show 24.
  EXPECT_EQ(label->text(), "23");  // 12 + 46 x 0.25 = 23.5, cut to 23
  Step(1, 0.25f);
  EXPECT_EQ(label->text(), "35");
  Step(2, 0.25f);
  EXPECT_EQ(label->text(), "58");
  // Steps on past the full second to see that the count stops at its target.
  Step(3, 0.25f);
  EXPECT_EQ(label->text(), "58");
}

// Builds the price texts with the game's own template, which must be registered before it is
// looked up. The single step at the end of SetUp lets the component run once and make its first
// pooled text.
class MoneyTextTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    scenes::level::RegisterLevelTemplates();
    orders = GameObject::Create("Order Manager")->AddComponent<OrderManager>();
    GameObject* go = GameObject::CreateWith<RectTransform>("Money Texts");
    texts = go->AddComponent<MoneyTextAnimation>();
    texts->_textTemplate = VisualTemplate(scenes::level::kMoneyTextTemplate);
    texts->OnInject(orders, nullptr);
    Step(1, 0.1f);
  }

  // Raises the event directly with a food that has only a price, so no order needs to run.
  void Drop(float price) {
    auto food = std::make_shared<FoodItem>();
    food->price = price;
    orders->OnOrderItemDropped.Invoke(food);
  }
  std::string TextOf(size_t i) const {
    // Passing true includes inactive objects, so the text of a hidden entry can be read as well.
    return texts->pool()[i]->GetComponentInChildren<ui::Text>(true)->text();
  }
  bool Shown(size_t i) const { return texts->pool()[i]->activeSelf(); }

  OrderManager* orders = nullptr;
  MoneyTextAnimation* texts = nullptr;
};

TEST_F(MoneyTextTest, PricesAreWrittenInTheGeneralNumberFormat) {
  struct Case {
    float price;
    const char* text;
  } cases[] = {{5, "$5"}, {2.5f, "$2.5"}, {10, "$10"}, {0.25f, "$0.25"}, {12.75f, "$12.75"}};
  for (const Case& c : cases) EXPECT_EQ(MoneyTextAnimation::PriceText(c.price), c.text);
}

TEST_F(MoneyTextTest, OverlappingTextsGrowThePoolAndAHiddenOneIsReusedFirst) {
  ASSERT_EQ(texts->pool().size(), 1u);  // one made when it first runs
  Drop(5);
  Step(2, 0.25f);
  Drop(7.5f);
  Step(2, 0.25f);
  Drop(10);
  ASSERT_EQ(texts->pool().size(), 3u);
  EXPECT_EQ(TextOf(0), "$5");
  EXPECT_EQ(TextOf(1), "$7.5");
  EXPECT_EQ(TextOf(2), "$10");
  EXPECT_TRUE(Shown(0) && Shown(1) && Shown(2));

  // The drops came at 0, 0.5 and 1 s. After 1.25 s more the texts are 2.25, 1.75 and 1.25 s old,
  // so only the first is past two seconds.
  Step(5, 0.25f);  // the first text has been up over two seconds, the others not
  EXPECT_FALSE(Shown(0));
  EXPECT_TRUE(Shown(2));
  Drop(2.5f);
  // The hidden first entry takes the new price, so the pool stays at three.
  EXPECT_EQ(texts->pool().size(), 3u);
  EXPECT_TRUE(Shown(0));
  EXPECT_EQ(TextOf(0), "$2.5");
}

// Prices dropped in quick succession stand apart (none over another) in one column over the bag,
// the newest at the bag, each in gold over a dark outline that says the same price.
TEST_F(MoneyTextTest, QuickDropsStackOverTheBagInGoldWithADarkOutline) {
  const float prices[] = {12, 12, 8};
  for (float price : prices) {
    Drop(price);
    Step(1, 0.1f);
  }
  ASSERT_EQ(texts->pool().size(), 3u);
  for (size_t a = 0; a < 3; ++a) {
    const auto texts_a = texts->pool()[a]->GetComponentsInChildren<ui::Text>(true);
    ASSERT_GE(texts_a.size(), 2u);
    // The face is the last text in the object, after its outline copies.
    const ui::Text* face = texts_a.back();
    EXPECT_NEAR(face->color().r, 1.0f, 0.01f);
    EXPECT_NEAR(face->color().g, 0xd2 / 255.0f, 0.01f);
    EXPECT_NEAR(face->color().b, 0x3f / 255.0f, 0.01f);
    for (const ui::Text* t : texts_a) {
      EXPECT_EQ(t->text(), MoneyTextAnimation::PriceText(prices[a]));
      if (t != face) {
        // The gold face adds up to about 2.07, so a sum below 1.2 cannot be another gold copy.
        EXPECT_LT(t->color().r + t->color().g + t->color().b, 1.2f) << "the outline is dark";
      }
    }
    for (size_t b = a + 1; b < 3; ++b) {
      // No text has been hidden yet, so the pool index is also the order of the drops and a is the
      // earlier one.
      const Vec2 pa = RectTransform::Of(texts->pool()[a].get())->anchoredPosition();
      const Vec2 pb = RectTransform::Of(texts->pool()[b].get())->anchoredPosition();
      EXPECT_FLOAT_EQ(pa.x, pb.x) << "one column, no drift sideways onto a neighbour";
      // The earlier one was pushed up once for every later one.
      EXPECT_NEAR(pa.y - pb.y, static_cast<float>(b - a) * MoneyTextAnimation::kStackStep, 0.01f) << a << " and " << b;
    }
  }
}

}  // namespace
