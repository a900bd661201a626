/*
 * Builds a demo scene entirely in code and registers the builder under the scene's name. The
 * builder makes the world first, because the camera that comes out of it carries the front canvas;
 * the overlay canvas needs neither. After that the scene runs on component callbacks: pointer
 * events move the burger and count taps, and the Escape key toggles an immediate-mode panel. The
 * tap count lives in the badge's counter, which the immediate panel and the debug options read
 * through references.
 */
#include "demo/DemoScene.h"

#include <fmt/format.h>

#include <array>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/device/Device.h"
#include "platform/immediate/Gui.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace demo {
namespace {

using namespace platform;
using ui::RectTransform;

// Each string is both the card's caption and the folder in its icon's path, so a changed spelling
// changes which picture is asked for.
constexpr const char* kEpisodes[] = {"Chinese", "Drinks", "FastFood", "IceCream", "SeaFood", "SoftDrink"};
// The camera stands at z = -10 and the background at z = 0, so this is also the distance the
// background is sized for.
constexpr float kWorldCameraDistance = 10;
// Half the way to the background, and nearer to the camera than the pulsing sprite, which is 9
// away.
constexpr float kFrontPlaneDistance = 5;

// Where the anchors span the parent, size is a difference from the parent's size: anchors {0, 0}
// to {1, 1} with {-80, -80} give a rectangle 80 smaller each way. Where the anchors meet in one
// point, size is the plain width and height.
RectTransform* MakeRect(const std::string& name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                        Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  auto* rt = RectTransform::Of(go);
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

// Pass a null sprite when the path has to be formatted; the caller then sets the sprite itself,
// and the nine-slice choice below is not made for it.
ui::Image* AddImage(RectTransform* rt, const char* sprite, Color color = Color::White()) {
  auto* image = rt->gameObject()->AddComponent<ui::Image>();
  if (sprite) image->SetSprite(sprite);
  // This has to follow SetSprite, since the border belongs to the sprite. The null test covers a
  // call without a sprite name.
  if (image->sprite() && image->sprite()->hasBorder()) image->SetType(ui::Image::Type::Sliced);
  image->SetColor(color);
  return image;
}

ui::Text* AddText(RectTransform* rt, const std::string& text, float size, Color color, ui::TextAnchor align,
                  const char* font = "LeagueSpartan-Bold") {
  auto* t = rt->gameObject()->AddComponent<ui::Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(align);
  t->SetFont(font);
  // Captions take no pointer hits, so a press on one goes to whatever lies under it.
  t->SetRaycastTarget(false);
  return t;
}

// A picture that follows the finger on the camera-plane canvas, the way the level's food slots do.
class DemoDraggable : public Component, public ui::IBeginDragHandler, public ui::IDragHandler, public ui::IEndDragHandler {
 public:
  // Keeps the grabbed spot under the finger instead of jumping the centre to it. With the picture
  // at x = 2 and the finger at 2.5 the offset is -0.5; when the finger reaches 4, OnDrag places
  // the picture at 3.5.
  void OnBeginDrag(ui::PointerEventData& data) override {
    offset_ = transform()->position() - WorldPoint(data.position);
    transform()->SetLocalScale({1.15f, 1.15f, 1});
  }
  // Uses the offset stored by OnBeginDrag, in the same space WorldPoint returns.
  void OnDrag(ui::PointerEventData& data) override { transform()->SetPosition(WorldPoint(data.position) + offset_); }
  void OnEndDrag(ui::PointerEventData&) override { Tweens::Scale(transform(), 1.0f, 0.2f); }

 private:
  // Turns a screen position into the point on the canvas plane beneath it, by using the plane's
  // distance as depth. Without a canvas camera the screen position itself is used, with the
  // present z, so that dragging leaves the depth alone.
  Vec3 WorldPoint(Vec2 screen) const {
    auto* canvas = GetComponentInParent<ui::Canvas>();
    render::Camera* camera = canvas ? canvas->drawCamera() : nullptr;
    if (!camera) return {screen.x, screen.y, transform()->position().z};
    return camera->ScreenToWorldPoint({screen.x, screen.y, canvas->planeDistance()});
  }
  // Picture position minus finger position at the start of the drag.
  Vec3 offset_;
};

// A badge that counts its clicks.
class DemoClickCounter : public Component, public ui::IPointerClickHandler, public ui::IPointerDownHandler,
                         public ui::IPointerUpHandler {
 public:
  // May be empty: the taps are still counted, just not displayed.
  ObjectRef<ui::Text> label;
  // Press and release only animate the size; the count changes in OnPointerClick.
  void OnPointerDown(ui::PointerEventData&) override { Tweens::Scale(transform(), 0.9f, 0.1f); }
  void OnPointerUp(ui::PointerEventData&) override { Tweens::Scale(transform(), 1.0f, 0.1f); }
  void OnPointerClick(ui::PointerEventData&) override { SetClicks(clicks_ + 1); }
  int clicks() const { return clicks_; }
  // Every change of the count passes through here, from a tap or from the debug panel, which keeps
  // the label in step with it.
  void SetClicks(int clicks) {
    clicks_ = clicks;
    if (label) label->SetText(fmt::format("Taps: {}", clicks_));
  }

 private:
  int clicks_ = 0;
};

// Esc shows a modal immediate-mode panel over the whole demo, the way the simulated advertisement
// covers the game; F1 opens the debug panel, where the demo lists a few options of its own.
class DemoImmediatePanel : public Component {
 public:
  // Set by BuildOverlay after the component is added. Code that reads it copes with an empty
  // reference by giving 0 or leaving the count out.
  ObjectRef<DemoClickCounter> counter;

  // Without a debug panel nothing is registered, and Escape still works.
  void Start() override {
    auto* panel = debugpanel::DebugPanel::current();
    if (!panel) return;
    // The options outlive no one: they ask through a weak reference and this removes them on destroy.
    ObjectRef<DemoImmediatePanel> self(this);
    auto& options = panel->options();
    // The getter looks at the handle itself, so the option also reflects a panel toggled with
    // Escape or closed by its button.
    options.AddBool("Demo", "ShowPanel", [self] { return self && static_cast<bool>(self->panel_); },
                    [self](bool show) {
                      if (self) self->SetShown(show);
                    },
                    "Show immediate panel");
    options.AddInt("Demo", "Taps", [self] { return self && self->counter ? self->counter->clicks() : 0; },
                   [self](int taps) {
                     if (self && self->counter) self->counter->SetClicks(taps);
                   });
    options.AddAction("Demo", "ResetTaps", [self] {
      if (self && self->counter) self->counter->SetClicks(0);
    }, "Reset taps");
  }
  // The category and name pairs must match those in Start. The debug panel is looked up again
  // because it may no longer be there.
  void OnDestroy() override {
    if (auto* panel = debugpanel::DebugPanel::current()) {
      panel->options().Remove("Demo", "ShowPanel");
      panel->options().Remove("Demo", "Taps");
      panel->options().Remove("Demo", "ResetTaps");
    }
  }
  void Update() override {
    if (Input::KeyPressedThisFrame(Key::Escape)) SetShown(!panel_);
  }

 private:
  // Can be called repeatedly: showing a panel that is already up adds no second one, and hiding a
  // hidden one only resets an empty handle. Without an immediate-mode Gui a request to show is
  // ignored.
  void SetShown(bool show) {
    if (!show) {
      panel_.Reset();
      return;
    }
    if (panel_ || !immediate::Gui::current()) return;
    panel_ = immediate::Gui::current()->AddPanel([this](immediate::Gui& gui) { Draw(gui); }, {.modal = true});
  }
  // Lays the card out in fractions of the screen, with fixed margins inside. On 1080 by 1920 the
  // card covers y 672 to 1248: the button takes 712 to 812, the message 842 to 1042 and the title
  // 1098 to 1218. A much shorter screen would make these overlap, because only the card scales.
  void Draw(immediate::Gui& gui) {
    auto screen = device::Screen();
    float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    gui.Box({0, 0, w, h}, Color(0, 0, 0, 0.55f));
    Rect card{w * 0.1f, h * 0.35f, w * 0.8f, h * 0.3f};
    gui.Box(card, Color::Hex(0x20232b, 0.95f));
    gui.Label({card.x, card.yMax() - 150, card.width, 120}, "Immediate-mode panel", 64);
    // The count is fetched on each draw, so a value set in the debug panel appears without any
    // notification.
    gui.Label({card.x + 40, card.y + 170, card.width - 80, 200},
              counter ? fmt::format("Modal: the canvases get no input.\nTaps so far: {}", counter->clicks())
                      : std::string("Modal: the canvases get no input."),
              40, Color::Hex(0xc8ccd6));
    if (gui.Button({w * 0.3f, card.y + 40, w * 0.4f, 100}, "Close", {.fontSize = 48})) SetShown(false);
  }

  immediate::PanelHandle panel_;
};

// Returns the camera for the front canvas. Pictures and animation are optional here: whatever
// fails to load is left out and the camera is still returned.
render::Camera* BuildWorld() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform()->SetPosition({0, 0, -kWorldCameraDistance});
  auto* camera = cameraObject->AddComponent<render::Camera>();
  camera->SetFieldOfView(60);
  camera->SetBackgroundColor(Color::Hex(0x2a2f45));

  // The background fills the view at its distance: its pixels per unit follow from the view's height.
  if (auto texture = render::LoadTexture("Episodes/FastFood/background")) {
    // At 60 degrees and distance 10 the view is 2 * 10 * tan(30°), about 11.55 units high, so a
    // texture 1920 pixels high gets about 166 pixels per unit and exactly fills the height.
    float viewHeight = camera->FrustumHeightAtDistance(kWorldCameraDistance);
    auto sprite = std::make_shared<render::Sprite>(
        texture, Rect{0, 0, float(texture->width()), float(texture->height())}, Vec2{0.5f, 0.5f},
        texture->height() / viewHeight);
    GameObject* bg = GameObject::Create("Background");
    auto* r = bg->AddComponent<render::SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetSortingOrder(-10);
  }

  GameObject* pulse = GameObject::Create("Pulsing Sprite");
  pulse->transform()->SetPosition({0, -1.2f, -1});
  auto* r = pulse->AddComponent<render::SpriteRenderer>();
  // At 320 pixels per unit, a picture 320 pixels wide is one unit wide.
  if (auto food = render::LoadTexture("Foods/FastFood/burger"))
    r->SetSprite(std::make_shared<render::Sprite>(food, Rect{0, 0, float(food->width()), float(food->height())},
                                                  Vec2{0.5f, 0.5f}, 320.0f));
  if (auto controller = anim::LoadController("Animations/Pulse")) pulse->AddComponent<anim::Animator>(controller);
  return camera;
}

void BuildFrontCanvas(render::Camera* camera) {
  ui::Canvas* canvas = ui::Canvas::CreateCameraPlane("Front Canvas", camera, kFrontPlaneDistance);
  canvas->gameObject()->SetTag("FrontCanvas");
  Transform* root = canvas->transform();

  // Anchored along the bottom edge with its pivot there: full width, 560 high.
  RectTransform* desk = MakeRect("Desk", root, {0, 0}, {1, 0}, {0, 0}, {0, 560}, {0.5f, 0});
  AddImage(desk, "UI/Level/desk");

  RectTransform* slots = MakeRect("Slots", desk, {0, 0}, {1, 1}, {0, 0}, {-80, -80});
  // Four columns take 4 * 210 + 3 * 22 = 906 in width. Eight foods make two rows, 2 * 210 + 30 =
  // 450 high, which fits the 480 left inside the desk.
  auto* grid = slots->gameObject()->AddComponent<ui::GridLayoutGroup>();
  grid->SetCellSize({210, 210});
  grid->SetSpacing({22, 30});
  grid->SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount, 4);
  grid->SetChildAlignment(ui::TextAnchor::MiddleCenter);
  constexpr std::array<const char*, 8> kFoods = {"burger", "chicken", "fries", "hot_dog",
                                                 "onion_rings", "pizza", "taco", "burger_locked"};
  for (size_t i = 0; i < kFoods.size(); ++i) {
    RectTransform* slot = MakeRect(fmt::format("Slot {}", i), slots, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {210, 210});
    AddImage(slot, "UI/Level/slot_frame");
    RectTransform* food = MakeRect("Food", slot, {0, 0}, {1, 1}, {0, 0}, {-40, -40});
    auto* picture = AddImage(food, nullptr);
    // Set after AddImage because the path is built per food; the picture therefore keeps the
    // default image type.
    picture->SetSprite(fmt::format("Foods/FastFood/{}", kFoods[i]));
    picture->SetPreserveAspect(true);
    picture->SetRaycastTarget(false);
  }

