/*
 * Turns an episode's progress data into icons, a level label and a row of step objects.
 * SetProgress drops the old row, asks StepWindow which levels fit, and has MakeStep clone and
 * dress one step for each. Level numbers are 1-based in the label, while step and offer indexes
 * are 0-based.
 */
#include "shared/EpisodeProgress.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/EpisodeProgressData.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

void ShowPicture(ui::Image* image, const Picture& picture) {
  if (!image) return;
  // A picture without a sprite leaves the image as it was.
  if (auto sprite = picture.Get()) image->SetSprite(std::move(sprite));
}

}  // namespace

void EpisodeProgress::SetProgress(const EpisodeProgressData& progressData) {
  ShowIcons(progressData);
  // The success popup shows the level before the current one: with currentLevel 8 and 20 previous
  // levels it reads "level 27", elsewhere "level 28".
  const int count = progressData.currentLevel() - (_inSuccessPopup ? 1 : 0);
  if (ui::Text* text = _levelText.get())
    text->SetText(fmt::format("level {}", count + progressData.numOfPrevLevels()));
  ClearSteps();
  const std::vector<int> offerLevels = progressData.offerIndexes();
  const auto [first, last] = StepWindow(progressData.levelCount(), count - 1);
  for (int i = first; i < last; ++i)
    if (GameObject* step = MakeStep(progressData, i, count, offerLevels)) _steps.emplace_back(step);
}

std::pair<int, int> EpisodeProgress::StepWindow(int levelCount, int current) {
  if (levelCount <= kStepWindow) return {0, std::max(levelCount, 0)};
  // With 40 levels, current 20 gives steps 15 to 38, and current 38 is held back to 16 to 39. The
  // early return above keeps the upper bound positive.
  const int first = std::clamp(current - kDoneStepsBeforeCurrent, 0, levelCount - kStepWindow);
  return {first, first + kStepWindow};
}

void EpisodeProgress::ShowIcons(const EpisodeProgressData& progressData) {
  ShowPicture(_currentEpisodeIcon.get(), progressData.episodeIcon());
  ShowPicture(_nextEpisodeIcon.get(), progressData.nextEpisodeIcon());
}

void EpisodeProgress::ClearSteps() {
  _steps.clear();
  ui::RectTransform* container = _stepsContainer.get();
  if (!container) return;
  // Out of the layout at once; the objects themselves go at the end of the frame.
  for (int i = container->childCount() - 1; i >= 0; --i) {
    GameObject* child = container->GetChild(i)->gameObject();
    child->SetActive(false);
    Destroy(child);
  }
}

GameObject* EpisodeProgress::MakeStep(const EpisodeProgressData& progressData, int i, int count,
                                      const std::vector<int>& offerLevels) {
  GameObject* step = _stepTemplate.Instantiate(_stepsContainer.get());
  if (!step) return nullptr;
  step->SetName(fmt::format("Step {}", i));
  const auto found = std::find(offerLevels.begin(), offerLevels.end(), i);
  // The offer's position in the list, not its level: with offers at 3, 7 and 12, step 7 is offer
  // 1.
  const int offer = found == offerLevels.end() ? -1 : int(found - offerLevels.begin());

  std::shared_ptr<render::Sprite> picture;
  // With count 6, steps 0 to 4 are green, 5 is white, and later ones are yellow with an offer or
  // red without.
  if (i < count - 1) {
    picture = _greenBar;
  } else if (i == count - 1) {
    picture = _whiteBar;
    _currentStepParticle.Instantiate(step->transform());
  } else if (offer == -1) {
    picture = _redBar;
  } else {
    picture = _yellowBar;
  }
  if (auto* image = step->GetComponent<ui::Image>(); image && picture) image->SetSprite(picture);

  // Applies to done and current steps too, so their offer boxes stay.
  if (offer != -1) {
    if (auto* rect = ui::RectTransform::Of(step)) rect->SetSizeDelta({rect->sizeDelta().x, kOfferStepHeight});
    GameObject* box = _boxTemplate.Instantiate(step->transform());
    if (box)
      if (auto food = progressData.GetUnlockedFoodForOffer(offer))
        if (auto* boxImage = box->GetComponent<ui::Image>()) ShowPicture(boxImage, food->image());
  }
  return step;
}
