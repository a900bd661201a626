// The game from its first scene, headless, with the command line of a test run: nothing is accepted
// on its own, so the test taps the agreement's accept button through the synthetic pointer and
// watches the Opening scene fill its bar and hand over to the Game scene behind the fade. A second
// run with the same data folder goes straight to the Opening scene.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "data/ConfigUrl.h"
#include "frame/TransitionCanvas.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/Runner.h"
#include "platform/app/Services.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/device/DataFolder.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/Store.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "popups/ButtonBase.h"
#include "scenes/Scenes.h"
#include "support/LoopbackConfigHost.h"
#include "wiring/ContainerManager.h"
#include "wiring/GameLaunch.h"
#include "wiring/OpeningController.h"
#include "wiring/Splash.h"
#include "support/TempDataFolder.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}


// What a run showed, sampled at the start of every frame.
struct Observed {
  int framesRun = 0;
  int tappedAtFrame = -1;
  int openingAtFrame = -1;
  int gameAtFrame = -1;
  float popupLargestScale = 0;
  std::string lastPercent;
  bool sawFullBar = false;
  float fadeWhenGameBecameActive = -1;
  float fadeAtEnd = -1;
};

std::string ActiveScene() {
  Scene* scene = SceneManager::GetActiveScene();
  return scene ? scene->name() : "";
}

Vec2 ScreenCentre(Component* component) {
  Vec3 corners[4];
  ui::RectTransform::Of(component)->GetWorldCorners(corners);
  return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

void Sample(Observed& seen, bool tapAccept) {
  const int frame = ++seen.framesRun;
  const std::string scene = ActiveScene();
  if (auto* splash = FindObjectOfType<Splash>(); splash && splash->_popup) {
    const float scale = splash->_popup->localScale().x;
    seen.popupLargestScale = std::max(seen.popupLargestScale, scale);
    // A player taps once the popup has settled.
    if (tapAccept && seen.tappedAtFrame < 0 && scale == 1.0f && splash->_agreeButton) {
      Input::ScriptTap(ScreenCentre(splash->_agreeButton.get()));
      seen.tappedAtFrame = frame;
    }
  }
  if (scene == "Opening" && seen.openingAtFrame < 0) seen.openingAtFrame = frame;
  if (auto* controller = FindObjectOfType<OpeningController>(); controller && controller->_percentText) {
    seen.lastPercent = controller->_percentText->text();
    if (seen.lastPercent == "100%") seen.sawFullBar = true;
  }
  auto* fade = FindObjectOfType<TransitionCanvas>(true);
  if (scene == "Game" && seen.gameAtFrame < 0) {
    seen.gameAtFrame = frame;
    seen.fadeWhenGameBecameActive = fade ? fade->alpha() : -1;
  }
  seen.fadeAtEnd = fade ? fade->alpha() : -1;
}

// One run of the game with this command line, the way main runs it, with `sample` called at the start
// of every frame.
void RunGameWith(const std::vector<std::string>& args, const std::function<void()>& sample) {
  GameLaunchOptions game;
  ParseResult parsed = MakeGameLaunchParser(game).Parse(args);
  EXPECT_TRUE(parsed.error.empty()) << parsed.error;
  ApplyGameLaunchOptions(game);
  {
    PlatformServices services(parsed.options, GameIdentity());
    const int code = RunApp(parsed.options, GameIdentity(), [&](RunContext& run) {
      services.Attach(run.app);
      scenes::SetUpGame(parsed.options.startScene);
      run.app.AddPhaseHandler(FramePhase::Input, sample);
    });
    EXPECT_EQ(code, 0);
  }
  // A new run starts with a new project-wide container, as a new process would.
  di::ResetProjectContainer();
  ContainerManager::MainContainer = nullptr;
  Input::Reset();
}

Observed RunGame(const std::vector<std::string>& args, bool tapAccept) {
  Observed seen;
  RunGameWith(args, [&seen, tapAccept] { Sample(seen, tapAccept); });
  return seen;
}

// The screen rectangle of a UI object: left, bottom, right, top in screen pixels.
struct ScreenBox {
  float left = 0, bottom = 0, right = 0, top = 0;
};
ScreenBox BoxOf(Component* component) {
  Vec3 corners[4];
  ui::RectTransform::Of(component)->GetWorldCorners(corners);
  return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

class StartupRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetStderrEnabled(false);
    data = testing_support::MakeTempFolder("quobble-e2e");
    ConfigUrl::SetPrefix(host.Prefix());
  }
  void TearDown() override {
    ConfigUrl::SetPrefix("");
    device::SetDataFolderOverride({});
    std::error_code ec;
    fs::remove_all(data, ec);
  }
  // An accelerated run would end before any download could answer (the loading screen waits for
  // the configuration without a limit), so these runs read the packaged configuration.
  std::vector<std::string> Args() const {
    return {"--headless", "--fixed-dt", "0.016", "--frames", "600", "--data-dir", data.string(), "--offline"};
  }

  // The configuration host, serving the packaged development configuration.
  testing_support::LoopbackConfigHost host{ReadFile(fs::path(QUOBBLE_SOURCE_RESOURCES) / "Configs/config_development.json")};
  fs::path data;
};

