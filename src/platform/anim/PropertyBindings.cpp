/*
 * Keeps one process-wide table from type name to a component finder and that type's animatable
 * properties, and turns track addresses into entries of it. ParseBindingAddress splits the text,
 * Resolve maps type and member to a property and channel, and FindTarget gets the component to
 * apply it to. The built-in Transform and GameObject entries are added on the first registration
 * or lookup. Nothing here locks the table.
 */
#include "platform/anim/PropertyBindings.h"

#include <deque>
#include <fmt/format.h>
#include <map>

#include "platform/log/Log.h"

namespace platform::anim {
namespace {

struct TypeEntry {
  std::type_index cppType;
  std::function<Component*(GameObject&)> find;
  // A deque keeps the addresses animators hold while more properties are registered.
  std::deque<AnimatableProperty> properties;
};

// A function-local static exists from its first use, so registrations can run during static
// initialisation. The transparent comparator lets lookups use a string_view without building a
// string.
std::map<std::string, TypeEntry, std::less<>>& Types() {
  static std::map<std::string, TypeEntry, std::less<>> types;
  return types;
}

bool builtinsRegistered = false;

// Both names find a Transform, so anything added later under "GameObject" must be registered for
// Transform too, or Register refuses it.
void RegisterBuiltins() {
  PropertyBindings::RegisterVec3<Transform>(
      "Transform", "localPosition", [](Transform& t) { return t.localPosition(); },
      [](Transform& t, Vec3 v) { t.SetLocalPosition(v); });
  PropertyBindings::RegisterVec3<Transform>(
      "Transform", "localEulerAngles", [](Transform& t) { return t.localEulerAngles(); },
      [](Transform& t, Vec3 v) { t.SetLocalEulerAngles(v); });
  PropertyBindings::RegisterVec3<Transform>(
      "Transform", "localScale", [](Transform& t) { return t.localScale(); },
      [](Transform& t, Vec3 v) { t.SetLocalScale(v); });
  // The object itself: every object has a transform, so that is where its activity is reached.
  PropertyBindings::RegisterBool<Transform>("GameObject", "active",
                                            [](Transform& t, bool v) { t.gameObject()->SetActive(v); });
}

void EnsureBuiltins() {
  if (builtinsRegistered) return;
  // Set before the call because each registration comes back through Register into this function;
  // set afterwards, it would recurse without end.
  builtinsRegistered = true;
  RegisterBuiltins();
}

const TypeEntry* FindType(std::string_view type) {
  EnsureBuiltins();
  auto& types = Types();
  auto it = types.find(type);
  return it == types.end() ? nullptr : &it->second;
}

const AnimatableProperty* FindProperty(const TypeEntry& entry, std::string_view name) {
  for (const auto& p : entry.properties)
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace

int AnimatableProperty::ChannelOf(char letter) const {
  for (int i = 0; i < channelCount; ++i)
    if (channelNames[static_cast<size_t>(i)] == letter) return i;
  return -1;
}

bool ParseBindingAddress(std::string_view text, BindingAddress& out) {
  // The last colon ends the path and the first dot after it ends the type, so
  // "Transform.localScale.x" gives an empty path, type "Transform" and member "localScale.x".
  size_t colon = text.rfind(':');
  std::string_view path = colon == std::string_view::npos ? std::string_view{} : text.substr(0, colon);
  std::string_view rest = colon == std::string_view::npos ? text : text.substr(colon + 1);
  size_t dot = rest.find('.');
  // Rejects a missing dot, an empty type and an empty member before `out` is touched.
  if (dot == std::string_view::npos || dot == 0 || dot + 1 >= rest.size()) return false;
  out.path = std::string(path);
  out.type = std::string(rest.substr(0, dot));
  out.member = std::string(rest.substr(dot + 1));
  return true;
}

void PropertyBindings::Register(std::string_view type, std::type_index cppType,
                                std::function<Component*(GameObject&)> find, AnimatableProperty property) {
  EnsureBuiltins();
  auto& types = Types();
  auto it = types.find(type);
  if (it == types.end()) {
    // Only the first registration's finder is kept; later ones for the same C++ type add just
    // their property.
    it = types.emplace(std::string(type), TypeEntry{cppType, std::move(find), {}}).first;
  } else if (it->second.cppType != cppType) {
    log::Error(fmt::format("PropertyBindings: \"{}\" is already registered for another component type; "
                           "\"{}\" is not registered",
                           type, property.name));
    return;
  }
  for (auto& existing : it->second.properties)
    if (existing.name == property.name) {
      // Overwriting in place keeps the property's address, so pointers handed out by Resolve see
      // the new accessors.
      existing = std::move(property);
      return;
    }
  it->second.properties.push_back(std::move(property));
}

ResolvedProperty PropertyBindings::Resolve(std::string_view type, std::string_view member) {
  const TypeEntry* entry = FindType(type);
  if (!entry) return {};
  // The full name is tried first, so a property whose own name contains a dot wins over reading
  // its end as a channel.
  if (const AnimatableProperty* whole = FindProperty(*entry, member)) {
    // A vector property named without a channel means its first channel only for one-channel ones.
    if (whole->kind != PropertyKind::Floats || whole->channelCount == 1) return {whole, 0};
    return {};
  }
  size_t dot = member.rfind('.');
  // Exactly one letter must follow the last dot: in "localScale.x" the dot is at 10 and the size
  // is 12.
  if (dot == std::string_view::npos || dot + 2 != member.size()) return {};
  const AnimatableProperty* vector = FindProperty(*entry, member.substr(0, dot));
  if (!vector || vector->kind != PropertyKind::Floats) return {};
  int channel = vector->ChannelOf(member[dot + 1]);
  if (channel < 0) return {};
  return {vector, channel};
}

Component* PropertyBindings::FindTarget(std::string_view type, GameObject& object) {
  const TypeEntry* entry = FindType(type);
  return entry ? entry->find(object) : nullptr;
}

bool PropertyBindings::HasType(std::string_view type) { return FindType(type) != nullptr; }

}  // namespace platform::anim
