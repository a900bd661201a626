#pragma once
// Readable type names for messages ("LevelManager", "platform::Transform").
#include <string>
#include <typeinfo>

namespace platform {

std::string Demangle(const char* mangled);

template <class T>
std::string TypeName() {
  return Demangle(typeid(T).name());
}

}  // namespace platform
