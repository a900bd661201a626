/*
 * Assembles the episode widget's rectangles under a given parent and wires them into an
 * EpisodeProgress component through its fields. The templates are registered first, then looked up
 * and stored on the component. Every later position derives from one icon size, so the icons, the
 * row of steps and the level text move together when the widget's height changes.
 */
#include "scenes/level/EpisodeProgressView.h"

#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "scenes/kit/SceneKit.h"
#include "scenes/level/LevelTemplates.h"
#include "shared/EpisodeProgress.h"

namespace scenes::level {

using namespace platform;
using namespace scenes::kit;
using ui::RectTransform;

EpisodeProgress* BuildEpisodeProgress(Transform* parent, Vec2 size, bool inSuccessPopup) {
  // Must run before the VisualTemplate lookups below; repeated calls return at once.
  RegisterLevelTemplates();
  RectTransform* root = MakeRect("Episode Progress", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  auto* widget = root->gameObject()->AddComponent<EpisodeProgress>();
  widget->_inSuccessPopup = inSuccessPopup;
  widget->_greenBar = render::LoadSprite("UI/Common/step_green");
  widget->_yellowBar = render::LoadSprite("UI/Common/step_yellow");
  widget->_whiteBar = render::LoadSprite("UI/Common/step_white");
  widget->_redBar = render::LoadSprite("UI/Common/step_red");
  widget->_stepTemplate = VisualTemplate(kStepTemplate);
  widget->_boxTemplate = VisualTemplate(kOfferBoxTemplate);
  widget->_currentStepParticle = VisualTemplate(kStepParticleTemplate);

  // Capped at 130 so a tall widget doesn't squeeze the steps: a height of 210 gives 130.2, hence
  // 130, while 150 gives 93.
  const float icon = std::min(size.y * 0.62f, 130.0f);
  RectTransform* current = MakeRect("Current Episode", root, {0, 0}, {0, 0}, {icon / 2, icon / 2}, {icon, icon});
  widget->_currentEpisodeIcon = AddImage(current, "Episodes/default_icon");
  widget->_currentEpisodeIcon->SetPreserveAspect(true);
  widget->_currentEpisodeIcon->SetRaycastTarget(false);
  RectTransform* next = MakeRect("Next Episode", root, {1, 0}, {1, 0}, {-icon / 2, icon / 2}, {icon, icon});
  widget->_nextEpisodeIcon = AddImage(next, "Episodes/default_icon");
  widget->_nextEpisodeIcon->SetPreserveAspect(true);
  widget->_nextEpisodeIcon->SetRaycastTarget(false);

  // The steps run between the icons, level with their centres; the level number stands above.
  const float gap = 18;
  // Stretched between the root's sides, so the negative width is an inset: with 130 icons, a 940
  // wide root leaves 940 - 296 = 644.
  RectTransform* steps = MakeRect("Steps", root, {0, 0}, {1, 0}, {0, icon / 2}, {-2 * (icon + gap), 60});  // kStepsHeight
  auto* row = steps->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
  row->SetSpacing(6);
  row->SetChildControlWidth(true);
  row->SetChildForceExpandWidth(true);
  // Steps keep their template's own height; only their widths come from the row.
  row->SetChildControlHeight(false);
  row->SetChildAlignment(ui::TextAnchor::MiddleCenter);
  widget->_stepsContainer = steps;

  // Above the offer boxes that stand on the steps (see the box template), never touching them.
  constexpr float kStepsHeight = 60, kBoxLift = 4, kBoxHeight = 64, kLabelGap = 6, kLabelHeight = 64;
  // The lift and box height repeat the offer box template's offset and size, so change them
  // together. With 130 icons: 65 + 30 + 4 + 64 = 163.
  const float boxTop = icon / 2 + kStepsHeight / 2 + kBoxLift + kBoxHeight;
  RectTransform* label = MakeRect("Level", root, {0, 0}, {1, 0}, {0, boxTop + kLabelGap}, {-2 * (icon + gap), kLabelHeight},
                                  {0.5f, 0});
  widget->_levelText = AddText(label, "level 1", "LeagueSpartan-Black", 60, Color::Hex(kOutline), ui::TextAnchor::MiddleCenter);
  return widget;
}

}  // namespace scenes::level
