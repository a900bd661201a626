/*
 * Builds a small tree of files and links on disk, then checks how a Resources object turns
 * extension-free paths below its root into text, JSON and typed assets, and how that root is
 * chosen. A failed load returns an empty result and gives its reason in the log, so the failure
 * tests listen through a log sink. Order matters there: once a Resources object has reported a
 * path it stays silent about it, so the capture must exist before the first request.
 */
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "support/TempDataFolder.h"

namespace {

using platform::Resources;

// Collects the error lines logged during its lifetime. errors is declared before token because
// members are initialised in that order and the sink writes into errors. The sink holds this, so
// an instance must stay where it was built.
struct LogCapture {
  std::vector<std::string> errors;
  int token = platform::log::AddSink([this](platform::log::Level level, std::string_view text) {
    if (level == platform::log::Level::Error) errors.emplace_back(text);
  });
  ~LogCapture() { platform::log::RemoveSink(token); }
};

// Creates the parent folders first, since opening a stream does not. The temporary stream closes
// at the end of its statement, so the bytes are in the file on return; an existing file is
// replaced.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A resources root with a sibling folder that must stay out of reach.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = testing_support::MakeTempFolder("quobble-resources");
    root_ = base_ / "resources";
    Write(root_ / "Configs/config.json", R"({"version":"v:12"})");
    // The last hex escape ends at the h, which is no hex digit, so the file holds three marker
    // bytes and then the five letters.
    Write(root_ / "Texts/greeting.txt", "\xEF\xBB\xBFhello");
    // The file exists but its JSON stops after the colon, which separates a parse failure from a
    // missing file.
    Write(root_ / "Broken/config.json", R"({"version": )");
    // Two files share the stem apple and differ in content, so the bytes loaded tell which
    // extension was picked.
    Write(root_ / "Foods/apple.png", "png-bytes-1");
    Write(root_ / "Foods/apple.jpg", "jpg-bytes");
    Write(base_ / "outside/secret.txt", "do not read");
    // This folder's name begins with the root's own name, so comparing paths as plain strings by
    // prefix would wrongly count it as inside.
    Write(base_ / "resources-evil/secret.txt", "do not read either");
    std::filesystem::create_directories(root_ / "Links");
    // The links lie inside the root and their spelling is harmless; it takes resolving them to see
    // that the targets are outside. Alias below is the counterpart, with a target inside the root.
    std::filesystem::create_symlink(base_ / "outside/secret.txt", root_ / "Links/secret.txt");
    std::filesystem::create_symlink(base_ / "resources-evil/secret.txt", root_ / "Links/neighbour.txt");
    std::filesystem::create_directory_symlink(base_ / "outside", root_ / "OutsideDir");
    std::filesystem::create_directory_symlink(root_ / "Configs", root_ / "Alias");
  }
  void TearDown() override { std::filesystem::remove_all(base_); }

  std::filesystem::path base_;
  std::filesystem::path root_;
};

TEST_F(ResourcesTest, TextIsFoundByPathWithoutExtension) {
  Resources resources(root_);
  EXPECT_EQ(resources.LoadText("Configs/config"), R"({"version":"v:12"})");
  EXPECT_EQ(resources.LoadText("Texts/greeting"), "hello") << "the byte-order mark is dropped";
  EXPECT_EQ(resources.LoadText("Alias/config"), R"({"version":"v:12"})") << "a link that stays inside is fine";
}

