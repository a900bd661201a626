/*
 * Checks that a slot grid fits its area, first at full size and then in the narrow variant, and
 * reports the first measure that does not.
 */
#include "level/slots/SlotGrid.h"

#include <fmt/format.h>

namespace {
// The grid's size for one cell size and spacing, in canvas units.
platform::Vec2 Extent(int columns, int rows, platform::Vec2 cell, platform::Vec2 spacing) {
  // There is one gap fewer than cells: four columns of 204 with gaps of 36 take 816 + 108 = 924.
  return {static_cast<float>(columns) * cell.x + static_cast<float>(columns - 1) * spacing.x,
          static_cast<float>(rows) * cell.y + static_cast<float>(rows - 1) * spacing.y};
}
}  // namespace

std::string SlotGrid::Misfit(platform::Vec2 area, platform::Vec2 narrowArea) const {
  if (count <= 0) return fmt::format("count {} makes no slot", count);
  if (columns <= 0) return fmt::format("columns {} lays out no slot", columns);
  // With fewer slots than columns, just the filled columns count towards the width.
  const int shown = count < columns ? count : columns;
  // Rounds up, so a part-filled row counts whole: 9 slots in 4 columns give 12 / 4 = 3 rows.
  const int rows = (count + columns - 1) / columns;
  const struct {
    const char* which;
    platform::Vec2 cell, gap, room;
  } variants[] = {{"", cellSize, spacing, area},
                  {"narrow screens: ", cellSize * narrowCellScale, narrowSpacing, narrowArea}};
  for (const auto& v : variants) {
    const platform::Vec2 extent = Extent(shown, rows, v.cell, v.gap);
    if (extent.x > v.room.x)
      return fmt::format("{}{} columns of cells {} wide, {} apart: {} wide in {}", v.which, shown, v.cell.x, v.gap.x,
                         extent.x, v.room.x);
    if (extent.y > v.room.y)
      return fmt::format("{}{} slots in {} columns make {} rows of cells {} high, {} apart: {} high in {}", v.which,
                         count, columns, rows, v.cell.y, v.gap.y, extent.y, v.room.y);
  }
  return {};
}
