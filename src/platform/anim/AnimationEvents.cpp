/*
 * Keeps one table, shared by the whole program, from an operation's name to the component types
 * that registered it, and calls a named operation on an object's components. A name holds one
 * entry per type in order of registration, and Invoke offers a component to those entries until
 * one accepts it.
 */
#include "platform/anim/AnimationEvents.h"

#include <deque>
#include <map>

namespace platform::anim {
namespace {

struct Entry {
  std::type_index type;
  AnimationEvents::Receiver receiver;
};

// A deque keeps a running receiver in place if another is registered while it runs.
std::map<std::string, std::deque<Entry>, std::less<>>& Operations() {
  static std::map<std::string, std::deque<Entry>, std::less<>> operations;
  return operations;
}

}  // namespace

void AnimationEvents::Register(std::string_view name, std::type_index type, Receiver receiver) {
  auto& list = Operations()[std::string(name)];
  for (auto& e : list)
    if (e.type == type) {
      e.receiver = std::move(receiver);
      return;
    }
  list.push_back({type, std::move(receiver)});
}

bool AnimationEvents::IsRegistered(std::string_view name) {
  auto& ops = Operations();
  return ops.find(name) != ops.end();
}

int AnimationEvents::Invoke(GameObject& object, std::string_view name, const AnimationEventArgs& args) {
  auto& ops = Operations();
  auto found = ops.find(name);
  if (found == ops.end()) return 0;
  const std::deque<Entry>& receivers = found->second;
  auto keepAlive = object.liveness();
  int called = 0;
  // By index: an operation may add components to the object.
  for (size_t i = 0; i < object.components().size(); ++i) {
    Component* component = object.components()[i].get();
    if (component->IsDestroyPending()) continue;
    // A component is called at most once, even when both its own type and a base type registered
    // the name: the entry registered first wins.
    for (size_t r = 0; r < receivers.size(); ++r) {
      if (receivers[r].receiver(*component, args)) {
        ++called;
        break;
      }
    }
    // The operation may have destroyed the object, and its component list must not be read after
    // that.
    if (!keepAlive->object) break;
  }
  return called;
}

}  // namespace platform::anim
