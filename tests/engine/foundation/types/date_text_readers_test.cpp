// Tests of the strict date and time text readers.
#include "engine/foundation/types/date_text_readers.h"

#include "platform/base/exception.h"
#include "platform/datetime/date_time.h"

#include <gtest/gtest.h>

#include <string>

namespace zod {
namespace date_text_readers_test {
namespace {

// The position moves past the run of digits and one more character whether or not the group is
// accepted, so it may end beyond the text. The value is written only on success.
TEST(ReadDigitGroup, CountsDigitsAndSkipsOneSeparator) {
    struct Case {
        std::string text;
        std::size_t pos;
        int count;
        bool ok;
        int32_t value;       // when ok
        std::size_t newPos;  // always
    };
    // The new position is pos + digits found + 1. From 5 in "2024-1-15" one digit is found, so the
    // group of two fails and the position becomes 5 + 1 + 1 = 7. From 8 in "2024-01-15" it becomes
    // 8 + 2 + 1 = 11, past the 10 characters. A count of 0 succeeds with value 0 where no digit
    // stands.
    const Case cases[] = {
        {"2024-01-15", 0, 4, true, 2024, 5},
        {"2024-01-15", 5, 2, true, 1, 8},
        {"2024-01-15", 8, 2, true, 15, 11},
        {"2024-01-15", 8, 3, false, 0, 11},
        {"2024-1-15", 5, 2, false, 0, 7},
        {"20240115", 0, 4, false, 0, 9},       // the whole run of digits counts
        {"12::34", 0, 2, true, 12, 3},         // exactly one separator is skipped
        {"12::34", 3, 2, false, 0, 4},
        {"", 0, 2, false, 0, 1},
        {"ab", 0, 0, true, 0, 1},
        {"07", 5, 2, false, 0, 6},             // a position past the end reads nothing
        {"0009", 0, 4, true, 9, 5},
        {std::string(100, '9'), 0, 4, false, 0, 101}, // a long run does not overflow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " @" + std::to_string(c.pos));
        // A marker that no case expects, so a value written by a failing call would show up below.
        int32_t value = -7;
        std::size_t pos = c.pos;
        EXPECT_EQ(ReadDigitGroup(c.text, c.count, value, pos), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : -7);
        EXPECT_EQ(pos, c.newPos);
    }
}

// Filled by position in the cases, so the fields must keep this order.
struct Parsed {
    int year, month, day, hour, minute, second;
};

// Splits a value for comparison; a time without a date gives 1899-12-30, day 0. Milliseconds are
// not compared.
Parsed Decode(platform::TDateTime value) {
    Parsed p{};
    int msec = 0;
    platform::DecodeDate(value, p.year, p.month, p.day);
    platform::DecodeTime(value, p.hour, p.minute, p.second, msec);
    return p;
}

enum class Reader { Date, Time, DateTime };

// Lets one table of cases drive the three readers; the result and the effect on `value` are those
// of the reader called.
bool Read(Reader reader, const std::string& text, platform::TDateTime& value) {
    switch (reader) {
    case Reader::Date:
        return TryParseDate(text, value);
    case Reader::Time:
        return TryParseTime(text, value);
    case Reader::DateTime:
        return TryParseDateTime(text, value);
    }
    // Not reached for the three enumerators; it gives the function a result on the path after the
    // switch.
    return false;
}

// Digit counts are strict, but the separators are not tied to one character: "-", "/" and "." all
// pass between date groups, and "00-00-00" is a valid time.
TEST(TryParseDateText, AcceptsOnlyTheExactShape) {
    struct Case {
        Reader reader;
        std::string text;
        bool ok;
        Parsed expected; // when ok
    };
    // One character may follow the last group because reading that group steps over one: in
    // "2024-01-15Z" the position ends at 11, the length of the text, while "2024-01-15ZZ" has 12
    // characters and is rejected.
    const Case cases[] = {
        {Reader::Date, "2024-01-15", true, {2024, 1, 15, 0, 0, 0}},
        {Reader::Date, "2024/01/15", true, {2024, 1, 15, 0, 0, 0}},
        {Reader::Date, "2024.12.31", true, {2024, 12, 31, 0, 0, 0}},
        {Reader::Date, "2024-01-15Z", true, {2024, 1, 15, 0, 0, 0}}, // one further character
        {Reader::Date, "2024-01-15ZZ", false, {}},                 // two further characters
        {Reader::Date, "2024-01-15 12:30:00", false, {}},
        {Reader::Date, "20240115", false, {}},
        {Reader::Date, "2024-1-15", false, {}},
        {Reader::Date, "24-01-15", false, {}},
        {Reader::Date, "2024-01-", false, {}},
        {Reader::Date, "", false, {}},
        {Reader::Date, " 2024-01-15", false, {}},
        {Reader::Time, "12:30:45", true, {1899, 12, 30, 12, 30, 45}},
        {Reader::Time, "00-00-00", true, {1899, 12, 30, 0, 0, 0}},
        {Reader::Time, "23:59:59.", true, {1899, 12, 30, 23, 59, 59}},
        {Reader::Time, "23:59:59.000", false, {}},
        {Reader::Time, "1:30:00", false, {}},
        {Reader::Time, "12:30", false, {}},
        {Reader::DateTime, "2024-01-15 12:30:00", true, {2024, 1, 15, 12, 30, 0}},
        {Reader::DateTime, "2024-01-15T12:30:00Z", true, {2024, 1, 15, 12, 30, 0}},
        {Reader::DateTime, "1800-01-01 12:00:00", true, {1800, 1, 1, 12, 0, 0}}, // before 1899-12-30
        {Reader::DateTime, "0001-01-01 06:00:00", true, {1, 1, 1, 6, 0, 0}},
        {Reader::DateTime, "2024-01-15", false, {}},
        {Reader::DateTime, "2024-01-15 12:30:00.5", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A rejected text must leave the caller's value as it was, which this unlikely number
        // makes visible.
        platform::TDateTime value = -12345.0;
        ASSERT_EQ(Read(c.reader, c.text, value), c.ok);
        if (!c.ok) {
            EXPECT_EQ(value, -12345.0);
            // Rejected rows carry an empty `expected`, so there is nothing to decode.
            continue;
        }
        const Parsed p = Decode(value);
        EXPECT_EQ(p.year, c.expected.year);
        EXPECT_EQ(p.month, c.expected.month);
        EXPECT_EQ(p.day, c.expected.day);
        EXPECT_EQ(p.hour, c.expected.hour);
        EXPECT_EQ(p.minute, c.expected.minute);
        EXPECT_EQ(p.second, c.expected.second);
    }
}

// A wrong shape returns false, but a right shape with an impossible date or time throws, so
// callers must handle both. Year 0000 throws, while 0001 is accepted above.
TEST(TryParseDateText, ImpossibleDatesInWellFormedTextRaise) {
    struct Case {
        Reader reader;
        std::string text;
    };
    const Case cases[] = {
        {Reader::Date, "2024-13-01"},          {Reader::Date, "2023-02-29"},
        {Reader::Date, "0000-01-01"},          {Reader::Time, "24:00:00"},
        {Reader::Time, "12:60:00"},            {Reader::DateTime, "2024-01-32 00:00:00"},
        {Reader::DateTime, "2024-01-01 12:00:61"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::TDateTime value = 0;
        EXPECT_THROW(Read(c.reader, c.text, value), platform::EConvertError);
    }
}

} // namespace
} // namespace date_text_readers_test
} // namespace zod
