/*
 * Keeps a picture as an ARGB8888 surface and makes an SDL texture from it on demand. GpuTexture
 * reuses its upload until the renderer generation or the pixel version changes. Generations tell
 * whether the renderer that made an upload still exists, since destroying a renderer also destroys
 * its textures. The constructor and MarkPixelsChanged work out which part of the picture is fully
 * opaque, so code that writes to the pixels must call the latter afterwards.
 */
#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace platform::render {
namespace {

// Only rises, so a generation number is not handed out twice; 0 in liveGeneration means that no
// renderer is alive.
std::uint64_t lastGeneration = 0;
std::uint64_t liveGeneration = 0;

// Clamps, then rounds to nearest: 0.5 becomes 127.5 and so 128.
std::uint32_t ToByte(float v) { return static_cast<std::uint32_t>(std::lround(Clamp01(v) * 255.0f)); }

static_assert(Texture::kPixelFormat == SDL_PIXELFORMAT_ARGB8888);

// ANDs a row's pixels together, so the top byte stays 0xff only if each alpha in the row is 0xff.
// Rows are stepped by pitch because they may be padded.
bool AllOpaque(const SDL_Surface* surface) {
  const auto* row = static_cast<const std::uint8_t*>(surface->pixels);
  for (int y = 0; y < surface->h; ++y, row += surface->pitch) {
    const auto* px = reinterpret_cast<const std::uint32_t*>(row);
    std::uint32_t all = 0xff000000u;
    for (int x = 0; x < surface->w; ++x) all &= px[x];
    if ((all & 0xff000000u) != 0xff000000u) return false;
  }
  return true;
}

}  // namespace

std::uint64_t NewRendererGeneration() {
  liveGeneration = ++lastGeneration;
  return liveGeneration;
}

// Ending an older generation leaves the current one alone: if 2 has replaced 1, ending 1 changes
// nothing.
void EndRendererGeneration(std::uint64_t generation) {
  if (liveGeneration == generation) liveGeneration = 0;
}

bool RendererGenerationAlive(std::uint64_t generation) { return generation != 0 && generation == liveGeneration; }

// Takes ownership of the surface, also when it has to be converted. If the conversion fails the
// texture has no surface: PixelAt then gives clear and GpuTexture null.
Texture::Texture(SDL_Surface* surface, std::string name) : name_(std::move(name)) {
  if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    surface = converted;
  }
  surface_ = surface;
  if (surface_) {
    width_ = surface_->w;
    height_ = surface_->h;
    ExamineAlpha();
  }
}

void Texture::ExamineAlpha() {
  opaque_ = AllOpaque(surface_);
  opaqueCore_ = {};
  if (opaque_ || width_ < 64 || height_ < 64) return;
  // Panels, counters and cards are opaque but for a rim: rounded corners, a soft edge. Each row's
  // opaque run through the middle column, over the band of rows where it is nearly as wide as the
  // widest, meets in the core.
  const int middle = width_ / 2;
  std::vector<int> left(height_, 0), right(height_, 0);
  int widest = 0;
  for (int y = 0; y < height_; ++y) {
    const auto* px =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch);
    // A row whose middle pixel is not opaque keeps the empty run 0..0.
    if ((px[middle] >> 24) != 0xff) continue;
    int l = middle, r = middle + 1;
    while (l > 0 && (px[l - 1] >> 24) == 0xff) --l;
    while (r < width_ && (px[r] >> 24) == 0xff) ++r;
    left[y] = l;
    right[y] = r;
    widest = std::max(widest, r - l);
  }
  const int middleRow = height_ / 2;
  // Nearly as wide means at least nine tenths: with a widest run of 200, rows from 180 on count.
  auto wide = [&](int y) { return right[y] - left[y] >= widest * 9 / 10 && widest > 0; };
  if (!wide(middleRow)) return;
  // Grows up and down from the middle row and stops at the first narrower row, so the band has no
  // gaps; bottom is exclusive.
  int top = middleRow, bottom = middleRow + 1;
  while (top > 0 && wide(top - 1)) --top;
  while (bottom < height_ && wide(bottom)) ++bottom;
  // The largest left and smallest right edge lie inside the run of each row in the band, so the
  // whole rectangle is opaque.
  int l = 0, r = width_;
  for (int y = top; y < bottom; ++y) {
    l = std::max(l, left[y]);
    r = std::min(r, right[y]);
  }
  const long long area = static_cast<long long>(r - l) * (bottom - top);
  // The core must be at least 32 pixels each way and cover two fifths of the picture. A 100 x 100
  // picture with a clear rim of 10 has a core of 80 x 80: 6400 * 5 = 32000 against 10000 * 2 =
  // 20000, so it is kept.
  if (r - l < 32 || bottom - top < 32 || area * 5 < static_cast<long long>(width_) * height_ * 2) return;
  opaqueCore_ = {l, top, r - l, bottom - top};
}

