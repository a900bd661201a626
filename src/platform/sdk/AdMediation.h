#pragma once
// The ad-mediation SDK for rewarded videos, as the game sees it: a user id, an SDK key, an
// asynchronous start that reports the consent-dialog state, and per ad unit a load, a readiness
// test and a show. Everything it reports arrives through handlers, on the main thread, in the order
// a mediation SDK sends it: displayed, received reward, hidden (or failed to display instead).
//
//   std::shared_ptr<platform::sdk::AdMediationSdk> sdk = platform::sdk::AdMediation();
//   sdk->AddRewardedAdLoadedHandler([](const std::string& unit) { ... });
//   sdk->LoadRewardedAd(unit);
//   if (sdk->IsRewardedAdReady(unit)) sdk->ShowRewardedAd(unit, "placement");
//
// The desktop build has no mediation network: SimulatedAdMediation (below) behaves like one, with
// loads that take a short random time and fill or fail, one ready ad per unit, and a full-screen
// rewarded "video" drawn over the game with the immediate-mode layer, which takes every touch.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::sdk {

enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };
const char* ConsentDialogStateName(ConsentDialogState state);

// What the SDK reports once it has started.
struct AdMediationConfiguration {
  ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
};

// The error codes the SDK reports with a failed load or display.
namespace AdErrorCode {
inline constexpr int NoFill = 204;
inline constexpr int NetworkError = -1000;
inline constexpr int InvalidSdkKey = -300;
inline constexpr int InvalidAdUnitId = -301;
inline constexpr int AdNotReady = -24;
inline constexpr int AdAlreadyShowing = -23;
inline constexpr int DisplayFailed = -4205;
}  // namespace AdErrorCode

class AdMediationSdk {
 public:
  // Identifies one added handler of any kind; 0 is none.
  using HandlerId = std::uint64_t;
  using InitializedHandler = std::function<void(const AdMediationConfiguration&)>;
  using UnitHandler = std::function<void(const std::string& unitId)>;
  using UnitErrorHandler = std::function<void(const std::string& unitId, int errorCode)>;
  using RewardHandler = std::function<void(const std::string& unitId, const std::string& label, int amount)>;

  virtual ~AdMediationSdk() = default;

  virtual void SetUserId(const std::string& userId) = 0;
  virtual HandlerId AddSdkInitializedHandler(InitializedHandler handler) = 0;
  // The key is a credential: implementations never log or show it.
  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  virtual void InitializeSdk() = 0;

  virtual void SetHasUserConsent(bool hasUserConsent) = 0;
  virtual void SetRewardedAdExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) = 0;
  virtual HandlerId AddRewardedAdClickedHandler(UnitHandler handler) = 0;
  virtual HandlerId AddRewardedAdDisplayedHandler(UnitHandler handler) = 0;
  virtual HandlerId AddRewardedAdHiddenHandler(UnitHandler handler) = 0;
  virtual HandlerId AddRewardedAdLoadedHandler(UnitHandler handler) = 0;
  virtual HandlerId AddRewardedAdLoadFailedHandler(UnitErrorHandler handler) = 0;
  virtual HandlerId AddRewardedAdReceivedRewardHandler(RewardHandler handler) = 0;
  virtual HandlerId AddRewardedAdFailedToDisplayHandler(UnitErrorHandler handler) = 0;
  // Removes a handler of any kind; an unknown id does nothing. Safe from inside a handler.
  virtual void RemoveHandler(HandlerId id) = 0;

  virtual void LoadRewardedAd(const std::string& unitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& unitId) = 0;
  virtual void ShowRewardedAd(const std::string& unitId, const std::string& placement) = 0;

  // The SDK's own test screen over the game: its state and its recent callbacks. Logs one line
  // where an SDK has none.
  virtual void ShowMediationDebugger();
};

// How the simulated network answers.
enum class AdNetworkAnswer {
  Fill,         // loads fill; shows play
  NoFill,       // loads fail with NoFill
  FailDisplay,  // loads fill; every show fails with DisplayFailed
};

