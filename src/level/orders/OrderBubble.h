#pragma once
// The speech bubble of the running order: one cell per order line, a width that fits the number of
// lines, and a countdown bar that shrinks from the right and turns from green through yellow and
// orange to red.
#include <array>
#include <memory>
#include <vector>

#include "data/CatalogueAsset.h"
#include "data/Order.h"
#include "platform/core/Engine.h"

namespace platform::ui {
class Image;
class RectTransform;
}  // namespace platform::ui
class OrderGridItem;

class OrderBubble : public platform::Component {
 public:
  // Editor settings (set by the scene builder).
  platform::ObjectRef<platform::ui::Image> _countdownInner;
  platform::ObjectRef<platform::ui::RectTransform> _orderGrid;
  // A prefab whose root carries an OrderGridItem, with an Image and a Text among its children.
  VisualTemplate _gridItemPrefab;

  OrderBubble();

  void Show(std::shared_ptr<Order> order);
  void Hide();
  // Every cell that shows this very line refreshes its count.
  void orderUpdated(const OrderItem& line);

  // The bubble's width for a number of lines: 506 below 3, 640 for 3, 720 for 4, unchanged above.
  void Resize(int lineCount);
  // The bar's colour for a remaining fraction of the time, blended between the colour stops.
  platform::Color GetColorForProgress(float remaining) const;
  // A stop's colour as the bar draws it, in the interface's tone.
  static platform::Color OnPalette(platform::Color stop);
  static constexpr float kPaletteBlend = 0.25f;

  float countdownInnerWidth = 0;
  std::vector<platform::ObjectRef<OrderGridItem>> gridItems;
  const std::shared_ptr<Order>& currentOrder() const { return _currentOrder; }

  void Awake() override;
  void Update() override;

 private:
  void MeasureCountdown();
  void generateGrid(const Order& order);
  void DrawCountdown();

  struct ColorStop {
    float key;
    platform::Color color;
  };
  std::array<ColorStop, 4> _colors;
  bool _measured = false;
  std::shared_ptr<Order> _currentOrder;
};
