#pragma once
// What a child asks of the layout group that places it: preferred sizes (a negative value means "not
// set": the child's own rectangle size is used), or to be left out of the layout altogether.
#include "platform/core/Component.h"

namespace platform::ui {

class LayoutElement : public Component {
 public:
  bool ignoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool v);
  float preferredWidth() const { return preferredWidth_; }
  void SetPreferredWidth(float w);
  float preferredHeight() const { return preferredHeight_; }
  void SetPreferredHeight(float h);
  float flexibleWidth() const { return flexibleWidth_; }
  void SetFlexibleWidth(float w);

  void OnEnable() override { MarkParentDirty(); }
  void OnDisable() override { MarkParentDirty(); }

 private:
  void MarkParentDirty();
  bool ignoreLayout_ = false;
  float preferredWidth_ = -1;
  float preferredHeight_ = -1;
  float flexibleWidth_ = -1;
};

}  // namespace platform::ui
