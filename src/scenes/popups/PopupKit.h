#pragma once
// The Game scene's popups around the play: settings, rate, update, notification permission and the
// episodes map, each built (inactive) under the popup layer, with the map's card and dot templates.
// Each builder returns the panel's controller.
namespace platform {
class Transform;
}
class PopupBase;

namespace scenes {

inline constexpr const char* kEpisodeCardTemplate = "Templates/Popups/EpisodeCard";
inline constexpr const char* kEpisodeDotTemplate = "Templates/Popups/EpisodeDot";

PopupBase* BuildSettingsPopup(platform::Transform* layer);
PopupBase* BuildRatePopup(platform::Transform* layer);
PopupBase* BuildUpdatePopup(platform::Transform* layer);
PopupBase* BuildNotificationPopup(platform::Transform* layer);
PopupBase* BuildEpisodesPopup(platform::Transform* layer);

}  // namespace scenes
