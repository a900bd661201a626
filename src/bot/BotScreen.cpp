#include "bot/BotScreen.h"

#include <charconv>
#include <string>

#include "level/layout/SlotGlass.h"
#include "level/orders/OrderBubble.h"
#include "level/orders/OrderGridItem.h"
#include "level/package/PackageManager.h"
#include "level/slots/DraggableSlot.h"
#include "level/tutorial/TutorialManager.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "platform/device/Device.h"
#include "platform/immediate/Gui.h"
#include "platform/sdk/AdMediation.h"
#include "popups/ButtonBase.h"

namespace bot {
namespace {

using namespace platform;

std::optional<Vec2> ScreenCentre(const ui::RectTransform* rect) {
  if (!rect) return std::nullopt;
  const ui::Canvas* canvas = rect->gameObject()->GetComponentInParent<ui::Canvas>();
  const render::Camera* camera = canvas ? const_cast<ui::Canvas*>(canvas)->rootCanvas()->drawCamera() : nullptr;
  const Rect box = ui::ScreenRectOf(rect, camera);
  return Vec2{box.x + box.width / 2, box.y + box.height / 2};
}

void ReadGlass(BotScreen& screen) {
  auto* glass = FindObjectOfType<SlotGlass>();
  if (!glass || glass->tapped() || !glass->_canvasGroup) return;
  ui::CanvasGroup* group = glass->_canvasGroup.get();
  if (!group->gameObject()->activeInHierarchy() || group->alpha() < 0.99f) return;
  if (auto centre = ScreenCentre(ui::RectTransform::Of(group->gameObject()))) {
    screen.glassWaiting = true;
    screen.glassCentre = *centre;
  }
}

void ReadBubble(BotScreen& screen) {
  auto* bubble = FindObjectOfType<OrderBubble>();
  if (!bubble || !bubble->gameObject()->activeInHierarchy()) return;
  screen.bubbleShown = true;
  screen.bubbleOrder = bubble->currentOrder().get();
  for (auto& ref : bubble->gridItems) {
    OrderGridItem* cell = ref.get();
    if (!cell || !cell->image || !cell->textmesh) continue;
    if (!cell->textmesh->gameObject()->activeInHierarchy()) continue;
    const int count = ParseCount(cell->textmesh->text());
    if (count > 0) screen.wanted.push_back({cell->image->sprite().get(), count});
  }
}

void ReadSlots(BotScreen& screen) {
  for (DraggableSlot* item : FindObjectsOfType<DraggableSlot>()) {
    if (!item->enabled() || item->isDragging() || item->isGrowing()) continue;
    auto* picture = item->GetComponentInChildren<ui::Image>();
    auto centre = ScreenCentre(ui::RectTransform::Of(item->gameObject()));
    if (!picture || !picture->sprite() || !centre) continue;
    screen.slots.push_back({item, picture->sprite().get(), *centre});
  }
}

void ReadBag(BotScreen& screen) {
  auto* package = FindObjectOfType<PackageManager>();
  if (!package) return;
  const Rect bag = package->getScreenRect();
  if (bag.width <= 0 || bag.height <= 0) return;
  screen.bagCentre = Vec2{bag.x + bag.width / 2, bag.y + bag.height / 2};
}

void ReadTutorial(BotScreen& screen) {
  auto* tutorial = FindObjectOfType<TutorialManager>();
  if (!tutorial) return;
  const ui::CanvasGroup* dimmer = tutorial->_dimmer.get();
  const ui::RectTransform* hand = tutorial->_handPosition.get();
  const bool dimmed = dimmer && dimmer->gameObject()->activeInHierarchy();
  const bool handShown = hand && hand->gameObject()->activeInHierarchy();
  screen.tutorialWaiting = dimmed && !handShown;
}

}  // namespace

int ParseCount(const std::string& text) {
  if (text.size() < 2 || text[0] != 'x') return 0;
  int value = 0;
  auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

BotScreen BotScreen::Read() {
  BotScreen screen;
  ReadGlass(screen);
  ReadBubble(screen);
  ReadSlots(screen);
  ReadBag(screen);
  ReadTutorial(screen);
  return screen;
}

bool ScreenPointOf(const ButtonBase* button, platform::Vec2& point) {
  if (!button || !button->gameObject()->activeInHierarchy()) return false;
  return ScreenPointOf(platform::ui::RectTransform::Of(button->gameObject()), point);
}

bool ScreenPointOf(const platform::ui::RectTransform* rect, platform::Vec2& point) {
  if (!rect || !rect->gameObject()->activeInHierarchy()) return false;
  auto* canvas = rect->gameObject()->GetComponentInParent<platform::ui::Canvas>();
  const platform::render::Camera* camera = nullptr;
  if (canvas && canvas->rootCanvas()->renderMode() != platform::ui::RenderMode::ScreenSpaceOverlay)
    camera = canvas->rootCanvas()->worldCamera();
  const platform::Rect box = platform::ui::ScreenRectOf(rect, camera);
  if (box.width <= 1 || box.height <= 1) return false;
  point = {box.x + box.width / 2, box.y + box.height / 2};
  return true;
}

std::optional<float> RewardedVideoSecondsLeft() {
  platform::immediate::Gui* gui = platform::immediate::Gui::current();
  if (!gui || !gui->hasModalPanel()) return std::nullopt;
  auto sdk = std::dynamic_pointer_cast<platform::sdk::SimulatedAdMediation>(platform::sdk::AdMediation());
  if (!sdk || !sdk->showing()) return std::nullopt;
  return sdk->videoSecondsLeft();
}

platform::Vec2 RewardedVideoClosePoint() {
  const platform::device::ScreenSize screen = platform::device::Screen();
  const auto close = platform::sdk::RewardedOverlayLayout::For(static_cast<float>(screen.width),
                                                               static_cast<float>(screen.height))
                         .skipOrClose;
  return {close.x + close.width / 2, close.y + close.height / 2};
}

}  // namespace bot
