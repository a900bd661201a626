#pragma once
// A plain customer drawn from a few generated shapes, registered under every character path
// ("Characters/Female1" ... "Characters/Male7") so the queue has real models until the authored
// customers replace the registrations. Its hierarchy is the customers' contract:
//   "<Name>"        CharacterController (_packageHolder = Model/Torso/BagHolder) + body Animator
//     "Model"       face Animator (the root's only direct child with one); the body clips move it
//       "LegL", "LegR"                       SpriteRenderer
//       "Torso"     "Body" (SpriteRenderer), "BagHolder" (empty), "Head" (SpriteRenderer)
//         "Head"    "Mouth": SpriteRenderer with the material "<Name>_mouth" (a strip texture) and
//                   FaceAnimationFemale / FaceAnimationMale of type Mouth
namespace scenes::characters {

// The height of the placeholder in world units (its root sits at the feet).
inline constexpr float kPlaceholderHeight = 1.7f;

void RegisterPlaceholderCustomers();

}  // namespace scenes::characters
