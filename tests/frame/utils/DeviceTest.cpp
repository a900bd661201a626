/*
 * Checks the device questions that VeltUtils answers: tablet or phone, notch height, platform,
 * device id and network. The tablet rule is tested as a plain function of its arguments; the other
 * tests set up a pretend device or network first and then ask. Those settings are shared by the
 * whole process, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "frame/VeltUtils.h"
#include "platform/device/DataFolder.h"
#include "platform/device/Device.h"
#include "platform/net/Reachability.h"
#include "support/TempDataFolder.h"

namespace {

namespace device = platform::device;

class DeviceUtilsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    device::Configure({});
    device::SetWindowMetrics({1080, 1920}, 420);
    platform::net::ForceReachability(std::nullopt);
  }
};

// The size in inches is the pixel diagonal divided by the density. For 800 by 600 the diagonal is
// 1000, so 153 dpi gives 6.54 and 154 gives 6.49, which brackets the limit. A density of 0 allows
// no such division and counts as not a tablet.
TEST(TabletRule, LongSideDiagonalAndSystem) {
  struct Case {
    int width, height;
    float dpi;
    bool mobileOs;
    bool tablet;
  };
  const Case cases[] = {
      {720, 1280, 160, true, true},    // about 9.2 inches
      {720, 1280, 320, true, false},   // about 4.6 inches
      {1280, 720, 160, true, true},    // landscape counts the same
      {799, 700, 100, true, false},    // long side below 800 pixels, whatever the size in inches
      {800, 600, 153, true, true},     // 6.54 inches
      {800, 600, 154, true, false},    // 6.49 inches
      {720, 1280, 160, false, false},  // not a phone system
      {720, 1280, 0, true, false},     // no density reported
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VeltUtils::IsTabletScreen(c.width, c.height, c.dpi, c.mobileOs), c.tablet)
        << c.width << "x" << c.height << " at " << c.dpi;
  }
}

TEST_F(DeviceUtilsTest, ScreenQuestionsReadTheDevice) {
  device::Configure({.screen = device::ScreenSize{720, 1280}, .dpi = 160.0f});
  EXPECT_TRUE(VeltUtils::IsTablet());
  device::Configure({.screen = device::ScreenSize{720, 1280}, .dpi = 320.0f});
  EXPECT_FALSE(VeltUtils::IsTablet());

  device::Configure({.screen = device::ScreenSize{1080, 2160}, .safeArea = device::SafeAreaInsets{108, 60}});
  // The first inset is scaled from the screen to the given height: 108 * 1920 / 2160 = 96. The
  // second inset, 60, adds nothing.
  EXPECT_FLOAT_EQ(VeltUtils::GetNotchHeight(1920), 96);
  device::Configure({.screen = device::ScreenSize{1080, 2160}});
  // The insets of the previous call are gone, so each Configure starts afresh rather than adding
  // to the last.
  EXPECT_FLOAT_EQ(VeltUtils::GetNotchHeight(1920), 0);
}

TEST_F(DeviceUtilsTest, PlatformFollowsTheSystemTheBuildAnswersAs) {
  EXPECT_EQ(VeltUtils::GetPlatformType(), PlatformType::Android);
  device::Configure({.os = device::OsFamily::Ios});
  EXPECT_EQ(VeltUtils::GetPlatformType(), PlatformType::Apple);
  // Pins the numeric values, so inserting or reordering members ahead of these fails here.
  EXPECT_EQ(static_cast<int>(PlatformType::Editor), 0);
  EXPECT_EQ(static_cast<int>(PlatformType::Unknown), 3);
}

TEST_F(DeviceUtilsTest, DeviceIdIsTheDeviceLayersStableId) {
  const std::filesystem::path folder = testing_support::MakeTempFolder("quobble-utils");
  device::SetDataFolderOverride(folder);
  device::ForgetDeviceIdForTests();

  const std::string id = VeltUtils::GetDeviceId();
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(id, device::DeviceId());
  // Drops the remembered id, so the next call has to find the same one in the data folder.
  device::ForgetDeviceIdForTests();
  EXPECT_EQ(VeltUtils::GetDeviceId(), id) << "read back from the install";

  // The override and the remembered id go before the folder is deleted, so later tests do not
  // inherit either. The checks above are EXPECTs, which let this cleanup run even when one fails.
  device::SetDataFolderOverride({});
  device::ForgetDeviceIdForTests();
  std::filesystem::remove_all(folder);
}

TEST_F(DeviceUtilsTest, InternetMeansAnyNetworkPath) {
  using platform::net::Reachability;
  platform::net::ForceReachability(Reachability::NotReachable);
  EXPECT_FALSE(VeltUtils::HasInternetConnection());
  platform::net::ForceReachability(Reachability::ViaCarrier);
  EXPECT_TRUE(VeltUtils::HasInternetConnection());
  platform::net::ForceReachability(Reachability::ViaLocalNetwork);
  EXPECT_TRUE(VeltUtils::HasInternetConnection());
}

}  // namespace
