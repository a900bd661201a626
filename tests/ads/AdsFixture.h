/*
 * Runs the ad manager over a simulated network and collects what happens in one list, so that a
 * test can check both order and timing. RecordingAdMediation stands between the manager and the
 * network, RecordingAnalytics takes the place of the ads' analytics, and Listen adds the manager's
 * own events. After SetUp a test calls InstallNetwork and then StartManager, or loads a scene that
 * makes its own manager. The network, the container and the device identifier are process-wide
 * settings, so TearDown has to put them back.
 */
#pragma once
// The ad service over the simulated mediation network, stepped with a fixed frame time of 1/8 s (a
// binary fraction, so times add up exactly). Everything the SDK is asked, every analytics event of
// the ads and every AdManager event goes into one trace, stamped with the game time.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/IAdAnalytics.h"
#include "ads/Reward.h"
#include "data/Constants.h"
#include "platform/app/ScreenOverlays.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/net/Reachability.h"
#include "platform/sdk/AdMediation.h"
#include "wiring/ContainerManager.h"
#include "support/FrameFixture.h"

namespace adstest {

inline constexpr float kStep = 0.125f;

struct TraceLine {
  double time;
  std::string text;
};

class Trace {
 public:
  // Lines added in the same frame carry the same time; their order within the frame is told by
  // their place in the list.
  void Add(std::string text) { lines.push_back({platform::Time::timeAsDouble(), std::move(text)}); }
  // The lines that start with one of the prefixes, in order.
  std::vector<std::string> Only(std::initializer_list<const char*> prefixes) const {
    std::vector<std::string> out;
    for (auto& l : lines)
      for (const char* p : prefixes)
        if (l.text.rfind(p, 0) == 0) {
          out.push_back(l.text);
          // One matching prefix is enough. Without the break a line would be returned twice when
          // two prefixes fit it, as "event:" and "event: result" both can.
          break;
        }
    return out;
  }
  std::vector<double> TimesOf(const std::string& text) const {
    std::vector<double> out;
    for (auto& l : lines)
      if (l.text == text) out.push_back(l.time);
    return out;
  }
  // Compares the whole text, unlike Only: counting "sdk: RemoveHandler" leaves out "sdk:
  // RemoveHandler(SdkInitialized)".
  int Count(const std::string& text) const { return static_cast<int>(TimesOf(text).size()); }
  std::vector<TraceLine> lines;
};

// Passes every call to the simulated network and writes it to the trace as "sdk: Call(args)".
class RecordingAdMediation final : public platform::sdk::AdMediationSdk {
 public:
  RecordingAdMediation(std::shared_ptr<platform::sdk::SimulatedAdMediation> inner, Trace& trace)
      : inner_(std::move(inner)), trace_(trace) {}

  platform::sdk::SimulatedAdMediation& inner() { return *inner_; }

  // The comma operator writes the trace line first and then makes the call, so anything the
  // network does from inside the call is traced after it.
  void SetUserId(const std::string& id) override { Call("SetUserId(" + id + ")"), inner_->SetUserId(id); }
  HandlerId AddSdkInitializedHandler(InitializedHandler h) override {
    Call("AddSdkInitializedHandler");
    // Kept so that RemoveHandler can tell this handler from the others and name it in the trace.
    initializedHandler_ = inner_->AddSdkInitializedHandler(std::move(h));
    return initializedHandler_;
  }
  // The key itself never reaches the trace.
  void SetSdkKey(const std::string& key) override { Call("SetSdkKey"), inner_->SetSdkKey(key); }
  void InitializeSdk() override { Call("InitializeSdk"), inner_->InitializeSdk(); }
  void SetHasUserConsent(bool c) override {
    Call(std::string("SetHasUserConsent(") + (c ? "true" : "false") + ")");
    inner_->SetHasUserConsent(c);
  }
  void SetRewardedAdExtraParameter(const std::string& u, const std::string& k, const std::string& v) override {
    Call("SetRewardedAdExtraParameter(" + u + "," + k + "," + v + ")");
    inner_->SetRewardedAdExtraParameter(u, k, v);
  }
  // Here the inner call is an argument of Add, so the handler is registered first and traced
  // second; Add hands the network's id back unchanged.
  HandlerId AddRewardedAdClickedHandler(UnitHandler h) override { return Add("Clicked", inner_->AddRewardedAdClickedHandler(std::move(h))); }
  HandlerId AddRewardedAdDisplayedHandler(UnitHandler h) override { return Add("Displayed", inner_->AddRewardedAdDisplayedHandler(std::move(h))); }
  HandlerId AddRewardedAdHiddenHandler(UnitHandler h) override { return Add("Hidden", inner_->AddRewardedAdHiddenHandler(std::move(h))); }
  HandlerId AddRewardedAdLoadedHandler(UnitHandler h) override { return Add("Loaded", inner_->AddRewardedAdLoadedHandler(std::move(h))); }
  HandlerId AddRewardedAdLoadFailedHandler(UnitErrorHandler h) override {
    return Add("LoadFailed", inner_->AddRewardedAdLoadFailedHandler(std::move(h)));
  }
  HandlerId AddRewardedAdReceivedRewardHandler(RewardHandler h) override {
    return Add("ReceivedReward", inner_->AddRewardedAdReceivedRewardHandler(std::move(h)));
  }
  HandlerId AddRewardedAdFailedToDisplayHandler(UnitErrorHandler h) override {
    return Add("FailedToDisplay", inner_->AddRewardedAdFailedToDisplayHandler(std::move(h)));
  }
  void RemoveHandler(HandlerId id) override {
    Call(id == initializedHandler_ ? "RemoveHandler(SdkInitialized)" : "RemoveHandler");
    inner_->RemoveHandler(id);
  }
  void LoadRewardedAd(const std::string& u) override { Call("LoadRewardedAd(" + u + ")"), inner_->LoadRewardedAd(u); }
  // Passed on without a trace line, so a filter on "sdk:" shows requests and not the readiness
  // queries made while a test waits.
  bool IsRewardedAdReady(const std::string& u) override { return inner_->IsRewardedAdReady(u); }
  void ShowRewardedAd(const std::string& u, const std::string& p) override {
    Call("ShowRewardedAd(" + u + "," + p + ")");
    inner_->ShowRewardedAd(u, p);
  }

