// The runner over a scripted engine: which records pass, fail and are
// skipped, what it reports for a failure, hash comparison, sort modes in
// the runner, labels, halt, and the skip list.
#include "tools/slt_runner/slt_runner.h"

#include "tests/tools/slt_runner/fake_slt_engine.h"

#include <gtest/gtest.h>

#include <sstream>

namespace slt {
namespace {

using testing::FakeSltEngine;

struct RunnerFixture : ::testing::Test {
    FakeSltEngine engine;
    SltSkipList skipList;
    std::ostringstream log;

    SltCounts Run(const std::string& text, const std::string& path = "dir/case.test") {
        SltRunner runner(engine, skipList, log);
        return runner.RunText(path, text);
    }
    void ExpectCounts(const SltCounts& c, int64_t passed, int64_t failed, int64_t skipped) {
        EXPECT_EQ(c.passed, passed);
        EXPECT_EQ(c.failed, failed);
        EXPECT_EQ(c.skipped, skipped);
    }
};

TEST_F(RunnerFixture, StatementsPassWhenTheOutcomeMatches) {
    engine.failing = {"BAD"};
    const SltCounts c = Run(
        "statement ok\nGOOD\n\n"
        "statement ok\nBAD\n\n"
        "statement error\nBAD\n\n"
        "statement error\nGOOD\n");
    ExpectCounts(c, 2, 2, 0);
    EXPECT_NE(log.str().find("dir/case.test:4: statement failed: no such table\n    BAD"), std::string::npos)
        << log.str();
    EXPECT_NE(log.str().find("dir/case.test:10: statement succeeded but an error was expected"), std::string::npos)
        << log.str();
}

TEST_F(RunnerFixture, QueriesCompareFormattedValues) {
    engine.answers["SELECT a, b"] = {{SltValue::Int(1), SltValue::Text("")}, {SltValue::Null(), SltValue::Real(2)}};
    const SltCounts c = Run(
        "query IT nosort\nSELECT a, b\n----\n1\n(empty)\nNULL\n2.000\n\n"  // value per line
        "query IT nosort\nSELECT a, b\n----\n1 (empty)\nNULL 2.000\n\n"    // row per line
        "query IT nosort\nSELECT a, b\n----\n1\n(empty)\nNULL\n2\n\n"      // wrong value
        "query IT nosort\nSELECT a, b\n----\n1\n(empty)\n\n"               // too few values
        "query ITI nosort\nSELECT a, b\n----\n1\n\n"                       // wrong column count
        "query I nosort\nSELECT unknown\n----\n1\n");                     // engine error
    ExpectCounts(c, 2, 4, 0);
    const std::string report = log.str();
    EXPECT_NE(report.find("dir/case.test:15: wrong result\n    SELECT a, b\n  expected:\n    1\n    (empty)\n    "
                          "NULL\n    2\n  got:\n    1\n    (empty)\n    NULL\n    2.000\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("dir/case.test:29: query returned 2 columns, expected 3"), std::string::npos) << report;
    EXPECT_NE(report.find("dir/case.test:34: query failed: cannot run query"), std::string::npos) << report;
}

TEST_F(RunnerFixture, AQueryWithoutExpectedValuesMustReturnNoRows) {
    engine.answers["EMPTY"] = {};
    engine.answers["ONE"] = {{SltValue::Int(1)}};
    ExpectCounts(Run("query I nosort\nEMPTY\n\nquery I nosort\nONE\n"), 1, 1, 0);
}

TEST_F(RunnerFixture, HashedResultsCompareCountAndDigest) {
    engine.answers["Q"] = {{SltValue::Int(3)}, {SltValue::Int(1)}, {SltValue::Int(2)}};
    // printf '1\n2\n3\n' | md5sum
    const SltCounts c = Run(
        "hash-threshold 2\n\n"
        "query I rowsort\nQ\n----\n3 values hashing to c0710d6b4f15dfa88f600b0e6b624077\n\n"
        "query I nosort\nQ\n----\n3 values hashing to c0710d6b4f15dfa88f600b0e6b624077\n\n"  // order matters
        "query I rowsort\nQ\n----\n4 values hashing to c0710d6b4f15dfa88f600b0e6b624077\n\n"
        "query I valuesort\nQ\n----\n1\n2\n3\n");  // values listed above the threshold still compare
    ExpectCounts(c, 2, 2, 0);
    // Above the threshold a wrong result is shown as its hash.
    EXPECT_NE(log.str().find("  got:\n    3 values hashing to"), std::string::npos) << log.str();
}

TEST_F(RunnerFixture, SortModesApplyBeforeComparing) {
    engine.answers["Q"] = {{SltValue::Int(2), SltValue::Int(1)}, {SltValue::Int(1), SltValue::Int(9)}};
    const SltCounts c = Run(
        "query II rowsort\nQ\n----\n1\n9\n2\n1\n\n"
        "query II valuesort\nQ\n----\n1\n1\n2\n9\n\n"
        "query II nosort\nQ\n----\n2\n1\n1\n9\n\n"
        "query II nosort\nQ\n----\n1\n9\n2\n1\n");
    ExpectCounts(c, 3, 1, 0);
}

TEST_F(RunnerFixture, RecordsWithOneLabelMustAgree) {
    engine.answers["A"] = {{SltValue::Int(1)}};
    engine.answers["B"] = {{SltValue::Int(2)}};
    const SltCounts c = Run(
        "query I nosort label-x\nA\n----\n1\n\n"
        "query I nosort label-x\nA\n----\n1\n\n"
        "query I nosort label-x\nB\n\n");
    // The third has no expected values but returns a row: wrong, whatever the label.
    ExpectCounts(c, 2, 1, 0);
    engine.answers["D"] = {{SltValue::Int(5)}};
    log.str("");
    const SltCounts d = Run(
        "query I nosort label-y\nD\n----\n5\n\n"
        "query I nosort label-y\nB\n----\n2\n");
    ExpectCounts(d, 1, 1, 0);
    EXPECT_NE(log.str().find("values differ from earlier records labelled label-y"), std::string::npos);
}

TEST_F(RunnerFixture, OtherEnginesRecordsAreSkippedAndHaltStops) {
    engine.answers["Q"] = {{SltValue::Int(1)}};
    const SltCounts c = Run(
        "skipif quillory\nstatement ok\nNOT RUN 1\n\n"
        "onlyif sqlite\nquery I nosort\nNOT RUN 2\n----\n1\n\n"
        "onlyif quillory\nquery I nosort\nQ\n----\n1\n\n"
        "onlyif sqlite\nhalt\n\n"
        "statement ok\nRUN\n\n"
        "halt\n\n"
        "statement ok\nAFTER HALT\n");
    ExpectCounts(c, 2, 0, 2);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"Q", "RUN"}));
}

TEST_F(RunnerFixture, UnknownRecordsFail) {
    ExpectCounts(Run("loop i 0 10\n\nstatement ok\nX\n"), 1, 1, 0);
    EXPECT_NE(log.str().find("dir/case.test:1: unknown record: loop i 0 10"), std::string::npos);
}

TEST_F(RunnerFixture, SkipListedRecordsAreNotRun) {
    skipList = SltSkipList::Parse(
        "# file line reason\n"
        "case.test 4 needs a feature this engine leaves out by design\n"
        "other.test 1 another file\n");
    engine.failing = {"BAD"};
    const SltCounts c = Run("statement ok\nGOOD\n\nstatement ok\nBAD\n\nstatement ok\nBAD\n");
    ExpectCounts(c, 1, 1, 1);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"GOOD", "BAD"}));
}

