/*
 * Places and sizes the children of horizontal and grid layout groups, using one queue shared by
 * all groups. Setters and layout elements mark a group with SetDirty, which queues it;
 * RebuildDirty later drains the queue, parents first, and calls ForceRebuild on each group still
 * active. ForceRebuild runs ApplyLayout, which gathers children with LayoutChildren, finds the
 * first position with StartOffset and writes each child with SetChildAlongAxis. The queue and the
 * applying pointer are plain statics, so all calls belong on one thread.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {
namespace {

// Entries are ObjectRefs rather than raw pointers because a group may be gone by the time the pass
// runs; RebuildDirty tests each one for null.
std::vector<ObjectRef<LayoutGroup>>& Queue() {
  static std::vector<ObjectRef<LayoutGroup>> queue;
  return queue;
}

// The group being laid out ignores the notices its own moves of children send back.
const LayoutGroup* applying = nullptr;

// Counts the transform itself, so a root gives 1 and null gives 0.
int Depth(const Transform* t) {
  int d = 0;
  for (; t; t = t->parent()) ++d;
  return d;
}

}  // namespace

// --- LayoutElement ------------------------------------------------------------------------------

void LayoutElement::MarkParentDirty() {
  // Only the direct parent is notified, since a group places just its own direct children.
  Transform* p = transform()->parent();
  if (!p) return;
  if (auto* group = p->gameObject()->GetComponent<LayoutGroup>()) group->SetDirty();
}

void LayoutElement::SetIgnoreLayout(bool v) {
  ignoreLayout_ = v;
  MarkParentDirty();
}

void LayoutElement::SetPreferredWidth(float w) {
  // Setting the same width again, for example every frame, must not cost a layout pass.
  if (preferredWidth_ == w) return;
  preferredWidth_ = w;
  MarkParentDirty();
}

void LayoutElement::SetPreferredHeight(float h) {
  if (preferredHeight_ == h) return;
  preferredHeight_ = h;
  MarkParentDirty();
}

void LayoutElement::SetFlexibleWidth(float w) {
  flexibleWidth_ = w;
  MarkParentDirty();
}

// --- LayoutGroup ---------------------------------------------------------------------------------

RectTransform* LayoutGroup::rectTransform() const { return RectTransform::Of(gameObject()); }

void LayoutGroup::SetPadding(RectOffset p) {
  padding_ = p;
  SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
  alignment_ = a;
  SetDirty();
}

// The queued_ flag lets several setting changes in a row add a single entry. Only the group being
// applied is deaf to notices: nested groups it resizes, and a parent whose child changed size, are
// still queued.
void LayoutGroup::SetDirty() {
  if (queued_ || applying == this) return;
  queued_ = true;
  Queue().emplace_back(this);
}

void LayoutGroup::OnDisable() {
  // A disabled group leaves its children where they are; nothing to queue.
}

void LayoutGroup::ForceRebuild() {
  if (!rectTransform()) return;
  // Restored at the end, so that a rebuild started inside another group's layout leaves that outer
  // group still ignoring its own notices.
  const LayoutGroup* outer = applying;
  applying = this;
  queued_ = false;
  ApplyLayout();
  applying = outer;
}

void LayoutGroup::RebuildDirty() {
  auto& queue = Queue();
  // A pass may dirty nested groups (their cells changed size); a few rounds settle any real tree.
  for (int round = 0; round < 8 && !queue.empty(); ++round) {
    // Taking the whole queue first leaves it empty, so groups dirtied during this round land in
    // the next one and the loop below never sees its vector grow. Whatever remains after the last
    // round waits for the next call.
    std::vector<ObjectRef<LayoutGroup>> work;
    work.swap(queue);
    // Parents go first because they may resize nested groups; a nested group already in this round
    // then runs once, with its final size. Null references sort to the front and are skipped.
    std::stable_sort(work.begin(), work.end(), [](const auto& a, const auto& b) {
      int da = a ? Depth(a->transform()) : 0, db = b ? Depth(b->transform()) : 0;
      return da < db;
    });
    for (auto& ref : work) {
      LayoutGroup* group = ref.get();
      if (!group) continue;
      // Cleared even when the group is inactive and gets no layout. Otherwise SetDirty from a
      // later OnEnable would return early and the group would never be queued again.
      group->queued_ = false;
      if (group->isActiveAndEnabled() && !group->IsDestroyPending()) group->ForceRebuild();
    }
  }
}

size_t LayoutGroup::pendingCount() { return Queue().size(); }

// Refills and returns one member vector, so the next call overwrites an earlier result; callers
// that move children take a copy. Plain transforms and inactive objects are left out, and a
// disabled LayoutElement cannot exclude its child.
const std::vector<RectTransform*>& LayoutGroup::LayoutChildren() {
  children_.clear();
  for (Transform* t : transform()->children()) {
    auto* rt = ComponentCast<RectTransform>(t);
    if (!rt || !rt->gameObject()->activeInHierarchy()) continue;
    auto* element = rt->gameObject()->GetComponent<LayoutElement>();
    if (element && element->isActiveAndEnabled() && element->ignoreLayout()) continue;
    children_.push_back(rt);
  }
  return children_;
}

// Axis 1 is measured from the top edge, so larger positions go down although local y points up.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float position, float size) {
  child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, position,
                                       size);
}

// Shares out the space left over by content and padding. With width 300, padding 10 on both sides
// and content 200, the surplus is 80; a centred column starts at 10 + 80 * 0.5 = 50. If the
// content is too big the surplus is negative, and centred content overflows equally on both sides.
float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
  const Rect& r = rectTransform()->rect();
  float required = requiredWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
  float available = axis == 0 ? r.width : r.height;
  float surplus = available - required;
  // Relies on TextAnchor counting row by row, three to a row: the remainder picks the column and
  // the quotient the row.
  int a = static_cast<int>(alignment_);
  float along = axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
  return (axis == 0 ? padding_.left : padding_.top) + surplus * along;
}

// Each active group runs once. One that is dirtied after its turn, such as a parent whose nested
// group changed width, is queued for the next layout pass.
void ForceRebuildLayoutImmediate(RectTransform* root) {
  if (!root) return;
  std::vector<LayoutGroup*> groups = root->gameObject()->GetComponentsInChildren<LayoutGroup>();
  for (LayoutGroup* g : groups)
    if (g->isActiveAndEnabled()) g->ForceRebuild();
}

// --- HorizontalLayoutGroup -----------------------------------------------------------------------

void HorizontalLayoutGroup::SetSpacing(float s) {
  spacing_ = s;
  SetDirty();
}
void HorizontalLayoutGroup::SetChildControlWidth(bool v) {
  controlWidth_ = v;
  SetDirty();
}
void HorizontalLayoutGroup::SetChildControlHeight(bool v) {
  controlHeight_ = v;
  SetDirty();
}
void HorizontalLayoutGroup::SetChildForceExpandWidth(bool v) {
  expandWidth_ = v;
  SetDirty();
}
void HorizontalLayoutGroup::SetChildForceExpandHeight(bool v) {
  expandHeight_ = v;
  SetDirty();
}
void HorizontalLayoutGroup::SetFitWidthToContent(bool v) {
  fitWidth_ = v;
  SetDirty();
}

// A preferred width counts only while the group controls widths and the element is enabled; a
// negative one means the child's current width is used.
float HorizontalLayoutGroup::ChildWidth(RectTransform* child) const {
  if (controlWidth_)
    if (auto* e = child->gameObject()->GetComponent<LayoutElement>(); e && e->isActiveAndEnabled() && e->preferredWidth() >= 0)
      return e->preferredWidth();
  return child->rect().width;
}

// Expansion works only together with height control, and it then wins over a preferred height.
float HorizontalLayoutGroup::ChildHeight(RectTransform* child, float inner) const {
  if (!controlHeight_) return child->rect().height;
  if (expandHeight_) return inner;
  if (auto* e = child->gameObject()->GetComponent<LayoutElement>(); e && e->isActiveAndEnabled() && e->preferredHeight() >= 0)
    return e->preferredHeight();
  return child->rect().height;
}

// Spacing goes between children only: padding 10 + 10, three children of 50 and spacing 5 give 20
// + 150 + 10 = 180. Without children the result is the padding alone.
float HorizontalLayoutGroup::preferredWidth() {
  const auto& kids = LayoutChildren();
  float total = padding().horizontal();
  for (size_t i = 0; i < kids.size(); ++i) total += ChildWidth(kids[i]) + (i > 0 ? spacing_ : 0);
  return total;
}

void HorizontalLayoutGroup::ApplyLayout() {
  RectTransform* self = rectTransform();
  // Fitting comes before the empty check, so a group that lost its last child still shrinks to its
  // padding, and before the rectangle is read below. The tolerance keeps rounding noise from
  // resizing the group and dirtying its parent again.
  if (fitWidth_) {
    float width = preferredWidth();
    if (std::fabs(self->rect().width - width) > 1e-4f)
      self->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
  }
  const auto kids = LayoutChildren();  // a copy: placing children must not disturb the list
  if (kids.empty()) return;
  const Rect& r = self->rect();
  std::vector<float> widths(kids.size());
  float content = 0;
  for (size_t i = 0; i < kids.size(); ++i) {
    widths[i] = ChildWidth(kids[i]);
    content += widths[i] + (i > 0 ? spacing_ : 0);
  }
  float innerWidth = r.width - padding().horizontal();
  // Spare width is shared equally: inner width 300 and content 210 with three children adds 30 to
  // each. Children are never shrunk when the content is too wide.
  if (controlWidth_ && expandWidth_ && content < innerWidth) {
    float extra = (innerWidth - content) / static_cast<float>(kids.size());
    for (float& w : widths) w += extra;
    content = innerWidth;
  }
  float x = StartOffset(0, content);
  float innerHeight = r.height - padding().vertical();
  for (size_t i = 0; i < kids.size(); ++i) {
    float h = ChildHeight(kids[i], innerHeight);
    SetChildAlongAxis(kids[i], 0, x, widths[i]);
    // Each child is aligned vertically by its own height, so children of different heights can
    // start at different offsets.
    SetChildAlongAxis(kids[i], 1, StartOffset(1, h), h);
    x += widths[i] + spacing_;
  }
}

// --- GridLayoutGroup -----------------------------------------------------------------------------

void GridLayoutGroup::SetCellSize(Vec2 s) {
  cellSize_ = s;
  SetDirty();
}
void GridLayoutGroup::SetSpacing(Vec2 s) {
  spacing_ = s;
  SetDirty();
}
void GridLayoutGroup::SetStartCorner(Corner c) {
  corner_ = c;
  SetDirty();
}
void GridLayoutGroup::SetStartAxis(Axis a) {
  axis_ = a;
  SetDirty();
}
void GridLayoutGroup::SetConstraint(Constraint c, int count) {
  constraint_ = c;
  // At least 1, because ApplyLayout divides by this count.
  constraintCount_ = std::max(1, count);
  SetDirty();
}

void GridLayoutGroup::ApplyLayout() {
  const auto kids = LayoutChildren();
  const int n = static_cast<int>(kids.size());
  if (n == 0) return;
  const Rect& r = rectTransform()->rect();
  int countX = 1, countY = 1;
  // One gap is added to the space because the last cell has none after it: space 320, cell 100 and
  // gap 10 give 330 / 110 = 3. The small epsilon stops rounding from losing a cell that just fits.
  // A cell plus gap of zero or less would break the division, so it yields a huge count that is
  // clamped to the children later.
  auto fitting = [](float space, float cell, float gap) {
    if (cell + gap <= 0) return 1 << 20;
    return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
  };
  if (constraint_ == Constraint::FixedColumnCount) {
    countX = constraintCount_;
    // Rounds up, so 7 children in 3 columns need 3 rows.
    countY = (n + countX - 1) / countX;
  } else if (constraint_ == Constraint::FixedRowCount) {
    countY = constraintCount_;
    countX = (n + countY - 1) / countY;
  } else {
    countX = fitting(r.width - padding().horizontal(), cellSize_.x, spacing_.x);
    countY = fitting(r.height - padding().vertical(), cellSize_.y, spacing_.y);
  }
  int cornerX = static_cast<int>(corner_) % 2, cornerY = static_cast<int>(corner_) / 2;
  // perMainAxis decides where lines wrap, while the actual counts size the block that gets
  // aligned. Three children in a grid with room for five columns are centred as three columns, not
  // five.
  int perMainAxis, actualX, actualY;
  if (axis_ == Axis::Horizontal) {
    perMainAxis = countX;
    actualX = std::clamp(countX, 1, n);
    actualY = std::clamp(countY, 1, (n + perMainAxis - 1) / perMainAxis);
  } else {
    perMainAxis = countY;
    actualY = std::clamp(countY, 1, n);
    actualX = std::clamp(countX, 1, (n + perMainAxis - 1) / perMainAxis);
  }
  Vec2 required{actualX * cellSize_.x + (actualX - 1) * spacing_.x, actualY * cellSize_.y + (actualY - 1) * spacing_.y};
  Vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
  for (int i = 0; i < n; ++i) {
    int px, py;
    if (axis_ == Axis::Horizontal) {
      px = i % perMainAxis;
      py = i / perMainAxis;
    } else {
      px = i / perMainAxis;
      py = i % perMainAxis;
    }
    // Mirrors within the occupied block: with three columns and a right-hand corner, the first
    // child gets column 2 and a partial last row hugs the right side.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    SetChildAlongAxis(kids[i], 0, start.x + (cellSize_.x + spacing_.x) * px, cellSize_.x);
    SetChildAlongAxis(kids[i], 1, start.y + (cellSize_.y + spacing_.y) * py, cellSize_.y);
  }
}

}  // namespace platform::ui
