/*
 * Builds the loading scene in a fixed order: the screen, the run-wide objects, then the controller
 * and the installer, which are handed pointers to what was built before them. LoadingScreen
 * carries the screen's parts from their builder to the controller's fields. The intro is built
 * switched off, and enabling its object is what runs IntroAnimation. Nothing here moves the bar or
 * changes the percentage; the controller receives both parts for that.
 */
#include "analytics/AppsFlyerInitializer.h"
#include "scenes/OpeningScene.h"

#include "audio/AudioManager.h"
#include "audio/AudioManagerPrefab.h"
#include "data/GameConfigManager.h"
#include "data/GameDataManager.h"
#include "data/PersistenceManager.h"
#include "data/PrefabManager.h"
#include "data/SettingsManager.h"
#include "frame/InternetConnection.h"
#include "frame/KeepAlive.h"
#include "frame/TransitionCanvas.h"
#include "frame/VeltMono.h"
#include "frame/VeltSceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"
#include "scenes/RunWideObjects.h"
#include "scenes/kit/SceneKit.h"
#include "wiring/ClientEnvironment.h"
#include "wiring/OpeningController.h"
#include "wiring/OpeningInstaller.h"

namespace scenes {
namespace {

using namespace platform;
using namespace scenes::kit;
using ui::RectTransform;

// The intro: the picture fades in and settles from a slight zoom while the Game scene is prepared.
// The loading bar and its texts are gone when it starts, so they never show through its fade.
class IntroAnimation : public Component {
 public:
  ObjectRef<ui::CanvasGroup> group;
  ObjectRef<GameObject> loading;

  // Start values are set on every enable, so switching the object off and on replays the intro. A
  // null reference skips just its own step, while the zoom runs regardless. The fade lasts 0.35
  // and the zoom 2.6, so the picture is opaque long before it settles. Shrinking from 1.08 about
  // the centre leaves 4% of overhang on each side at first, so no edge is bared.
  void OnEnable() override {
    if (auto* l = loading.get()) l->SetActive(false);
    if (auto* g = group.get()) {
      g->SetAlpha(0);
      ui::UiTweens::Fade(g, 1, 0.35f);
    }
    transform()->SetLocalScale({1.08f, 1.08f, 1});
    Tweens::Scale(transform(), 1.0f, 2.6f).SetEase(Ease::OutSine);
  }
};

// The keep marker is attached before T. The transition canvas and the prefab manager don't go
// through here because their own builders add it.
template <class T>
T* MakeKeptObject(const char* name) {
  GameObject* object = GameObject::Create(name);
  object->AddComponent<KeepAcrossScenes>();
  return object->AddComponent<T>();
}

struct LoadingScreen {
  GameObject* logo = nullptr;
  GameObject* intro = nullptr;
  RectTransform* fill = nullptr;
  ui::Text* percent = nullptr;
};

// Caption, bar and percentage are placed from the safe area's centre with equal gaps: the caption
// ends at -370, the bar spans -388 to -452 and the percentage starts at -470, leaving 18 units
// each time. Changing one height or position means moving its neighbours.
LoadingScreen BuildLoadingScreen() {
  LoadingScreen screen;
  ui::Canvas* canvas = MakeOverlayCanvas("Canvas", 0, true);
  Transform* root = canvas->transform();
  MakeStartBackdrop(root);

  // The logo where the splash showed it, so the hand-over does not move it.
  RectTransform* safeArea = MakeSafeArea(canvas);
  screen.logo = MakeLogo(safeArea)->gameObject();

  RectTransform* loading = MakeFill("Loading", safeArea);
  RectTransform* bar = MakeRect("Loading Bar", loading, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -420}, {760, 64});
  AddImage(bar, "Splash/loading_bar_bg")->SetRaycastTarget(false);
  // The fill's rectangle is cut from the right; its full width is the inset area of the frame.
  RectTransform* area = MakeRect("Fill Area", bar, {0, 0}, {1, 1}, {0, 0}, {-24, -24});
  // Stretches over the inset area, so its full size is 760 - 24 = 736 by 64 - 24 = 40.
  screen.fill = MakeRect("Fill", area, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  AddImage(screen.fill, "Splash/loading_bar_fill")->SetRaycastTarget(false);

  RectTransform* percent = MakeRect("Percent", loading, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -510}, {400, 80});
  screen.percent = AddText(percent, "0%", "LeagueSpartan-Bold", 56, Color::Hex(kOutline), ui::TextAnchor::MiddleCenter);

  RectTransform* hint = MakeRect("Caption", loading, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -340}, {600, 60});
  AddText(hint, "Warming up the kitchen...", "Lato-Bold", 40, Color::Hex(kOutline), ui::TextAnchor::MiddleCenter);

  // Parented to the canvas root, not the safe area, so the picture also covers the unsafe bands.
  RectTransform* intro = MakeFill("Intro", root);
  AddImage(intro, "Splash/intro")->SetRaycastTarget(false);
  auto* animation = intro->gameObject()->AddComponent<IntroAnimation>();
  animation->group = intro->gameObject()->AddComponent<ui::CanvasGroup>();
  animation->loading = loading->gameObject();
  intro->gameObject()->SetActive(false);
  screen.intro = intro->gameObject();
  return screen;
}

void BuildOpening(Scene&) {
  LoadingScreen screen = BuildLoadingScreen();

  auto* veltMono = MakeKeptObject<VeltMono>("VeltMono");
  auto* gameDataManager = MakeKeptObject<GameDataManager>("Game Data Manager");
  auto* transition = BuildTransitionCanvas()->GetComponent<TransitionCanvas>();
  auto* clientEnvironment = MakeKeptObject<ClientEnvironment>("ClientEnvironment");
  auto* prefabManager = BuildPrefabManager()->GetComponent<PrefabManager>();
  auto* audioManager = Game::Audio::BuildAudioManager()->GetComponent<Game::Audio::AudioManager>();
  auto* internetConnection = GameObject::Create("InternetConnection")->AddComponent<InternetConnection>();
  BuildInfoCanvas();

  GameObject::Create("AppsFlyerInitializer")->AddComponent<Helpers::AppsFlyerInit::AppsFlyerInitializer>();

  // The fields are filled after AddComponent returns, so code that runs while the component is
  // being added can't rely on them. The same holds for the installer below.
  GameObject* controllerObject = GameObject::Create("OpeningController");
  auto* controller = controllerObject->AddComponent<OpeningController>();
  controller->_anim = screen.intro;
  controller->_logo = screen.logo;
  controller->_loadingRect = screen.fill;
  controller->_percentText = screen.percent;

  auto* installer = GameObject::Create("OpeningInstaller")->AddComponent<OpeningInstaller>();
  installer->_veltMono = veltMono;
  installer->_gameDataManager = gameDataManager;
  installer->_transitionCanvas = transition;
  installer->_clientEnvironment = clientEnvironment;
  installer->_prefabManager = prefabManager;
  installer->_audioManager = audioManager;
  installer->_internetConnection = internetConnection;
}

}  // namespace

// Hands over the builder without calling it; no object is created by registering.
void RegisterOpeningScene() { SceneManager::Register(kOpeningSceneName, BuildOpening); }

}  // namespace scenes