 private:
  void Call(const std::string& text) { trace_.Add("sdk: " + text); }
  HandlerId Add(const char* kind, HandlerId id) {
    Call(std::string("AddRewardedAd") + kind + "Handler");
    return id;
  }

  std::shared_ptr<platform::sdk::SimulatedAdMediation> inner_;
  // Held by reference: the trace must outlive this object, including any share of it that the
  // installed SDK keeps.
  Trace& trace_;
  HandlerId initializedHandler_ = 0;
};

class RecordingAnalytics final : public Ads::IAdAnalytics {
 public:
  explicit RecordingAnalytics(Trace& trace) : trace_(trace) {}
  void AdRequest(Ads::AdFormat) override { trace_.Add("analytics: ad_request"); }
  void AdRequestFailed(Ads::AdFormat) override { trace_.Add("analytics: ad_request_fail"); }
  void RewardedAdStart(const Ads::Reward& r) override { trace_.Add("analytics: rewarded_ad_start " + r.rewardName); }
  void RewardedAdStartFail(const Ads::Reward& r, int code) override {
    trace_.Add("analytics: rewarded_ad_start_fail " + r.rewardName + " " + std::to_string(code));
  }
  void RewardedAdCompleted(const Ads::Reward& r) override { trace_.Add("analytics: rewarded_ad_completed " + r.rewardName); }
  void RewardedAdSkip(const Ads::Reward& r) override { trace_.Add("analytics: rewarded_ad_skip " + r.rewardName); }
  void RewardedAdClick(const Ads::Reward& r) override { trace_.Add("analytics: rewarded_ad_click " + r.rewardName); }
  void RefusedReward(const Ads::Reward& r) override { trace_.Add("analytics: rw_skip_button_click " + r.rewardName); }

 private:
  Trace& trace_;
};

class AdsTest : public frametest::FrameTest {
 public:
  static constexpr const char* kUnit = "0123456789abcdef";  // the packaged Android unit

  void SetUp() override {
    FrameTest::SetUp();
    overlays = std::make_unique<platform::ScreenOverlays>(*presentation);
    // The game's own identifier: a development build under another shows no ads.
    deviceBefore = platform::device::Options();
    auto device = deviceBefore;
    device.appIdentifier = Constants::ApplicationIdentifier;
    platform::device::Configure(device);
    // Already empty on the first SetUp, but a test may call TearDown and SetUp again in its middle
    // to run several cases, and each must start with no lines.
    trace.lines.clear();
    platform::sdk::ResetAdMediation();
    Ads::AdManager::SetProviderKind(Ads::AdManager::ProviderKind::Sdk);
    // Makes the tests independent of the machine's real connection until TearDown lifts it.
    platform::net::ForceReachability(platform::net::Reachability::ViaLocalNetwork);
    container = std::make_unique<platform::di::Container>();
    container->BindInstance<Ads::IAdAnalytics>(std::make_unique<RecordingAnalytics>(trace));
    ContainerManager::MainContainer = container.get();
  }
  void TearDown() override {
    // The subscriptions belong to the manager's events and their callbacks write to the trace, so
    // they are dropped while the manager still exists.
    subscriptions.Clear();
    manager.reset();
    sdk.reset();
    platform::sdk::ResetAdMediation();
    // MainContainer is a plain pointer that owns nothing; it is cleared before the container is
    // freed so that it never dangles.
    ContainerManager::MainContainer = nullptr;
    container.reset();
    Ads::AdManager::SetProviderKind(Ads::AdManager::ProviderKind::Sdk);
    platform::net::ForceReachability(std::nullopt);
    overlays.reset();
    platform::device::Configure(deviceBefore);
    FrameTest::TearDown();
  }

