/*
 * Matches each request to a child panel by type and keeps at most one panel current. Present shows
 * or queues; the panel's OnDismissStarted then fades the dimmer and, after a delay, takes the next
 * request from the queue. _currentPopup stays set during that delay, so requests arriving
 * meanwhile are still treated as arriving behind a popup. OnInject must run before Present, since
 * a request finds no panel until the children are collected. A level load bypasses the dismissal
 * path and clears the current panel directly.
 */
#include "popups/PopupManager.h"

#include <fmt/format.h>

#include "frame/Extensions.h"
#include "frame/LogManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"
#include "popups/MoneyClaimAnimation.h"
#include "popups/PopupBase.h"
#include "shared/ILevelEvents.h"

void PopupManager::SetDimmer(platform::ui::Image* dimmer) { _dimmer = dimmer; }

void PopupManager::OnInject(ILevelEvents* levelManager) {
  _levelManager = levelManager;
  if (_levelManager) _levelManager->OnLevelLoadStart.Add(this, [this] { _levelManager_OnLevelLoadStart(); });

  if (platform::ui::Image* dimmer = _dimmer.get()) {
    // The authored opacity has to be read before the alpha is zeroed, because ShowDimmer fades
    // back to it. A dimmer authored at 0.7 starts at 0 and returns to 0.7 with each popup.
    _dimmerInitialAlpha = dimmer->color().a;
    platform::Color c = dimmer->color();
    c.a = 0;
    dimmer->SetColor(c);
  }
  CollectChildren();
}

void PopupManager::CollectChildren() {
  _allPopups.clear();
  platform::Transform* self = transform();
  for (int i = 0; i < self->childCount(); ++i) {
    platform::GameObject* child = self->GetChild(i)->gameObject();
    if (auto* popup = child->GetComponent<PopupBase>()) {
      _allPopups.emplace_back(popup);
      // Waking the panel runs its set-up, which hides it again. A panel already woken has hidden
      // itself: activating it again would show it.
      if (!popup->awoken()) child->SetActive(true);
    } else if (auto* claim = child->GetComponent<MoneyClaimAnimation>()) {
      _moneyClaim = claim;
    }
  }
}

bool PopupManager::Present(std::shared_ptr<PopupRequestBase> request, bool shouldQueue) {
  if (!request) return false;
  LogManager::Log(this, fmt::format("show {}", PopupTypeName(request->type())));

  PopupBase* panel = nullptr;
  // The first child of the matching type wins. The search comes before the queue check, so a
  // request that no panel can show never enters the queue.
  for (auto& candidate : _allPopups)
    if (PopupBase* p = candidate.get(); p && p->type() == request->type()) {
      panel = p;
      break;
    }
  if (!panel) {
    LogManager::LogWarning(this, fmt::format("no {} panel in this scene: the request is dropped", PopupTypeName(request->type())));
    return false;
  }

  PopupBase* current = _currentPopup.get();
  // Only the current type is compared, not the queue: while Settings shows, a second Settings is
  // refused, but two Rate requests can both wait.
  if (current && current->type() == request->type()) return false;
  if (!current) {
    PresentNow(*panel, std::move(request));
  } else if (shouldQueue) {
    _popupQueue.push_back(std::move(request));
  } else {
    return false;
  }
  return true;
}

void PopupManager::PresentNow(PopupBase& panel, std::shared_ptr<PopupRequestBase> request) {
  const PopupType type = request->type();
  _currentPopup = &panel;
  _currentDismissing = false;
  panel.Present(std::move(request));
  // The token is kept so that this subscription can be removed when the panel goes. Panels are
  // reused, and a leftover handler would report the next dismissal twice.
  _currentDismissToken = panel.OnDismissStarted.Add(this, [this](PopupBase& p) { OnDismissStarted(p); });
  ShowDimmer();
  OnPopupPresented.Invoke(type);
}

