#pragma once
// The objects that live for the whole run, built the same way by the Opening scene and by the
// development resources under "Editor/" ("Editor/Canvas_Transition", "Editor/Canvas_Info",
// "Editor/PrefabManager", and the audio manager's "Editor/AudioManager").
namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace scenes {

inline constexpr int kTransitionSortingOrder = 1000;
inline constexpr int kInfoSortingOrder = 900;

// A full-screen overlay canvas with the fade picture, transparent until shown.
platform::GameObject* BuildTransitionCanvas(platform::Transform* parent = nullptr);
// The toast's canvas.
platform::GameObject* BuildInfoCanvas(platform::Transform* parent = nullptr);
platform::GameObject* BuildPrefabManager(platform::Transform* parent = nullptr);

void RegisterEditorPrefabs();

}  // namespace scenes
