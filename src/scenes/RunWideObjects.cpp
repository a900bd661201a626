#include "scenes/RunWideObjects.h"

#include "audio/AudioManager.h"
#include "audio/AudioManagerPrefab.h"
#include "data/PrefabManager.h"
#include "data/SettingsManager.h"
#include "frame/KeepAlive.h"
#include "frame/TransitionCanvas.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRoles.h"
#include "popups/InfoText.h"
#include "popups/SaveTroubleNotice.h"
#include "scenes/kit/SceneKit.h"

namespace scenes {

using namespace platform;
using namespace scenes::kit;

namespace {
// The game's own warm background: a scene change passes through the palette's light orange, never
// through a dark frame.
constexpr std::uint32_t kFadeColour = kWarmBackground;
}  // namespace

// The fade starts with alpha 0, so the canvas is invisible at first although its image already
// covers the screen. The Fade child exists before TransitionCanvas is added. The sorting order of
// 1000 puts the fade above the toast's 900.
GameObject* BuildTransitionCanvas(Transform* parent) {
  ui::Canvas* canvas = MakeOverlayCanvas("Canvas_Transition", kTransitionSortingOrder, true, parent);
  GameObject* root = canvas->gameObject();
  ui::RectTransform* fade = MakeFill("Fade", root->transform());
  AddImage(fade, nullptr, Color::Hex(kFadeColour, 0));
  root->AddComponent<TransitionCanvas>();
  root->AddComponent<KeepAcrossScenes>();
  return root;
}

GameObject* BuildInfoCanvas(Transform* parent) {
  ui::Canvas* canvas = MakeOverlayCanvas("Canvas_Info", kInfoSortingOrder, false, parent);
  GameObject* root = canvas->gameObject();
  // The toast slides up into the screen's lowest band: under the level-end card and its buttons, and
  // on the truck over the platform's foot, between the cards and the button below them.
  ui::RectTransform* holder = MakeRect("Toast", root->transform(), {0.5f, 0.125f}, {0.5f, 0.125f}, {0, 0}, {800, 140});
  ui::RectTransform* pill = MakeRect("Panel", holder, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, InfoText::kStartY}, {800, 140});
  AddImage(pill, "UI/Toast/panel")->SetRaycastTarget(false);
  auto* group = pill->gameObject()->AddComponent<ui::CanvasGroup>();
  group->SetBlocksRaycasts(false);
  ui::RectTransform* textRect = MakeFill("Text", pill, 24);
  ui::Text* text = AddText(textRect, "", "Lato-Bold", 44, Color::Hex(0xfffaf2), ui::TextAnchor::MiddleCenter);
  text->SetBestFit(true, 28, 44);
  auto* info = root->AddComponent<InfoText>();
  info->SetParts(text, pill, group);
  // Beside the toast, not on it: the toast's object is switched off while nothing shows.
  GameObject::Create("SaveTroubleNotice", parent)->AddComponent<SaveTroubleNotice>();
  ui::UiRole::Set(pill->gameObject(), ui::roles::kToast);
  return root;
}

GameObject* BuildPrefabManager(Transform* parent) {
  GameObject* object = GameObject::Create("PrefabManager", parent);
  object->AddComponent<PrefabManager>();
  object->AddComponent<KeepAcrossScenes>();
  return object;
}

// The default parent argument does not survive being passed as a function, so whoever calls a
// registered builder supplies the parent itself.
void RegisterEditorPrefabs() {
  Prefabs::Register("Editor/Canvas_Transition", BuildTransitionCanvas);
  Prefabs::Register("Editor/Canvas_Info", BuildInfoCanvas);
  Prefabs::Register("Editor/PrefabManager", BuildPrefabManager);
  Game::Audio::RegisterAudioManagerPrefab();
}

}  // namespace scenes
