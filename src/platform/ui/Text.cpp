/*
 * Draws a string as one textured quad. Populate picks a font size, rasterises the text at output
 * resolution and places the picture in the rectangle by its alignment. Font sizes and rectangles
 * are in canvas units; they are multiplied by the pixel scale for layout, and the picture's size
 * is divided by it again for placement. The picture is kept until the text or a style value
 * changes; colour is not among these, because it is applied to the quad.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {
namespace {

render::HorizontalAlign HorizontalOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: return render::HorizontalAlign::Center;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: return render::HorizontalAlign::Right;
    default: return render::HorizontalAlign::Left;
  }
}

// 0 upper, 1 middle, 2 lower.
int VerticalOf(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

Text::Text() = default;

void Text::SetBestFit(bool on, float minSize, float maxSize) {
  bestFit_ = on;
  bestFitMin_ = std::max(1.0f, minSize);
  bestFitMax_ = maxSize;
  // The limits are not part of the key, so the remembered fit has to be dropped when they change.
  fitKey_ = {};
}

render::TextStyle Text::StyleFor(float pixelScale, float fontSize) const {
  render::TextStyle style;
  style.font = font_;
  // Size 14 at a scale of 1.5 becomes 21 pixels; tiny text is held at one pixel.
  style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
  style.align = HorizontalOf(alignment_);
  style.lineSpacing = lineSpacing_;
  if (wrap_)
    if (auto* rt = rectTransform()) style.wrapWidth = std::floor(rt->rect().width * pixelScale);
  return style;
}

// Measured at scale 1, so the result is in canvas units. With wrapping on, the height depends on
// the rectangle's current width. Best fit is not considered.
Vec2 Text::preferredSize() const {
  if (text_.empty()) return {0, 0};
  render::TextLayout layout = render::LayOutText(text_, StyleFor(1, fontSize_));
  return {static_cast<float>(layout.width), static_cast<float>(layout.height)};
}

float Text::FitFontSize(float pixelScale, const Rect& r) const {
  // Fitting lays the text out several times, so the result is reused while text, rectangle size
  // and scale stay the same.
  if (fitKey_.text == text_ && fitKey_.size == r.size() && fitKey_.scale == pixelScale) return fitSize_;
  FitKey key{text_, r.size(), pixelScale};
  float hi = bestFitMax_ > 0 ? bestFitMax_ : fontSize_;
  float lo = std::min(bestFitMin_, hi);
  auto fits = [&](float size) {
    render::TextLayout layout = render::LayOutText(text_, StyleFor(pixelScale, size));
    // Half a pixel of slack keeps rounding from rejecting a size that fits.
    return layout.height <= r.height * pixelScale + 0.5f && layout.width <= r.width * pixelScale + 0.5f;
  };
  float best = lo;
  if (fits(hi)) {
    best = hi;
  } else {
    // Whole canvas units are fine steps for a font size.
    int a = static_cast<int>(std::floor(lo)), b = static_cast<int>(std::floor(hi));
    // Binary search, which relies on larger sizes not fitting once a smaller one fails. From 10 to
    // 20 it tries 15, then continues in 15..20 or 10..14. If no tried size fits, the floored
    // minimum is used and the text may overflow.
    while (a < b) {
      // Rounds up so that a = mid makes progress: with 10 and 11 left, rounding down would try 10
      // for ever.
      int mid = (a + b + 1) / 2;
      if (fits(static_cast<float>(mid)))
        a = mid;
      else
        b = mid - 1;
    }
    best = static_cast<float>(a);
  }
  fitKey_ = std::move(key);
  fitSize_ = best;
  return best;
}

void Text::Populate(const UiDrawContext& context) {
  Color color = DrawColor(context);
  auto* rt = rectTransform();
  if (text_.empty() || color.a <= 0 || !rt) return;
  const Rect& r = rt->rect();
  float pixelScale = context.canvasScale * context.outputScale;
  drawnFontSize_ = bestFit_ ? FitFontSize(pixelScale, r) : fontSize_;
  // Compared field by field so a frame with nothing new builds no style (and copies no strings).
  int pixelSize = std::max(1, static_cast<int>(std::lround(drawnFontSize_ * pixelScale)));
  // This and pixelSize must be computed exactly as in StyleFor, or the comparison would fail and
  // the text would be rasterised on every call.
  float wrapWidth = wrap_ ? std::floor(r.width * pixelScale) : 0;
  const render::TextStyle& p = pictureStyle_;
  bool same = picture_ && pictureText_ == text_ && p.font == font_ && p.pixelSize == pixelSize &&
              p.wrapWidth == wrapWidth && p.align == HorizontalOf(alignment_) && p.lineSpacing == lineSpacing_;
  if (!same) {
    render::TextStyle style = StyleFor(pixelScale, drawnFontSize_);
    picture_ = render::RasteriseText(text_, style);
    pictureText_ = text_;
    pictureStyle_ = std::move(style);
  }
  if (!picture_) return;
  float w = picture_->width() / pixelScale, h = picture_->height() / pixelScale;
  // Starts from upper left, where y is the top edge less the picture's height; other alignments
  // replace x or y.
  float x = r.x, y = r.yMax() - h;
  render::HorizontalAlign ha = HorizontalOf(alignment_);
  if (ha == render::HorizontalAlign::Center) x = r.center().x - w * 0.5f;
  if (ha == render::HorizontalAlign::Right) x = r.xMax() - w;
  int va = VerticalOf(alignment_);
  if (va == 1) y = r.center().y - h * 0.5f;
  if (va == 2) y = r.y;
  Vec2 q[4];
  ScreenCorners(context, {x, y, w, h}, q);
  if (!context.camera) {
    // Whole output pixels keep unscaled text crisp.
    float s = context.outputScale;
    // One corner is rounded and all four move by the same amount, so the picture is not stretched.
    // At an output scale of 2, 10.3 is pixel 20.6, rounds to 21 and becomes 10.5, a shift of 0.2.
    Vec2 snap{std::round(q[1].x * s) / s - q[1].x, std::round(q[1].y * s) / s - q[1].y};
    for (auto& p : q) p += snap;
  }
  context.list->AddQuad(q, {0, 0}, {1, 1}, picture_, color, gameObject()->instanceId());
}

}  // namespace platform::ui