void PopupManager::OnDismissStarted(PopupBase& panel) {
  panel.OnDismissStarted.Remove(_currentDismissToken);
  _currentDismissToken = {};
  HideDimmer();
  _currentDismissing = true;
  OnPopupDismissed.Invoke(panel.type());
  platform::ObjectRef<PopupBase> dismissed(&panel);
  // The next popup waits for the dimmer's 0.2 s fade, not for the panel's scale-out, which takes
  // 0.3 s by default. The reference to the dismissed panel lets the delayed call tell whether
  // another has become current since.
  Extensions::InvokeWithDelay(this, _dimmerAnimDuration, [this, dismissed] { PresentNextQueued(dismissed.get()); });
}

void PopupManager::PresentNextQueued(PopupBase* dismissed) {
  // A level load may have cleared the dismissed panel and another popup may show by now: that one
  // stays, and the queue waits for its dismissal.
  if (_currentPopup && _currentPopup.get() != dismissed) return;
  // Clearing the current panel first matters: Present would otherwise queue the request again, or
  // refuse it when it has the type just dismissed.
  _currentPopup.Reset();
  _currentDismissing = false;
  if (_popupQueue.empty()) return;
  auto next = std::move(_popupQueue.front());
  _popupQueue.pop_front();
  Present(std::move(next), true);
}

void PopupManager::ShowDimmer() {
  platform::ui::Image* dimmer = _dimmer.get();
  if (!dimmer) return;
  // A fade still running the other way is stopped first, so that two tweens do not drive the same
  // alpha.
  _dimmerTween.Kill();
  _dimmerTween = platform::ui::UiTweens::Fade(dimmer, _dimmerInitialAlpha, _dimmerAnimDuration);
  dimmer->gameObject()->SetActive(true);
}

void PopupManager::HideDimmer() {
  platform::ui::Image* dimmer = _dimmer.get();
  if (!dimmer) return;
  _dimmerTween.Kill();
  _dimmerTween = platform::ui::UiTweens::Fade(dimmer, 0, _dimmerAnimDuration);
  // The dimmer is switched off only once its fade has completed, so the fade stays visible.
  _dimmerTween.OnComplete([dimmer] { dimmer->gameObject()->SetActive(false); });
}

void PopupManager::_levelManager_OnLevelLoadStart() {
  if (PopupBase* current = _currentPopup.get()) {
    current->transform()->SetLocalScale({0, 0, 0});
    current->gameObject()->SetActive(false);
    // The panel's Dismiss is not called here, so OnDismissStarted will not remove this handler; it
    // has to be taken off by hand.
    current->OnDismissStarted.Remove(_currentDismissToken);
    _currentDismissToken = {};
    _currentPopup.Reset();
    // A panel already scaling out has reported its dismissal.
    const bool reported = _currentDismissing;
    _currentDismissing = false;
    // Each presentation gives one OnPopupDismissed: a load in the middle of a scale-out adds none,
    // while a load over a fully shown panel reports it here.
    if (!reported) OnPopupDismissed.Invoke(current->type());
  }
  if (platform::ui::Image* dimmer = _dimmer.get()) {
    _dimmerTween.Kill();
    platform::Color c = dimmer->color();
    c.a = 0;
    dimmer->SetColor(c);
    dimmer->gameObject()->SetActive(false);
  }
}

void PopupManager::ShowMoneyClaimAnimation(bool isDouble) {
  MoneyClaimAnimation* claim = _moneyClaim.get();
  if (!claim) {
    // Without the animation the level flow would wait for ever: report it as ended.
    LogManager::LogWarning(this, "no money claim animation among the children");
    OnMoneyClaimAnimEnded.Invoke();
    return;
  }
  claim->gameObject()->SetActive(true);
  claim->ShowMoneyClaimAnimation(isDouble);
  // Drops the handler of an earlier claim that has not ended, so two quick claims do not raise
  // OnMoneyClaimAnimEnded twice for one ending.
  claim->OnAnimationEnded.Remove(_moneyClaimToken);
  _moneyClaimToken = claim->OnAnimationEnded.Add(this, [this] {
    // The handler serves one claim and unsubscribes before passing the event on, so a listener
    // that starts another claim does not have its new token cleared.
    if (MoneyClaimAnimation* c = _moneyClaim.get()) c->OnAnimationEnded.Remove(_moneyClaimToken);
    _moneyClaimToken = {};
    OnMoneyClaimAnimEnded.Invoke();
  });
}
