// The W-2 row to W-2c row column map and the W-2c swap pairs: every W-2c
// column a correction starts with, checked against a W-2 whose columns all
// differ, and the swap checked against the W-2c table as the data model
// defines it.
#include "forms/w2/w2_to_w2c.h"

#include "datamodel/table_schema.h"
#include "map_record_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace forms::w2 {
namespace {

using formkit::ColumnValue;
using formkit::ColumnValueKind;
using testing::MapRecordView;
using testing::Usd;

// A filed W-2 whose every column holds a value of its own.
MapRecordView FiledW2() {
    MapRecordView w2;
    // Texts are wrapped in std::string because a bare literal is a const char*, which converts to
    // bool more readily than to std::string. Set would then pick its flag overload and store true
    // instead of the text.
    w2.Set("FirstName", std::string("JANE"))
        .Set("MiddleInitial", std::string("Q"))
        .Set("LastName", std::string("DOE"))
        .Set("Suffix", std::string("JR"))
        .Set("Street", std::string("1234 WEST LONG MEADOW ROAD APARTMENT")) // 37 characters
        .Set("Street2", std::string("SUITE 9"))
        .Set("City", std::string("SACRAMENTO"))
        .Set("State", std::string("CA"))
        .Set("Zip", std::string("95814"))
        .Set("ZipExt", std::string("1234"))
        .Set("Foreign", false)
        .Set("ForeignState", std::string(""))
        .Set("CountryCode", std::string("US"))
        .Set("TIN", std::string("412345678"))
        .Set("EMAIL", std::string("jane@example.com"))
        .Set("StatutoryEmployee", true)
        .Set("RetirementPlan", false)
        .Set("ThirdPartySickPay", true)
        .Money("Wages", Usd(50000))
        .Money("Federal", Usd(5000))
        .Money("SSWages", Usd(50000))
        .Money("SSTax", Usd(3100))
        .Money("MDWages", Usd(50000))
        .Money("MDTax", Usd(725))
        .Money("SSTips", Usd(10))
        .Money("AllTips", Usd(20))
        .Money("DepCare", Usd(30))
        .Money("Nonqual", Usd(400, 25))
        .Money("NonqualNot457", Usd(100, 50))
        .Set("B12Code1", std::string("D"))
        .Money("B12Amt1", Usd(1000))
        .Set("B12Code2", std::string("AA"))
        .Money("B12Amt2", Usd(500))
        .Set("B14Line1", std::string("SDI 123.45"))
        .Set("State1", std::string("CA"))
        .Money("State1Wages", Usd(50000))
        .Money("State1Tax", Usd(1500))
        .Money("Local1Wages", Usd(40000))
        .Money("Local1Tax", Usd(200))
        .Set("Local1", std::string("SACTO"))
        .Set("Local1Type", std::string("D"))
        .Set("State2", std::string("NV"))
        .Money("State2Wages", Usd(1234, 50));
    return w2;
}

// The first value whose name equals field exactly, case included, or nullptr when there is none.
// The pointer points into values, so the vector must outlive it and stay unchanged while it is in
// use.
const ColumnValue* Find(const std::vector<ColumnValue>& values, std::string_view field) {
    auto found = std::find_if(values.begin(), values.end(), [&](const ColumnValue& v) { return v.field == field; });
    return found == values.end() ? nullptr : &*found;
}

// One row of the table below. The defaults are what a value must hold in the members its kind does
// not use: a Text row left at false and 0 also demands an unset flag and a zero amount.
// withWagesOnly marks a column that must be absent when the wages are not asked for.
struct Expected {
    std::string_view target;
    ColumnValueKind kind;
    std::string text = {};
    bool flag = false;
    int64_t amount = 0;
    bool withWagesOnly = false;
};

// Runs one table against both modes of W2cValuesFromW2. Names and flags must come through either
// way, while rows marked withWagesOnly appear with wages and vanish without. A row for box 11 adds
// two W-2 columns: 400.25 + 100.50 = 500.75.
TEST(W2ToW2cTest, EveryStartingColumnComesFromItsW2Column) {
    const Expected cases[] = {
        {"FirstName", ColumnValueKind::Text, "JANE"},
        {"MiddleInitial", ColumnValueKind::Text, "Q"},
        {"LastName", ColumnValueKind::Text, "DOE"},
        {"Suffix", ColumnValueKind::Text, "JR"},
        // Taken whole; the W-2c table's width cuts it when it is written.
        {"Street", ColumnValueKind::Text, "1234 WEST LONG MEADOW ROAD APARTMENT"},
        {"Street2", ColumnValueKind::Text, "SUITE 9"},
        {"City", ColumnValueKind::Text, "SACRAMENTO"},
        {"State", ColumnValueKind::Text, "CA"},
        {"Zip", ColumnValueKind::Text, "95814"},
        {"ZipExt", ColumnValueKind::Text, "1234"},
        {"Foreign", ColumnValueKind::Flag, {}, false},
        {"CountryCode", ColumnValueKind::Text, "US"},
        {"SSN", ColumnValueKind::Text, "412345678"},
        {"Email", ColumnValueKind::Text, "jane@example.com"},
        {"PSTA", ColumnValueKind::Flag, {}, true},
        {"CSTA", ColumnValueKind::Flag, {}, true},
        {"PRET", ColumnValueKind::Flag, {}, false},
        {"CRET", ColumnValueKind::Flag, {}, false},
        {"PTPS", ColumnValueKind::Flag, {}, true},
        {"CTPS", ColumnValueKind::Flag, {}, true},
        {"PWages", ColumnValueKind::Amount, {}, false, Usd(50000), true},
        {"PFederal", ColumnValueKind::Amount, {}, false, Usd(5000), true},
        {"PSSTax", ColumnValueKind::Amount, {}, false, Usd(3100), true},
        {"PMDTax", ColumnValueKind::Amount, {}, false, Usd(725), true},
        {"PSSTips", ColumnValueKind::Amount, {}, false, Usd(10), true},
        {"PAllTips", ColumnValueKind::Amount, {}, false, Usd(20), true},
        {"PDepCare", ColumnValueKind::Amount, {}, false, Usd(30), true},
        // Box 11 as the W-2 showed it: both its parts.
        {"PNonqual", ColumnValueKind::Amount, {}, false, Usd(500, 75), true},
        {"PB12Code1", ColumnValueKind::Text, "D", false, 0, true},
        {"PB12Amt1", ColumnValueKind::Amount, {}, false, Usd(1000), true},
        {"PB12Code2", ColumnValueKind::Text, "AA", false, 0, true},
        {"PB12Amt2", ColumnValueKind::Amount, {}, false, Usd(500), true},
        {"PB14Line1", ColumnValueKind::Text, "SDI 123.45", false, 0, true},
        {"PState1", ColumnValueKind::Text, "CA", false, 0, true},
        {"PState1Wages", ColumnValueKind::Amount, {}, false, Usd(50000), true},
        {"PState1Tax", ColumnValueKind::Amount, {}, false, Usd(1500), true},
        {"PLocal1Wages", ColumnValueKind::Amount, {}, false, Usd(40000), true},
        {"PLocal1Tax", ColumnValueKind::Amount, {}, false, Usd(200), true},
        {"PLocal1", ColumnValueKind::Text, "SACTO", false, 0, true},
        {"PState2", ColumnValueKind::Text, "NV", false, 0, true},
        {"PState2Wages", ColumnValueKind::Amount, {}, false, Usd(1234, 50), true},
    };
    const MapRecordView w2 = FiledW2();
    for (bool withWages : {true, false}) {
        const std::vector<ColumnValue> values = W2cValuesFromW2(w2, withWages);
        for (const Expected& expected : cases) {
            SCOPED_TRACE(std::string(expected.target) + (withWages ? " with wages" : " without wages"));
            const ColumnValue* value = Find(values, expected.target);
            // Without wages the value must be missing altogether. One with a zero amount or an
            // empty text would still be found by Find and fail here.
            if (expected.withWagesOnly && !withWages) {
                EXPECT_EQ(value, nullptr);
                continue;
            }
            // ASSERT rather than EXPECT, since the lines below dereference value. It ends the
            // whole test at the first missing column.
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->kind, expected.kind);
            EXPECT_EQ(value->text, expected.text);
            EXPECT_EQ(value->flag, expected.flag);
            EXPECT_EQ(value->amount, expected.amount);
        }
    }
}

