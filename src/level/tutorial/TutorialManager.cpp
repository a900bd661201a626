/*
 * Runs the drag lesson as a chain of stages, each entered from the one before through a delayed
 * call. ShowTutorial blocks input and waits, ShowStep1 dims the screen and borrows the order
 * bubble, and StartHandAnim starts the looping hand and gives input back. From then on the order
 * manager's events drive it: a delivery or a new order may move the hand to another slot, and the
 * last delivery needed leads to HideStep1, which undoes the borrowing before the object is
 * destroyed. Delayed calls check _stage first, so a lesson that has been ended early is not
 * revived.
 */
#include "level/tutorial/TutorialManager.h"

#include "data/EpisodeProgressData.h"
#include "data/GameDataManager.h"
#include "frame/Extensions.h"
#include "level/orders/OrderBubble.h"
#include "level/orders/OrderManager.h"
#include "level/package/PackageManager.h"
#include "level/slots/Slot.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "shared/ILevelEvents.h"

using namespace platform;
using ui::UiTweens;

namespace {
std::shared_ptr<render::Sprite> TutorialSprite(const char* name) {
  return render::LoadSprite(std::string(TutorialManager::kResourceFolder) + name);
}
}  // namespace

// --- set-up ------------------------------------------------------------------------------------

void TutorialManager::OnInject(GameDataManager* gameDataManager, PackageManager* packageManager,
                               OrderManager* orderManager, ILevelEvents* levelManager) {
  std::shared_ptr<EpisodeProgressData> progress = gameDataManager ? gameDataManager->episodeProgress() : nullptr;
  if (!progress || !progress->hasTutorial()) {
    Destroy(gameObject());
    return;
  }
  _packageManager = packageManager;
  _orderManager = orderManager;
  _canvas = GetComponentInParent<ui::Canvas>();
  // The search includes inactive objects, since SetInputBlocked deactivates the catcher whenever
  // it is not catching.
  _raycaster = gameObject()->GetComponentInChildren<ui::GraphicRaycaster>(true);
  // A level that ends while the lesson still shows (its orders ran out of time) leaves no dimmer
  // over the next one.
  if (levelManager)
    levelManager->OnLevelLoadStart.Add(this, [this] {
      // Loaded is left out because hiding would destroy a tutorial that has yet to be shown, and
      // FadingOut because its hiding is already under way.
      if (_stage == Stage::Waiting || _stage == Stage::Intro || _stage == Stage::HandLoop) HideStep1();
    });
  LoadAssets();
}

void TutorialManager::LoadAssets() {
  _handImageUp = TutorialSprite("TutorialHand");
  _handImageDown = TutorialSprite("TutorialHand_2");
  if (auto* hand = _handImage.get()) hand->SetSprite(_handImageUp);
  if (auto* clock = _tutorialClock.get()) clock->SetSprite(TutorialSprite("clock"));
  auto stick = TutorialSprite("stick");
  for (auto* image : {_tutorialStick1.get(), _tutorialStick2.get()})
    if (image) image->SetSprite(stick);
  if (auto* circle = _dimmerMaskCircle.get())
    if (auto* image = circle->gameObject()->GetComponent<ui::Image>()) image->SetSprite(TutorialSprite("tutorial_circle"));
}

// The hand loop repeats without end and its callbacks use this object, so it has to be stopped
// here, as do the order subscriptions.
void TutorialManager::OnDestroy() {
  _dimmerAnim.Kill();
  _handAnim.Kill();
  _itemDroppedSubscription.Reset();
  _orderStartedSubscription.Reset();
}

// --- positions ---------------------------------------------------------------------------------

float TutorialManager::CanvasScale() const {
  auto* canvas = _canvas.get();
  return canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
}

Vec2 TutorialManager::BagPosition() const {
  if (!_packageManager) return {};
  return _packageManager->getScreenRect().center() / CanvasScale();
}

