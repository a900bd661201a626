#pragma once
// Layout groups place and size their active children. They run in the frame's layout pass when
// something changed (a child added, removed, activated or resized, a setting changed), not every
// frame; ForceRebuild runs one at once. Children are anchored to the group's top-left corner.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace platform::ui {

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
  bool operator==(const RectOffset&) const = default;
};

class LayoutGroup : public Component {
 public:
  const RectOffset& padding() const { return padding_; }
  void SetPadding(RectOffset p);
  TextAnchor childAlignment() const { return alignment_; }
  void SetChildAlignment(TextAnchor a);

  // Asks for a layout in the next layout pass.
  void SetDirty();
  // Lays out now.
  void ForceRebuild();

  // The frame's layout pass: every group that asked, parents before children.
  static void RebuildDirty();
  static size_t pendingCount();

  void OnEnable() override { SetDirty(); }
  void OnDisable() override;

 protected:
  virtual void ApplyLayout() = 0;
  // The children that take part, in sibling order.
  const std::vector<RectTransform*>& LayoutChildren();
  // Places a child along one axis (0 x, 1 y) at a distance from the group's left or top edge.
  static void SetChildAlongAxis(RectTransform* child, int axis, float position, float size);
  // Where content of this size starts along an axis, from the alignment and the padding.
  float StartOffset(int axis, float requiredWithoutPadding) const;
  RectTransform* rectTransform() const;

 private:
  RectOffset padding_;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool queued_ = false;
  std::vector<RectTransform*> children_;
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void SetSpacing(float s);
  // Width from each child's layout element (preferred width) instead of the child's own width.
  bool childControlWidth() const { return controlWidth_; }
  void SetChildControlWidth(bool v);
  bool childControlHeight() const { return controlHeight_; }
  void SetChildControlHeight(bool v);
  bool childForceExpandWidth() const { return expandWidth_; }
  void SetChildForceExpandWidth(bool v);
  bool childForceExpandHeight() const { return expandHeight_; }
  void SetChildForceExpandHeight(bool v);
  // The group's own width follows its content (padding, children and spacing), as a scroll view's
  // content needs.
  bool fitWidthToContent() const { return fitWidth_; }
  void SetFitWidthToContent(bool v);

  // The content's width: padding, children and spacing.
  float preferredWidth();

 protected:
  void ApplyLayout() override;

 private:
  float ChildWidth(RectTransform* child) const;
  float ChildHeight(RectTransform* child, float inner) const;
  float spacing_ = 0;
  bool controlWidth_ = false, controlHeight_ = false;
  bool expandWidth_ = false, expandHeight_ = false;
  bool fitWidth_ = false;
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize() const { return cellSize_; }
  void SetCellSize(Vec2 s);
  Vec2 spacing() const { return spacing_; }
  void SetSpacing(Vec2 s);
  Corner startCorner() const { return corner_; }
  void SetStartCorner(Corner c);
  Axis startAxis() const { return axis_; }
  void SetStartAxis(Axis a);
  Constraint constraint() const { return constraint_; }
  int constraintCount() const { return constraintCount_; }
  void SetConstraint(Constraint c, int count = 1);

 protected:
  void ApplyLayout() override;

 private:
  Vec2 cellSize_{100, 100};
  Vec2 spacing_{0, 0};
  Corner corner_ = Corner::UpperLeft;
  Axis axis_ = Axis::Horizontal;
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 1;
};

// Lays out at once the groups on an object and its children (deepest last).
void ForceRebuildLayoutImmediate(RectTransform* root);

}  // namespace platform::ui
