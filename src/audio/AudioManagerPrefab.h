#pragma once
// The audio manager's object as the scenes need it: an object named "AudioManager" carrying the
// manager with the authored sound list ("Audio/sounds"). The Opening scene builds it in place; the
// development wiring instantiates the prefab "Editor/AudioManager".
namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Game::Audio {

inline constexpr const char* kAudioManagerPrefabPath = "Editor/AudioManager";
inline constexpr const char* kSoundListPath = "Audio/sounds";

platform::GameObject* BuildAudioManager(platform::Transform* parent = nullptr);
// Registers "Editor/AudioManager" with the builder above.
void RegisterAudioManagerPrefab();

}  // namespace Game::Audio
