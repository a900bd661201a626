/*
 * Draws a DrawList through an SDL renderer, into a window or, headless, into a surface of its own.
 * Render sets the viewport and background and hands the commands to DrawRange, which sends quads,
 * triangles and masks to their own methods; these share the clip stack, the target origin and the
 * mask depth, which a mask restores after its content. With the software renderer, scaled, tinted
 * and rotated pictures go through cached copies, stamped with the frame number so that the oldest
 * can be dropped. The copies belong to the current renderer and have to go before it does.
 */
#include "platform/render/RenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/log/Log.h"
#include "platform/render/SoftwareCopies.h"

namespace platform::render {
namespace {

constexpr float kAxisEpsilon = 0.01f;

SDL_Color ToSdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

bool Near(float a, float b) { return std::fabs(a - b) <= kAxisEpsilon; }

// Quads whose corners and texture coordinates line up with the axes take SDL's copy path, which
// the software renderer does much faster than triangles.
bool IsAxisAligned(const DrawVertex* v) {
  return Near(v[0].position.x, v[1].position.x) && Near(v[2].position.x, v[3].position.x) &&
         Near(v[1].position.y, v[2].position.y) && Near(v[0].position.y, v[3].position.y) &&
         Near(v[0].uv.x, v[1].uv.x) && Near(v[2].uv.x, v[3].uv.x) && Near(v[1].uv.y, v[2].uv.y) &&
         Near(v[0].uv.y, v[3].uv.y);
}

constexpr std::uint32_t kNoTint = 0xffffffffu;
// Packs the colour as red, green, blue, alpha from the top byte down, so opaque red is 0xff0000ff
// and opaque white equals kNoTint. The caches of copies compare tints in this form.
std::uint32_t TintOf(SDL_Color c) {
  return static_cast<std::uint32_t>(c.r) << 24 | static_cast<std::uint32_t>(c.g) << 16 |
         static_cast<std::uint32_t>(c.b) << 8 | c.a;
}

SDL_Rect ToSdlRect(const Rect& r) {
  int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// An OpenGL renderer that Mesa runs on the processor (llvmpipe, softpipe): it spends far more of the
// processor on each frame than SDL's own software renderer does for the same picture.
bool IsProcessorGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string text(reinterpret_cast<const char*>(name));
  return text.find("llvmpipe") != std::string::npos || text.find("softpipe") != std::string::npos ||
         text.find("swrast") != std::string::npos;
}

}  // namespace

// Tries the accelerated renderer, swaps it for the software one when OpenGL turns out to run on
// the processor, and falls back to software when nothing was created. Returns null when that fails
// too. The backend owns the renderer; its destructor leaves the window alone.
std::unique_ptr<SdlRenderBackend> SdlRenderBackend::ForWindow(SDL_Window* window, int screenWidth, int screenHeight) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // A driver named through SDL's hint is respected: the swap is left out even when that driver is
  // OpenGL on the processor.
  const bool processorGl = renderer && IsProcessorGl(renderer) && !SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (processorGl) {
    log::Info("Renderer: OpenGL runs on the processor here; drawing with SDL's software renderer");
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    // The software renderer's picture goes to the window as it is, not through OpenGL again.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_Renderer* plain = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) {
      renderer = plain;
    } else {
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
  }
  bool software = false;
  if (!renderer) {
    log::Warning(fmt::format("Renderer: no accelerated renderer ({}); drawing in software", SDL_GetError()));
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    software = true;
  }
  if (!renderer) {
    log::Error(fmt::format("Renderer: cannot create a renderer: {}", SDL_GetError()));
    return nullptr;
  }
  SDL_RendererInfo info{};
  bool vsync = false;
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    // Taken from the renderer itself, since the swap above can end in a software renderer without
    // setting the flag. The flag later turns on the cached copies and the rounding of edges.
    software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    vsync = !software && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }
  auto backend = std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(renderer, window, nullptr, software));
  backend->vsync_ = vsync;
  backend->foundProcessorGl_ = processorGl;
  backend->SetScreenSize(screenWidth, screenHeight);
  return backend;
}

