#pragma once
// The episodes map's carousel measures, in canvas units. Cards stand one step (card width plus
// spacing) apart; a horizontal normalised scroll position x in [0, 1] maps to a fractional card
// index n = scrollableWidth * x / step, and card k sits at x = step * k / scrollableWidth.
namespace EpisodesCarousel {

inline constexpr float kItemScaleMax = 1.2f;
// From this far (in cards) from the centre on, a card is at its template size.
inline constexpr float kScaleFalloff = 0.2f;
inline constexpr float kSnapDuration = 0.15f;

// The normalised position of card k, clamped to [0, 1]; 0 when there is nothing to scroll.
float PositionOf(int k, float step, float scrollableWidth);
// The fractional card index of a normalised position; 0 when there is nothing to scroll.
float CardCoordinate(float x, float step, float scrollableWidth);
// Round to nearest, ties to the even card (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
int RoundToCard(float n);
// The size factor of card k while the carousel stands at n: 1.2 in the centre down to 1.0 at 0.2
// cards away and beyond.
float CardScale(int k, float n);

}  // namespace EpisodesCarousel
