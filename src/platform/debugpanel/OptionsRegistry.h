#pragma once
// What the debug panel shows: an options object's properties and actions, each with a category and
// a name, listed by category in the order the categories first appear and, inside one, in the order
// of registration. A property is read through its getter every time it is shown and written through
// its setter when the panel (or code going through the registry) changes it; a property without a
// setter is shown read-only.
//
//   OptionsRegistry& options = DebugPanel::current()->options();
//   options.AddFloat("Game", "MoneyAmount", [] { return Money(); }, [](float v) { SetMoney(v); });
//   options.AddEnum("Episode", "episode", {"Chinese", "Drinks"}, [] { return int(episode); },
//                   [](int i) { episode = Episode(i); });
//   options.AddAction("Mediation", "Mediation", [] { OpenMediation(); }, "Show Mediation");
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::debugpanel {

template <class T>
struct Property {
  std::function<T()> get;
  std::function<void(T)> set;  // empty: read-only
};

// An enumeration shown as a list of its value names; get and set speak in indices into names.
struct EnumProperty {
  std::vector<std::string> names;
  std::function<int()> get;
  std::function<void(int)> set;
};

struct Action {
  std::function<void()> run;
};

using OptionAccess = std::variant<Property<bool>, Property<int>, Property<float>, Property<std::string>, EnumProperty,
                                  Action>;

// A value going in or out of a property. Enumerations answer their index; they take an index or a
// value name.
using OptionValue = std::variant<bool, int, float, std::string>;

struct Option {
  std::string category;
  std::string name;
  std::string label;  // what the panel shows; the name unless registered otherwise
  OptionAccess access;

  bool isAction() const { return std::holds_alternative<Action>(access); }
  bool readOnly() const;
};

class OptionsRegistry {
 public:
  // Registering a category and name that exist replaces that option in its place.
  void AddBool(std::string category, std::string name, std::function<bool()> get, std::function<void(bool)> set = {},
               std::string label = {});
  void AddInt(std::string category, std::string name, std::function<int()> get, std::function<void(int)> set = {},
              std::string label = {});
  void AddFloat(std::string category, std::string name, std::function<float()> get,
                std::function<void(float)> set = {}, std::string label = {});
  void AddString(std::string category, std::string name, std::function<std::string()> get,
                 std::function<void(std::string)> set = {}, std::string label = {});
  void AddEnum(std::string category, std::string name, std::vector<std::string> valueNames, std::function<int()> get,
               std::function<void(int)> set = {}, std::string label = {});
  void AddAction(std::string category, std::string name, std::function<void()> run, std::string label = {});

  bool Remove(std::string_view category, std::string_view name);
  void Clear() { options_.clear(); }

  const std::vector<Option>& options() const { return options_; }
  bool empty() const { return options_.empty(); }
  // Categories in the order they first appear.
  std::vector<std::string> Categories() const;
  // One category's options in registration order.
  std::vector<const Option*> InCategory(std::string_view category) const;
  const Option* Find(std::string_view category, std::string_view name) const;

  // As the panel does it. Each answers false, with one warning line, for an unknown option, a value
  // of the wrong kind, an enumeration index or name out of its list, or a read-only property.
  bool Set(std::string_view category, std::string_view name, const OptionValue& value);
  std::optional<OptionValue> Get(std::string_view category, std::string_view name) const;
  bool Run(std::string_view category, std::string_view name);

 private:
  void Add(std::string category, std::string name, std::string label, OptionAccess access);

  std::vector<Option> options_;
};

}  // namespace platform::debugpanel
