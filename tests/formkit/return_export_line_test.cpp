// The export line of one return built in one buffer: each value against the
// text the export's value routine gives for it (ReturnExportValueText,
// joined as comma text) and against texts written out by hand, for stored
// amounts (negatives, zero, half cents, large and unreadable ones), texts
// that call for quotes, and every column of the 1099-NEC return table.
#include "formkit/files/return_export_line.h"

#include "datamodel/comma_text.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/files/return_export_values.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "tests/datamodel/year_database_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {
namespace return_export_line_test {
namespace {

constexpr std::string_view kTable = "T0NE";
// Every expected line in these tests that uses this pair ends in ",C1,1099-NEC", so a value lost
// or gained among the columns shifts the text and shows up as a difference.
constexpr std::string_view kTrailing[] = {"C1", "1099-NEC"};

class ReturnExportLineTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        datamodel::CreateT0NETable(datamodel::kCurrentYearDatabaseName, "");
        table_ = &Table(std::string(kTable));
        table_->Open();
    }

    // Adds one return; `fill` sets its values.
    template <class Fill>
    void AddReturn(Fill&& fill) {
        // A field that the callback leaves alone stays unset when the return is posted; the null
        // cases below depend on that.
        table_->Append();
        table_->FieldByName("Id").SetAsString("C1");
        fill(*table_);
        table_->Post();
    }

    // The line as the value routine makes it: each column's text, joined.
    std::string RoutineLine(const std::vector<std::string>& names, bool hideZero) const {
        // Joins the routine's texts one value at a time as the reference for BuiltLine. A name the
        // table doesn't have becomes "?" and still takes its place in the line, so the values
        // after it keep their positions.
        datamodel::CommaTextLine line;
        for (const std::string& name : names) {
            const platform::TField* field = table_->FindField(name);
            line.Add(field != nullptr ? ReturnExportValueText(*field, hideZero) : std::string("?"));
        }
        for (std::string_view value : kTrailing) line.Add(value);
        return std::string(line.Text());
    }

    std::string BuiltLine(const std::vector<std::string>& names, bool hideZero) const {
        // A new line object reads whichever return the table stands on, so callers move the cursor
        // first. The text is copied into a string because the object ends with this function.
        ReturnExportLine line(*table_, names, kTrailing, hideZero);
        return std::string(line.Build());
    }

    // Points at the table that Table() hands out by reference; nothing here deletes it.
    zod::TZODTable* table_ = nullptr;
};

