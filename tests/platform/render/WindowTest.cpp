#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SDL.h>

#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/App.h"
#include "platform/core/Math.h"
#include "platform/device/DataFolder.h"
#include "platform/log/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/window/Presentation.h"
#include "platform/window/Window.h"
#include "support/TempDataFolder.h"

namespace {

using namespace platform;

// With SDL's dummy video driver a window exists without a display, drawn by the software renderer.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetStderrEnabled(false);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    app = std::make_unique<App>();
    SceneManager::EnsureActiveScene();
  }
  void TearDown() override {
    presentation.reset();
    app.reset();
  }
  std::unique_ptr<App> app;
  std::unique_ptr<Presentation> presentation;
};

TEST_F(WindowTest, WiderWindowLetterboxesTheScreenAndMapsPointsBack) {
  PresentationOptions options;
  options.headless = false;
  options.windowWidth = 600;
  options.windowHeight = 900;
  presentation = std::make_unique<Presentation>(*app, options);
  ASSERT_FALSE(presentation->headless());
  render::RenderBackend* backend = presentation->backend();
  ASSERT_NE(backend, nullptr);
  // 1080 x 1920 into 600 x 900: the height decides, with bars left and right.
  EXPECT_NEAR(backend->outputScale(), 900.0f / 1920.0f, 1e-4);
  Rect viewport = backend->viewport();
  EXPECT_NEAR(viewport.x, 46, 1);
  EXPECT_NEAR(viewport.y, 0, 1e-3);
  EXPECT_NEAR(viewport.height, 900, 1e-3);

  app->Step(1.0f / 60);
  Vec2 centre = presentation->window()->WindowPointToScreen({viewport.x + viewport.width / 2, 450});
  EXPECT_NEAR(centre.x, 540, 1);
  EXPECT_NEAR(centre.y, 960, 1);
  Vec2 topLeft = presentation->window()->WindowPointToScreen({viewport.x, 0});
  EXPECT_NEAR(topLeft.x, 0, 1);
  EXPECT_NEAR(topLeft.y, 1920, 1) << "window y runs down, screen y up";

  SDL_Surface* shot = backend->CaptureScreen();
  ASSERT_NE(shot, nullptr);
  EXPECT_NEAR(shot->w, 507, 1) << "the picture is the phone's screen, without the bars";
  EXPECT_EQ(shot->h, 900);
  SDL_FreeSurface(shot);
}

// F12 in a window: the picture is the simulated screen, written into the data folder by a worker
// while the game goes on; a data folder that cannot be used gets one line that says where it could
// not write, and nothing is written anywhere else.
TEST_F(WindowTest, F12WritesTheScreenIntoTheDataFolderOrSaysWhyNot) {
  namespace fs = std::filesystem;
  const fs::path base = testing_support::MakeTempFolder("quobble-f12");
  std::ofstream(base / "a-file") << "x";
  const fs::path cwd = fs::current_path();
  fs::current_path(base);
  struct Case {
    fs::path folder;
    bool written;
  };
  for (const Case& c : {Case{base / "data", true}, Case{base / "a-file", false}}) {
    SCOPED_TRACE(c.folder.string());
    platform::device::SetDataFolderOverride(c.folder);
    std::vector<std::string> errors;
    const int sink = log::AddSink([&](log::Level level, std::string_view text) {
      if (level == log::Level::Error && text.starts_with("Screenshot")) errors.emplace_back(text);
    });
    PresentationOptions options;
    options.headless = false;
    presentation = std::make_unique<Presentation>(*app, options);
    app->Step(1.0f / 60);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F12;
    SDL_PushEvent(&key);
    app->Step(1.0f / 60);
    app->Step(1.0f / 60);
    presentation.reset();  // waits for the worker
    log::RemoveSink(sink);

    std::vector<fs::path> pictures;
    for (const auto& entry : fs::recursive_directory_iterator(base))
      if (entry.path().extension() == ".png") pictures.push_back(entry.path());
    if (c.written) {
      ASSERT_EQ(pictures.size(), 1u);
      EXPECT_EQ(pictures[0].parent_path(), c.folder);
      SDL_Surface* picture = IMG_Load(pictures[0].c_str());
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->w, 1080);
      EXPECT_EQ(picture->h, 1920);
      SDL_FreeSurface(picture);
      EXPECT_TRUE(errors.empty());
      fs::remove(pictures[0]);
    } else {
      EXPECT_TRUE(pictures.empty()) << pictures.front();
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0], "Screenshot: not written; the data folder " + c.folder.string() + " is a file, not a folder");
    }
  }
  fs::current_path(cwd);
  platform::device::SetDataFolderOverride({});
  fs::remove_all(base);
}

}  // namespace

