#pragma once
// A coloured border of a given width inside a picture, following the picture's shape. The picture
// becomes a mask that only shapes its children: a rectangle of the border colour under a copy of the
// picture inset by the width on every side, so the colour shows as a rim.
#include "platform/core/Engine.h"

namespace platform::ui {
class Image;
class Mask;
}  // namespace platform::ui

class ImageOutline : public platform::Component {
 public:
  static constexpr const char* kOutlineName = "outline";
  static constexpr const char* kOriginalImageName = "originalImage";

  // Editor settings; changing them updates the children already made.
  void SetColor(platform::Color color);
  void SetWidth(float width);
  platform::Color color() const { return _color; }
  float width() const { return _width; }

  platform::ui::Mask* mask() const { return _mask.get(); }
  platform::GameObject* outline() const { return _outline.get(); }
  platform::GameObject* originalImage() const { return _originalImage.get(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Build(platform::ui::Image& picture);
  void ApplySettings();

  platform::Color _color = platform::Color::White();
  float _width = 8;
  platform::ObjectRef<platform::ui::Mask> _mask;
  platform::ObjectRef<platform::GameObject> _outline;
  platform::ObjectRef<platform::GameObject> _originalImage;
};
