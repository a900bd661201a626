#pragma once
// The episodes map: every episode as a card in a horizontal carousel (the played ones, then the
// configured ones locked, then "Coming Soon"). It fades in on the current episode, snaps to the
// nearest card whenever the finger is lifted, enlarges the centred card and marks it in a row of
// dots. The cards are built once per scene, at the first presentation.
#include <vector>

#include "data/CatalogueAsset.h"
#include "popups/EpisodesItem.h"
#include "popups/PopupBase.h"

namespace platform::ui {
class CanvasGroup;
class HorizontalLayoutGroup;
class Image;
class RectTransform;
class ScrollRect;
}  // namespace platform::ui
class EpisodesPopupRequest;

class EpisodesPopupController : public PopupBase {
 public:
  static constexpr float kFadeDuration = 0.2f;
  static constexpr const char* kComingSoonName = "Coming Soon";

  // Scene settings. The item template's root carries an EpisodesItem; the dot template's an Image.
  struct Parts {
    platform::ui::HorizontalLayoutGroup* content = nullptr;
    platform::ui::ScrollRect* scrollRect = nullptr;
    VisualTemplate itemPrefab;
    platform::ui::RectTransform* dotsContainer = nullptr;
    VisualTemplate dotPrefab;
    platform::Color selectedDotColor{1, 1, 1, 1};
  };
  void SetParts(const Parts& parts);

  // The cards an episodes request shows, in order.
  static std::vector<EpisodesItemData> CardsFor(const EpisodesPopupRequest& request);

  PopupType type() const override { return PopupType::Episodes; }
  // Fades in (no scale) and reports "episodes".
  void Present(std::shared_ptr<PopupRequestBase> request) override;
  // Fades out, then hides.
  void Dismiss(std::function<void()> onComplete = {}) override;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The card a release at this normalised position snaps to (it may lie outside the cards during an
  // elastic overshoot; the scroll target is then clamped to the ends).
  int SnapTarget(float x) const;

  // For the bot and tests.
  const std::vector<platform::ObjectRef<platform::ui::RectTransform>>& items() const { return _items; }
  const std::vector<platform::ObjectRef<platform::ui::Image>>& dots() const { return _dots; }
  int itemCount() const { return _itemCount; }
  float itemWidth() const { return _itemWidth; }
  float step() const { return _itemWidth + _itemSpacing; }
  float scrollableWidth() const { return _scrollableWidth; }
  int prevItemIndex() const { return _prevItemIndex; }
  platform::ui::ScrollRect* scrollRect() const { return _scrollRect.get(); }
  bool cardsBuilt() const { return _cardsBuilt; }

 private:
  void FirstRun();
  void BuildCards();
  void _scrollRect_OnValueChanged(platform::Vec2 position);
  void ResizeItem(int k, float n);
  void Snap();
  void ScrollTo(int card);

  platform::ObjectRef<platform::ui::HorizontalLayoutGroup> _content;
  platform::ObjectRef<platform::ui::ScrollRect> _scrollRect;
  VisualTemplate _itemPrefab;
  platform::ObjectRef<platform::ui::RectTransform> _dotsContainer;
  VisualTemplate _dotPrefab;
  platform::Color _selectedDotColor{1, 1, 1, 1};

  float _itemWidth = 0, _itemSpacing = 0, _scrollableWidth = 0;
  int _itemCount = 10;
  int _prevItemIndex = 1;
  // Whether a dot has been marked yet: the first accepted scroll change marks one even when it
  // lands on the card _prevItemIndex starts at.
  bool _dotMarked = false;
  std::vector<platform::ObjectRef<platform::ui::RectTransform>> _items;
  std::vector<platform::ObjectRef<platform::ui::Image>> _dots;
  platform::Tween _scrollAnim, _showAnim;
  std::shared_ptr<EpisodesPopupRequest> _episodesRequest;
  platform::ObjectRef<platform::ui::CanvasGroup> _canvasGroup;
  bool _cardsBuilt = false;
  bool _firstRunDone = false;
  platform::Subscription _scrollSubscription;
};
