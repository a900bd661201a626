#include "platform/app/Services.h"

#include <fmt/format.h>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/haptics/Haptics.h"

#include "platform/core/App.h"
#include "platform/device/DataFolder.h"
#include "platform/device/Device.h"
#include "platform/log/FileLog.h"
#include "platform/log/Log.h"
#include "platform/net/Reachability.h"
#include "platform/random/Random.h"
#include "platform/resources/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/Store.h"
#include "platform/window/DisplayLoss.h"
#include "platform/window/Window.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"
#endif

namespace platform {

PlatformServices::PlatformServices(const LaunchOptions& options, const AppIdentity& identity) {
#ifndef __EMSCRIPTEN__
  // A window run with nowhere to show its window says so before it touches anything.
  if (!options.headless) {
    if (const std::optional<std::string> why = window::NoDisplayReason()) {
      log::Error(*why);
      started_ = false;
      return;
    }
  }
#endif
  device::SetDataFolderNames({identity.name, identity.DataDirVariable()});
  if (options.dataDir) device::SetDataFolderOverride(*options.dataDir);
  // A folder that cannot be written keeps the log on stderr; the data folder or the store said why.
  const device::DataFolderStatus folder = device::DataFolderCheck();
  if (folder.access != device::FolderAccess::Unusable) {
    bool inUse = false;
    std::string problem;
    folderLock_ = device::DataFolderLock::Take(folder.path, inUse, problem);
    if (inUse) {
      log::Error(fmt::format("Data folder: {} is in use by another {} that is running; only one can use a data "
                             "folder at a time",
                             folder.path.string(), identity.displayName));
      started_ = false;
      return;
    }
    if (!folderLock_) log::Warning(fmt::format("Data folder: {} {}; another run on it would not be kept out",
                                               folder.path.string(), problem));
  }
  if (folder.access == device::FolderAccess::Writable)
    fileLog_ = std::make_unique<log::FileLog>(folder.path / identity.LogFileName());
  // With the whole log in its file, the terminal keeps to what its reader must see. (A page's console
  // is the developer's, not a player's: it keeps every line.)
#ifndef __EMSCRIPTEN__
  if (fileLog_ && fileLog_->IsOpen()) {
    if (!options.verbose) log::SetStderrLevel(log::Level::Warning);
    log::Notice(fmt::format("Data folder: {} (the whole log is in {}{})", folder.path.string(),
                            fileLog_->FilePath().filename().string(), options.verbose ? "" : "; --verbose shows it here"));
  }
#endif
  if (folder.access == device::FolderAccess::Unusable) {
    OpenStoreInMemory();
  } else {
    OpenStore(folder.path);
  }
  if (folder.access == device::FolderAccess::Writable) {
    Store().SetFolderLostHandler([this, path = folder.path, identity] { return TakeBackFolder(path, identity); });
  }

  device::DeviceOptions d;
  if (options.platform == "ios") d.os = device::OsFamily::Ios;
  if (options.screenWidth) d.screen = device::ScreenSize{*options.screenWidth, *options.screenHeight};
  if (options.dpi) d.dpi = *options.dpi;
  if (options.safeAreaTop) d.safeArea = device::SafeAreaInsets{*options.safeAreaTop, *options.safeAreaBottom};
  d.headless = options.headless;
  d.appIdentifier = identity.appIdentifier;
  d.displayName = identity.displayName;
  d.idSeed = options.seed;
  device::Configure(d);
  if (options.seed) {
    random::Seed(*options.seed);
    audio::SetDecodeOnCallingThread(true);
  }

  // A display that goes away ends the run as a close does: with everything stored.
  window::SetDisplayLossAction([] { Store().Flush(); });
  if (options.offline) net::ForceReachability(net::Reachability::NotReachable);
  SetAppResourcesRoot(FindResourcesRoot(identity.ResourcesVariable(), identity.name));
  if (options.mixTo) audio::StartOfflineMix(*options.mixTo);
  else audio::StartAudio(audio::BackendChoice::Automatic, options.headless);
  // Scanning for a rumble device takes a few milliseconds the first frame does not need.
  openHapticsAfterFirstFrame_ = !options.headless;
}

PlatformServices::~PlatformServices() {
  if (!started_) return;
  if (app_ && App::Exists()) {
    app_->RemovePhaseHandler(commitToken_);
    if (hapticsToken_) app_->RemovePhaseHandler(hapticsToken_);
  }
  haptics::Haptics::CloseDevice();
  audio::StopAudio();
  window::SetDisplayLossAction(nullptr);
  CloseStore();
  fileLog_.reset();
  log::SetStderrLevel(log::Level::Info);
}

// The data folder was made again after it went away under the running game: its lock is taken again
// (before anything is written there, so a second game on it is kept out again) and the log goes on
// in it. False when another game holds the new folder already.
bool PlatformServices::TakeBackFolder(const std::filesystem::path& folder, const AppIdentity& identity) {
  folderLock_.reset();
  bool inUse = false;
  std::string problem;
  folderLock_ = device::DataFolderLock::Take(folder, inUse, problem);
  if (inUse) {
    log::Error(fmt::format("Data folder: {} is in use by another {} that is running; this run's changes are kept in "
                           "memory only",
                           folder.string(), identity.displayName));
    return false;
  }
  if (fileLog_) fileLog_ = std::make_unique<log::FileLog>(folder / identity.LogFileName());
  return true;
}

void PlatformServices::Attach(App& app) {
  app_ = &app;
  commitToken_ = app.AddPhaseHandler(FramePhase::EndOfFrame, [] {
    const bool committed = Store().CommitIfDirty();
#ifdef __EMSCRIPTEN__
    // The data folder lives in the page's memory until it is written back to IndexedDB.
    if (committed) web::DataFolderChanged();
#else
    (void)committed;
#endif
  });
  if (openHapticsAfterFirstFrame_) {
    // The end of the first frame comes after it was presented.
    hapticsToken_ = app.AddPhaseHandler(FramePhase::EndOfFrame, [this] {
      if (!openHapticsAfterFirstFrame_) return;
      openHapticsAfterFirstFrame_ = false;
      haptics::Haptics::OpenDevice();
    });
  }
  SceneManager::SetReleaseUnusedAssetsHandler([] { AppResources().UnloadUnusedAssets(); });
}

void PlatformServices::FlushStorage() { Store().Flush(); }

}  // namespace platform
