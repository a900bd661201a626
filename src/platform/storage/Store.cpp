/*
 * Keeps one store in a function-local static and hands out references to it. The open and close
 * calls replace or drop that object, and Store() creates an in-memory one whenever none is held.
 */
#include "platform/storage/Store.h"

#include <memory>

#include "platform/log/Log.h"

namespace platform {
namespace {

struct StoreState {
  std::unique_ptr<KeyValueStore> store;
  bool opened = false;
  bool warnedUnopened = false;
};

StoreState& State() {
  static StoreState state;
  return state;
}

}  // namespace

KeyValueStore& Store() {
  auto& state = State();
  if (!state.store) state.store = KeyValueStore::InMemory();
  // The warning flag outlives CloseStore, so the error is written once per process.
  if (!state.opened && !state.warnedUnopened) {
    state.warnedUnopened = true;
    log::Error("Key-value store: used before it was opened; these values will not persist");
  }
  return *state.store;
}

void OpenStore(const std::filesystem::path& dataFolder) {
  auto& state = State();
  state.store.reset();
  state.store = KeyValueStore::Open(dataFolder / "store.db");
  state.opened = true;
}

void OpenStoreInMemory() {
  auto& state = State();
  state.store.reset();
  state.store = KeyValueStore::InMemory();
  state.opened = true;
}

void CloseStore() {
  auto& state = State();
  state.store.reset();
  state.opened = false;
}

}  // namespace platform
