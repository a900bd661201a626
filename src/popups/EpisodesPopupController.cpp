/*
 * Fades the episodes map in and out and drives its carousel. Present stores the request; the first
 * Start or Update that finds one builds the cards, measures them and scrolls to the current
 * episode. From then on scroll changes arrive in _scrollRect_OnValueChanged, which resizes the
 * cards near the centre and moves the dot mark, while a pointer release in Update snaps to a card.
 * The measures taken in BuildCards feed all the later scroll arithmetic, so it has to run before
 * any ScrollTo.
 */
#include "popups/EpisodesPopupController.h"

#include <algorithm>
#include <cmath>

#include "audio/HapticManager.h"
#include "data/EpisodeData.h"
#include "data/EpisodeProgressData.h"
#include "data/PrefabManager.h"
#include "frame/LogManager.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiTweens.h"
#include "popups/EpisodesCarousel.h"
#include "popups/EpisodesPopupRequest.h"
#include "popups/IUiAnalytics.h"

using namespace platform;
namespace carousel = EpisodesCarousel;

void EpisodesPopupController::SetParts(const Parts& parts) {
  _content = parts.content;
  _scrollRect = parts.scrollRect;
  _itemPrefab = parts.itemPrefab;
  _dotsContainer = parts.dotsContainer;
  _dotPrefab = parts.dotPrefab;
  _selectedDotColor = parts.selectedDotColor;
}

// --- presentation ------------------------------------------------------------------------------

void EpisodesPopupController::Present(std::shared_ptr<PopupRequestBase> request) {
  _canvasGroup = gameObject()->GetComponent<ui::CanvasGroup>();
  if (!_canvasGroup) _canvasGroup = gameObject()->AddComponent<ui::CanvasGroup>();
  // Made transparent before the object is activated, so it does not flash at full opacity ahead of
  // the fade.
  _canvasGroup->SetAlpha(0);
  // A level load may have cleared the panel at scale 0; this popup fades and never scales.
  transform()->SetLocalScale({1, 1, 1});
  gameObject()->SetActive(true);
  // A request of another type leaves this null, and the first run then waits for a later
  // presentation. The cast comes before the request is moved away.
  _episodesRequest = std::dynamic_pointer_cast<EpisodesPopupRequest>(request);
  SetRequest(std::move(request));
  _showAnim.Kill();
  _showAnim = ui::UiTweens::Fade(_canvasGroup.get(), 1, kFadeDuration);
  _showAnim.OnComplete([this] { HandlePresentEnd(); });
  ReportUiInteraction("episodes");
}

void EpisodesPopupController::Dismiss(std::function<void()> onComplete) {
  _isVisible = false;
  DismissStarted();
  // Stops a fade-in still under way, which would otherwise work against the fade-out on the same
  // alpha.
  _showAnim.Kill();
  ui::CanvasGroup* group = _canvasGroup.get();
  if (!group) group = gameObject()->GetComponent<ui::CanvasGroup>();
  // Runs at the end of the fade, or at once when there is no canvas group. The popup is hidden
  // first, then the caller is told, then the request's own listeners.
  auto finish = [this, onComplete = std::move(onComplete)] {
    gameObject()->SetActive(false);
    if (onComplete) onComplete();
    if (auto request = _request) request->OnDismissed.Invoke();
  };
  if (!group) {
    finish();
    return;
  }
  _showAnim = ui::UiTweens::Fade(group, 0, kFadeDuration);
  _showAnim.OnComplete(std::move(finish));
}

void EpisodesPopupController::OnDestroy() {
  // The callbacks of the fade capture this, so the tweens are stopped before the popup goes.
  _showAnim.Kill();
  _scrollAnim.Kill();
  PopupBase::OnDestroy();
}

// --- first run ---------------------------------------------------------------------------------

void EpisodesPopupController::Start() {
  // If the request has not arrived by now, Update tries again on each frame until it has.
  if (_episodesRequest && !_firstRunDone) FirstRun();
}

void EpisodesPopupController::FirstRun() {
  // Set before any work, so the cards are built and the scroll listener added only once, however
  // often the popup is presented.
  _firstRunDone = true;
  BuildCards();
  // The current episode is the last one played: with 3 played it is card 2. With none the index is
  // -1, which PositionOf clamps to the left end.
  const int current = static_cast<int>(_episodesRequest->playedEpisodes().size()) - 1;
  ScrollTo(current);
}

