#pragma once
// The level screen's templates, registered as prefabs: the slot and its item, the order bubble's cell,
// the floating price text, the episode widget's step, offer box and current-step sparkle, and the
// visuals the catalogue records name (Templates/Slots|Offers|Backgrounds/...), so the slots, the truck
// and the background take them from the episode's bundle.
namespace scenes::level {

inline constexpr const char* kSlotTemplate = "Templates/Level/Slot";
inline constexpr const char* kOrderCellTemplate = "Templates/Level/OrderCell";
inline constexpr const char* kMoneyTextTemplate = "Templates/Level/MoneyText";
inline constexpr const char* kStepTemplate = "Templates/Level/Step";
inline constexpr const char* kOfferBoxTemplate = "Templates/Level/OfferBox";
inline constexpr const char* kStepParticleTemplate = "Templates/Level/StepParticle";

// The background prefab fills the view from this far in front of the main camera, with a margin so
// the camera's shifts by the layout never show its edges.
inline constexpr float kBackgroundDistance = 10;
inline constexpr float kBackgroundMargin = 1.12f;

// Registers every template once; later calls do nothing.
void RegisterLevelTemplates();

}  // namespace scenes::level
