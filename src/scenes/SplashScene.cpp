#include "scenes/SplashScene.h"

#include "data/Constants.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRoles.h"
#include "popups/ButtonBase.h"
#include "popups/UrlButton.h"
#include "scenes/kit/SceneKit.h"
#include "wiring/Splash.h"

namespace scenes {
namespace {

using namespace platform;
using namespace scenes::kit;
using ui::RectTransform;
using ui::TextAnchor;

// Over the whole screen behind the agreement popup, faded in with it: the screen waits for it.
constexpr float kDimAlpha = 0.55f;

ui::CanvasGroup* BuildDim(Transform* canvas) {
  RectTransform* dim = MakeFill("Dim", canvas);
  AddImage(dim, nullptr, Color::Hex(kOutline, kDimAlpha));
  auto* group = dim->gameObject()->AddComponent<ui::CanvasGroup>();
  group->SetAlpha(0);
  dim->gameObject()->SetActive(false);
  return group;
}

// The popup: the panel with a title, the agreement, the link to the terms and the accept button.
Transform* BuildPopup(Transform* canvas, ButtonBase*& acceptButton) {
  RectTransform* popup = MakeRect("Agreement Popup", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -170}, {920, 1100});
  AddImage(popup, "Splash/agreement_panel");

  RectTransform* title = MakeRect("Title", popup, {0, 1}, {1, 1}, {0, -80}, {-100, 110}, {0.5f, 1});
  AddText(title, "Before we open", "LeagueSpartan-Black", 80, Color::Hex(kOutline), TextAnchor::MiddleCenter);

  RectTransform* body = MakeRect("Agreement", popup, {0, 1}, {1, 1}, {0, -240}, {-140, 420}, {0.5f, 1});
  AddText(body, kAgreementText, "Lato-Regular", 46, Color::Hex(kOutline), TextAnchor::UpperCenter)
      ->SetLineSpacing(1.15f);

  RectTransform* link = MakeRect("Terms Link", popup, {0.5f, 0}, {0.5f, 0}, {0, 400}, {700, 80});
  // An invisible hit area, so the whole line takes the tap and not just the letters.
  AddImage(link, nullptr, Color(1, 1, 1, 0));
  RectTransform* linkText = MakeFill("Text", link);
  AddText(linkText, "Terms of Use & Privacy Policy", "Lato-Bold", 44, Color::Hex(kLinkBlue), TextAnchor::MiddleCenter);
  RectTransform* underline = MakeRect("Underline", link, {0.5f, 0}, {0.5f, 0}, {0, 10}, {600, 4});
  AddImage(underline, nullptr, Color::Hex(kLinkBlue))->SetRaycastTarget(false);
  link->gameObject()->AddComponent<UrlButton>()->SetUrl(Constants::TermsUrl);

  acceptButton = MakeButton("Accept Button", popup, "UI/Popups/button_primary", "Accept", {0.5f, 0}, {0, 200});
  ui::UiRole::Set(acceptButton->gameObject(), ui::roles::kAccept);
  return popup;
}

void BuildSplash(Scene&) {
  ui::Canvas* canvas = MakeOverlayCanvas("Canvas", 0, true);
  MakeStartBackdrop(canvas->transform());
  // The logo and the popup stay out of the unsafe bands; the loading screen puts its logo in the same place.
  RectTransform* safeArea = MakeSafeArea(canvas);
  MakeLogo(safeArea);

  GameObject* splashObject = GameObject::Create("Splash");
  auto* splash = splashObject->AddComponent<Splash>();
  // Built only on a start that asks for the agreement.
  ObjectRef<ui::Canvas> screen = canvas;
  splash->_buildPopup = [screen](Splash& owner) {
    ui::Canvas* root = screen.get();
    if (!root) return;
    // The dim covers the whole screen, the logo included; the popup keeps to the safe area over it.
    owner._dim = BuildDim(root->transform());
    ButtonBase* accept = nullptr;
    owner._popup = BuildPopup(MakeSafeArea(root), accept);
    owner._agreeButton = accept;
  };
}

}  // namespace

void RegisterSplashScene() { SceneManager::Register(kSplashSceneName, BuildSplash); }

}  // namespace scenes
