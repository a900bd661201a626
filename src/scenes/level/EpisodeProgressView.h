#pragma once
// The episode progress widget as the level screen's glass and the level-end popups show it: the level
// number over a row of steps between the current and the next episode's icons.
#include "platform/core/Math.h"

namespace platform {
class Transform;
}
class EpisodeProgress;

namespace scenes::level {

// Centred in parent at the given size (canvas units).
EpisodeProgress* BuildEpisodeProgress(platform::Transform* parent, platform::Vec2 size, bool inSuccessPopup);

}  // namespace scenes::level
