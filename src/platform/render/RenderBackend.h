#pragma once
// Draws a frame's draw list. The one implementation sits on SDL_Renderer: accelerated in a window,
// or a software renderer on a memory surface for headless runs and screenshots. The simulated screen
// is letterboxed into the output: screen pixels are scaled to fit and centred.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/Geometry.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Rect;

namespace platform::render {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  // The simulated screen the draw lists are in, and how it sits in the output.
  virtual void SetScreenSize(int width, int height) = 0;
  virtual Vec2 screenSize() const = 0;
  // Output pixels per screen pixel (window drawable size / screen, letterboxed).
  virtual float outputScale() const = 0;
  // The letterboxed screen area in output pixels, top-left origin.
  virtual Rect viewport() const = 0;

  // Clears the output (the letterbox bars black, the screen with background) and draws the list.
  virtual void Render(const DrawList& list, Color background) = 0;
  virtual void Present() = 0;
  // The screen area of the frame last rendered, as a surface the caller frees; nullptr on failure.
  virtual SDL_Surface* CaptureScreen() = 0;

  // For layers that draw with SDL_Renderer themselves (immediate-mode, debug panel).
  virtual SDL_Renderer* sdlRenderer() const = 0;
  virtual std::uint64_t generation() const = 0;
  virtual bool isSoftware() const = 0;
  // True when presenting waits for the display's refresh.
  virtual bool hasVsync() const = 0;
};

class SdlRenderBackend final : public RenderBackend {
 public:
  // Accelerated with vsync when the system offers it, else software.
  static std::unique_ptr<SdlRenderBackend> ForWindow(SDL_Window* window, int screenWidth, int screenHeight);
  // A software renderer drawing into a memory surface of the screen's size.
  static std::unique_ptr<SdlRenderBackend> Headless(int screenWidth, int screenHeight);
  ~SdlRenderBackend() override;

  void SetScreenSize(int width, int height) override;
  Vec2 screenSize() const override { return {static_cast<float>(screenW_), static_cast<float>(screenH_)}; }
  float outputScale() const override { return scale_; }
  Rect viewport() const override { return viewport_; }

  void Render(const DrawList& list, Color background) override;
  void Present() override;
  SDL_Surface* CaptureScreen() override;

  SDL_Renderer* sdlRenderer() const override { return renderer_; }
  std::uint64_t generation() const override { return generation_; }
  bool isSoftware() const override { return software_; }
  bool hasVsync() const override { return vsync_; }
  // True when an OpenGL renderer was made, found to run on the processor and set aside.
  bool foundProcessorGl() const { return foundProcessorGl_; }

 private:
  SdlRenderBackend(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* surface, bool software);
  void UpdateViewport();
  Vec2 ToOutput(Vec2 screen) const;
  void DrawRange(const DrawList& list, size_t& index, size_t end);
  bool CoversScreen(const DrawList& list, const DrawCommand& c) const;
  // Where drawing starts: everything under an opaque picture that covers the screen is skipped.
  size_t FirstVisible(const DrawList& list) const;
  void DrawQuad(const DrawList& list, const DrawCommand& c);
  // A quad along the axes, given by its top-left and bottom-right corners in output pixels.
  void DrawAligned(const DrawCommand& c, Vec2 topLeft, Vec2 bottomRight, Vec2 uvTopLeft, Vec2 uvBottomRight);
  bool DrawRotated(const DrawCommand& c, const DrawVertex* v);
  bool CopyAroundCore(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to, const SDL_Rect& region,
                      const Texture::Area& core, bool scaled);
  void FillBlended(const SDL_Rect& area, Color color);
  void DrawTriangles(const DrawList& list, const DrawCommand& c, std::uint32_t first, std::uint32_t count);
  void ApplyClip();
  size_t DrawMasked(const DrawList& list, size_t beginIndex);
  void DrawAroundBox(const DrawList& list, size_t beginIndex, size_t end, const SDL_Rect& box);
  SDL_Texture* GpuTexture(const Texture* texture);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Window* window_ = nullptr;
  bool vsync_ = false;
  bool foundProcessorGl_ = false;
  SDL_Surface* surface_ = nullptr;  // headless output
  bool software_ = false;
  std::uint64_t generation_ = 0;
  int screenW_ = 1080, screenH_ = 1920;
  float scale_ = 1;
  Rect viewport_;
  // Where output pixels land in the current render target (non-zero inside a mask's target).
  Vec2 targetOrigin_;
  std::vector<Rect> clipStack_;  // in output pixels
  std::vector<::SDL_Vertex> geometry_;
  std::vector<int> indices_;
  // A mask picture laid on a masked area: the key of the area's coverage figures.
  struct MaskShape {
    const Texture* texture = nullptr;
    bool inverted = false;
    int width = 0, height = 0;
    Vec2 corners[4];  // the quad in the area's pixels
    Vec2 uvs[4];
    bool operator==(const MaskShape& o) const {
      if (texture != o.texture || inverted != o.inverted || width != o.width || height != o.height) return false;
      for (int i = 0; i < 4; ++i)
        if (!(corners[i] == o.corners[i]) || !(uvs[i] == o.uvs[i])) return false;
      return true;
    }
  };
  struct MaskTarget {
    SDL_Texture* target = nullptr;
    SDL_Texture* result = nullptr;
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    MaskShape shape;
    std::weak_ptr<Texture> shapeTexture;
    std::vector<float> coverage;
    // A plain colour with the shape cut out (DrawHole), and what it was made for.
    SDL_Texture* hole = nullptr;
    int holeWidth = 0, holeHeight = 0;
    MaskShape holeShape;
    std::uint32_t holeTint = 0;
  };
  bool DrawHole(const DrawList& list, size_t beginIndex, size_t end, MaskTarget& t, const Vec2 q[4],
                const SDL_Rect& area);
  const std::vector<float>& CoverageOf(MaskTarget& t, const DrawCommand& mask, const DrawVertex* mv, const Vec2 q[4],
                                       const SDL_Rect& area);
  std::vector<MaskTarget> maskTargets_;
  int maskDepth_ = 0;

