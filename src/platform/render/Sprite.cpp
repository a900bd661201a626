/*
 * Maps a rectangle of a texture to normalised coordinates for drawing and alpha tests, and keeps
 * one shared table of nine-slice borders by path. LoadSprite fills that table from the
 * "nine-slice" record on first use, then loads through a loader that names the sprite and attaches
 * its border. A border given to SetSpriteBorder wins over the record, whether it was set before or
 * after the record was read.
 */
#include "platform/render/Sprite.h"

#include <fmt/format.h>

#include <map>

#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace platform::render {
namespace {

struct BorderTable {
  bool loaded = false;
  std::map<std::string, SpriteBorder, std::less<>> borders;
};

BorderTable& Borders() {
  static BorderTable table;
  return table;
}

// The record is a map of sprite path to [left, top, right, bottom] in pixels.
void LoadBorderRecord(BorderTable& table) {
  // Set before the early returns, so a missing or malformed record is not looked for again on the
  // next load.
  table.loaded = true;
  Resources& resources = AppResources();
  if (!resources.Resolve("nine-slice", {".json"})) return;
  auto record = resources.LoadJson("nine-slice");
  if (!record || !record->is_object()) return;
  for (auto& [path, value] : record->items()) {
    if (!value.is_array() || value.size() != 4 || !value[0].is_number()) {
      log::Warning(fmt::format("Sprite: nine-slice entry \"{}\" is not [left, top, right, bottom]; ignored", path));
      continue;
    }
    // try_emplace leaves a border that SetSpriteBorder stored earlier untouched.
    table.borders.try_emplace(path, SpriteBorder{value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                                                 value[3].get<float>()});
  }
}

}  // namespace

Sprite::Sprite(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {
  if (texture_) {
    region_ = {0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
    name_ = texture_->name();
  }
}

// A pixelsPerUnit of zero or less becomes 100, because worldSize divides by it.
Sprite::Sprite(std::shared_ptr<Texture> texture, Rect region, Vec2 pivot, float pixelsPerUnit, SpriteBorder border)
    : texture_(std::move(texture)),
      region_(region),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100),
      border_(border) {
  if (texture_) name_ = texture_->name();
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
  if (!texture) return nullptr;
  return std::make_shared<Sprite>(std::move(texture));
}

Vec2 Sprite::uvMin() const {
  if (!texture_ || texture_->width() == 0) return {0, 0};
  return {region_.x / texture_->width(), region_.y / texture_->height()};
}

Vec2 Sprite::uvMax() const {
  if (!texture_ || texture_->width() == 0) return {1, 1};
  return {region_.xMax() / texture_->width(), region_.yMax() / texture_->height()};
}

// The point's y runs upwards but v runs downwards, so y counts back from uvMax. With v from 0.1 to
// 0.3, y = 0.25 reads v = 0.3 - 0.2 * 0.25 = 0.25. Without a texture the sprite counts as opaque.
float Sprite::AlphaAt(Vec2 n) const {
  if (!texture_) return 1;
  Vec2 a = uvMin(), b = uvMax();
  return texture_->AlphaAt(a.x + (b.x - a.x) * n.x, b.y - (b.y - a.y) * n.y);
}

// The table is read when the loader builds a sprite; one already built keeps its border.
void SetSpriteBorder(std::string_view path, SpriteBorder border) {
  auto& table = Borders();
  table.borders.insert_or_assign(std::string(path), border);
}

std::shared_ptr<Sprite> LoadSprite(std::string_view path) {
  Resources& resources = AppResources();
  auto& table = Borders();
  if (!table.loaded) LoadBorderRecord(table);
  resources.RegisterLoader<Sprite>({".png", ".jpg"}, [](const std::filesystem::path& file, std::string_view p) {
    auto texture = Texture::LoadFile(file.string());
    if (!texture) return std::shared_ptr<Sprite>();
    auto sprite = std::make_shared<Sprite>(std::move(texture));
    // Replaces the file name taken over from the texture with the resource path, the same key the
    // borders are found by.
    sprite->SetName(std::string(p));
    auto& borders = Borders().borders;
    if (auto it = borders.find(p); it != borders.end()) sprite->SetBorder(it->second);
    return sprite;
  });
  return resources.Load<Sprite>(path);
}

}  // namespace platform::render
