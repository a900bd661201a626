#pragma once
// The first level's lesson in dragging. A second after the level starts the screen dims except for
// the order bubble, the countdown stops, and a hand presses the slot of a food the order wants and
// drags it to the bag (the food's picture under the finger) while a round opening in the dimmer
// travels with it. The hand follows the order: when the food it showed is no longer wanted it goes
// to one that is. After the second accepted item the dimmer and the hand fade out, the countdown
// resumes and the tutorial removes itself.
//
// It exists only in a level whose episode progress has a tutorial due: otherwise it destroys itself
// as soon as its services arrive. While its input catcher is on, touches land on the tutorial and
// do not reach the level below.
#include <memory>
#include <string>

#include "platform/core/Engine.h"

namespace platform::render {
class Sprite;
}
namespace platform::ui {
class Canvas;
class CanvasGroup;
class GraphicRaycaster;
class Image;
class RectTransform;
}  // namespace platform::ui
class FoodItem;
class GameDataManager;
class ILevelEvents;
class OrderBubble;
class OrderManager;
class PackageManager;
class Slot;

class TutorialManager : public platform::Component {
 public:
  static constexpr const char* kResourceFolder = "Tutorial/";
  static constexpr float kStartDelay = 1;
  static constexpr float kFadeDuration = 0.2f;
  static constexpr float kHandDelay = 1;
  static constexpr float kHandStartDrop = 200;
  static constexpr float kDestroyDelay = 0.5f;
  static constexpr int kItemsToLearn = 2;
  // The hand loop's keyframes, in seconds from the start of a loop.
  static constexpr float kHandInDuration = 0.5f;
  static constexpr float kPressAt = 0.5f;
  static constexpr float kDragAt = 0.7f;
  static constexpr float kDragDuration = 0.7f;
  static constexpr float kReleaseAt = 1.5f;
  static constexpr float kLoopLength = 1.8f;
  static constexpr platform::Vec2 kClockPosition{-16, 0};

  // Editor settings (set by the scene builder).
  platform::ObjectRef<platform::ui::Image> _handImage;
  platform::ObjectRef<platform::ui::RectTransform> _handPosition;
  platform::ObjectRef<platform::ui::CanvasGroup> _dimmer;
  platform::ObjectRef<platform::ui::RectTransform> _dimmerMaskCircle;
  platform::ObjectRef<platform::ui::Image> _tutorialClock;
  platform::ObjectRef<platform::ui::Image> _tutorialStick1, _tutorialStick2;
  // The food's picture under the finger while the hand drags (a child of the hand's rectangle).
  platform::ObjectRef<platform::ui::Image> _handFood;

  void OnInject(GameDataManager* gameDataManager, PackageManager* packageManager, OrderManager* orderManager,
                ILevelEvents* levelManager);

  // Called by the level flow when a level with a tutorial due starts, after its first order.
  void ShowTutorial();

  enum class Stage { Loaded, Waiting, Intro, HandLoop, FadingOut };
  Stage stage() const { return _stage; }
  bool inputBlocked() const;
  int itemsDelivered() const { return _itemsDelivered; }
  // The hand shows the finger pressing.
  bool handPressing() const;
  // The opening in the dimmer shows (only once the hand does).
  bool openingShown() const;
  // The slot the hand presses: the lowest-numbered slot whose unlocked food the current order still
  // wants, else slot 0. nullptr before the slots are there.
  Slot* WantedSlot() const;
  // Where the hand presses and where it lets go, in canvas units from the bottom-left corner.
  platform::Vec2 SlotPosition() const;
  platform::Vec2 BagPosition() const;

  void OnDestroy() override;

 private:
  void LoadAssets();
  void ShowStep1();
  void StartHandAnim();
  void StartHandLoop();
  void FollowOrder();
  void ShowOpening(bool shown);
  void ShowHandFood(bool shown);
  void _orderManager_OnOrderItemDropped();
  void HideStep1();
  void SetInputBlocked(bool blocked);
  void SetHandSprite(const std::shared_ptr<platform::render::Sprite>& sprite);
  float CanvasScale() const;

  PackageManager* _packageManager = nullptr;
  OrderManager* _orderManager = nullptr;
  platform::ObjectRef<platform::ui::Canvas> _canvas;
  platform::ObjectRef<platform::ui::GraphicRaycaster> _raycaster;
  platform::ObjectRef<OrderBubble> _orderBubble;
  platform::ObjectRef<platform::Transform> _orderBubblePrevParent;
  int _orderBubbleSiblingIndex = 0;
  std::shared_ptr<platform::render::Sprite> _handImageUp, _handImageDown;
  platform::Tween _dimmerAnim, _handAnim;
  platform::Subscription _itemDroppedSubscription;
  platform::Subscription _orderStartedSubscription;
  // The slot the running hand loop shows.
  platform::ObjectRef<Slot> _handSlot;
  Stage _stage = Stage::Loaded;
  int _itemsDelivered = 0;
  bool _shown = false;
};
