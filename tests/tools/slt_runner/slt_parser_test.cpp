// Reading sqllogictest text into records: every record kind, conditions,
// comments, multi-line SQL, expected values and hash lines, and lines the
// parser does not know.
#include "tools/slt_runner/slt_record.h"

#include <gtest/gtest.h>

namespace slt {
namespace {

TEST(SltParser, ReadsEveryRecordKind) {
    const char* text =
        "# a comment\n"
        "statement ok\n"
        "CREATE TABLE t1(a INTEGER,\n"
        "  b INTEGER)\n"
        "\n"
        "statement error\n"
        "DROP TABLE nothing\n"
        "\n"
        "hash-threshold 8\n"
        "\n"
        "skipif mysql\n"
        "onlyif quillory\n"
        "query IT rowsort label-1\n"
        "SELECT a,\n"
        " b FROM t1\n"
        "----\n"
        "1\n"
        "x y\n"
        "\n"
        "query I valuesort\n"
        "SELECT a FROM t1\n"
        "----\n"
        "30 values hashing to 3c13dee48d9356ae19af2515e05e6b54\n"
        "\n"
        "query R nosort\n"
        "SELECT 1\n"
        "\n"
        "halt\n";
    const std::vector<SltRecord> r = ParseSltText(text);
    ASSERT_EQ(r.size(), 7u);

    EXPECT_EQ(r[0].kind, SltRecord::Kind::Statement);
    EXPECT_EQ(r[0].line, 2);
    EXPECT_FALSE(r[0].expectError);
    EXPECT_EQ(r[0].sql, "CREATE TABLE t1(a INTEGER,\n  b INTEGER)");

    EXPECT_EQ(r[1].kind, SltRecord::Kind::Statement);
    EXPECT_TRUE(r[1].expectError);

    EXPECT_EQ(r[2].kind, SltRecord::Kind::HashThreshold);
    EXPECT_EQ(r[2].threshold, 8);

    EXPECT_EQ(r[3].kind, SltRecord::Kind::Query);
    EXPECT_EQ(r[3].line, 13);  // the query line, after its conditions
    ASSERT_EQ(r[3].conditions.size(), 2u);
    EXPECT_FALSE(r[3].conditions[0].onlyIf);
    EXPECT_EQ(r[3].conditions[0].engine, "mysql");
    EXPECT_TRUE(r[3].conditions[1].onlyIf);
    EXPECT_EQ(r[3].types, "IT");
    EXPECT_EQ(r[3].sortMode, SltSortMode::RowSort);
    EXPECT_EQ(r[3].label, "label-1");
    EXPECT_EQ(r[3].sql, "SELECT a,\n b FROM t1");
    EXPECT_TRUE(r[3].hasResult);
    EXPECT_EQ(r[3].expected, (std::vector<std::string>{"1", "x y"}));
    EXPECT_FALSE(r[3].expectedIsHash);

    EXPECT_EQ(r[4].sortMode, SltSortMode::ValueSort);
    EXPECT_TRUE(r[4].expectedIsHash);
    EXPECT_EQ(r[4].hashValueCount, 30);
    EXPECT_EQ(r[4].hash, "3c13dee48d9356ae19af2515e05e6b54");
    EXPECT_TRUE(r[4].expected.empty());

    EXPECT_EQ(r[5].kind, SltRecord::Kind::Query);
    EXPECT_EQ(r[5].sortMode, SltSortMode::NoSort);
    EXPECT_FALSE(r[5].hasResult);
    EXPECT_EQ(r[6].kind, SltRecord::Kind::Halt);
}

TEST(SltParser, WindowsLineEndsAndAMissingFinalNewline) {
    const std::vector<SltRecord> r = ParseSltText("query I nosort\r\nSELECT 1\r\n----\r\n1");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].sql, "SELECT 1");
    EXPECT_EQ(r[0].expected, std::vector<std::string>{"1"});
}

TEST(SltParser, UnknownLinesBecomeUnknownRecords) {
    const std::vector<SltRecord> r =
        ParseSltText("statement maybe\nSELECT 1\n\nquery I sideways\nSELECT 1\n----\n1\n\nloop i 1 3\n");
    ASSERT_EQ(r.size(), 3u);
    for (const SltRecord& record : r) EXPECT_EQ(record.kind, SltRecord::Kind::Unknown) << record.text;
    EXPECT_EQ(r[0].text, "statement maybe");
    EXPECT_EQ(r[2].line, 9);
}

TEST(SltParser, ConditionsChooseTheEngine) {
    struct Case {
        const char* conditions;
        bool runs;
    };
    const Case cases[] = {
        {"", true},
        {"skipif quillory\n", false},
        {"skipif QUILLORY\n", false},
        {"skipif sqlite\n", true},
        {"onlyif quillory\n", true},
        {"onlyif sqlite\n", false},
        {"onlyif mssql\nonlyif quillory\n", false},
        {"skipif mysql\nskipif postgresql\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conditions);
        const std::vector<SltRecord> r = ParseSltText(std::string(c.conditions) + "statement ok\nSELECT 1\n");
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(RecordRunsOn(r[0], "quillory"), c.runs);
    }
}

} // namespace
} // namespace slt
