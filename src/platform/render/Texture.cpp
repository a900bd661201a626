/*
 * Holds pictures as ARGB8888 pixels and moves them between file, memory and renderer. LoadFile
 * reads only the header of a PNG where it can; surface() decodes when pixels are first needed, and
 * GpuTexture uploads them and frees the memory copy of a file's picture. The destructor puts such
 * a picture's pixels on a shelf, from which surface() takes them back instead of decoding again.
 * The shelf is shared by all textures under its mutex and keyed by path, size and modification
 * time. Renderer generations tell whether a texture's renderer copy still exists and may be
 * touched.
 */
#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <mutex>
#include <vector>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace platform::render {
namespace {

// Numbers start at 1, and 0 in liveGeneration means that no renderer lives. Only one generation is
// alive at a time.
std::uint64_t lastGeneration = 0;
std::uint64_t liveGeneration = 0;

// Rounds to nearest: 0.5 becomes 127.5 and then 128.
std::uint32_t ToByte(float v) { return static_cast<std::uint32_t>(std::lround(Clamp01(v) * 255.0f)); }

// The pixel code below takes alpha from the top byte of each 32-bit value and relies on this
// layout.
static_assert(Texture::kPixelFormat == SDL_PIXELFORMAT_ARGB8888);

// The bitwise AND of a row keeps a top byte of 0xff only if every pixel has it, so the inner loop
// needs no branch.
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

// Reads the size from a PNG's header (the signature, then the IHDR chunk); false for any other file.
bool ReadPngSize(const std::string& file, int& width, int& height) {
  // Eight bytes of signature, four of chunk length, four of chunk type, then width at 16 and
  // height at 20, both big-endian.
  unsigned char header[24];
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kSignature, kSignature + 8, header) || !std::equal(header + 12, header + 16, "IHDR")) return false;
  auto big = [&](int at) {
    return static_cast<std::uint32_t>(header[at]) << 24 | static_cast<std::uint32_t>(header[at + 1]) << 16 |
           static_cast<std::uint32_t>(header[at + 2]) << 8 | header[at + 3];
  };
  const std::uint32_t w = big(16), h = big(20);
  // A size refused here does not refuse the file: LoadFile then decodes it at once instead of
  // deferring.
  if (w == 0 || h == 0 || w > 1u << 15 || h > 1u << 15) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// A file that is overwritten gets a new key, so its old pixels are not found for it. An empty key
// means the file could not be examined, and such a picture is neither shared nor shelved.
std::string FileKey(const std::string& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return {};
  const auto changed = std::filesystem::last_write_time(file, ec);
  if (ec) return {};
  return fmt::format("{}|{}|{}", file, size, changed.time_since_epoch().count());
}

// The caller owns the result. It is also null when the conversion fails, since the unconverted
// surface is freed either way.
SDL_Surface* DecodeFile(const std::string& file) {
  SDL_Surface* surface = IMG_Load(file.c_str());
  if (!surface) {
    log::Error(fmt::format("Texture: cannot read \"{}\": {}", file, IMG_GetError()));
    return nullptr;
  }
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    surface = converted;
  }
  return surface;
}

// Pictures by file, shared while anything holds them, and the pixels of released ones, newest
// first, bounded in bytes.
struct PictureShelf {
  // Owns its surface. What ExamineAlpha found travels along, so pixels taken back need no second
  // scan.
  struct Released {
    std::string key;
    SDL_Surface* surface = nullptr;
    bool opaque = false;
    Texture::Area core;
  };
  std::mutex mutex;
  // Weak pointers, so being listed here keeps no picture alive.
  std::map<std::string, std::weak_ptr<Texture>, std::less<>> live;
  std::list<Released> released;
  std::size_t releasedBytes = 0;
  // 32 MiB, room for eight pictures of 1024 x 1024 at four bytes a pixel.
  std::size_t budget = 32u << 20;
  std::size_t decodes = 0;

  static std::size_t BytesOf(const SDL_Surface* s) { return static_cast<std::size_t>(s->pitch) * s->h; }
  // Drops the longest released pictures first, from the back. The caller holds the mutex.
  void Trim() {
    while (!released.empty() && releasedBytes > budget) {
      releasedBytes -= BytesOf(released.back().surface);
      SDL_FreeSurface(released.back().surface);
      released.pop_back();
    }
  }
};