// Depends on the request alone. With A and B played and A, B and C configured, the result is A, B,
// locked C, then the closing card.
std::vector<EpisodesItemData> EpisodesPopupController::CardsFor(const EpisodesPopupRequest& request) {
  PrefabManager* catalogue = request.prefabManager();
  auto card = [catalogue](const std::string& id, bool locked) {
    EpisodesItemData data;
    data.locked = locked;
    std::shared_ptr<EpisodeData> entry = catalogue ? catalogue->GetEpisodeDataFor(id) : nullptr;
    if (entry) {
      data.name = entry->name();
      data.icon = entry->episodeIcon().Get();
    } else {
      // Every episode should have a catalogue entry; without one the card still shows the id.
      LogManager::LogWarning<EpisodesPopupController>(nullptr, "episode " + id + " has no catalogue entry");
      data.name = id;
    }
    // An id without an entry and an entry without an icon both get the icon that the closing card
    // uses.
    if (!data.icon && catalogue) data.icon = catalogue->GetEpisodeIconFor({}).Get();
    return data;
  };

  std::vector<EpisodesItemData> cards;
  std::vector<std::string> played;
  for (const auto& progress : request.playedEpisodes()) {
    if (!progress) continue;
    cards.push_back(card(progress->episodeId(), false));
    played.push_back(progress->episodeId());
  }
  // Configured episodes that were played already have an open card, so they are left out here.
  for (const auto& config : request.allEpisodes())
    if (std::find(played.begin(), played.end(), config.id()) == played.end()) cards.push_back(card(config.id(), true));

  EpisodesItemData comingSoon;
  comingSoon.name = kComingSoonName;
  comingSoon.locked = true;
  if (catalogue) comingSoon.icon = catalogue->GetEpisodeIconFor({}).Get();
  cards.push_back(std::move(comingSoon));
  return cards;
}

namespace {
// Children leave the layout at once, and the object at the end of the frame.
void RemoveChildren(Transform* parent) {
  if (!parent) return;
  // The loop ends because detaching lowers the child count at once; Destroy alone would leave the
  // child in place until the end of the frame.
  while (parent->childCount() > 0) {
    GameObject* child = parent->GetChild(parent->childCount() - 1)->gameObject();
    child->SetActive(false);
    child->transform()->SetParent(nullptr, false);
    Destroy(child);
  }
}
}  // namespace

void EpisodesPopupController::BuildCards() {
  _cardsBuilt = true;
  const std::vector<EpisodesItemData> cards = CardsFor(*_episodesRequest);
  _itemCount = static_cast<int>(cards.size());
  if (ui::ScrollRect* scroll = _scrollRect.get())
    scroll->onValueChanged.Add(this, [this](Vec2 position) { _scrollRect_OnValueChanged(position); });

  ui::HorizontalLayoutGroup* content = _content.get();
  Transform* contentRoot = content ? content->transform() : nullptr;
  RemoveChildren(contentRoot);
  RemoveChildren(_dotsContainer.get());
  _items.clear();
  _dots.clear();
  for (const EpisodesItemData& data : cards) {
    if (GameObject* go = _itemPrefab.Instantiate(contentRoot)) {
      _items.emplace_back(ui::RectTransform::Of(go));
      if (auto* item = go->GetComponent<EpisodesItem>()) item->Initialize(data);
    } else {
      // An empty reference keeps _items[k] in line with card k; ResizeItem skips it.
      _items.emplace_back();
    }
    GameObject* dot = _dotPrefab.Instantiate(_dotsContainer.get());
    _dots.emplace_back(dot ? dot->GetComponent<ui::Image>() : nullptr);
  }

  // Every card comes from the template; the first one tells its width.
  if (!_items.empty())
    if (ui::RectTransform* first = _items.front().get()) _itemWidth = first->sizeDelta().x;
  float canvasWidth = 0;
  if (auto* canvas = gameObject()->GetComponentInParent<ui::Canvas>())
    if (auto* root = canvas->rootCanvas())
      if (auto* rect = ui::RectTransform::Of(root)) canvasWidth = rect->rect().width;
  if (content) {
    ui::RectOffset padding = content->padding();
    // Side padding lets the first and last cards reach the centre at their enlarged size: on a
    // canvas 1080 wide, a card of 500 grows to 600 and each side gets 240.
    padding.left = padding.right = std::trunc((canvasWidth - _itemWidth * carousel::kItemScaleMax) * 0.5f);
    content->SetPadding(padding);
    _itemSpacing = content->spacing();
    content->ForceRebuild();
  }
  // There is one gap fewer than there are cards: 5 cards of 500 with spacing 20 give 4 steps of
  // 520, so 2080.
  _scrollableWidth = (_itemSpacing + _itemWidth) * static_cast<float>(_itemCount - 1);
}

