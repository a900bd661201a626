/*
 * Carries options from a caller to a scene-loading routine and news back again. The caller fills a
 * delegate through the Builder; the routine reads the three flags, stores an action in
 * ActivateScene, and then calls ProgressUpdated and LoadingComplete, which pass the news on to the
 * caller's callbacks. A caller that holds activation back keeps the shared pointer and calls
 * ActivateScene when it is ready.
 */
#pragma once
// What a caller of an asynchronous scene load wants, and how it hears about progress.
#include <functional>
#include <memory>

class ISceneLoadDelegate {
 public:
  virtual ~ISceneLoadDelegate() = default;
  virtual bool allowSceneActivation() const = 0;
  // VeltSceneManager reads this flag once, at the start of a load; a load already under way is
  // released through ActivateScene instead.
  virtual void SetAllowSceneActivation(bool allow) = 0;
  virtual bool useActivationTransition() const = 0;
  virtual void SetUseActivationTransition(bool use) = 0;
  virtual bool useLoadTransition() const = 0;
  virtual void SetUseLoadTransition(bool use) = 0;
  // Set by the loading routine; calling it lets a held-back scene become active.
  virtual const std::function<void()>& ActivateScene() const = 0;
  virtual void SetActivateScene(std::function<void()> activate) = 0;
  virtual void ProgressUpdated(float progress) = 0;
  virtual void LoadingComplete() = 0;
};

class SceneLoadDelegate : public ISceneLoadDelegate {
 public:
  class Builder;
  static Builder NewBuilder();

  bool allowSceneActivation() const override { return _allowSceneActivation; }
  void SetAllowSceneActivation(bool allow) override { _allowSceneActivation = allow; }
  bool useActivationTransition() const override { return _useActivationTransition; }
  // Unlike the Builder's setter, this one leaves the load transition as it is, so both can be on.
  void SetUseActivationTransition(bool use) override { _useActivationTransition = use; }
  bool useLoadTransition() const override { return _useLoadTransition; }
  void SetUseLoadTransition(bool use) override { _useLoadTransition = use; }
  const std::function<void()>& ActivateScene() const override { return _activateScene; }
  void SetActivateScene(std::function<void()> activate) override { _activateScene = std::move(activate); }

  // Both callbacks are optional, and an empty one is skipped.
  void ProgressUpdated(float progress) override {
    if (OnProgressUpdated) OnProgressUpdated(progress);
  }
  void LoadingComplete() override {
    if (OnLoadingComplete) OnLoadingComplete();
  }

  std::function<void()> OnLoadingComplete;
  std::function<void(float)> OnProgressUpdated;

 private:
  bool _allowSceneActivation = true;
  bool _useLoadTransition = true;
  bool _useActivationTransition = false;
  // Empty until a loading routine sets it; calling it before then throws std::bad_function_call.
  std::function<void()> _activateScene;
};

class SceneLoadDelegate::Builder {
 public:
  Builder() : _delegate(std::make_shared<SceneLoadDelegate>()) {}
  Builder& SetAllowSceneActivation(bool allow) {
    _delegate->SetAllowSceneActivation(allow);
    return *this;
  }
  // The two transitions exclude each other: the last one switched on wins.
  Builder& SetUseActivationTransition(bool use) {
    _delegate->SetUseActivationTransition(use);
    // Only switching on affects the other flag. Passing false to both setters therefore gives a
    // load without any fade.
    if (use) _delegate->SetUseLoadTransition(false);
    return *this;
  }
  Builder& SetUseLoadTransition(bool use) {
    _delegate->SetUseLoadTransition(use);
    if (use) _delegate->SetUseActivationTransition(false);
    return *this;
  }
  Builder& SetOnLoadingComplete(std::function<void()> action) {
    _delegate->OnLoadingComplete = std::move(action);
    return *this;
  }
  Builder& SetOnProgressUpdated(std::function<void(float)> action) {
    _delegate->OnProgressUpdated = std::move(action);
    return *this;
  }
  // Hands out the same object on every call, and setters used on this Builder afterwards still
  // change it.
  std::shared_ptr<SceneLoadDelegate> Build() { return _delegate; }

 private:
  std::shared_ptr<SceneLoadDelegate> _delegate;
};

inline SceneLoadDelegate::Builder SceneLoadDelegate::NewBuilder() { return Builder(); }
