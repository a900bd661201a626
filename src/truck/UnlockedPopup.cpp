/*
 * Fades and scales the unlocked food in, waits for the claim tap, then reports it through OnHide.
 * The button is bound only when Show's animation completes, and Hide unbinds it before telling the
 * listeners, so one showing reports one tap. The flag given to Show decides whether Hide then
 * animates the panel away; without it the panel stays until a caller uses Reset.
 */
#include "truck/UnlockedPopup.h"

#include "audio/AudioManager.h"
#include "audio/HapticManager.h"
#include "data/FoodItem.h"
#include "frame/Extensions.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "popups/ButtonBase.h"

using Game::Audio::AudioType;

namespace {
platform::Tween FadeImage(platform::ui::Image* image, float alpha, float duration) {
  return platform::Tweens::To(
      image, [image] { return image->alpha(); }, [image](float a) { image->SetAlpha(a); }, alpha, duration);
}
}  // namespace

// Turns a backslash followed by the letter n into a line break, then upper-cases the text:
// Ice\nTea gives ICE and TEA on two lines. A backslash at the very end is kept.
std::string UnlockedPopup::DisplayName(const std::string& foodName) {
  std::string text;
  text.reserve(foodName.size());
  for (size_t i = 0; i < foodName.size(); ++i) {
    if (foodName[i] == '\\' && i + 1 < foodName.size() && foodName[i + 1] == 'n') {
      text += '\n';
      ++i;
    } else {
      text += foodName[i];
    }
  }
  return Extensions::ToUpperUS(text);
}

void UnlockedPopup::Awake() {
  if (auto* area = _foodArea.get()) area->SetLocalScale({0, 0, 0});
}

void UnlockedPopup::Show(const OfferItem& offerItem, bool shouldHide) {
  _shouldHide = shouldHide;
  _background = GetComponent<platform::ui::Image>();
  if (auto* background = _background.get()) background->SetAlpha(0);
  if (auto* image = _foodImage.get(); image && offerItem.foodItem) {
    image->SetSprite(offerItem.foodItem->image().Get());
    image->gameObject()->SetActive(true);
  }
  if (auto* name = _foodName.get(); name && offerItem.foodItem) name->SetText(DisplayName(offerItem.foodItem->foodName()));
  // A hide still running would otherwise reach its Reset and switch off the panel being shown.
  _anim.Kill();
  gameObject()->SetActive(true);

  _anim = platform::Tweens::Sequence(this);
  if (auto* background = _background.get()) _anim.Append(FadeImage(background, backgroundAlpha, animDuration));
  // Inserted at time 0, the scaling runs beside the fade instead of after it and ends at 70% of
  // its length.
  if (auto* area = _foodArea.get()) _anim.Insert(0, platform::Tweens::Scale(area, 1.0f, 0.7f * animDuration));
  _anim.OnComplete([this] {
    BindClaim();
    HapticManager::MediumImpact();
  });
  if (auto* audio = Game::Audio::AudioManager::instance.get()) audio->Play(AudioType::UnlockedScreen);
}

void UnlockedPopup::Hide() {
  UnbindClaim();
  // Listeners run before the closing animation, so the cards can take taps again while the panel
  // fades.
  OnHide.Invoke();
  if (!_shouldHide) return;
  _anim.Kill();
  _anim = platform::Tweens::Sequence(this);
  if (auto* background = _background.get()) _anim.Append(FadeImage(background, 0, animDuration));
  if (auto* area = _foodArea.get()) _anim.Insert(0, platform::Tweens::Scale(area, 0.0f, 0.7f * animDuration));
  _anim.OnComplete([this] { Reset(); });
}

void UnlockedPopup::Reset() {
  _anim.Kill();
  UnbindClaim();
  // Reset may come before any Show, which is where the background is otherwise looked up.
  if (!_background) _background = GetComponent<platform::ui::Image>();
  if (auto* background = _background.get()) background->SetAlpha(0);
  if (auto* area = _foodArea.get()) area->SetLocalScale({0, 0, 0});
  if (auto* image = _foodImage.get()) {
    image->SetSprite(std::shared_ptr<platform::render::Sprite>());
    image->gameObject()->SetActive(false);
  }
  gameObject()->SetActive(false);
}

void UnlockedPopup::BindClaim() {
  if (auto* button = _claimButton.get()) _claimSubscription = button->OnClickEvent.Subscribe([this] { Hide(); });
}

void UnlockedPopup::UnbindClaim() { _claimSubscription.Reset(); }
