// Formatting values by column type, the sort modes, and the MD5 of a value
// list against digests worked out independently (md5sum of the same bytes).
#include "tools/slt_runner/slt_values.h"

#include <gtest/gtest.h>

namespace slt {
namespace {

TEST(SltValues, FormatsByColumnType) {
    struct Case {
        SltValue value;
        char type;
        const char* text;
    };
    const Case cases[] = {
        {SltValue::Int(42), 'I', "42"},
        {SltValue::Int(-7), 'I', "-7"},
        {SltValue::Real(2.9), 'I', "2"},
        {SltValue::Real(-2.9), 'I', "-2"},
        {SltValue::Text("12abc"), 'I', "12"},
        {SltValue::Text("abc"), 'I', "0"},
        {SltValue::Real(1.0 / 3), 'R', "0.333"},
        {SltValue::Real(-2.5), 'R', "-2.500"},
        {SltValue::Int(5), 'R', "5.000"},
        {SltValue::Text("hello world"), 'T', "hello world"},
        {SltValue::Text(""), 'T', "(empty)"},
        {SltValue::Text("a\tb\x01\x7f"), 'T', "a@b@@"},
        {SltValue::Int(3), 'T', "3"},
        {SltValue::Null(), 'I', "NULL"},
        {SltValue::Null(), 'R', "NULL"},
        {SltValue::Null(), 'T', "NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatSltValue(c.value, c.type), c.text);
    }
}

TEST(SltValues, SortModes) {
    const std::vector<SltRow> rows = {
        {SltValue::Int(3), SltValue::Text("b")},
        {SltValue::Int(10), SltValue::Text("a")},
        {SltValue::Int(3), SltValue::Text("a")},
    };
    EXPECT_EQ(FormatSltResult(rows, "IT", SltSortMode::NoSort),
              (std::vector<std::string>{"3", "b", "10", "a", "3", "a"}));
    // Rows compare as text, column by column: "10" < "3".
    EXPECT_EQ(FormatSltResult(rows, "IT", SltSortMode::RowSort),
              (std::vector<std::string>{"10", "a", "3", "a", "3", "b"}));
    EXPECT_EQ(FormatSltResult(rows, "IT", SltSortMode::ValueSort),
              (std::vector<std::string>{"10", "3", "3", "a", "a", "b"}));
}

TEST(SltValues, HashesEachValueFollowedByANewline) {
    // printf '' | md5sum; printf '1\n' | md5sum; printf '1\n2\nNULL\n' | md5sum
    EXPECT_EQ(HashSltValues({}), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(HashSltValues({"1"}), "b026324c6904b2a9cb4b88d6d61c81d1");
    EXPECT_EQ(HashSltValues({"1", "2", "NULL"}), "947ac7611a144a747fd1ba4cb9205642");
}

} // namespace
} // namespace slt