TEST_F(RunnerFixture, AFileThatCannotBeReadFails) {
    SltRunner runner(engine, skipList, log);
    ExpectCounts(runner.RunFile(::testing::TempDir() + "/no-such-dir/none.test"), 0, 1, 0);
}

TEST(SltSkipList, ParsesEntriesAndMatchesTrailingPathParts) {
    std::vector<std::string> errors;
    const SltSkipList list = SltSkipList::Parse(
        "\n# comment\n"
        "select1.test 120 reason with several words\n"
        "sql/select2.test\t7\tno reason given twice\n"
        "select3.test notanumber oops\n"
        "lonely.test\n",
        &errors);
    ASSERT_EQ(list.Entries().size(), 2u);
    EXPECT_EQ(list.Entries()[0].reason, "reason with several words");
    EXPECT_EQ(errors, (std::vector<std::string>{"5: select3.test notanumber oops", "6: lonely.test"}));

    EXPECT_NE(list.Find("select1.test", 120), nullptr);
    EXPECT_NE(list.Find("tests/sql/sqllogictest/select1.test", 120), nullptr);
    EXPECT_EQ(list.Find("tests/xselect1.test", 120), nullptr);
    EXPECT_EQ(list.Find("select1.test", 121), nullptr);
    EXPECT_NE(list.Find("tests/sql/select2.test", 7), nullptr);
    EXPECT_EQ(list.Find("select2.test", 7), nullptr);
}

} // namespace
} // namespace slt
