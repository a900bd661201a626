#pragma once
// Clearing a container whose children a layout arranges: destruction takes effect at the end of
// the frame, so the old children are deactivated first and leave the layout (and the pointer's
// hits) at once.
#include "platform/core/Engine.h"

inline void ClearChildren(platform::Transform* parent) {
  if (!parent) return;
  for (platform::Transform* child : std::vector<platform::Transform*>(parent->children())) {
    child->gameObject()->SetActive(false);
    platform::Destroy(child->gameObject());
  }
}
