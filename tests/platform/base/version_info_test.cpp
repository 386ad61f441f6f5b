// The program's version data: the build's stamp, a test's replacement, no
// data at all, and the way back to the stamp.
#include "platform/base/version_info.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(VersionInfo, AnswersTheStampUntilReplacedAndAgainAfterReset) {
    ResetProgramVersionInfo();
    const auto stamped = ProgramVersionInfo();
    ASSERT_TRUE(stamped.has_value());
    EXPECT_EQ(stamped->ProductVersion, "24.00");
    EXPECT_EQ(stamped->ServicePack, "");
    EXPECT_EQ(stamped->LegalCopyright, "Copyright (C) 2026 Quillory");

    SetProgramVersionInfo(VersionInfo{"33.00", "D", "(c)"});
    const auto replaced = ProgramVersionInfo();
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(replaced->ProductVersion, "33.00");
    EXPECT_EQ(replaced->ServicePack, "D");
    EXPECT_EQ(replaced->LegalCopyright, "(c)");

    SetProgramVersionInfo(std::nullopt);
    EXPECT_FALSE(ProgramVersionInfo().has_value());

    ResetProgramVersionInfo();
    ASSERT_TRUE(ProgramVersionInfo().has_value());
    EXPECT_EQ(ProgramVersionInfo()->ProductVersion, "24.00");
}

} // namespace
} // namespace platform
