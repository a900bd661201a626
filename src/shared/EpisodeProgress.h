#pragma once
// The episode as a row of level steps (done, current, coming, coming with an offer), with the
// current and next episode icons and the level number; on the level screen's glass and in the
// success and fail popups.
#include <memory>
#include <utility>
#include <vector>

#include "data/CatalogueAsset.h"
#include "platform/core/Engine.h"

namespace platform::render {
class Sprite;
}
namespace platform::ui {
class Image;
class RectTransform;
class Text;
}  // namespace platform::ui
class EpisodeProgressData;

class EpisodeProgress : public platform::Component {
 public:
  // An offer step stands this high, so its box fits.
  static constexpr float kOfferStepHeight = 55;
  // At most this many steps are shown: a long episode shows the window around the current level
  // (a few done steps before it), so the row fits and a frame costs the same whatever the count.
  static constexpr int kStepWindow = 24;
  static constexpr int kDoneStepsBeforeCurrent = 5;

  // Editor settings (set by the scene builder or the popup's builder).
  bool _inSuccessPopup = false;
  std::shared_ptr<platform::render::Sprite> _greenBar, _yellowBar, _whiteBar, _redBar;
  // Pictures: a step (an Image at its root) and the box drawn on an offer step.
  VisualTemplate _stepTemplate;
  VisualTemplate _boxTemplate;
  platform::ObjectRef<platform::ui::RectTransform> _stepsContainer;
  platform::ObjectRef<platform::ui::Text> _levelText;
  platform::ObjectRef<platform::ui::Image> _currentEpisodeIcon, _nextEpisodeIcon;
  VisualTemplate _currentStepParticle;

  // Rebuilds the whole widget for an episode's progress.
  void SetProgress(const EpisodeProgressData& progressData);

  // The first and one past the last level step shown for `levelCount` steps with the current one at
  // `current` (0-based).
  static std::pair<int, int> StepWindow(int levelCount, int current);

  // The steps built by the last SetProgress, in order.
  const std::vector<platform::ObjectRef<platform::GameObject>>& steps() const { return _steps; }

 private:
  void ShowIcons(const EpisodeProgressData& progressData);
  void ClearSteps();
  platform::GameObject* MakeStep(const EpisodeProgressData& progressData, int i, int count,
                                 const std::vector<int>& offerLevels);

  std::vector<platform::ObjectRef<platform::GameObject>> _steps;
};
