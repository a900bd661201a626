#pragma once
// The bar at the top of the level screen that fills as wanted items go into the bag, with the
// level's three stars standing at their thresholds; a star pops when the drawn fill reaches it.
#include <array>
#include <vector>

#include "platform/core/Engine.h"

namespace platform::ui {
class RectTransform;
class Text;
}  // namespace platform::ui
class ILevelEvents;

class StarBar : public platform::Component {
 public:
  static constexpr float kStarHapticDelay = 0.9f;

  // Editor settings (set by the scene builder). Each star's object carries an animator with the
  // triggers "Idle" and "Play".
  platform::ObjectRef<platform::ui::RectTransform> _fillerBar;
  float _animDuration = 0.4f;
  platform::ObjectRef<platform::GameObject> _particleFx;
  std::vector<platform::ObjectRef<platform::ui::RectTransform>> _stars;
  platform::ObjectRef<platform::ui::Text> _levelText;

  void OnInject(ILevelEvents* levelManager);
  void Awake() override;
  void Start() override;

  // At each level load: empties the bar, places the stars at the level's thresholds and shows the
  // level's overall number.
  void ResetForLevel(const std::array<float, 3>& thresholds, int totalLevelNumber);
  // A new target progress (0 to 1): the fill restarts from what is drawn now.
  void _levelManager_OnStarProgressChanged(float progress);

  float currentProgress() const { return _currentProgress; }
  float drawnProgress() const { return _currentProgressStep; }
  int nextTresholdIndex() const { return _nextTresholdIndex; }
  float fillerWidth() const { return _fillerWidth; }

 private:
  void MeasureFiller();
  void _levelManager_OnLevelLoadStart();
  void _levelManager_OnLevelEnded();
  platform::Routine Fill(float target);
  void ApplyStep(float start, float target, float t);
  void DrawFill(float progress);
  void CheckNextStar();

  ILevelEvents* _levelManager = nullptr;
  bool _measured = false;
  float _fillerWidth = 0;
  platform::RoutineHandle _fillerAnim;
  float _currentProgress = 0;
  float _currentProgressStep = 0;
  std::array<float, 3> _starTresholds{};
  int _nextTresholdIndex = 0;
  platform::Event<float>::Token _progressToken;
};
