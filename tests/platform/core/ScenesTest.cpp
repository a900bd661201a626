#include <gtest/gtest.h>

#include <thread>

#include "platform/app/LaunchOptions.h"
#include "platform/core/MainThread.h"
#include "support/AppFixture.h"

using namespace platform;
using testing_support::AppTest;

namespace {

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
  DontDestroyOnLoad(keeper);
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
  EXPECT_EQ(SceneManager::LoadedScenes().size(), 2u);
}

TEST_F(ScenesTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  auto op = SceneManager::LoadSceneAsync("Second");
  ASSERT_TRUE(op);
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
  EXPECT_EQ(SceneManager::releaseUnusedAssetsCount(), 1);
}

TEST_F(ScenesTest, WorkPostedFromAnotherThreadRunsOnTheMainThreadNextFrame) {
  std::thread::id ran;
  std::thread worker([&] { PostToMainThread([&] { ran = std::this_thread::get_id(); }); });
  worker.join();
  EXPECT_EQ(ran, std::thread::id());
  Step();
  EXPECT_EQ(ran, std::this_thread::get_id());
}

TEST_F(ScenesTest, LongFramesAreClampedAndScaled) {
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
                               "--safe-area", "96,48", "--data-dir", "/tmp/q", "--env", "local", "--platform",
                               "ios", "--ads", "nofill", "--screenshot", "a.png", "--at-frame", "30"});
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
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"--bogus"}, {"--frames"}, {"--frames", "ten"}, {"--screen", "1080"}, {"--env", "staging"},
           {"--fixed-dt", "0"}, {"--at-frame", "3"}, {"--safe-area", "-1,2"}}) {
    EXPECT_NE(ParseLaunchOptions(args).error, "") << args[0];
  }
}

}  // namespace