  // The simulated network with fixed times: starts in 0.25 s, loads in 0.5 s, a 2-second video.
  void InstallNetwork(platform::sdk::AdNetworkAnswer answer,
                      platform::sdk::ConsentDialogState consent = platform::sdk::ConsentDialogState::Unknown) {
    platform::sdk::SimulatedAdNetworkOptions options;
    options.answer = answer;
    options.consentDialogState = consent;
    options.initializeSeconds = 0.25f;
    // Equal bounds leave the load time no spread. In frames of 0.125 s the start takes 2, a load 4
    // and the video 16, so a test can work out when each should be over.
    options.minLoadSeconds = options.maxLoadSeconds = 0.5f;
    options.videoSeconds = 2.0f;
    simulated = std::make_shared<platform::sdk::SimulatedAdMediation>(options);
    // The recorder is what gets installed; the simulated network behind it is kept as well, so
    // that tests can ask it directly whether a video is showing.
    sdk = std::make_shared<RecordingAdMediation>(simulated, trace);
    platform::sdk::InstallAdMediation(sdk);
  }

  // A manager with its provider, listened to on every event, after the start-up's first load.
  void StartManager(InternetConnection* connection = nullptr) {
    manager = std::make_unique<Ads::AdManager>(connection, nullptr);
    // Subscribed before Initialize and the first load, so that no event of the start-up is missing
    // from the trace.
    Listen();
    manager->Initialize();
    manager->LoadRewardedAd();
  }
  void Listen() {
    subscriptions += manager->OnRewardedStarted.Subscribe([this](const std::string&) { trace.Add("event: started"); });
    subscriptions += manager->OnRewardedResult.Subscribe([this](const std::string&, Ads::RewardedResult r) {
      trace.Add(std::string("event: result ") + Ads::RewardedResultName(r));
    });
    subscriptions += manager->OnRewardedLoaded.Subscribe([this](const std::string&) { trace.Add("event: loaded"); });
    subscriptions += manager->OnRewardedFailedToLoad.Subscribe(
        [this](const std::string&, int code) { trace.Add("event: failed to load " + std::to_string(code)); });
    subscriptions += manager->OnRewardedFailedToDisplay.Subscribe(
        [this](const std::string&, int code) { trace.Add("event: failed to display " + std::to_string(code)); });
    subscriptions += manager->OnRewardedClicked.Subscribe([this](const std::string&) { trace.Add("event: clicked"); });
  }

  // Adding 0.5 rounds to the nearest frame instead of cutting off: 2.5 s gives 20 frames, and 0.3
  // s, which is 2.4 frames, gives 2.
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kStep + 0.5), kStep); }
  // The limit is game time, not real time: the default 10 s is at most 80 frames. Returns whether
  // an ad became ready within it.
  bool StepUntilReady(double maxSeconds = 10) {
    return StepUntil([this] { return manager->IsRewardedReady(); }, static_cast<int>(maxSeconds / kStep), kStep);
  }

  // The overlay's buttons, by the player's finger.
  platform::sdk::RewardedOverlayLayout Layout() const {
    // Worked out anew for each tap from the current screen size, so nothing goes stale when the
    // size changes.
    auto screen = platform::device::Screen();
    return platform::sdk::RewardedOverlayLayout::For(static_cast<float>(screen.width), static_cast<float>(screen.height));
  }
  void TapSkipOrClose() {
    auto b = Layout().skipOrClose;
    platform::Input::ScriptTap({b.x + b.width / 2, b.y + b.height / 2});
    // Two frames let the tap be taken in. They move the game on by 0.25 s, which counts when a
    // test adds up how much of the video has run.
    Step(2, kStep);
  }
  void TapLearnMore() {
    auto b = Layout().learnMore;
    platform::Input::ScriptTap({b.x + b.width / 2, b.y + b.height / 2});
    Step(2, kStep);
  }

  platform::immediate::Gui& gui() { return overlays->gui; }

  frametest::TempDataFolder data;
  std::unique_ptr<platform::ScreenOverlays> overlays;
  platform::device::DeviceOptions deviceBefore;
  Trace trace;
  std::unique_ptr<platform::di::Container> container;
  std::shared_ptr<platform::sdk::SimulatedAdMediation> simulated;
  std::shared_ptr<RecordingAdMediation> sdk;
  std::unique_ptr<Ads::AdManager> manager;
  platform::Subscriptions subscriptions;
};

}  // namespace adstest
