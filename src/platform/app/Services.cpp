#include "platform/app/Services.h"

#include "platform/audio/AudioBackend.h"
#include "platform/haptics/Haptics.h"

#include "platform/core/App.h"
#include "platform/device/DataFolder.h"
#include "platform/device/Device.h"
#include "platform/log/FileLog.h"
#include "platform/net/Reachability.h"
#include "platform/resources/Resources.h"
#include "platform/scenes/SceneManager.h"
#include "platform/storage/Store.h"

namespace platform {

PlatformServices::PlatformServices(const LaunchOptions& options, const AppIdentity& identity) {
  device::SetDataFolderNames({identity.name, identity.DataDirVariable()});
  if (options.dataDir) device::SetDataFolderOverride(*options.dataDir);
  const auto folder = device::DataFolder();
  fileLog_ = std::make_unique<log::FileLog>(folder / identity.LogFileName());
  OpenStore(folder);

  device::DeviceOptions d;
  if (options.platform == "ios") d.os = device::OsFamily::Ios;
  if (options.screenWidth) d.screen = device::ScreenSize{*options.screenWidth, *options.screenHeight};
  if (options.dpi) d.dpi = *options.dpi;
  if (options.safeAreaTop) d.safeArea = device::SafeAreaInsets{*options.safeAreaTop, *options.safeAreaBottom};
  d.headless = options.headless;
  d.appIdentifier = identity.appIdentifier;
  d.displayName = identity.displayName;
  device::Configure(d);

  if (options.offline) net::ForceReachability(net::Reachability::NotReachable);
  SetAppResourcesRoot(FindResourcesRoot(identity.ResourcesVariable()));
  audio::StartAudio(audio::BackendChoice::Automatic, options.headless);
  if (!options.headless) haptics::Haptics::OpenDevice();
}

PlatformServices::~PlatformServices() {
  if (app_ && App::Exists()) app_->RemovePhaseHandler(commitToken_);
  haptics::Haptics::CloseDevice();
  audio::StopAudio();
  CloseStore();
  fileLog_.reset();
}

void PlatformServices::Attach(App& app) {
  app_ = &app;
  commitToken_ = app.AddPhaseHandler(FramePhase::EndOfFrame, [] { Store().CommitIfDirty(); });
  SceneManager::SetReleaseUnusedAssetsHandler([] { AppResources().UnloadUnusedAssets(); });
}

void PlatformServices::FlushStorage() { Store().Flush(); }

}  // namespace platform
