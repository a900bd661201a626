/*
 * Draws and blends pixels on the processor and readies triangles for SDL's software rasteriser. A
 * quad goes through ReadParallelogram, which reduces it to a centre, two edges and three texture
 * corners; UnrotatedError then tells whether a plain copy would do, and otherwise BoxAround sizes
 * a buffer that DrawParallelogramCopy fills. BlendConstant and TintPixels change ARGB8888 pixels
 * in place, and GuardTriangles insets and splits triangles through Split and Middle. The functions
 * keep no state between calls: the buffers belong to the caller, and their pitches are in bytes.
 */
#include "platform/render/SoftwareCopies.h"

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>

namespace platform::render {
namespace {

// Twice the signed area of the triangle the two vectors span; zero when they are parallel.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
bool Same(float a, float b) { return std::fabs(a - b) <= 1e-4f; }

// Texels times pixels along a triangle's longest edges past which SDL's software rasteriser
// overflows (it fails near 6.6e5); kept well below.
constexpr float kTriangleLimit = 2.0e5f;
// Each level halves the edges on the picture and on the output, so texels times pixels falls to a
// quarter. The cap bounds one triangle's output at 4^8 = 65536 pieces.
constexpr int kMaxSplitDepth = 8;

// Symmetric in its arguments, so two triangles sharing an edge get the same new vertex there.
// Colours round half up: 0 and 255 give 128.
SDL_Vertex Middle(const SDL_Vertex& a, const SDL_Vertex& b) {
  auto mid = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
  return {{(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f},
          {mid(a.color.r, b.color.r), mid(a.color.g, b.color.g), mid(a.color.b, b.color.b), mid(a.color.a, b.color.a)},
          {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f}};
}

void Split(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float tw, float th, int depth,
           std::vector<SDL_Vertex>& out) {
  auto texels = [&](const SDL_Vertex& p, const SDL_Vertex& q) {
    return std::hypot((p.tex_coord.x - q.tex_coord.x) * tw, (p.tex_coord.y - q.tex_coord.y) * th);
  };
  auto pixels = [](const SDL_Vertex& p, const SDL_Vertex& q) {
    return std::hypot(p.position.x - q.position.x, p.position.y - q.position.y);
  };
  // The two maxima may come from different edges, which makes their product an upper bound for the
  // triangle. A triangle with 1000 texels by 1000 pixels gives 1e6, its quarters 2.5e5, theirs
  // 62500: it ends as 16 triangles.
  const float texEdge = std::max({texels(a, b), texels(b, c), texels(c, a)});
  const float drawEdge = std::max({pixels(a, b), pixels(b, c), pixels(c, a)});
  if (depth >= kMaxSplitDepth || texEdge * drawEdge <= kTriangleLimit) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
    return;
  }
  // Three corner triangles and the one between them, all wound the same way as the original.
  const SDL_Vertex ab = Middle(a, b), bc = Middle(b, c), ca = Middle(c, a);
  Split(a, ab, ca, tw, th, depth + 1, out);
  Split(ab, b, bc, tw, th, depth + 1, out);
  Split(ca, bc, c, tw, th, depth + 1, out);
  Split(ab, bc, ca, tw, th, depth + 1, out);
}

}  // namespace

// Writes out only when all the tests pass; on false it is left as it was.
bool ReadParallelogram(const Vec2 p[4], const DrawVertex v[4], Parallelogram& out) {
  const Vec2 bottom = p[3] - p[0], side = p[1] - p[0];
  // The cross product is the quad's area in square pixels. DrawParallelogramCopy divides by it, so
  // slivers are turned away here.
  if (std::fabs(Cross(bottom, side)) < 1.0f) return false;
  // Three corners predict the fourth: (0, 10), (0, 0) and (20, 10) as bottom-left, top-left and
  // bottom-right put top-right at (20, 0). A quarter pixel of difference is allowed on each axis.
  const Vec2 closing = p[0] + bottom + side - p[2];
  if (std::fabs(closing.x) > 0.25f || std::fabs(closing.y) > 0.25f) return false;
  // u must be constant along the left and right edges, v along the bottom and top ones. Three
  // texture corners then describe the whole mapping.
  if (!Same(v[0].uv.x, v[1].uv.x) || !Same(v[0].uv.y, v[3].uv.y) || !Same(v[2].uv.x, v[3].uv.x) ||
      !Same(v[2].uv.y, v[1].uv.y))
    return false;
  out.centre = (p[0] + p[2]) * 0.5f;
  out.bottom = bottom;
  out.side = side;
  out.uvBottomLeft = v[0].uv;
  out.uvTopLeft = v[1].uv;
  out.uvBottomRight = v[3].uv;
  return true;
}

// A quad turned by about a quarter has its bottom edge running mostly down the output and gets the
// large value. For bottom (100, 0.6) and side (0.2, -50) the result is 0.5 * (0.6 + 0.2) = 0.4,
// small enough for a plain copy.
float UnrotatedError(const Parallelogram& p) {
  if (std::fabs(p.bottom.x) < std::fabs(p.bottom.y) || std::fabs(p.side.y) < std::fabs(p.side.x)) return 1e9f;
  return 0.5f * (std::fabs(p.bottom.y) + std::fabs(p.side.x));
}

// Bottom (30, 40) and side (40, -30) span 70 by 70, which gives a box of 72 by 72.
void BoxAround(Vec2 bottom, Vec2 side, int& boxWidth, int& boxHeight) {
  boxWidth = static_cast<int>(std::ceil(std::fabs(bottom.x) + std::fabs(side.x))) + 2;
  boxHeight = static_cast<int>(std::ceil(std::fabs(bottom.y) + std::fabs(side.y))) + 2;
}

// Works backwards from each output pixel to its texel, so no pixel is left as a hole. The edges
// come from bottom and side, which may be rounded versions of the shape's; only the texture
// corners are read from shape. The edges must not be parallel.
void DrawParallelogramCopy(const std::uint32_t* source, int sourceWidth, int sourceHeight, int sourcePitch,
                           const Parallelogram& shape, Vec2 bottom, Vec2 side, std::uint32_t* pixels, int boxWidth,
                           int boxHeight, int pitch) {
  // A point d from the centre is d = (s - 1/2) bottom + (t - 1/2) side; s and t run 0..1 inside.
  const float det = Cross(bottom, side);
  const float tw = static_cast<float>(sourceWidth), th = static_cast<float>(sourceHeight);
  const Vec2 du = shape.uvBottomRight - shape.uvBottomLeft, dv = shape.uvTopLeft - shape.uvBottomLeft;
  // One pixel to the right changes d by (1, 0); put into the two cross products below, that gives
  // these constant steps of s and t.
  const float sPerX = side.y / det, tPerX = -bottom.y / det;
  // The texel moves the same way along every row.
  const float xPerX = (du.x * sPerX + dv.x * tPerX) * tw, yPerX = (du.y * sPerX + dv.y * tPerX) * th;
  const int sourceStride = sourcePitch / 4;
  // Where along a row a value v0 + i * step lies in [0, 1): i in [low, high).
  auto within = [](float v0, float step, float& low, float& high) {
    if (std::fabs(step) < 1e-12f) {
      if (v0 < 0 || v0 >= 1) high = low;  // nowhere
      return;
    }
    // The indices where the value crosses 0 and 1; with a negative step they come in reverse
    // order.
    float a = (0 - v0) / step, b = (1 - v0) / step;
    if (a > b) std::swap(a, b);
    low = std::max(low, a);
    high = std::min(high, b);
  };
  for (int j = 0; j < boxHeight; ++j) {
    auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) + j * pitch);
    const Vec2 d{0.5f - boxWidth * 0.5f, j + 0.5f - boxHeight * 0.5f};
    const float s0 = Cross(d, side) / det + 0.5f;
    const float t0 = Cross(bottom, d) / det + 0.5f;
    float low = 0, high = static_cast<float>(boxWidth);
    within(s0, sPerX, low, high);
    within(t0, tPerX, low, high);
    // Rounding both ends up keeps the interval half open: low 2.3 and high 7 give pixels 3 to 6.
    int first = std::clamp(static_cast<int>(std::ceil(low)), 0, boxWidth);
    int last = std::clamp(static_cast<int>(std::ceil(high)), first, boxWidth);
    // Float rounding at the very edges: keep only pixels whose centre is truly inside.
    auto inside = [&](int i) {
      const float sv = s0 + sPerX * i, tv = t0 + tPerX * i;
      return sv >= 0 && sv < 1 && tv >= 0 && tv < 1;
    };
    while (first < last && !inside(first)) ++first;
    while (last > first && !inside(last - 1)) --last;
    // The whole row is written, cleared pixels included, so the buffer needs no clearing
    // beforehand.
    std::fill(row, row + first, 0u);
    std::fill(row + last, row + boxWidth, 0u);
    if (first >= last) continue;
    const float sv = s0 + sPerX * first, tv = t0 + tPerX * first;
    float x = (shape.uvBottomLeft.x + du.x * sv + dv.x * tv) * tw;
    float y = (shape.uvBottomLeft.y + du.y * sv + dv.y * tv) * th;
    for (int i = first; i < last; ++i, x += xPerX, y += yPerX) {
      // A mirrored picture can start at exactly u = 1: with 64 texels x is 64, one past the last
      // column. The clamp also absorbs the error that the repeated additions build up.
      const int tx = std::clamp(static_cast<int>(x), 0, sourceWidth - 1);
      const int ty = std::clamp(static_cast<int>(y), 0, sourceHeight - 1);
      row[i] = source[ty * sourceStride + tx];
    }
  }
}

