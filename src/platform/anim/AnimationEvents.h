#pragma once
// Named operations that animation clips call. A component type registers the operations its clips
// may name; a clip event then calls that operation on every component of the animator's object that
// has it, passing the event's string, int or float argument, whichever the operation takes.
//
//   AnimationEvents::Register<CharacterController>("ContactedPackage", &CharacterController::ContactedPackage);
//   AnimationEvents::Register<CharacterController>("PlayFaceAnim", &CharacterController::PlayFaceAnim);
//
// Registration happens on the main thread; registering the same name for the same type again
// replaces the operation.
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/GameObject.h"

namespace platform::anim {

// The arguments a clip event carries; the receiving operation takes one of them, or none.
struct AnimationEventArgs {
  std::string stringParameter;
  int intParameter = 0;
  float floatParameter = 0;
};

class AnimationEvents {
 public:
  template <class T>
  static void Register(std::string_view name, void (T::*operation)());
  template <class T>
  static void Register(std::string_view name, void (T::*operation)(std::string));
  template <class T>
  static void Register(std::string_view name, void (T::*operation)(const std::string&));
  template <class T>
  static void Register(std::string_view name, void (T::*operation)(std::string_view));
  template <class T>
  static void Register(std::string_view name, void (T::*operation)(int));
  template <class T>
  static void Register(std::string_view name, void (T::*operation)(float));

  // Calls `name` on each component of `object` whose type registered it; returns how many were
  // called. A component whose object is being destroyed is skipped.
  static int Invoke(GameObject& object, std::string_view name, const AnimationEventArgs& args);
  static bool IsRegistered(std::string_view name);

  // Calls the operation when the component is of the registering type; false otherwise.
  using Receiver = std::function<bool(Component&, const AnimationEventArgs&)>;
  static void Register(std::string_view name, std::type_index type, Receiver receiver);
};

template <class T>
void AnimationEvents::Register(std::string_view name, void (T::*operation)()) {
  Register(name, typeid(T), [operation](Component& c, const AnimationEventArgs&) {
    auto* t = ComponentCast<T>(&c);
    if (t) (t->*operation)();
    return t != nullptr;
  });
}

template <class T>
void AnimationEvents::Register(std::string_view name, void (T::*operation)(std::string)) {
  Register(name, typeid(T), [operation](Component& c, const AnimationEventArgs& a) {
    auto* t = ComponentCast<T>(&c);
    if (t) (t->*operation)(a.stringParameter);
    return t != nullptr;
  });
}

template <class T>
void AnimationEvents::Register(std::string_view name, void (T::*operation)(const std::string&)) {
  Register(name, typeid(T), [operation](Component& c, const AnimationEventArgs& a) {
    auto* t = ComponentCast<T>(&c);
    if (t) (t->*operation)(a.stringParameter);
    return t != nullptr;
  });
}

template <class T>
void AnimationEvents::Register(std::string_view name, void (T::*operation)(std::string_view)) {
  Register(name, typeid(T), [operation](Component& c, const AnimationEventArgs& a) {
    auto* t = ComponentCast<T>(&c);
    if (t) (t->*operation)(a.stringParameter);
    return t != nullptr;
  });
}

template <class T>
void AnimationEvents::Register(std::string_view name, void (T::*operation)(int)) {
  Register(name, typeid(T), [operation](Component& c, const AnimationEventArgs& a) {
    auto* t = ComponentCast<T>(&c);
    if (t) (t->*operation)(a.intParameter);
    return t != nullptr;
  });
}

template <class T>
void AnimationEvents::Register(std::string_view name, void (T::*operation)(float)) {
  Register(name, typeid(T), [operation](Component& c, const AnimationEventArgs& a) {
    auto* t = ComponentCast<T>(&c);
    if (t) (t->*operation)(a.floatParameter);
    return t != nullptr;
  });
}

}  // namespace platform::anim
