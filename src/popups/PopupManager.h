#pragma once
// Shows the level screen's popups one at a time over a dimmer, queues the requests that arrive while
// one shows (first in, first out), and hosts the money claim animation. The panels and the claim
// animation are the manager's direct children in the scene.
//
//   popupManager->Present(std::make_shared<ComingSoonPopupRequest>(), true);
#include <deque>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "popups/PopupRequestBase.h"

class ILevelEvents;
class MoneyClaimAnimation;
class PopupBase;
namespace platform::ui {
class Image;
}

class PopupManager : public platform::Component {
 public:
  static constexpr float _dimmerAnimDuration = 0.2f;

  // Scene setting: the picture that covers the screen behind the panels, at its authored opacity.
  void SetDimmer(platform::ui::Image* dimmer);

  // Set-up: listens to the level's loads (levelManager may be absent in a bare scene), hides the
  // dimmer and collects the panels and the claim animation among the children.
  void OnInject(ILevelEvents* levelManager);

  // Shows the request's popup now, or queues it while another shows (dropped when shouldQueue is
  // false). A request of the type showing is dropped; one whose type has no panel is ignored.
  // True when the request was shown or queued.
  bool Present(std::shared_ptr<PopupRequestBase> request, bool shouldQueue = true);
  // Plays the claim animation; OnMoneyClaimAnimEnded follows when it has finished.
  void ShowMoneyClaimAnimation(bool isDouble);

  // At every level load: the current panel vanishes without animation; the queue stays.
  void _levelManager_OnLevelLoadStart();

  PopupBase* currentPopup() const { return _currentPopup.get(); }
  size_t queuedCount() const { return _popupQueue.size(); }
  const std::vector<platform::ObjectRef<PopupBase>>& allPopups() const { return _allPopups; }
  MoneyClaimAnimation* moneyClaim() const { return _moneyClaim.get(); }
  platform::ui::Image* dimmer() const { return _dimmer.get(); }

  platform::Event<PopupType> OnPopupPresented;
  platform::Event<PopupType> OnPopupDismissed;
  platform::Event<> OnMoneyClaimAnimEnded;

 private:
  void CollectChildren();
  void PresentNow(PopupBase& panel, std::shared_ptr<PopupRequestBase> request);
  void OnDismissStarted(PopupBase& panel);
  void PresentNextQueued(PopupBase* dismissed);
  void ShowDimmer();
  void HideDimmer();

  platform::ObjectRef<platform::ui::Image> _dimmer;
  float _dimmerInitialAlpha = 1;
  platform::Tween _dimmerTween;
  platform::ObjectRef<MoneyClaimAnimation> _moneyClaim;
  std::vector<platform::ObjectRef<PopupBase>> _allPopups;
  platform::ObjectRef<PopupBase> _currentPopup;
  // The current panel is scaling out (its dismissal is reported).
  bool _currentDismissing = false;
  platform::Event<PopupBase&>::Token _currentDismissToken;
  platform::Event<>::Token _moneyClaimToken;
  std::deque<std::shared_ptr<PopupRequestBase>> _popupQueue;
  ILevelEvents* _levelManager = nullptr;
  platform::Subscription _levelLoadSubscription;
};
