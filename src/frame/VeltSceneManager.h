/*
 * Offers an immediate and an asynchronous way to change scenes, both announced through
 * OnSceneLoadStart before loading begins. The asynchronous way runs the private routines on a
 * VeltMono.
 */
#pragma once
// Switches scenes: at once, or asynchronously behind the run-wide fade.
#include <memory>

#include "frame/SceneLoadDelegate.h"
#include "frame/VeltScene.h"
#include "platform/core/Engine.h"

class VeltMono;
class TransitionCanvas;

class VeltSceneManager {
 public:
  VeltSceneManager(VeltMono* veltMono, TransitionCanvas* transitionCanvas);
  ~VeltSceneManager();

  // The manager constructed last; null again once that one is destroyed.
  static VeltSceneManager* instance;

  platform::Event<VeltScene> OnSceneLoadStart;

  VeltScene activeScene() const;

  void LoadScene(VeltScene scene, platform::LoadSceneMode mode);
  // The delegate may be null: the load then uses the load transition and activates the scene as
  // soon as it is ready.
  void LoadSceneAsync(VeltScene scene, std::shared_ptr<ISceneLoadDelegate> sceneLoadDelegate);

 private:
  platform::Routine LoadingRoutine(VeltScene scene, std::shared_ptr<ISceneLoadDelegate> sceneLoadDelegate);
  platform::Routine ShowTransition();
  platform::Routine HideTransition();

  platform::ObjectRef<VeltMono> _veltMono;
  platform::ObjectRef<TransitionCanvas> _transitionCanvas;
};
