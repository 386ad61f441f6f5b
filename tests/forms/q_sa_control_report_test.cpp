// The control reports of the 1099-Q and 1099-SA windows, printed at once
// from the File item with every prompt answered: each form's rows (the
// amounts without their dollar sign, the 1099-Q's two-letter codes and
// its FMV left blank at zero, the 1099-SA's code and account types), a
// void return struck through and left out of the totals and the hash but
// counted among the recipients, the 1099-Q's legend, and the 1099-Q's
// sort line under IX_NAME1 "Sorted by Participant Name".
#include "tests/forms/control_report_fixture.h"

#include "engine/access/table.h"

#include <QAction>

#include <string>
#include <vector>

namespace formkit::testing::control_report_tests {
namespace {

constexpr int kControlFormQ = 12;
constexpr int kControlFormSa = 16;

ReturnValues Recipient(std::string_view name, std::string_view tin, ReturnValues values) {
    ReturnValues base{{"TINType", "SSN"},     {"TIN", std::string(tin)}, {"Name1", std::string(name)},
                      {"Street", "1 MAIN ST"}, {"City", "DAYTON"},       {"State", "OH"},
                      {"Zip", "45402"}};
    for (const auto& [column, value] : values) base[column] = value;
    return base;
}

class QSaControlReportTest : public ControlReportTest {
protected:
    // The report of `formType` over `returns` (the window's table on
    // `index`), printed at once from the File item; its printed lines.
    CapturedReport& PrintNow(int formType, const char* table, const std::vector<ReturnValues>& returns,
                             std::string_view index = "IX_DEFAULT") {
        TTaxChild& form = OpenWindow(formType, table, returns, "2024", report_.Show());
        dynamic_cast<zod::TZODTable&>(form.GetDataSet()).SetIndexName(std::string(index));
        ExpectReportPrinter();
        AnswerReportDialog(TfmControlReportDlg::kPrintNow, false);
        form.FileMenuOpened();
        QAction* item = form.Menus().FileAction(FileItem::ControlReport);
        EXPECT_TRUE(item->isEnabled());
        item->trigger();
        QCoreApplication::processEvents();
        dialogs_.Verify();
        EXPECT_EQ(report_.runs, 1);
        return report_;
    }

    CapturedReport report_;
};

struct QSaReportCase {
    const char* name;
    int form;
    const char* table;
    std::vector<ReturnValues> returns;
    std::string index;
    std::vector<std::string> texts;  // printed somewhere
    std::vector<std::string> struck; // printed struck through
    std::vector<std::string> absent; // printed nowhere
};

const std::vector<QSaReportCase>& Cases() {
    static const std::vector<QSaReportCase> cases = {
        {"1099-Q",
         kControlFormQ,
         "T00QACME",
         {Recipient("JANE ROE", "412345678",
                    {{"Box1", "1000.00"}, {"Box2", "-300.00"}, {"Box3", "1300.00"}, {"Box4", "True"},
                     {"Box5P", "True"}, {"Box5C", "True"}, {"Box6", "True"}, {"DistCode", "3"}}),
          Recipient("VOID LLC", "123456789", {{"Void", "True"}, {"Box1", "999.00"}, {"FMV", "5.00"}}),
          Recipient("ANN LEE", "512345679", {{"Box1", "25.00"}, {"FMV", "40.00"}, {"Box5S", "True"}})},
         "IX_NAME1",
         {"1099-Q Control Report (2024)", "Sorted by Participant Name", "412-34-5678", "1,000.00", "( 300.00)",
          "1,300.00", "TT", "PP", "CE", "DB", "SP", "DIST CODE 3", "40.00", "Total recipients recorded:", "3",
          "$1,025.00", "($300.00)", "$1,300.00", "$40.00", "924691357", "TT = Trustee-to-Trustee Transfer",
          "PP = Gross Distribution was from a Private Program", "SP = Gross Distribution was from a State Program",
          "CE = Gross Distribution is a Coverdell ESA distribution",
          "DB = Recipient is not the Designated Beneficiary"},
         {"999.00", "5.00"},
         {}},
        {"1099-SA",
         kControlFormSa,
         "T00MACME",
         {Recipient("JOHN ROE", "412345678",
                    {{"Box1", "2000.00"}, {"Box2", "10.00"}, {"DistributionCode", "1"}, {"Box4", "500.00"},
                     {"Box5HSA", "True"}, {"Box5Archer", "True"}}),
          Recipient("VOID LLC", "123456789", {{"Void", "True"}, {"Box1", "999.00"}, {"Box5MSA", "True"}})},
         "IX_DEFAULT",
         {"1099-SA Control Report (2024)", "Sorted by Natural Order", "2,000.00", "10.00", "500.00", "HSA",
          "Archer", "MA MSA", "Total recipients recorded:", "2", "$2,000.00", "$10.00", "$500.00", "412345678"},
         {"999.00"},
         {}},
    };
    return cases;
}

class QSaControlReportRowsTest : public QSaControlReportTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(QSaControlReportRowsTest, TheFormPrintsItsRowsTotalsAndLegend) {
    const QSaReportCase& c = Cases().at(GetParam());
    SCOPED_TRACE(c.name);
    const CapturedReport& report = PrintNow(c.form, c.table, c.returns, c.index);
    const std::string all = ::testing::PrintToString(report.lines);
    for (const std::string& text : c.texts) EXPECT_FALSE(TextsOf(report.pages, text).empty()) << text << all;
    for (const std::string& amount : c.struck) {
        const std::vector<report::TextPrimitive> texts = TextsOf(report.pages, amount);
        ASSERT_EQ(texts.size(), 1U) << amount << all;
        EXPECT_TRUE(texts[0].Font.StrikeOut) << amount;
    }
    for (const std::string& text : c.absent) EXPECT_TRUE(TextsOf(report.pages, text).empty()) << text << all;
}

INSTANTIATE_TEST_SUITE_P(QAndSa, QSaControlReportRowsTest, ::testing::Values(0U, 1U));

} // namespace
} // namespace formkit::testing::control_report_tests
