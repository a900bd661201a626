#pragma once
// How catalogue records refer to their art: by resource path, loaded on first use. A record can then be
// read without decoding pictures, and the assets of a bundle that is no longer loaded can be let go
// (Release) so the engine's release of unreferenced assets frees them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Prefab.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

template <class T>
class AssetRef {
 public:
  using Loader = std::function<std::shared_ptr<T>(std::string_view path)>;

  AssetRef() = default;
  AssetRef(std::string path, Loader loader) : _path(std::move(path)), _loader(std::move(loader)) {}

  const std::string& path() const { return _path; }
  // No asset named (an episode without an icon, say).
  bool empty() const { return _path.empty(); }

  // The asset, loaded on the first call; nullptr when none is named or it cannot be loaded (the
  // resources layer has then said why, once).
  std::shared_ptr<T> Get() const {
    if (!_tried && !_path.empty() && _loader) {
      _tried = true;
      _asset = _loader(_path);
    }
    return _asset;
  }
  bool IsLoaded() const { return _asset != nullptr; }
  void Release() {
    _asset.reset();
    _tried = false;
  }

  bool operator==(const AssetRef& other) const { return _path == other._path; }

 private:
  std::string _path;
  Loader _loader;
  mutable std::shared_ptr<T> _asset;
  mutable bool _tried = false;
};

// A packaged picture ("Foods/Chinese/dumplings").
using Picture = AssetRef<platform::render::Sprite>;
// A material whose main texture is a packaged picture.
using MaterialAsset = AssetRef<platform::render::Material>;

inline Picture PictureAt(std::string path) {
  return Picture(std::move(path), [](std::string_view p) { return platform::render::LoadSprite(p); });
}

inline MaterialAsset MaterialWithTexture(std::string path) {
  return MaterialAsset(std::move(path), [](std::string_view p) -> std::shared_ptr<platform::render::Material> {
    auto texture = platform::render::LoadTexture(p);
    if (!texture) return nullptr;
    return platform::render::Material::Create(std::string(p), std::move(texture));
  });
}

// An object template registered with the engine's prefabs under a resource path; the scene builders
// register them, records only name them.
class VisualTemplate {
 public:
  VisualTemplate() = default;
  explicit VisualTemplate(std::string path) : _path(std::move(path)) {}

  const std::string& path() const { return _path; }
  bool empty() const { return _path.empty(); }
  bool IsRegistered() const { return !_path.empty() && platform::Prefabs::Exists(_path); }
  // A new copy under parent; nullptr (with the engine's error line) when nothing is registered there.
  platform::GameObject* Instantiate(platform::Transform* parent = nullptr) const {
    return _path.empty() ? nullptr : platform::Prefabs::Instantiate(_path, parent);
  }

  bool operator==(const VisualTemplate& other) const { return _path == other._path; }

 private:
  std::string _path;
};
