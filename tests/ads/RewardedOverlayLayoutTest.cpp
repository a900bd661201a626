// The rewarded video's buttons stay out of the screen's unsafe bands (a notch, a home bar), where a
// finger cannot reach them or the phone takes the touch for itself.
#include <gtest/gtest.h>

#include "platform/sdk/AdMediation.h"

namespace {

struct Case {
  float width, height, top, bottom;
};

TEST(RewardedOverlayLayout, TheButtonsClearTheUnsafeBandsOnEveryShape) {
  for (const Case c : {Case{1080, 1920, 0, 0}, Case{1170, 2532, 141, 102}, Case{720, 1280, 48, 0},
                       Case{1082, 2402, 0, 126}}) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " unsafe " << c.top << "," << c.bottom);
    const auto l = platform::sdk::RewardedOverlayLayout::For(c.width, c.height, c.top, c.bottom);
    // Screen pixels, origin bottom-left: the top band starts at height - top.
    EXPECT_LE(l.skipOrClose.y + l.skipOrClose.height, c.height - c.top);
    EXPECT_GE(l.skipOrClose.x, 0);
    EXPECT_LE(l.skipOrClose.x + l.skipOrClose.width, c.width);
    EXPECT_GE(l.learnMore.y, c.bottom);
    // The two stay apart and on the screen.
    EXPECT_GT(l.skipOrClose.y, l.learnMore.y + l.learnMore.height);
  }
}

TEST(RewardedOverlayLayout, WithoutUnsafeBandsTheButtonsKeepTheirPlaces) {
  const auto plain = platform::sdk::RewardedOverlayLayout::For(1080, 1920);
  const auto zero = platform::sdk::RewardedOverlayLayout::For(1080, 1920, 0, 0);
  EXPECT_EQ(plain.skipOrClose.y, zero.skipOrClose.y);
  EXPECT_EQ(plain.learnMore.y, zero.learnMore.y);
  // A band moves the button by exactly its own height.
  const auto notched = platform::sdk::RewardedOverlayLayout::For(1080, 1920, 90, 60);
  EXPECT_FLOAT_EQ(notched.skipOrClose.y, plain.skipOrClose.y - 90);
  EXPECT_FLOAT_EQ(notched.learnMore.y, plain.learnMore.y + 60);
}

}  // namespace
