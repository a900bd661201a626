#pragma once
// Helpers of the SDL renderer backend for what SDL's software renderer does slowly or wrongly:
// rotated pictures (drawn as a cached, already rotated copy), and triangles it cannot rasterise
// safely (texture coordinates on the picture's very edge, or too large a triangle).
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

struct SDL_Vertex;

namespace platform::render {

// A quad in output pixels (y down) that is a parallelogram (a rectangle, possibly rotated, mirrored
// or skewed), with a rectangle of its picture laid along its edges.
struct Parallelogram {
  Vec2 centre;
  Vec2 bottom;  // the edge bottom-left -> bottom-right
  Vec2 side;    // the edge bottom-left -> top-left
  Vec2 uvBottomLeft, uvTopLeft, uvBottomRight;
};

// Reads the four corners (bottom-left, top-left, top-right, bottom-right, in output pixels) and
// their texture coordinates; false when the quad is no parallelogram or its picture is not laid
// straight along its edges.
bool ReadParallelogram(const Vec2 corners[4], const DrawVertex vertices[4], Parallelogram& out);

// How far (in output pixels) a corner moves when the quad is drawn as a rectangle along the axes:
// below half a pixel it can be drawn as a plain copy. Large when its edges do not run along them.
float UnrotatedError(const Parallelogram& p);

// Edges are rounded to this many output pixels for a rotated copy, which moves no corner by more
// than half of it.
constexpr float kEdgeStep = 0.5f;

// The size of the axis-aligned box around a parallelogram with these edges, padded by a pixel.
void BoxAround(Vec2 bottom, Vec2 side, int& boxWidth, int& boxHeight);

// Fills pixels (ARGB8888, pitch in bytes) of a box of boxWidth x boxHeight with the source picture
// (ARGB8888) drawn into the parallelogram with these edges around the box's centre, nearest texel,
// transparent outside.
void DrawParallelogramCopy(const std::uint32_t* source, int sourceWidth, int sourceHeight, int sourcePitch,
                           const Parallelogram& shape, Vec2 bottom, Vec2 side, std::uint32_t* pixels, int boxWidth,
                           int boxHeight, int pitch);

// Blends an opaque colour (0xRRGGBB) over pixels (ARGB8888) with a constant alpha, rounded as
// (d (255 - a) + s a) / 255: a dimmer's darkening, without SDL's general per-pixel blender.
void BlendConstant(std::uint32_t* pixels, int width, int height, int pitch, std::uint32_t rgb, std::uint8_t alpha);

// Multiplies pixels (ARGB8888) by a colour given as RGBA.
void TintPixels(std::uint32_t* pixels, int width, int height, int pitch, std::uint32_t tint);

// Prepares triangles for SDL's software rasteriser: texture coordinates kept half a texel inside
// the picture (it reads past the last row or column at exactly 1), and triangles split until none
// is large enough, in texels times pixels, to overflow its arithmetic. Appends vertices, three per
// triangle.
void GuardTriangles(const SDL_Vertex* triangles, int count, int textureWidth, int textureHeight,
                    std::vector<SDL_Vertex>& out);

}  // namespace platform::render
