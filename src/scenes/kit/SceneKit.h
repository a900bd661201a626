#pragma once
// Small builders the game's scenes share: rectangles, pictures, texts in the kit's styles, overlay
// canvases and the kit's buttons.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform::ui {
class Canvas;
class Image;
}  // namespace platform::ui
class ButtonBase;

namespace scenes::kit {

// The kit's colours.
inline constexpr std::uint32_t kOutline = 0x5a3b2e;
inline constexpr std::uint32_t kCream = 0xfff4e0;
inline constexpr std::uint32_t kWarmBackground = 0xffc47a;
inline constexpr std::uint32_t kLinkBlue = 0x2f6d9a;

platform::ui::RectTransform* MakeRect(const std::string& name, platform::Transform* parent, platform::Vec2 anchorMin,
                                      platform::Vec2 anchorMax, platform::Vec2 position, platform::Vec2 size,
                                      platform::Vec2 pivot = {0.5f, 0.5f});
// Stretched over the parent with equal insets.
platform::ui::RectTransform* MakeFill(const std::string& name, platform::Transform* parent, float inset = 0);

// A picture by resource path (nullptr: a plain rectangle of the colour); nine-sliced when the
// picture has borders.
platform::ui::Image* AddImage(platform::ui::RectTransform* rect, const char* sprite,
                              platform::Color color = platform::Color::White());
platform::ui::Text* AddText(platform::ui::RectTransform* rect, const std::string& text, const char* font, float size,
                            platform::Color color, platform::ui::TextAnchor alignment);
// White text over a dark copy a few units lower: the kit's outlined titles and labels.
platform::ui::Text* AddShadowedText(platform::ui::RectTransform* rect, const std::string& text, const char* font,
                                    float size, platform::ui::TextAnchor alignment);

// The part of `canvas` (a root canvas) outside the unsafe bands at the top and bottom of the screen,
// stretched over it: what must be seen and tapped goes in here, backdrops stay on the canvas.
platform::ui::RectTransform* MakeSafeArea(platform::ui::Canvas* canvas);

// The splash and the loading screen's backdrop over the whole canvas (the intro's scene before the
// truck arrives).
platform::ui::RectTransform* MakeStartBackdrop(platform::Transform* canvas);

// The game's logo at the top of the safe area, where the splash and the loading screen both show it.
platform::ui::RectTransform* MakeLogo(platform::Transform* safeArea);

// A root overlay canvas (with a raycaster when it takes touches).
platform::ui::Canvas* MakeOverlayCanvas(const std::string& name, int sortingOrder, bool takesTouches,
                                        platform::Transform* parent = nullptr);

// A kit button ("UI/Popups/button_primary" ...) with a label; its ButtonBase scales the button.
ButtonBase* MakeButton(const std::string& name, platform::Transform* parent, const char* sprite,
                       const std::string& label, platform::Vec2 anchor, platform::Vec2 position,
                       platform::Vec2 size = {480, 150});

}  // namespace scenes::kit
