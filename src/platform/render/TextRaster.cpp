/*
 * Turns styled text into white textures. RasteriseText looks for a living picture first, otherwise
 * lays the text out with LayOutText, renders each line into one surface and hands that to a
 * Texture. Both get their font from OpenFont, whose cache owns the TTF_Font pointers, so these
 * become invalid after CloseFonts. The text cache holds weak pointers only, so a picture lives as
 * long as some caller keeps it.
 */
#include "platform/render/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace platform::render {
namespace {

constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/lato/Lato-Regular.ttf";
constexpr int kMaxPixelSize = 512;

struct FontCache {
  bool initialised = false;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  std::map<std::string, std::string> files;  // name -> file (empty: not found)
  // Fonts must be closed before TTF_Quit; null entries stand for fonts that failed to open.
  ~FontCache() {
    for (auto& [key, font] : fonts)
      if (font) TTF_CloseFont(font);
    if (initialised) TTF_Quit();
  }
};

FontCache& Fonts() {
  static FontCache cache;
  return cache;
}

// Tries the name as a file path, then under Fonts/ in the resources, then the fallback font. The
// answer is remembered even when empty, so a missing font is reported once per name until
// CloseFonts.
std::string FindFontFile(const std::string& name) {
  auto& cache = Fonts();
  if (auto it = cache.files.find(name); it != cache.files.end()) return it->second;
  std::string file;
  // With an error code the file checks report failure as false instead of throwing.
  std::error_code ec;
  if (std::filesystem::is_regular_file(name, ec)) {
    file = name;
  } else if (auto resolved = AppResources().Resolve("Fonts/" + name, {".ttf", ".otf"})) {
    file = resolved->string();
  } else if (std::filesystem::is_regular_file(kFallbackFont, ec)) {
    log::Warning(fmt::format("Text: font \"{}\" not found; using {}", name, kFallbackFont));
    file = kFallbackFont;
  } else {
    log::Error(fmt::format("Text: font \"{}\" not found and no fallback font", name));
  }
  cache.files[name] = file;
  return file;
}

struct TextKey {
  std::string text;
  TextStyle style;
  bool operator==(const TextKey&) const = default;
};

// Mixes in the fields that TextKey compares. Equal keys must hash alike, so only compared fields
// may be added here.
struct TextKeyHash {
  size_t operator()(const TextKey& k) const {
    size_t h = std::hash<std::string>()(k.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>()(k.style.font));
    mix(static_cast<size_t>(k.style.pixelSize));
    mix(std::hash<float>()(k.style.wrapWidth));
    mix(static_cast<size_t>(k.style.align));
    mix(std::hash<float>()(k.style.lineSpacing));
    return h;
  }
};

struct TextCache {
  std::unordered_map<TextKey, std::weak_ptr<Texture>, TextKeyHash> entries;
  size_t insertsSincePurge = 0;
};

TextCache& Texts() {
  static TextCache cache;
  return cache;
}

int MeasureWidth(TTF_Font* font, const std::string& s) {
  int w = 0, h = 0;
  if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Breaks one paragraph at spaces so that no line is wider than maxWidth (a single long word stays
// whole on its line).
void WrapParagraph(TTF_Font* font, const std::string& paragraph, float maxWidth, TextLayout& out) {
  if (maxWidth <= 0) {
    out.lines.push_back(paragraph);
    return;
  }
  std::string line;
  size_t start = 0;
  // The <= lets an empty paragraph pass once and yield an empty line, which keeps blank lines in
  // the block.
  while (start <= paragraph.size()) {
    size_t space = paragraph.find(' ', start);
    std::string word = paragraph.substr(start, space == std::string::npos ? std::string::npos : space - start);
    std::string candidate = line.empty() ? word : line + " " + word;
    // Greedy filling: at maxWidth 100, if "aa" measures 60 and "aa bb" 130, "aa" is emitted and
    // "bb" starts the next line. An empty line takes any word, so an overlong one cannot loop or
    // leave a blank line before it.
    if (!line.empty() && MeasureWidth(font, candidate) > maxWidth) {
      out.lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
    if (space == std::string::npos) break;
    start = space + 1;
  }
  out.lines.push_back(line);
}

}  // namespace

TTF_Font* OpenFont(const std::string& name, int pixelSize) {
  auto& cache = Fonts();
  // Clamped before the key is made, so sizes 600 and 512 share one font.
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  auto key = std::make_pair(name, pixelSize);
  if (auto it = cache.fonts.find(key); it != cache.fonts.end()) return it->second;
  if (!cache.initialised) {
    if (TTF_Init() != 0) {
      log::Error(fmt::format("Text: SDL_ttf cannot start: {}", TTF_GetError()));
      return nullptr;
    }
    cache.initialised = true;
  }
  TTF_Font* font = nullptr;
  std::string file = FindFontFile(name);
  if (!file.empty()) {
    font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) log::Error(fmt::format("Text: cannot open font {}: {}", file, TTF_GetError()));
  }
  // A failed open is stored as null too and is not retried or logged again; a failed TTF_Init
  // above is not stored, so the next call tries again.
  cache.fonts[key] = font;
  return font;
}

// Without a font the layout stays empty with zero sizes. A trailing line break adds an empty last
// line.
TextLayout LayOutText(std::string_view text, const TextStyle& style) {
  TextLayout layout;
  TTF_Font* font = OpenFont(style.font, style.pixelSize);
  if (!font) return layout;
  std::string all(text);
  size_t start = 0;
  while (true) {
    size_t nl = all.find('\n', start);
    WrapParagraph(font, all.substr(start, nl == std::string::npos ? std::string::npos : nl - start), style.wrapWidth,
                  layout);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  layout.lineHeight = static_cast<int>(std::lround(TTF_FontLineSkip(font) * style.lineSpacing));
  for (auto& line : layout.lines) {
    int w = MeasureWidth(font, line);
    layout.lineWidths.push_back(w);
    layout.width = std::max(layout.width, w);
  }
  int n = static_cast<int>(layout.lines.size());
  // The last line counts with the font's own height, not the line step: three lines with step 48
  // and font height 40 give 48 * 2 + 40 = 136.
  layout.height = n > 0 ? layout.lineHeight * (n - 1) + TTF_FontHeight(font) : 0;
  return layout;
}

std::shared_ptr<Texture> RasteriseText(std::string_view text, const TextStyle& style) {
  if (text.empty()) return nullptr;
  auto& cache = Texts();
  TextKey key{std::string(text), style};
  // lock() takes a share before returning, so the picture cannot vanish in between; an expired
  // entry falls through and is overwritten below.
  if (auto it = cache.entries.find(key); it != cache.entries.end())
    if (auto alive = it->second.lock()) return alive;

  TTF_Font* font = OpenFont(style.font, style.pixelSize);
  if (!font) return nullptr;
  TextLayout layout = LayOutText(text, style);
  // Text made only of line breaks has width 0 and gives no picture.
  if (layout.width <= 0 || layout.height <= 0) return nullptr;
  int width = layout.width;
  // The block is at least as wide as the wrap width, so alignment refers to that box and not to
  // the longest line. In a 300 pixel block a 120 pixel line starts at 90 when centred and at 180
  // when right-aligned.
  if (style.wrapWidth > 0) width = std::max(width, static_cast<int>(std::ceil(style.wrapWidth)));
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!block) return nullptr;
  // Transparent white, not black, so that linear filtering does not darken the edges of the
  // glyphs.
  SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    if (layout.lines[i].empty()) continue;
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, layout.lines[i].c_str(), SDL_Color{255, 255, 255, 255});
    if (!line) continue;
    int x = 0;
    if (style.align == HorizontalAlign::Center) x = (width - layout.lineWidths[i]) / 2;
    if (style.align == HorizontalAlign::Right) x = width - layout.lineWidths[i];
    SDL_Rect dst{x, static_cast<int>(i) * layout.lineHeight, line->w, line->h};
    // Copies the line's alpha as it is instead of blending it onto the transparent block.
    SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(line, nullptr, block, &dst);
    SDL_FreeSurface(line);
  }
  // The texture takes ownership of the block, so it is not freed here.
  auto texture = std::make_shared<Texture>(block, std::string(text));
  cache.entries[std::move(key)] = texture;
  // Expired entries keep their key strings until swept; sweeping once per 256 inserts spares a
  // full scan each time.
  if (++cache.insertsSincePurge >= 256) {
    std::erase_if(cache.entries, [](const auto& e) { return e.second.expired(); });
    cache.insertsSincePurge = 0;
  }
  return texture;
}

size_t CachedTextCount() {
  size_t n = 0;
  for (auto& [key, weak] : Texts().entries) n += !weak.expired();
  return n;
}

// SDL_ttf itself stays started, so OpenFont works again afterwards and searches for the files
// anew. Finished text pictures do not depend on the fonts and stay valid.
void CloseFonts() {
  auto& cache = Fonts();
  for (auto& [key, font] : cache.fonts)
    if (font) TTF_CloseFont(font);
  cache.fonts.clear();
  cache.files.clear();
}

}  // namespace platform::render