namespace {

// The client area of a framed window stays inside the display with its frame: a 20-pixel title bar
// on a 1366x768 display leaves 748 rows for the phone's shape, below the bar.
TEST(WindowPlacementTest, AFramedWindowFitsWithItsFrame) {
  using platform::window::FitFramedWindow;
  struct Case {
    const char* what;
    int width, height;
    platform::window::FrameExtents frame;
    int x, y, w, h;
  } cases[] = {
      {"no frame", 540, 960, {}, 467, 0, 432, 768},
      {"a title bar", 540, 960, {20, 0, 0, 0}, 473, 20, 420, 748},
      {"a title bar and borders", 540, 960, {24, 4, 4, 4}, 475, 24, 416, 740},
      {"small enough already", 360, 640, {20, 2, 2, 2}, 503, 73, 360, 640},
  };
  for (const Case& c : cases) {
    const auto p = FitFramedWindow(c.width, c.height, {0, 0, 1366, 768}, c.frame);
    EXPECT_EQ(p.x, c.x) << c.what;
    EXPECT_EQ(p.y, c.y) << c.what;
    EXPECT_EQ(p.width, c.w) << c.what;
    EXPECT_EQ(p.height, c.h) << c.what;
    EXPECT_GE(p.y - c.frame.top, 0) << c.what;
    EXPECT_LE(p.y + p.height + c.frame.bottom, 768) << c.what << ": the bottom stays on the display";
  }
}

// A size the player gave the window comes back at the next start; a damaged or absurd record is
// ignored (the window opens at its own size) and never stops the start.
TEST(WindowPlacementTest, TheKeptSizeComesBackAndABadRecordIsIgnored) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("quobble-window-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  EXPECT_FALSE(platform::window::KeptWindowSize(folder));
  ASSERT_TRUE(platform::window::KeepWindowSize(folder, 500, 700));
  EXPECT_EQ(platform::window::KeptWindowSize(folder), std::make_optional(std::make_pair(500, 700)));
  platform::log::SetStderrEnabled(false);
  for (const char* text : {"{", "[]", "{\"width\":\"wide\",\"height\":700}", "{\"width\":3,\"height\":700}", ""}) {
    std::ofstream(folder / "window.json") << text;
    EXPECT_FALSE(platform::window::KeptWindowSize(folder)) << text;
  }
  // A FIFO or a folder in the record's place is unusable at once (reading it never waits), and a
  // FIFO at the temporary name is never opened for writing.
  fs::remove(folder / "window.json");
  ASSERT_EQ(::mkfifo((folder / "window.json").c_str(), 0600), 0);
  EXPECT_FALSE(platform::window::KeptWindowSize(folder));
  fs::remove(folder / "window.json");
  fs::create_directory(folder / "window.json");
  EXPECT_FALSE(platform::window::KeptWindowSize(folder));
  fs::remove(folder / "window.json");
  ASSERT_EQ(::mkfifo((folder / "window.json.tmp").c_str(), 0600), 0);
  EXPECT_FALSE(platform::window::KeepWindowSize(folder, 500, 700)) << "a FIFO at the temporary name is not written to";
  fs::remove(folder / "window.json.tmp");
  platform::log::SetStderrEnabled(true);
  fs::remove_all(folder);
  EXPECT_FALSE(platform::window::KeepWindowSize(folder, 500, 700)) << "no folder, nothing written";
}

}  // namespace