// Both sizes are raised to at least 1 so that the surface can be made. The surface is freed here
// if the renderer fails; after that the backend owns both, and the renderer draws straight into
// the surface.
std::unique_ptr<SdlRenderBackend> SdlRenderBackend::Headless(int screenWidth, int screenHeight) {
  screenWidth = std::max(1, screenWidth);
  screenHeight = std::max(1, screenHeight);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, screenWidth, screenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    log::Error(fmt::format("Renderer: cannot make a {}x{} surface: {}", screenWidth, screenHeight, SDL_GetError()));
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    log::Error(fmt::format("Renderer: cannot make a software renderer: {}", SDL_GetError()));
    SDL_FreeSurface(surface);
    return nullptr;
  }
  auto backend = std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(renderer, nullptr, surface, true));
  backend->SetScreenSize(screenWidth, screenHeight);
  return backend;
}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* surface, bool software)
    : renderer_(renderer), window_(window), surface_(surface), software_(software) {
  generation_ = NewRendererGeneration();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// SDL_DestroyRenderer frees the renderer's textures, so the copies and mask textures are destroyed
// before it, and the surface it draws into after it.
SdlRenderBackend::~SdlRenderBackend() {
  DropScaledCopies();
  for (auto& m : maskTargets_) {
    if (m.target) SDL_DestroyTexture(m.target);
    if (m.result) SDL_DestroyTexture(m.result);
    if (m.hole) SDL_DestroyTexture(m.hole);
  }
  EndRendererGeneration(generation_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderBackend::SetScreenSize(int width, int height) {
  screenW_ = std::max(1, width);
  screenH_ = std::max(1, height);
  // A window backend has no surface and only recomputes its viewport. Textures belong to the
  // renderer that made them, so the copies and mask textures go with the old one, and generation_
  // is renewed for the renderer that replaces it.
  if (surface_ && (surface_->w != screenW_ || surface_->h != screenH_)) {
    // A headless output is the screen itself: remake it at the new size.
    DropScaledCopies();
    for (auto& m : maskTargets_) {
      if (m.target) SDL_DestroyTexture(m.target);
      if (m.result) SDL_DestroyTexture(m.result);
    if (m.hole) SDL_DestroyTexture(m.hole);
    }
    SDL_DestroyRenderer(renderer_);
    EndRendererGeneration(generation_);
    SDL_FreeSurface(surface_);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, screenW_, screenH_, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    generation_ = NewRendererGeneration();
    for (auto& m : maskTargets_) m = {};
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  UpdateViewport();
}

// Fits the screen into the output at one scale and centres it, leaving bars where the shapes
// differ. A screen of 800x600 in an output of 1600x900 takes the smaller of 2 and 1.5, so the
// viewport is 1200x900 at x 200, y 0. SetScreenSize keeps the divisors at 1 or more.
void SdlRenderBackend::UpdateViewport() {
  int outW = screenW_, outH = screenH_;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  outW = std::max(1, outW);
  outH = std::max(1, outH);
  scale_ = std::min(static_cast<float>(outW) / screenW_, static_cast<float>(outH) / screenH_);
  float w = screenW_ * scale_, h = screenH_ * scale_;
  viewport_ = {std::floor((outW - w) * 0.5f), std::floor((outH - h) * 0.5f), w, h};
}

// Turns a y-up screen point into a y-down pixel of the current target. With 800x600 shown in
// 1600x900, (100, 150) becomes x 200 + 150 = 350 and y (600 - 150) * 1.5 = 675. Inside a mask
// targetOrigin_ is taken off as well, because the target texture begins at the corner of the
// mask's box.
Vec2 SdlRenderBackend::ToOutput(Vec2 p) const {
  return {viewport_.x + p.x * scale_ - targetOrigin_.x, viewport_.y + (screenH_ - p.y) * scale_ - targetOrigin_.y};
}

SDL_Texture* SdlRenderBackend::GpuTexture(const Texture* texture) {
  return texture ? texture->GpuTexture(renderer_, generation_) : nullptr;
}

void SdlRenderBackend::Render(const DrawList& list, Color background) {
  if (!renderer_) return;
  ++frame_;
  if (frame_ % 60 == 0) DropStaleCopies();
  if (window_) UpdateViewport();  // the window may have been resized
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Opaque fills replace pixels; blending them would cost the software renderer a full pass.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_Color bg = ToSdl(background);
  // Found before anything is cleared: the commands ahead of this one would be painted over, so
  // drawing starts at it, and the clear can be left out when there are no bars.
  const size_t firstVisible = FirstVisible(list);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  if (viewport_.x > 0 || viewport_.y > 0 || viewport_.width < outW || viewport_.height < outH) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_FRect screen{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    SDL_RenderFillRectF(renderer_, &screen);
  } else if (firstVisible != SIZE_MAX) {
    // A picture replaces every pixel of the screen: clearing it first would be a wasted pass.
  } else {
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  targetOrigin_ = {0, 0};
  clipStack_.clear();
  // The viewport is the bottom of the clip stack, which keeps drawing off the bars and gives
  // back() an entry to return throughout the frame.
  clipStack_.push_back(viewport_);
  ApplyClip();
  size_t index = firstVisible == SIZE_MAX ? 0 : firstVisible;
  DrawRange(list, index, list.commands().size());
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// True for an upright quad with an opaque picture at full opacity whose edges, rounded as
// DrawAligned rounds them for the software renderer, reach the viewport on all sides. Solid
// colours are not considered, and FirstVisible leaves out quads inside a clip or mask.
bool SdlRenderBackend::CoversScreen(const DrawList& list, const DrawCommand& c) const {
  if (c.op != DrawOp::Quad || !c.texture || !c.texture->opaque() || c.color.a < 1) return false;
  const DrawVertex* v = &list.vertices()[c.first];
  if (!IsAxisAligned(v)) return false;
  const Vec2 a = ToOutput(v[1].position), b = ToOutput(v[3].position);
  const float left = std::round(std::min(a.x, b.x)), right = std::round(std::max(a.x, b.x));
  const float top = std::round(std::min(a.y, b.y)), bottom = std::round(std::max(a.y, b.y));
  return left <= viewport_.x && top <= viewport_.y && right >= viewport_.xMax() && bottom >= viewport_.yMax();
}

size_t SdlRenderBackend::FirstVisible(const DrawList& list) const {
  // The last opaque picture over the whole screen, outside any clip or mask, hides all before it.
  size_t first = SIZE_MAX;
  int depth = 0;
  const auto& commands = list.commands();
  for (size_t i = 0; i < commands.size(); ++i) {
    switch (commands[i].op) {
      case DrawOp::PushClip:
      case DrawOp::BeginMask: ++depth; break;
      case DrawOp::PopClip:
      // Held at 0, so an unmatched end does not make a later command look as if it stood outside a
      // clip it is in.
      case DrawOp::EndMask: depth = std::max(0, depth - 1); break;
      default:
        if (depth == 0 && CoversScreen(list, commands[i])) first = i;
    }
  }
  return first;
}

// Runs commands from index up to end; DrawMasked and DrawAroundBox call it again for a mask's
// content, so one list is walked recursively. index is advanced in place and stands on the EndMask
// when one stops the walk.
void SdlRenderBackend::DrawRange(const DrawList& list, size_t& index, size_t end) {
  const auto& commands = list.commands();
  while (index < end) {
    const DrawCommand& c = commands[index];
    switch (c.op) {
      case DrawOp::Quad: DrawQuad(list, c); break;
      case DrawOp::Triangles: DrawTriangles(list, c, c.first, c.count); break;
      case DrawOp::PushClip: {
        Vec2 a = ToOutput(c.clip.min()), b = ToOutput(c.clip.max());
        Rect r = Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
        clipStack_.push_back(Rect::Intersect(clipStack_.back(), r));
        ApplyClip();
        break;
      }
      case DrawOp::PopClip:
        // The first entry stays, so an extra PopClip leaves the clip as it is instead of emptying
        // the stack that ApplyClip reads.
        if (clipStack_.size() > 1) clipStack_.pop_back();
        ApplyClip();
        break;
      // DrawMasked returns the index after the matching EndMask, so the step at the loop's end is
      // skipped.
      case DrawOp::BeginMask: index = DrawMasked(list, index); continue;
      case DrawOp::EndMask: return;  // the caller that opened the mask takes it from here
    }
    ++index;
  }
}

void SdlRenderBackend::ApplyClip() {
  Rect r = clipStack_.back();
  SDL_Rect clip = ToSdlRect({r.x - targetOrigin_.x, r.y - targetOrigin_.y, r.width, r.height});
  if (clip.w <= 0 || clip.h <= 0) clip = {-1, -1, 1, 1};  // nothing visible; SDL treats empty as "no clip"
  SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderBackend::DrawQuad(const DrawList& list, const DrawCommand& c) {
  const DrawVertex* v = &list.vertices()[c.first];
  if (IsAxisAligned(v)) {
    DrawAligned(c, ToOutput(v[1].position), ToOutput(v[3].position), v[1].uv, v[3].uv);
    return;
  }
  if (software_ && DrawRotated(c, v)) return;
  DrawTriangles(list, c, c.first, 4);
}

// p0 and p1 are the quad's top-left and bottom-right vertices in output pixels; for a mirrored
// quad p1 may lie left of or above p0. The rectangle is therefore built from minima and absolute
// differences, and the mirroring is worked out further down as a flip.
void SdlRenderBackend::DrawAligned(const DrawCommand& c, Vec2 p0, Vec2 p1, Vec2 uvTopLeft, Vec2 uvBottomRight) {
  SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
  if (software_) {
    // The software renderer truncates float rectangles to whole pixels. Round the edges instead,
    // so that neighbouring pieces (a nine-slice's) share their edge pixel instead of leaving a
    // one-pixel gap between them, whichever way each piece is drawn.
    const float left = std::round(dst.x), top = std::round(dst.y);
    // A piece from 10.4 to 30.7 becomes 10 to 31, and a neighbour starting at 30.7 starts at 31.
    // Rounding the width by itself would give 20 and leave pixel 30 empty.
    dst = {left, top, std::round(dst.x + dst.w) - left, std::round(dst.y + dst.h) - top};
  }
  if (dst.w <= 0 || dst.h <= 0) return;
  SDL_Color color = ToSdl(c.color);
  SDL_Texture* texture = GpuTexture(c.texture.get());
  if (!texture) {
    if (color.a == 0) return;
    if (color.a < 255 && software_ && maskDepth_ == 0) {
      FillBlended(ToSdlRect({dst.x, dst.y, dst.w, dst.h}), c.color);
      return;
    }
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    // A fully opaque fill just replaces the pixels; blending is put back afterwards because it is
    // the state the rest of the drawing counts on.
    if (color.a == 255 && maskDepth_ == 0) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(renderer_, &dst);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  // A picture without a transparent pixel, drawn at full opacity, replaces what is under it.
  const SDL_BlendMode blend =
      c.texture->opaque() && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  const int tw = c.texture->width(), th = c.texture->height();
  float u0 = uvTopLeft.x, v0 = uvTopLeft.y, u1 = uvBottomRight.x, v1 = uvBottomRight.y;
  int flip = SDL_FLIP_NONE;
  // A flip is needed when the texture runs one way across the quad and the corners the other; two
  // reversals cancel out. With u from 1 to 0 and p1 right of p0 the picture is mirrored; if p1 is
  // left of p0 too, it is drawn plain.
  if ((u1 < u0) != (p1.x < p0.x)) flip |= SDL_FLIP_HORIZONTAL;
  if ((v1 < v0) != (p1.y < p0.y)) flip |= SDL_FLIP_VERTICAL;
  SDL_Rect src = ToSdlRect(Rect::MinMax({std::min(u0, u1) * tw, std::min(v0, v1) * th},
                                        {std::max(u0, u1) * tw, std::max(v0, v1) * th}));
  if (src.w <= 0 || src.h <= 0) return;
  // In the software renderer a picture that needs scaling or tinting is replaced by a ready-made
  // copy, which then costs a plain copy per frame. Flipped pictures and those inside a mask use
  // SDL's own path below, and no copy is made above 4096 pixels a side.
  if (software_ && flip == SDL_FLIP_NONE && maskDepth_ == 0) {
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), w, h};
    const std::uint32_t tint = TintOf(color);
    // A picture opaque but for its rim: the inside is copied, only the rim blended.
    const bool cored = blend == SDL_BLENDMODE_BLEND && color.a == 255 && c.texture->opaqueCore().width > 0;
    if ((w != src.w || h != src.h || tint != kNoTint) && w > 0 && h > 0 && w <= 4096 && h <= 4096) {
      if (SDL_Texture* copy = ScaledCopyFor(c.texture, src, w, h, tint)) {
        SDL_SetTextureColorMod(copy, 255, 255, 255);
        SDL_SetTextureAlphaMod(copy, 255);
        const SDL_Rect whole{0, 0, w, h};
        if (cored && CopyAroundCore(copy, whole, to, src, c.texture->opaqueCore(), w != src.w || h != src.h)) return;
        SDL_SetTextureBlendMode(copy, blend);
        SDL_RenderCopy(renderer_, copy, &whole, &to);
        return;
      }
    } else if (cored && tint == kNoTint && w == src.w && h == src.h) {
      SDL_SetTextureColorMod(texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(texture, 255);
      if (CopyAroundCore(texture, src, to, src, c.texture->opaqueCore(), false)) return;
    }
  }
  // SDL keeps these settings on the texture between draws, so they are set anew here, whatever an
  // earlier command left.
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  SDL_SetTextureBlendMode(texture, blend);
  if (flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
  else
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

// Draws the rim in four blended strips and the opaque middle as a plain copy. from is the
// rectangle read in the texture and to the one drawn; both must have the same size, as each piece
// uses one width and height for the two. region and core are in the source picture's pixels.
bool SdlRenderBackend::CopyAroundCore(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to,
                                      const SDL_Rect& region, const Texture::Area& core, bool scaled) {
  // The core in the drawn rectangle's pixels; a scaled copy's filter reaches a pixel further.
  const double sx = static_cast<double>(to.w) / region.w, sy = static_cast<double>(to.h) / region.h;
  const int margin = scaled ? 1 : 0;
  // For a region 100 wide drawn 200 wide with a core from 10 to 90, sx is 2 and the middle runs
  // from 20 + 1 = 21 to 180 - 1 = 179. The edges round towards the inside of the core, so that rim
  // pixels stay in the blended strips, and the clamps handle a core that lies partly outside the
  // region.
  const int x0 = std::clamp(static_cast<int>(std::ceil((core.x - region.x) * sx)) + margin, 0, to.w);
  const int x1 = std::clamp(static_cast<int>(std::floor((core.x + core.width - region.x) * sx)) - margin, x0, to.w);
  const int y0 = std::clamp(static_cast<int>(std::ceil((core.y - region.y) * sy)) + margin, 0, to.h);
  const int y1 = std::clamp(static_cast<int>(std::floor((core.y + core.height - region.y) * sy)) - margin, y0, to.h);
  // A middle under 16 pixels either way is left to a single draw; nothing has been drawn yet, so
  // the caller can still draw the whole.
  if (x1 - x0 < 16 || y1 - y0 < 16) return false;
  auto piece = [&](int x, int y, int w, int h, SDL_BlendMode mode) {
    if (w <= 0 || h <= 0) return;
    const SDL_Rect s{from.x + x, from.y + y, w, h}, d{to.x + x, to.y + y, w, h};
    SDL_SetTextureBlendMode(texture, mode);
    SDL_RenderCopy(renderer_, texture, &s, &d);
  };
  piece(0, 0, to.w, y0, SDL_BLENDMODE_BLEND);
  piece(0, y1, to.w, to.h - y1, SDL_BLENDMODE_BLEND);
  piece(0, y0, x0, y1 - y0, SDL_BLENDMODE_BLEND);
  piece(x1, y0, to.w - x1, y1 - y0, SDL_BLENDMODE_BLEND);
  piece(x0, y0, x1 - x0, y1 - y0, SDL_BLENDMODE_NONE);
  return true;
}

// SDL's software renderer draws rotated pictures as triangles, pixel by pixel with a general
// blender: many times slower than a copy. A rotation too small to move a corner by half a pixel is
// drawn as a plain copy; others as a copy turned once and kept while it is drawn.
bool SdlRenderBackend::DrawRotated(const DrawCommand& c, const DrawVertex* v) {
  if (!c.texture || c.texture->width() <= 0) return false;
  Vec2 corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = ToOutput(v[i].position);
  Parallelogram shape;
  if (!ReadParallelogram(corners, v, shape)) return false;
  if (UnrotatedError(shape) < 0.5f) {
    // Straightened about its centre, each edge keeping its direction (a mirrored picture stays
    // mirrored).
    const Vec2 bottom{shape.bottom.x, 0}, side{0, shape.side.y};
    DrawAligned(c, shape.centre - bottom * 0.5f + side * 0.5f, shape.centre + bottom * 0.5f - side * 0.5f,
                shape.uvTopLeft, shape.uvBottomRight);
    return true;
  }
  // The edges rounded to half pixels: the cache's key, and the shape the copy is made in.
  auto steps = [](float x) { return static_cast<int>(std::lround(x / kEdgeStep)); };
  // Edges are stored as whole steps so that the cache compares integers, and the copy is made from
  // the rounded edges, so shapes that round alike can share one copy.
  const int bx = steps(shape.bottom.x), by = steps(shape.bottom.y), sx = steps(shape.side.x), sy = steps(shape.side.y);
  const Vec2 bottom{bx * kEdgeStep, by * kEdgeStep}, side{sx * kEdgeStep, sy * kEdgeStep};
  if (std::fabs(bottom.x * side.y - bottom.y * side.x) < 1.0f) return true;  // thinner than a pixel
  int boxW = 0, boxH = 0;
  BoxAround(bottom, side, boxW, boxH);
  // Huge copies cost more memory than they save time; those go to the (guarded) triangles.
  constexpr long long kMaxBoxPixels = 1600LL * 1600LL;
  // At the limit a copy takes 1600 * 1600 * 4 = 10,240,000 bytes, which fits the budget of 12 MiB
  // below once others are evicted.
  if (static_cast<long long>(boxW) * boxH > kMaxBoxPixels) return false;

  const Texture* key = c.texture.get();
  const std::uint32_t tint = TintOf(ToSdl(c.color));
  SDL_Texture* copy = nullptr;
  for (auto& e : rotated_) {
    // The raw pointer is a quick key, but a freed picture's address can be taken by a new one;
    // locking the weak pointer proves it is still the same picture.
    if (e.key == key && e.bottomX == bx && e.bottomY == by && e.sideX == sx && e.sideY == sy && e.tint == tint &&
        e.uvBottomLeft == shape.uvBottomLeft && e.uvTopLeft == shape.uvTopLeft &&
        e.uvBottomRight == shape.uvBottomRight && e.texture.lock() == c.texture) {
      e.lastUsed = frame_;
      copy = e.copy;
      break;
    }
  }
  if (!copy) {
    copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, boxW, boxH);
    if (!copy) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(copy, nullptr, &pixels, &pitch) != 0) {
      SDL_DestroyTexture(copy);
      return false;
    }
    const Texture::Pixels sourcePixels = c.texture->ReadPixels();
    SDL_Surface* source = sourcePixels.surface();
    if (!source) {
      SDL_UnlockTexture(copy);
      SDL_DestroyTexture(copy);
      return false;
    }
    DrawParallelogramCopy(static_cast<const std::uint32_t*>(source->pixels), source->w, source->h, source->pitch,
                          shape, bottom, side, static_cast<std::uint32_t*>(pixels), boxW, boxH, pitch);
    TintPixels(static_cast<std::uint32_t*>(pixels), boxW, boxH, pitch, tint);
    SDL_UnlockTexture(copy);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    const std::size_t bytes = static_cast<std::size_t>(boxW) * boxH * 4;
    constexpr std::size_t kRotatedBudget = 12u << 20;
    // Evicts the least recently used copies until the new one fits. The last entry is moved into
    // the gap, as the order of the list has no meaning.
    while (!rotated_.empty() && rotatedBytes_ + bytes > kRotatedBudget) {
      auto oldest = std::min_element(rotated_.begin(), rotated_.end(), [](const RotatedCopy& a, const RotatedCopy& b) {
        return a.lastUsed < b.lastUsed;
      });
      rotatedBytes_ -= static_cast<std::size_t>(oldest->boxWidth) * oldest->boxHeight * 4;
      SDL_DestroyTexture(oldest->copy);
      *oldest = rotated_.back();
      rotated_.pop_back();
    }
    rotated_.push_back({c.texture, key, shape.uvBottomLeft, shape.uvTopLeft, shape.uvBottomRight, bx, by, sx, sy, tint,
                        boxW, boxH, copy, frame_});
    rotatedBytes_ += bytes;
  }
  SDL_SetTextureColorMod(copy, 255, 255, 255);
  SDL_SetTextureAlphaMod(copy, 255);
  const SDL_FRect at{std::round(shape.centre.x - boxW * 0.5f), std::round(shape.centre.y - boxH * 0.5f),
                     static_cast<float>(boxW), static_cast<float>(boxH)};
  SDL_RenderCopyF(renderer_, copy, nullptr, &at);
  return true;
}

void SdlRenderBackend::FillBlended(const SDL_Rect& area, Color color) {
  const SDL_Color sdl = ToSdl(color);
  // The key has no alpha: a fade changes its alpha from frame to frame and can reuse one strip
  // through the alpha modulation.
  const std::uint32_t rgb = static_cast<std::uint32_t>(sdl.r) << 16 | static_cast<std::uint32_t>(sdl.g) << 8 | sdl.b;
  // Headless, the output is our own surface: blended there in place, several times faster.
  if (surface_ && surface_->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_GetRenderTarget(renderer_)) {
    SDL_Rect clip = ToSdlRect(clipStack_.back()), bounds{0, 0, surface_->w, surface_->h}, inside{}, drawn{};
    // Writing to the surface goes past SDL's clip rectangle, so the area is cut to the clip and to
    // the surface by hand; without that the blend could write outside the pixels.
    if (!SDL_IntersectRect(&clip, &bounds, &inside) || !SDL_IntersectRect(&area, &inside, &drawn)) return;
    // SDL batches its commands; those issued earlier have to reach the surface before the blend
    // reads and changes it.
    SDL_RenderFlush(renderer_);
    auto* first = static_cast<std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(drawn.y) * surface_->pitch +
                  static_cast<std::ptrdiff_t>(drawn.x) * 4;
    BlendConstant(reinterpret_cast<std::uint32_t*>(first), drawn.w, drawn.h, surface_->pitch, rgb, sdl.a);
    return;
  }
  constexpr int kStripWidth = 1024, kStripHeight = 64;
  SDL_Texture* strip = nullptr;
  for (auto& f : fills_) {
    if (f.rgb == rgb) {
      f.lastUsed = frame_;
      strip = f.strip;
      break;
    }
  }
  if (!strip) {
    // An opaque format: SDL blends a surface without an alpha channel by its constant alpha on a
    // fast path.
    strip = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, kStripWidth, kStripHeight);
    if (!strip) {
      SDL_SetRenderDrawColor(renderer_, sdl.r, sdl.g, sdl.b, sdl.a);
      SDL_RenderFillRect(renderer_, &area);
      return;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kStripWidth) * kStripHeight, 0xff000000u | rgb);
    SDL_UpdateTexture(strip, nullptr, pixels.data(), kStripWidth * 4);
    SDL_SetTextureBlendMode(strip, SDL_BLENDMODE_BLEND);
    // Eight colours are kept; a ninth takes the place of the one unused for longest.
    // DropStaleCopies does not visit these strips, so this limit is what bounds them.
    if (fills_.size() >= 8) {
      auto oldest = std::min_element(fills_.begin(), fills_.end(),
                                     [](const FillStrip& a, const FillStrip& b) { return a.lastUsed < b.lastUsed; });
      SDL_DestroyTexture(oldest->strip);
      fills_.erase(oldest);
    }
    fills_.push_back({rgb, strip, frame_});
  }
  SDL_SetTextureAlphaMod(strip, sdl.a);
  // Tiles the strip over the area: 2500x100 takes columns of 1024, 1024 and 452 and rows of 64 and
  // 36, six copies without overlap, as an overlap would blend twice.
  for (int y = area.y; y < area.y + area.h; y += kStripHeight) {
    for (int x = area.x; x < area.x + area.w; x += kStripWidth) {
      const int w = std::min(kStripWidth, area.x + area.w - x), h = std::min(kStripHeight, area.y + area.h - y);
      const SDL_Rect from{0, 0, w, h}, to{x, y, w, h};
      SDL_RenderCopy(renderer_, strip, &from, &to);
    }
  }
}

void SdlRenderBackend::DrawTriangles(const DrawList& list, const DrawCommand& c, std::uint32_t first,
                                     std::uint32_t count) {
  const DrawVertex* v = &list.vertices()[first];
  SDL_Color color = ToSdl(c.color);
  SDL_Texture* texture = GpuTexture(c.texture.get());
  if (texture) {
    // The colour travels in the vertices, so a modulation left by DrawAligned is cleared, or it
    // would multiply in as well.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  geometry_.clear();
  auto add = [&](std::uint32_t i) {
    Vec2 p = ToOutput(v[i].position);
    geometry_.push_back({{p.x, p.y}, color, {v[i].uv.x, v[i].uv.y}});
  };
  if (c.op == DrawOp::Quad || c.op == DrawOp::BeginMask) {
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) add(i);
  } else {
    for (std::uint32_t i = 0; i < count; ++i) add(i);
  }
  if (texture && software_) {
    guarded_.clear();
    GuardTriangles(geometry_.data(), static_cast<int>(geometry_.size()), c.texture->width(), c.texture->height(),
                   guarded_);
    SDL_RenderGeometry(renderer_, texture, guarded_.data(), static_cast<int>(guarded_.size()), nullptr, 0);
  } else {
    SDL_RenderGeometry(renderer_, texture, geometry_.data(), static_cast<int>(geometry_.size()), nullptr, 0);
  }
}

// Picture-shaped masks: SDL's software renderer has no blend mode that multiplies alpha, so the
// masked content is drawn into a target texture, read back, multiplied by the mask picture's alpha
// on the CPU and drawn as one picture. The same path serves the accelerated renderer, where the
// read-back costs a little more but keeps both outputs identical.
size_t SdlRenderBackend::DrawMasked(const DrawList& list, size_t beginIndex) {
  const auto& commands = list.commands();
  const DrawCommand& mask = commands[beginIndex];
  const DrawVertex* mv = &list.vertices()[mask.first];

  // Find the matching end so the content can be skipped when nothing of it shows.
  size_t end = beginIndex + 1;
  for (int depth = 1; end < commands.size(); ++end) {
    if (commands[end].op == DrawOp::BeginMask) ++depth;
    if (commands[end].op == DrawOp::EndMask && --depth == 0) break;
  }

  Vec2 q[4];
  // ToOutput gives pixels of the current target; adding its origin back gives whole-output pixels,
  // the form in which the mask's box is kept here and in DrawHole.
  for (int i = 0; i < 4; ++i) q[i] = ToOutput(mv[i].position) + targetOrigin_;
  Vec2 lo = q[0], hi = q[0];
  for (auto& p : q) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Only the mask picture's box needs the mask: an inverted one lets the content show as drawn
  // everywhere else, so that is drawn straight through and only the box goes the slow way.
  SDL_Rect area = ToSdlRect(Rect::Intersect(clipStack_.back(), Rect::MinMax(lo, hi)));
  if (mask.invertedMask) DrawAroundBox(list, beginIndex, end, area);
  const Rect region{static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.w),
                    static_cast<float>(area.h)};
  // An inverted mask has drawn its surroundings by now, so nothing is left to show when the box is
  // empty; without a picture, content inside the box is not drawn.
  if (area.w <= 0 || area.h <= 0 || !mask.texture) return end + 1;

  if (maskDepth_ >= static_cast<int>(maskTargets_.size())) maskTargets_.resize(maskDepth_ + 1);
  MaskTarget& t = maskTargets_[maskDepth_];
  // Tried before the targets are made, as it needs neither of them; on false nothing has been
  // drawn in the box and the general way follows.
  if (mask.invertedMask && DrawHole(list, beginIndex, end, t, q, area)) return end + 1;
  // The textures grow and do not shrink, so boxes of different sizes share one pair; a smaller box
  // uses the top-left corner, marked by readArea.
  if (!t.target || t.width < area.w || t.height < area.h) {
    if (t.target) SDL_DestroyTexture(t.target);
    if (t.result) SDL_DestroyTexture(t.result);
    t.width = std::max(t.width, area.w);
    t.height = std::max(t.height, area.h);
    t.target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, t.width, t.height);
    t.result = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, t.width, t.height);
    if (t.result) SDL_SetTextureBlendMode(t.result, SDL_BLENDMODE_BLEND);
  }
  if (!t.target || !t.result) return end + 1;

  SDL_Texture* previousTarget = SDL_GetRenderTarget(renderer_);
  Vec2 previousOrigin = targetOrigin_;
  SDL_SetRenderTarget(renderer_, t.target);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  // From here ToOutput and ApplyClip count from the box's corner: with the box at (300, 200),
  // output pixel (350, 260) falls on (50, 60) of the target.
  targetOrigin_ = {static_cast<float>(area.x), static_cast<float>(area.y)};
  clipStack_.push_back(Rect::Intersect(clipStack_.back(), region));
  ApplyClip();
  ++maskDepth_;
  size_t index = beginIndex + 1;
  DrawRange(list, index, end);
  --maskDepth_;
  clipStack_.pop_back();

  // Drawing "over" transparent black leaves colours multiplied by their alpha in the target. Read as
  // bytes, the colour channels come first and alpha fourth.
  t.pixels.resize(static_cast<size_t>(area.w) * area.h);
  SDL_Rect readArea{0, 0, area.w, area.h};
  SDL_RenderReadPixels(renderer_, &readArea, SDL_PIXELFORMAT_ARGB8888, t.pixels.data(), area.w * 4);

  const std::vector<float>& coverage = CoverageOf(t, mask, mv, q, area);
  auto* bytes = reinterpret_cast<std::uint8_t*>(t.pixels.data());
  const size_t count = static_cast<size_t>(area.w) * area.h;
  for (size_t i = 0; i < count; ++i) {
    std::uint8_t* px = bytes + i * 4;
    // Coverage lowers the alpha alone. A pixel read as colour 100, alpha 128 under coverage 0.5
    // gets alpha 64, and its colour is divided by the old alpha: 100 * 255 / 128 = 199.
    const float alpha = px[3] * coverage[i];
    if (alpha < 0.5f) {
      px[0] = px[1] = px[2] = px[3] = 0;
      continue;
    }
    // Back to straight alpha for SDL's ordinary blending.
    const float unpremultiply = 255.0f / std::max(1.0f, static_cast<float>(px[3]));
    for (int ch = 0; ch < 3; ++ch) px[ch] = static_cast<std::uint8_t>(std::min(255.0f, px[ch] * unpremultiply));
    px[3] = static_cast<std::uint8_t>(std::lround(alpha));
  }
  SDL_UpdateTexture(t.result, &readArea, t.pixels.data(), area.w * 4);

  // Target, origin and clip are put back before the result is drawn, since a nested mask draws it
  // into the target of the mask around it.
  SDL_SetRenderTarget(renderer_, previousTarget);
  targetOrigin_ = previousOrigin;
  ApplyClip();
  SDL_FRect dst{area.x - targetOrigin_.x, area.y - targetOrigin_.y, static_cast<float>(area.w),
                static_cast<float>(area.h)};
  SDL_RenderCopyF(renderer_, t.result, &readArea, &dst);
  return end + 1;
}

// A dimmer with an opening: an inverted mask over one plain colour that covers the mask's box. The
// box is then a picture of the colour with the mask's shape cut out, made once and copied each
// frame, with no read-back and no pass over its pixels.
bool SdlRenderBackend::DrawHole(const DrawList& list, size_t beginIndex, size_t end, MaskTarget& t, const Vec2 q[4],
                                const SDL_Rect& area) {
  const auto& commands = list.commands();
  if (end != beginIndex + 2 || end >= commands.size()) return false;
  const DrawCommand& mask = commands[beginIndex];
  const DrawCommand& fill = commands[beginIndex + 1];
  if (fill.op != DrawOp::Quad || fill.texture) return false;
  const DrawVertex* v = &list.vertices()[fill.first];
  if (!IsAxisAligned(v)) return false;
  const Vec2 a = ToOutput(v[1].position) + targetOrigin_, b = ToOutput(v[3].position) + targetOrigin_;
  if (std::min(a.x, b.x) > area.x || std::min(a.y, b.y) > area.y || std::max(a.x, b.x) < area.x + area.w ||
      std::max(a.y, b.y) < area.y + area.h)
    return false;
  const SDL_Color colour = ToSdl(fill.color);
  const std::uint32_t tint = TintOf(colour);
  // Called before the comparison because it refreshes t.shape; the hole is rebuilt when that or
  // the tint differs from what it was made with.
  const std::vector<float>& coverage = CoverageOf(t, mask, &list.vertices()[mask.first], q, area);
  if (!t.hole || !(t.holeShape == t.shape) || t.holeTint != tint) {
    if (!t.hole || t.holeWidth != area.w || t.holeHeight != area.h) {
      if (t.hole) SDL_DestroyTexture(t.hole);
      t.hole = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, area.w, area.h);
      if (!t.hole) return false;
      SDL_SetTextureBlendMode(t.hole, SDL_BLENDMODE_BLEND);
      t.holeWidth = area.w;
      t.holeHeight = area.h;
    }
    const std::uint32_t rgb = static_cast<std::uint32_t>(colour.r) << 16 | static_cast<std::uint32_t>(colour.g) << 8 |
                              colour.b;
    t.pixels.resize(coverage.size());
    for (size_t i = 0; i < coverage.size(); ++i) {
      // The mask goes into the alpha and the colour stays whole: a fill of alpha 180 with coverage
      // 0.25 gives 45. Below half a step the pixel is left empty.
      const float alpha = colour.a * coverage[i];
      t.pixels[i] = alpha < 0.5f ? 0u : static_cast<std::uint32_t>(std::lround(alpha)) << 24 | rgb;
    }
    SDL_UpdateTexture(t.hole, nullptr, t.pixels.data(), area.w * 4);
    t.holeShape = t.shape;
    t.holeTint = tint;
  }
  SDL_SetTextureColorMod(t.hole, 255, 255, 255);
  SDL_SetTextureAlphaMod(t.hole, 255);
  const SDL_Rect dst{area.x - static_cast<int>(targetOrigin_.x), area.y - static_cast<int>(targetOrigin_.y), area.w,
                     area.h};
  SDL_RenderCopy(renderer_, t.hole, nullptr, &dst);
  return true;
}

// How much of each pixel of the area the mask lets through, 0 to 1. The mask's shape seldom changes
// from frame to frame (a tutorial's opening stands still, or moves by whole pixels), so the
// figures are kept while the picture, its placement in the area and the area's size stay the same.
const std::vector<float>& SdlRenderBackend::CoverageOf(MaskTarget& t, const DrawCommand& mask, const DrawVertex* mv,
                                                       const Vec2 q[4], const SDL_Rect& area) {
  // Corners are taken relative to the area, so a mask moved by whole pixels gives an equal shape
  // and keeps its figures. The address alone could belong to a newer picture, hence the weak
  // pointer in the comparison.
  MaskShape shape{mask.texture.get(), mask.invertedMask, area.w, area.h, {}, {}};
  const Vec2 origin{static_cast<float>(area.x), static_cast<float>(area.y)};
  for (int i = 0; i < 4; ++i) {
    shape.corners[i] = q[i] - origin;
    shape.uvs[i] = mv[i].uv;
  }
  if (t.shape == shape && t.shapeTexture.lock() == mask.texture) return t.coverage;
  t.shape = shape;
  t.shapeTexture = mask.texture;
  t.coverage.resize(static_cast<size_t>(area.w) * area.h);
  // The mask quad's texture coordinates at a pixel: solve p = q0 + a (q3 - q0) + b (q1 - q0).
  const Vec2* c = shape.corners;
  const Vec2 ex = c[3] - c[0], ey = c[1] - c[0];
  // Zero when the quad has collapsed to a line; coverage then stays 0, or 1 for an inverted mask.
  const float det = ex.x * ey.y - ex.y * ey.x;
  const Texture::Pixels picture = mask.texture->ReadPixels();
  const Vec2 uv0 = mv[0].uv, uvX = mv[3].uv - mv[0].uv, uvY = mv[1].uv - mv[0].uv;
  for (int y = 0; y < area.h; ++y) {
    for (int x = 0; x < area.w; ++x) {
      // Measured from the pixel's centre. With corners q0 (0, 100), q1 (0, 0) and q3 (200, 100),
      // pixel (50, 25) gives p (50.5, -74.5), s = 0.2525 to the right and r = 0.745 upwards;
      // outside 0 to 1 the pixel lies beyond the picture.
      const Vec2 p{x + 0.5f - c[0].x, y + 0.5f - c[0].y};
      float a = 0;
      if (std::fabs(det) > 1e-6f) {
        const float s = (p.x * ey.y - p.y * ey.x) / det;
        const float r = (ex.x * p.y - ex.y * p.x) / det;
        if (s >= 0 && s <= 1 && r >= 0 && r <= 1) {
          const Vec2 uv = uv0 + uvX * s + uvY * r;
          a = picture.AlphaAt(uv.x, uv.y);
        }
      }
      t.coverage[static_cast<size_t>(y) * area.w + x] = mask.invertedMask ? 1 - a : a;
    }
  }
  return t.coverage;
}

// The content between a mask's begin and end, drawn directly in the four bands of the clip around
// a box (the box itself left out; all of the clip when the box is empty).
void SdlRenderBackend::DrawAroundBox(const DrawList& list, size_t beginIndex, size_t end, const SDL_Rect& box) {
  const Rect clip = clipStack_.back();
  std::vector<Rect> bands;
  if (box.w <= 0 || box.h <= 0) {
    bands.push_back(clip);
  } else {
    const float left = static_cast<float>(box.x), right = static_cast<float>(box.x + box.w);
    const float top = static_cast<float>(box.y), bottom = static_cast<float>(box.y + box.h);
    // Above and below the box at full width, then left and right between them. The bands do not
    // overlap, so although the content is replayed for each one, a translucent picture is blended
    // once per pixel.
    bands = {Rect::MinMax(clip.min(), {clip.xMax(), top}), Rect::MinMax({clip.x, bottom}, clip.max()),
             Rect::MinMax({clip.x, top}, {left, bottom}), Rect::MinMax({right, top}, {clip.xMax(), bottom})};
  }
  for (const Rect& band : bands) {
    const Rect visible = Rect::Intersect(clip, band);
    if (visible.width <= 0 || visible.height <= 0) continue;
    clipStack_.push_back(visible);
    ApplyClip();
    size_t index = beginIndex + 1;
    DrawRange(list, index, end);
    clipStack_.pop_back();
  }
  ApplyClip();
}

SDL_Texture* SdlRenderBackend::ScaledCopyFor(const std::shared_ptr<Texture>& texture, const SDL_Rect& src, int dstW,
                                             int dstH, std::uint32_t tint) {
  constexpr size_t kMaxCopies = 512;
  constexpr std::size_t kScaledBudget = 32u << 20;
  const Texture* key = texture.get();
  for (auto& s : scaled_) {
    if (s.key == key && s.srcX == src.x && s.srcY == src.y && s.srcW == src.w && s.srcH == src.h && s.dstW == dstW &&
        s.dstH == dstH && s.tint == tint && s.texture.lock() == texture) {
      s.lastUsed = frame_;
      return s.copy;
    }
  }
  const Texture::Pixels sourcePixels = texture->ReadPixels();
  SDL_Surface* source = sourcePixels.surface();
  if (!source) return nullptr;
  SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, dstW, dstH);
  if (!copy) return nullptr;
  void* pixels = nullptr;
  int pitch = 0;
  SDL_Surface* into = nullptr;
  if (SDL_LockTexture(copy, nullptr, &pixels, &pitch) == 0)
    into = SDL_CreateRGBSurfaceWithFormatFrom(pixels, dstW, dstH, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
  bool made = false;
  if (into) {
    SDL_Rect from = src, to{0, 0, dstW, dstH};
    // Blending is off, so the source's alpha is copied into the new pixels instead of being mixed
    // with what they held.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    made = (dstW == src.w && dstH == src.h) ? SDL_BlitSurface(source, &from, into, &to) == 0
                                            : SDL_SoftStretchLinear(source, &from, into, &to) == 0;
    SDL_FreeSurface(into);
    if (made) TintPixels(static_cast<std::uint32_t*>(pixels), dstW, dstH, pitch, tint);
  }
  if (pixels) SDL_UnlockTexture(copy);
  if (!made) {
    SDL_DestroyTexture(copy);
    return nullptr;
  }
  SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
  const std::size_t bytes = static_cast<std::size_t>(dstW) * dstH * 4;
  // Bounded by number and by bytes: 32 MiB holds eight copies of 1024x1024. A copy larger than the
  // budget empties the cache and is kept all the same, so the caller still gets it.
  while (!scaled_.empty() && (scaled_.size() >= kMaxCopies || scaledBytes_ + bytes > kScaledBudget)) {
    auto oldest = std::min_element(scaled_.begin(), scaled_.end(),
                                   [](const ScaledCopy& a, const ScaledCopy& b) { return a.lastUsed < b.lastUsed; });
    scaledBytes_ -= static_cast<std::size_t>(oldest->dstW) * oldest->dstH * 4;
    SDL_DestroyTexture(oldest->copy);
    *oldest = scaled_.back();
    scaled_.pop_back();
  }
  scaled_.push_back({texture, key, src.x, src.y, src.w, src.h, dstW, dstH, tint, copy, frame_});
  scaledBytes_ += bytes;
  return copy;
}

// Empties the rotated copies and the fill strips as well as the scaled ones. It has to run while
// the renderer lives, since destroying the renderer frees its textures.
void SdlRenderBackend::DropScaledCopies() {
  for (auto& s : scaled_)
    if (s.copy) SDL_DestroyTexture(s.copy);
  scaled_.clear();
  scaledBytes_ = 0;
  for (auto& r : rotated_)
    if (r.copy) SDL_DestroyTexture(r.copy);
  rotated_.clear();
  rotatedBytes_ = 0;
  for (auto& f : fills_)
    if (f.strip) SDL_DestroyTexture(f.strip);
  fills_.clear();
}

void SdlRenderBackend::DropCachedCopies() { DropScaledCopies(); }

// Copies of pictures no longer drawn (a scene left, a part that stopped turning) go after a few
// seconds, and at once when their picture is gone.
void SdlRenderBackend::DropStaleCopies() {
  constexpr std::uint64_t kStaleFrames = 120;
  const std::uint64_t now = frame_;
  std::erase_if(scaled_, [&](const ScaledCopy& s) {
    // A copy last used more than 120 frames ago goes; with a sweep each 60 frames that is 121 to
    // 180 frames after its last use. The byte total is lowered in the same step, or the budget
    // would fill with copies that are gone.
    if (now - s.lastUsed <= kStaleFrames && !s.texture.expired()) return false;
    scaledBytes_ -= static_cast<std::size_t>(s.dstW) * s.dstH * 4;
    SDL_DestroyTexture(s.copy);
    return true;
  });
  std::erase_if(rotated_, [&](const RotatedCopy& r) {
    if (now - r.lastUsed <= kStaleFrames && !r.texture.expired()) return false;
    rotatedBytes_ -= static_cast<std::size_t>(r.boxWidth) * r.boxHeight * 4;
    SDL_DestroyTexture(r.copy);
    return true;
  });
}

void SdlRenderBackend::Present() {
  // A headless backend has no window to show; its picture is in the surface, for CaptureScreen to
  // read.
  if (renderer_ && window_) SDL_RenderPresent(renderer_);
}

// Reads the viewport alone, without the bars, into a new surface that the caller must free; null
// when it fails. In a window it belongs between Render and Present, as SDL does not promise to
// keep the back buffer's contents after presenting.
SDL_Surface* SdlRenderBackend::CaptureScreen() {
  if (!renderer_) return nullptr;
  SDL_Rect area = ToSdlRect(viewport_);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  SDL_SetRenderTarget(renderer_, nullptr);
  if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
    log::Error(fmt::format("Renderer: cannot read the frame: {}", SDL_GetError()));
    SDL_FreeSurface(out);
    return nullptr;
  }
  return out;
}

bool SavePng(SDL_Surface* surface, const std::string& file) {
  // A null surface, as CaptureScreen returns on failure, gives false without a log line. The
  // surface stays the caller's to free.
  if (!surface) return false;
  if (IMG_SavePNG(surface, file.c_str()) != 0) {
    log::Error(fmt::format("Screenshot: cannot write \"{}\": {}", file, IMG_GetError()));
    return false;
  }
  return true;
}

}  // namespace platform::render
