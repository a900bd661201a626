/*
 * Records drawing as a flat list of commands in call order. Quads, triangles and masks append
 * their corners to one shared vertex array, and each command keeps the index of its first vertex
 * and a count rather than a pointer, so the array may grow. Clip and mask commands come in pairs
 * that the caller must balance.
 */
#include "platform/render/DrawList.h"

namespace platform::render {

void DrawList::AddQuad(const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax, const std::shared_ptr<Texture>& texture,
                       Color color, std::uint64_t sourceId) {
  // uv v grows downwards while the corners go up, so the bottom edge takes uvMax.y.
  DrawVertex v[4] = {{corners[0], {uvMin.x, uvMax.y}},
                     {corners[1], {uvMin.x, uvMin.y}},
                     {corners[2], {uvMax.x, uvMin.y}},
                     {corners[3], {uvMax.x, uvMax.y}}};
  AddQuad(v, texture, color, sourceId);
}

void DrawList::AddQuad(const DrawVertex v[4], const std::shared_ptr<Texture>& texture, Color color,
                       std::uint64_t sourceId) {
  // A fully transparent draw leaves no command, so drawCount() does not include it.
  if (color.a <= 0) return;
  DrawCommand& c = commands_.emplace_back();
  c.op = DrawOp::Quad;
  // Read before the insert below, while the array's size is still the index of the first new
  // vertex.
  c.first = static_cast<std::uint32_t>(vertices_.size());
  c.count = 4;
  c.texture = texture;
  c.color = color;
  c.sourceId = sourceId;
  vertices_.insert(vertices_.end(), v, v + 4);
}

void DrawList::AddTriangles(const DrawVertex* v, std::uint32_t count, const std::shared_ptr<Texture>& texture,
                            Color color, std::uint64_t sourceId) {
  if (color.a <= 0 || count < 3) return;
  DrawCommand& c = commands_.emplace_back();
  c.op = DrawOp::Triangles;
  c.first = static_cast<std::uint32_t>(vertices_.size());
  // Whole triangles only: a count of 7 records 6 vertices and the last one is dropped.
  c.count = count - count % 3;
  c.texture = texture;
  c.color = color;
  c.sourceId = sourceId;
  vertices_.insert(vertices_.end(), v, v + c.count);
}

void DrawList::PushClip(Rect rect) {
  DrawCommand& c = commands_.emplace_back();
  c.op = DrawOp::PushClip;
  c.clip = rect;
}

void DrawList::PopClip() { commands_.emplace_back().op = DrawOp::PopClip; }

void DrawList::BeginMask(const DrawVertex v[4], const std::shared_ptr<Texture>& texture, bool inverted,
                         std::uint64_t sourceId) {
  // Recorded unconditionally, because the caller's EndMask needs its partner.
  DrawCommand& c = commands_.emplace_back();
  c.op = DrawOp::BeginMask;
  c.first = static_cast<std::uint32_t>(vertices_.size());
  c.count = 4;
  c.texture = texture;
  c.invertedMask = inverted;
  c.sourceId = sourceId;
  vertices_.insert(vertices_.end(), v, v + 4);
}

void DrawList::EndMask() { commands_.emplace_back().op = DrawOp::EndMask; }

size_t DrawList::drawCount() const {
  size_t n = 0;
  for (auto& c : commands_) n += c.op == DrawOp::Quad || c.op == DrawOp::Triangles;
  return n;
}

}  // namespace platform::render
