/*
 * Runs the immediate-mode panels once per pointer gate call and draws what they recorded.
 * RunPanels clears the last frame, reads the pointer events and calls each panel, whose Box, Label
 * and Button calls append commands, hit rectangles and text. It then tells the presentation
 * whether the canvases below must be kept from the pointer. Draw later turns the recorded commands
 * into quads without calling the panels again. Widget calls outside a run record nothing, and
 * panels added or removed during a run are settled when it ends.
 */
#include "platform/immediate/Gui.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/render/TextRaster.h"
#include "platform/ui/EventSystem.h"
#include "platform/window/Presentation.h"

namespace platform::immediate {
namespace {

// The Gui built last; panel handles reach their Gui through it.
Gui* currentGui = nullptr;
// Starts at 1 because a PanelHandle uses 0 for "holds no panel".
int nextPanelId = 1;

render::HorizontalAlign HorizontalOf(ui::TextAnchor a) {
  switch (a) {
    case ui::TextAnchor::UpperCenter:
    case ui::TextAnchor::MiddleCenter:
    case ui::TextAnchor::LowerCenter: return render::HorizontalAlign::Center;
    case ui::TextAnchor::UpperRight:
    case ui::TextAnchor::MiddleRight:
    case ui::TextAnchor::LowerRight: return render::HorizontalAlign::Right;
    default: return render::HorizontalAlign::Left;
  }
}

// 0 upper, 1 middle, 2 lower.
int VerticalOf(ui::TextAnchor a) { return static_cast<int>(a) / 3; }

void AddSolid(render::DrawList& list, Rect r, Color color) {
  const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  list.AddQuad(corners, {0, 0}, {1, 1}, nullptr, color);
}

// Limits the inset to half of each side, so a border of 6 on a width of 8 leaves width 0 instead
// of a negative one.
Rect Inset(Rect r, float by) {
  float bx = std::min(by, r.width * 0.5f), bh = std::min(by, r.height * 0.5f);
  return {r.x + bx, r.y + bh, r.width - 2 * bx, r.height - 2 * bh};
}

}  // namespace

PanelHandle& PanelHandle::operator=(PanelHandle&& o) noexcept {
  if (this != &o) {
    // Removes this handle's own panel first; zeroing the other's id then leaves one handle that
    // will remove the moved panel.
    Reset();
    id_ = o.id_;
    o.id_ = 0;
  }
  return *this;
}

void PanelHandle::Reset() {
  // A handle may outlive the Gui; with none current there is nothing to remove.
  if (id_ != 0)
    if (Gui* gui = Gui::current()) gui->RemovePanel(id_);
  id_ = 0;
}

Gui::Gui(Presentation& presentation) : presentation_(presentation) {
  currentGui = this;
  ui::SetDrawnRoles(&roleButtons_);
  hooks_[0] = presentation_.AddPointerGate([this] { return RunPanels(); });
  hooks_[1] = presentation_.AddOverlayDrawer([this](render::DrawList& list, float scale) { Draw(list, scale); });
}

Gui::~Gui() {
  // Both hooks capture this, so they must be gone before the object is.
  for (int token : hooks_)
    if (token) presentation_.RemoveHook(token);
  // A newer Gui may have taken the place already and must keep it.
  if (currentGui == this) currentGui = nullptr;
  ui::ClearDrawnRoles(&roleButtons_);
}

Gui* Gui::current() { return currentGui; }

namespace {
// Shared by all Guis. The layer pointer is only compared, never followed: it identifies who set
// the callback.
struct LayerAbove {
  const void* layer = nullptr;
  std::function<bool()> tookPointer;
} layerAbove;
}  // namespace

void Gui::SetLayerAbove(const void* layer, std::function<bool()> tookPointerThisFrame) {
  layerAbove = {layer, std::move(tookPointerThisFrame)};
}

void Gui::ClearLayerAbove(const void* layer) {
  // A layer that has since been replaced must not clear its successor's callback.
  if (layerAbove.layer == layer) layerAbove = {};
}

// During a run new panels wait in added_, since growing panels_ could move the callback that is
// running. They are first drawn in the next run.
PanelHandle Gui::AddPanel(std::function<void(Gui&)> draw, PanelOptions options) {
  int id = nextPanelId++;
  (running_ ? added_ : panels_).push_back({id, std::move(draw), options});
  panelsUnsorted_ = true;
  return PanelHandle(id);
}

void Gui::RemovePanel(int id) {
  // Panels still waiting have no running callback, so they can be erased at once.
  std::erase_if(added_, [id](const Panel& p) { return p.id == id; });
  for (Panel& p : panels_)
    if (p.id == id) p.removed = true;
  // The running callback must stay alive until its run ends.
  if (!running_) std::erase_if(panels_, [](const Panel& p) { return p.removed; });
}

bool Gui::hasModalPanel() const { return TopModalIndex() >= 0; }

// The last modal panel in drawing order is the topmost. The index is meaningful only after
// sorting; hasModalPanel needs just its sign.
int Gui::TopModalIndex() const {
  for (int i = static_cast<int>(panels_.size()) - 1; i >= 0; --i)
    if (!panels_[i].removed && panels_[i].options.modal) return i;
  return -1;
}

void Gui::SortPanelsIfNeeded() {
  if (!panelsUnsorted_) return;
  // The sort is stable: panels of equal order keep the order they were added in, later ones on
  // top.
  std::stable_sort(panels_.begin(), panels_.end(),
                   [](const Panel& a, const Panel& b) { return a.options.order < b.options.order; });
  panelsUnsorted_ = false;
}

// Commands refer to text_ by offset, so the two must be cleared together. The text pictures stay,
// as Draw decides which of those to drop.
void Gui::ForgetFrame() {
  commands_.clear();
  text_.clear();
  hitRects_.clear();
  roleButtons_.clear();
}

bool Gui::RunPanels() {
  ForgetFrame();
  if (panels_.empty()) {
    // Nothing to hold a press for: the next panel starts from a clean pointer.
    pressHeld_ = pressCaptured_ = pressedThisFrame_ = releasedThisFrame_ = false;
    blockedCanvases_ = false;
    return false;
  }
  SortPanelsIfNeeded();
  TrackPointer();
  const int topModal = TopModalIndex();
  // The debug panel draws above this layer and has had the pointer first.
  const bool takenAbove = layerAbove.tookPointer && layerAbove.tookPointer();
  running_ = true;
  const size_t count = panels_.size();
  for (size_t i = 0; i < count; ++i) {
    if (panels_[i].removed) continue;
    // Panels below the topmost modal one still draw but get no input: with a modal at index 2,
    // panels 0 and 1 are inert. Without a modal topModal is -1 and every panel passes.
    inputEnabled_ = !takenAbove && static_cast<int>(i) >= topModal;
    panels_[i].draw(*this);
  }
  running_ = false;
  inputEnabled_ = true;
  std::erase_if(panels_, [](const Panel& p) { return p.removed; });
  if (!added_.empty()) {
    for (Panel& p : added_) panels_.push_back(std::move(p));
    added_.clear();
    panelsUnsorted_ = true;
  }
  // Decided after the panels ran because hitRects_ is filled by this run. Under a modal panel a
  // press is captured even where it hits no widget.
  if (pressedThisFrame_) pressCaptured_ = !takenAbove && (topModal >= 0 || OverWidget(pressPosition_));
  blockedCanvases_ = BlocksCanvases();
  return blockedCanvases_;
}

// A tap that goes down and up within one frame leaves both flags set, so it still clicks. An Up
// with no press held is ignored.
void Gui::TrackPointer() {
  pressedThisFrame_ = releasedThisFrame_ = false;
  for (const PointerEvent& e : Input::pointerEvents()) {
    if (e.kind == PointerEventKind::Down) {
      pressHeld_ = pressedThisFrame_ = true;
      pressCaptured_ = false;
      pressPosition_ = e.position;
    } else if (e.kind == PointerEventKind::Up && pressHeld_) {
      pressHeld_ = false;
      releasedThisFrame_ = true;
      releasePosition_ = e.position;
    }
  }
}

bool Gui::BlocksCanvases() const {
  ui::EventSystem& events = presentation_.eventSystem();
  // A press the canvases took before the overlay came keeps going there until it ends.
  bool canvasBusy = !pressedThisFrame_ && !pressCaptured_ && (events.pointerPress() || events.pointerDrag());
  if (canvasBusy) return false;
  if (hasModalPanel()) return true;
  // The whole press belongs to whoever got its start, including the frame of its release;
  // otherwise a canvas could see the end of a press that began on a widget.
  if (pressHeld_ || releasedThisFrame_) return pressCaptured_;
  return OverWidget(Input::pointerPosition());
}

bool Gui::OverWidget(Vec2 p) const {
  return std::any_of(hitRects_.begin(), hitRects_.end(), [p](const Rect& r) { return r.Contains(p); });
}

bool Gui::pointerOverWidget() const { return OverWidget(Input::pointerPosition()); }

// A box also stops the pointer, even one with a transparent color. A label alone lets it through.
void Gui::Box(Rect rect, Color color) {
  if (!running_) return;
  hitRects_.push_back(rect);
  commands_.push_back({CommandKind::Box, rect, color});
}

void Gui::Label(Rect rect, std::string_view text, int fontSize, Color color, ui::TextAnchor alignment) {
  if (!running_ || text.empty()) return;
  Command c{CommandKind::Label, rect, color};
  // Stored as an offset, not a pointer, because text_ may move as later labels are appended.
  c.textStart = static_cast<std::uint32_t>(text_.size());
  c.textSize = static_cast<std::uint32_t>(text.size());
  c.fontSize = std::max(1, fontSize);
  c.alignment = alignment;
  text_.append(text);
  commands_.push_back(c);
}

bool Gui::Button(Rect rect, std::string_view text, const ButtonStyle& style, std::string_view role) {
  if (!running_) return false;
  hitRects_.push_back(rect);
  if (!role.empty()) roleButtons_.push_back({std::string(role), std::string(text), rect, inputEnabled_});
  // pressCaptured_ is set only after the panels ran, so pressedThisFrame_ stands in for it in the
  // frame of the press.
  const bool pressedInside = inputEnabled_ && (pressedThisFrame_ || pressCaptured_) && rect.Contains(pressPosition_);
  // True in one frame only: press inside, hold, then release inside. Releasing elsewhere gives
  // false, and the next frame clears releasedThisFrame_.
  const bool clicked = pressedInside && releasedThisFrame_ && rect.Contains(releasePosition_);
  const bool over = inputEnabled_ && rect.Contains(Input::pointerPosition());
  // The pressed look needs the pointer to be over the button still; dragging off a held button
  // shows it as normal again.
  Color fill = pressedInside && pressHeld_ && over ? style.pressed : over ? style.hover : style.normal;
  if (style.borderWidth > 0) {
    commands_.push_back({CommandKind::Box, rect, style.border});
    // The border is a full box with the fill laid over it, so this order matters.
    commands_.push_back({CommandKind::Box, Inset(rect, style.borderWidth), fill});
  } else {
    commands_.push_back({CommandKind::Box, rect, fill});
  }
  Label(rect, text, style.fontSize, style.text, ui::TextAnchor::MiddleCenter);
  return clicked;
}

// Items come in drawing order, so a bordered button with a text gives two boxes and then a label.
std::vector<Gui::DrawnItem> Gui::DrawnItems() const {
  std::vector<DrawnItem> items;
  for (const Command& c : commands_) {
    bool label = c.kind == CommandKind::Label;
    items.push_back({label ? DrawnItem::Kind::Label : DrawnItem::Kind::Box, c.rect, c.color,
                     label ? TextOf(c) : std::string_view{}});
  }
  return items;
}

void Gui::Draw(render::DrawList& list, float outputScale) {
  // With no commands but pictures left, the rest must still run once to let those pictures go.
  if (commands_.empty() && textCache_.empty()) return;
  for (const Command& c : commands_) {
    if (c.kind == CommandKind::Box)
      AddSolid(list, c.rect, c.color);
    else
      DrawLabel(list, c, outputScale);
  }
  // Keep the pictures this frame showed; let the others go.
  std::erase_if(textCache_, [](const CachedText& t) { return !t.used; });
  // Marks are reset for the next frame: a picture that no label asks for by then is dropped at its
  // end.
  for (CachedText& t : textCache_) t.used = false;
}

void Gui::DrawLabel(render::DrawList& list, const Command& c, float outputScale) {
  float scale = outputScale > 0 ? outputScale : 1;
  // Text is rasterised at output size and scaled back below: font size 14 at scale 1.5 makes a 21
  // pixel picture.
  int pixelSize = std::max(1, static_cast<int>(std::lround(c.fontSize * scale)));
  render::HorizontalAlign ha = HorizontalOf(c.alignment);
  const auto& picture = TextPicture(TextOf(c), pixelSize, ha);
  if (!picture) return;
  const Rect& r = c.rect;
  float w = picture->width() / scale, h = picture->height() / scale;
  // Starts at the upper left, with y growing upwards; the lines below move it for the other
  // anchors.
  float x = r.x, y = r.yMax() - h;
  if (ha == render::HorizontalAlign::Center) x = r.center().x - w * 0.5f;
  if (ha == render::HorizontalAlign::Right) x = r.xMax() - w;
  int va = VerticalOf(c.alignment);
  if (va == 1) y = r.center().y - h * 0.5f;
  if (va == 2) y = r.y;
  // Whole output pixels keep text crisp.
  x = std::round(x * scale) / scale;
  y = std::round(y * scale) / scale;
  bool overflows = w > r.width || h > r.height;
  // Clips only text larger than its rectangle; each PushClip needs the matching PopClip below.
  if (overflows) list.PushClip(r);
  const Vec2 corners[4] = {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
  list.AddQuad(corners, {0, 0}, {1, 1}, picture, c.color);
  if (overflows) list.PopClip();
}

const std::shared_ptr<render::Texture>& Gui::TextPicture(std::string_view text, int pixelSize,
                                                         render::HorizontalAlign align) {
  // Color is not part of the key because it is applied when drawing, so labels of different colors
  // share a picture. A changed output scale changes pixelSize and so makes a new one.
  for (CachedText& t : textCache_)
    if (t.pixelSize == pixelSize && t.align == align && t.text == text) {
      t.used = true;
      return t.texture;
    }
  render::TextStyle style;
  style.font = kDefaultFont;
  style.pixelSize = pixelSize;
  style.align = align;
  CachedText& added = textCache_.emplace_back();
  added.text = std::string(text);
  added.pixelSize = pixelSize;
  added.align = align;
  // An empty result is cached too, so text that gives no picture is not rasterised again on each
  // frame it is shown.
  added.texture = render::RasteriseText(text, style);
  added.used = true;
  return added.texture;
}

}  // namespace platform::immediate
