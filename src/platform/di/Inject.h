#pragma once
// Method injection: a type that declares OnInject(A*, B*, ...) receives its collaborators from a container;
// a parameter written di::Optional<T> stays empty where nothing binds T.
#include <type_traits>

namespace platform {
class Component;
namespace di {
class Container;

// An OnInject parameter for a service the scene may lack: empty when nothing binds T, where a plain
// T* parameter reports the missing binding.
template <class T>
struct Optional {
  T* service = nullptr;
  T* get() const { return service; }
};

}  // namespace di

template <class T>
concept HasOnInject = requires { &T::OnInject; };

namespace di {
template <class T>
void InjectInto(T* object, Container& container);
}

template <class T>
void InjectThunk(Component* component, di::Container& container) {
  di::InjectInto(static_cast<T*>(component), container);
}

}  // namespace platform
