#pragma once
// The frame's drawing, as a list of commands in screen pixels (origin bottom-left, y up). Built by
// walking the cameras and canvases, then handed to a backend; kept between frames so its storage is
// reused and tests can read what was drawn.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Geometry.h"
#include "platform/render/Texture.h"

namespace platform::render {

struct DrawVertex {
  Vec2 position;  // screen pixels, y up
  Vec2 uv;        // normalised texture coordinates, v down
};

enum class DrawOp : std::uint8_t {
  Quad,       // 4 vertices: bottom-left, top-left, top-right, bottom-right
  Triangles,  // count vertices, three per triangle
  PushClip,   // clip to rect, intersected with the clip in force
  PopClip,
  BeginMask,  // 4 vertices: the mask's quad, drawn with texture as an alpha shape
  EndMask,
};

struct DrawCommand {
  DrawOp op = DrawOp::Quad;
  bool invertedMask = false;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  std::shared_ptr<Texture> texture;  // none: a solid colour
  Color color = Color::White();
  Rect clip;
  // The object that asked for it (a graphic's game object id), for tests and debugging.
  std::uint64_t sourceId = 0;
};

class DrawList {
 public:
  void Clear() {
    commands_.clear();
    vertices_.clear();
  }

  void AddQuad(const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax, const std::shared_ptr<Texture>& texture, Color color,
               std::uint64_t sourceId = 0);
  // Corners and their own texture coordinates (wrapped or rotated regions).
  void AddQuad(const DrawVertex vertices[4], const std::shared_ptr<Texture>& texture, Color color,
               std::uint64_t sourceId = 0);
  void AddTriangles(const DrawVertex* vertices, std::uint32_t count, const std::shared_ptr<Texture>& texture,
                    Color color, std::uint64_t sourceId = 0);
  void PushClip(Rect rect);
  void PopClip();
  void BeginMask(const DrawVertex vertices[4], const std::shared_ptr<Texture>& texture, bool inverted,
                 std::uint64_t sourceId = 0);
  void EndMask();

  const std::vector<DrawCommand>& commands() const { return commands_; }
  const std::vector<DrawVertex>& vertices() const { return vertices_; }
  // Quads and triangle batches only.
  size_t drawCount() const;

 private:
  std::vector<DrawCommand> commands_;
  std::vector<DrawVertex> vertices_;
};

}  // namespace platform::render
