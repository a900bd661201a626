/*
 * Draws the running order from the Order object it shares with OrderManager, which advances the
 * elapsed time and lowers the counts. Show prepares the width, the cells and the bar before the
 * first frame; after that Update redraws the bar from the elapsed time, while the cells refresh
 * only when orderUpdated is called. Without a current order, drawing does nothing.
 */
#include "level/orders/OrderBubble.h"

#include <algorithm>

#include "frame/Extensions.h"
#include "level/orders/OrderGridItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using platform::Color;
using platform::ui::RectTransform;

OrderBubble::OrderBubble()
    : _colors{{{0.0f, Color(1, 0.17175f, 0)},
               {0.27f, Color(1, 0.59479f, 0)},
               {0.6f, Color(0.98101f, 1, 0)},
               {1.0f, Color(0, 1, 0.18025f)}}} {}

// GetColorForProgress walks the stops from the top down and blends neighbours, so it depends on
// this order.
void OrderBubble::Awake() {
  // The stops' keys in ascending order.
  std::sort(_colors.begin(), _colors.end(), [](const ColorStop& a, const ColorStop& b) { return a.key < b.key; });
}

void OrderBubble::MeasureCountdown() {
  if (_measured) return;
  auto* fill = _countdownInner.get();
  if (!fill) return;
  // Measured once the canvas has its size: at the first show.
  RectTransform* rect = fill->rectTransform();
  // Subtracting the right offset gives the full width even if the bar is inset at that moment: 300
  // wide with an offset of -100 counts as 400.
  countdownInnerWidth = rect->rect().width - rect->offsetMax().x;
  _measured = true;
}

void OrderBubble::Show(std::shared_ptr<Order> order) {
  if (!order) return;
  MeasureCountdown();
  if (auto* fill = _countdownInner.get()) {
    RectTransform* rect = fill->rectTransform();
    rect->SetOffsetMax({0, rect->offsetMax().y});
  }
  Resize(static_cast<int>(order->orderItems().size()));
  _currentOrder = std::move(order);
  generateGrid(*_currentOrder);
  gameObject()->SetActive(true);
  DrawCountdown();
}

void OrderBubble::Hide() {
  _currentOrder.reset();
  gameObject()->SetActive(false);
}

void OrderBubble::Resize(int lineCount) {
  auto* rect = RectTransform::Of(gameObject());
  // For five lines or more the bubble keeps the width it already has, which may come from an
  // earlier order.
  if (!rect || lineCount >= 5) return;
  const float width = lineCount < 3 ? 506.0f : lineCount == 3 ? 640.0f : 720.0f;
  rect->SetSizeDelta({width, rect->sizeDelta().y});
}

void OrderBubble::generateGrid(const Order& order) {
  gridItems.clear();
  RectTransform* grid = _orderGrid.get();
  if (!grid) return;
  Extensions::DestroyAllChildren(grid);
  for (const auto& line : order.orderItems()) {
    platform::GameObject* cell = _gridItemPrefab.Instantiate(grid);
    if (!cell) continue;
    auto* item = cell->GetComponent<OrderGridItem>();
    if (!item) continue;
    item->Initialize(line);
    gridItems.emplace_back(item);
  }
}

void OrderBubble::orderUpdated(const OrderItem& line) {
  // Lines are matched by address, not by food id, so two lines for the same food keep separate
  // counts.
  for (auto& cell : gridItems)
    if (OrderGridItem* item = cell.get(); item && item->orderItem.get() == &line) item->orderUpdated();
}

void OrderBubble::Update() { DrawCountdown(); }

// The stops are pure signal colours; on the bar they are drawn a quarter of the way towards the
// kit's cream, the tone of the rest of the interface (a soft green, a warm yellow, a coral red).
platform::Color OrderBubble::OnPalette(platform::Color stop) {
  const platform::Color cream = platform::Color::Hex(0xfff4e0);
  platform::Color toned = platform::Color::Lerp(stop, cream, kPaletteBlend);
  toned.a = stop.a;
  return toned;
}

void OrderBubble::DrawCountdown() {
  if (!_currentOrder) return;
  auto* fill = _countdownInner.get();
  if (!fill) return;
  const float duration = _currentOrder->durationSecs;
  // The used fraction, capped at 1; a duration of zero or less counts as used up. After 15 of 60
  // seconds f is 0.25: the colour is taken at 0.75 and the right edge moves in by a quarter of the
  // width.
  const float f = duration > 0 ? std::min(_currentOrder->elapsedTime / duration, 1.0f) : 1.0f;
  fill->SetColor(OnPalette(GetColorForProgress(1 - f)));
  fill->rectTransform()->SetOffsetMax({-f * countdownInnerWidth, 0});
}

Color OrderBubble::GetColorForProgress(float remaining) const {
  const ColorStop& last = _colors.back();
  if (remaining >= last.key) return last.color;
  for (int j = static_cast<int>(_colors.size()) - 2; j >= 0; --j) {
    const ColorStop& low = _colors[static_cast<size_t>(j)];
    if (remaining > low.key) {
      const ColorStop& high = _colors[static_cast<size_t>(j) + 1];
      // The factor is 0 at the upper stop and 1 at the lower one. For 0.8 remaining, between 0.6
      // and 1.0, it is 0.5, an even mix of yellow and green. At exactly 0.6 the pair below is used
      // with factor 0, so the colour does not jump.
      const float factor = (high.key - remaining) / (high.key - low.key);
      return Color::Lerp(high.color, low.color, factor);
    }
  }
  return _colors.front().color;
}
