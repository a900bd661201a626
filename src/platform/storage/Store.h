#pragma once
// The process-wide key-value store. The App opens it at start with the data folder, commits it at the
// end of every frame and closes it at a clean exit.
#include <filesystem>

#include "platform/storage/KeyValueStore.h"

namespace platform {

// The open store. Before OpenStore it is an in-memory store whose values do not persist, and its
// first use writes an error line. Do not keep the reference across OpenStore or CloseStore.
KeyValueStore& Store();

// Opens `dataFolder`/store.db as the process-wide store, closing (and flushing) any previous one.
void OpenStore(const std::filesystem::path& dataFolder);

// Opens a store that keeps its values in memory for the run, when there is no folder to keep them in.
void OpenStoreInMemory();

// Flushes and closes the store; later uses get an in-memory store again.
void CloseStore();

}  // namespace platform
