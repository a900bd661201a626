#pragma once
// The first scene's screen: on the first start it asks the user to accept the agreement, on later
// starts it only waits a moment before loading the Opening scene.
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/events/Event.h"
#include "platform/core/Tween.h"

class ButtonBase;
namespace platform::ui {
class CanvasGroup;
}

class Splash : public platform::Component {
 public:
  static constexpr const char* kUserAgreementKey = "user_agreement";
  static constexpr float kFirstDelay = 1.0f;
  static constexpr float kPopupOvershoot = 1.05f;

  // Scene references.
  platform::ObjectRef<platform::Transform> _popup;
  platform::ObjectRef<ButtonBase> _agreeButton;
  // Dims the screen behind the popup while it shows (may be unset).
  platform::ObjectRef<platform::ui::CanvasGroup> _dim;
  float _animationDuration = 0.4f;
  // Builds the popup the first time it is shown, setting _popup and _agreeButton, so a start with the
  // agreement stored never decodes its pictures nor sets its texts. Unset when the scene made it.
  std::function<void(Splash&)> _buildPopup;

  bool accepted() const { return _accepted; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void PreparePopup();
  void ShowPopup();
  void AcceptTapped();
  void LoadScene();

  bool _accepted = false;
  platform::Subscription _agreeSubscription;
  void FadeDim(float alpha, float duration);

  platform::Tween _sequence, _dimFade;
};
