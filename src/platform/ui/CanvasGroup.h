#pragma once
// Opacity and input for a whole subtree: alphas multiply down the hierarchy (unless a group ignores
// its parents), and a group that does not block raycasts lets pointer hits pass through everything
// under it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform::ui {

class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = Clamp01(a); }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

 private:
  float alpha_ = 1;
  bool blocksRaycasts_ = true;
  bool interactable_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace platform::ui
