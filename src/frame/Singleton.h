#pragma once
// A component base with one instance per type: the first one created (or found) is kept, and any
// later one destroys its own object. Derived classes that override Awake call Singleton<T>::Awake.
#include <string>

#include "platform/core/GameObject.h"

template <class T>
class Singleton : public platform::Component {
 public:
  static T* Instance() {
    if (!m_instance) {
      T* found = platform::FindObjectOfType<T>();
      if (!found) found = platform::GameObject::Create(ShortTypeName())->template AddComponent<T>();
      m_instance = found;
    }
    return m_instance.get();
  }

  void Awake() override {
    if (m_instance && m_instance.get() != this) {
      platform::Destroy(gameObject());
      return;
    }
    m_instance = static_cast<T*>(this);
  }

 private:
  // The type's own name, without namespaces or template arguments.
  static std::string ShortTypeName() {
    std::string name = platform::TypeName<T>();
    if (auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
    if (auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
  }

  static inline platform::ObjectRef<T> m_instance;
};
