/*
 * Runs the won level's popup from its request to the claim or skip. Present fills in the texts and
 * the gift area, wakes the object and starts the entrance, with one timer for the skip button and
 * one that guards the entrance. The clip calls back into StarDisplayed and HandlePresentEnd by
 * name; if it cannot run or does not finish, the panel scales in instead. A counter raised by
 * PlayEntrance and Dismiss tells a late guard that its presentation is over. ClaimClicked only
 * raises the request's event; it neither pays nor closes by itself.
 */
#include "popups/SuccessPopupController.h"

#include <string>

#include "audio/AudioManager.h"
#include "audio/HapticManager.h"
#include "data/FoodItem.h"
#include "frame/Extensions.h"
#include "frame/LogManager.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "popups/ButtonBase.h"
#include "popups/LevelEndPopupRequests.h"
#include "shared/EpisodeProgress.h"

namespace {

void Show(const platform::ObjectRef<platform::GameObject>& object, bool on) {
  if (platform::GameObject* o = object.get()) o->SetActive(on);
}

void PlayOnce(Game::Audio::AudioType type) {
  if (auto* audio = Game::Audio::AudioManager::instance.get()) audio->Play(type, false, 0, 1);
}

}  // namespace

void SuccessPopupController::RegisterAnimationEvents() {
  using platform::anim::AnimationEvents;
  // The strings are the names the clips call, so they must match the clips' events exactly.
  AnimationEvents::Register<SuccessPopupController>("StarDisplayed", &SuccessPopupController::StarDisplayed);
  AnimationEvents::Register<SuccessPopupController>("HandlePresentEnd", &SuccessPopupController::HandlePresentEnd);
}

void SuccessPopupController::SetParts(const Parts& parts) {
  _claimButton = parts.claimButton;
  _skipButton = parts.skipButton;
  _claimx2Text = parts.claimx2Text;
  _claimText = parts.claimText;
  _claimx2MoneyText = parts.claimx2MoneyText;
  _moneyText = parts.moneyText;
  _newContainer = parts.newContainer;
  _newFoodImage = parts.newFoodImage;
}

ButtonBase* SuccessPopupController::claimButton() const { return _claimButton.get(); }
ButtonBase* SuccessPopupController::skipButton() const { return _skipButton.get(); }
bool SuccessPopupController::hasGiftShown() const {
  platform::GameObject* gift = _newContainer.get();
  // False as well while the whole panel is inactive, since the test covers the parents too.
  return gift && gift->activeInHierarchy();
}
platform::anim::Animator* SuccessPopupController::animator() const { return _animator.get(); }

// Null for an empty request and for one of another kind, so callers test the result first.
SuccessPopupRequest* SuccessPopupController::successRequest() const {
  return dynamic_cast<SuccessPopupRequest*>(_request.get());
}

void SuccessPopupController::Setup() {
  RegisterAnimationEvents();
  PopupBase::Setup();
  _animator = GetComponent<platform::anim::Animator>();
  _episodeProgress = GetComponentInChildren<EpisodeProgress>(true);
  // Zero scale keeps the panel out of sight until the clip or ScaleIn grows it.
  transform()->SetLocalScale({0, 0, 0});
  if (ButtonBase* claim = _claimButton.get()) claim->OnClickEvent.Add(this, [this] { ClaimClicked(); });
  // The skip button acts as close.
  if (ButtonBase* skip = _skipButton.get()) skip->OnClickEvent.Add(this, [this] { OnCloseClicked(); });
}

