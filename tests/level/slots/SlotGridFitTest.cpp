// The slot grid's record checks that its cells fit the desk, and says which value does not.
#include <gtest/gtest.h>

#include <string>

#include "level/slots/SlotGrid.h"
#include "scenes/level/FrontCanvas.h"

namespace {

TEST(SlotGridFitTest, TheShippedGridFitsTheDeskOnEveryScreen) {
  EXPECT_EQ(scenes::level::DeskSlotGrid().Misfit(scenes::level::DeskSlotArea(false), scenes::level::DeskSlotArea(true)),
            "");
}

struct FitCase {
  const char* name;
  SlotGrid grid;
  // Words the answer must hold ("" = it fits).
  std::vector<std::string> says;
};

class SlotGridMisfitTest : public testing::TestWithParam<FitCase> {};

TEST_P(SlotGridMisfitTest, SaysWhichValueDoesNotFit) {
  const FitCase& c = GetParam();
  // The desk's slot area on the reference screen: 1032 x 552, and 80 % of its height when narrow.
  const std::string misfit = c.grid.Misfit({1032, 552}, {1032, 441.6f});
  if (c.says.empty()) {
    EXPECT_EQ(misfit, "");
    return;
  }
  for (const std::string& words : c.says) EXPECT_NE(misfit.find(words), std::string::npos) << misfit;
}

// Rows: 3 x 204 + 2 x 40 = 692; five columns: 5 x 204 + 4 x 36 = 1164; narrow rows at 0.95:
// 2 x 193.8 + 60 = 447.6.
INSTANTIATE_TEST_SUITE_P(
    Grids, SlotGridMisfitTest,
    testing::Values(FitCase{"eightInFour", SlotGrid{}, {}},
                    FitCase{"nineInFour", SlotGrid{.count = 9}, {"9 slots in 4 columns make 3 rows", "692 high in 552"}},
                    FitCase{"tenInFive", SlotGrid{.count = 10, .columns = 5}, {"5 columns", "1164 wide in 1032"}},
                    FitCase{"narrowSpacing", SlotGrid{.narrowSpacing = {22, 60}},
                            {"narrow screens", "447.6 high in 441.6"}},
                    FitCase{"noSlots", SlotGrid{.count = 0}, {"count 0"}},
                    FitCase{"noColumns", SlotGrid{.columns = 0}, {"columns 0"}}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

}  // namespace
