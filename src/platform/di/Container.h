#pragma once
// Dependency injection: containers with a parent chain. Instances are bound as they are; singles
// are created eagerly when installation ends, in registration order, with their constructor
// arguments resolved; OnInject methods receive their parameters from the container.
//
// A container destroys what it owns in the reverse order of creation: owned instances count as
// created when they are bound, singles when they are made. A service therefore outlives every
// service built on it and may still use its dependencies in its destructor.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/base/TypeName.h"
#include "platform/di/Inject.h"

namespace platform::di {

// A binding's key: the mangled name of the pointer type, compared as text. A pointer to a class
// that a file only declares gets a type_info of that file's own, so C++ libraries that compare
// type_infos by address (libc++, as on the web and on Android) would see one type per file.
using TypeKey = std::string;

class ResolveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Container {
 public:
  explicit Container(Container* parent = nullptr);
  ~Container();
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  Container* parent() const { return parent_; }

  // Binds an existing object; the container does not own it.
  template <class T>
  void BindInstance(T* instance);
  // Binds an object the container owns.
  template <class T>
  void BindInstance(std::unique_ptr<T> instance);
  // Binds T, created when installation ends as new T(Resolve<Deps>()...).
  template <class T, class... Deps>
  void BindSingle();
  // Binds T, created when installation ends by a factory.
  template <class T>
  void BindSingle(std::function<std::unique_ptr<T>(Container&)> factory);
  // Resolving Interface yields the object bound as Implementation.
  template <class Interface, class Implementation>
  void BindAlias();

  // Creates every single not created yet, in registration order.
  void FinishInstall();

  // Throws ResolveError naming the type when neither this container nor a parent binds it.
  template <class T>
  T* Resolve();
  // Yields nullptr instead.
  template <class T>
  T* TryResolve();

  template <class T>
  void Inject(T* object) {
    InjectInto(object, *this);
  }

  bool HasBinding(const TypeKey& type) const;

 private:
  struct Binding {
    TypeKey type;
    std::string typeName;
    void* instance = nullptr;
    std::function<std::shared_ptr<void>(Container&)> factory;
    bool creating = false;
  };

  Binding* FindLocal(const TypeKey& type);
  void* ResolveRaw(const TypeKey& type, const std::string& typeName, bool required);
  void Create(Binding& binding);
  void Add(Binding binding);

  Container* parent_;
  std::vector<std::unique_ptr<Binding>> bindings_;
  std::unordered_map<TypeKey, Binding*> byType_;
  // The sole owners of what this container made or was given, oldest first.
  std::vector<std::shared_ptr<void>> creationOrder_;
};

// Bindings are keyed by the pointer type, so that a type only declared where OnInject names it can
// still be resolved.
template <class T>
const TypeKey& KeyOf() {
  static const TypeKey key = typeid(T*).name();
  return key;
}
template <class T>
std::string NameOf() {
  std::string name = TypeName<T*>();
  if (!name.empty() && name.back() == '*') name.pop_back();
  return name;
}

// The project-wide container that every scene container has as its parent.
Container& ProjectContainer();
void ResetProjectContainer();

// --- templates ------------------------------------------------------------------------------------

template <class T>
void Container::BindInstance(T* instance) {
  Binding b{KeyOf<T>(), NameOf<T>()};
  b.instance = instance;
  Add(std::move(b));
}

template <class T>
void Container::BindInstance(std::unique_ptr<T> instance) {
  Binding b{KeyOf<T>(), NameOf<T>()};
  b.instance = instance.get();
  creationOrder_.push_back(std::shared_ptr<T>(std::move(instance)));
  Add(std::move(b));
}

template <class T, class... Deps>
void Container::BindSingle() {
  Binding b{KeyOf<T>(), NameOf<T>()};
  b.factory = [](Container& c) -> std::shared_ptr<void> { return std::make_shared<T>(c.Resolve<Deps>()...); };
  Add(std::move(b));
}

template <class T>
void Container::BindSingle(std::function<std::unique_ptr<T>(Container&)> factory) {
  Binding b{KeyOf<T>(), NameOf<T>()};
  b.factory = [factory = std::move(factory)](Container& c) -> std::shared_ptr<void> {
    return std::shared_ptr<T>(factory(c));
  };
  Add(std::move(b));
}

template <class Interface, class Implementation>
void Container::BindAlias() {
  Binding b{KeyOf<Interface>(), NameOf<Interface>()};
  b.factory = [](Container& c) -> std::shared_ptr<void> {
    Interface* target = c.Resolve<Implementation>();
    return std::shared_ptr<void>(std::shared_ptr<void>{}, target);  // non-owning
  };
  Add(std::move(b));
}

template <class T>
T* Container::Resolve() {
  return static_cast<T*>(ResolveRaw(KeyOf<T>(), NameOf<T>(), true));
}

template <class T>
T* Container::TryResolve() {
  return static_cast<T*>(ResolveRaw(KeyOf<T>(), NameOf<T>(), false));
}

namespace detail {
template <class P>
struct Argument;
template <class T>
struct Argument<T*> {
  static T* From(Container& container) { return container.Resolve<T>(); }
};
template <class T>
struct Argument<Optional<T>> {
  static Optional<T> From(Container& container) { return Optional<T>{container.TryResolve<T>()}; }
};

template <class Obj, class C, class... Args>
void CallInject(Obj* object, void (C::*method)(Args...), Container& container) {
  (object->*method)(Argument<std::decay_t<Args>>::From(container)...);
}
}  // namespace detail

template <class T>
void InjectInto(T* object, Container& container) {
  if constexpr (HasOnInject<T>) detail::CallInject(object, &T::OnInject, container);
}

}  // namespace platform::di
