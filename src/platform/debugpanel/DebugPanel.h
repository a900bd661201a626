#pragma once
// The debug options panel: a Dear ImGui window over the game that lists the options registry by
// category (checkboxes, number and text fields committed with Enter, lists for enumerations,
// buttons for actions). F1 opens and closes it where it is available, which by default is in
// development builds. While the pointer is on the panel the canvases get no pointer input.
//
// In a window ImGui takes the window's SDL events and draws over the whole window; headless it takes
// the engine's pointer (synthetic in tests) and draws into screenshots over the simulated screen.
// The ImGui context is made the first time the panel opens, so runs that never open it pay nothing.
//
//   auto& options = DebugPanel::current()->options();
//   options.AddAction("Utilities", "ClearStoredData", [] { ... });
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/debugpanel/OptionsRegistry.h"
#include "platform/render/Geometry.h"

struct ImGuiContext;
union SDL_Event;

namespace platform {
class Presentation;
namespace render {
class RenderBackend;
}
}  // namespace platform

namespace platform::debugpanel {

class DebugPanel {
 public:
  explicit DebugPanel(Presentation& presentation);
  ~DebugPanel();
  DebugPanel(const DebugPanel&) = delete;
  DebugPanel& operator=(const DebugPanel&) = delete;

  // The presentation's panel, or nullptr when there is no presentation.
  static DebugPanel* current();

  OptionsRegistry& options() { return options_; }
  const std::string& title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }

  // Whether F1 opens it.
  bool available() const { return available_; }
  void SetAvailable(bool available) { available_ = available; }

  bool isOpen() const { return open_; }
  // Opening makes the ImGui context on first use; false (with an error line) when it cannot.
  bool Open();
  void Close() { open_ = false; }
  void Toggle();

  // The panel held the pointer this frame (the canvases did not get it).
  bool capturedPointerThisFrame() const { return captured_; }
  // Frames the panel has drawn into the output (tests look at this).
  std::uint64_t framesDrawn() const { return framesDrawn_; }
  // Where an option's widget was in the last frame built, in the simulated screen's pixels (origin
  // bottom-left, as the pointer speaks); nullopt for an option not shown then. A bot or a test taps
  // there to use the panel by input.
  std::optional<Rect> OptionScreenRect(std::string_view category, std::string_view name) const;

 private:
  bool OnPointerDispatch();
  void OnSdlEvent(const SDL_Event& e);
  void OnAfterDraw(render::RenderBackend& backend);
  void ReleaseRenderer();
  bool MakeContext();
  void DestroyContext();
  void BuildFrame(bool takeInput);
  void PrepareDisplayAndInput(bool takeInput);
  void ApplyScale(float scale);
  void DrawWindow();
  void DrawOption(const Option& option);

  Presentation& presentation_;
  OptionsRegistry options_;
  std::map<std::string, Rect, std::less<>> optionRects_;  // "category/name
  std::string title_ = "Debug options";
  int hooks_[4] = {0, 0, 0, 0};
  ImGuiContext* context_ = nullptr;
  bool platformBackend_ = false;
  bool rendererAttached_ = false;
  std::uint64_t rendererGeneration_ = 0;
  bool available_ = false;
  bool open_ = false;
  bool captured_ = false;
  float appliedScale_ = 0;
  std::uint64_t framesDrawn_ = 0;
  // A change asked for by a widget, applied once the window is built (it may re-register options).
  std::function<void()> pendingChange_;
};

}  // namespace platform::debugpanel