TEST_F(ResourcesTest, MissingAndEscapingPathsYieldNothingAndOneLine) {
  struct Case {
    std::string path;
    const char* expectedWord;
  };
  // The wording separates a well-formed path that matches no file from one that is refused.
  // Configs/config.json is the first kind, because the name is expected without its extension.
  // Configs/./config and Configs//config would reach an existing file on disk, yet are refused for
  // their spelling.
  const std::vector<Case> cases = {
      {"Configs/missing", "no text resource"},
      {"Configs/config.json", "no text resource"},
      {"../outside/secret", "refused"},
      {"Configs/../../outside/secret", "refused"},
      {"../resources-evil/secret", "refused"},
      {(base_ / "outside/secret").string(), "refused"},
      {"Links/secret", "refused"},
      {"Links/neighbour", "refused"},
      {"OutsideDir/secret", "refused"},
      {"Configs/./config", "refused"},
      {"Configs//config", "refused"},
      {"Configs\\config", "refused"},
      {"", "refused"},
  };
  Resources resources(root_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // A new capture for each case starts the count at zero, so one line per path can be required.
    LogCapture log;
    EXPECT_FALSE(resources.LoadText(c.path).has_value());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(c.expectedWord), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[0].find("\"" + c.path + "\""), std::string::npos) << log.errors[0];
  }
}

TEST_F(ResourcesTest, JsonIsParsedOrReported) {
  Resources resources(root_);
  auto config = resources.LoadJson("Configs/config");
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ((*config)["version"], "v:12");

  // Started after the good load, so the single line counted belongs to the broken file.
  LogCapture log;
  EXPECT_FALSE(resources.LoadJson("Broken/config").has_value());
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("Broken/config"), std::string::npos);
}

struct Picture {
  std::string bytes;
};