TEST_F(ReturnExportLineTest, AmountsAsTheValueRoutineWritesThem) {
    struct Case {
        const char* what;
        // Stored through the float setter; none: never set (null).
        std::optional<double> stored;
        // The expected texts without and with zeros hidden. They differ just where the amount is
        // zero after rounding to four decimals.
        std::string_view shown;
        std::string_view shownHidingZeros;
    };
    // Amounts are rounded to ten-thousandths before they are written. 0.00025 is 2.5 of them and
    // goes to the even 2, giving 0.0002, while the double nearest 0.00015 lies slightly under 1.5
    // and goes down to 0.0001. 0.00004 becomes 0 and so counts as a zero to hide. At four decimals
    // a signed 64-bit integer ends near 922 trillion: 900000000000000 fits, and 1e16 is written as
    // empty text.
    const Case cases[] = {
        {"null", std::nullopt, "", ""},
        {"zero", 0.0, "0", ""},
        {"negative zero", -0.0, "0", ""},
        {"whole dollars", 100.0, "100", "100"},
        {"dollars and cents", 1234.56, "1234.56", "1234.56"},
        {"trailing zero dropped", 1234.5, "1234.5", "1234.5"},
        {"negative", -1234.56, "-1234.56", "-1234.56"},
        {"one cent", 0.01, "0.01", "0.01"},
        {"half a cent", 0.005, "0.005", "0.005"},
        {"negative half cent", -2.675, "-2.675", "-2.675"},
        {"ten-thousandths", 7.1234, "7.1234", "7.1234"},
        {"below a ten-thousandth, rounded to zero", 0.00004, "0", ""},
        {"a sum that is no exact double", 0.1 + 0.2, "0.3", "0.3"},
        {"an exact half ten-thousandth, to even (down)", 0.00025, "0.0002", "0.0002"},
        {"an exact half ten-thousandth, to even (zero)", 0.00005, "0", ""},
        {"just below a half ten-thousandth", 0.00015, "0.0001", "0.0001"},
        {"large", 98765432109.87, "98765432109.87", "98765432109.87"},
        {"near the end of the range", 900000000000000.0, "900000000000000", "900000000000000"},
        {"beyond the range", 1e16, "", ""},
        {"negative beyond the range", -1e16, "", ""},
    };
    for (const Case& c : cases) {
        AddReturn([&](zod::TZODTable& t) {
            // The TIN just carries the case's label; the exported column is Nonemployee.
            t.FieldByName("TIN").SetAsString(c.what);
            // Tests whether an amount is given, not whether it is nonzero, so 0.0 is stored as a
            // real zero and stays distinct from null.
            if (c.stored) t.FieldByName("Nonemployee").SetAsFloat(*c.stored);
        });
    }
    const std::vector<std::string> names = {"Nonemployee"};
    // Pairs returns with cases by position, which relies on the table being read back in the order
    // the cases were added.
    int row = 0;
    for (table_->First(); !table_->Eof(); table_->Next(), ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.what);
        for (const bool hideZero : {false, true}) {
            const std::string shown(hideZero ? c.shownHidingZeros : c.shown);
            EXPECT_EQ(BuiltLine(names, hideZero), shown + ",C1,1099-NEC") << "hide zeros " << hideZero;
            // The check above pins the text by hand; this one would catch the value routine itself
            // drifting away from it.
            EXPECT_EQ(BuiltLine(names, hideZero), RoutineLine(names, hideZero)) << "hide zeros " << hideZero;
        }
    }
    // Without this count, an empty or short table would let the loop pass with cases unchecked.
    EXPECT_EQ(row, static_cast<int>(std::size(cases)));
}

TEST_F(ReturnExportLineTest, TextsQuotedAsTheValueRoutineWritesThem) {
    struct Case {
        std::string stored;
        // A view without data stands for the overlong case, whose text depends on the column's
        // size. The empty text "" has a data pointer, so it isn't mistaken for that case.
        std::string_view shown;
    };
    // A comma, quote, space or tab brings quotes around the text, and a quote inside is doubled: a
    // lone quote becomes four, two around it and two for itself. The byte E9 needs none.
    const Case cases[] = {
        {"Plain", "Plain"},
        {"", ""},
        {"Doe, Jane", "\"Doe, Jane\""},
        {"Al \"Ace\" Smith", "\"Al \"\"Ace\"\" Smith\""},
        {"two words", "\"two words\""},
        {"tab\there", "\"tab\there\""},
        {"caf\xE9", "caf\xE9"},
        {"\"", "\"\"\"\""},
        {"a,b,c", "\"a,b,c\""},
        {std::string(40, 'W'), std::string_view()},
    };
    for (const Case& c : cases) AddReturn([&](zod::TZODTable& t) { t.FieldByName("Name1").SetAsString(c.stored); });
    const std::vector<std::string> names = {"Name1", "NoSuchColumn"};
    // Read from the table so that the expected run of W follows the column's definition; the 40
    // stored must be at least that many.
    const int nameSize = table_->FieldByName("Name1").Size();
    int row = 0;
    for (table_->First(); !table_->Eof(); table_->Next(), ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.stored);
        // A text longer than the column is kept to the column's size.
        const std::string shown = c.shown.data() != nullptr ? std::string(c.shown)
                                                            : std::string(static_cast<size_t>(nameSize), 'W');
        EXPECT_EQ(BuiltLine(names, false), shown + ",?,C1,1099-NEC");
        EXPECT_EQ(BuiltLine(names, false), RoutineLine(names, false));
    }
    EXPECT_EQ(row, static_cast<int>(std::size(cases)));
}