  // The software renderer stretches with blending slowly; pictures drawn at a steady size are kept
  // stretched so each frame only blends them.
  struct ScaledCopy {
    std::weak_ptr<Texture> texture;
    const Texture* key = nullptr;
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0, dstW = 0, dstH = 0;
    std::uint32_t tint = 0xffffffffu;  // the colour baked in, RGBA
    SDL_Texture* copy = nullptr;
    std::uint64_t lastUsed = 0;
  };
  // The software renderer blends a picture with a colour or alpha modulation four times slower than
  // one without: copies carry their colour baked in.
  SDL_Texture* ScaledCopyFor(const std::shared_ptr<Texture>& texture, const SDL_Rect& src, int dstW, int dstH,
                             std::uint32_t tint);
  void DropScaledCopies();
  void DropStaleCopies();
  std::vector<ScaledCopy> scaled_;
  std::uint64_t frame_ = 0;

  // Rotated (or skewed) pictures, drawn by the software renderer as copies turned once, their edges
  // rounded to half pixels. Bounded in bytes, and a copy unused for a few seconds is dropped.
  struct RotatedCopy {
    std::weak_ptr<Texture> texture;
    const Texture* key = nullptr;
    Vec2 uvBottomLeft, uvTopLeft, uvBottomRight;
    int bottomX = 0, bottomY = 0, sideX = 0, sideY = 0;  // in half pixels
    std::uint32_t tint = 0xffffffffu;
    int boxWidth = 0, boxHeight = 0;
    SDL_Texture* copy = nullptr;
    std::uint64_t lastUsed = 0;
  };
  std::vector<RotatedCopy> rotated_;
  std::size_t rotatedBytes_ = 0;
  std::size_t scaledBytes_ = 0;

  // Translucent fills: an opaque strip of the colour copied with constant alpha, which SDL blends
  // several times faster than it fills a rectangle with blending.
  struct FillStrip {
    std::uint32_t rgb = 0;
    SDL_Texture* strip = nullptr;
    std::uint64_t lastUsed = 0;
  };
  std::vector<FillStrip> fills_;
  std::vector<::SDL_Vertex> guarded_;

 public:
  // Cached copies held, for tests and benchmarks.
  std::size_t cachedCopyBytes() const { return rotatedBytes_ + scaledBytes_; }
  std::size_t rotatedCopyCount() const { return rotated_.size(); }
  // Frees every cached copy (a scene's pictures are gone with it).
  void DropCachedCopies();
};

// Writes a surface as PNG; false with an error line on failure.
bool SavePng(SDL_Surface* surface, const std::string& file);

}  // namespace platform::render
