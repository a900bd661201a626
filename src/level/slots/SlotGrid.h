#pragma once
// The food slots' grid in one record: how many slots, how they are laid out, and the compact variant
// for narrow screens. The scene builder fills it; SlotManager reads it to build the slots and to set
// its grid layout; the front canvas's layout lowers the desk on the same narrow screens.
#include <string>

#include "platform/core/Math.h"

struct SlotGrid {
  int count = 8;
  int columns = 4;
  // Canvas units on the 1080 x 1920 reference screen.
  platform::Vec2 cellSize{204, 204};
  platform::Vec2 spacing{36, 40};
  // Screens narrower than this (width / height) get cells scaled by narrowCellScale and narrowSpacing.
  float narrowAspect = 0.512183f;
  float narrowCellScale = 0.95f;
  platform::Vec2 narrowSpacing{22, 50};

  bool IsNarrow(float aspect) const { return aspect < narrowAspect; }

  // Whether the rows of slots fit the area they are laid out in (canvas units): at full cells in
  // `area`, and at narrow cells and spacing in `narrowArea`. Empty when they fit; otherwise names
  // the value that does not fit and by how much ("9 slots in 4 columns make 3 rows: 692 high in
  // 552").
  std::string Misfit(platform::Vec2 area, platform::Vec2 narrowArea) const;
};
