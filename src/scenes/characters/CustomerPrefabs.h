#pragma once
// The sixteen customers as prefabs under "Characters/<Name>": each is assembled from its rig record
// (resources/Characters/<Name>/rig.json, written by tools/make-customers) into layered world sprites
// with the body and face animation controllers every customer shares.
//
//   <Name>        CharacterController, body Animator; at the feet
//     Model       face Animator; the exit clips move it off screen
//       LegL, LegR, BagHolder, Torso{Body, ArmL, ArmR, Head{HairBack, Eyes, Mouth, Hair, Eyebrows}}
//
// The face parts are SpriteRenderers drawing a strip texture through a material named after the part
// ("Female3_eyes"), with FaceAnimationFemale or FaceAnimationMale choosing the strip's drawing.
#include <string>

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace scenes::characters {

inline constexpr const char* kBodyController = "Animations/Characters/Body";
inline constexpr const char* kFaceController = "Animations/Characters/Face";

// Registers "Characters/<Name>" for every name of CharacterManager::CharacterNames().
void RegisterCustomerPrefabs();

// One customer under `parent`; nullptr with an error line when its rig record is missing or unusable.
platform::GameObject* BuildCustomer(const std::string& name, platform::Transform* parent);

}  // namespace scenes::characters
