/*
 * Turns a message kind into text and plays it as one tween sequence on a single shared object.
 * Show resets position and opacity, starts the sequence and activates the object; the sequence's
 * completion deactivates it. Whether that object is active is the only record that a message is
 * showing.
 */
#include "popups/InfoText.h"

#include "audio/HapticManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

platform::ObjectRef<InfoText> InfoText::instance;

std::string_view InfoText::Message(Type type) {
  switch (type) {
    case Type::NoRewarded: return "Video can't be loaded at this time.";
    case Type::InsufficientFunds: return "You don't have enough funds.";
    case Type::CheckConnection: return "Check your internet connection!";
    case Type::CannotSave: return "The disk is full: progress can't be saved.";
  }
  return "";
}

void InfoText::SetParts(platform::ui::Text* text, platform::ui::RectTransform* textRect,
                        platform::ui::CanvasGroup* group) {
  _text = text;
  _textRect = textRect;
  _canvasGroup = group;
}

void InfoText::Awake() {
  if (instance && instance.get() != this) {
    platform::Destroy(gameObject());
    return;
  }
  instance = this;
  platform::DontDestroyOnLoad(gameObject());
  Hide();
}

void InfoText::OnDestroy() {
  _anim.Kill();
  // A duplicate destroyed from Awake also ends here; the comparison keeps it from clearing the
  // surviving toast's registration.
  if (instance.get() == this) instance.Reset();
}

bool InfoText::visible() const { return gameObject()->activeSelf(); }

void InfoText::Hide() { gameObject()->SetActive(false); }

void InfoText::HideNow() {
  _anim.Kill();
  Hide();
}

void InfoText::Show(Type type) {
  // Repeating the message on screen neither restarts nor extends it; a different type replaces it
  // at once.
  if (visible() && type == _prevType) return;
  _prevType = type;
  if (auto* text = _text.get()) text->SetText(std::string(Message(type)));

  auto* rect = _textRect.get();
  auto* group = _canvasGroup.get();
  if (rect) rect->SetAnchoredPosition({0, kStartY});
  if (group) group->SetAlpha(1);
  // The old sequence must go first, or its completion would hide the new message early.
  _anim.Kill();

  _anim = platform::Tweens::Sequence(this);
  if (rect) _anim.Append(platform::ui::UiTweens::AnchorPosY(rect, 0, kSlideDuration));
  // With both parts set, the toast lasts 0.4 + 0.5 + 0.4 = 1.3 seconds.
  _anim.AppendInterval(kStayDuration);
  if (group) _anim.Append(platform::ui::UiTweens::Fade(group, 0, kFadeDuration));
  _anim.OnComplete([this] { Hide(); });

  gameObject()->SetActive(true);
  HapticManager::Warning();
}
