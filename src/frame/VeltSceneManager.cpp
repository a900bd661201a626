/*
 * Loads scenes and times the fade around asynchronous loads. LoadSceneAsync announces the scene
 * and hands LoadingRoutine to the VeltMono, since this class is no component and cannot run
 * routines itself. The routine starts the load with activation held back, reports progress,
 * releases the scene when allowed and then uncovers the view. The delegate's flags decide whether
 * the fade comes before loading or before activation.
 */
#include "frame/VeltSceneManager.h"

#include <fmt/format.h>

#include "frame/LogManager.h"
#include "frame/TransitionCanvas.h"
#include "frame/VeltMono.h"

VeltSceneManager* VeltSceneManager::instance = nullptr;

VeltSceneManager::VeltSceneManager(VeltMono* veltMono, TransitionCanvas* transitionCanvas)
    : _veltMono(veltMono), _transitionCanvas(transitionCanvas) {
  instance = this;
}

VeltSceneManager::~VeltSceneManager() {
  // A newer manager may have taken over the pointer, so only its current holder clears it.
  if (instance == this) instance = nullptr;
}

VeltScene VeltSceneManager::activeScene() const {
  platform::Scene* scene = platform::SceneManager::GetActiveScene();
  if (!scene) return VeltScene::Opening;
  // A scene whose name is not one of the game's counts as Opening, as does having no active scene.
  return ParseVeltScene(scene->name()).value_or(VeltScene::Opening);
}

void VeltSceneManager::LoadScene(VeltScene scene, platform::LoadSceneMode mode) {
  OnSceneLoadStart.Invoke(scene);
  platform::SceneManager::LoadScene(SceneName(scene), mode);
}

void VeltSceneManager::LoadSceneAsync(VeltScene scene, std::shared_ptr<ISceneLoadDelegate> sceneLoadDelegate) {
  OnSceneLoadStart.Invoke(scene);
  if (VeltMono* mono = _veltMono.get()) mono->StartRoutine(LoadingRoutine(scene, std::move(sceneLoadDelegate)));
}

platform::Routine VeltSceneManager::ShowTransition() {
  // The flag is shared: the fade may finish after this routine has been stopped.
  auto shown = std::make_shared<bool>(false);
  // Without a canvas the routine ends at once and the load goes on without a fade.
  if (TransitionCanvas* canvas = _transitionCanvas.get()) {
    canvas->Show([shown] { *shown = true; });
    while (!*shown) co_await platform::NextFrame();
  }
}

platform::Routine VeltSceneManager::HideTransition() {
  auto hidden = std::make_shared<bool>(false);
  if (TransitionCanvas* canvas = _transitionCanvas.get()) {
    canvas->Hide([hidden] { *hidden = true; });
    while (!*hidden) co_await platform::NextFrame();
  }
}

platform::Routine VeltSceneManager::LoadingRoutine(VeltScene scene,
                                                   std::shared_ptr<ISceneLoadDelegate> sceneLoadDelegate) {
  using platform::SceneManager;
  using platform::ThreadPriority;
  // The shared pointer lives in the routine's own frame, so this raw pointer stays valid for the
  // whole load. It may be null.
  ISceneLoadDelegate* d = sceneLoadDelegate.get();

  // 1. The caller's options; a held-back scene is let go through ActivateScene.
  auto activate = std::make_shared<bool>(d ? d->allowSceneActivation() : true);
  const bool useLoad = d ? d->useLoadTransition() : true;
  const bool useActivation = d ? d->useActivationTransition() : false;
  // The action shares only the flag, not the routine, so a call after the load has ended just sets
  // a boolean.
  if (d) d->SetActivateScene([activate] { *activate = true; });
  co_await platform::NextFrame();

  // 2. Fade out before loading, and load at high priority; otherwise load quietly.
  if (useLoad) {
    co_await ShowTransition();
    SceneManager::SetBackgroundLoadingPriority(ThreadPriority::High);
  } else {
    SceneManager::SetBackgroundLoadingPriority(ThreadPriority::Low);
  }

  // 3. Start the load with activation held back.
  std::shared_ptr<platform::SceneLoadOperation> operation = SceneManager::LoadSceneAsync(SceneName(scene));
  if (!operation) co_return;
  operation->allowSceneActivation = false;

  // 4. Report progress until the scene is active.
  bool completeReported = false;
  while (true) {
    // Tested before progress is reported, so the delegate hears nothing more once the scene is
    // active.
    if (operation->isDone()) {
      LogManager::Log(this, "scene activated");
      // Whichever of the two fades covered the view, it is removed here, after the new scene is
      // active.
      if (useLoad || useActivation) co_await HideTransition();
      SceneManager::SetBackgroundLoadingPriority(ThreadPriority::Normal);
      co_return;
    }
    if (d) d->ProgressUpdated(operation->progress());
    // Progress of 0.9 counts as loaded: at 0.89 the routine only reports, at 0.9 it may let the
    // scene go.
    if (operation->progress() >= 0.9f) {
      if (!completeReported) {
        completeReported = true;
        LogManager::Log(this, fmt::format("loading complete for {0}", SceneName(scene)));
        // Called before the flag is tested, so a delegate that calls ActivateScene from here
        // releases the scene in the same pass.
        if (d) d->LoadingComplete();
      }
      // The second condition keeps later passes from fading and releasing again while the
      // operation is still finishing.
      if (*activate && !operation->allowSceneActivation) {
        if (useActivation) {
          // Activation is allowed only after this fade has ended, so the change of scene happens
          // behind the cover.
          co_await ShowTransition();
          operation->allowSceneActivation = true;
          SceneManager::ReleaseUnusedAssets();
          co_await platform::NextFrame();
        } else {
          operation->allowSceneActivation = true;
          SceneManager::ReleaseUnusedAssets();
        }
      }
    }
    co_await platform::NextFrame();
  }
}
