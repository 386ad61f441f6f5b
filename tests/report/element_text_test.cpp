// The texts elements print from outside the layout: a field's display text
// or its value through a mask, the system data, the aggregate expressions
// and the columns a report names.
#include "report/aggregate_expression.h"
#include "report/element_text.h"
#include "report/report_column.h"
#include "report/report_error.h"

#include "platform/clock/clock.h"
#include "platform/dataset/database_error.h"
#include "platform/datetime/date_time.h"
#include "tests/platform/dataset/vector_data_set.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::Variant;
using platform::testing::ColumnSpec;
using platform::testing::VectorDataSet;
using report::FieldElementText;

// Each test gets its own data set, standing on the first of two records. That record holds a value
// in every column and the second is null throughout, so a single Next() takes a test to the nulls.
class FieldTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = std::make_unique<VectorDataSet>(std::vector<ColumnSpec>{{"Name", platform::ftString, 20},
                                                                        {"Amount", platform::ftCurrency},
                                                                        {"Exact", platform::ftBCD, 4},
                                                                        {"Count", platform::ftLargeint},
                                                                        {"Rate", platform::ftFloat},
                                                                        {"Born", platform::ftDate}});
        // FromCurrency takes ten-thousandths: 12345678910 is 1234567.8910 and -12345 is -1.2345.
        // The double 0.125 has an exact binary form, so it is a true half when rounded to two
        // places.
        data_->Load({{Variant::FromString("Ann Lee"), Variant::FromCurrency(12345678910),
                      Variant::FromCurrency(-12345), Variant::FromInt64(1234567), Variant::FromDouble(0.125),
                      Variant::FromDate(platform::EncodeDate(2024, 3, 7))},
                     {Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(),
                      Variant::Null()}});
        data_->First();
    }
    // The field reads whatever record the data set stands on, so after Next() the same call gives
    // the null of the second record.
    const platform::TField& Column(const char* name) { return data_->FieldByName(name); }

    std::unique_ptr<VectorDataSet> data_;
};

TEST_F(FieldTextTest, MasksFormatNumbersAndDatesElseTheDisplayTextPrints) {
    struct Case {
        const char* column;
        const char* mask;
        const char* expected;
    };
    // Without a mask the field's own display text prints, which gives Amount its dollar sign and
    // two decimals. A mask works on the stored value instead, so "0.0000" brings out the four
    // decimals that the display text hides. Text has no number to format and ignores its mask.
    // Rate shows the rounding of halves: 0.125 becomes 0.13.
    const Case cases[] = {
        {"Name", "", "Ann Lee"},
        {"Name", "#,##0", "Ann Lee"},
        {"Amount", "", "$1,234,567.89"},
        {"Amount", "#,##0.00", "1,234,567.89"},
        {"Amount", "0.0000", "1234567.8910"},
        {"Exact", "#,##0.00", "-1.23"},
        {"Count", "#,##0", "1,234,567"},
        {"Rate", "0.00", "0.13"},
        {"Born", "mm/dd/yyyy", "03/07/2024"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FieldElementText(Column(c.column), c.mask), c.expected) << c.column << " \"" << c.mask << "\"";
    }
}

TEST_F(FieldTextTest, ANullValuePrintsNothingEvenThroughAMask) {
    data_->Next();
    for (const char* column : {"Name", "Amount", "Exact", "Count", "Rate", "Born"}) {
        // Zero through this mask would print "0.00", so the empty text proves that a null is
        // caught before any formatting and is not taken for zero.
        EXPECT_EQ(FieldElementText(Column(column), "#,##0.00"), "") << column;
        EXPECT_EQ(FieldElementText(Column(column), ""), "") << column;
    }
}

TEST_F(FieldTextTest, TheFieldsOwnTextEventDecidesItsDisplayText) {
    // The handler replaces only the display text and leaves the value alone. The empty mask
    // therefore prints "(hidden)", while the mask "0" goes past the event to 1234567.8910 and
    // rounds it up to 1234568.
    data_->FieldByName("Amount").OnGetText = [](platform::TField&, std::string& text, bool) { text = "(hidden)"; };
    EXPECT_EQ(FieldElementText(Column("Amount"), ""), "(hidden)");
    EXPECT_EQ(FieldElementText(Column("Amount"), "0"), "1234568");
}

