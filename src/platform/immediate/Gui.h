#pragma once
// Immediate-mode drawing above everything: boxes, labels and buttons in pixels of the simulated
// screen (origin bottom-left, y up, like the rest of the engine), drawn by panels that run once per
// frame. A panel is a callback that says what to show this frame; nothing is kept between frames
// but the pointer's press.
//
//   PanelHandle overlay = Gui::current()->AddPanel([this](Gui& gui) {
//     gui.Box({0, 0, W, H});
//     gui.Label({0, H * 0.75f - 100, W, 100}, "Rewarded", 82);
//     if (gui.Button({W * 0.25f, 100, W * 0.5f, 100}, "Complete")) Finish();
//   }, {.modal = true});
//
// Panels run in the frame's pointer dispatch, before the canvases see the pointer, so input goes to
// the topmost layer first: while a modal panel is up, or while the pointer presses on a box or a
// button of a panel, the canvas event system gets no input. A press that began on a canvas keeps
// going there until it is released, so a drag under a panel that just opened still ends.
//
// Panels draw in the order of `order`, then of registration; later ones on top, and a modal panel
// also keeps the buttons of the panels below it from reacting.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/Geometry.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRoles.h"

namespace platform {
class Presentation;
}

namespace platform::immediate {

class Gui;

struct PanelOptions {
  bool modal = false;  // blocks everything under it, canvases and lower panels alike
  int order = 0;       // higher draws later, on top
};

// The colours and text of a button; the default is the engine's own button style.
struct ButtonStyle {
  Color normal = Color::Hex(0x3a3d45, 0.95f);
  Color hover = Color::Hex(0x4c5060, 0.95f);
  Color pressed = Color::Hex(0x23252b, 0.95f);
  Color border = Color::Hex(0x8a8f9c);
  Color text = Color::White();
  float borderWidth = 3;
  int fontSize = 32;
};

// Removes its panel when it goes; movable, not copyable. Holds no pointer to the Gui, so it may
// outlive it.
class PanelHandle {
 public:
  PanelHandle() = default;
  explicit PanelHandle(int id) : id_(id) {}
  ~PanelHandle() { Reset(); }
  PanelHandle(PanelHandle&& o) noexcept : id_(o.id_) { o.id_ = 0; }
  PanelHandle& operator=(PanelHandle&& o) noexcept;
  PanelHandle(const PanelHandle&) = delete;
  PanelHandle& operator=(const PanelHandle&) = delete;

  int id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  // Removes the panel now (from inside its own callback too).
  void Reset();

 private:
  int id_ = 0;
};

class Gui {
 public:
  static constexpr Color kDefaultBoxColor = Color(0.08f, 0.08f, 0.1f, 0.85f);
  static constexpr const char* kDefaultFont = "Lato-Bold";

  explicit Gui(Presentation& presentation);
  ~Gui();
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  // The presentation's Gui, or nullptr when there is no presentation.
  static Gui* current();

  // A layer drawn above this one that has the pointer first (the debug panel) registers how to ask
  // whether it took the pointer this frame, and takes the registration back when it goes.
  static void SetLayerAbove(const void* layer, std::function<bool()> tookPointerThisFrame);
  static void ClearLayerAbove(const void* layer);

  // Panels: ids are unique in the process; removing an unknown id does nothing. A panel added or
  // removed by a panel's callback takes effect from the next panel run.
  [[nodiscard]] PanelHandle AddPanel(std::function<void(Gui&)> draw, PanelOptions options = {});
  void RemovePanel(int id);
  size_t panelCount() const { return panels_.size(); }
  bool hasModalPanel() const;

  // Widgets, for panels' callbacks (outside a panel run they do nothing). Rectangles in screen
  // pixels, origin bottom-left.
  void Box(Rect rect, Color color = kDefaultBoxColor);
  void Label(Rect rect, std::string_view text, int fontSize, Color color = Color::White(),
             ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter);
  // True in the frame the pointer is released inside the rectangle it was pressed in. A button
  // given a role shows in the UI role query (platform/ui/UiRoles.h) while it is drawn.
  bool Button(Rect rect, std::string_view text, const ButtonStyle& style = {}, std::string_view role = {});

  // This frame's buttons with a role; interactable unless a modal panel above keeps them from input.
  using RoleButton = ui::DrawnRole;
  const std::vector<RoleButton>& roleButtons() const { return roleButtons_; }

  // This frame's outcome: the canvases were kept from the pointer; the pointer is over a box or a
  // button.
  bool blockedCanvasesThisFrame() const { return blockedCanvases_; }
  bool pointerOverWidget() const;

  // What the panels drew this frame, for tests.
  struct DrawnItem {
    enum class Kind : std::uint8_t { Box, Label } kind;
    Rect rect;
    Color color;
    std::string_view text;  // labels; valid until the next panel run
  };
  std::vector<DrawnItem> DrawnItems() const;

 private:
  struct Panel {
    int id;
    std::function<void(Gui&)> draw;
    PanelOptions options;
    bool removed = false;
  };
  enum class CommandKind : std::uint8_t { Box, Label };
  struct Command {
    CommandKind kind;
    Rect rect;
    Color color;
    std::uint32_t textStart = 0, textSize = 0;  // in text_
    int fontSize = 0;
    ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter;
  };
  struct CachedText {
    std::string text;
    int pixelSize = 0;
    render::HorizontalAlign align = render::HorizontalAlign::Center;
    std::shared_ptr<render::Texture> texture;
    bool used = false;
  };

  bool RunPanels();
  void ForgetFrame();
  void TrackPointer();
  void SortPanelsIfNeeded();
  int TopModalIndex() const;
  bool BlocksCanvases() const;
  bool OverWidget(Vec2 p) const;
  std::string_view TextOf(const Command& c) const { return {text_.data() + c.textStart, c.textSize}; }
  void Draw(render::DrawList& list, float outputScale);
  void DrawLabel(render::DrawList& list, const Command& c, float outputScale);
  const std::shared_ptr<render::Texture>& TextPicture(std::string_view text, int pixelSize,
                                                      render::HorizontalAlign align);

  Presentation& presentation_;
  int hooks_[3] = {0, 0, 0};
  std::vector<Panel> panels_;
  std::vector<Panel> added_;  // added while panels run; they join after the run
  bool panelsUnsorted_ = false;
  bool running_ = false;
  bool inputEnabled_ = true;  // false for panels under a modal one

  // This frame's widgets.
  std::vector<Command> commands_;
  std::string text_;
  std::vector<Rect> hitRects_;  // boxes and buttons
  std::vector<RoleButton> roleButtons_;

  // The pointer: the press in progress (or just released) and whether the overlay took it.
  bool pressHeld_ = false;
  bool pressCaptured_ = false;
  bool pressedThisFrame_ = false;
  bool releasedThisFrame_ = false;
  Vec2 pressPosition_;
  Vec2 releasePosition_;
  bool blockedCanvases_ = false;

  std::vector<CachedText> textCache_;
};

}  // namespace platform::immediate