// --- scrolling ---------------------------------------------------------------------------------

void EpisodesPopupController::_scrollRect_OnValueChanged(Vec2 position) {
  const float x = position.x;
  // During an elastic overshoot the cards and dots stay as they were.
  if (x < 0 || x > 1) return;
  const float n = carousel::CardCoordinate(x, step(), _scrollableWidth);
  const int i = std::clamp(carousel::RoundToCard(n), 0, std::max(0, _itemCount - 1));
  // Only the two cards around n can be within the enlarging distance. At n = 2.9 card 2 gets 1.0
  // and card 3 gets 1.1. At the last card, below + 1 is out of range and ResizeItem ignores it.
  const int below = static_cast<int>(std::trunc(n));
  ResizeItem(below, n);
  ResizeItem(below + 1, n);
  if (ui::HorizontalLayoutGroup* content = _content.get()) content->ForceRebuild();
  // The resize changed the content's width, and with it the position the scroll view reads for the
  // same place: the carousel stays where it was, so a card at rest is exactly centred.
  if (ui::ScrollRect* scroll = _scrollRect.get()) scroll->SetHorizontalNormalizedPosition(x);

  if (i != _prevItemIndex || !_dotMarked) {
    // The index starts at 1 and the list may be shorter than that, hence the range check.
    if (_prevItemIndex >= 0 && _prevItemIndex < static_cast<int>(_dots.size()))
      if (ui::Image* dot = _dots[static_cast<size_t>(_prevItemIndex)].get()) dot->SetColor(Color::White());
    if (i < static_cast<int>(_dots.size()))
      if (ui::Image* dot = _dots[static_cast<size_t>(i)].get()) dot->SetColor(_selectedDotColor);
    _dotMarked = true;
  }
  _prevItemIndex = i;
}

void EpisodesPopupController::ResizeItem(int k, float n) {
  if (k < 0 || k >= _itemCount || k >= static_cast<int>(_items.size())) return;
  ui::RectTransform* rect = _items[static_cast<size_t>(k)].get();
  if (!rect) return;
  const float s = carousel::CardScale(k, n);
  // Computed from the template width and not the current one, so repeated resizing does not
  // compound.
  rect->SetSizeDelta({s * _itemWidth, rect->sizeDelta().y});
  rect->SetLocalScale({s, s, 1});
}

void EpisodesPopupController::Update() {
  if (!_firstRunDone) {
    if (_episodesRequest) FirstRun();
    // A release in the frame of the first run is not looked at, so it does not replace the opening
    // scroll.
    return;
  }
  if (Input::pointerReleasedThisFrame()) Snap();
}

int EpisodesPopupController::SnapTarget(float x) const {
  // With step 520 and scrollable width 2080, x = 0.6 gives n = 2.4 and card 2; x = 1.2 gives 4.8
  // and card 5, past the last of 5 cards.
  return carousel::RoundToCard(carousel::CardCoordinate(x, step(), _scrollableWidth));
}

void EpisodesPopupController::Snap() {
  ui::ScrollRect* scroll = _scrollRect.get();
  if (!scroll) return;
  ScrollTo(SnapTarget(scroll->horizontalNormalizedPosition()));
  // Attached to the tween ScrollTo has just created, so the opening scroll gives no haptic.
  _scrollAnim.OnComplete([] { HapticManager::LightImpact(0, true); });
}

void EpisodesPopupController::ScrollTo(int card) {
  ui::ScrollRect* scroll = _scrollRect.get();
  if (!scroll) return;
  _scrollAnim.Kill();
  // Leftover inertia would pull against the tween.
  scroll->StopMovement();
  _scrollAnim = ui::UiTweens::HorizontalNormalizedPos(scroll, carousel::PositionOf(card, step(), _scrollableWidth),
                                                      carousel::kSnapDuration);
}
