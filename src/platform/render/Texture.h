#pragma once
// A picture in memory. The pixels live on the CPU side so headless runs can load, measure and
// hit-test pictures without a renderer; the GPU copy is made on first draw, per renderer, and remade
// when a new renderer replaces the old one. They are kept in the renderers' own pixel format
// (ARGB8888, 8 bits per channel), so copies to the screen need no conversion.
//
// A picture from a file knows its size from the file's header and decodes its pixels only when
// something needs them (a draw, a hit test on alpha). One file is one picture while anything holds
// it; the pixels of a released picture wait in a cache bounded in bytes, so loading it again (the
// next level's slots) does not decode it again.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace platform::render {

class Texture {
 public:
  // The format pictures are kept in.
  static constexpr std::uint32_t kPixelFormat = 372645892u;  // SDL_PIXELFORMAT_ARGB8888

  // Takes ownership of the surface, converting it to kPixelFormat when it is in another format.
  explicit Texture(SDL_Surface* surface, std::string name = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // A PNG (or any format SDL2_image reads) from a file; nullptr with an error line when unreadable.
  static std::shared_ptr<Texture> LoadFile(const std::string& file);
  // Pixels from a function of (x, y) with y = 0 the top row; for generated pictures and tests.
  static std::shared_ptr<Texture> FromFunction(int width, int height, const std::function<Color(int x, int y)>& pixel,
                                               std::string name = {});
  static std::shared_ptr<Texture> Solid(int width, int height, Color color, std::string name = {});

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  // The pixels, decoded on first use; nullptr when the file cannot be decoded.
  SDL_Surface* surface() const;
  // Whether the pixels are in memory now (tests and benchmarks).
  bool decoded() const { return surface_ != nullptr; }
  // True when no pixel is transparent at all: such a picture is drawn without blending.
  bool opaque() const {
    Examine();
    return opaque_;
  }
  // A rectangle of the picture (pixels, y = 0 the top row) with no transparent pixel, large enough
  // to be worth drawing without blending; empty (width 0) when there is none.
  struct Area {
    int x = 0, y = 0, width = 0, height = 0;
  };
  const Area& opaqueCore() const {
    Examine();
    return opaqueCore_;
  }
  // The pixels to read, wherever they are: in memory, or (once a software renderer holds the
  // picture, which then is its only copy) in the renderer's own. Held only while reading; nullptr
  // surface when there are none.
  class Pixels {
   public:
    Pixels(SDL_Surface* surface, SDL_Texture* locked, bool ownsSurface)
        : surface_(surface), locked_(locked), owns_(ownsSurface) {}
    ~Pixels();
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;
    SDL_Surface* surface() const { return surface_; }
    // Alpha at normalised coordinates (u right, v down), nearest pixel; 0 without pixels.
    float AlphaAt(float u, float v) const;

   private:
    SDL_Surface* surface_;
    SDL_Texture* locked_;
    bool owns_;
  };
  Pixels ReadPixels() const;

  // The pixel at (x, y), y = 0 the top row; clear outside the picture.
  Color PixelAt(int x, int y) const;
  // Alpha sampled at normalised coordinates (u right, v down), nearest pixel.
  float AlphaAt(float u, float v) const;

  // The renderer's copy, made on first use. Valid while that renderer lives.
  SDL_Texture* GpuTexture(SDL_Renderer* renderer, std::uint64_t rendererGeneration) const;

  // Call after changing the pixels of surface() so the next draw uploads them again.
  void MarkPixelsChanged();

  // A picture of a file whose pixels are decoded when first needed.
  struct Deferred {
    std::string file;
    std::string key;  // the file with its size and time of change: a rewritten file is another picture
    int width = 0, height = 0;
  };
  explicit Texture(Deferred deferred);

 private:
  mutable SDL_Surface* surface_ = nullptr;
  int width_ = 0, height_ = 0;
  mutable bool examined_ = false;
  mutable bool decodeFailed_ = false;
  mutable bool opaque_ = false;
  mutable Area opaqueCore_;
  void Examine() const;
  void ExamineAlpha() const;
  std::string name_;
  std::string fileKey_;  // empty: the pixels were made in memory and cannot be decoded again
  std::uint64_t pixelsVersion_ = 0;
  mutable SDL_Texture* gpu_ = nullptr;
  mutable bool gpuStreaming_ = false;  // the renderer's copy can be locked and read
  mutable std::uint64_t gpuGeneration_ = 0;
  mutable std::uint64_t gpuPixelsVersion_ = 0;
};

// Renderer generations: every renderer gets a fresh number so textures know when their copy is stale.
std::uint64_t NewRendererGeneration();
void EndRendererGeneration(std::uint64_t generation);
bool RendererGenerationAlive(std::uint64_t generation);

// A packaged picture by resource path ("UI/Level/desk"), cached by the resources layer.
std::shared_ptr<Texture> LoadTexture(std::string_view path);

// The cache of released pictures' pixels: its bound in bytes (0 keeps none), what it holds, and the
// decodes of the run so far (tests and benchmarks).
void SetReleasedPictureBudget(std::size_t bytes);
std::size_t ReleasedPictureBytes();
std::size_t PictureDecodeCount();

}  // namespace platform::render
