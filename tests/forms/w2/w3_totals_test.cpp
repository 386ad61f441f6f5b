// Tests of the W-3 totals: which returns are counted, the box sums (box 11
// and box 12a included), the box 12 slot and box 14 line totals, the SSN
// hash, the distinct states, box 15 with the territories' ids, and the walk
// over a stored W-2 table.
#include "forms/w2/w3_totals.h"

#include "datamodel/text_routines.h"
#include "formkit/description/form_amounts.h"
#include "formkit/description/form_hooks.h"
#include "engine/access/query.h"
#include "platform/base/currency.h"
#include "platform/datetime/number_text.h"
#include "tests/forms/w2/w2_returns_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace forms::w2::testing::w3_totals_test {
namespace {

// Amounts are whole numbers of ten-thousandths of a dollar, so a cent is 100 and Usd(1234, 50)
// gives 12345000. A bare number added to one is a fraction of a cent: Usd(1000) + 49 is 1000.0049.
constexpr int64_t Usd(int64_t dollars, int64_t cents = 0) { return dollars * 10000 + cents * 100; }

// A return held in memory.
class MapRecord final : public formkit::RecordView {
public:
    // The record takes its own copy of the row, so it can be a temporary, as in Total, and the
    // caller's row stays as it was for a second run. A field the row lacks reads as an empty text,
    // 0 or false.
    explicit MapRecord(W2Row row) : row_(std::move(row)) {}
    std::string Text(std::string_view field) const override {
        const auto it = row_.texts.find(std::string(field));
        return it == row_.texts.end() ? std::string() : it->second;
    }
    bool Flag(std::string_view field) const override {
        return (field == "Void" && row_.isVoid) || (field == "Summary" && row_.summary);
    }
    int64_t Amount(std::string_view field) const override {
        const auto it = row_.amounts.find(std::string(field));
        return it == row_.amounts.end() ? 0 : it->second;
    }

private:
    W2Row row_;
};

// The return marked for the W-3. Both its box 12 codes are deferrals, so 1,000.00 and 500.00 go
// into the slot sums and into the deferred total. Several tests copy it and change a field, so a
// new value here moves their expected numbers too.
W2Row Jane() {
    return {.texts = {{"TIN", "412345678"}, {"State1", "CA"}, {"B12Code1", "D"}, {"B12Code2", "AA"},
                      {"B14Line1", "SDI 123.45"}},
            .amounts = {{"Wages", Usd(50000)}, {"Federal", Usd(5000)}, {"SSWages", Usd(50000)},
                        {"SSTax", Usd(3100)}, {"MDWages", Usd(50000)}, {"MDTax", Usd(725)}, {"SSTips", Usd(10)},
                        {"AllTips", Usd(20)}, {"DepCare", Usd(30)}, {"Nonqual", Usd(100)},
                        {"NonqualNot457", Usd(50)}, {"B12Amt1", Usd(1000)}, {"B12Amt2", Usd(500)},
                        {"State1Wages", Usd(50000)}, {"State1Tax", Usd(2000)}, {"Local1Wages", Usd(400)},
                        {"Local1Tax", Usd(4)}},
            .summary = true};
}

// The return without the W-3 mark, holding the awkward input: a lower-case state with a trailing
// blank, a box 12 code that is no deferral, a bracketed box 14 amount, and amounts on the second
// state and locality lines with no State2 beside them.
W2Row John() {
    return {.texts = {{"TIN", "512345679"}, {"State1", "nv "}, {"B12Code1", "C"}, {"B14Line1", "(50.00)"},
                      {"B14Line2", "UI/HC/WF "}},
            .amounts = {{"Wages", Usd(1234, 50)}, {"B12Amt1", Usd(70)}, {"State1Wages", Usd(1234, 50)},
                        {"State2Wages", Usd(5)}, {"State2Tax", Usd(1)}, {"Local2Wages", Usd(6)},
                        {"Local2Tax", Usd(2)}}};
}

// TIN, state and wages differ from those of the other two returns, so a void return that slipped
// into a total would show in the hash, the states and the wages.
W2Row VoidReturn() {
    return {.texts = {{"TIN", "999999999"}, {"State1", "TX"}}, .amounts = {{"Wages", Usd(777)}}, .isVoid = true};
}

// One accumulator takes the rows in order and is read after the last. With forW3 false the returns
// that are not void count; with true they must also have Summary set.
W3Values Total(const std::vector<W2Row>& rows, bool forW3) {
    W3Accumulator totals(forW3);
    for (const W2Row& row : rows) totals.Add(MapRecord(row));
    return totals.Values();
}

TEST(W3Totals, CountedReturnsAddEveryBoxAndVoidsNothing) {
    const W3Values values = Total({Jane(), John(), VoidReturn()}, false);
    EXPECT_EQ(values.formCount, 2);
    // The hash is the plain sum of the counted TINs: 412345678 + 512345679 = 924691357.
    EXPECT_EQ(values.tinHash, 924691357);
    EXPECT_EQ(values.wages, Usd(51234, 50));
    EXPECT_EQ(values.federal, Usd(5000));
    EXPECT_EQ(values.ssWages, Usd(50000));
    EXPECT_EQ(values.ssTax, Usd(3100));
    EXPECT_EQ(values.mdWages, Usd(50000));
    EXPECT_EQ(values.mdTax, Usd(725));
    EXPECT_EQ(values.ssTips, Usd(10));
    EXPECT_EQ(values.allTips, Usd(20));
    EXPECT_EQ(values.depCare, Usd(30));
    EXPECT_EQ(values.nonqual, Usd(100));
    EXPECT_EQ(values.nonqualNot457, Usd(50));
    EXPECT_EQ(values.nonqualPlans, Usd(150));
    // 12a D 1,000.00 and 12b AA 500.00; John's code C is no deferral.
    EXPECT_EQ(values.deferredComp, Usd(1500));
    // A slot adds its amounts whatever the code, so 12a is 1,000.00 plus John's 70.00 under code
    // C. The deferred total above picks by code and leaves that 70.00 out.
    EXPECT_EQ(values.box12Slots, (std::array<int64_t, 4>{Usd(1070), Usd(500), 0, 0}));
    // SDI 123.45 and (50.00) add both; a line of words adds nothing.
    EXPECT_EQ(values.box14Lines, (std::array<int64_t, 4>{Usd(173, 45), 0, 0, 0}));
    // The arrays keep the first and second lines apart and the totals below join them: 51,234.50 +
    // 5.00 = 51,239.50. John's second line counts although it names no state.
    EXPECT_EQ(values.stateWages, (std::array<int64_t, 2>{Usd(51234, 50), Usd(5)}));
    EXPECT_EQ(values.stateTax, (std::array<int64_t, 2>{Usd(2000), Usd(1)}));
    EXPECT_EQ(values.localWages, (std::array<int64_t, 2>{Usd(400), Usd(6)}));
    EXPECT_EQ(values.localTax, (std::array<int64_t, 2>{Usd(4), Usd(2)}));
    EXPECT_EQ(values.stateWagesTotal, Usd(51239, 50));
    EXPECT_EQ(values.stateTaxTotal, Usd(2001));
    EXPECT_EQ(values.localWagesTotal, Usd(406));
    EXPECT_EQ(values.localTaxTotal, Usd(6));
    EXPECT_EQ(values.states, (std::vector<std::string>{"CA", "nv"}));
}

TEST(W3Totals, TheW3CountsOnlyReturnsMarkedForIt) {
    const W3Values display = Total({Jane(), John(), VoidReturn()}, false);
    const W3Values w3 = Total({Jane(), John(), VoidReturn()}, true);
    EXPECT_EQ(display.formCount, 2);
    EXPECT_EQ(w3.formCount, 1);
    EXPECT_EQ(w3.wages, Usd(50000));
    EXPECT_EQ(w3.tinHash, 412345678);
    EXPECT_EQ(w3.states, (std::vector<std::string>{"CA"}));
    // Void wins over the mark: a return that is both void and marked for the W-3 is still left
    // out.
    W2Row voidMarked = VoidReturn();
    voidMarked.summary = true;
    EXPECT_EQ(Total({voidMarked}, true).formCount, 0);
}

TEST(W3Totals, NoReturnsGiveZeroesAndNoState) {
    const W3Values values = Total({VoidReturn()}, false);
    EXPECT_EQ(values.formCount, 0);
    EXPECT_EQ(values.wages, 0);
    EXPECT_EQ(values.tinHash, 0);
    EXPECT_TRUE(values.states.empty());
    // With no state and no territory there is nothing to look up, so an empty lookup is enough and
    // box 15 stays blank.
    EXPECT_EQ(ComputeBox15(values.states, "", {}), (W3Box15{}));
}

TEST(W3Totals, StatesAreDistinctWhateverTheirCaseAndLine) {
    W2Row first = Jane();
    // The rows give CA, ca, a blank, NV, and nv with a trailing blank. Compared without case and
    // blanks these are two states, and the spelling met first is kept, hence NV and not nv.
    first.texts["State2"] = "ca";
    W2Row second = John();
    second.texts["State1"] = "  ";
    second.texts["State2"] = "NV";
    W2Row third = John();
    third.texts["TIN"] = "12-34";
    EXPECT_EQ(Total({first, second, third}, false).states, (std::vector<std::string>{"CA", "NV"}));
    // A TIN that is no number adds nothing to the hash.
    EXPECT_EQ(Total({first, third}, false).tinHash, 412345678);
}

// Amounts with more decimals than the W-2 prints, as an import or another
// program may have stored them: each box adds what the W-2 shows (two
// decimals), so that the W-3 is the sum of the W-2s as written.
TEST(W3Totals, BoxesAddTheAmountsAsTheW2PrintsThem) {
    std::vector<W2Row> rows;
    // The steps carry the amounts through many fractions of a cent. Wages run 1000.0049,
    // 1000.0086, 1000.0123 and so on, and SSTax starts on an exact half cent, 62.0050, where the
    // rounding rule itself decides.
    for (int i = 0; i < 150; ++i) {
        W2Row row = Jane();
        row.texts["TIN"] = std::to_string(412'000'000 + i);
        row.amounts["Wages"] = Usd(1000) + 49 + 37 * i;
        row.amounts["SSTax"] = Usd(62) + 50 + 11 * i;
        row.amounts["B12Amt1"] = Usd(100) + 51 + 3 * i; // code D: box 12a
        row.amounts["State1Tax"] = 99 * i;
        row.amounts["Local1Tax"] = 25 + 5 * i;
        rows.push_back(std::move(row));
    }
    // What the W-2s print, read back.
    const auto printed = [&rows](const char* field) {
        // The model rounds by writing the amount of one return with two decimals and reading the
        // text back, and adds afterwards. Rounding the finished sum instead could give another
        // number.
        int64_t sum = 0;
        for (const W2Row& row : rows)
            sum += platform::StrToCurr(
                formkit::FormatAmountPicture("0.00", platform::Currency::FromScaled(row.amounts.at(field))));
        return sum;
    };
    const W3Values values = Total(rows, false);
    EXPECT_EQ(values.wages, printed("Wages"));
    EXPECT_EQ(values.ssTax, printed("SSTax"));
    EXPECT_EQ(values.box12Slots[0], printed("B12Amt1"));
    EXPECT_EQ(values.deferredComp, printed("B12Amt1") + printed("B12Amt2")); // codes D and AA
    EXPECT_EQ(values.stateTax[0], printed("State1Tax"));
    EXPECT_EQ(values.stateTaxTotal, printed("State1Tax"));
    EXPECT_EQ(values.localTaxTotal, printed("Local1Tax"));
    // Amounts without fractions of a cent add as they are.
    EXPECT_EQ(values.federal, 150 * Usd(5000));
    // Shows that the sample can tell the two ways apart: if the raw sum equalled the printed one,
    // the wages check above would pass without any rounding.
    int64_t unprinted = 0;
    for (const W2Row& row : rows) unprinted += row.amounts.at("Wages");
    EXPECT_NE(values.wages, unprinted);
}

TEST(W3Totals, ASumBeyondTheRangeOfAnAmountRaisesNamingTheReturn) {
    W2Row big = Jane();
    // The value is 4611686018427388000 units. It fits once, but twice is 9223372036854776000,
    // which is 193 above INT64_MAX. Dividing before multiplying keeps the expression itself in
    // range.
    big.amounts["Wages"] = (INT64_MAX / 200 + 1) * 100; // whole cents, half the range and a cent
    W3Accumulator totals;
    // This first Add stands outside the try block, so an exception from it fails the test and is
    // not taken for the expected one.
    totals.Add(MapRecord(big));
    try {
        totals.Add(MapRecord(big));
        FAIL() << "no overflow";
    } catch (const platform::ECurrencyOverflow& error) {
        EXPECT_NE(std::string(error.what()).find("Wages"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("412345678"), std::string::npos) << error.what();
    }
}

struct LineCase {
    std::string line;
    int64_t amount;
};

// Signs and brackets are dropped. Four decimals are kept and a tie goes to the even digit:
// 12.34565 gives 123456 and 12.34575 gives 123458, while 12.345651 is past the tie and gives
// 123457. At the upper end 922337203685476.9999 still counts and 922337203685477 adds 0.
TEST(W3Totals, Box14LinesAddTheirNumbersAsAbsoluteAmounts) {
    const std::vector<LineCase> cases = {
        {"SDI 123.45", Usd(123, 45)}, {"(50.00)", Usd(50)},      {"-5", Usd(5)},       {"--5", Usd(5)},
        {"CASDI 1,234.56", Usd(1234, 56)}, {"UI/HC/WF ", 0},     {"DI ", 0},           {"", 0},
        {"1.2.3", 0},                 {"12.3456", 123456},       {"12.34565", 123456},
        {"12.34575", 123458},         {"12.345651", 123457},     {"9999999999999999", 0},
        {"922337203685476.9999", 9223372036854769999},           {"922337203685477", 0},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE("'" + c.line + "'");
        EXPECT_EQ(Box14LineAmount(c.line), c.amount);
    }
}

// Compares the line reader with the shared routines run in turn: clean, parse, take the absolute
// value, convert to currency. The lines are small enough for the double in between to keep four
// decimals: the largest, 99999999999.9999, is about 10^15 units, below the 2^53 up to which a
// double holds whole numbers exactly.
TEST(W3Totals, Box14LinesReadWhatTheSharedNumberCleaningReads) {
    const std::vector<std::string> lines = {
        "SDI 123.45", "(50.00)", "CASDI-1,234.56", "12.34565", "12.34575", "12.345651", "0.00005", "PP# 7",
        "UI/HC/WF 1.5", "99999999999.9999", "- ( 3 )", "12345678901.2345", "1.2.3", "", "DI "};
    for (const std::string& line : lines) {
        SCOPED_TRACE("'" + line + "'");
        long double value = 0;
        ASSERT_TRUE(platform::TryStrToFloat(datamodel::CleanNumberText(line), value, '.'));
        const int64_t shared = platform::Currency::FromDouble(static_cast<double>(std::fabs(value))).Scaled();
        EXPECT_EQ(Box14LineAmount(line), shared);
    }
}

struct Box15Case {
    std::string name;
    std::vector<std::string> states;
    std::string jurisdiction;
    W3Box15 expected;
};

TEST(W3Totals, Box15GivesTheOneStateOrXAndTheEmployersId) {
    // There are ids for one state and two territories. American Samoa, Puerto Rico and the
    // Northern Mariana Islands have no row, and their cases show that the id then stays blank and
    // does not fall back to the one of CA.
    const std::map<std::string, std::string> rows = {{"CA", "123-4567-8"}, {"VI", "V-77"}, {"GU", "G-1"}};
    const StateIdLookup lookup = [&](std::string_view state) -> std::optional<std::string> {
        const auto it = rows.find(std::string(state));
        return it == rows.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    // A territory code changes just the id, which gets a prefix such as VI/; the state part stays
    // the one state, X or blank. VX is read like V. Several states give X and no id unless a
    // territory supplies one.
    const std::vector<Box15Case> cases = {
        {"no state", {}, "", {}},
        {"one state", {"CA"}, "", {"CA", "123-4567-8"}},
        {"looked up in upper case", {"ca"}, "", {"ca", "123-4567-8"}},
        {"no state-id row", {"NV"}, "", {"NV", ""}},
        {"two states", {"CA", "NV"}, "", {"X", ""}},
        {"Virgin Islands", {"CA"}, "V", {"CA", "VI/V-77"}},
        {"Virgin Islands, several states", {"CA", "NV"}, "VX", {"X", "VI/V-77"}},
        {"Guam", {}, "G", {"", "GU/G-1"}},
        {"American Samoa without its row", {"CA"}, "S", {"CA", ""}},
        {"Puerto Rico", {"CA"}, "P", {"CA", ""}},
        {"Northern Mariana Islands", {"CA"}, "N", {"CA", ""}},
        {"another jurisdiction", {"CA"}, "R", {"CA", "123-4567-8"}},
    };
    for (const Box15Case& c : cases) {
        SCOPED_TRACE(c.name);
        const W3Box15 box = ComputeBox15(c.states, c.jurisdiction, lookup);
        EXPECT_EQ(box.state, c.expected.state);
        EXPECT_EQ(box.stateId, c.expected.stateId);
    }
}

class StoredW3Totals : public W2ReturnsTest {
protected:
    // The SQL of box 12 slot `slot`'s amount when its code is a deferral.
    static std::string Deferred(int slot) {
        // Deferred(1) gives CASE WHEN B12Code1 IN (...) THEN B12Amt1 ELSE 0 END. The codes are
        // listed here apart from the totals code, so a change to the deferral codes has to be made
        // in both places.
        const std::string n = std::to_string(slot);
        return "CASE WHEN B12Code" + n + " IN ('D', 'E', 'F', 'G', 'H', 'S', 'Y', 'AA', 'BB', 'EE') THEN B12Amt" +
               n + " ELSE 0 END";
    }
};

TEST_F(StoredW3Totals, TheWalkOverTheTableAddsWhatTheRecordsAdd) {
    const std::vector<W2Row> rows = {Jane(), John(), VoidReturn()};
    for (const W2Row& row : rows) Append(row);
    for (const bool forW3 : {false, true}) {
        SCOPED_TRACE(forW3);
        int32_t walked = 0;
        // The callback runs for each row walked, counted or not: three times in both modes, though
        // two returns count in one and one in the other.
        const W3Values stored = TotalW3Returns(Returns(), forW3, [&] { ++walked; });
        const W3Values held = Total(rows, forW3);
        EXPECT_EQ(walked, 3);
        EXPECT_EQ(stored.formCount, held.formCount);
        EXPECT_EQ(stored.tinHash, held.tinHash);
        EXPECT_EQ(stored.wages, held.wages);
        EXPECT_EQ(stored.nonqualPlans, held.nonqualPlans);
        EXPECT_EQ(stored.deferredComp, held.deferredComp);
        EXPECT_EQ(stored.box12Slots, held.box12Slots);
        EXPECT_EQ(stored.box14Lines, held.box14Lines);
        EXPECT_EQ(stored.stateWages, held.stateWages);
        EXPECT_EQ(stored.localTax, held.localTax);
        EXPECT_EQ(stored.states, held.states);
    }
}

TEST_F(StoredW3Totals, TheSumsOfManyReturnsAreTheEnginesSums) {
    // Varied returns, one in seven void, every other marked for the W-3;
    // the engine's SUM over the counted rows is the model.
    static const char* const kCodes[] = {"D", "AA", "C", "H", "", "Y", "EE", "W", "G", "BB", "S", "DD"};
    // A fixed start value makes the returns the same in each run, so a failure can be repeated. It
    // must not be zero, for the shifts and exclusive-ors below would then yield zero for good.
    uint64_t seed = 0x2545F4914F6CDD1Dull;
    const auto next = [&] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    dm_->StartTransaction();
    for (int i = 0; i < 300; ++i) {
        W2Row row;
        row.texts["TIN"] = std::to_string(100000000 + static_cast<int>(next() % 800000000));
        for (int slot = 1; slot <= 4; ++slot) row.texts["B12Code" + std::to_string(slot)] = kCodes[next() % 12];
        // Amounts are whole cents up to 999,999.99, so rounding to cents leaves them alone and the
        // engine's SUM over the stored values can serve as the model.
        for (const char* field : {"Wages", "Federal", "SSWages", "SSTax", "MDWages", "MDTax", "SSTips", "AllTips",
                                  "DepCare", "Nonqual", "NonqualNot457", "B12Amt1", "B12Amt2", "B12Amt3", "B12Amt4",
                                  "State1Wages", "State1Tax", "Local1Wages", "Local1Tax", "State2Wages",
                                  "State2Tax", "Local2Wages", "Local2Tax"})
            row.amounts[field] = static_cast<int64_t>(next() % 100000000) * 100;
        // Void and marked returns also occur together, first at i = 10. This leaves 257 counted
        // returns without the W-3 filter and 129 with it.
        row.isVoid = i % 7 == 3;
        row.summary = i % 2 == 0;
        Append(row);
    }
    dm_->Commit();
    for (const bool forW3 : {false, true}) {
        SCOPED_TRACE(forW3);
        const W3Values values = TotalW3Returns(Returns(), forW3);
        zod::TZODQuery query;
        query.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        query.SetSQL(std::string("SELECT COUNT(*), SUM(Wages), SUM(Federal), SUM(SSWages), SUM(SSTax), "
                                 "SUM(MDWages), SUM(MDTax), SUM(SSTips), SUM(AllTips), SUM(DepCare), "
                                 "SUM(Nonqual + NonqualNot457), SUM(B12Amt1), SUM(B12Amt4), "
                                 "SUM(State1Wages + State2Wages), SUM(State1Tax + State2Tax), "
                                 "SUM(Local1Wages + Local2Wages), SUM(Local1Tax + Local2Tax), "
                                 "SUM(" + Deferred(1) + " + " + Deferred(2) + " + " + Deferred(3) + " + " +
                                 Deferred(4) + ") FROM " +
                     kTableName + " WHERE Void = FALSE" + (forW3 ? " AND Summary = TRUE" : "")));
        query.Open();
        const auto sum = [&](int column) { return query.Fields()[column].AsCurrency(); };
        EXPECT_EQ(values.formCount, query.Fields()[0].AsInteger());
        // The order follows the SELECT list: entry 0 is column 1, since column 0 is the count.
        // Column 17, the deferred total, is compared by itself below. A sum added to the query
        // needs its entry here at the same place.
        const int64_t sums[] = {values.wages,         values.federal,         values.ssWages,
                                values.ssTax,         values.mdWages,         values.mdTax,
                                values.ssTips,        values.allTips,         values.depCare,
                                values.nonqualPlans,  values.box12Slots[0],   values.box12Slots[3],
                                values.stateWagesTotal, values.stateTaxTotal, values.localWagesTotal,
                                values.localTaxTotal};
        for (int column = 1; column <= 16; ++column) EXPECT_EQ(sums[column - 1], sum(column)) << "column " << column;
        EXPECT_EQ(values.deferredComp, sum(17));
        query.Close();
    }
}

} // namespace
} // namespace forms::w2::testing::w3_totals_test
