#pragma once
// The truck view of the Game scene: an overlay canvas, inactive while the level shows, holding the
// sky, the money counter, the food platform with its three price cards, the no-thanks button and the
// unlocked panel. The truck itself is the "Truck" template the offer manager clones under the view.
namespace platform {
class Transform;
}
class OfferManager;

namespace scenes::truck {

inline constexpr int kTruckSortingOrder = 200;
inline constexpr const char* kPlatformController = "Truck/Platform";
inline constexpr const char* kTruckController = "Truck/Truck";

// Registers the "Truck" template and the platform's animation hooks; later calls do nothing.
void RegisterTruckTemplates();
// Builds the view under parent (nullptr: the scene root) and returns its offer manager.
OfferManager* BuildTruckView(platform::Transform* parent = nullptr);

}  // namespace scenes::truck
