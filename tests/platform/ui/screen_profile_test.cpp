// The screen profile: a fixed profile wins over the probe, the probe over
// the defaults.
#include "platform/ui/screen_profile.h"

#include <gtest/gtest.h>

#include <tuple>

namespace platform::ui {
namespace {

std::tuple<int32_t, int32_t, int32_t, bool> Fields(const ScreenProfile& p) {
    return {p.Width, p.Height, p.PixelsPerInch, p.TrueColor};
}

ScreenProfile SmallPaletteScreen() { return ScreenProfile{800, 600, 120, false}; }

TEST(ScreenProfile, FixedProfileThenProbeThenDefaults) {
    const ScreenProfile defaults{1024, 768, 96, true};
    EXPECT_EQ(Fields(CurrentScreenProfile()), Fields(defaults));

    SetScreenProbe(&SmallPaletteScreen);
    EXPECT_EQ(Fields(CurrentScreenProfile()), Fields(SmallPaletteScreen()));

    const ScreenProfile fixed{1920, 1080, 144, true};
    SetScreenProfile(fixed);
    EXPECT_EQ(Fields(CurrentScreenProfile()), Fields(fixed));

    SetScreenProfile(std::nullopt);
    EXPECT_EQ(Fields(CurrentScreenProfile()), Fields(SmallPaletteScreen()));

    SetScreenProbe(nullptr);
    EXPECT_EQ(Fields(CurrentScreenProfile()), Fields(defaults));
}

} // namespace
} // namespace platform::ui
