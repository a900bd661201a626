#include "platform/render/RenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/log/Log.h"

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

// A quad that is a turned rectangle (a picture rotated in the plane of the screen) with its texture
// coordinates along its edges, as SDL's rotated copy draws it: the corners in output pixels (y down)
// give its centre, size and angle.
struct TurnedRect {
  Vec2 centre;
  float width = 0, height = 0;
  double degrees = 0;
  bool mirrored = false;  // the corners go round the other way: the picture is seen flipped
};

std::optional<TurnedRect> AsTurnedRect(const Vec2 p[4], const DrawVertex* v) {
  // Texture coordinates: u changes along bottom-left -> bottom-right only, v along top-left -> bottom-left.
  if (!Near(v[0].uv.x, v[1].uv.x) || !Near(v[2].uv.x, v[3].uv.x) || !Near(v[1].uv.y, v[2].uv.y) ||
      !Near(v[0].uv.y, v[3].uv.y))
    return std::nullopt;
  const Vec2 across = p[2] - p[1], down = p[0] - p[1];
  const float w = std::hypot(across.x, across.y), h = std::hypot(down.x, down.y);
  if (w < 1e-3f || h < 1e-3f) return std::nullopt;
  // Opposite edges equal and the corners square, to a tenth of a pixel over the picture's size.
  const Vec2 across2 = p[3] - p[0], down2 = p[3] - p[2];
  const float tolerance = 0.1f + 1e-3f * std::max(w, h);
  if (std::hypot(across2.x - across.x, across2.y - across.y) > tolerance ||
      std::hypot(down2.x - down.x, down2.y - down.y) > tolerance)
    return std::nullopt;
  if (std::fabs(across.x * down.x + across.y * down.y) > tolerance * std::max(w, h)) return std::nullopt;
  TurnedRect r;
  r.centre = (p[0] + p[2]) * 0.5f;
  r.width = w;
  r.height = h;
  r.degrees = std::atan2(across.y, across.x) * 180.0 / 3.14159265358979323846;
  r.mirrored = across.x * down.y - across.y * down.x < 0;
  return r;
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

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::ForWindow(SDL_Window* window, int screenWidth, int screenHeight) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer && IsProcessorGl(renderer) && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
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
    software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    vsync = !software && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }
  auto backend = std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(renderer, window, nullptr, software));
  backend->vsync_ = vsync;
  backend->SetScreenSize(screenWidth, screenHeight);
  return backend;
}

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