void BlendConstant(std::uint32_t* pixels, int width, int height, int pitch, std::uint32_t rgb, std::uint8_t alpha) {
  const std::uint32_t a = alpha, keep = 255 - a;
  // Per channel in memory order (blue, green, red, alpha): the colour's share, the alpha channel's
  // source being opaque.
  const std::uint32_t share[4] = {(rgb & 0xff) * a, (rgb >> 8 & 0xff) * a, (rgb >> 16 & 0xff) * a, 255 * a};
  // Divides by 255 with rounding and without a division. Black at alpha 128 over 200: 200 * 127 +
  // 128 = 25528, plus 99 is 25627, shifted down gives 100.
  auto blend = [&](std::uint32_t d, int channel) {
    const std::uint32_t x = d * keep + share[channel] + 128;
    return (x + (x >> 8)) >> 8;
  };
  for (int j = 0; j < height; ++j) {
    auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) + j * pitch);
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // The largest sum, 65025 + 128 + 254, still fits 16 unsigned bits, so the casts to short lose
    // nothing and the logical shifts read the lanes correctly.
    const __m128i keep16 = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i share16 = _mm_setr_epi16(static_cast<short>(share[0]), static_cast<short>(share[1]),
                                           static_cast<short>(share[2]), static_cast<short>(share[3]),
                                           static_cast<short>(share[0]), static_cast<short>(share[1]),
                                           static_cast<short>(share[2]), static_cast<short>(share[3]));
    const __m128i half = _mm_set1_epi16(128);
    auto lanes = [&](__m128i d) {
      __m128i x = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(d, keep16), share16), half);
      return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 4 <= width; i += 4) {
      const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
      const __m128i lo = lanes(_mm_unpacklo_epi8(px, zero)), hi = lanes(_mm_unpackhi_epi8(px, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(lo, hi));
    }
#endif
    // The last up to three pixels of a row, or the whole row without SSE2, by the same formula, so
    // no seam shows between the two paths.
    for (; i < width; ++i) {
      const std::uint32_t p = row[i];
      row[i] = blend(p >> 24, 3) << 24 | blend(p >> 16 & 0xff, 2) << 16 | blend(p >> 8 & 0xff, 1) << 8 | blend(p & 0xff, 0);
    }
  }
}

