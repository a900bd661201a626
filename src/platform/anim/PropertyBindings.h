#pragma once
// What animation clips can move: component types register named properties here, and a clip track
// names one as "path/to/child:Type.property.channel" ("Transform.localScale.x",
// "Body/Face:FaceAnimationFemale.Offset", "Image.color.a", "Child:GameObject.active").
//
//   PropertyBindings::RegisterFloatField<FaceAnimationFemale>("FaceAnimationFemale", "Offset",
//                                                             &FaceAnimationFemale::Offset);
//   PropertyBindings::RegisterColor<Image>("Image", "color", [](Image& i) { return i.color(); },
//                                          [](Image& i, Color c) { i.SetColor(c); });
//   PropertyBindings::RegisterString<Image>("Image", "sprite", ..., [](Image& i, const std::string& s) {...});
//
// Vector properties (Vec2, Vec3, Color) are read and written whole, once per frame, so a clip that
// moves only x of a rotation leaves y and z as they are. Discrete properties (bool, string) are
// written when the value the animator wants changes, not every frame: a sprite swap costs one load.
// A type's name is its own string, chosen by whoever registers it; the first registration of a name
// fixes its C++ type. Registration happens on the main thread, before the animators that use it bind.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace platform::anim {

enum class PropertyKind { Floats, Bool, String };

// Up to four float channels of one property (x y z, or r g b a).
struct FloatValues {
  std::array<float, 4> v{0, 0, 0, 0};
};

struct AnimatableProperty {
  std::string name;
  PropertyKind kind = PropertyKind::Floats;
  // Floats only: how many channels and their one-letter names; a one-channel property has no name.
  int channelCount = 1;
  std::array<char, 4> channelNames{0, 0, 0, 0};
  std::function<FloatValues(Component&)> getFloats;
  std::function<void(Component&, const FloatValues&)> setFloats;
  std::function<void(Component&, bool)> setBool;
  std::function<void(Component&, const std::string&)> setString;

  // The channel index for a letter, or -1.
  int ChannelOf(char letter) const;
};

// A track's address, split: "Body/Face:FaceAnimationFemale.Offset" -> path "Body/Face",
// type "FaceAnimationFemale", member "Offset".
struct BindingAddress {
  std::string path;
  std::string type;
  std::string member;
};
// False when the text has no type or no member.
bool ParseBindingAddress(std::string_view text, BindingAddress& out);

// A resolved address: the property and which of its channels (0 for one-channel and discrete).
struct ResolvedProperty {
  const AnimatableProperty* property = nullptr;
  int channel = 0;
};

class PropertyBindings {
 public:
  template <class T, class Get, class Set>
  static void RegisterFloat(std::string_view type, std::string_view property, Get get, Set set);
  template <class T>
  static void RegisterFloatField(std::string_view type, std::string_view property, float T::*field);
  template <class T, class Get, class Set>
  static void RegisterVec2(std::string_view type, std::string_view property, Get get, Set set);
  template <class T, class Get, class Set>
  static void RegisterVec3(std::string_view type, std::string_view property, Get get, Set set);
  template <class T, class Get, class Set>
  static void RegisterColor(std::string_view type, std::string_view property, Get get, Set set);
  template <class T, class Set>
  static void RegisterBool(std::string_view type, std::string_view property, Set set);
  template <class T, class Set>
  static void RegisterString(std::string_view type, std::string_view property, Set set);

  // The property a member text names: "localScale.x" -> (localScale, 0), "Offset" -> (Offset, 0).
  static ResolvedProperty Resolve(std::string_view type, std::string_view member);
  // The component of a registered type on an object, or nullptr.
  static Component* FindTarget(std::string_view type, GameObject& object);
  static bool HasType(std::string_view type);

  // The untyped registration the templates use.
  static void Register(std::string_view type, std::type_index cppType, std::function<Component*(GameObject&)> find,
                       AnimatableProperty property);
};

// --- templates ---------------------------------------------------------------------------------