// FiledW2 gives PWages a source, yet its corrected twin CWages must not be among the values, so a
// correction starts with the previous side alone for that amount. The names are looked up with
// wages on, when the amount columns are present too.
TEST(W2ToW2cTest, NeverFillsTheCorrectedAmountsBoxNineTheStateIdsOrTheStamps) {
    const std::vector<ColumnValue> values = W2cValuesFromW2(FiledW2(), true);
    for (std::string_view untouched : {"PAdvEIC", "CAdvEIC", "CWages", "CNonqual", "CState1", "PState1ID",
                                       "PState2ID", "IncorrectSSN", "PFirstName", "Year", "Void", "Printed",
                                       "CreateDate", "Notes", "RGuid", "Counter"})
        EXPECT_EQ(Find(values, untouched), nullptr) << untouched;
    // Every value names a column of the W-2c table, at most once.
    const datamodel::TableSchema* w2c = datamodel::FindTableSchema("TW2C");
    ASSERT_NE(w2c, nullptr);
    std::set<std::string_view> seen;
    for (const ColumnValue& value : values) {
        EXPECT_NE(w2c->FindColumn(value.field), nullptr) << value.field;
        // insert reports false in second when the name is already in the set, which is how a
        // column given twice shows up.
        EXPECT_TRUE(seen.insert(value.field).second) << value.field;
    }
}

