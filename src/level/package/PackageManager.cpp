/*
 * Passes level, order and customer events on to a single bag object that is reused for each
 * customer. OnCharacterContact attaches it to the customer and CharacterExited detaches it again,
 * then hides or renews it. The methods that use the bag do nothing, or return an empty value, when
 * none is set.
 */
#include "level/package/PackageManager.h"

#include "data/GameDataManager.h"
#include "level/package/PackageController.h"
#include "platform/render/SpriteRenderer.h"
#include "shared/ILevelEvents.h"

void PackageManager::OnInject(GameDataManager* gameDataManager, ILevelEvents* levelManager) {
  _gameDataManager = gameDataManager;
  _levelManager = levelManager;
  // The level manager is used at once, so it must not be null.
  _levelManager->OnLevelLoadStart.Add(this, [this] { _levelManager_OnLevelLoadStart(); });
}

void PackageManager::Start() {
  auto* package = _package.get();
  // The renderer is found in the bag's own OnInject, which must have run before this for the
  // material to be applied.
  auto* renderer = package ? package->packageRenderer() : nullptr;
  if (!renderer || !_gameDataManager) return;
  if (auto material = _gameDataManager->GetPackageMaterial()) renderer->SetMaterial(std::move(material));
}

platform::Rect PackageManager::getScreenRect() const {
  auto* package = _package.get();
  return package ? package->getScreenRect() : platform::Rect{};
}

platform::Vec3 PackageManager::GetPackagePosition() const {
  auto* package = _package.get();
  return package ? package->transform()->position() : platform::Vec3{};
}

void PackageManager::_levelManager_OnLevelLoadStart() {
  auto* package = _package.get();
  if (!package) return;
  package->ResetTransform();
  package->gameObject()->SetActive(true);
}

void PackageManager::OrderItemDropped() {
  if (auto* package = _package.get()) package->OrderDropped();
}

void PackageManager::OnCharacterContact(platform::Transform* parent) {
  if (auto* package = _package.get(); package && parent) package->TakenBy(parent);
}

void PackageManager::CharacterExited(bool isLast) {
  auto* package = _package.get();
  if (!package) return;
  package->transform()->SetParent(nullptr, true);
  // After the last customer the bag stays hidden until the next level load activates it.
  if (isLast) {
    package->gameObject()->SetActive(false);
  } else {
    package->AnimateCreation();
  }
}