TEST_F(ReturnExportLineTest, EveryColumnOfTheReturnTableAsTheValueRoutineWritesIt) {
    // A return with nothing but its Id, so the other columns are compared while unset.
    AddReturn([](zod::TZODTable&) {});
    AddReturn([](zod::TZODTable& t) {
        t.FieldByName("TIN").SetAsString("123456789");
        t.FieldByName("Name1").SetAsString("Doe, Jane");
        // Currency is given in ten-thousandths, so 12345000 is 1234.5.
        t.FieldByName("Nonemployee").SetAsCurrency(12345000);
        t.FieldByName("Federal").SetAsCurrency(0);
        t.FieldByName("Void").SetAsBoolean(true);
        t.FieldByName("DirectSalesIndicator").SetAsBoolean(true);
        t.FieldByName("BulkTinId").SetAsInteger(-7);
        t.FieldByName("W9Date").SetAsDateTime(platform::EncodeDate(2024, 3, 5));
        t.FieldByName("Notes").SetAsString("first\r\nsecond");
    });
    // Taking the names from the table brings a column added later into the comparison without a
    // change here.
    std::vector<std::string> names = table_->GetFieldNames();
    names.emplace_back("NoSuchColumn");
    for (table_->First(); !table_->Eof(); table_->Next()) {
        for (const bool hideZero : {false, true}) {
            EXPECT_EQ(BuiltLine(names, hideZero), RoutineLine(names, hideZero))
                << "row " << table_->RecNo() << ", hide zeros " << hideZero;
        }
    }
}

TEST_F(ReturnExportLineTest, TheBufferIsReusedLineAfterLine) {
    AddReturn([](zod::TZODTable& t) {
        t.FieldByName("Name1").SetAsString("A much longer name, with a comma");
        t.FieldByName("Federal").SetAsCurrency(-5000);
    });
    AddReturn([](zod::TZODTable& t) { t.FieldByName("Name1").SetAsString("B"); });
    const std::vector<std::string> names = {"Name1", "Federal"};
    // One object serves both returns. It is made before the cursor is placed, so Build has to read
    // the current return at the time of the call.
    ReturnExportLine line(*table_, names, kTrailing, false);
    table_->First();
    EXPECT_EQ(line.Build(), "\"A much longer name, with a comma\",-0.5,C1,1099-NEC");
    table_->Next();
    // Federal was left unset here, so its place is empty; leftovers of the first line would follow
    // the B.
    EXPECT_EQ(line.Build(), "B,,C1,1099-NEC") << "nothing of the longer line before it";
}

TEST_F(ReturnExportLineTest, LinesOfFewValues) {
    AddReturn([](zod::TZODTable& t) { t.FieldByName("Name1").SetAsString(""); });
    table_->First();
    const std::vector<std::string> oneColumn = {"Name1"};
    const std::vector<std::string> noColumns;
    const std::string_view oneTrailing[] = {""};
    struct Case {
        const char* what;
        const std::vector<std::string>* names;
        std::span<const std::string_view> trailing;
        std::string_view expected;
    } cases[] = {
        {"one empty value", &oneColumn, {}, "\"\""},
        {"one empty trailing value", &noColumns, oneTrailing, "\"\""},
        {"nothing at all", &noColumns, {}, ""},
        {"only the trailing pair", &noColumns, kTrailing, "C1,1099-NEC"},
        {"an empty value then an empty trailing one", &oneColumn, oneTrailing, ","},
    };
    for (const Case& c : cases) {
        ReturnExportLine line(*table_, *c.names, c.trailing, false);
        EXPECT_EQ(line.Build(), c.expected) << c.what;
    }
}

} // namespace
} // namespace return_export_line_test
} // namespace formkit
