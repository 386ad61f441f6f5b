// The fixed screen probe: the defaults of ScreenProfile until told another.
#include "platform/ui/screen_profile.h"

#include <gtest/gtest.h>

#include <tuple>

namespace platform::ui {
namespace {

std::tuple<int32_t, int32_t, int32_t, bool> Fields(const ScreenProfile& p) {
    return {p.Width, p.Height, p.PixelsPerInch, p.TrueColor};
}

TEST(FixedScreenProbe, AnswersTheDefaultsThenWhatItWasTold) {
    FixedScreenProbe probe;
    EXPECT_EQ(Fields(probe.Primary()), Fields(ScreenProfile{1024, 768, 96, true}));
    const ScreenProfile small{800, 600, 120, false};
    probe.Set(small);
    EXPECT_EQ(Fields(probe.Primary()), Fields(small));
    EXPECT_EQ(Fields(FixedScreenProbe(small).Primary()), Fields(small));
}

} // namespace
} // namespace platform::ui