// Compares slot numbers instead of relying on the order in which the search returns the slots: if
// slots 5 and 2 both hold a wanted food, 2 wins. Slots not yet numbered are skipped.
Slot* TutorialManager::WantedSlot() const {
  Slot* wanted = nullptr;
  Slot* first = nullptr;
  for (Slot* slot : FindObjectsOfType<Slot>()) {
    if (slot->index < 0) continue;
    if (slot->index == 0) first = slot;
    const std::shared_ptr<FoodItem>& food = slot->foodItem();
    // A locked food's slot takes no drag.
    if (!food || !food->unlocked || !_orderManager || !_orderManager->ShouldAcceptFoodItem(*food)) continue;
    if (!wanted || slot->index < wanted->index) wanted = slot;
  }
  return wanted ? wanted : first;
}

Vec2 TutorialManager::SlotPosition() const {
  auto* camera = render::Camera::main();
  Slot* slot = WantedSlot();
  if (!slot || !camera) return {};
  // The camera gives pixels; dividing by the canvas scale puts the result in the same units as
  // BagPosition, so the hand can move from one to the other.
  const Vec3 screen = camera->WorldToScreenPoint(slot->transform()->position());
  return Vec2{screen.x, screen.y} / CanvasScale();
}

// --- the lesson --------------------------------------------------------------------------------

bool TutorialManager::inputBlocked() const {
  auto* raycaster = _raycaster.get();
  return raycaster && raycaster->enabled() && raycaster->gameObject()->activeInHierarchy();
}

void TutorialManager::SetInputBlocked(bool blocked) {
  // The catcher's object is there only while it catches, so the screen shows when it holds the level.
  if (auto* raycaster = _raycaster.get()) {
    raycaster->SetEnabled(blocked);
    raycaster->gameObject()->SetActive(blocked);
  }
}

void TutorialManager::ShowTutorial() {
  if (_shown) return;
  _shown = true;
  _stage = Stage::Waiting;
  // Input stays blocked through both delays, about two seconds, until StartHandAnim releases it.
  SetInputBlocked(true);
  // The dimmer comes whole: the opening shows with the hand, where the hand presses.
  ShowOpening(false);
  if (auto* dimmer = _dimmer.get()) {
    // Made transparent before it is activated, so the dimmer does not flash at full strength
    // before its fade.
    dimmer->SetAlpha(0);
    dimmer->gameObject()->SetActive(true);
  }
  _orderBubble = FindObjectOfType<OrderBubble>();
  if (!_orderBubble && _orderManager) _orderBubble = _orderManager->_orderBubble.get();
  Extensions::InvokeWithDelay(this, kStartDelay, [this] { ShowStep1(); });
}

void TutorialManager::ShowStep1() {
  // The level may have ended during the start delay; HideStep1 has then moved the stage on, and
  // pausing the countdown or subscribing now would come after the clean-up.
  if (_stage != Stage::Waiting) return;
  _stage = Stage::Intro;
  if (_orderManager) _orderManager->PauseCountdown();
  _dimmerAnim.Kill();
  if (auto* dimmer = _dimmer.get()) _dimmerAnim = UiTweens::Fade(dimmer, 1, kFadeDuration);
  Extensions::InvokeWithDelay(this, kHandDelay, [this] { StartHandAnim(); });

  if (_orderManager) {
    _itemDroppedSubscription =
        _orderManager->OnOrderItemDropped.Subscribe([this](const std::shared_ptr<FoodItem>&) { _orderManager_OnOrderItemDropped(); });
    // An order of one item leaves the lesson to the next customer's order.
    _orderStartedSubscription = _orderManager->OnOrderStarted.Subscribe([this] { FollowOrder(); });
  }

  if (OrderBubble* bubble = _orderBubble.get()) {
    Transform* t = bubble->transform();
    // The old parent and place among its siblings are noted before the move under the tutorial,
    // because HideStep1 needs both to put the bubble back.
    _orderBubblePrevParent = t->parent();
    _orderBubbleSiblingIndex = t->GetSiblingIndex();
    t->SetParent(transform(), true);
    if (auto* clock = _tutorialClock.get()) {
      auto* rect = ui::RectTransform::Of(clock);
      rect->SetParent(t, false);
      rect->SetAnchorMin({1, 1});
      rect->SetAnchorMax({1, 1});
      rect->SetAnchoredPosition(kClockPosition);
      clock->gameObject()->SetActive(true);
    }
  }
}