namespace detail {
template <class T>
std::function<Component*(GameObject&)> Finder() {
  return [](GameObject& go) -> Component* { return go.GetComponent<T>(); };
}
template <class T, class Get, class Set, class Value>
void RegisterVector(std::string_view type, std::string_view property, int count, std::array<char, 4> names, Get get,
                    Set set, FloatValues (*toValues)(const Value&), Value (*fromValues)(const FloatValues&)) {
  AnimatableProperty p;
  p.name = std::string(property);
  p.kind = PropertyKind::Floats;
  p.channelCount = count;
  p.channelNames = names;
  p.getFloats = [get, toValues](Component& c) { return toValues(get(static_cast<T&>(c))); };
  p.setFloats = [set, fromValues](Component& c, const FloatValues& v) { set(static_cast<T&>(c), fromValues(v)); };
  PropertyBindings::Register(type, typeid(T), Finder<T>(), std::move(p));
}
inline FloatValues FromFloat(const float& f) { return {{f, 0, 0, 0}}; }
inline float ToFloat(const FloatValues& v) { return v.v[0]; }
inline FloatValues FromVec2(const Vec2& a) { return {{a.x, a.y, 0, 0}}; }
inline Vec2 ToVec2(const FloatValues& v) { return {v.v[0], v.v[1]}; }
inline FloatValues FromVec3(const Vec3& a) { return {{a.x, a.y, a.z, 0}}; }
inline Vec3 ToVec3(const FloatValues& v) { return {v.v[0], v.v[1], v.v[2]}; }
inline FloatValues FromColor(const Color& c) { return {{c.r, c.g, c.b, c.a}}; }
inline Color ToColor(const FloatValues& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }
}  // namespace detail

template <class T, class Get, class Set>
void PropertyBindings::RegisterFloat(std::string_view type, std::string_view property, Get get, Set set) {
  detail::RegisterVector<T, Get, Set, float>(type, property, 1, {0, 0, 0, 0}, std::move(get), std::move(set),
                                             &detail::FromFloat, &detail::ToFloat);
}

template <class T>
void PropertyBindings::RegisterFloatField(std::string_view type, std::string_view property, float T::*field) {
  RegisterFloat<T>(
      type, property, [field](T& t) { return t.*field; }, [field](T& t, float v) { t.*field = v; });
}

template <class T, class Get, class Set>
void PropertyBindings::RegisterVec2(std::string_view type, std::string_view property, Get get, Set set) {
  detail::RegisterVector<T, Get, Set, Vec2>(type, property, 2, {'x', 'y', 0, 0}, std::move(get), std::move(set),
                                            &detail::FromVec2, &detail::ToVec2);
}

template <class T, class Get, class Set>
void PropertyBindings::RegisterVec3(std::string_view type, std::string_view property, Get get, Set set) {
  detail::RegisterVector<T, Get, Set, Vec3>(type, property, 3, {'x', 'y', 'z', 0}, std::move(get), std::move(set),
                                            &detail::FromVec3, &detail::ToVec3);
}

template <class T, class Get, class Set>
void PropertyBindings::RegisterColor(std::string_view type, std::string_view property, Get get, Set set) {
  detail::RegisterVector<T, Get, Set, Color>(type, property, 4, {'r', 'g', 'b', 'a'}, std::move(get), std::move(set),
                                             &detail::FromColor, &detail::ToColor);
}

template <class T, class Set>
void PropertyBindings::RegisterBool(std::string_view type, std::string_view property, Set set) {
  AnimatableProperty p;
  p.name = std::string(property);
  p.kind = PropertyKind::Bool;
  p.setBool = [set](Component& c, bool v) { set(static_cast<T&>(c), v); };
  Register(type, typeid(T), detail::Finder<T>(), std::move(p));
}

template <class T, class Set>
void PropertyBindings::RegisterString(std::string_view type, std::string_view property, Set set) {
  AnimatableProperty p;
  p.name = std::string(property);
  p.kind = PropertyKind::String;
  p.setString = [set](Component& c, const std::string& v) { set(static_cast<T&>(c), v); };
  Register(type, typeid(T), detail::Finder<T>(), std::move(p));
}

}  // namespace platform::anim
