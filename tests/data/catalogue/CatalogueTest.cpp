/*
 * Runs the packaged episodes, bundles, foods and pictures through PrefabManager inside a started
 * app. A test usually calls LoadPrefabDataFor, which changes the one loaded bundle, and then reads
 * it back with GetLoadedPrefabData; episode records are looked up separately and need no load.
 * Switching bundles also asks SceneManager to release unused assets, so the fixture connects that
 * request to the app's resources. Logs and release counts are read around a load to show what it
 * did.
 */
#include <gtest/gtest.h>

#include "platform/app/StartFailure.h"

#include <fstream>
#include <set>

#include "data/ConfigData.h"
#include "data/DataTestSupport.h"
#include "data/PrefabManager.h"
#include "platform/json/Json.h"
#include "platform/core/SceneManager.h"
#include "support/AppFixture.h"

namespace {

class CatalogueTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The switching test expects the old picture to be gone after a load, so a release request has
    // to reach the resources and unload them.
    platform::SceneManager::SetReleaseUnusedAssetsHandler([] { platform::AppResources().UnloadUnusedAssets(); });
    manager = platform::GameObject::Create("PrefabManager")->AddComponent<PrefabManager>();
  }
  void TearDown() override {
    // The handler is static state of SceneManager and would outlast this test, so it is cleared
    // before the base class takes the app down.
    platform::SceneManager::SetReleaseUnusedAssetsHandler(nullptr);
    AppTest::TearDown();
  }

  // Joins the ids of both configurations. The set drops ids that occur in both files and sorts
  // them, so the result does not depend on the order of episodes in either file.
  static std::vector<std::string> ConfiguredEpisodeIds() {
    std::set<std::string> ids;
    for (const char* path : {"Configs/config", "Configs/config_development"}) {
      Config::ConfigData config;
      auto report = platform::json::FromText(platform::AppResources().LoadText(path).value_or(""), config);
      EXPECT_TRUE(report.Clean()) << path << ": " << report.Describe();
      for (const auto& episode : config.episodeConfigs) ids.insert(episode.id());
    }
    return {ids.begin(), ids.end()};
  }

  // Only asks whether the path resolves with a .png ending; the picture itself is not fetched
  // through Get().
  static bool PictureExists(const Picture& picture) {
    return platform::AppResources().Resolve(picture.path(), {".png"}).has_value();
  }

  // Made anew in SetUp for each test; the fixture only points at it and does not delete it.
  PrefabManager* manager = nullptr;
};

TEST_F(CatalogueTest, EveryConfiguredEpisodeHasItsBundleRecordAndArt) {
  const auto ids = ConfiguredEpisodeIds();
  // The expected ids stand in alphabetical order because they come out of a set. An episode added
  // to either configuration has to be added here too.
  EXPECT_EQ(ids, (std::vector<std::string>{"Chinese", "Drinks", "FastFood", "IceCream", "SeaFood", "SoftDrink"}));
  EXPECT_TRUE(PictureExists(manager->defaultEpisodeIcon()));
  for (const auto& id : ids) {
    SCOPED_TRACE(id);
    auto record = manager->GetEpisodeDataFor(id);
    // A failed ASSERT leaves the whole test, so the episodes after this one are not checked in
    // that run.
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->episodeName().empty());
    EXPECT_TRUE(PictureExists(record->episodeIcon()));

    // Opened just before the load and anew for each episode, so an error counted below belongs to
    // this bundle.
    datatest::Log log;
    manager->LoadPrefabDataFor(id);
    auto bundle = manager->GetLoadedPrefabData(id);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(log.Errors(), 0) << log.All();
    EXPECT_EQ(bundle->episodeId(), id);
    EXPECT_GE(bundle->foodItems()->size(), 3u) << "the gift reads the second food and offers need locked ones";
    EXPECT_GE(bundle->audiotype(), 1);
    EXPECT_LE(bundle->audiotype(), 6);
    EXPECT_FALSE(bundle->background().empty());
    EXPECT_TRUE(platform::AppResources().Resolve(bundle->packageMaterialAsset().path(), {".png"}));
    std::set<std::string> foodIds;
    for (const auto& food : *bundle->foodItems()) {
      SCOPED_TRACE(food->id());
      // The set starts empty for each episode: two episodes may share a food id, two foods of one
      // episode may not.
      EXPECT_TRUE(foodIds.insert(food->id()).second) << "food ids are unique within an episode";
      EXPECT_FALSE(food->foodName().empty());
      EXPECT_TRUE(PictureExists(food->image()));
      EXPECT_TRUE(PictureExists(food->lockedImage()));
      EXPECT_FALSE(food->slotPrefab().empty());
      EXPECT_FALSE(food->offerPrefab().empty());
    }
  }
}

