#include "scenes/GameScene.h"

#include "level/characters/CharacterManager.h"
#include "level/flow/LevelManager.h"
#include "level/flow/StartOfLevelPopups.h"
#include "level/layout/BubbleAnchor.h"
#include "level/orders/OrderManager.h"
#include "level/package/PackageManager.h"
#include "level/slots/DropTarget.h"
#include "level/slots/SlotManager.h"
#include "level/tutorial/TutorialManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "popups/PopupManager.h"
#include "scenes/GamePopups.h"
#include "scenes/characters/CustomerPrefabs.h"
#include "scenes/characters/PlaceholderCustomer.h"
#include "scenes/level/CounterWorld.h"
#include "scenes/level/FrontCanvas.h"
#include "scenes/level/LevelTemplates.h"
#include "scenes/level/TutorialCanvas.h"
#include "scenes/truck/TruckView.h"
#include "shared/MoneyDisplay.h"
#include "truck/OfferManager.h"
#include "wiring/GameInstaller.h"

namespace scenes {
namespace {

using namespace platform;

void BuildGame(Scene&) {
  level::RegisterLevelTemplates();
  // The development wiring runs first, so that its services exist when the scene is injected.
  GameObject::Create("ContainerManager")->AddComponent<DebugBindingsInstaller>();
  auto* installer = GameObject::Create("GameInstaller")->AddComponent<GameInstaller>();

  level::CounterWorld world = level::BuildCounterWorld();
  level::FrontCanvas front = level::BuildFrontCanvas(world.camera);
  level::BuildFloatingTexts(front.canvas->transform());
  TutorialManager* tutorial = level::BuildTutorialCanvas(front.canvas->transform());
  PopupManager* popups = BuildGamePopups(front.canvas->transform(), front.moneyCounter);
  // The truck view shows over everything while the level camera is off; the counter's scenery and the
  // front canvas are off meanwhile (DisableOnTruck), and the glass takes no tap while the camera is off.
  OfferManager* offers = truck::BuildTruckView();

  installer->_characterManager = world.characterManager;
  if (auto* anchor = front.canvas->gameObject()->GetComponent<BubbleAnchor>()) anchor->_characters = world.characterManager;
  installer->_orderManager = front.orderManager;
  installer->_dropTarget = front.dropTarget;
  installer->_levelManager = GameObject::Create("Level Manager")->AddComponent<LevelManager>();
  installer->_levelManager->gameObject()->AddComponent<StartOfLevelPopups>();
  installer->_slotManager = front.slotManager;
  installer->_popupManager = popups;
  installer->_packageManager = world.packageManager;
  installer->_offerManager = offers;
  installer->_tutorialManager = tutorial;
  installer->_moneyDisplay = front.moneyCounter->GetComponent<MoneyDisplay>();
}

}  // namespace

void RegisterGameScene() {
  // The authored customers replace the placeholder's registrations under the same names.
  characters::RegisterPlaceholderCustomers();
  characters::RegisterCustomerPrefabs();
  level::RegisterLevelTemplates();
  truck::RegisterTruckTemplates();
  SceneManager::Register(kGameSceneName, BuildGame);
}

}  // namespace scenes
