/*
 * Animates a fill towards the level's progress and fires a star's effects when the drawn value
 * reaches its threshold. Level load resets the bar and then subscribes to progress changes; level
 * end unsubscribes. A progress change stores the target in _currentProgress and restarts the Fill
 * routine, which moves _currentProgressStep, the drawn value, towards it. Stars are checked
 * against the drawn value, so they pop when the bar gets there and not when the target is set.
 */
#include "level/progress/StarBar.h"

#include <fmt/format.h>

#include <algorithm>

#include "audio/AudioManager.h"
#include "audio/HapticManager.h"
#include "data/LevelData.h"
#include "frame/Util.h"
#include "platform/anim/Animator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shared/ILevelEvents.h"

using Game::Audio::AudioType;

using namespace platform;

void StarBar::OnInject(ILevelEvents* levelManager) {
  _levelManager = levelManager;
  if (!_levelManager) return;
  _levelManager->OnLevelLoadStart.Add(this, [this] { _levelManager_OnLevelLoadStart(); });
  _levelManager->OnLevelEnded.Add(this, [this] { _levelManager_OnLevelEnded(); });
}

// Measured as soon as the fill is known: at creation when the builder has set it, else at the first run.
void StarBar::Awake() { MeasureFiller(); }

void StarBar::Start() { MeasureFiller(); }

void StarBar::MeasureFiller() {
  ui::RectTransform* filler = _fillerBar.get();
  // Without a filler the flag stays unset, so a later call can still measure.
  if (_measured || !filler) return;
  _measured = true;
  // Taking away the right offset gives the width at full fill: a filler 300 wide whose right edge
  // is pulled in by 100 (offset -100) measures 400. The next line then draws it empty.
  _fillerWidth = filler->rect().width - filler->offsetMax().x;
  filler->SetOffsetMax({-_fillerWidth, filler->offsetMax().y});
}

void StarBar::_levelManager_OnLevelLoadStart() {
  const auto& level = _levelManager ? _levelManager->levelData() : nullptr;
  if (!level) return;
  ResetForLevel(level->starTresholds(), level->totalLevelCount());
  // A load that follows another without a level end in between would otherwise leave two handlers
  // on the event.
  if (_progressToken) _levelManager->OnStarProgressChanged.Remove(_progressToken);
  _progressToken =
      _levelManager->OnStarProgressChanged.Add(this, [this](float p) { _levelManager_OnStarProgressChanged(p); });
}

void StarBar::_levelManager_OnLevelEnded() {
  if (_levelManager && _progressToken) _levelManager->OnStarProgressChanged.Remove(_progressToken);
  _progressToken = {};
}

void StarBar::ResetForLevel(const std::array<float, 3>& thresholds, int totalLevelNumber) {
  MeasureFiller();
  // A fill still running would go on drawing the old level's progress over the reset bar. Stopping
  // it also skips the end of Fill, so the particles are switched off here.
  if (_fillerAnim) StopRoutine(_fillerAnim);
  _fillerAnim = {};
  if (GameObject* fx = _particleFx.get()) fx->SetActive(false);
  _nextTresholdIndex = 0;
  _currentProgress = 0;
  _currentProgressStep = 0;
  // Drawn directly and not through ApplyStep, so no star is checked while the old thresholds are
  // still in place.
  DrawFill(0);
  _starTresholds = thresholds;
  if (ui::Text* text = _levelText.get()) text->SetText(fmt::format("level {}", totalLevelNumber));
  for (size_t i = 0; i < _stars.size() && i < _starTresholds.size(); ++i) {
    ui::RectTransform* star = _stars[i].get();
    if (!star) continue;
    const float x = _starTresholds[i];
    // The threshold serves as the horizontal anchor, a fraction of the parent's width: 0.5 puts
    // the star in the middle. The vertical anchors are kept.
    star->SetAnchors({x, star->anchorMin().y}, {x, star->anchorMax().y});
    if (auto* animator = star->gameObject()->GetComponent<anim::Animator>()) animator->SetTrigger("Idle");
  }
}

void StarBar::_levelManager_OnStarProgressChanged(float progress) {
  progress = std::clamp(progress, 0.0f, 1.0f);
  // Compared after clamping, so 1.2 following 1.0 counts as no change and doesn't restart the
  // fill.
  if (progress == _currentProgress) return;
  _currentProgress = progress;
  if (_fillerAnim) StopRoutine(_fillerAnim);
  _fillerAnim = StartRoutine(Fill(progress));
}

Routine StarBar::Fill(float target) {
  if (GameObject* fx = _particleFx.get()) fx->SetActive(true);
  // Starts from the drawn value: if the bar stands at 0.3 on its way to 0.5 and the target becomes
  // 0.7, it runs from 0.3 to 0.7 over a full _animDuration.
  const float start = _currentProgressStep;
  float elapsed = 0;
  while (elapsed < _animDuration) {
    elapsed += Time::deltaTime();
    ApplyStep(start, target, elapsed / _animDuration);
    co_await NextFrame();
  }
  // Lands exactly on the target, also when _animDuration is zero and the loop never runs.
  ApplyStep(start, target, 1);
  if (GameObject* fx = _particleFx.get()) fx->SetActive(false);
}

void StarBar::ApplyStep(float start, float target, float t) {
  _currentProgressStep = Lerp(start, target, std::clamp(t, 0.0f, 1.0f));
  DrawFill(_currentProgressStep);
  CheckNextStar();
}

void StarBar::DrawFill(float progress) {
  ui::RectTransform* filler = _fillerBar.get();
  if (!filler) return;
  // An offset of 0 is full and -_fillerWidth is empty: at width 400, progress 0.25 gives -300.
  filler->SetOffsetMax({(progress - 1) * _fillerWidth, filler->offsetMax().y});
}

void StarBar::CheckNextStar() {
  if (_nextTresholdIndex >= int(_starTresholds.size())) return;
  // At most one star pops per call. With thresholds 0.3, 0.6 and 1, a step to 0.65 from below 0.3
  // pops the first, and the next call pops the second.
  if (_currentProgressStep < _starTresholds[_nextTresholdIndex]) return;
  if (size_t(_nextTresholdIndex) < _stars.size())
    if (ui::RectTransform* star = _stars[_nextTresholdIndex].get())
      if (auto* animator = star->gameObject()->GetComponent<anim::Animator>()) animator->SetTrigger("Play");
  // Moves on even if the star or its animator is absent, so a gap doesn't hold up the later stars.
  ++_nextTresholdIndex;
  if (auto* audio = Game::Audio::AudioManager::instance.get()) audio->Play(Game::Audio::AudioType::LevelProgressStar);
  StartRoutine(Util::DelayedExecutionCoroutine(kStarHapticDelay, [] { HapticManager::MediumImpact(); }));
}
