#pragma once
// Wires the paper bag to the level: resets it at each level load, bounces it for each accepted item,
// hands it to the leaving customer and sets a new one on the counter, and tells the drop area and
// the floating texts where it is on the screen.
#include "platform/core/Engine.h"
#include "platform/render/Geometry.h"

class GameDataManager;
class ILevelEvents;
class PackageController;

class PackageManager : public platform::Component {
 public:
  // Editor settings (set by the scene builder).
  platform::ObjectRef<PackageController> _package;

  void OnInject(GameDataManager* gameDataManager, ILevelEvents* levelManager);
  void Start() override;

  // The bag on the screen in pixels, origin bottom-left, from its renderer's bounds right now.
  platform::Rect getScreenRect() const;
  platform::Vec3 GetPackagePosition() const;
  void OnCharacterContact(platform::Transform* parent);
  void CharacterExited(bool isLast);
  // An item the order credited: the bag bounces. The installer connects the order's
  // OnOrderItemDropped to it.
  void OrderItemDropped();

 private:
  void _levelManager_OnLevelLoadStart();

  GameDataManager* _gameDataManager = nullptr;
  ILevelEvents* _levelManager = nullptr;
};