// Builds the expected pairs from the table's own columns instead of a second handwritten list, so
// a new P column with a C twin fails this test until kW2cSwapPairs has it.
TEST(W2cSwapTest, PairsEveryPreviousColumnWithItsCorrectedOneButBoxNine) {
    const datamodel::TableSchema* w2c = datamodel::FindTableSchema("TW2C");
    ASSERT_NE(w2c, nullptr);
    std::set<std::string> expected;
    for (const datamodel::ColumnDef& column : w2c->Columns) {
        if (column.Name.size() < 2 || column.Name[0] != 'P' || column.Name == "PAdvEIC") continue;
        // The twin is found by changing the first letter: PState1ID looks for CState1ID. A column
        // that merely begins with P and has no such twin is left out.
        if (w2c->FindColumn("C" + column.Name.substr(1)) != nullptr) expected.insert(column.Name);
    }
    std::set<std::string> swapped;
    for (const formkit::ColumnPair& pair : kW2cSwapPairs) {
        // Both names must agree after their first letter, so PWages cannot be paired with
        // CFederal.
        EXPECT_EQ(pair.corrected.substr(1), pair.previous.substr(1));
        swapped.insert(std::string(pair.previous));
    }
    // Equality works both ways: a pair missing from kW2cSwapPairs fails, and so does one the table
    // does not call for.
    EXPECT_EQ(swapped, expected);
    // The set folds repeats, so the count is what catches a pair listed twice: the set would still
    // match while the size came to 40. The number must change along with the table's pairs.
    EXPECT_EQ(kW2cSwapPairs.size(), 39U);
}

// Swaps a record twice and checks it after each pass. PWages and CWages hold different amounts,
// while PSTA, CB12Code1 and PState1ID are set on one side alone, so blanks have to travel as well
// as values.
TEST(W2cSwapTest, TwoSwapsGiveBackTheReturn) {
    MapRecordView w2c;
    w2c.Set("SSN", std::string("412345678"))
        .Set("IncorrectSSN", std::string("412345670"))
        .Money("PWages", Usd(50000))
        .Money("CWages", Usd(51000))
        .Money("PAdvEIC", Usd(1))
        .Set("PSTA", true)
        .Set("CB12Code1", std::string("DD"))
        .Set("PState1ID", std::string("123-4567-8"));
    // Writes values back into a record as a form would take them. The list is complete before the
    // first write, so a swap cannot read a column it has already replaced; otherwise PWages and
    // CWages could both end at 51,000.00.
    auto apply = [](MapRecordView& record, const std::vector<ColumnValue>& values) {
        for (const ColumnValue& value : values) {
            // MapRecordView keeps texts, flags and amounts in separate maps, so the kind must pick
            // the matching setter. Written to another map, the new value would leave the old one
            // in place.
            switch (value.kind) {
            case ColumnValueKind::Text: record.Set(value.field, value.text); break;
            case ColumnValueKind::Flag: record.Set(value.field, value.flag); break;
            case ColumnValueKind::Amount: record.Money(value.field, value.amount); break;
            }
        }
    };
    apply(w2c, formkit::SwappedColumns(w2c, kW2cSwapPairs));
    EXPECT_EQ(w2c.Amount("PWages"), Usd(51000));
    EXPECT_EQ(w2c.Amount("CWages"), Usd(50000));
    // PSTA reads false only if the swap wrote the unset CSTA's false over its true. Skipping empty
    // columns would leave both flags true.
    EXPECT_FALSE(w2c.Flag("PSTA"));
    EXPECT_TRUE(w2c.Flag("CSTA"));
    EXPECT_EQ(w2c.Text("PB12Code1"), "DD");
    EXPECT_EQ(w2c.Text("CState1ID"), "123-4567-8");
    // PAdvEIC and IncorrectSSN belong to no pair, so they must come through the swap as they were.
    EXPECT_EQ(w2c.Amount("PAdvEIC"), Usd(1));
    EXPECT_EQ(w2c.Text("IncorrectSSN"), "412345670");

    // The second swap is worked out from the record as the first one left it, not from the
    // starting values.
    apply(w2c, formkit::SwappedColumns(w2c, kW2cSwapPairs));
    EXPECT_EQ(w2c.Amount("PWages"), Usd(50000));
    EXPECT_EQ(w2c.Amount("CWages"), Usd(51000));
    EXPECT_TRUE(w2c.Flag("PSTA"));
    // CSTA began unset and now holds a stored false, since MapRecordView never drops a column.
    // Flag reads the same for both, so the return compares equal by its values, not by which
    // columns are filled.
    EXPECT_FALSE(w2c.Flag("CSTA"));
    EXPECT_EQ(w2c.Text("CB12Code1"), "DD");
    EXPECT_EQ(w2c.Text("PState1ID"), "123-4567-8");
    EXPECT_EQ(w2c.Text("SSN"), "412345678");
}

} // namespace
} // namespace forms::w2
