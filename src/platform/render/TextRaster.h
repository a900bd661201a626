#pragma once
// Text drawn with SDL2_ttf into textures. A text block is laid out in lines (explicit breaks and
// word wrapping at a width), each line placed by the horizontal alignment, and rasterised in white so
// that colour and fades tint it without drawing it again. Results are cached per (string, font,
// pixel size, wrap width, alignment, line spacing) while anything shows them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace platform::render {

enum class HorizontalAlign { Left, Center, Right };

struct TextStyle {
  std::string font = "LeagueSpartan-Bold";  // a name under Fonts/ in the resources, or a file path
  int pixelSize = 32;
  float wrapWidth = 0;  // pixels; 0 = no wrapping
  HorizontalAlign align = HorizontalAlign::Left;
  float lineSpacing = 1;  // multiple of the font's line height
  bool operator==(const TextStyle&) const = default;
};

struct TextLayout {
  std::vector<std::string> lines;
  std::vector<int> lineWidths;
  int width = 0;
  int height = 0;
  int lineHeight = 0;
};

// The font at a pixel size, opened once; nullptr with one error line when no font file is found.
TTF_Font* OpenFont(const std::string& name, int pixelSize);
// Lines and their sizes in pixels, without drawing.
TextLayout LayOutText(std::string_view text, const TextStyle& style);
// The white picture of a text block, shared while anything holds it; nullptr for empty text.
std::shared_ptr<Texture> RasteriseText(std::string_view text, const TextStyle& style);
// How many text pictures are alive in the cache (for tests and benchmarks).
size_t CachedTextCount();
// Closes every font (the process is ending or a test wants a clean start).
void CloseFonts();

}  // namespace platform::render