void TutorialManager::_orderManager_OnOrderItemDropped() {
  // The count goes up before the test: the first delivery makes it 1 and the hand follows the
  // order, the second makes it 2 and the lesson ends.
  if (++_itemsDelivered < kItemsToLearn) {
    FollowOrder();
    return;
  }
  _itemDroppedSubscription.Reset();
  HideStep1();
}

void TutorialManager::FollowOrder() {
  // A loop that still shows the right slot is left running, so an unrelated change does not make
  // the hand jump back to its start.
  if (_stage == Stage::HandLoop && WantedSlot() != _handSlot.get()) StartHandLoop();
}

void TutorialManager::StartHandAnim() {
  if (_stage != Stage::Intro) return;
  _stage = Stage::HandLoop;
  StartHandLoop();
  // The hand is activated after StartHandLoop has placed it and made it transparent, so it does
  // not appear at an old position first.
  if (ui::RectTransform* hand = _handPosition.get()) hand->gameObject()->SetActive(true);
  SetInputBlocked(false);
}

// The loop for the slot the order wants now; started again when that slot changes.
void TutorialManager::StartHandLoop() {
  Slot* target = WantedSlot();
  _handSlot = target;
  const Vec2 slot = SlotPosition();
  const Vec2 bag = BagPosition();
  ui::RectTransform* circle = _dimmerMaskCircle.get();
  if (circle) circle->SetAnchoredPosition(slot);
  ShowOpening(true);
  // Without a food the sprite is cleared, and ShowHandFood then keeps the picture hidden even when
  // the press asks for it.
  if (ui::Image* food = _handFood.get())
    food->SetSprite(target && target->foodItem() ? target->foodItem()->image().Get() : nullptr);
  ShowHandFood(false);
  ui::RectTransform* hand = _handPosition.get();
  ui::Image* handImage = _handImage.get();
  if (hand) hand->SetAnchoredPosition(slot - Vec2{0, kHandStartDrop});
  if (handImage) {
    Color c = handImage->color();
    c.a = 0;
    handImage->SetColor(c);
  }
  SetHandSprite(_handImageUp);
  // The old loop is stopped before a new one is built; otherwise both would move the same hand and
  // opening towards different slots.
  _handAnim.Kill();

  // One loop runs as follows: the hand rises and fades in from 0 to 0.5, presses at 0.5, travels
  // from 0.7 to 1.4, lets go at 1.5 and rests until 1.8.
  _handAnim = Tweens::Sequence(this);
  // Every loop starts over from the slot: the opening's move lies later in the loop, so it is put
  // back by hand rather than by the restart.
  if (circle) {
    ObjectRef<ui::RectTransform> opening(circle);
    _handAnim.InsertCallback(0, [opening, slot] {
      if (auto* c = opening.get()) c->SetAnchoredPosition(slot);
    });
  }
  if (hand) _handAnim.Insert(0, UiTweens::AnchorPos(hand, slot, kHandInDuration));
  if (handImage) _handAnim.Insert(0, UiTweens::Fade(handImage, 1, kHandInDuration));
  // The finger takes the food from the slot, carries it to the bag and lets it go there.
  _handAnim.InsertCallback(kPressAt, [this] {
    SetHandSprite(_handImageDown);
    ShowHandFood(true);
  });
  if (hand) _handAnim.Insert(kDragAt, UiTweens::AnchorPos(hand, bag, kDragDuration));
  if (circle) _handAnim.Insert(kDragAt, UiTweens::AnchorPos(circle, bag, kDragDuration));
  _handAnim.InsertCallback(kReleaseAt, [this] {
    SetHandSprite(_handImageUp);
    ShowHandFood(false);
  });
  // The empty callback does nothing but extend the sequence to 1.8 seconds; without it the loop
  // would restart right at the release, at 1.5.
  _handAnim.InsertCallback(kLoopLength, [] {});
  _handAnim.SetLoops(-1, LoopType::Restart);
}

