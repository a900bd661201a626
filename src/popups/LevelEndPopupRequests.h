#pragma once
// The requests of the popups that close a level or an episode: success, failure, new episode and
// coming soon.
#include <memory>

#include "platform/events/Event.h"
#include "popups/PopupRequestBase.h"

class EpisodeData;
class EpisodeProgressData;
class FoodItem;

class SuccessPopupRequest : public PopupRequestBase {
 public:
  // starCount 1 to 3; moneyAmount the level's earnings, already truncated.
  SuccessPopupRequest(int starCount, int moneyAmount, std::shared_ptr<EpisodeProgressData> episodeProgressData);

  PopupType type() const override { return PopupType::Success; }

  virtual int starCount() const { return _starCount; }
  virtual int moneyAmount() const { return _moneyAmount; }
  virtual const std::shared_ptr<EpisodeProgressData>& episodeProgressData() const { return _episodeProgressData; }
  // A food gifted with the level (normally none).
  virtual const std::shared_ptr<FoodItem>& newFoodItem() const { return _newFoodItem; }
  virtual void setNewFoodItem(std::shared_ptr<FoodItem> food) { _newFoodItem = std::move(food); }
  virtual bool hasNewFood() const { return _newFoodItem != nullptr; }

  // The claim button was clicked (the skip button reports through OnCloseClicked).
  platform::Event<> OnClaimClicked;

 private:
  int _starCount;
  int _moneyAmount;
  std::shared_ptr<EpisodeProgressData> _episodeProgressData;
  std::shared_ptr<FoodItem> _newFoodItem;
};

class FailPopupRequest : public PopupRequestBase {
 public:
  explicit FailPopupRequest(std::shared_ptr<EpisodeProgressData> episodeProgressData)
      : _episodeProgressData(std::move(episodeProgressData)) {}

  PopupType type() const override { return PopupType::Fail; }
  virtual const std::shared_ptr<EpisodeProgressData>& episodeProgressData() const { return _episodeProgressData; }

 private:
  std::shared_ptr<EpisodeProgressData> _episodeProgressData;
};

class NewEpisodePopupRequest : public PopupRequestBase {
 public:
  explicit NewEpisodePopupRequest(std::shared_ptr<EpisodeData> episodeData) : _episodeData(std::move(episodeData)) {}

  PopupType type() const override { return PopupType::NewEpisode; }
  virtual const std::shared_ptr<EpisodeData>& episodeData() const { return _episodeData; }

 private:
  std::shared_ptr<EpisodeData> _episodeData;
};

// Shown when every episode has been played. Its close button only reports the click: the popup stays
// until the level screen is reloaded.
class ComingSoonPopupRequest : public PopupRequestBase {
 public:
  PopupType type() const override { return PopupType::ComingSoon; }
  bool shouldDismiss() const override { return _comingSoonShouldDismiss; }
  void setShouldDismiss(bool value) override { _comingSoonShouldDismiss = value; }

 private:
  // A storage of its own, false and left so by the level flow.
  bool _comingSoonShouldDismiss = false;
};
