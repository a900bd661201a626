#pragma once
// The base of everything that lives in a scene, and the weak reference that reads as empty once
// its object is destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace platform {

class Object;

namespace detail {
// Stops the program with a message naming the type: an ObjectRef was dereferenced while empty or
// after its object was destroyed.
[[noreturn]] void DeadObjectRefDereferenced(const std::type_info& type, bool wasSet);
}  // namespace detail

// Shared by an object and every reference to it; cleared when the object is destroyed.
struct Liveness {
  Object* object = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::uint64_t instanceId() const { return instanceId_; }

  // True once Destroy has been asked for; the object stays usable until the end of the frame.
  bool IsDestroyPending() const { return destroyPending_; }

  const std::shared_ptr<Liveness>& liveness() const { return liveness_; }

 protected:
  friend class World;
  std::string name_;
  bool destroyPending_ = false;

 private:
  std::uint64_t instanceId_;
  std::shared_ptr<Liveness> liveness_;
};

// A weak handle: get() yields nullptr once the object has been destroyed. Test it (if (ref), or
// get()) before use: in a debug build, -> and * on an empty or dead reference stop the program
// with a message naming the type; in a release build they yield what get() yields.
template <class T>
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}
  ObjectRef(T* object) { Reset(object); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ObjectRef(const ObjectRef<U>& other) {
    Reset(other.get());
  }

  void Reset(T* object = nullptr) {
    if (!object) {
      ptr_ = nullptr;
      liveness_.reset();
      return;
    }
    ptr_ = object;
    liveness_ = LivenessOf(object);
  }

  T* get() const { return (liveness_ && liveness_->object) ? ptr_ : nullptr; }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* Checked() const {
#ifndef NDEBUG
    if (!get()) detail::DeadObjectRefDereferenced(typeid(T), liveness_ != nullptr);
#endif
    return get();
  }

  template <class U>
  static std::shared_ptr<Liveness> LivenessOf(U* object) {
    if constexpr (std::is_base_of_v<Object, U>) {
      return object->liveness();
    } else {
      // Interfaces implemented by objects: find the object through a dynamic cast.
      auto* o = dynamic_cast<Object*>(object);
      return o ? o->liveness() : std::make_shared<Liveness>(Liveness{nullptr});
    }
  }

  T* ptr_ = nullptr;
  std::shared_ptr<Liveness> liveness_;
};

}  // namespace platform