TEST_F(CatalogueTest, BundlesKeepTheArtManifestsFoodOrder) {
  std::ifstream in(datatest::PackagedResources().parent_path() / "art" / "catalogue.json");
  if (!in) GTEST_SKIP() << "no art manifest beside the resources";
  // With exceptions turned off, malformed JSON gives a discarded value instead of a throw, and the
  // array check below then fails the test in the ordinary way.
  auto manifest = platform::json::Json::parse(in, nullptr, false);
  ASSERT_TRUE(manifest.is_array());
  for (const auto& episode : manifest) {
    const std::string id = episode.at("episodeId");
    SCOPED_TRACE(id);
    manager->LoadPrefabDataFor(id);
    auto bundle = manager->GetLoadedPrefabData();
    ASSERT_TRUE(bundle);
    std::vector<std::string> expected, actual;
    for (const auto& food : episode.at("foods")) expected.push_back(food.at("id"));
    for (const auto& food : *bundle->foodItems()) actual.push_back(food->id());
    // Vectors compare place by place, so two swapped foods fail here as surely as a lacking one.
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(manager->GetEpisodeDataFor(id)->episodeName(), episode.at("episodeName").get<std::string>());
  }
}

TEST_F(CatalogueTest, LoadingTheLoadedEpisodeAgainDoesNothing) {
  manager->LoadPrefabDataFor("Chinese");
  auto first = manager->GetLoadedPrefabData();
  // Counted after the first load, so that a release made by that load is not charged to the
  // second.
  const int releases = platform::SceneManager::releaseUnusedAssetsCount();
  datatest::Log log;
  manager->LoadPrefabDataFor("Chinese");
  EXPECT_EQ(manager->GetLoadedPrefabData(), first);
  EXPECT_EQ(platform::SceneManager::releaseUnusedAssetsCount(), releases);
  // The log was opened after the first load, so the one line counted comes from the second call:
  // it is written even though nothing is loaded again.
  EXPECT_EQ(log.Count("[PrefabManager] => load Chinese"), 1);
}

TEST_F(CatalogueTest, SwitchingBundlesReleasesThePreviousArtButKeepsTheFoodRecords) {
  manager->LoadPrefabDataFor("Chinese");
  auto chinese = manager->GetLoadedPrefabData();
  // This hold on the food record lasts to the end of the test, so the picture must be let go by
  // the record itself and not by the record's destruction.
  auto firstFood = chinese->foodItems()->front();
  ASSERT_TRUE(firstFood->image().Get());
  // A weak pointer watches the picture without keeping it alive; a shared one would make the
  // expiry check below fail.
  std::weak_ptr<platform::render::Sprite> picture = firstFood->image().Get();
  const int releases = platform::SceneManager::releaseUnusedAssetsCount();

  manager->LoadPrefabDataFor("FastFood");
  EXPECT_EQ(manager->GetLoadedPrefabData()->episodeId(), "FastFood");
  EXPECT_EQ(platform::SceneManager::releaseUnusedAssetsCount(), releases + 1);
  EXPECT_FALSE(firstFood->image().IsLoaded());
  // Drops the test's own hold on the old bundle, so that it cannot be what keeps the picture
  // alive.
  chinese.reset();
  EXPECT_TRUE(picture.expired()) << "nothing holds the previous episode's picture any more";

  manager->LoadPrefabDataFor("Chinese");
  // Compares pointers: the reloaded bundle must hold the very same record, not an equal copy.
  EXPECT_EQ(manager->GetLoadedPrefabData()->foodItems()->front(), firstFood) << "one record per food for the run";
}