void SuccessPopupController::Present(std::shared_ptr<PopupRequestBase> request) {
  SetRequest(std::move(request));
  SuccessPopupRequest* success = successRequest();
  if (!success) return;

  const int money = success->moneyAmount();
  if (auto* text = _moneyText.get()) text->SetText(std::to_string(money));
  // Only the label is doubled: with 50 earned it reads 100, while the request keeps 50.
  if (auto* text = _claimx2MoneyText.get()) text->SetText(std::to_string(2 * money));

  const bool gift = success->hasNewFood();
  Show(_claimText, gift);
  Show(_newContainer, gift);
  Show(_claimx2Text, !gift);
  // With a new food the claim takes the reward as it is; without, it doubles it with a video.
  if (ButtonBase* claim = _claimButton.get())
    platform::ui::UiRole::Set(claim->gameObject(), gift ? platform::ui::roles::kClaim : platform::ui::roles::kClaimDoubled);
  if (auto* image = _newFoodImage.get()) {
    image->SetSprite(gift ? success->newFoodItem()->image().Get() : nullptr);
    // Off without a gift, and also for a gift whose picture is missing, so no blank square is
    // drawn.
    image->SetEnabled(image->sprite() != nullptr);
  }

  gameObject()->SetActive(true);
  PlayEntrance(success->starCount());
  if (auto* progress = _episodeProgress.get(); progress && success->episodeProgressData())
    progress->SetProgress(*success->episodeProgressData());

  if (ButtonBase* skip = _skipButton.get()) {
    skip->gameObject()->SetActive(false);
    Extensions::InvokeWithDelay(this, kSkipDelay, [this] {
      // Read again when the delay ends, as the request may have changed or gone by then.
      SuccessPopupRequest* current = successRequest();
      ButtonBase* button = _skipButton.get();
      if (button && current && !current->hasNewFood()) button->gameObject()->SetActive(true);
    });
  }
  PlayOnce(Game::Audio::AudioType::WinPopup);
}

// The entrance is the panel's own clip; one that cannot play, or never reaches its end, leaves the
// player a panel that scales in as every other does, so the level can always be claimed.
void SuccessPopupController::PlayEntrance(int starCount) {
  // If presentation 1 is dismissed the counter moves to 2, so the guard that kept 1 finds a
  // mismatch and does nothing.
  const std::uint64_t presentation = ++_presentation;
  auto* animator = _animator.get();
  if (!animator || !animator->controller() || !animator->HasParameter("stars")) {
    EnterWithoutEntrance("the success entrance cannot play (no animation with \"stars\"); the popup scales in");
    return;
  }
  animator->SetEnabled(true);
  animator->SetInteger("stars", starCount);
  Extensions::InvokeWithDelay(this, kLongestEntranceSeconds, [this, presentation] {
    if (presentation != _presentation || _isVisible || !successRequest()) return;
    EnterWithoutEntrance("the success entrance did not end by itself; the popup scales in");
  });
}

void SuccessPopupController::EnterWithoutEntrance(const char* why) {
  // One flag for the whole run and for both reasons, so only the first fallback is logged.
  static bool said = false;
  if (!said) {
    said = true;
    LogManager::LogWarning(this, why);
  }
  // Switched off first, so that the clip no longer drives the panel while ScaleIn grows it.
  if (auto* animator = _animator.get()) animator->SetEnabled(false);
  ScaleIn();
}

void SuccessPopupController::HandlePresentEnd() {
  PopupBase::HandlePresentEnd();
  // Done after the base handler, so that hiding the button has the last word here; claim and skip
  // are the ways out.
  if (ButtonBase* close = _closeButton.get()) close->gameObject()->SetActive(false);
  HapticManager::LightImpact(0, true);
}

void SuccessPopupController::StarDisplayed(int index) {
  using Game::Audio::AudioType;
  // An index of 3 or 2 picks its own sound; anything else, 1 included, plays the first star's.
  PlayOnce(index == 3 ? AudioType::StarThird : index == 2 ? AudioType::StarSecond : AudioType::StarFirst);
  HapticManager::MediumImpact();
}

void SuccessPopupController::ClaimClicked() {
  SuccessPopupRequest* success = successRequest();
  // A tap counts only once the panel is visible and while the request keeps its buttons enabled,
  // so one made during the entrance is dropped.
  if (!success || !success->buttonsEnabled() || !_isVisible) return;
  success->OnClaimClicked.Invoke();
}

void SuccessPopupController::Dismiss(std::function<void()> onComplete) {
  // Retires the entrance guard: after a dismissal at 2 s it would still have 3 s to run.
  ++_presentation;
  if (auto* animator = _animator.get()) animator->SetEnabled(false);
  PopupBase::Dismiss(std::move(onComplete));
}