PictureShelf& Shelf() {
  static auto* shelf = new PictureShelf;  // outlives every picture, however late the last one goes
  return *shelf;
}

}  // namespace

// Takes effect at once; a budget of 0 empties the shelf.
void SetReleasedPictureBudget(std::size_t bytes) {
  PictureShelf& shelf = Shelf();
  std::lock_guard lock(shelf.mutex);
  shelf.budget = bytes;
  shelf.Trim();
}

std::size_t ReleasedPictureBytes() {
  PictureShelf& shelf = Shelf();
  std::lock_guard lock(shelf.mutex);
  return shelf.releasedBytes;
}

// Counts attempts, so a file that fails to decode is included, while pixels taken from the shelf
// are not.
std::size_t PictureDecodeCount() {
  PictureShelf& shelf = Shelf();
  std::lock_guard lock(shelf.mutex);
  return shelf.decodes;
}

// Starting a generation also ends the one before: copies made under the old number are no longer
// touched.
std::uint64_t NewRendererGeneration() {
  liveGeneration = ++lastGeneration;
  return liveGeneration;
}

// The comparison lets an old renderer go after its successor has started without marking the
// successor dead.
void EndRendererGeneration(std::uint64_t generation) {
  if (liveGeneration == generation) liveGeneration = 0;
}

// Zero is refused because it would otherwise equal liveGeneration while no renderer lives.
bool RendererGenerationAlive(std::uint64_t generation) { return generation != 0 && generation == liveGeneration; }

// Takes ownership of the surface, which a conversion replaces. A null surface makes a texture
// without pixels.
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
  examined_ = true;
}

// Knows only the size from the header and the file to read; surface() fetches the pixels later.
Texture::Texture(Deferred deferred)
    : width_(deferred.width), height_(deferred.height), name_(std::move(deferred.file)), fileKey_(std::move(deferred.key)) {}

// Returns what is held when there is no file to go back to or an earlier decode failed. Otherwise
// it looks on the shelf and then reads the file. The texture keeps ownership of the result.
SDL_Surface* Texture::surface() const {
  if (surface_ || fileKey_.empty() || decodeFailed_) return surface_;
  PictureShelf& shelf = Shelf();
  {
    std::lock_guard lock(shelf.mutex);
    for (auto it = shelf.released.begin(); it != shelf.released.end(); ++it) {
      if (it->key != fileKey_) continue;
      // The surface changes owner here: its entry is erased without freeing it, and its bytes
      // leave the shelf's total.
      surface_ = it->surface;
      opaque_ = it->opaque;
      opaqueCore_ = it->core;
      examined_ = true;
      shelf.releasedBytes -= PictureShelf::BytesOf(surface_);
      shelf.released.erase(it);
      return surface_;
    }
    ++shelf.decodes;
  }
  // Done after the lock has ended, so a slow decode does not hold up other users of the shelf.
  surface_ = DecodeFile(name_);
  if (!surface_) {
    // Remembered, so a broken file is not read and reported again on every call.
    decodeFailed_ = true;
  } else if (surface_->w != width_ || surface_->h != height_) {
    // The header's size has already been handed out and is used to index the pixels, so a surface
    // of another size cannot take its place.
    log::Error(fmt::format("Texture: \"{}\" decoded at {}x{}, its header says {}x{}", name_, surface_->w, surface_->h,
                           width_, height_));
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    decodeFailed_ = true;
  }
  return surface_;
}

void Texture::Examine() const {
  if (examined_) return;
  if (surface()) ExamineAlpha();
  // Set even when no pixels could be had, so the attempt is not repeated.
  examined_ = true;
}

