/*
 * Shows a list of registered options as a Dear ImGui window on top of the presented picture and
 * lets them be edited or run. The constructor hangs the panel on the presentation: SDL events feed
 * ImGui, the pointer gate handles the toggle key and builds the frame, the after-draw hook renders
 * it, and the loss hook lets go of the renderer. The context is made by the first successful open,
 * and each entry point makes it current only for its own scope. An edit made while drawing is kept
 * in one pending slot and carried out once the frame is rendered.
 */
#include "platform/debugpanel/DebugPanel.h"

// The web build has no panel (DebugPanelWeb.cpp): Dear ImGui is not built for it.
#ifndef __EMSCRIPTEN__

#include <SDL.h>
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>

#include "platform/core/App.h"
#include "platform/device/Device.h"
#include "platform/immediate/Gui.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/RenderBackend.h"
#include "platform/window/Presentation.h"

namespace platform::debugpanel {
namespace {

// The panel constructed last; a destructor clears it only if it still names that panel.
DebugPanel* currentPanel = nullptr;

// ImGui's own sizes suit a window about this many points wide; wider screens scale it up.
constexpr float kReferenceWidth = 540;
// ImGui asserts a positive delta time after its first frame, so a zero step is raised to this.
constexpr float kMinimumDeltaTime = 1e-4f;

// Joins several lambdas into one visitor, so that std::visit picks the call by the type of the
// alternative held.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Makes the panel's context current for the scope and puts back whatever was current.
class ContextScope {
 public:
  // Scopes may nest, as when OnAfterDraw calls ReleaseRenderer: the inner one puts back the same
  // context and the outer one the caller's, which may be null.
  explicit ContextScope(ImGuiContext* context) : previous_(ImGui::GetCurrentContext()) {
    ImGui::SetCurrentContext(context);
  }
  ~ContextScope() { ImGui::SetCurrentContext(previous_); }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  ImGuiContext* previous_;
};

}  // namespace

DebugPanel::DebugPanel(Presentation& presentation)
    : presentation_(presentation), available_(device::IsDevelopmentBuild()) {
  // The callbacks registered below hold a bare this, so the destructor has to take back the hooks
  // and the layer.
  currentPanel = this;
  immediate::Gui::SetLayerAbove(this, [this] { return capturedPointerThisFrame(); });
  hooks_[0] = presentation_.AddPointerGate([this] { return OnPointerDispatch(); });
  hooks_[1] = presentation_.AddSdlEventObserver([this](const SDL_Event& e) { OnSdlEvent(e); });
  hooks_[2] = presentation_.AddAfterDrawHook([this](render::RenderBackend& b) { OnAfterDraw(b); });
  hooks_[3] = presentation_.AddRendererLossHook([this] { ReleaseRenderer(); });
}

DebugPanel::~DebugPanel() {
  DestroyContext();
  for (int token : hooks_)
    if (token) presentation_.RemoveHook(token);
  if (currentPanel == this) currentPanel = nullptr;
  immediate::Gui::ClearLayerAbove(this);
}

DebugPanel* DebugPanel::current() { return currentPanel; }

bool DebugPanel::Open() {
  // An existing context is reused; if making one fails, open_ is left as it was.
  if (!context_ && !MakeContext()) return false;
  open_ = true;
  return true;
}

void DebugPanel::Toggle() {
  if (open_)
    Close();
  else
    Open();
}

bool DebugPanel::MakeContext() {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  if (!context_) {
    log::Error("Debug panel: cannot make the ImGui context");
    return false;
  }
  ContextScope scope(context_);
  ImGuiIO& io = ImGui::GetIO();
  // The panel keeps no files: no window layout in the working folder, no log.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  // Without a window platformBackend_ stays false, and PrepareDisplayAndInput fills in size, time
  // and pointer itself.
  if (window::Window* w = presentation_.window()) platformBackend_ = ImGui_ImplSDL2_InitForSDLRenderer(w->sdl());
  // Headless frames are built before any renderer exists; the atlas must be ready for them.
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  // The pixels are not used here: the call is made because it builds the atlas.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  return true;
}

void DebugPanel::DestroyContext() {
  if (!context_) return;
  {
    // Both backends keep their state in the context, so they shut down while it is current and
    // before it is destroyed. The block ends first so that the previous context is back by then.
    ContextScope scope(context_);
    ReleaseRenderer();
    if (platformBackend_) ImGui_ImplSDL2_Shutdown();
    platformBackend_ = false;
  }
  ImGui::DestroyContext(context_);
  context_ = nullptr;
  open_ = false;
}

void DebugPanel::ReleaseRenderer() {
  // The flag makes repeated calls harmless. Once it is cleared, the next OnAfterDraw with the
  // panel open attaches to the renderer again.
  if (!context_ || !rendererAttached_) return;
  ContextScope scope(context_);
  ImGui_ImplSDLRenderer_Shutdown();
  rendererAttached_ = false;
}

void DebugPanel::OnSdlEvent(const SDL_Event& e) {
  if (!context_ || !platformBackend_) return;
  ContextScope scope(context_);
  ImGui_ImplSDL2_ProcessEvent(&e);
}

bool DebugPanel::OnPointerDispatch() {
  // The key is read before the open_ test, so a panel opened by it builds its first frame in this
  // same dispatch.
  if (available_ && Input::KeyPressedThisFrame(Key::F1)) Toggle();
  captured_ = false;
  if (!open_ || !context_) return false;
  ContextScope scope(context_);
  BuildFrame(true);
  // ImGui works this out in NewFrame, so it is read after BuildFrame.
  captured_ = ImGui::GetIO().WantCaptureMouse;
  return captured_;
}

void DebugPanel::OnAfterDraw(render::RenderBackend& backend) {
  if (!open_ || !context_ || !backend.sdlRenderer()) return;
  ContextScope scope(context_);
  // A changed generation means another renderer: attached at 3 and now seeing 4, the backend is
  // shut down and started anew.
  if (!rendererAttached_ || rendererGeneration_ != backend.generation()) {
    ReleaseRenderer();
    rendererAttached_ = ImGui_ImplSDLRenderer_Init(backend.sdlRenderer());
    rendererGeneration_ = backend.generation();
    // The flag stays false after a failure, so the next draw with the panel open tries again.
    if (!rendererAttached_) {
      log::Error("Debug panel: the ImGui renderer backend did not start");
      return;
    }
    // The frame built before now names no font texture: build it again (without new input) so the
    // picture shows the texts.
    BuildFrame(false);
  } else if (!ImGui::GetDrawData()) {
    BuildFrame(false);  // opened since the last frame was stepped
  }
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  ++framesDrawn_;
}

// Needs the panel's context to be current, which both callers see to.
void DebugPanel::BuildFrame(bool takeInput) {
  if (rendererAttached_) ImGui_ImplSDLRenderer_NewFrame();
  PrepareDisplayAndInput(takeInput);
  ImGui::NewFrame();
  DrawWindow();
  ImGui::Render();
  if (pendingChange_) {
    // The slot is emptied before the call, so a change runs once and anything it puts in the slot
    // is kept for the next build.
    auto change = std::move(pendingChange_);
    pendingChange_ = nullptr;
    change();
  }
}

void DebugPanel::PrepareDisplayAndInput(bool takeInput) {
  ImGuiIO& io = ImGui::GetIO();
  if (platformBackend_) {
    // This call writes display size, framebuffer scale and delta time, so the corrections below
    // must follow it.
    ImGui_ImplSDL2_NewFrame();
    // SDL_Renderer's high-dpi output is not what the GL drawable query tells the backend.
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_Window* window = presentation_.window()->sdl();
    SDL_GetWindowSize(window, &ww, &wh);
    // A window 800 wide with an output 1600 wide gives a scale of 2; the size tests keep a zero
    // out of the division.
    if (SDL_Renderer* r = SDL_GetRenderer(window); r && ww > 0 && wh > 0 && SDL_GetRendererOutputSize(r, &ow, &oh) == 0)
      io.DisplayFramebufferScale = ImVec2(static_cast<float>(ow) / ww, static_cast<float>(oh) / wh);
    io.DeltaTime = std::max(io.DeltaTime, kMinimumDeltaTime);
  } else {
    const PresentationOptions& screen = presentation_.options();
    io.DisplaySize = ImVec2(static_cast<float>(screen.screenWidth), static_cast<float>(screen.screenHeight));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.DeltaTime = std::max(App::Exists() ? Time::unscaledDeltaTime() : 0.0f, kMinimumDeltaTime);
    if (takeInput) {
      Vec2 p = Input::pointerPosition();
      // Input counts y upwards and ImGui downwards: on a screen 960 high, y = 900 becomes 60.
      io.MousePos = ImVec2(p.x, screen.screenHeight - p.y);
      // A press and release in one frame still reads as a press here and a release next frame.
      io.MouseDown[0] = Input::pointerHeld() || Input::pointerPressedThisFrame();
    }
  }
  // A display 1080 wide gives 2; one 400 wide stays at 1.
  ApplyScale(std::max(1.0f, io.DisplaySize.x / kReferenceWidth));
}

void DebugPanel::ApplyScale(float scale) {
  if (scale == appliedScale_) return;
  ImGuiStyle& style = ImGui::GetStyle();
  // ScaleAllSizes multiplies the sizes in place, so each change starts from a fresh style;
  // otherwise going from 2 to 3 would give 6.
  style = ImGuiStyle();
  ImGui::StyleColorsDark(&style);
  style.ScaleAllSizes(scale);
  ImGui::GetIO().FontGlobalScale = scale;
  appliedScale_ = scale;
}

void DebugPanel::DrawWindow() {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const float margin = 10 * appliedScale_;
  ImGui::SetNextWindowPos(ImVec2(margin, margin), ImGuiCond_FirstUseEver);
  // As tall as its contents at first (a zero height fits them), never taller than most of the screen.
  ImGui::SetNextWindowSize(ImVec2(display.x * 0.8f, 0), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(display.x - 2 * margin, display.y * 0.9f));
  bool keepOpen = true;
  // Filled again by each build, so options under a collapsed header have no rectangle.
  optionRects_.clear();
  if (ImGui::Begin(title_.c_str(), &keepOpen)) {
    if (options_.empty()) ImGui::TextDisabled("No options registered.");
    for (const std::string& category : options_.Categories()) {
      if (!ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
      // Keeps options of the same name in different categories from sharing an ImGui id.
      ImGui::PushID(category.c_str());
      for (const Option* option : options_.InCategory(category)) DrawOption(*option);
      ImGui::PopID();
    }
  }
  // ImGui wants End even when Begin returned false.
  ImGui::End();
  if (!keepOpen) open_ = false;
}

// Gives the place from the latest build, or nothing if the panel is closed or the option was not
// drawn in it.
std::optional<Rect> DebugPanel::OptionScreenRect(std::string_view category, std::string_view name) const {
  if (!open_) return std::nullopt;
  auto it = optionRects_.find(std::string(category) + "/" + std::string(name));
  if (it == optionRects_.end()) return std::nullopt;
  return it->second;
}

void DebugPanel::DrawOption(const Option& option) {
  ImGui::PushID(option.name.c_str());
  const char* label = option.label.c_str();
  const bool readOnly = option.readOnly();
  ImGui::BeginDisabled(readOnly);
  // Changes wait for the end of the frame: the option being drawn must outlive its own widget.
  auto set = [this, category = option.category, name = option.name](OptionValue value) {
    // Holds copies of the names and value, and finds the option again when run. A second change in
    // the same frame would replace the first.
    pendingChange_ = [this, category, name, value = std::move(value)] { options_.Set(category, name, value); };
  };
  std::visit(Overloaded{
                 [&](const Property<bool>& p) {
                   bool v = p.get && p.get();
                   if (ImGui::Checkbox(label, &v)) set(v);
                 },
                 [&](const Property<int>& p) {
                   int v = p.get ? p.get() : 0;
                   // The flag holds back a typed number until Enter, so half-typed values are not
                   // set.
                   if (ImGui::InputInt(label, &v, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue)) set(v);
                 },
                 [&](const Property<float>& p) {
                   float v = p.get ? p.get() : 0;
                   if (ImGui::InputFloat(label, &v, 0, 0, "%.3f", ImGuiInputTextFlags_EnterReturnsTrue)) set(v);
                 },
                 [&](const Property<std::string>& p) {
                   std::string v = p.get ? p.get() : std::string();
                   if (ImGui::InputText(label, &v, ImGuiInputTextFlags_EnterReturnsTrue)) set(std::move(v));
                 },
                 [&](const EnumProperty& p) {
                   int v = p.get ? p.get() : 0;
                   // An index outside the names, such as 5 with three names, shows "?" and leaves
                   // no entry marked.
                   const char* shown = v >= 0 && v < static_cast<int>(p.names.size()) ? p.names[v].c_str() : "?";
                   if (ImGui::BeginCombo(label, shown)) {
                     for (int i = 0; i < static_cast<int>(p.names.size()); ++i)
                       if (ImGui::Selectable(p.names[i].c_str(), i == v) && i != v) set(i);
                     ImGui::EndCombo();
                   }
                 },
                 [&](const Action&) {
                   // The tiny negative width stretches the button to the right edge.
                   if (ImGui::Button(label, ImVec2(-FLT_MIN, 0)))
                     pendingChange_ = [this, category = option.category, name = option.name] {
                       options_.Run(category, name);
                     };
                 },
             },
             option.access);
  // These refer to the last item submitted, so they are read before anything else is drawn.
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  const float height = ImGui::GetIO().DisplaySize.y;
  // Flipped to y upwards like the pointer: on a display 960 high, an item from 100 to 140 gets y =
  // 820 and height 40.
  optionRects_[option.category + "/" + option.name] = Rect{min.x, height - max.y, max.x - min.x, max.y - min.y};
  ImGui::EndDisabled();
  ImGui::PopID();
}

}  // namespace platform::debugpanel
#endif  // __EMSCRIPTEN__