SdlRenderBackend::~SdlRenderBackend() {
  DropScaledCopies();
  for (auto& m : maskTargets_) {
    if (m.target) SDL_DestroyTexture(m.target);
    if (m.result) SDL_DestroyTexture(m.result);
  }
  EndRendererGeneration(generation_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderBackend::SetScreenSize(int width, int height) {
  screenW_ = std::max(1, width);
  screenH_ = std::max(1, height);
  if (surface_ && (surface_->w != screenW_ || surface_->h != screenH_)) {
    // A headless output is the screen itself: remake it at the new size.
    DropScaledCopies();
    for (auto& m : maskTargets_) {
      if (m.target) SDL_DestroyTexture(m.target);
      if (m.result) SDL_DestroyTexture(m.result);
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

void SdlRenderBackend::UpdateViewport() {
  int outW = screenW_, outH = screenH_;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  outW = std::max(1, outW);
  outH = std::max(1, outH);
  scale_ = std::min(static_cast<float>(outW) / screenW_, static_cast<float>(outH) / screenH_);
  float w = screenW_ * scale_, h = screenH_ * scale_;
  viewport_ = {std::floor((outW - w) * 0.5f), std::floor((outH - h) * 0.5f), w, h};
}

Vec2 SdlRenderBackend::ToOutput(Vec2 p) const {
  return {viewport_.x + p.x * scale_ - targetOrigin_.x, viewport_.y + (screenH_ - p.y) * scale_ - targetOrigin_.y};
}

SDL_Texture* SdlRenderBackend::GpuTexture(const Texture* texture) {
  return texture ? texture->GpuTexture(renderer_, generation_) : nullptr;
}

void SdlRenderBackend::Render(const DrawList& list, Color background) {
  if (!renderer_) return;
  ++frame_;
  if (window_) UpdateViewport();  // the window may have been resized
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Opaque fills replace pixels; blending them would cost the software renderer a full pass.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_Color bg = ToSdl(background);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  if (viewport_.x > 0 || viewport_.y > 0 || viewport_.width < outW || viewport_.height < outH) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_FRect screen{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    SDL_RenderFillRectF(renderer_, &screen);
  } else {
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  targetOrigin_ = {0, 0};
  clipStack_.clear();
  clipStack_.push_back(viewport_);
  ApplyClip();
  size_t index = 0;
  DrawRange(list, index, list.commands().size());
  SDL_RenderSetClipRect(renderer_, nullptr);
}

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
        if (clipStack_.size() > 1) clipStack_.pop_back();
        ApplyClip();
        break;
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
  if (!IsAxisAligned(v)) {
    // SDL's software triangle fill mis-steps on long thin slivers of a turned picture: it writes
    // past the ends of its rows, so a truck tilting as it drives in showed cut and wrapped round
    // (and the writes strayed outside the target). A turned rectangle takes SDL's rotated copy;
    // other shapes stay triangles.
    if (c.texture && DrawTurned(c, v)) return;
    DrawTriangles(list, c, c.first, 4);
    return;
  }
  Vec2 p0 = ToOutput(v[1].position), p1 = ToOutput(v[3].position);  // top-left, bottom-right
  SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
  if (software_) {
    // The software renderer truncates float rectangles to whole pixels. Round the edges instead,
    // so that neighbouring pieces (a nine-slice's) share their edge pixel instead of leaving a
    // one-pixel gap between them, whichever way each piece is drawn.
    const float left = std::round(dst.x), top = std::round(dst.y);
    dst = {left, top, std::round(dst.x + dst.w) - left, std::round(dst.y + dst.h) - top};
  }
  if (dst.w <= 0 || dst.h <= 0) return;
  SDL_Color color = ToSdl(c.color);
  SDL_Texture* texture = GpuTexture(c.texture.get());
  if (!texture) {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    if (color.a == 255 && maskDepth_ == 0) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(renderer_, &dst);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  const int tw = c.texture->width(), th = c.texture->height();
  float u0 = v[1].uv.x, v0 = v[1].uv.y, u1 = v[3].uv.x, v1 = v[3].uv.y;
  int flip = SDL_FLIP_NONE;
  if ((u1 < u0) != (p1.x < p0.x)) flip |= SDL_FLIP_HORIZONTAL;
  if ((v1 < v0) != (p1.y < p0.y)) flip |= SDL_FLIP_VERTICAL;
  SDL_Rect src = ToSdlRect(Rect::MinMax({std::min(u0, u1) * tw, std::min(v0, v1) * th},
                                        {std::max(u0, u1) * tw, std::max(v0, v1) * th}));
  if (src.w <= 0 || src.h <= 0) return;
  if (software_ && flip == SDL_FLIP_NONE && maskDepth_ == 0) {
    const float left = dst.x, top = dst.y;
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if ((w != src.w || h != src.h) && w > 0 && h > 0 && w <= 4096 && h <= 4096) {
      if (SDL_Texture* copy = ScaledCopyFor(c.texture, src, w, h)) {
        SDL_SetTextureColorMod(copy, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(copy, color.a);
        SDL_Rect whole{0, 0, w, h};
        SDL_FRect at{left, top, static_cast<float>(w), static_cast<float>(h)};
        SDL_RenderCopyF(renderer_, copy, &whole, &at);
        return;
      }
    }
  }
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  if (flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
  else
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

bool SdlRenderBackend::DrawTurned(const DrawCommand& c, const DrawVertex* v) {
  Vec2 p[4];
  for (int i = 0; i < 4; ++i) p[i] = ToOutput(v[i].position);
  const std::optional<TurnedRect> turned = AsTurnedRect(p, v);
  if (!turned) return false;
  SDL_Texture* texture = GpuTexture(c.texture.get());
  if (!texture) return false;
  const int tw = c.texture->width(), th = c.texture->height();
  const float u0 = v[1].uv.x, v0 = v[1].uv.y, u1 = v[3].uv.x, v1 = v[3].uv.y;
  SDL_Rect src = ToSdlRect(Rect::MinMax({std::min(u0, u1) * tw, std::min(v0, v1) * th},
                                        {std::max(u0, u1) * tw, std::max(v0, v1) * th}));
  if (src.w <= 0 || src.h <= 0) return true;
  int flip = SDL_FLIP_NONE;
  if (u1 < u0) flip |= SDL_FLIP_HORIZONTAL;
  if ((v1 < v0) != turned->mirrored) flip |= SDL_FLIP_VERTICAL;
  const SDL_FRect dst{turned->centre.x - turned->width * 0.5f, turned->centre.y - turned->height * 0.5f, turned->width,
                      turned->height};
  const SDL_Color color = ToSdl(c.color);
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  SDL_RenderCopyExF(renderer_, texture, &src, &dst, turned->degrees, nullptr, static_cast<SDL_RendererFlip>(flip));
  return true;
}

void SdlRenderBackend::DrawTriangles(const DrawList& list, const DrawCommand& c, std::uint32_t first,
                                     std::uint32_t count) {
  const DrawVertex* v = &list.vertices()[first];
  SDL_Color color = ToSdl(c.color);
  SDL_Texture* texture = GpuTexture(c.texture.get());
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  geometry_.clear();
  for (std::uint32_t i = 0; i < count; ++i) {
    Vec2 p = ToOutput(v[i].position);
    geometry_.push_back({{p.x, p.y}, color, {v[i].uv.x, v[i].uv.y}});
  }
  if (c.op == DrawOp::Quad || c.op == DrawOp::BeginMask) {
    static const int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, geometry_.data(), 4, kQuadIndices, 6);
  } else {
    SDL_RenderGeometry(renderer_, texture, geometry_.data(), static_cast<int>(count), nullptr, 0);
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
  for (int i = 0; i < 4; ++i) q[i] = ToOutput(mv[i].position) + targetOrigin_;
  Rect region = clipStack_.back();
  if (!mask.invertedMask) {
    Vec2 lo = q[0], hi = q[0];
    for (auto& p : q) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    region = Rect::Intersect(region, Rect::MinMax(lo, hi));
  }
  SDL_Rect area = ToSdlRect(region);
  if (area.w <= 0 || area.h <= 0 || !mask.texture) return end + 1;

  if (maskDepth_ >= static_cast<int>(maskTargets_.size())) maskTargets_.resize(maskDepth_ + 1);
  MaskTarget& t = maskTargets_[maskDepth_];
  if (!t.target || t.width < area.w || t.height < area.h) {
    if (t.target) SDL_DestroyTexture(t.target);
    if (t.result) SDL_DestroyTexture(t.result);
    t.width = std::max(t.width, area.w);
    t.height = std::max(t.height, area.h);
    t.target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, t.width, t.height);
    t.result = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, t.width, t.height);
    if (t.result) SDL_SetTextureBlendMode(t.result, SDL_BLENDMODE_BLEND);
  }
  if (!t.target || !t.result) return end + 1;

  SDL_Texture* previousTarget = SDL_GetRenderTarget(renderer_);
  Vec2 previousOrigin = targetOrigin_;
  SDL_SetRenderTarget(renderer_, t.target);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  targetOrigin_ = {static_cast<float>(area.x), static_cast<float>(area.y)};
  clipStack_.push_back(Rect::Intersect(clipStack_.back(), region));
  ApplyClip();
  ++maskDepth_;
  size_t index = beginIndex + 1;
  DrawRange(list, index, end);
  --maskDepth_;
  clipStack_.pop_back();

  // Drawing "over" transparent black leaves colours multiplied by their alpha in the target.
  t.pixels.resize(static_cast<size_t>(area.w) * area.h);
  SDL_Rect readArea{0, 0, area.w, area.h};
  SDL_RenderReadPixels(renderer_, &readArea, SDL_PIXELFORMAT_RGBA32, t.pixels.data(), area.w * 4);

  // The mask quad's texture coordinates at a pixel: solve p = q0 + a (q3 - q0) + b (q1 - q0).
  Vec2 ex = q[3] - q[0], ey = q[1] - q[0];
  float det = ex.x * ey.y - ex.y * ey.x;
  const Texture& shape = *mask.texture;
  Vec2 uv0 = mv[0].uv, uvX = mv[3].uv - mv[0].uv, uvY = mv[1].uv - mv[0].uv;
  auto* bytes = reinterpret_cast<std::uint8_t*>(t.pixels.data());
  for (int y = 0; y < area.h; ++y) {
    for (int x = 0; x < area.w; ++x) {
      Vec2 p{area.x + x + 0.5f - q[0].x, area.y + y + 0.5f - q[0].y};
      float a = 0;
      if (std::fabs(det) > 1e-6f) {
        float s = (p.x * ey.y - p.y * ey.x) / det;
        float r = (ex.x * p.y - ex.y * p.x) / det;
        if (s >= 0 && s <= 1 && r >= 0 && r <= 1) {
          Vec2 uv = uv0 + uvX * s + uvY * r;
          a = shape.AlphaAt(uv.x, uv.y);
        }
      }
      if (mask.invertedMask) a = 1 - a;
      std::uint8_t* px = bytes + (static_cast<size_t>(y) * area.w + x) * 4;
      float alpha = px[3] * a;
      if (alpha < 0.5f) {
        px[0] = px[1] = px[2] = px[3] = 0;
        continue;
      }
      // Back to straight alpha for SDL's ordinary blending.
      float unpremultiply = 1.0f / std::max(1.0f, static_cast<float>(px[3]));
      for (int ch = 0; ch < 3; ++ch) px[ch] = static_cast<std::uint8_t>(std::min(255.0f, px[ch] * 255.0f * unpremultiply));
      px[3] = static_cast<std::uint8_t>(std::lround(alpha));
    }
  }
  SDL_UpdateTexture(t.result, &readArea, t.pixels.data(), area.w * 4);

  SDL_SetRenderTarget(renderer_, previousTarget);
  targetOrigin_ = previousOrigin;
  ApplyClip();
  SDL_FRect dst{area.x - targetOrigin_.x, area.y - targetOrigin_.y, static_cast<float>(area.w),
                static_cast<float>(area.h)};
  SDL_RenderCopyF(renderer_, t.result, &readArea, &dst);
  return end + 1;
}

SDL_Texture* SdlRenderBackend::ScaledCopyFor(const std::shared_ptr<Texture>& texture, const SDL_Rect& src, int dstW,
                                             int dstH) {
  constexpr size_t kMaxCopies = 512;
  const Texture* key = texture.get();
  for (auto& s : scaled_) {
    if (s.key == key && s.srcX == src.x && s.srcY == src.y && s.srcW == src.w && s.srcH == src.h && s.dstW == dstW &&
        s.dstH == dstH && s.texture.lock() == texture) {
      s.lastUsed = frame_;
      return s.copy;
    }
  }
  SDL_Surface* source = texture->surface();
  if (!source) return nullptr;
  SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, dstW, dstH, 32, SDL_PIXELFORMAT_RGBA32);
  if (!stretched) return nullptr;
  SDL_Rect from = src, to{0, 0, dstW, dstH};
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  int failed = SDL_SoftStretchLinear(source, &from, stretched, &to);
  SDL_Texture* copy = failed ? nullptr : SDL_CreateTextureFromSurface(renderer_, stretched);
  SDL_FreeSurface(stretched);
  if (!copy) return nullptr;
  SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
  if (scaled_.size() >= kMaxCopies) {
    auto oldest = std::min_element(scaled_.begin(), scaled_.end(),
                                   [](const ScaledCopy& a, const ScaledCopy& b) { return a.lastUsed < b.lastUsed; });
    SDL_DestroyTexture(oldest->copy);
    *oldest = scaled_.back();
    scaled_.pop_back();
  }
  scaled_.push_back({texture, key, src.x, src.y, src.w, src.h, dstW, dstH, copy, frame_});
  return copy;
}

void SdlRenderBackend::DropScaledCopies() {
  for (auto& s : scaled_)
    if (s.copy) SDL_DestroyTexture(s.copy);
  scaled_.clear();
}

void SdlRenderBackend::Present() {
  if (renderer_ && window_) SDL_RenderPresent(renderer_);
}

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
  if (!surface) return false;
  if (IMG_SavePNG(surface, file.c_str()) != 0) {
    log::Error(fmt::format("Screenshot: cannot write \"{}\": {}", file, IMG_GetError()));
    return false;
  }
  return true;
}

}  // namespace platform::render
