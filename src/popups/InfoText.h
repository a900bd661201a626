#pragma once
// The game's one toast: a short message that slides up, stays briefly and fades out. It lives for
// the whole run; a second copy destroys itself.
//
//   if (auto* toast = InfoText::instance.get()) toast->Show(InfoText::Type::InsufficientFunds);
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"

namespace platform::ui {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace platform::ui

class InfoText : public platform::Component {
 public:
  enum class Type { NoRewarded = 0, InsufficientFunds = 1, CheckConnection = 2, CannotSave = 3 };

  static constexpr float kStartY = -100;
  static constexpr float kSlideDuration = 0.4f;
  static constexpr float kStayDuration = 0.5f;
  static constexpr float kFadeDuration = 0.4f;

  static platform::ObjectRef<InfoText> instance;

  static std::string_view Message(Type type);

  // Scene settings: the message text, the rectangle that slides and the group that fades.
  void SetParts(platform::ui::Text* text, platform::ui::RectTransform* textRect, platform::ui::CanvasGroup* group);

  void Show(Type type);
  // Gone at once, without the fade (the screen it spoke about has gone).
  void HideNow();
  bool visible() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void Hide();

  platform::ObjectRef<platform::ui::Text> _text;
  platform::ObjectRef<platform::ui::RectTransform> _textRect;
  platform::ObjectRef<platform::ui::CanvasGroup> _canvasGroup;
  platform::Tween _anim;
  Type _prevType = Type::NoRewarded;
};
