/*
 * Checks a registry that reaches an object's fields through callbacks, with options addressed by
 * category and name. The fixture registers one set of options for the tests, which then list,
 * read, set, run, replace and remove them through the registry. The order of registration matters,
 * because the listings follow it. Refusals come back as false, null or an empty optional rather
 * than as exceptions, and a refused set must leave the field as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/debugpanel/OptionsRegistry.h"
#include "platform/log/Log.h"
#include "support/AppFixture.h"

using namespace platform::debugpanel;

namespace {

// An options object of every kind, as a game class would register it.
struct Options {
  bool muted = false;
  int level = 3;
  float money = 12.5f;
  std::string name = "tester";
  int episode = 0;
  int cleared = 0;
  int constant = 7;

  // The callbacks capture `this`, so the object has to stay at its address and outlive the use of
  // the registry. Reordering these calls changes the listings the tests expect.
  void Register(OptionsRegistry& r) {
    r.AddAction("Utilities", "ClearStoredData", [this] { ++cleared; });
    r.AddFloat("Game", "MoneyAmount", [this] { return money; }, [this](float v) { money = v; });
    r.AddInt("Level", "Level", [this] { return level; }, [this](int v) { level = v; });
    r.AddAction("Level", "LoadLevel", [] {});
    // An enum option is held as an index into this list of names, so 1 stands for "Drinks".
    r.AddEnum("Episode", "episode", {"Chinese", "Drinks", "FastFood"}, [this] { return episode; },
              [this](int v) { episode = v; });
    r.AddBool("Game", "Muted", [this] { return muted; }, [this](bool v) { muted = v; });
    r.AddString("Game", "Name", [this] { return name; }, [this](std::string v) { name = std::move(v); });
    // Without a setter the option is read-only.
    r.AddInt("Game", "Constant", [this] { return constant; });
    // The last argument is the label; an option registered without one is labelled with its name.
    r.AddAction("Mediation", "Mediation", [] {}, "Show Mediation");
  }
};

class OptionsRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Refused calls write log lines, and the tests provoke them deliberately.
    platform::log::SetStderrEnabled(false);
    options.Register(registry);
  }
  std::vector<std::string> NamesIn(const std::string& category) const {
    std::vector<std::string> names;
    for (const Option* o : registry.InCategory(category)) names.push_back(o->name);
    return names;
  }
  // Declared before the registry, so it is destroyed after it: the registry's callbacks point into
  // this object.
  Options options;
  OptionsRegistry registry;
};

TEST_F(OptionsRegistryTest, ListsCategoriesByFirstAppearanceAndOptionsInRegistrationOrder) {
  // A category takes its place from its first option. "Game" is second because of MoneyAmount,
  // although its other options are added after "Level" and "Episode".
  EXPECT_EQ(registry.Categories(), (std::vector<std::string>{"Utilities", "Game", "Level", "Episode", "Mediation"}));
  EXPECT_EQ(NamesIn("Game"), (std::vector<std::string>{"MoneyAmount", "Muted", "Name", "Constant"}));
  EXPECT_EQ(NamesIn("Level"), (std::vector<std::string>{"Level", "LoadLevel"}));
  EXPECT_EQ(registry.Find("Mediation", "Mediation")->label, "Show Mediation");
  EXPECT_EQ(registry.Find("Level", "LoadLevel")->label, "LoadLevel");
  EXPECT_TRUE(NamesIn("Haptic").empty());
}

TEST_F(OptionsRegistryTest, RegisteringAnExistingOptionAgainReplacesItInPlace) {
  int replaced = 0;
  // The replacement may be of another kind: a float becomes an action here and keeps its position
  // at the head of the category.
  registry.AddAction("Game", "MoneyAmount", [&] { ++replaced; });
  EXPECT_EQ(NamesIn("Game"), (std::vector<std::string>{"MoneyAmount", "Muted", "Name", "Constant"}));
  EXPECT_TRUE(registry.Run("Game", "MoneyAmount"));
  EXPECT_EQ(replaced, 1);
  EXPECT_TRUE(registry.Remove("Game", "Muted"));
  EXPECT_FALSE(registry.Remove("Game", "Muted"));
  EXPECT_EQ(NamesIn("Game"), (std::vector<std::string>{"MoneyAmount", "Name", "Constant"}));
}

struct SetCase {
  const char* category;
  const char* name;
  // The type of the literal counts: 80.6f is a float and 80 an int, and the registry does not
  // convert one into the other.
  OptionValue value;
  bool accepted;
};

TEST_F(OptionsRegistryTest, SetsValuesThroughTheRegistryAndRefusesWhatDoesNotFit) {
  const std::vector<SetCase> cases = {
      {"Game", "MoneyAmount", 80.6f, true},
      {"Level", "Level", 9, true},
      {"Game", "Muted", true, true},
      {"Game", "Name", std::string("qa"), true},
      {"Episode", "episode", 2, true},
      {"Episode", "episode", std::string("Drinks"), true},
      {"Episode", "episode", 3, false},                       // past the list
      {"Episode", "episode", std::string("SeaFood"), false},  // not one of its names
      {"Game", "MoneyAmount", 80, false},                     // an int for a float
      {"Game", "Constant", 1, false},                         // read-only
      {"Level", "LoadLevel", 1, false},                       // an action
      {"Game", "Missing", 1, false},
  };
  // The cases run in order on one registry. Episode goes to 2, then by name to 1, and the refused
  // values after that leave it at 1.
  for (const SetCase& c : cases)
    EXPECT_EQ(registry.Set(c.category, c.name, c.value), c.accepted) << c.category << " / " << c.name;
  EXPECT_FLOAT_EQ(options.money, 80.6f);
  EXPECT_EQ(options.level, 9);
  EXPECT_TRUE(options.muted);
  EXPECT_EQ(options.name, "qa");
  EXPECT_EQ(options.episode, 1) << "the last accepted value, Drinks";
  EXPECT_EQ(options.constant, 7);
  // An enum reads back as its index even when it was set by name.
  EXPECT_EQ(registry.Get("Episode", "episode"), OptionValue(1));
  EXPECT_EQ(registry.Get("Game", "MoneyAmount"), OptionValue(80.6f));
  // An action has no value to read.
  EXPECT_EQ(registry.Get("Level", "LoadLevel"), std::nullopt);
  EXPECT_TRUE(registry.Find("Game", "Constant")->readOnly());
}

TEST_F(OptionsRegistryTest, RunsActionsAndRefusesWhatIsNoAction) {
  testing_support::LogCapture log;
  EXPECT_TRUE(registry.Run("Utilities", "ClearStoredData"));
  EXPECT_TRUE(registry.Run("Utilities", "ClearStoredData"));
  EXPECT_EQ(options.cleared, 2);
  // Run refuses an option that holds a value, just as Set refuses an action.
  EXPECT_FALSE(registry.Run("Game", "MoneyAmount"));
  EXPECT_FALSE(registry.Run("Utilities", "Missing"));
  EXPECT_TRUE(log.Contains("Utilities / Missing: no such option"));
}

TEST_F(OptionsRegistryTest, AnActionMayReRegisterTheOptionsWhileItRuns) {
  int runs = 0;
  // The callback clears the registry that holds it, so Run has to cope with its own entry
  // vanishing in mid-call and still report success. Reload is gone afterwards because Register
  // does not add it.
  registry.AddAction("Utilities", "Reload", [&] {
    ++runs;
    registry.Clear();
    options.Register(registry);
  });
  EXPECT_TRUE(registry.Run("Utilities", "Reload"));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(registry.Find("Utilities", "Reload"), nullptr);
  EXPECT_NE(registry.Find("Utilities", "ClearStoredData"), nullptr);
}

}  // namespace
