// The 3921 and 3922 windows driven as a person does: chosen from the Forms
// menu, a new return in an empty table starts with January 1 of the tax
// year as its grant date and later ones with the grant date of the return
// posted last, never with an exercise or transfer date; the windows offer
// no W-9 button and no TIN Matching Error Register. Their control reports
// printed at once from the File item: the option dates, the prices never
// struck out, the share counts struck out on a void return, the number of
// employees and the share total of the returns that are not void.
// Pictures of both windows are kept.
#include "tests/forms/control_report_fixture.h"

#include "formkit/control_report_dialog.h"
#include "formkit/tax_child_frame.h"
#include "platform/datetime/date_time.h"
#include "tests/formkit/box_typing.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <string>
#include <vector>

namespace formkit::testing::control_report_tests {
namespace {

constexpr int kForm3921 = 22;
constexpr int kForm3922 = 23;

bool Contains(const std::vector<std::string>& lines, std::string_view part) {
    return std::any_of(lines.begin(), lines.end(),
                       [part](const std::string& line) { return line.find(part) != std::string::npos; });
}

class StockWindowTest : public ControlReportTest {
protected:
    void Click(std::string_view button) {
        QTest::mouseClick(&Button(button), Qt::LeftButton);
        QApplication::processEvents();
    }
    // A new return of a complete domestic employee.
    void NewEmployee(TTaxChild& form, std::string_view tin, std::string_view name) {
        Click("sbNewRecipient");
        TypeIntoBox(form, "TIN", tin);
        TypeIntoBox(form, "Name1", name);
        TypeIntoBox(form, "Street", "1 MAIN ST");
        TypeIntoBox(form, "City", "ALBANY");
        TypeIntoBox(form, "State", "NY");
        TypeIntoBox(form, "Zip", "12207");
    }
    // In the window of `formType` over an empty `table`: the first new
    // return starts on January 1 of the tax year, the next on the grant
    // date of the one posted, neither with an exercise or transfer date.
    void CheckGrantDateCarried(int formType, const char* table, const char* picture) {
        TTaxChild& form = OpenWindow(formType, table, {}, "2024");
        QApplication::processEvents();
        NewEmployee(form, "412345678", "JANE DOE");
        EXPECT_EQ(DateOf(form, "OptionGranted"), platform::EncodeDate(2024, 1, 1));
        EXPECT_EQ(DateOf(form, "OptionExercised"), 0);
        platform::TDataSet& returns = form.GetDataSet();
        returns.FieldByName("OptionGranted").SetAsDateTime(platform::EncodeDate(2019, 3, 15));
        returns.FieldByName("OptionExercised").SetAsDateTime(platform::EncodeDate(2024, 6, 1));
        if (formType == kForm3922) returns.FieldByName("TransferDate").SetAsDateTime(platform::EncodeDate(2024, 7, 1));
        Click("sbOK");
        ASSERT_EQ(returns.State(), platform::dsBrowse);
        ASSERT_EQ(returns.RecordCount(), 1);

        NewEmployee(form, "512345679", "JOHN ROE");
        EXPECT_EQ(DateOf(form, "OptionGranted"), platform::EncodeDate(2019, 3, 15));
        EXPECT_EQ(DateOf(form, "OptionExercised"), 0);
        if (formType == kForm3922) {
            EXPECT_EQ(DateOf(form, "TransferDate"), 0);
        }
        shell::testing::ExpectWindowLooksRight(form, picture);
        Click("sbCancel");
    }
    static platform::TDateTime DateOf(TTaxChild& form, const char* field) {
        const platform::TField& value = form.GetDataSet().FieldByName(field);
        return value.IsNull() ? 0 : value.AsDateTime();
    }
};

TEST_F(StockWindowTest, A3921StartsWithTheGrantDateOfTheLastPosted) {
    CheckGrantDateCarried(kForm3921, "T00NACME", "stockoption_3921");
}

TEST_F(StockWindowTest, A3922StartsWithTheGrantDateOfTheLastPosted) {
    CheckGrantDateCarried(kForm3922, "T00ZACME", "stockoption_3922");
}

std::vector<ReturnValues> ExerciseReturns() {
    return {
        {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Street", "12 ELM ST"},
         {"City", "ALBANY"}, {"State", "NY"}, {"Zip", "12207"}, {"OptionGranted", "03/15/2020"},
         {"OptionExercised", "06/01/2024"}, {"SharePrice", "10.00"}, {"FMV", "25.00"},
         {"SharesTransferred", "1234.5"}, {"Other1", "ZETA HOLDINGS"}},
        {{"TINType", "SSN"}, {"TIN", "512345679"}, {"Name1", "JOHN ROE"}, {"Street", "9 OAK AVE"},
         {"City", "TROY"}, {"State", "NY"}, {"Zip", "12180"}, {"SharePrice", "11.00"}, {"FMV", "26.00"},
         {"SharesTransferred", "100"}},
        {{"TINType", "SSN"}, {"TIN", "612345670"}, {"Name1", "VOID HOLDER"}, {"Street", "1 PINE RD"},
         {"City", "TROY"}, {"State", "NY"}, {"Zip", "12180"}, {"Void", "True"}, {"SharePrice", "77.00"},
         {"FMV", "88.00"}, {"SharesTransferred", "999"}},
    };
}

TEST_F(StockWindowTest, The3921ReportListsDatesPricesAndTheShareTotal) {
    CapturedReport report;
    TTaxChild& form = OpenWindow(kForm3921, "T00NACME", ExerciseReturns(), "2024", report.Show());
    PrintFromFileItem(form, report.runs);
    const std::vector<std::string>& lines = report.lines;
    const std::string all = ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "3921 Control Report (2024)")) << all;
    EXPECT_TRUE(Contains(lines, "TIN ")) << all;
    EXPECT_TRUE(Contains(lines, "03/15/20")) << all;
    EXPECT_TRUE(Contains(lines, "06/01/24")) << all;
    EXPECT_TRUE(Contains(lines, "ZETA HOLDINGS")) << all;
    EXPECT_TRUE(Contains(lines, "Total employees recorded:")) << all;
    // 1,234.5 + 100; the void return's 999 left out.
    EXPECT_TRUE(Contains(lines, "1,334.500")) << all;
    for (const char* price : {"77.00", "88.00"}) {
        const std::vector<report::TextPrimitive> texts = TextsOf(report.pages, price);
        ASSERT_EQ(texts.size(), 1U) << price;
        EXPECT_FALSE(texts[0].Font.StrikeOut) << price;
    }
    const std::vector<report::TextPrimitive> shares = TextsOf(report.pages, "999.000");
    ASSERT_EQ(shares.size(), 1U);
    EXPECT_TRUE(shares[0].Font.StrikeOut);
    EXPECT_FALSE(TextsOf(report.pages, "1,234.500").at(0).Font.StrikeOut);
}

