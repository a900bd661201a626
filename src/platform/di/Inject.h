#pragma once
// Method injection: a type that declares OnInject(A*, B*, ...) receives its collaborators from a container.
#include <type_traits>

namespace platform {
class Component;
namespace di {
class Container;
}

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
