/*
 * Converts sounds between enum value, stored number and exact name, and lists them, all from one
 * constant table. The three lookups scan that table row by row and handle None by hand, since it
 * has no row there. Nothing here changes at run time, so calls need no set-up or order.
 */
#include "audio/AudioType.h"

#include <array>
#include <utility>

namespace Game::Audio {
namespace {

// A new enum member needs a row here, in numeric order, and a higher size. Too small a size fails
// to compile; too large a one adds rows of None with an empty name, which AllSounds would then
// list.
constexpr std::array<std::pair<AudioType, std::string_view>, 28> kSounds = {{
    {AudioType::Episode_Chinese, "Episode_Chinese"},
    {AudioType::Episode_Drinks, "Episode_Drinks"},
    {AudioType::Episode_FastFood, "Episode_FastFood"},
    {AudioType::Episode_IceCream, "Episode_IceCream"},
    {AudioType::Episode_SeaFood, "Episode_SeaFood"},
    {AudioType::Episode_SoftDrink, "Episode_SoftDrink"},
    {AudioType::ChooseItem, "ChooseItem"},
    {AudioType::ItemPutIn, "ItemPutIn"},
    {AudioType::ItemPutInLast, "ItemPutInLast"},
    {AudioType::LevelProgressStar, "LevelProgressStar"},
    {AudioType::NewPaperBag, "NewPaperBag"},
    {AudioType::CommonButton, "CommonButton"},
    {AudioType::StarFirst, "StarFirst"},
    {AudioType::StarSecond, "StarSecond"},
    {AudioType::StarThird, "StarThird"},
    {AudioType::TimeProgress, "TimeProgress"},
    {AudioType::TimeProgressStart, "TimeProgressStart"},
    {AudioType::TimesOver, "TimesOver"},
    {AudioType::WinPopup, "WinPopup"},
    {AudioType::ClaimAnimation, "ClaimAnimation"},
    {AudioType::NewDelivery, "NewDelivery"},
    {AudioType::NewDelivery_Menu, "NewDelivery_Menu"},
    {AudioType::NewDelivery_MenuItem, "NewDelivery_MenuItem"},
    {AudioType::NewDelivery_Truck, "NewDelivery_Truck"},
    {AudioType::UnlockedScreen, "UnlockedScreen"},
    {AudioType::CustomerArrive, "CustomerArrive"},
    {AudioType::CustomerAngry, "CustomerAngry"},
    {AudioType::CoinsLand, "CoinsLand"},
}};

constexpr std::array<AudioType, kSounds.size()> MembersOf() {
  std::array<AudioType, kSounds.size()> members{};
  for (size_t i = 0; i < kSounds.size(); ++i) members[i] = kSounds[i].first;
  return members;
}

// Built at compile time with static storage, so the span AllSounds returns never dangles.
constexpr std::array<AudioType, kSounds.size()> kMembers = MembersOf();

}  // namespace

std::span<const AudioType> AllSounds() { return kMembers; }

std::string_view AudioTypeName(AudioType type) {
  if (type == AudioType::None) return "None";
  for (const auto& [member, name] : kSounds)
    if (member == type) return name;
  // Reached by a value cast from an unlisted number, such as 7.
  return {};
}

std::optional<AudioType> AudioTypeFromNumber(int number) {
  if (number == 0) return AudioType::None;
  for (const auto& [member, name] : kSounds)
    if (static_cast<int>(member) == number) return member;
  // Numbers have gaps: 10 gives ChooseItem, but 11 ends here instead of becoming an enum value
  // without a name.
  return std::nullopt;
}

std::optional<AudioType> ParseAudioType(std::string_view name) {
  if (name == "None") return AudioType::None;
  for (const auto& [member, memberName] : kSounds)
    if (memberName == name) return member;
  return std::nullopt;
}

}  // namespace Game::Audio