void TintPixels(std::uint32_t* pixels, int width, int height, int pitch, std::uint32_t tint) {
  if (tint == 0xffffffffu) return;
  // The tint has its alpha in the lowest byte, the pixels in the highest, hence the reordering
  // below.
  const std::uint32_t tr = tint >> 24, tg = tint >> 16 & 0xff, tb = tint >> 8 & 0xff, ta = tint & 0xff;
  // A factor of 255 leaves a channel exactly as it was; 200 times 128 gives 100.
  auto mul = [](std::uint32_t x, std::uint32_t m) { return (x * m + 127) / 255; };
  for (int j = 0; j < height; ++j) {
    auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) + j * pitch);
    for (int i = 0; i < width; ++i) {
      const std::uint32_t p = row[i];
      row[i] = mul(p >> 24, ta) << 24 | mul(p >> 16 & 0xff, tr) << 16 | mul(p >> 8 & 0xff, tg) << 8 | mul(p & 0xff, tb);
    }
  }
}

// Adds to out without clearing it, and ignores one or two vertices left over after the last full
// triangle.
void GuardTriangles(const SDL_Vertex* triangles, int count, int textureWidth, int textureHeight,
                    std::vector<SDL_Vertex>& out) {
  const float tw = static_cast<float>(std::max(1, textureWidth)), th = static_cast<float>(std::max(1, textureHeight));
  // With 64 texels u stays within 1/128 and 127/128. A picture one texel wide has both limits at
  // 0.5, so the clamp's bounds never cross.
  const float insetU = std::min(0.5f / tw, 0.5f), insetV = std::min(0.5f / th, 0.5f);
  auto inset = [&](SDL_Vertex v) {
    v.tex_coord.x = std::clamp(v.tex_coord.x, insetU, 1 - insetU);
    v.tex_coord.y = std::clamp(v.tex_coord.y, insetV, 1 - insetV);
    return v;
  };
  for (int i = 0; i + 2 < count; i += 3)
    Split(inset(triangles[i]), inset(triangles[i + 1]), inset(triangles[i + 2]), tw, th, 0, out);
}

}  // namespace platform::render
