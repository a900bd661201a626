#pragma once
// The Game scene's popups around the play: settings, rate, update, notification permission and the
// episodes map, each built (inactive) under the popup layer, with the map's card and dot templates.
namespace platform {
class Transform;
}
class EpisodesPopupController;
class NotificationPopupController;
class RatePopupController;
class SettingsPopupController;
class UpdatePopupController;

namespace scenes {

inline constexpr const char* kEpisodeCardTemplate = "Templates/Popups/EpisodeCard";
inline constexpr const char* kEpisodeDotTemplate = "Templates/Popups/EpisodeDot";

SettingsPopupController* BuildSettingsPopup(platform::Transform* layer);
RatePopupController* BuildRatePopup(platform::Transform* layer);
UpdatePopupController* BuildUpdatePopup(platform::Transform* layer);
NotificationPopupController* BuildNotificationPopup(platform::Transform* layer);
EpisodesPopupController* BuildEpisodesPopup(platform::Transform* layer);

}  // namespace scenes
