/*
 * Keeps the options in one list and reaches their values through the functions the game
 * registered, so it holds no values of its own. The Add methods wrap those functions in a typed
 * access object and hand it to Add, which keeps each category and name pair unique. Set, Get and
 * Run look the pair up and dispatch on the access type. A refused Set or Run logs a warning and
 * returns false. Callbacks may change the list, so Set and Run call copies of them.
 */
#include "platform/debugpanel/OptionsRegistry.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/log/Log.h"

namespace platform::debugpanel {
namespace {

// Joins lambdas into one visitor. A lambda naming a type exactly is preferred to a generic one,
// which lets Action and EnumProperty be singled out below.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Always returns false, so a caller can log and fail in one return statement.
bool Refuse(std::string_view category, std::string_view name, std::string_view why) {
  log::Warning(fmt::format("Debug options: {} / {}: {}", category, name, why));
  return false;
}

// An enumeration takes an index, or the name of one of its values.
std::optional<int> EnumIndex(const EnumProperty& e, const OptionValue& value) {
  // Stays -1 for an unknown name or a value that is neither an int nor a string, and the range
  // check then rejects it. With three names, indices 0 to 2 pass.
  int index = -1;
  if (const int* i = std::get_if<int>(&value)) index = *i;
  if (const std::string* s = std::get_if<std::string>(&value)) {
    auto it = std::find(e.names.begin(), e.names.end(), *s);
    if (it != e.names.end()) index = static_cast<int>(it - e.names.begin());
  }
  if (index < 0 || index >= static_cast<int>(e.names.size())) return std::nullopt;
  return index;
}

}  // namespace

// A property without a setter is read-only; an action has no setter to lack and never counts as
// read-only.
bool Option::readOnly() const {
  return std::visit(Overloaded{[](const Action&) { return false; },
                               [](const auto& property) { return !property.set; }},
                    access);
}

// Registering a pair again replaces the option in its old place, so the order seen by Categories
// and InCategory does not change.
void OptionsRegistry::Add(std::string category, std::string name, std::string label, OptionAccess access) {
  // Must run before name is moved into the option below.
  if (label.empty()) label = name;
  Option option{std::move(category), std::move(name), std::move(label), std::move(access)};
  for (Option& existing : options_)
    if (existing.category == option.category && existing.name == option.name) {
      existing = std::move(option);
      return;
    }
  options_.push_back(std::move(option));
}

// An empty set function makes the option read-only, here and in the other property adders.
void OptionsRegistry::AddBool(std::string category, std::string name, std::function<bool()> get,
                              std::function<void(bool)> set, std::string label) {
  Add(std::move(category), std::move(name), std::move(label), Property<bool>{std::move(get), std::move(set)});
}

void OptionsRegistry::AddInt(std::string category, std::string name, std::function<int()> get,
                             std::function<void(int)> set, std::string label) {
  Add(std::move(category), std::move(name), std::move(label), Property<int>{std::move(get), std::move(set)});
}

void OptionsRegistry::AddFloat(std::string category, std::string name, std::function<float()> get,
                               std::function<void(float)> set, std::string label) {
  Add(std::move(category), std::move(name), std::move(label), Property<float>{std::move(get), std::move(set)});
}

void OptionsRegistry::AddString(std::string category, std::string name, std::function<std::string()> get,
                                std::function<void(std::string)> set, std::string label) {
  Add(std::move(category), std::move(name), std::move(label),
      Property<std::string>{std::move(get), std::move(set)});
}

// The getter and setter work with an index into valueNames, not with the name itself.
void OptionsRegistry::AddEnum(std::string category, std::string name, std::vector<std::string> valueNames,
                              std::function<int()> get, std::function<void(int)> set, std::string label) {
  Add(std::move(category), std::move(name), std::move(label),
      EnumProperty{std::move(valueNames), std::move(get), std::move(set)});
}

void OptionsRegistry::AddAction(std::string category, std::string name, std::function<void()> run,
                                std::string label) {
  Add(std::move(category), std::move(name), std::move(label), Action{std::move(run)});
}

// Returns whether anything was removed; an unknown pair gives false without a warning.
bool OptionsRegistry::Remove(std::string_view category, std::string_view name) {
  return std::erase_if(options_, [&](const Option& o) { return o.category == category && o.name == name; }) > 0;
}

// Categories come in order of first registration: options in A, B, A give A, B. The names are
// copies and do not depend on the list afterwards.
std::vector<std::string> OptionsRegistry::Categories() const {
  std::vector<std::string> categories;
  for (const Option& o : options_)
    if (std::find(categories.begin(), categories.end(), o.category) == categories.end())
      categories.push_back(o.category);
  return categories;
}

// The pointers lead into options_ itself, so use them before the next Add or Remove; the panel
// defers its changes for this reason.
std::vector<const Option*> OptionsRegistry::InCategory(std::string_view category) const {
  std::vector<const Option*> found;
  for (const Option& o : options_)
    if (o.category == category) found.push_back(&o);
  return found;
}

const Option* OptionsRegistry::Find(std::string_view category, std::string_view name) const {
  for (const Option& o : options_)
    if (o.category == category && o.name == name) return &o;
  return nullptr;
}

// True means the setter was called, not that the game kept the value. The checks run from missing
// option to action to read-only, so the warning names the first that applies.
bool OptionsRegistry::Set(std::string_view category, std::string_view name, const OptionValue& value) {
  const Option* option = Find(category, name);
  if (!option) return Refuse(category, name, "no such option");
  if (option->isAction()) return Refuse(category, name, "an action has no value");
  if (option->readOnly()) return Refuse(category, name, "read-only");
  // The expected type is taken from the getter's return type without calling it, so this works for
  // an empty getter too.
  auto setPlain = [&](const auto& property) {
    using T = std::decay_t<decltype(property.get())>;
    // Kinds must match exactly, with no conversion: an int 1 given to a float property is refused.
    const T* v = std::get_if<T>(&value);
    if (!v) return Refuse(category, name, "a value of another kind");
    auto set = property.set;  // a copy: the setter may re-register the options
    set(*v);
    return true;
  };
  // std::visit needs a case for every alternative, so Action has one although actions were turned
  // away above.
  return std::visit(Overloaded{[&](const Action&) { return false; },
                               [&](const EnumProperty& e) {
                                 std::optional<int> index = EnumIndex(e, value);
                                 if (!index) return Refuse(category, name, "not one of its values");
                                 // Copied for the same reason as in setPlain: the call may replace
                                 // the option that e belongs to.
                                 auto set = e.set;
                                 set(*index);
                                 return true;
                               },
                               [&](const auto& property) { return setPlain(property); }},
                    option->access);
}

// Gives nullopt, without a warning, for an unknown option, an action or a property with no getter.
// An enumeration gives its index.
std::optional<OptionValue> OptionsRegistry::Get(std::string_view category, std::string_view name) const {
  const Option* option = Find(category, name);
  if (!option || option->isAction()) return std::nullopt;
  return std::visit(Overloaded{[](const Action&) { return std::optional<OptionValue>(); },
                               [](const auto& property) {
                                 if (!property.get) return std::optional<OptionValue>();
                                 return std::optional<OptionValue>(property.get());
                               }},
                    option->access);
}

// True means the action was found; one registered with an empty function is skipped and still
// gives true.
bool OptionsRegistry::Run(std::string_view category, std::string_view name) {
  const Option* option = Find(category, name);
  if (!option) return Refuse(category, name, "no such option");
  const Action* action = std::get_if<Action>(&option->access);
  if (!action) return Refuse(category, name, "not an action");
  // A copy: the action may re-register the options, and with them itself.
  std::function<void()> run = action->run;
  if (run) run();
  return true;
}

}  // namespace platform::debugpanel