TEST_F(StockWindowTest, The3922ReportListsItsBoxesAndTheShareTotal) {
    CapturedReport report;
    TTaxChild& form = OpenWindow(
        kForm3922, "T00ZACME",
        {{{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Street", "12 ELM ST"},
          {"City", "ALBANY"}, {"State", "NY"}, {"Zip", "12207"}, {"OptionGranted", "01/03/2023"},
          {"TransferDate", "07/01/2024"}, {"FMVG", "0"}, {"FMVE", "12.00"}, {"SharePrice", "0"},
          {"SharesTransferred", "250.5"}, {"SharePriceDetermined", "7.25"}},
         {{"TINType", "SSN"}, {"TIN", "512345679"}, {"Name1", "JOHN ROE"}, {"Street", "9 OAK AVE"},
          {"City", "TROY"}, {"State", "NY"}, {"Zip", "12180"}, {"FMVG", "10.00"}, {"SharePrice", "8.50"},
          {"SharesTransferred", "10"}}},
        "2024", report.Show());
    PrintFromFileItem(form, report.runs);
    const std::vector<std::string>& lines = report.lines;
    const std::string all = ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "3922 Control Report (2024)")) << all;
    EXPECT_TRUE(Contains(lines, "01/03/23")) << all;
    EXPECT_TRUE(Contains(lines, "07/01/24")) << all;
    EXPECT_TRUE(Contains(lines, "7.25")) << all;
    EXPECT_TRUE(Contains(lines, "8.50")) << all;
    EXPECT_TRUE(Contains(lines, "Total employees recorded:")) << all;
    EXPECT_TRUE(Contains(lines, "260.500")) << all;
    // A zero FMV on the grant date prints its zero; a zero exercise price
    // prints nothing.
    EXPECT_EQ(TextsOf(report.pages, "0.00").size(), 1U) << all;
}

} // namespace
} // namespace formkit::testing::control_report_tests