// Finds whether the whole picture is opaque and, if not, a large opaque rectangle around its
// middle. The surface must be present.
void Texture::ExamineAlpha() const {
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
    // A row that is not opaque at the middle column keeps left and right at 0 and so counts as
    // having no width.
    if ((px[middle] >> 24) != 0xff) continue;
    int l = middle, r = middle + 1;
    while (l > 0 && (px[l - 1] >> 24) == 0xff) --l;
    while (r < width_ && (px[r] >> 24) == 0xff) ++r;
    left[y] = l;
    right[y] = r;
    widest = std::max(widest, r - l);
  }
  const int middleRow = height_ / 2;
  // With a widest run of 200, rows of 180 or more belong to the band. The second test keeps a
  // picture without any opaque run from passing as 0 >= 0.
  auto wide = [&](int y) { return right[y] - left[y] >= widest * 9 / 10 && widest > 0; };
  if (!wide(middleRow)) return;
  int top = middleRow, bottom = middleRow + 1;
  while (top > 0 && wide(top - 1)) --top;
  while (bottom < height_ && wide(bottom)) ++bottom;
  // Intersects the band's runs. Each contains the middle column, so the result is never empty, and
  // every pixel in it is opaque.
  int l = 0, r = width_;
  for (int y = top; y < bottom; ++y) {
    l = std::max(l, left[y]);
    r = std::min(r, right[y]);
  }
  const long long area = static_cast<long long>(r - l) * (bottom - top);
  // A core under 32 pixels on a side or under two fifths of the picture is dropped: 200 x 100
  // needs at least 8000 pixels.
  if (r - l < 32 || bottom - top < 32 || area * 5 < static_cast<long long>(width_) * height_ * 2) return;
  opaqueCore_ = {l, top, r - l, bottom - top};
}

// The new version makes GpuTexture upload again. Without a key the destructor frees the pixels
// instead of shelving them as the file's.
void Texture::MarkPixelsChanged() {
  ++pixelsVersion_;
  fileKey_.clear();  // the pixels are no longer the file's
  if (surface_) ExamineAlpha();
}

Texture::~Texture() {
  // The renderer's readable copy goes to the shelf of released pictures as a copy in memory.
  if (!surface_ && !fileKey_.empty() && gpu_ && gpuStreaming_ && RendererGenerationAlive(gpuGeneration_)) {
    // The block ends the lock on the renderer's copy before that copy is destroyed below.
    const Pixels pixels = ReadPixels();
    if (pixels.surface()) surface_ = SDL_ConvertSurfaceFormat(pixels.surface(), SDL_PIXELFORMAT_ARGB8888, 0);
  }
  // A renderer takes its textures with it when it goes; only a live one's copy is ours to free.
  if (gpu_ && RendererGenerationAlive(gpuGeneration_)) SDL_DestroyTexture(gpu_);
  if (!surface_) return;
  // Pixels that came from no file, or were changed since, could not be looked up again.
  if (fileKey_.empty()) {
    SDL_FreeSurface(surface_);
    return;
  }
  Examine();
  PictureShelf& shelf = Shelf();
  std::lock_guard lock(shelf.mutex);
  // On the shelf, a picture larger than the whole budget would push out all the others and then be
  // dropped itself.
  if (PictureShelf::BytesOf(surface_) > shelf.budget) {
    SDL_FreeSurface(surface_);
    return;
  }
  shelf.released.push_front({fileKey_, surface_, opaque_, opaqueCore_});
  shelf.releasedBytes += PictureShelf::BytesOf(surface_);
  shelf.Trim();
}

// Callers naming the same unchanged file share one texture while anything holds it. Null comes
// back only when a file that had to be decoded at once could not be; a deferred one fails later,
// in surface().
std::shared_ptr<Texture> Texture::LoadFile(const std::string& file) {
  const std::string key = FileKey(file);
  PictureShelf& shelf = Shelf();
  if (!key.empty()) {
    std::lock_guard lock(shelf.mutex);
    if (auto it = shelf.live.find(key); it != shelf.live.end())
      if (auto held = it->second.lock()) return held;
  }
  int width = 0, height = 0;
  std::shared_ptr<Texture> texture;
  if (!key.empty() && ReadPngSize(file, width, height)) {
    texture = std::make_shared<Texture>(Deferred{file, key, width, height});
  } else {
    {
      std::lock_guard lock(shelf.mutex);
      ++shelf.decodes;
    }
    SDL_Surface* surface = DecodeFile(file);
    if (!surface) return nullptr;
    texture = std::make_shared<Texture>(surface, file);
    // From here on the picture counts as a file's: its memory copy may be freed after upload and
    // decoded again.
    texture->fileKey_ = key;
  }
  if (!key.empty()) {
    std::lock_guard lock(shelf.mutex);
    // Entries of pictures that are gone are swept on each load, which keeps the map from growing
    // with every file ever seen.
    std::erase_if(shelf.live, [](const auto& entry) { return entry.second.expired(); });
    shelf.live[key] = texture;
  }
  return texture;
}

