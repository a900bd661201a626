/*
 * Replays the frame's pointer events in order as handler calls. Press finds and stores the press
 * and drag targets, Move starts and continues a drag with them, and Release settles the click and
 * the end of the drag before clearing them. Each raycasts first while the pointer is held, and
 * HandleEnterExit then follows the object under it. Handlers can change or destroy objects, so
 * targets are kept as weak references across events, and Data() refills the event from them for
 * each handler call.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/App.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace platform::ui {
namespace {

EventSystem* currentSystem = nullptr;
constexpr float kDoubleClickSeconds = 0.3f;

// Tests the same conditions as Execute, so a target found through it has a handler to call at that
// moment.
template <class Handler>
bool CanHandle(GameObject* go) {
  if (!go || !go->activeInHierarchy()) return false;
  for (auto& c : go->components())
    if (c->isActiveAndEnabled() && ComponentCast<Handler>(c.get())) return true;
  return false;
}

// Calls every enabled handler of the kind on the object; true when there was one.
template <class Handler, class Call>
bool Execute(GameObject* go, Call call) {
  if (!go || !go->activeInHierarchy()) return false;
  bool handled = false;
  // Handlers may add components; walk the ones present when the event began.
  const size_t count = go->components().size();
  // The first bound leaves out components added by a handler; the second stops the loop if a
  // handler shrinks the list.
  for (size_t i = 0; i < count && i < go->components().size(); ++i) {
    Component* c = go->components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (auto* h = ComponentCast<Handler>(c)) {
      call(*h);
      handled = true;
    }
  }
  return handled;
}

// The search includes the object itself: a hit on a label inside a button climbs to the button.
// Null gives null.
template <class Handler>
GameObject* EventHandlerFor(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (CanHandle<Handler>(t->gameObject())) return t->gameObject();
  return nullptr;
}

float Now() { return App::Exists() ? Time::unscaledTime() : 0; }

}  // namespace

void EventSystem::StoredHit::Store(const RaycastResult& r) {
  gameObject.Reset(r.gameObject);
  graphic.Reset(r.graphic);
  canvas.Reset(r.canvas);
  camera.Reset(r.camera);
  screenPosition = r.screenPosition;
  worldPosition = r.worldPosition;
}

// Objects destroyed since Store come back as null. The index is not kept and reads 0, which fits
// because just the front-most hit is stored.
RaycastResult EventSystem::StoredHit::Load() const {
  RaycastResult r;
  r.gameObject = gameObject.get();
  r.graphic = graphic.get();
  r.canvas = canvas.get();
  r.camera = camera.get();
  r.screenPosition = screenPosition;
  r.worldPosition = worldPosition;
  return r;
}

EventSystem::EventSystem() { currentSystem = this; }

EventSystem::~EventSystem() {
  // An older system going away must not clear a newer one that has taken its place.
  if (currentSystem == this) currentSystem = nullptr;
}

EventSystem* EventSystem::current() { return currentSystem; }

bool EventSystem::clickedThisFrame() const {
  // A clickFrame_ of 0 stands for no click yet.
  return clickFrame_ != 0 && App::Exists() && clickFrame_ == Time::frameCount();
}

bool EventSystem::IsPointerOverGameObject() {
  // Runs a fresh raycast at Input's position. Sharing hits_ is possible because Raycast empties it
  // before any handler runs.
  RaycastAll(Input::pointerPosition(), hits_);
  bool over = !hits_.empty();
  hits_.clear();
  return over;
}

PointerEventData& EventSystem::Data() {
  data_.position = position_;
  data_.delta = position_ - lastPosition_;
  data_.pressPosition = pressPosition_;
  data_.pointerCurrentRaycast = current_.Load();
  data_.pointerPressRaycast = pressRaycast_.Load();
  data_.pointerEnter = enter_.get();
  data_.pointerPress = press_.get();
  data_.rawPointerPress = rawPress_.get();
  data_.pointerDrag = drag_.get();
  data_.dragging = dragging_;
  data_.eligibleForClick = eligibleForClick_;
  data_.clickCount = clickCount_;
  data_.clickTime = lastClickTime_;
  return data_;
}

void EventSystem::Raycast(Vec2 position) {
  RaycastAll(position, hits_);
  current_.Store(hits_.empty() ? RaycastResult{} : hits_.front());
  // A miss still reports where the pointer was.
  if (hits_.empty()) current_.screenPosition = position;
  hits_.clear();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  selected_.Reset(object);
  // The stamp lets Press tell a selection made this frame from an older one.
  selectedFrame_ = App::Exists() ? Time::frameCount() : 0;
}

GameObject* EventSystem::currentSelectedGameObject() const {
  GameObject* selected = selected_.get();
  return selected && selected->activeInHierarchy() ? selected : nullptr;
}

void EventSystem::Process() {
  if (!enabled_) return;
  // Dropped for good, so the object is not selected again if it later becomes active.
  if (!currentSelectedGameObject()) selected_.Reset();
  const auto& events = Input::pointerEvents();
  for (size_t i = 0; i < events.size(); ++i) {
    const PointerEvent& e = events[i];
    switch (e.kind) {
      case PointerEventKind::Down: Press(e.position); break;
      case PointerEventKind::Move:
        // Only the last of a run of moves matters.
        if (i + 1 < events.size() && events[i + 1].kind == PointerEventKind::Move) break;
        // lastPosition_ advances only in handled moves, so the delta covers the whole run: steps
        // of 3 and 4 pixels arrive as one of 7.
        Move(e.position);
        break;
      case PointerEventKind::Up: Release(e.position); break;
    }
  }
  // Drops the raw object pointers, so none is held over to the next frame.
  data_ = {};
}

void EventSystem::Press(Vec2 position) {
  if (!App::Exists() || selectedFrame_ != Time::frameCount()) selected_.Reset();
  lastPosition_ = position_ = pressPosition_ = position;
  held_ = true;
  dragging_ = false;
  eligibleForClick_ = true;
  Raycast(position);
  // Copied now because later moves overwrite current_.
  pressRaycast_ = current_;
  GameObject* hit = current_.gameObject.get();
  HandleEnterExit(hit);

  GameObject* pressed = EventHandlerFor<IPointerDownHandler>(hit);
  if (pressed) Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(Data()); });
  // An object that handles clicks but not presses still becomes the press target, which Release
  // needs to send the click.
  if (!pressed) pressed = EventHandlerFor<IPointerClickHandler>(hit);

  float now = Now();
  if (pressed && pressed == press_.get() && now - lastClickTime_ < kDoubleClickSeconds)
    ++clickCount_;
  else
    clickCount_ = 1;
  press_.Reset(pressed);
  rawPress_.Reset(hit);
  // Found separately from the press target, so a button inside a scrolling list can take the press
  // while the list takes the drag.
  drag_.Reset(EventHandlerFor<IDragHandler>(hit));
  if (GameObject* d = drag_.get())
    Execute<IInitializePotentialDragHandler>(d, [&](IInitializePotentialDragHandler& h) {
      h.OnInitializePotentialDrag(Data());
    });
}

void EventSystem::Move(Vec2 position) {
  // With nothing pressed there is no enter, exit or raycast, just a position to remember.
  if (!held_) {
    position_ = lastPosition_ = position;
    return;
  }
  position_ = position;
  Raycast(position);
  HandleEnterExit(current_.gameObject.get());
  GameObject* dragTarget = drag_.get();
  if (dragTarget && !dragging_) {
    Vec2 d = position_ - pressPosition_;
    // Compares squares, which needs no root. At the default threshold of 10, an offset of (6,8)
    // gives 100 and starts a drag; (6,7) gives 85 and does not.
    if (d.x * d.x + d.y * d.y >= dragThreshold_ * dragThreshold_) {
      Execute<IBeginDragHandler>(dragTarget, [&](IBeginDragHandler& h) { h.OnBeginDrag(Data()); });
      dragging_ = true;
    }
  }
  if (dragging_ && drag_.get()) {
    // A drag by another object ends the press early: the pressed object gets its up event now and
    // loses the click, and with press_ cleared Release sends no second one. An object that is its
    // own drag target keeps both.
    if (GameObject* pressed = press_.get(); pressed && pressed != drag_.get()) {
      Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(Data()); });
      eligibleForClick_ = false;
      press_.Reset();
      rawPress_.Reset();
    }
    Execute<IDragHandler>(drag_.get(), [&](IDragHandler& h) { h.OnDrag(Data()); });
  }
  lastPosition_ = position_;
}

void EventSystem::Release(Vec2 position) {
  // A release at a new place counts as a move first, so a quick swipe without a move event can
  // still start and deliver a drag.
  if (!(position == position_)) Move(position);
  position_ = position;
  Raycast(position);
  held_ = false;
  GameObject* pressed = press_.get();
  if (pressed) Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(Data()); });
  GameObject* clickTarget = EventHandlerFor<IPointerClickHandler>(current_.gameObject.get());
  // The click handler nearest the release point must be the press target itself. If a child took
  // the press with a down handler, its parent gets no click.
  if (pressed && pressed == clickTarget && eligibleForClick_) {
    lastClickTime_ = Now();
    // Stamped before the handlers run, so clickedThisFrame() is already true inside them.
    if (App::Exists()) clickFrame_ = Time::frameCount();
    Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(Data()); });
  }
  if (GameObject* d = drag_.get(); d && dragging_)
    Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(Data()); });
  // Cleared after the up, click and end-drag handlers, which still see the drag state; the exit
  // handlers below no longer do.
  eligibleForClick_ = false;
  dragging_ = false;
  press_.Reset();
  rawPress_.Reset();
  drag_.Reset();
  HandleEnterExit(nullptr);
  lastPosition_ = position_;
}

void EventSystem::HandleEnterExit(GameObject* target) {
  auto exitAll = [&] {
    for (auto& ref : hovered_)
      if (GameObject* go = ref.get())
        Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(Data()); });
    hovered_.clear();
  };
  // If the entered object was destroyed, its surviving ancestors in hovered_ still get their exit
  // before the new target is entered.
  if (!target || !enter_) {
    exitAll();
    if (!target) {
      enter_.Reset();
      return;
    }
  }
  if (enter_.get() == target) return;

  // Exit from the old target up to (not including) the common ancestor; enter likewise.
  Transform* common = nullptr;
  // Going from Panel/A/Icon to Panel/B, the common ancestor is Panel: Icon and A get exits, B gets
  // an enter, and Panel gets neither.
  if (GameObject* old = enter_.get())
    for (Transform* a = old->transform(); a && !common; a = a->parent())
      if (target->transform()->IsChildOf(a)) common = a;
  if (GameObject* old = enter_.get()) {
    for (Transform* t = old->transform(); t && t != common; t = t->parent()) {
      GameObject* go = t->gameObject();
      Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(Data()); });
      std::erase_if(hovered_, [go](const ObjectRef<GameObject>& r) { return !r || r.get() == go; });
    }
  }
  // Set between the two loops, so exit handlers still see the old pointerEnter and enter handlers
  // the new one.
  enter_.Reset(target);
  for (Transform* t = target->transform(); t && t != common; t = t->parent()) {
    GameObject* go = t->gameObject();
    Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(Data()); });
    // Recorded even without an enter handler, innermost first, so exitAll later leaves in that
    // order.
    hovered_.emplace_back(go);
  }
}

}  // namespace platform::ui