// The new version makes the next GpuTexture call upload again.
void Texture::MarkPixelsChanged() {
  ++pixelsVersion_;
  if (surface_) ExamineAlpha();
}

Texture::~Texture() {
  // A renderer takes its textures with it when it goes; only a live one's copy is ours to free.
  if (gpu_ && RendererGenerationAlive(gpuGeneration_)) SDL_DestroyTexture(gpu_);
  if (surface_) SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& file) {
  SDL_Surface* surface = IMG_Load(file.c_str());
  if (!surface) {
    log::Error(fmt::format("Texture: cannot read \"{}\": {}", file, IMG_GetError()));
    return nullptr;
  }
  return std::make_shared<Texture>(surface, file);
}

// Sizes below 1 are raised to 1. The function is called once per pixel, row by row from the top;
// opaque red, for example, is packed as 0xffff0000.
std::shared_ptr<Texture> Texture::FromFunction(int width, int height, const std::function<Color(int, int)>& pixel,
                                               std::string name) {
  width = std::max(1, width);
  height = std::max(1, height);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  auto* row = static_cast<std::uint8_t*>(surface->pixels);
  for (int y = 0; y < height; ++y, row += surface->pitch) {
    auto* px = reinterpret_cast<std::uint32_t*>(row);
    for (int x = 0; x < width; ++x) {
      Color c = pixel(x, y);
      px[x] = ToByte(c.a) << 24 | ToByte(c.r) << 16 | ToByte(c.g) << 8 | ToByte(c.b);
    }
  }
  return std::make_shared<Texture>(surface, std::move(name));
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color color, std::string name) {
  return FromFunction(width, height, [color](int, int) { return color; }, std::move(name));
}

Color Texture::PixelAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const std::uint32_t p =
      reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch)[x];
  return {(p >> 16 & 0xff) / 255.0f, (p >> 8 & 0xff) / 255.0f, (p & 0xff) / 255.0f, (p >> 24) / 255.0f};
}

// Picks the nearest texel without blending. At width 64, u = 0.5 reads column 32, and u = 1 gives
// 64, which is clamped to 63. The inner max keeps the clamp range valid for a size of 0.
float Texture::AlphaAt(float u, float v) const {
  int x = std::clamp(static_cast<int>(u * width_), 0, std::max(0, width_ - 1));
  int y = std::clamp(static_cast<int>(v * height_), 0, std::max(0, height_ - 1));
  return PixelAt(x, y).a;
}

// The result belongs to this texture and must not be destroyed by the caller; it can be replaced
// by a later call. The generation passed must be that of the given renderer.
SDL_Texture* Texture::GpuTexture(SDL_Renderer* renderer, std::uint64_t rendererGeneration) const {
  if (!surface_) return nullptr;
  if (gpu_ && gpuGeneration_ == rendererGeneration && gpuPixelsVersion_ == pixelsVersion_) return gpu_;
  // A stale upload is destroyed only while its renderer lives; otherwise the pointer is already
  // dead and is just overwritten.
  if (gpu_ && RendererGenerationAlive(gpuGeneration_)) SDL_DestroyTexture(gpu_);
  gpu_ = SDL_CreateTextureFromSurface(renderer, surface_);
  gpuGeneration_ = rendererGeneration;
  gpuPixelsVersion_ = pixelsVersion_;
  if (gpu_) {
    SDL_SetTextureBlendMode(gpu_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(gpu_, SDL_ScaleModeLinear);
  } else {
    // A failed upload leaves gpu_ null, so the next call tries again.
    log::Error(fmt::format("Texture: cannot upload \"{}\": {}", name_, SDL_GetError()));
  }
  return gpu_;
}

std::shared_ptr<Texture> LoadTexture(std::string_view path) {
  Resources& resources = AppResources();
  // Registered on every call: the resources object may have been re-rooted (and so replaced).
  resources.RegisterLoader<Texture>({".png", ".jpg"}, [](const std::filesystem::path& file, std::string_view) {
    return Texture::LoadFile(file.string());
  });
  return resources.Load<Texture>(path);
}

}  // namespace platform::render
