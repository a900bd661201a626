/*
 * Drives scene loading, work posted to the main thread and the frame clock by stepping frames by
 * hand, then tests the parsing of launch flags without any scene. Loads and posted work are
 * requested first and take effect during a later Step, so many tests check the state both before
 * and after it. The parser tests hand over argument lists and compare the resulting options or the
 * exact error text.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/app/LaunchOptions.h"
#include "platform/core/MainThread.h"
#include "support/AppFixture.h"

using namespace platform;
using testing_support::AppTest;

namespace {

// Each scene's builder makes one object with its own name, so looking that name up tells whether
// the scene is loaded.
class ScenesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SceneManager::Register("First", [](Scene&) { GameObject::Create("first-object"); });
    SceneManager::Register("Second", [](Scene&) { GameObject::Create("second-object"); });
  }
};

TEST_F(ScenesTest, SingleLoadReplacesScenesAtTheEndOfTheFrame) {
  SceneManager::LoadSceneNow("First");
  auto* keeper = GameObject::Create("keeper");
  // Has to come before the load: the single load destroys what belongs to First, and keeper was
  // created there.
  DontDestroyOnLoad(keeper);
  // ObjectRef turns false once its object is destroyed, so it can still be asked after the load; a
  // plain pointer would dangle.
  ObjectRef<GameObject> firstObject = GameObject::Find("first-object");

  SceneManager::LoadScene("Second");
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First") << "a plain load lands at the end of the frame";
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
  EXPECT_FALSE(firstObject);
  EXPECT_NE(GameObject::Find("keeper"), nullptr) << "kept across scene loads";
  EXPECT_NE(GameObject::Find("second-object"), nullptr);
}

TEST_F(ScenesTest, AdditiveLoadKeepsTheActiveScene) {
  SceneManager::LoadSceneNow("First");
  SceneManager::LoadSceneNow("Second", LoadSceneMode::Additive);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
  EXPECT_NE(GameObject::Find("first-object"), nullptr);
  EXPECT_NE(GameObject::Find("second-object"), nullptr);
  // Exactly two: First was loaded singly and replaced what was there, and Second was added beside
  // it.
  EXPECT_EQ(SceneManager::LoadedScenes().size(), 2u);
}

TEST_F(ScenesTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  auto op = SceneManager::LoadSceneAsync("Second");
  ASSERT_TRUE(op);
  // Set before the first Step, so that no frame can activate the scene. The ten frames that follow
  // show that 0.9 is where the load waits and not a value it passes through.
  op->allowSceneActivation = false;
  Step(10);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(GameObject::Find("second-object"), nullptr);
  op->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
}

TEST_F(ScenesTest, UnknownSceneIsAnErrorLine) {
  testing_support::LogCapture logs;
  // A plain load of an unknown name reports only through the log, while the async form also
  // returns null, which its caller has to check. The Step shows that the failed request does not
  // upset the end of the frame.
  SceneManager::LoadScene("Nowhere");
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  Step();
  EXPECT_TRUE(logs.Contains("scene not found: Nowhere"));
}

TEST_F(ScenesTest, ReleaseOfUnusedAssetsReachesTheHandler) {
  int released = 0;
  SceneManager::SetReleaseUnusedAssetsHandler([&] { ++released; });
  SceneManager::ReleaseUnusedAssets();
  EXPECT_EQ(released, 1);
  // SceneManager keeps its own count apart from the handler's. Expecting exactly 1 relies on that
  // count being zero when the test starts.
  EXPECT_EQ(SceneManager::releaseUnusedAssetsCount(), 1);
}

TEST_F(ScenesTest, WorkPostedFromAnotherThreadRunsOnTheMainThreadNextFrame) {
  // A default id belongs to no running thread, so it stands for "not run yet". Joining the worker
  // first guarantees that the work is queued before the Step, and that no other thread touches the
  // variable while it is read.
  std::thread::id ran;
  std::thread worker([&] { PostToMainThread([&] { ran = std::this_thread::get_id(); }); });
  worker.join();
  EXPECT_EQ(ran, std::thread::id());
  Step();
  EXPECT_EQ(ran, std::this_thread::get_id());
}

TEST_F(ScenesTest, PostedWorkRunsInPostingOrderAndWorkPostedMeanwhileWaitsAFrame) {
  std::vector<int> ran;
  std::thread worker([&] {
    // Each job takes i by value, as the loop variable is gone by the time the jobs run. The join
    // below puts all four in the queue before the main thread posts its own, which fixes the
    // expected order.
    for (int i = 0; i < 4; ++i) PostToMainThread([&ran, i] { ran.push_back(i); });
  });
  worker.join();
  PostToMainThread([&] {
    ran.push_back(4);
    PostToMainThread([&] { ran.push_back(5); });  // posted while the queue is being run
  });
  // Runs only what was queued when the frame began, so 5 has to wait for the next Step. Work that
  // keeps posting itself therefore cannot hold a frame open.
  Step();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
  Step();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(ScenesTest, LongFramesAreClampedAndScaled) {
  // The 5 s frame is cut to a third of a second for deltaTime, while the unscaled time keeps the
  // full 5. Below, 0.1 s at half speed gives 0.05. The frame count of 2 is one for each Step.
  Step(1, 5.0f);
  EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-6);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 5.0f);
  Time::SetTimeScale(0.5f);
  Step(1, 0.1f);
  EXPECT_NEAR(Time::deltaTime(), 0.05f, 1e-6);
  EXPECT_EQ(Time::frameCount(), 2u);
}

TEST(LaunchOptionsTest, ParsesTheDesktopFlags) {
  auto r = ParseLaunchOptions({"--headless", "--fixed-dt", "0.016", "--frames", "600", "--screen", "1080x2400",
                               "--safe-area", "96,48", "--data-dir", "/tmp/q", "--platform", "ios", "--screenshot",
                               "a.png", "--at-frame", "30"});
  // An assertion that stops the test, because the options below are dereferenced and hold a value
  // only if their flag was accepted.
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_FLOAT_EQ(*r.options.fixedDt, 0.016f);
  EXPECT_EQ(*r.options.frames, 600);
  EXPECT_EQ(*r.options.screenHeight, 2400);
  EXPECT_EQ(*r.options.safeAreaBottom, 48);
  EXPECT_EQ(*r.options.platform, "ios");
  EXPECT_EQ(*r.options.screenshotFrame, 30);
}

TEST(LaunchOptionsTest, RejectsWhatItDoesNotUnderstand) {
  // Every row must be refused. A frame for the screenshot is an error on its own, although the
  // test above accepts the same flag together with --screenshot.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"--bogus"}, {"--frames"}, {"--frames", "ten"}, {"--screen", "1080"}, {"--env", "local"},
           {"--fixed-dt", "0"}, {"--at-frame", "3"}, {"--safe-area", "-1,2"}}) {
    EXPECT_NE(ParseLaunchOptions(args).error, "") << args[0];
  }
}

// A flag that takes a value never takes the next flag as it; a run without an end says so; the screen
// is a phone's, upright.
TEST(LaunchOptionsTest, ValuesThatAreFlagsOrOutOfShapeAreRefusedWithTheReason) {
  // The error is compared as a whole, so its wording is part of what the parser promises: changing
  // a message means changing its row here.
  struct Case {
    std::vector<std::string> args;
    std::string error;  // empty: accepted
  };
  // Two dashes mark a flag and one dash a value, so "-1,2" is refused for its form and "-odd-name"
  // is accepted. The screen rows sit on the limits: 320x480 passes, and one pixel less either way
  // fails. A square passes, since only wider than tall is refused. 480x320 breaks both rules and
  // gets the orientation message, so that check has to come first. Seeds cover the full unsigned
  // 64-bit range, and one past its end is refused instead of wrapping round.
  const Case cases[] = {
      {{"--data-dir", "--offline"}, "--data-dir needs a value"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--screenshot", "--at-frame", "3"}, "--screenshot needs a value"},
      {{"--offline", "--frames", "--headless"}, "--frames needs a value"},
      {{"--start-scene", "--help"}, "--start-scene needs a value"},
      {{"--safe-area", "-1,2"}, "--safe-area takes TOP,BOTTOM in pixels, e.g. 96,48"},  // one dash is a value
      {{"--data-dir", "-odd-name"}, ""},
      {{"--frames", "0"}, "--frames takes a number of frames from 1; leave it out to run until the window closes"},
      {{"--frames", "1"}, ""},
      {{"--screen", "1920x1080"}, "--screen 1920x1080 is wider than tall; the screen is portrait, e.g. 1080x1920"},
      {{"--screen", "1x1"}, "--screen 1x1 is smaller than a phone's screen; at least 320x480"},
      {{"--screen", "319x480"}, "--screen 319x480 is smaller than a phone's screen; at least 320x480"},
      {{"--screen", "320x479"}, "--screen 320x479 is smaller than a phone's screen; at least 320x480"},
      {{"--screen", "480x320"}, "--screen 480x320 is wider than tall; the screen is portrait, e.g. 1080x1920"},
      {{"--screen", "320x480"}, ""},
      {{"--screen", "1000x1000"}, ""},
      {{"--screen", "1440x3200"}, ""},
      {{"--seed", "18446744073709551615"}, ""},
      {{"--seed", "0"}, ""},
      {{"--seed", "-1"}, "--seed takes a whole number from 0 to 18446744073709551615"},
      {{"--seed", "18446744073709551616"}, "--seed takes a whole number from 0 to 18446744073709551615"},
      {{"--seed", "12x"}, "--seed takes a whole number from 0 to 18446744073709551615"},
      {{"--seed", "--headless"}, "--seed needs a value"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    EXPECT_EQ(ParseLaunchOptions(c.args).error, c.error) << line;
  }
  const std::string help = LaunchParser().Help();
  EXPECT_NE(help.find("portrait, at least 320x480"), std::string::npos) << help;
  EXPECT_NE(help.find("N from 1 (without it: until closed)"), std::string::npos) << help;
}

// A program's own flags: a switch and a flag with a value go to their handlers, in the order given,
// mixed with the engine's; their errors, and a missing value, stop the parse; the engine's flags and
// duplicates cannot be registered; usage and help list them.
TEST(LaunchOptionsTest, RegisteredFlagsTakeTheirValuesAndErrors) {
  LaunchParser parser("tool");
  std::vector<std::string> taken;
  // A flag is its name, the form of its value, its help text and a handler. An empty form makes it
  // a switch, whose handler is given an empty string. The handler returns an error text, or an
  // empty string to accept.
  ASSERT_TRUE(parser.Add({"--fast", "", "run fast", [&](const std::string& v) {
                            taken.push_back("fast" + v);
                            return std::string();
                          }}));
  ASSERT_TRUE(parser.Add({"--mode", "a|b", "the mode", [&](const std::string& v) {
                            // Checked before anything is recorded, so a refused value leaves no
                            // trace in the list.
                            if (v != "a" && v != "b") return std::string("--mode takes a or b");
                            taken.push_back("mode=" + v);
                            return std::string();
                          }}));
  log::SetStderrEnabled(false);
  testing_support::LogCapture logs;
  EXPECT_FALSE(parser.Add({"--headless", "", "again", [](const std::string&) { return std::string(); }}));
  EXPECT_FALSE(parser.Add({"--mode", "X", "again", [](const std::string&) { return std::string(); }}));
  EXPECT_TRUE(logs.Contains("\"--headless\" is taken")) << "a refused flag says so";

  // --fast was registered first but is given last, so the list shows that handlers run in the
  // order of the arguments and not of registration.
  auto r = parser.Parse({"--mode", "b", "--headless", "--fast", "--frames", "3"});
  EXPECT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(*r.options.frames, 3);
  EXPECT_EQ(taken, (std::vector<std::string>{"mode=b", "fast"}));

  EXPECT_EQ(parser.Parse({"--mode", "c"}).error, "--mode takes a or b");
  EXPECT_EQ(parser.Parse({"--mode"}).error, "--mode needs a value");
  EXPECT_EQ(parser.Parse({"--mode", "--fast"}).error, "--mode needs a value");
  // Registered flags belong to the one parser they were added to; ParseLaunchOptions does not see
  // them.
  EXPECT_EQ(ParseLaunchOptions({"--mode", "a"}).error, "unknown option --mode") << "the engine alone knows no --mode";

  const std::string usage = parser.Usage();
  // Searching backwards from position 0 can match only at the very start, so this checks how the
  // text begins.
  EXPECT_EQ(usage.rfind("usage: tool [--headless]", 0), 0u) << usage;
  EXPECT_NE(usage.find("[--mode a|b]"), std::string::npos) << usage;
  EXPECT_NE(usage.find("[--fast]"), std::string::npos) << usage;
  const std::string help = parser.Help();
  EXPECT_NE(help.find("  --mode a|b                 the mode\n"), std::string::npos) << help;
  EXPECT_LT(help.find("--mode"), help.find("--version")) << "the program's flags come before --version and --help";
}

}  // namespace