TEST_F(StartupRunTest, TheFirstRunWaitsForTheAcceptTapAndTheSecondSkipsThePopup) {
  // Nobody taps: the popup waits for ever.
  {
    Observed idle = RunGame(
        {"--headless", "--fixed-dt", "0.016", "--frames", "200", "--data-dir", data.string(), "--offline"}, false);
    EXPECT_GE(idle.popupLargestScale, 1.0f);
    EXPECT_EQ(idle.openingAtFrame, -1);
  }

  Observed first = RunGame(Args(), true);
  EXPECT_EQ(first.framesRun, 600);
  ASSERT_GT(first.tappedAtFrame, 0);
  // 1 s before the popup, 0.4 s for it to grow.
  EXPECT_NEAR(first.tappedAtFrame * 0.016, 1.4, 0.1);
  ASSERT_GT(first.openingAtFrame, first.tappedAtFrame);
  EXPECT_TRUE(first.sawFullBar);
  ASSERT_GT(first.gameAtFrame, first.openingAtFrame);
  EXPECT_FLOAT_EQ(first.fadeWhenGameBecameActive, 1.0f);  // behind the fade
  EXPECT_FLOAT_EQ(first.fadeAtEnd, 0.0f);

  // The same data folder: the agreement is remembered.
  Observed second = RunGame(Args(), false);
  EXPECT_FLOAT_EQ(second.popupLargestScale, 0.0f);
  ASSERT_GT(second.openingAtFrame, 0);
  EXPECT_NEAR(second.openingAtFrame * 0.016, 1.0, 0.05);
  EXPECT_TRUE(second.sawFullBar);
  EXPECT_GT(second.gameAtFrame, second.openingAtFrame);
  EXPECT_FLOAT_EQ(second.fadeAtEnd, 0.0f);
}

// The real binary, paced to the wall clock so that the configuration really comes from the host.
TEST_F(StartupRunTest, TheBinaryDownloadsTheConfigurationAndRunsToTheGameScene) {
  {
    // The agreement accepted in an earlier run.
    OpenStore(data);
    Store().SetInt(Splash::kUserAgreementKey, 1);
    CloseStore();
  }
  const fs::path binary = fs::path(QUOBBLE_BINARY_DIR) / "quobble";
  std::string command = binary.string();
  for (const char* arg : {"--headless", "--realtime", "--fixed-dt", "0.016", "--frames", "600", "--data-dir"})
    command += std::string(" ") + arg;
  command += " '" + data.string() + "' --config-url-prefix " + host.Prefix() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string logText = ReadFile(data / "quobble.log");
  EXPECT_NE(logText.find("[VeltSceneManager] => loading complete for Game"), std::string::npos) << logText;
  EXPECT_NE(logText.find("[VeltSceneManager] => scene activated"), std::string::npos) << logText;
  EXPECT_NE(logText.find("Config loaded from server!"), std::string::npos) << logText;
  EXPECT_EQ(logText.find("Local Config Loaded!"), std::string::npos) << logText;
  EXPECT_EQ(logText.find("Config failed"), std::string::npos) << logText;
  EXPECT_EQ(logText.find("ERROR"), std::string::npos) << logText;
}

// The real binary on command lines it must refuse: exit 2 with the reason, nothing made in the folder
// it was started in.
TEST_F(StartupRunTest, TheBinaryRefusesAFlagWithoutItsValueAndAScreenOutOfShape) {
  const fs::path binary = fs::path(QUOBBLE_BINARY_DIR) / "quobble";
  struct Case {
    std::string args;
    std::string says;
  };
  const Case cases[] = {
      {"--data-dir --offline --headless", "--data-dir needs a value"},
      {"--headless --screenshot --at-frame 3", "--screenshot needs a value"},
      {"--headless --frames 0", "--frames takes a number of frames from 1"},
      {"--headless --screen 1920x1080", "wider than tall"},
      {"--headless --screen 1x1", "smaller than a phone's screen"},
  };
  for (const Case& c : cases) {
    const fs::path err = data / "stderr.txt";
    const std::string command =
        "cd '" + data.string() + "' && " + binary.string() + " " + c.args + " >/dev/null 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.args;
    EXPECT_EQ(WEXITSTATUS(status), 2) << c.args;
    const std::string said = ReadFile(err);
    EXPECT_NE(said.find(c.says), std::string::npos) << c.args << ": " << said;
    fs::remove(err);
    EXPECT_TRUE(fs::is_empty(data)) << c.args << ": the refused run made something";
  }
}

