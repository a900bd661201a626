/*
 * Stateless arithmetic between card indices, scroll positions and card sizes.
 */
#include "popups/EpisodesCarousel.h"

#include <algorithm>
#include <cmath>

namespace EpisodesCarousel {

float PositionOf(int k, float step, float scrollableWidth) {
  if (scrollableWidth <= 0) return 0;
  return std::clamp(step * static_cast<float>(k) / scrollableWidth, 0.0f, 1.0f);
}

float CardCoordinate(float x, float step, float scrollableWidth) {
  if (step <= 0) return 0;
  return scrollableWidth * x / step;
}

int RoundToCard(float n) {
  const float below = std::floor(n);
  // floor keeps rest in [0, 1) below zero too: -0.3 gives -1 and 0.7, which rounds up to 0.
  const float rest = n - below;
  int card = static_cast<int>(below);
  if (rest > 0.5f || (rest == 0.5f && card % 2 != 0)) ++card;
  return card;
}

// At 0.1 cards from the centre t is 0.5 and the factor 1.1.
float CardScale(int k, float n) {
  const float t = std::min(1.0f, std::fabs(n - static_cast<float>(k)) / kScaleFalloff);
  return kItemScaleMax + (1.0f - kItemScaleMax) * t;
}

}  // namespace EpisodesCarousel
