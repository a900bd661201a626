/*
 * Builds the audio manager's object and registers the same builder as a prefab, so both routes
 * give an identical object.
 */
#include "audio/AudioManagerPrefab.h"

#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"

namespace Game::Audio {

platform::GameObject* BuildAudioManager(platform::Transform* parent) {
  platform::GameObject* object = platform::GameObject::Create("AudioManager", parent);
  auto* manager = object->AddComponent<AudioManager>();
  // A missing or malformed list comes back empty; the object is still built.
  manager->AllAudioTypes = SerializableAudioType::LoadList(kSoundListPath);
  return object;
}

void RegisterAudioManagerPrefab() { platform::Prefabs::Register(kAudioManagerPrefabPath, BuildAudioManager); }

}  // namespace Game::Audio
