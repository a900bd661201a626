/*
 * Moves the caller's share of the progress data into the request; the gifted food stays null until
 * setNewFoodItem is called.
 */
#include "popups/LevelEndPopupRequests.h"

#include "data/EpisodeData.h"
#include "data/EpisodeProgressData.h"
#include "data/FoodItem.h"

SuccessPopupRequest::SuccessPopupRequest(int starCount, int moneyAmount,
                                         std::shared_ptr<EpisodeProgressData> episodeProgressData)
    : _starCount(starCount), _moneyAmount(moneyAmount), _episodeProgressData(std::move(episodeProgressData)) {}
