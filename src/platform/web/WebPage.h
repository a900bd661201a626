#pragma once
// The page a web build runs in: what the engine asks of it. Only the web build has these.
//
// The data folder lives on the browser's IndexedDB: the page reads it back before the program starts
// (so the store opens on what the last visit left) and writes it back after each frame that changed
// it, when the page is hidden and when the run ends.
#include <string>

namespace platform::web {

// Something under the data folder changed (a store commit): written back to IndexedDB soon, one
// write at a time, a later change waiting for the running write.
void DataFolderChanged();

// The frame loop ended (the program quit): the store is closed and the data folder written back.
void RunEnded();

// Vibrates the phone for `milliseconds` where the browser can (navigator.vibrate); otherwise nothing.
void Vibrate(int milliseconds);

// Opens an address in a new tab of the browser; false when the browser refused (a pop-up blocker).
bool OpenInNewTab(const std::string& url);

// Hands the engine the page's ways of doing what it declares hooks for: addresses open in a new tab
// (device), scripted gestures become real touches when the page asked for it (input).
void InstallHooks();

}  // namespace platform::web