// Sizes below 1 become 1. The function is called row by row from the top, with y = 0 the top row.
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

// The view points into the locked memory, so it is freed before the unlock. A texture's own
// surface is not owned here and stays.
Texture::Pixels::~Pixels() {
  if (owns_ && surface_) SDL_FreeSurface(surface_);
  if (locked_) SDL_UnlockTexture(locked_);
}

float Texture::Pixels::AlphaAt(float u, float v) const {
  if (!surface_) return 0;
  // u = 1 lands one past the last column and is clamped back: with 64 columns, 64 becomes 63.
  const int x = std::clamp(static_cast<int>(u * surface_->w), 0, std::max(0, surface_->w - 1));
  const int y = std::clamp(static_cast<int>(v * surface_->h), 0, std::max(0, surface_->h - 1));
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
  return (reinterpret_cast<const std::uint32_t*>(row)[x] >> 24) / 255.0f;
}

// Tries the cheapest source first: pixels in memory, then the software renderer's lockable copy,
// and last the shelf or the file through surface().
Texture::Pixels Texture::ReadPixels() const {
  if (surface_) return {surface_, nullptr, false};
  if (gpu_ && gpuStreaming_ && RendererGenerationAlive(gpuGeneration_)) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(gpu_, nullptr, &pixels, &pitch) == 0) {
      // Wraps the locked memory without copying it, so the texture stays locked for as long as the
      // returned object lives.
      SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width_, height_, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
      if (view) return {view, gpu_, true};
      SDL_UnlockTexture(gpu_);
    }
  }
  return {surface(), nullptr, false};
}

Color Texture::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  // Kept in a variable so that any lock lasts until the pixel has been read.
  const Pixels pixels = ReadPixels();
  const SDL_Surface* s = pixels.surface();
  if (!s) return Color::Clear();
  const std::uint32_t p =
      reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x];
  return {(p >> 16 & 0xff) / 255.0f, (p >> 8 & 0xff) / 255.0f, (p & 0xff) / 255.0f, (p >> 24) / 255.0f};
}

// Each call may lock and unlock the renderer's copy; for many samples, hold one ReadPixels result
// and ask that.
float Texture::AlphaAt(float u, float v) const { return ReadPixels().AlphaAt(u, v); }

// The copy is reused while both the renderer's generation and the pixel version match; a new
// renderer or changed pixels lead to a fresh upload.
SDL_Texture* Texture::GpuTexture(SDL_Renderer* renderer, std::uint64_t rendererGeneration) const {
  if (gpu_ && gpuGeneration_ == rendererGeneration && gpuPixelsVersion_ == pixelsVersion_) return gpu_;
  if (!surface()) return nullptr;
  if (gpu_ && gpuGeneration_ == rendererGeneration && gpuPixelsVersion_ == pixelsVersion_) return gpu_;
  // A copy from a renderer that is gone went with it, and destroying it here would touch freed
  // memory.
  if (gpu_ && RendererGenerationAlive(gpuGeneration_)) SDL_DestroyTexture(gpu_);
  // A picture of a file is then held by the renderer alone. The software renderer's copy is made
  // lockable, so the pixels stay readable there (turned and scaled copies are made from them);
  // other renderers' copies cannot be read, and a reader decodes the file again.
  const bool single = !fileKey_.empty();
  SDL_RendererInfo info{};
  gpuStreaming_ = single && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (gpuStreaming_) {
    gpu_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    // A failed update leaves the copy without the picture, so it is destroyed and the error below
    // is reported.
    if (gpu_ && SDL_UpdateTexture(gpu_, nullptr, surface_->pixels, surface_->pitch) != 0) {
      SDL_DestroyTexture(gpu_);
      gpu_ = nullptr;
    }
  } else {
    gpu_ = SDL_CreateTextureFromSurface(renderer, surface_);
  }
  // Recorded after a failure too, which does no harm: with gpu_ null the next call tries again.
  gpuGeneration_ = rendererGeneration;
  gpuPixelsVersion_ = pixelsVersion_;
  if (gpu_) {
    SDL_SetTextureBlendMode(gpu_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(gpu_, SDL_ScaleModeLinear);
    if (single) {
      // Opacity is settled while the pixels are still in memory; asking later would mean decoding
      // the file again.
      Examine();
      SDL_FreeSurface(surface_);
      surface_ = nullptr;
    }
  } else {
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