TEST_F(CatalogueTest, EpisodeRecordsMatchWithoutRegardToCaseButBundlePathsDoNot) {
  auto record = manager->GetEpisodeDataFor("Chinese");
  ASSERT_TRUE(record);
  EXPECT_EQ(manager->GetEpisodeDataFor("chinese"), record);
  EXPECT_EQ(manager->GetEpisodeDataFor("CHINESE"), record);
  EXPECT_EQ(manager->GetEpisodeDataFor("Klingon"), nullptr);

  datatest::Log log;
  // The id goes into the bundle path as it is spelt. Nothing was loaded before in this test, so a
  // failed load leaves no bundle at all.
  manager->LoadPrefabDataFor("chinese");
  EXPECT_EQ(manager->GetLoadedPrefabData(), nullptr);
  EXPECT_TRUE(log.Has(platform::log::Level::Error, "EpisodePrefabs/chinese"));
}

TEST_F(CatalogueTest, AMissingBundleEndsTheRunNamingTheFileAndLeavesTheLoadedOne) {
  manager->LoadPrefabDataFor("Chinese");
  const auto chinese = manager->GetLoadedPrefabData("Chinese");
  ASSERT_TRUE(chinese);
  // No failure may be recorded yet, or the one found below could not be put down to the missing
  // bundle.
  EXPECT_FALSE(platform::RunFailure());
  datatest::Log log;
  manager->LoadPrefabDataFor("NoSuchEpisode");
  ASSERT_TRUE(platform::RunFailure());
  EXPECT_NE(platform::RunFailure()->find("EpisodePrefabs/NoSuchEpisode.json is missing"), std::string::npos)
      << *platform::RunFailure();
  EXPECT_EQ(log.Errors(), 1) << log.All();
  EXPECT_EQ(manager->GetLoadedPrefabData("Chinese"), chinese);
}

TEST_F(CatalogueTest, GetLoadedPrefabDataIgnoresTheId) {
  manager->LoadPrefabDataFor("Drinks");
  EXPECT_EQ(manager->GetLoadedPrefabData("SeaFood"), manager->GetLoadedPrefabData("Drinks"));
  EXPECT_EQ(manager->GetLoadedPrefabData(""), manager->GetLoadedPrefabData("Drinks"));
}

TEST_F(CatalogueTest, IconsFallBackToTheDefault) {
  const Picture defaultIcon = PictureAt("Episodes/default_icon");
  manager->SetDefaultEpisodeIcon(defaultIcon);
  // The first record brings its own icon; the second has an empty picture and so has to fall back.
  manager->SetEpisodeDatas({std::make_shared<EpisodeData>("WithIcon", "With icon", PictureAt("Episodes/Drinks/icon")),
                            std::make_shared<EpisodeData>("NoIcon", "No icon", Picture())});
  EXPECT_EQ(manager->GetEpisodeIconFor("withicon").path(), "Episodes/Drinks/icon");
  // Three ways to the default: no id, an id without a record, and a record without an icon.
  for (const char* id : {"", "Unknown", "NoIcon"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(manager->GetEpisodeIconFor(id), defaultIcon);
  }
}

TEST(FoodItem, AFreshRecordIsLockedUnofferedAndCostsTen) {
  FoodItem food;
  EXPECT_FLOAT_EQ(food.price, 10);
  EXPECT_TRUE(food.locked());
  EXPECT_FALSE(food.unlocked);
  EXPECT_FALSE(food.offered);
}

}  // namespace
