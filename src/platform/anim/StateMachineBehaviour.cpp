/*
 * Maps behaviour names to factories in one process-wide table, from which Create makes instances
 * by running the factory registered under the name.
 */
#include "platform/anim/StateMachineBehaviour.h"

#include <map>

namespace platform::anim {
namespace {
std::map<std::string, StateMachineBehaviours::Factory, std::less<>>& Factories() {
  static std::map<std::string, StateMachineBehaviours::Factory, std::less<>> factories;
  return factories;
}
}  // namespace

void StateMachineBehaviours::Register(std::string_view name, Factory factory) {
  // Registering a name again replaces its factory; instances already made are not affected.
  Factories()[std::string(name)] = std::move(factory);
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviours::Create(std::string_view name) {
  auto& factories = Factories();
  auto it = factories.find(name);
  return it == factories.end() ? nullptr : it->second();
}

}  // namespace platform::anim