  // A child of the canvas root, not of the slots, so the grid does not arrange it. Its lower edge
  // is at 780 - 110 = 670, clear of the desk's top at 560.
  RectTransform* drag = MakeRect("Draggable", root, {0.5f, 0}, {0.5f, 0}, {-300, 780}, {220, 220});
  auto* picture = AddImage(drag, "Foods/FastFood/burger");
  picture->SetPreserveAspect(true);
  drag->gameObject()->AddComponent<DemoDraggable>();
  // As a child of the picture the hint moves and scales along with it.
  RectTransform* hint = MakeRect("Hint", drag, {0.5f, 0}, {0.5f, 0}, {0, -10}, {400, 60}, {0.5f, 1});
  AddText(hint, "drag me", 44, Color::Hex(0x4a2b12), ui::TextAnchor::UpperCenter);
}

void BuildOverlay() {
  GameObject* go = GameObject::CreateWith<RectTransform>("Overlay Canvas");
  auto* canvas = go->AddComponent<ui::Canvas>();
  canvas->SetSortingOrder(10);
  // Lets the pointer find this canvas's graphics; the badge and the scroll view depend on it.
  go->AddComponent<ui::GraphicRaycaster>();
  Transform* root = go->transform();

  RectTransform* bar = MakeRect("Top Bar", root, {0, 1}, {1, 1}, {0, 0}, {0, 180}, {0.5f, 1});
  AddImage(bar, "UI/Level/top_bar");
  RectTransform* title = MakeRect("Title", bar, {0, 0}, {1, 1}, {0, 10}, {-60, -20});
  AddText(title, "Quobble engine demo", 72, Color::Hex(0x4a2b12), ui::TextAnchor::MiddleCenter);

  RectTransform* about = MakeRect("About", root, {0, 1}, {1, 1}, {0, -200}, {-120, 200}, {0.5f, 1});
  AddText(about,
          "Images, nine-slice panels and texts on an overlay canvas; the desk below is a canvas in front of "
          "the camera. Drag the burger, scroll the cards, tap the badge.",
          40, Color::White(), ui::TextAnchor::UpperCenter, "Lato-Bold");

  RectTransform* badge = MakeRect("Badge", root, {1, 0}, {1, 0}, {-190, 800}, {220, 220});
  AddImage(badge, "Tutorial/tutorial_circle", Color::Hex(0xffd34e));
  // Clips the icon to the badge's circle. The circle stays visible, and since the icon is 24
  // smaller, a rim 12 wide shows around it.
  auto* mask = badge->gameObject()->AddComponent<ui::Mask>();
  mask->SetShowMaskGraphic(true);
  RectTransform* badgeArt = MakeRect("Icon", badge, {0, 0}, {1, 1}, {0, 0}, {-24, -24});
  AddImage(badgeArt, "Episodes/IceCream/background")->SetRaycastTarget(false);
  // The label sits beside the badge, not in it: the badge's mask would cut it away.
  RectTransform* taps = MakeRect("Taps", root, {1, 0}, {1, 0}, {-190, 672}, {300, 56}, {0.5f, 1});
  auto* counter = badge->gameObject()->AddComponent<DemoClickCounter>();
  // The starting text has to agree with the counter's initial 0, as SetClicks is not called here.
  counter->label = AddText(taps, "Taps: 0", 44, Color::Hex(0x4a2b12), ui::TextAnchor::UpperCenter);
  go->AddComponent<DemoImmediatePanel>()->counter = counter;

  RectTransform* panel = MakeRect("Cards Panel", root, {0, 0.5f}, {1, 0.5f}, {0, 130}, {-60, 520});
  AddImage(panel, "UI/Popups/panel", Color(1, 1, 1, 0.95f));
  RectTransform* heading = MakeRect("Heading", panel, {0, 1}, {1, 1}, {0, -28}, {0, 70}, {0.5f, 1});
  AddText(heading, "EPISODES", 56, Color::Hex(0x7a4a1e), ui::TextAnchor::MiddleCenter);

  RectTransform* view = MakeRect("Scroll View", panel, {0, 0}, {1, 1}, {0, -40}, {-90, -190});
  // A faint image gives the scroll view a surface to be dragged by, in the gaps between cards too.
  view->gameObject()->AddComponent<ui::Image>()->SetColor(Color(0, 0, 0, 0.08f));
  view->gameObject()->AddComponent<ui::RectMask2D>();
  auto* scroll = view->gameObject()->AddComponent<ui::ScrollRect>();
  scroll->SetVertical(false);

  // Starts with no width; the row below widens it to its cards: 6 * 250 + 5 * 30 + 60 of padding =
  // 1710. The view is 520 - 190 = 330 high, which less 40 of padding leaves the cards' 290.
  RectTransform* content = MakeRect("Content", view, {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0.5f});
  auto* row = content->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
  row->SetSpacing(30);
  row->SetPadding({30, 30, 20, 20});
  row->SetChildAlignment(ui::TextAnchor::MiddleLeft);
  row->SetFitWidthToContent(true);
  scroll->SetContent(content);
  for (const char* episode : kEpisodes) {
    RectTransform* card = MakeRect(episode, content, {0, 1}, {0, 1}, {0, 0}, {250, 290});
    AddImage(card, "UI/Map/card");
    RectTransform* icon = MakeRect("Icon", card, {0.5f, 1}, {0.5f, 1}, {0, -30}, {170, 170}, {0.5f, 1});
    AddImage(icon, nullptr)->SetSprite(fmt::format("Episodes/{}/icon", episode));
    RectTransform* name = MakeRect("Name", card, {0, 0}, {1, 0}, {0, 24}, {-20, 60}, {0.5f, 0});
    // Longer names may shrink to size 20 to stay within the card.
    AddText(name, episode, 36, Color::Hex(0x5a3a1a), ui::TextAnchor::MiddleCenter)->SetBestFit(true, 20, 36);
  }
}

void BuildDemo(Scene&) {
  BuildFrontCanvas(BuildWorld());
  BuildOverlay();
}

}  // namespace

// Only stores the builder under the name; it has to run before that scene is asked for.
void RegisterDemoScene() { SceneManager::Register(kDemoSceneName, BuildDemo); }

}  // namespace demo
