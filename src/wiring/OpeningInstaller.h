#pragma once
// The Opening scene's installer: registers the run-wide objects of the scene and the run-wide
// services in the project-wide container.
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

class VeltMono;
class GameDataManager;
class TransitionCanvas;
class ClientEnvironment;
class PrefabManager;
class InternetConnection;
namespace Game::Audio {
class AudioManager;
}

class OpeningInstaller : public platform::Installer {
 public:
  // Scene references; every one of these objects survives scene loads.
  platform::ObjectRef<VeltMono> _veltMono;
  platform::ObjectRef<GameDataManager> _gameDataManager;
  platform::ObjectRef<TransitionCanvas> _transitionCanvas;
  platform::ObjectRef<ClientEnvironment> _clientEnvironment;
  platform::ObjectRef<PrefabManager> _prefabManager;
  platform::ObjectRef<Game::Audio::AudioManager> _audioManager;
  platform::ObjectRef<InternetConnection> _internetConnection;

  void InstallBindings(platform::di::Container& container) override;
};
