// Tests of packed DOS date-times: the bit layout against values worked out
// by hand, the refusal of impossible fields, the clamping of moments
// outside 1980..2107, and the modification time read from and set on a
// file in local time.
#include "platform/files/dos_file_time.h"

#include "platform/files/file_errors.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>

namespace platform {
namespace {

TEST(DosFileTimeTest, PacksFieldsIntoTheirBits) {
    const struct {
        DosDateTimeFields fields;
        uint32_t packed;
    } cases[] = {
        // date: (44 << 9) | (3 << 5) | 15 = 0x586F; time: (13 << 11) | (45 << 5) | 15 = 0x6DAF
        {{2024, 3, 15, 13, 45, 30}, 0x586F6DAFu},
        {{1980, 1, 1, 0, 0, 0}, 0x00210000u},
        {{2107, 12, 31, 23, 59, 58}, 0xFF9FBF7Du},
        // 2044 sets the highest bit: the value is negative as an int32.
        {{2044, 2, 29, 12, 0, 2}, 0x805D6001u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<uint32_t>(PackDosDateTime(c.fields)), c.packed) << c.fields.Year;
        const auto back = UnpackDosDateTime(static_cast<int32_t>(c.packed));
        ASSERT_TRUE(back.has_value()) << c.fields.Year;
        EXPECT_EQ(*back, c.fields);
    }
}

TEST(DosFileTimeTest, OddSecondsRoundDownAndOutOfRangeMomentsClamp) {
    EXPECT_EQ(PackDosDateTime({2024, 3, 15, 13, 45, 31}), PackDosDateTime({2024, 3, 15, 13, 45, 30}));
    EXPECT_EQ(PackDosDateTime({1979, 12, 31, 23, 59, 59}), PackDosDateTime({1980, 1, 1, 0, 0, 0}));
    EXPECT_EQ(PackDosDateTime({2200, 6, 1, 0, 0, 0}), PackDosDateTime({2107, 12, 31, 23, 59, 58}));
}

TEST(DosFileTimeTest, ImpossibleFieldsAreRefused) {
    const uint32_t cases[] = {
        0x00000000u,                          // month 0, day 0
        (1u << 21) | (0u << 16),              // 1980-01-00
        (13u << 21) | (1u << 16),             // month 13
        (2u << 21) | (30u << 16),             // 1980-02-30
        (43u << 25) | (2u << 21) | (29u << 16), // 2023-02-29
        (1u << 21) | (1u << 16) | (24u << 11),  // hour 24
        (1u << 21) | (1u << 16) | (60u << 5),   // minute 60
        (1u << 21) | (1u << 16) | 30u,          // second 60
        0xFFFFFFFFu,
    };
    for (const uint32_t packed : cases) {
        EXPECT_FALSE(UnpackDosDateTime(static_cast<int32_t>(packed)).has_value()) << std::hex << packed;
        EXPECT_FALSE(TimePointFromDosDateTime(static_cast<int32_t>(packed)).has_value()) << std::hex << packed;
    }
    EXPECT_TRUE(UnpackDosDateTime(static_cast<int32_t>((44u << 25) | (2u << 21) | (29u << 16))).has_value());
}

// Local time both ways: a moment goes to its packed value and back to the
// same moment (to the even second below), whatever the zone.
TEST(DosFileTimeTest, TimePointsRoundTripThroughLocalTime) {
    using namespace std::chrono;
    const system_clock::time_point moments[] = {
        sys_days{2024y / March / 15} + 13h + 45min + 30s,
        sys_days{2024y / July / 4} + 23h + 59min + 59s,
        sys_days{1999y / December / 31} + 12h,
    };
    for (const auto moment : moments) {
        const int32_t packed = DosDateTimeFromTimePoint(moment + 400ms);
        const auto back = TimePointFromDosDateTime(packed);
        ASSERT_TRUE(back.has_value());
        const auto expected = moment - seconds(duration_cast<seconds>(moment.time_since_epoch()).count() % 2);
        EXPECT_EQ(*back, expected);
    }
}

TEST(DosFileTimeTest, FileStampIsSetAndReadInLocalTime) {
    testing::TempDir folder;
    const std::string path = folder.File("ra2024.zod");
    std::ofstream(path) << "data";
    const int32_t packed = PackDosDateTime({2024, 3, 15, 13, 45, 30});
    SetFileDosDateTime(path, packed);
    EXPECT_EQ(FileDosDateTime(path), packed);
    FileHandle handle = FileHandle::Open(path, fmOpenRead);
    EXPECT_EQ(FileDosDateTime(handle), packed);
    EXPECT_EQ(std::chrono::system_clock::to_time_t(*TimePointFromDosDateTime(packed)),
              [&] {
                  std::tm local{};
                  local.tm_year = 124;
                  local.tm_mon = 2;
                  local.tm_mday = 15;
                  local.tm_hour = 13;
                  local.tm_min = 45;
                  local.tm_sec = 30;
                  local.tm_isdst = -1;
                  return std::mktime(&local);
              }());
}

TEST(DosFileTimeTest, MissingFilesAndFoldersHaveNoStamp) {
    testing::TempDir folder;
    EXPECT_EQ(FileDosDateTime(folder.File("missing")), -1);
    EXPECT_EQ(FileDosDateTime(folder.Path().string()), -1);
    EXPECT_THROW(SetFileDosDateTime(folder.File("missing"), PackDosDateTime({})), EInOutError);
    std::ofstream(folder.File("a")) << "a";
    EXPECT_THROW(SetFileDosDateTime(folder.File("a"), 0), EInOutError);
}

} // namespace
} // namespace platform