struct SimulatedAdNetworkOptions {
  AdNetworkAnswer answer = AdNetworkAnswer::Fill;
  ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
  float initializeSeconds = 0.3f;
  // A load takes a random time in this range (both included).
  float minLoadSeconds = 0.4f;
  float maxLoadSeconds = 1.6f;
  // The video's countdown: the reward is granted when it runs out.
  float videoSeconds = 5.0f;
};

// Where the overlay puts its buttons on a screen of this size, in immediate-mode pixels (origin
// bottom-left): the skip button during the countdown, the close button after it (the same place,
// top right), and the call to action that counts as a click on the ad.
struct RewardedOverlayLayout {
  float screenWidth = 0, screenHeight = 0;
  struct Box {
    float x, y, width, height;
  };
  Box video, progressBack, skipOrClose, learnMore;
  // The unsafe bands (a notch at the top, a home bar at the bottom) hold no button.
  static RewardedOverlayLayout For(float screenWidth, float screenHeight, float safeTop = 0, float safeBottom = 0);
};

// The process's SDK. Made on first use from the options of ConfigureSimulatedAdNetwork, on the
// running App, and made afresh once that App has gone. Holders keep it alive while they need it.
std::shared_ptr<AdMediationSdk> AdMediation();
void ConfigureSimulatedAdNetwork(const SimulatedAdNetworkOptions& options);
const SimulatedAdNetworkOptions& SimulatedAdNetwork();
// Puts another SDK in place of the process's one (a recorder around the simulated one, in tests);
// it stays until replaced or reset.
void InstallAdMediation(std::shared_ptr<AdMediationSdk> sdk);
void ResetAdMediation();

// The desktop mediation network. It needs a running App: its clock and its callbacks are stepped
// once per frame in unscaled time, after the frame's routines (so a timer that a callback starts
// counts from this frame's time), and the answer to a tap on the overlay comes in the same frame.
class SimulatedAdMediation final : public AdMediationSdk {
 public:
  explicit SimulatedAdMediation(SimulatedAdNetworkOptions options = {});
  ~SimulatedAdMediation() override;
  SimulatedAdMediation(const SimulatedAdMediation&) = delete;
  SimulatedAdMediation& operator=(const SimulatedAdMediation&) = delete;

  void SetUserId(const std::string& userId) override;
  HandlerId AddSdkInitializedHandler(InitializedHandler handler) override;
  void SetSdkKey(const std::string& sdkKey) override;
  void InitializeSdk() override;
  bool IsInitialized() const;
  // False once the App it was made on has gone: it is stepped no more.
  bool attachedToRunningApp() const;
  void SetHasUserConsent(bool hasUserConsent) override;
  void SetRewardedAdExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) override;
  HandlerId AddRewardedAdClickedHandler(UnitHandler handler) override;
  HandlerId AddRewardedAdDisplayedHandler(UnitHandler handler) override;
  HandlerId AddRewardedAdHiddenHandler(UnitHandler handler) override;
  HandlerId AddRewardedAdLoadedHandler(UnitHandler handler) override;
  HandlerId AddRewardedAdLoadFailedHandler(UnitErrorHandler handler) override;
  HandlerId AddRewardedAdReceivedRewardHandler(RewardHandler handler) override;
  HandlerId AddRewardedAdFailedToDisplayHandler(UnitErrorHandler handler) override;
  void RemoveHandler(HandlerId id) override;
  void LoadRewardedAd(const std::string& unitId) override;
  bool IsRewardedAdReady(const std::string& unitId) override;
  void ShowRewardedAd(const std::string& unitId, const std::string& placement) override;
  void ShowMediationDebugger() override;
  bool mediationDebuggerShowing() const;

  // What the SDK holds, for the debug panel and tests.
  const SimulatedAdNetworkOptions& options() const;
  void SetAnswer(AdNetworkAnswer answer);
  bool hasUserConsent() const;
  const std::string& userId() const;
  bool showing() const;
  // Seconds of the video left; 0 once the reward is granted or when nothing shows.
  float videoSecondsLeft() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

bool IsValidSdkKey(const std::string& key);
bool IsValidAdUnitId(const std::string& unitId);

}  // namespace platform::sdk
