#pragma once
// The Game scene's real popup layer (manager, dimmer, panels, claim animation) on an overlay canvas
// of the headless presentation, stepped with a fixed frame time and tapped through the pointer.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "popups/ButtonBase.h"
#include "popups/PopupBase.h"
#include "popups/PopupManager.h"
#include "scenes/GamePopups.h"
#include "support/FrameFixture.h"

namespace popuptest {

// 1/40 s: 0.2 s is 8 frames, 0.3 s 12.
constexpr float kDt = 0.025f;

// A panel of any kind with no screen of its own, for the kinds whose screens live elsewhere.
class PlainPanel : public PopupBase {
 public:
  explicit PlainPanel(PopupType type) : _type(type) {}
  PopupType type() const override { return _type; }

 private:
  PopupType _type;
};

class PopupTest : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    auto* go = platform::GameObject::CreateWith<platform::ui::RectTransform>("Front Canvas");
    go->AddComponent<platform::ui::Canvas>();
    go->AddComponent<platform::ui::GraphicRaycaster>();
    canvas = go->transform();
  }

  // Builds the layer; `extra` may add panels under the manager before it collects its children.
  void Build(const std::function<void(platform::Transform* layer)>& extra = {}) {
    manager = scenes::BuildGamePopups(canvas, nullptr);
    if (extra) extra(manager->transform());
    manager->OnInject(nullptr);
    Step(1, kDt);
  }

  static PopupBase* AddPlainPanel(platform::Transform* layer, PopupType type) {
    auto* go = platform::GameObject::CreateWith<platform::ui::RectTransform>(std::string(PopupTypeName(type)), layer);
    auto* rect = platform::ui::RectTransform::Of(go);
    rect->SetSizeDelta({600, 600});
    go->AddComponent<platform::ui::Image>();
    return go->AddComponent<PlainPanel>(type);
  }

  template <class T>
  T* Panel() const {
    for (auto& p : manager->allPopups())
      if (auto* t = dynamic_cast<T*>(p.get())) return t;
    return nullptr;
  }
  PopupBase* PanelOf(PopupType type) const {
    for (auto& p : manager->allPopups())
      if (p && p->type() == type) return p.get();
    return nullptr;
  }

  void Advance(float seconds) {
    const int frames = static_cast<int>(seconds / kDt + 0.5f);
    Step(frames, kDt);
  }

  // Taps the middle of a button on the overlay canvas (its world space is screen pixels); the click
  // lands in the second frame.
  void Tap(platform::Component* button) {
    const platform::Vec3 p = button->transform()->position();
    platform::Input::ScriptTap({p.x, p.y});
    Step(2, kDt);
  }

  static bool Shown(const PopupBase* panel) { return panel && panel->gameObject()->activeSelf(); }

  platform::Transform* canvas = nullptr;
  PopupManager* manager = nullptr;
};

}  // namespace popuptest
