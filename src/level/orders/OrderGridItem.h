#pragma once
// One cell of the order bubble: the food's picture and the count still wanted ("x2"); a line that is
// complete shows its food at half opacity and no count; a locked food carries a small lock.
#include <memory>

#include "data/Order.h"
#include "platform/core/Engine.h"

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

class OrderGridItem : public platform::Component {
 public:
  // The child shown over the picture while the line's food is locked (what the order asks is
  // unchanged; the player learns why that slot gives nothing).
  static constexpr const char* kLockName = "Lock";

  void Initialize(std::shared_ptr<OrderItem> line);
  void orderUpdated();

  platform::ObjectRef<platform::ui::Image> image;
  platform::ObjectRef<platform::ui::Text> textmesh;
  std::shared_ptr<OrderItem> orderItem;
};