TEST_F(ResourcesTest, TypedAssetsAreCachedUntilReleased) {
  Resources resources(root_);
  int loads = 0;
  resources.RegisterLoader<Picture>({".png", ".jpg"}, [&loads](const std::filesystem::path& file, std::string_view) {
    ++loads;
    std::ifstream in(file, std::ios::binary);
    return std::make_shared<Picture>(Picture{{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
  });

  auto first = resources.Load<Picture>("Foods/apple");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->bytes, "png-bytes-1") << "extensions are tried in the order registered";
  // Equal pointers show that both calls share one object, and the load count stays at 1.
  EXPECT_EQ(resources.Load<Picture>("Foods/apple"), first);
  EXPECT_EQ(loads, 1);

  EXPECT_EQ(resources.UnloadUnusedAssets(), 0u) << "still held by the caller";
  EXPECT_EQ(resources.Load<Picture>("Foods/apple"), first);

  // The weak pointer watches the asset without holding it, so after the reset the cache has the
  // last reference and unloading must free it.
  std::weak_ptr<Picture> watch = first;
  first.reset();
  EXPECT_EQ(resources.UnloadUnusedAssets(), 1u);
  EXPECT_TRUE(watch.expired()) << "the released asset is freed";
  EXPECT_EQ(resources.CachedAssetCount(), 0u);

  // Changing the file makes a stale cache entry visible: it would still give png-bytes-1.
  Write(root_ / "Foods/apple.png", "png-bytes-2");
  auto again = resources.Load<Picture>("Foods/apple");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->bytes, "png-bytes-2") << "loaded afresh from the file";
  EXPECT_EQ(loads, 2);
}

TEST_F(ResourcesTest, AssetFailuresYieldNullAndOneLine) {
  struct Clip {};
  struct Unregistered {};
  Resources resources(root_);
  // This loader gives null for any file, while the Picture loader below always succeeds, so the
  // Picture cases must fail before their loader is reached.
  resources.RegisterLoader<Clip>({".png"}, [](const auto&, std::string_view) { return std::shared_ptr<Clip>(); });
  resources.RegisterLoader<Picture>({".png"}, [](const auto&, std::string_view) { return std::make_shared<Picture>(); });

  struct Case {
    const char* name;
    std::function<bool()> loadGivesNull;
    const char* path;
  };
  // Each case has its own path because a path is reported once; a shared one would leave the later
  // case without its line.
  const std::vector<Case> cases = {
      {"no loader for the type", [&] { return resources.Load<Unregistered>("Foods/grape") == nullptr; }, "Foods/grape"},
      {"the loader rejects the content", [&] { return resources.Load<Clip>("Foods/apple") == nullptr; }, "Foods/apple"},
      {"missing file", [&] { return resources.Load<Picture>("Foods/pear") == nullptr; }, "Foods/pear"},
      {"escaping path", [&] { return resources.Load<Picture>("../outside/secret") == nullptr; }, "../outside/secret"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_TRUE(c.loadGivesNull());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(c.path), std::string::npos) << log.errors[0];
  }
  EXPECT_EQ(resources.CachedAssetCount(), 0u) << "failures are not cached";
  // Each failed path is said once per run, however often it is asked for (every customer asks).
  LogCapture again;
  // Three rounds of four cases make twelve more failed loads, none of which may add a line.
  for (int i = 0; i < 3; ++i)
    for (const auto& c : cases) EXPECT_TRUE(c.loadGivesNull()) << c.name;
  // Foods/pear failed earlier as a Picture; asking for it as text is silent too, so the memory
  // goes by path and not by type.
  EXPECT_TRUE(resources.LoadText("Foods/pear") == std::nullopt);
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty vector.
  EXPECT_TRUE(again.errors.empty()) << again.errors.front();
  EXPECT_TRUE(resources.Load<Picture>("Foods/plum") == nullptr);
  EXPECT_EQ(again.errors.size(), 1u) << "another path has its own line";
}

// A damaged file is read once per run: its loader (which says its own line) is not run again.
TEST_F(ResourcesTest, AFileThatCannotBeLoadedIsRememberedForTheRun) {
  struct Clip {};
  Resources resources(root_);
  int reads = 0;
  resources.RegisterLoader<Clip>({".png"}, [&reads](const auto&, std::string_view) {
    ++reads;
    return std::shared_ptr<Clip>();
  });
  // The file exists, so the first request reaches the loader; the other four must give null
  // without running it.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(resources.Load<Clip>("Foods/apple"), nullptr);
  EXPECT_EQ(reads, 1);
}

TEST_F(ResourcesTest, RootIsChosenFromEnvironmentThenExecutableThenSourceTree) {
  const auto exeDir = base_ / "bin";
  const auto beside = exeDir / "resources";
  const auto compiled = root_;
  std::filesystem::create_directories(beside);
  // These strings are kept in variables because the cases below store raw pointers into them.
  const auto envFolder = (base_ / "outside").string();
  const auto notAFolder = (base_ / "outside/secret.txt").string();

  struct Case {
    const char* env;
    std::filesystem::path exeDir;
    std::filesystem::path expected;
  };
  // An environment value counts only if it names a folder: a file, an empty value and an unset one
  // all fall through to the folder beside the executable. With no such folder, as for nowhere, the
  // compiled-in root is used.
  const std::vector<Case> cases = {
      {envFolder.c_str(), exeDir, base_ / "outside"},
      {notAFolder.c_str(), exeDir, beside},
      {"", exeDir, beside},
      {nullptr, exeDir, beside},
      {nullptr, base_ / "nowhere", compiled},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::ChooseResourcesRoot(c.env, c.exeDir, compiled), c.expected) << (c.env ? c.env : "(unset)");
  }
  // An installed program: bin/ beside share/<name>/, found before the compiled-in default, after a
  // folder beside the executable.
  const auto installedBin = base_ / "prefix/bin";
  std::filesystem::create_directories(installedBin);
  std::filesystem::create_directories(base_ / "prefix/share/game");
  EXPECT_EQ(platform::ChooseResourcesRoot(nullptr, installedBin, compiled, "APP_RESOURCES", "game"),
            base_ / "prefix/share/game");
  // No share/other folder exists, so the search falls through to the compiled-in root.
  EXPECT_EQ(platform::ChooseResourcesRoot(nullptr, installedBin, compiled, "APP_RESOURCES", "other"), compiled);
  EXPECT_EQ(platform::ChooseResourcesRoot(nullptr, exeDir, compiled, "APP_RESOURCES", "game"), beside);
}

TEST_F(ResourcesTest, AppResourcesFollowTheConfiguredRoot) {
  platform::SetAppResourcesRoot(root_);
  EXPECT_EQ(platform::AppResources().Root(), root_);
  EXPECT_EQ(platform::AppResources().LoadText("Configs/config"), R"({"version":"v:12"})");
}

}  // namespace
