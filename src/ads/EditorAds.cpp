/*
 * Plays the part of an ad with an overlay drawn in immediate mode. ShowRewarded raises the
 * _rewarded flag and adds a modal panel; the panel calls Draw, and a pressed button goes to
 * Finish, which closes the overlay and raises OnRewardedResult. The events carry an empty unit
 * identifier. EditorAdsProvider creates the component on its own object and destroys that object
 * when it goes.
 */
#include "ads/EditorAds.h"

#include "ads/AdManager.h"
#include "frame/Extensions.h"
#include "frame/KeepAlive.h"
#include "frame/LogManager.h"
#include "platform/device/Device.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiRoles.h"

namespace Ads {

void EditorAds::Awake() {
  // Font sizes are meant for a screen 1920 pixels high. At 960 the factor is 0.5, so the label's
  // 82 becomes 41 and the buttons' 64 becomes 32. It is taken once, while Draw reads the screen
  // size afresh.
  _fontSizeMultiplier = static_cast<float>(platform::device::Screen().height) / 1920.0f;
}

void EditorAds::Initialize(AdManager* adManager) { _adManager = adManager; }

void EditorAds::ShowRewarded() {
  _rewarded = true;
  if (auto* gui = platform::immediate::Gui::current())
    _panel = gui->AddPanel([this](platform::immediate::Gui& g) { Draw(g); }, {.modal = true, .order = 100000});
  Extensions::InvokeWithDelay(this, kStartedDelay, [this] {
    // Tested when the delay ends, since the provider's destructor may have cleared the pointer by
    // then.
    if (_adManager) _adManager->OnRewardedStarted.Invoke(std::string());
  });
}

void EditorAds::Update() {
  // The game's controls underneath take no input while the overlay is up.
  if (_rewarded)
    if (auto* events = platform::ui::EventSystem::current()) events->SetSelectedGameObject(gameObject());
}

void EditorAds::Draw(platform::immediate::Gui& gui) {
  const auto screen = platform::device::Screen();
  const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  gui.Box({0, 0, w, h});
  gui.Label(LabelRect(w, h), "Rewarded", static_cast<int>(82 * _fontSizeMultiplier));
  platform::immediate::ButtonStyle style;
  style.fontSize = static_cast<int>(64 * _fontSizeMultiplier);
  if (gui.Button(CompleteRect(w, h), "Complete", style, platform::ui::roles::kAdComplete))
    Finish(RewardedResult::Completed);
  else if (gui.Button(SkipRect(w, h), "Skip", style, platform::ui::roles::kAdSkip))
    Finish(RewardedResult::Skipped);
}

void EditorAds::Finish(RewardedResult result) {
  // Makes sure that one show gives at most one result.
  if (!_rewarded) return;
  _rewarded = false;
  // The flag and the panel are cleared before the event, because a subscriber may start the next
  // show from it. Clearing them afterwards would close that new overlay.
  _panel.Reset();
  if (_adManager) _adManager->OnRewardedResult.Invoke(std::string(), result);
}

void EditorAds::OnDestroy() { _panel.Reset(); }

EditorAdsProvider::~EditorAdsProvider() {
  if (EditorAds* ads = _editorAds.get()) {
    // The manager is detached first, so a started event still waiting for its delay finds null.
    ads->Initialize(nullptr);
    platform::Destroy(ads->gameObject());
  }
}

void EditorAdsProvider::OnInitialize(AdManager* adManager, GameDataManager*) {
  platform::GameObject* object = platform::GameObject::Create("EditorAds");
  object->AddComponent<KeepAcrossScenes>();
  _editorAds = object->AddComponent<EditorAds>();
  _editorAds->Initialize(adManager);
  LogManager::Log(this, "simulated rewarded ads: Complete and Skip answer at once");
}

bool EditorAdsProvider::IsRewardedReady() { return _editorAds && _editorAds->IsRewardedReady(); }

void EditorAdsProvider::ShowRewardedAd(Reward&) {
  if (EditorAds* ads = _editorAds.get()) ads->ShowRewarded();
}

}  // namespace Ads