TEST_F(FieldTextTest, ColumnsAreFoundInAnyCaseAndWithATableQualifier) {
    // The addresses are compared, not the values: the lookup has to hand out the data set's own
    // field, whatever the case of the name and with or without the table in front.
    EXPECT_EQ(&report::ReportColumn(*data_, "amount"), &Column("Amount"));
    EXPECT_EQ(&report::ReportColumn(*data_, "Worktable.Amount"), &Column("Amount"));
    try {
        report::ReportColumn(*data_, "Worktable.Missing");
        FAIL() << "an unknown column was found";
    } catch (const platform::EDatabaseError& error) {
        // The message has to carry the name as the report wrote it, qualifier included, so that
        // the faulty element can be found.
        EXPECT_NE(std::string(error.what()).find("Worktable.Missing"), std::string::npos) << error.what();
    }
}

TEST(SystemDataText, NamesTheClockThePageTheTitleAndTheDetailNumber) {
    // The page number 7 and the detail number 42 differ so that a mix-up of the two would show.
    // Date and time arrive as finished texts, and "DateTime" joins them with a space.
    const report::SystemDataValues values{7, "01/15/2024", "01:05:09 PM", "Client Master List", 42};
    EXPECT_EQ(report::SystemDataText("PageNumber", values), "7");
    EXPECT_EQ(report::SystemDataText("pagenumber", values), "7");
    EXPECT_EQ(report::SystemDataText("Date", values), "01/15/2024");
    EXPECT_EQ(report::SystemDataText("Time", values), "01:05:09 PM");
    EXPECT_EQ(report::SystemDataText("DateTime", values), "01/15/2024 01:05:09 PM");
    EXPECT_EQ(report::SystemDataText("ReportTitle", values), "Client Master List");
    EXPECT_EQ(report::SystemDataText("DetailNo", values), "42");
    try {
        report::SystemDataText("PageCount", values);
        FAIL() << "an unknown system data printed";
    } catch (const report::EReportError& error) {
        EXPECT_STREQ(error.what(), "Unknown system data 'PageCount'");
    }
}

TEST(SystemDataText, TheClockPrintsMonthDayYearAndTheTwelveHourTime) {
    // The day is the fourth member, after one left at 0 here, and the hour follows it on the
    // 24-hour scale: 15 prints as 03 PM.
    platform::ManualClock clock(platform::SystemTime{2024, 2, 0, 29, 15, 4, 5, 0});
    platform::ScopedClock installed(clock);
    EXPECT_EQ(report::ClockDateText(), "02/29/2024");
    EXPECT_EQ(report::ClockTimeText(), "03:04:05 PM");
    // Hour 0 is the edge of the twelve-hour form and has to print as 12 AM, not 00. The clock is
    // declared before the scope that installs it and so outlives it.
    platform::ManualClock midnight(platform::SystemTime{2024, 12, 0, 31, 0, 0, 9, 0});
    platform::ScopedClock second(midnight);
    EXPECT_EQ(report::ClockTimeText(), "12:00:09 AM");
}

TEST(AggregateExpression, ReadsSumAndCountAndRefusesAnythingElse) {
    using Function = report::AggregateExpression::Function;
    struct Case {
        const char* text;
        Function kind;
        const char* column;
    };
    // Keywords match in any case and spaces around the parts are dropped, but the column keeps its
    // spelling and its qualifier. The three forms of COUNT all leave the column empty.
    const Case good[] = {
        {"SUM(Amount)", Function::Sum, "Amount"},
        {" sum ( worktable.stateinc ) ", Function::Sum, "worktable.stateinc"},
        {"COUNT", Function::Count, ""},
        {"count(*)", Function::Count, ""},
        {"Count( )", Function::Count, ""},
    };
    for (const Case& c : good) {
        const report::AggregateExpression expression = report::AggregateExpression::Parse(c.text);
        EXPECT_EQ(expression.Kind, c.kind) << c.text;
        EXPECT_EQ(expression.Column, c.column) << c.text;
    }
    // SUM needs a column and a closing parenthesis, while COUNT takes no column, so
    // "COUNT(Amount)" is refused rather than read as a plain count. The message quotes the whole
    // text unchanged, even when it is empty.
    for (const char* bad : {"", "SUM", "SUM()", "SUM(Amount", "AVG(Amount)", "COUNT(Amount)", "Amount"}) {
        try {
            report::AggregateExpression::Parse(bad);
            ADD_FAILURE() << "accepted \"" << bad << "\"";
        } catch (const report::EReportError& error) {
            EXPECT_EQ(std::string(error.what()), "Unknown aggregate expression '" + std::string(bad) + "'");
        }
    }
}

} // namespace