// The real binary on data folders it cannot use as they are: a file in the folder's place is one error
// line and a run in memory that writes nothing anywhere; a read-only folder is read, so a player who
// accepted the agreement goes on to the loading screen, with one warning that nothing is kept.
TEST_F(StartupRunTest, TheBinaryOnAFileOrAReadOnlyFolderRunsWithoutWritingAndSaysSoOnce) {
  const fs::path binary = fs::path(QUOBBLE_BINARY_DIR) / "quobble";
  ::chmod(data.c_str(), 0755);
  const fs::path cwd = data / "cwd";
  fs::create_directory(cwd);
  ::chmod(cwd.c_str(), 0777);
  const fs::path err = data / "stderr.txt";
  auto run = [&](const fs::path& folder, bool unprivileged) {
    const std::string as = unprivileged && ::geteuid() == 0 ? "setpriv --reuid 65534 --regid 65534 --clear-groups " : "";
    const std::string command = "cd '" + cwd.string() + "' && " + as + binary.string() +
                                " --headless --offline --fixed-dt 0.016 --frames 150 --data-dir '" + folder.string() +
                                "' >/dev/null 2>'" + err.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadFile(err);
  };
  auto count = [](const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  };

  const fs::path file = data / "a-file";
  std::ofstream(file) << "the player's notes";
  std::string said = run(file, false);
  EXPECT_EQ(count(said, "ERROR"), 1) << said;
  EXPECT_EQ(count(said, "WARNING"), 0) << said;
  EXPECT_NE(said.find("ERROR Data folder: " + file.string() + " is a file, not a folder; nothing is saved this run"),
            std::string::npos)
      << said;
  EXPECT_EQ(ReadFile(file), "the player's notes");
  EXPECT_TRUE(fs::is_empty(cwd)) << "nothing is written in the folder the game was started in";

  const fs::path readOnly = data / "read-only";
  fs::create_directory(readOnly);
  {
    OpenStore(readOnly);
    Store().SetInt(Splash::kUserAgreementKey, 1);
    CloseStore();
  }
  for (const auto& entry : fs::directory_iterator(readOnly)) ::chmod(entry.path().c_str(), 0644);
  ::chmod(readOnly.c_str(), 0555);
  std::vector<std::string> before;
  for (const auto& entry : fs::directory_iterator(readOnly)) before.push_back(entry.path().filename().string());
  said = run(readOnly, true);
  EXPECT_EQ(count(said, "ERROR"), 0) << said;
  EXPECT_EQ(count(said, "WARNING"), 1) << said;
  EXPECT_NE(said.find("cannot be written (its folder is read-only); its values are read, but changes made this run "
                      "will not be kept"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("Local Config Loaded!"), std::string::npos) << "the stored agreement was read: " << said;
  std::vector<std::string> after;
  for (const auto& entry : fs::directory_iterator(readOnly)) after.push_back(entry.path().filename().string());
  EXPECT_EQ(after, before);
  EXPECT_TRUE(fs::is_empty(cwd));
  ::chmod(readOnly.c_str(), 0755);
}

// The start as a player sees it, on a phone with unsafe bands: the logo stays where it is from the
// splash to the loading screen, the logo and the accept button keep out of the bands, and the loading
// bar and its texts are gone before the intro shows.
TEST_F(StartupRunTest, TheLogoStaysPutTheBandsStayClearAndTheLoadingScreenGoesBeforeTheIntro) {
  constexpr float kTop = 120, kBottom = 90, kHeight = 1920;
  std::vector<std::string> args = Args();
  args.insert(args.end(), {"--safe-area", "120,90"});
  std::optional<ScreenBox> splashLogo, loadingLogo;
  bool tapped = false, introSeen = false, loadingShownWithIntro = false;
  std::vector<std::string> outOfBounds;
  auto inside = [&](const char* what, const ScreenBox& box) {
    if (box.top > kHeight - kTop + 0.5f || box.bottom < kBottom - 0.5f) outOfBounds.push_back(what);
  };
  RunGameWith(args, [&] {
    const std::string scene = ActiveScene();
    GameObject* logo = GameObject::Find("Logo");
    if (logo && logo->activeInHierarchy()) {
      const ScreenBox box = BoxOf(logo->transform());
      inside("logo", box);
      if (scene == "Splash") splashLogo = box;
      if (scene == "Opening" && !loadingLogo) loadingLogo = box;
    }
    if (auto* splash = FindObjectOfType<Splash>(); splash && splash->_popup && splash->_agreeButton) {
      if (splash->_popup->localScale().x == 1.0f) {
        inside("accept button", BoxOf(splash->_agreeButton.get()));
        if (!tapped) {
          Input::ScriptTap(ScreenCentre(splash->_agreeButton.get()));
          tapped = true;
        }
      }
    }
    GameObject* intro = GameObject::Find("Intro");
    GameObject* loading = GameObject::Find("Loading");
    if (intro && intro->activeInHierarchy()) {
      introSeen = true;
      if (loading && loading->activeInHierarchy()) loadingShownWithIntro = true;
    }
  });
  ASSERT_TRUE(splashLogo && loadingLogo);
  EXPECT_NEAR(loadingLogo->top, splashLogo->top, 0.5f) << "the logo moved at the hand-over";
  EXPECT_NEAR(loadingLogo->left, splashLogo->left, 0.5f);
  EXPECT_NEAR(splashLogo->top, kHeight - kTop - 150, 0.5f) << "below the top band";
  EXPECT_TRUE(tapped);
  EXPECT_TRUE(outOfBounds.empty()) << outOfBounds.front();
  EXPECT_TRUE(introSeen);
  EXPECT_FALSE(loadingShownWithIntro);
}

}  // namespace
