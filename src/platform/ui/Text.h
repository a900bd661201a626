#pragma once
// A text in a rectangle, drawn with SDL2_ttf. The font size is in canvas units; the text is
// rasterised at the size it has on the output, so it stays sharp on any screen, and the picture is
// reused until the string, size, wrap width or alignment change (colour and fades only tint it).
#include <memory>
#include <string>

#include "platform/render/TextRaster.h"
#include "platform/ui/Graphic.h"

namespace platform::ui {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
 public:
  Text();

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // A font name under Fonts/ ("LeagueSpartan-Bold", "Lato-Regular") or a file path.
  const std::string& font() const { return font_; }
  void SetFont(std::string font) { font_ = std::move(font); }
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size > 0 ? size : 1; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  // Wrap at the rectangle's width (true) or run past it on one line per paragraph.
  bool wrap() const { return wrap_; }
  void SetWrap(bool w) { wrap_ = w; }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { lineSpacing_ = s; }
  // Shrinks the font (down to minSize) until the text fits the rectangle.
  bool bestFit() const { return bestFit_; }
  void SetBestFit(bool on, float minSize = 10, float maxSize = 0);

  // The text's natural size in canvas units at the current font size (wrapped when wrap is on).
  Vec2 preferredSize() const;
  // The font size drawn last (after best fit), in canvas units.
  float drawnFontSize() const { return drawnFontSize_; }

  void Populate(const UiDrawContext& context) override;

 private:
  render::TextStyle StyleFor(float pixelScale, float fontSize) const;
  float FitFontSize(float pixelScale, const Rect& r) const;

  std::string text_;
  std::string font_ = "LeagueSpartan-Bold";
  float fontSize_ = 40;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool wrap_ = true;
  float lineSpacing_ = 1;
  bool bestFit_ = false;
  float bestFitMin_ = 10, bestFitMax_ = 0;
  float drawnFontSize_ = 40;

  // The picture last drawn and what it was made from.
  std::shared_ptr<render::Texture> picture_;
  std::string pictureText_;
  render::TextStyle pictureStyle_;
  // Best fit's last answer, kept while text, rectangle and scale stay.
  struct FitKey {
    std::string text;
    Vec2 size;
    float scale = 0;
    bool operator==(const FitKey&) const = default;
  };
  mutable FitKey fitKey_;
  mutable float fitSize_ = 0;
};

}  // namespace platform::ui