void TutorialManager::ShowOpening(bool shown) {
  // The opening is the picture of the overlay's inverted mask: without it the overlay is whole.
  if (ui::RectTransform* circle = _dimmerMaskCircle.get())
    if (auto* image = circle->gameObject()->GetComponent<ui::Image>()) image->SetEnabled(shown);
}

bool TutorialManager::openingShown() const {
  ui::RectTransform* circle = _dimmerMaskCircle.get();
  if (!circle || !circle->gameObject()->activeInHierarchy()) return false;
  auto* image = circle->gameObject()->GetComponent<ui::Image>();
  return image && image->enabled();
}

void TutorialManager::ShowHandFood(bool shown) {
  if (ui::Image* food = _handFood.get()) food->gameObject()->SetActive(shown && food->sprite());
}

bool TutorialManager::handPressing() const {
  auto* hand = _handImage.get();
  // The check on _handImageDown matters when the picture is absent: a hand without a sprite would
  // otherwise equal it, null to null, and count as pressing.
  return hand && _handImageDown && hand->sprite() == _handImageDown;
}

void TutorialManager::SetHandSprite(const std::shared_ptr<render::Sprite>& sprite) {
  if (auto* hand = _handImage.get()) hand->SetSprite(sprite);
}

// Ends the lesson from whichever stage it has reached, after the last delivery or at a level load,
// so each step has to cope with things that were not yet set up.
void TutorialManager::HideStep1() {
  // Set first, so that a pending ShowStep1 or StartHandAnim returns at once and FollowOrder no
  // longer restarts the hand.
  _stage = Stage::FadingOut;
  _itemDroppedSubscription.Reset();
  _orderStartedSubscription.Reset();
  ShowHandFood(false);
  _dimmerAnim.Kill();
  if (auto* dimmer = _dimmer.get()) {
    _dimmerAnim = UiTweens::Fade(dimmer, 0, kFadeDuration);
    _dimmerAnim.OnComplete([dimmer] { dimmer->gameObject()->SetActive(false); });
  }
  _handAnim.Kill();
  if (auto* handImage = _handImage.get()) {
    _handAnim = UiTweens::Fade(handImage, 0, kFadeDuration);
    platform::ObjectRef<ui::RectTransform> hand(_handPosition.get());
    _handAnim.OnComplete([hand] {
      if (auto* h = hand.get()) h->gameObject()->SetActive(false);
    });
  }
  if (_orderManager) _orderManager->ResumeCountdown();
  SetInputBlocked(false);

  if (OrderBubble* bubble = _orderBubble.get()) {
    // The bubble has to leave before the tutorial's object is destroyed, or it would go with it as
    // a child. If the lesson ends while still waiting, no parent was noted and the bubble stays
    // where it is.
    if (Transform* parent = _orderBubblePrevParent.get()) {
      bubble->transform()->SetParent(parent, true);
      bubble->transform()->SetSiblingIndex(_orderBubbleSiblingIndex);
    }
  }
  // The clock was moved under the bubble, which has now gone back to the level, so destroying the
  // tutorial would not remove it.
  if (auto* clock = _tutorialClock.get()) Destroy(clock->gameObject());
  _tutorialClock.Reset();

  // The delay of 0.5 seconds outlasts the 0.2 second fades, so both finish before their objects
  // go.
  Extensions::InvokeWithDelay(this, kDestroyDelay, [this] {
    _handImage.Reset();
    _handPosition.Reset();
    _dimmer.Reset();
    _dimmerMaskCircle.Reset();
    _tutorialStick1.Reset();
    _tutorialStick2.Reset();
    _handFood.Reset();
    _handImageUp.reset();
    _handImageDown.reset();
    Destroy(gameObject());
  });
}
