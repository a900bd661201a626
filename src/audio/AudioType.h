#pragma once
// The game's sounds. The numbers are fixed: the episode catalogue stores them, so a value never
// changes meaning and a new sound takes a new number.
#include <optional>
#include <span>
#include <string_view>

namespace Game::Audio {

enum class AudioType {
  None = 0,
  Episode_Chinese = 1,
  Episode_Drinks = 2,
  Episode_FastFood = 3,
  Episode_IceCream = 4,
  Episode_SeaFood = 5,
  Episode_SoftDrink = 6,
  ChooseItem = 10,
  ItemPutIn = 15,
  ItemPutInLast = 16,
  LevelProgressStar = 20,
  NewPaperBag = 25,
  CommonButton = 40,
  StarFirst = 50,
  StarSecond = 51,
  StarThird = 52,
  TimeProgress = 60,
  TimeProgressStart = 61,
  TimesOver = 62,
  WinPopup = 70,
  ClaimAnimation = 71,
  NewDelivery = 80,
  NewDelivery_Menu = 81,
  NewDelivery_MenuItem = 82,
  NewDelivery_Truck = 83,
  UnlockedScreen = 84,
  // The customers and the money counter.
  CustomerArrive = 90,
  CustomerAngry = 91,
  CoinsLand = 92,
};

// Every member but None, in numeric order.
std::span<const AudioType> AllSounds();

// The member's name ("ChooseItem"); "None" for None, empty for a number that names no member.
std::string_view AudioTypeName(AudioType type);
// The member with this exact name (case matters, as in the catalogue).
std::optional<AudioType> ParseAudioType(std::string_view name);
std::optional<AudioType> AudioTypeFromNumber(int number);

}  // namespace Game::Audio
