/*
 * Carries one finding from start to start as the mere presence of a file: RememberProcessorGl
 * writes it, and UseRememberedSoftwareRenderer turns it into SDL hints.
 */
#include "platform/window/RendererMemo.h"

#include <SDL.h>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "platform/device/DataFolder.h"
#include "platform/log/Log.h"

namespace platform::window {
namespace {

constexpr const char* kMemoName = "software-renderer";

std::filesystem::path MemoFile() { return device::DataFolder() / kMemoName; }

}  // namespace

bool UseRememberedSoftwareRenderer() {
  // The hint set below counts here too, so a second call in the same run returns false.
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return false;  // the operator chose already
  if (device::DataFolderCheck().access == device::FolderAccess::Unusable) return false;
  std::error_code ec;
  // The text is never read, so even an empty file counts; with `ec`, a failed lookup gives false
  // instead of throwing.
  if (!std::filesystem::is_regular_file(MemoFile(), ec)) return false;
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  log::Info(fmt::format("Renderer: OpenGL ran on the processor at an earlier start; drawing in software "
                        "(delete {} to look again)",
                        MemoFile().string()));
  return true;
}

void RememberProcessorGl() {
  if (device::DataFolderCheck().access != device::FolderAccess::Writable) return;
  // Truncating keeps the memo at one line however often it is written.
  std::ofstream out(MemoFile(), std::ios::trunc);
  out << "OpenGL runs on the processor on this machine: the game draws with SDL's software renderer.\n";
  // A failed open also ends up here, as it leaves the stream in a failed state.
  if (!out) log::Warning(fmt::format("Renderer: cannot write {}", MemoFile().string()));
}

}  // namespace platform::window
