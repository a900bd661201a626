/*
 * Fills a card from its data, skipping any part that is not set.
 */
#include "popups/EpisodesItem.h"

#include "frame/Extensions.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void EpisodesItem::Initialize(const EpisodesItemData& data) {
  if (auto* name = _name.get()) name->SetText(Extensions::ToUpperUS(data.name));
  if (auto* image = _image.get()) {
    image->SetSprite(data.icon);
    // White is set explicitly, so a card initialised again as unlocked loses its grey.
    image->SetColor(data.locked ? kLockedTint : platform::Color::White());
  }
  if (auto* locked = _locked.get()) locked->SetActive(data.locked);
}
