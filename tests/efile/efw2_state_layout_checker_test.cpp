// Tests of the state wage-file checker: the state delta tables laid over
// the federal one cover every record exactly, each hand-worked state file
// passes with its inputs, and a table of ways to break those files (a
// wrong field, a record the state leaves out, a wrong terminator or
// length) is caught with the problem that names the record and field.
#include "tests/efile/efw2_layout_checker.h"
#include "tests/efile/efw2_state_golden_inputs.h"
#include "tests/efile/efw2_state_layout.h"
#include "tests/efile/ssa_checker_test_support.h"
#include "tests/efile/ssa_layout_table.h"
#include "tests/efile/ssa_record_comparer.h"

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace efile::testing::efw2_state_checker_test {
namespace {

// Runs the layout and file checkers over good and deliberately damaged state files. The layout
// tests look at the overlaid tables themselves, once with a small made-up base whose result can be
// worked out by hand. The file tests read a golden file into a string, change a few bytes at a
// record and position that StateRecordOffset turns into a byte offset, and look for one wanted
// problem in the checker's answer. CheckEfw2File compares with the inputs as well,
// CheckEfw2Structure has the bytes alone.
std::string StateGoldenBytes(const std::string& state) { return ReadSsaTestFile(Efw2StateGoldenPath(state)); }

// Where record `record` (1-based) of a state file starts: Alabama's
// records have no CR LF.
std::size_t StateRecordOffset(const std::string& state, int record) {
    // Record 2 starts at 512 for Alabama and at 514 elsewhere. This holds for Kansas and
    // Pennsylvania too: the CR LF they lack comes after the last record, so no start moves.
    const std::size_t stride = state == "AL" ? 512 : 514;
    return static_cast<std::size_t>(record - 1) * stride;
}

TEST(Efw2StateLayouts, EveryTabledStateCoversEachRecordExactly) {
    const auto states = Efw2TabledStates();
    // The order counts: it is the order in which the states first appear in the delta table.
    EXPECT_EQ(states, (std::vector<std::string>{"AL", "CO", "NJ", "KS", "IN", "PA", "MD"}));
    for (const auto& state : states) {
        const auto problems = CheckSsaLayoutConsistency(Efw2StateLayout(state));
        std::string text;
        // Joined into one text so that a failure shows all gaps and overlaps of the state at once.
        for (const auto& problem : problems) text += problem + "\n";
        EXPECT_TRUE(problems.empty()) << state << ":\n" << text;
    }
}

TEST(Efw2StateLayouts, RecordsLeftOutAndTerminatorsFollowTheState) {
    struct Case {
        const char* state;
        // In the order of the table's omit lines, since the vectors are compared element by
        // element.
        std::vector<std::string> omitted;
        SsaTerminators terminators;
    };
    const std::vector<Case> cases{
        {"AL", {"RA", "RE", "RW", "RO", "RU", "RT", "RF"}, SsaTerminators::None},
        {"CO", {"RW", "RO", "RU", "RT"}, SsaTerminators::All},
        {"NJ", {}, SsaTerminators::All},
        {"KS", {}, SsaTerminators::AllButLast},
        {"IN", {}, SsaTerminators::All},
        {"PA", {"RW", "RO", "RU", "RT"}, SsaTerminators::AllButLast},
        {"MD", {"RW", "RO", "RU", "RT", "RF"}, SsaTerminators::All},
    };
    for (const auto& c : cases) {
        const SsaLayout& layout = Efw2StateLayout(c.state);
        EXPECT_EQ(layout.omitted, c.omitted) << c.state;
        EXPECT_EQ(layout.terminators, c.terminators) << c.state;
    }
    // The result is thrown away; the point is that an unknown state raises an error instead of
    // getting the plain federal layout.
    EXPECT_THROW((void)Efw2StateLayout("ZZ"), std::runtime_error);
}

// A delta over part of a blank federal field keeps the rest blank; a delta
// over part of a written field drops that field (the table must then say
// what the rest holds, or the coverage check finds the gap).
TEST(Efw2StateLayouts, OverlayKeepsUncoveredBlanksAndDropsOverlappedFields) {
    SsaLayout base;
    base.name = "T";
    // The three base fields fill 1-2, 3-12 and 13-20, so the base has no gap before the deltas are
    // laid over it.
    base.recordLength = 20;
    base.roles = {"RA", "RE", "RW", "RO", "RS", "RT", "RU", "", "RF"};
    base.fields = {{"RS", 1, 2, SsaFill::Const, "\"RS\"", "-", 1},
                   {"RS", 3, 10, SsaFill::Blank, "-", "-", 2},
                   {"RS", 13, 8, SsaFill::Text, "Name", "-", 3}};
    // Both start with `omit` and `setsTerminators` false, which makes them field deltas.
    std::vector<Efw2StateDelta> deltas(2);
    deltas[0].state = deltas[1].state = "XX";
    // Falls on 6-7, inside the blank field; the next one falls on 15-16, inside the Name field.
    deltas[0].field = {"RS", 6, 2, SsaFill::Zeros, "-", "-", 1};
    deltas[1].field = {"RS", 15, 2, SsaFill::Text, "Other", "-", 2};
    const SsaLayout layout = OverlayEfw2StateDeltas(base, deltas, "XX");
    std::vector<std::pair<int, int>> spans;
    for (const auto& field : layout.fields) spans.emplace_back(field.position, field.width);
    // The blank 3-12 survives as 3-5 and 8-12 around the zeros at 6-7. Nothing of Name survives,
    // so 15-16 stands alone.
    EXPECT_EQ(spans, (std::vector<std::pair<int, int>>{{1, 2}, {3, 3}, {6, 2}, {8, 5}, {15, 2}}));
    const auto problems = CheckSsaLayoutConsistency(layout);
    // ASSERT, because the next line indexes the list and must not run when it is empty.
    ASSERT_EQ(problems.size(), 2u); // 13-14 and 17-20 are no longer said
    EXPECT_NE(problems[0].find("13-14"), std::string::npos) << problems[0];
    // Another state's deltas leave the base as it is.
    EXPECT_EQ(OverlayEfw2StateDeltas(base, deltas, "YY").fields.size(), base.fields.size());
}

// One overwritten total. `record` and `position` count from 1, and `text` has the full width of
// the field, so nothing after it shifts.
struct StateMutationOfTotals {
    std::string state;
    int record;
    int position;
    std::string text;
    SsaWantedProblem wanted;
};

TEST(Efw2StateChecker, EachGoldenFilePassesWithItsInputs) {
    struct Case {
        const char* state;
        std::size_t records;
        std::size_t size;
    };
    // The sizes follow the terminators: Alabama has bare 512-byte records, Kansas and Pennsylvania
    // end without CR LF (8 * 514 + 512 = 4624 and 5 * 514 + 512 = 3082), and the others end all
    // records with it.
    const std::vector<Case> cases{
        {"AL", 2, 2 * 512},     {"CO", 5, 5 * 514},      {"NJ", 10, 10 * 514},
        {"KS", 9, 8 * 514 + 512}, {"IN", 11, 11 * 514}, {"PA", 6, 5 * 514 + 512},
        {"MD", 5, 5 * 514},
    };
    for (const auto& c : cases) {
        const std::string bytes = StateGoldenBytes(c.state);
        EXPECT_EQ(bytes.size(), c.size) << c.state;
        const SsaRecords expected = Efw2StateGoldenRecords(c.state);
        EXPECT_EQ(expected.size(), c.records) << c.state;
        // Checked twice: here against the inputs, below from the bytes alone. Both must be silent,
        // or the damaged files further down would prove nothing.
        const auto problems = CheckEfw2File(c.state, bytes, expected);
        EXPECT_TRUE(problems.empty()) << c.state << ":\n" << SsaProblemsText(problems);
        const auto structure = CheckEfw2Structure(c.state, bytes);
        EXPECT_TRUE(structure.empty()) << c.state << ":\n" << SsaProblemsText(structure);
    }
}

// Without the inputs, the totals records are still held to the records of
// the file.
TEST(Efw2StateChecker, TotalsAreCheckedAgainstTheFileWithoutInputs) {
    // The wanted position is where the changed total starts. In Pennsylvania's RF the 15 digits at
    // 483 end at 497, just before the tax total at 498, so that neighbour keeps its value.
    const std::vector<StateMutationOfTotals> cases{
        {"IN", 10, 5, "0000000000003", {10, "RV", 5, "file total RSCount"}},
        {"IN", 10, 31, "0000000165000", {10, "RV", 31, "file total sum LocalTax"}},
        {"PA", 6, 483, "000000008200051", {6, "RF", 483, "file total sum StateWages"}},
        {"PA", 5, 26, "0000003", {5, "RV", 26, "file total RSCount"}},
        {"CO", 5, 8, "000000003", {5, "RF", 8, "file total FileRSCount"}},
        {"MD", 5, 161, "000000559002", {5, "RV", 161, "file total sum StateTax+LocalTax"}},
        {"NJ", 8, 145, "000000000500000", {8, "RT", 145, "file total sum CodeD"}},
    };
    for (const auto& c : cases) {
        // Read again for each case, so one change cannot leak into the next.
        std::string bytes = StateGoldenBytes(c.state);
        // Record 6, position 483 of Pennsylvania is byte 5 * 514 + 482 = 3052. Replacing as many
        // bytes as the text has keeps the file length, so the total is the one thing wrong.
        bytes.replace(StateRecordOffset(c.state, c.record) + static_cast<std::size_t>(c.position - 1),
                      c.text.size(), c.text);
        const auto problems = CheckEfw2Structure(c.state, bytes);
        EXPECT_TRUE(HasSsaProblem(problems, c.wanted)) << c.state << " " << c.position << ":\n"
                                                       << SsaProblemsText(problems);
    }
}

TEST(Efw2StateChecker, AnEmptyStateIsTheFederalChecker) {
    const std::string federal = ReadSsaTestFile(Efw2GoldenPath());
    // The same bytes and inputs go into both calls, so the state argument alone decides between
    // passing and failing.
    EXPECT_TRUE(CheckEfw2File("", federal, Efw2GoldenRecords()).empty());
    // The federal file is not a Kansas file: its Ohio line differs.
    EXPECT_FALSE(CheckEfw2File("KS", federal, Efw2GoldenRecords()).empty());
}

// A damaged file as a function on its bytes, since some cases insert or cut bytes and a record,
// position and text could not express that.
struct StateMutation {
    const char* name;
    const char* state;
    std::function<void(std::string&)> mutate;
    SsaWantedProblem wanted;
};

// Returns a change to be made later, so the arguments are captured by value; `state` is captured
// as a pointer and has to outlive the function, as a literal does. The text must fit in its
// record, or it would run into the next one. Colorado's record 3, position 287 is byte 2 * 514 +
// 286 = 1314.
std::function<void(std::string&)> PutAt(const char* state, int record, int position, std::string text) {
    return [=](std::string& bytes) {
        bytes.replace(StateRecordOffset(state, record) + static_cast<std::size_t>(position - 1), text.size(), text);
    };
}

// Applies each change to a new copy of its state's file and checks it against the unchanged
// inputs. The wanted problem has to be among those reported; further ones are allowed, since one
// change can upset a field and a total together.
TEST(Efw2StateChecker, MutationsOfTheGoldenFilesAreCaught) {
    // The wanted position is the start of the field, not the changed byte: Indiana's text at 217
    // is reported at 172, New Jersey's at 274 at 260. Two bytes put between Alabama's records make
    // 1026, no multiple of 512, which is a problem of the whole file (record 0); one byte cut from
    // the end belongs to record 2. Terminators are reported at 513, just past the data. A changed
    // record type is reported under the new type, as read from the bytes.
    const std::vector<StateMutation> cases{
        {"Alabama federal tax unplaced", "AL", PutAt("AL", 2, 298, "          "), {2, "RS", 298, "FederalTax"}},
        {"Alabama account not zero-filled", "AL", PutAt("AL", 1, 248, "123456    "), {1, "RS", 248, "StateAccountNumber"}},
        {"Alabama record with CR LF", "AL", [](std::string& b) { b.insert(512, "\r\n"); }, {0, "", 0, "length"}},
        {"Alabama record one short", "AL", [](std::string& b) { b.erase(1023, 1); }, {2, "RS", 0, "length"}},
        {"Alabama file holding an RE", "AL", PutAt("AL", 1, 1, "RE"), {1, "RE", 1, "left out"}},
        {"Colorado tax not rounded", "CO", PutAt("CO", 3, 287, "00000012350"), {3, "RS", 287, "StateTax"}},
        {"Colorado tax rounded up from 49 cents", "CO", PutAt("CO", 4, 287, "00000320100"), {4, "RS", 287, "StateTax"}},
        {"Colorado user id not zero-filled", "CO", PutAt("CO", 1, 12, "AB12    "), {1, "RA", 12, "UserId"}},
        {"Colorado submitter name kept", "CO", PutAt("CO", 1, 217, "TAX"), {1, "RA", 217, "zeros"}},
        {"Colorado RF count of no state records", "CO", PutAt("CO", 5, 8, "000000000"), {5, "RF", 8, "FileRSCount"}},
        {"Colorado RF without CR LF", "CO", [](std::string& b) { b.resize(b.size() - 2); }, {5, "RF", 513, "terminator"}},
        {"Colorado file holding an RW", "CO", PutAt("CO", 3, 1, "RW"), {3, "RW", 1, "left out"}},
        {"New Jersey P without a PP# line", "NJ", PutAt("NJ", 4, 338, "P"), {4, "RS", 338, ""}},
        {"New Jersey private plan lost", "NJ", PutAt("NJ", 7, 339, "    "), {7, "RS", 339, "Box14PrivatePlan"}},
        {"New Jersey code D flag lost", "NJ", PutAt("NJ", 4, 364, " "), {4, "RS", 364, ""}},
        {"New Jersey state FIPS at 274", "NJ", PutAt("NJ", 4, 274, "34"), {4, "RS", 260, "blank"}},
        {"New Jersey taxing entity", "NJ", PutAt("NJ", 7, 5, " "), {7, "RS", 5, ""}},
        {"Kansas KPER amount", "KS", PutAt("KS", 4, 338, "00000016000"), {4, "RS", 338, "Box14KPER"}},
        {"Kansas local type kept", "KS", PutAt("KS", 4, 308, "C"), {4, "RS", 308, "blank"}},
        {"Kansas RF with CR LF", "KS", [](std::string& b) { b += "\r\n"; }, {9, "RF", 513, "terminator"}},
        {"Indiana local type not from the name", "IN", PutAt("IN", 4, 306, "MA"), {4, "RS", 306, "LocalName"}},
        {"Indiana account tail", "IN", PutAt("IN", 7, 341, "123"), {7, "RS", 341, "StateAccountNumber"}},
        {"Indiana RV state count", "IN", PutAt("IN", 10, 5, "0000000000001"), {10, "RV", 5, "RSCount"}},
        {"Indiana RV local tax", "IN", PutAt("IN", 10, 31, "0000000101000"), {10, "RV", 31, "sum LocalTax"}},
        {"Indiana RA submitter kept", "IN", PutAt("IN", 1, 217, "TAX"), {1, "RA", 172, "blank"}},
        {"Pennsylvania first RE not rewritten", "PA", PutAt("PA", 2, 505, "        "), {2, "RE", 505, "LastStateAccount"}},
        {"Pennsylvania account not zero-filled", "PA", PutAt("PA", 3, 248, "1234567 "), {3, "RS", 248, "StateAccountNumber"}},
        {"Pennsylvania RV wages", "PA", PutAt("PA", 5, 33, "000000005000000"), {5, "RV", 33, "sum StateWages"}},
        {"Pennsylvania RF tax", "PA", PutAt("PA", 6, 498, "000000000153500"), {6, "RF", 498, "sum StateTax"}},
        {"Pennsylvania RF count", "PA", PutAt("PA", 6, 476, "0000001"), {6, "RF", 476, "FileRSCount"}},
        {"Pennsylvania preparer code kept", "PA", PutAt("PA", 1, 500, "L"), {1, "RA", 499, "blank"}},
        {"Pennsylvania file holding an RT", "PA", PutAt("PA", 5, 1, "RT"), {5, "RT", 1, "left out"}},
        {"Maryland first RE not rewritten", "MD", PutAt("MD", 2, 222, "00000000"), {2, "RE", 222, "LastStateAccount"}},
        {"Maryland run time", "MD", PutAt("MD", 3, 505, "14302600"), {3, "RS", 505, "RunTime"}},
        {"Maryland state tax without local", "MD", PutAt("MD", 3, 287, "00000250000"), {3, "RS", 287, "StateTax+LocalTax"}},
        {"Maryland WHAL not cut to two digits", "MD", PutAt("MD", 4, 368, "12"), {4, "RS", 368, "Box14WHAL"}},
        {"Maryland suffix kept", "MD", PutAt("MD", 4, 69, "JR"), {4, "RS", 69, "blank"}},
        {"Maryland refund not net of the credit", "MD", PutAt("MD", 5, 233, "000000040999"), {5, "RV", 233, "RefundAmount"}},
        {"Maryland withholding without local tax", "MD", PutAt("MD", 5, 161, "000000345000"), {5, "RV", 161, "sum StateTax+LocalTax"}},
        {"Maryland NAICS not zero-filled", "MD", PutAt("MD", 5, 333, "54121 "), {5, "RV", 333, "NAICSCode"}},
        {"Maryland file holding an RF", "MD", PutAt("MD", 5, 1, "RF"), {5, "RF", 1, "left out"}},
        {"Maryland RV without CR LF", "MD", [](std::string& b) { b.resize(b.size() - 2); }, {5, "RV", 513, "terminator"}},
        {"Pennsylvania lower case", "PA", PutAt("PA", 3, 19, "a"), {3, "RS", 19, "upper case"}},
    };
    for (const auto& c : cases) {
        std::string bytes = StateGoldenBytes(c.state);
        c.mutate(bytes);
        // The inputs are fetched by state and not derived from `bytes`, so the damage cannot reach
        // both sides of the comparison.
        const auto problems = CheckEfw2File(c.state, bytes, Efw2StateGoldenRecords(c.state));
        EXPECT_TRUE(HasSsaProblem(problems, c.wanted)) << c.name << ":\n" << SsaProblemsText(problems);
    }
}

} // namespace
} // namespace efile::testing::efw2_state_checker_test
