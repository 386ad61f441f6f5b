// The first page of each W-2 and W-2c report as a picture beside the window
// pictures (W2ReportPage_<report>.png), each checked for its title and
// column heads where a person reads them and for a page that is not blank:
// the W-2 control report, register listing and Missing TIN register, the
// State and Local Wage Report, the W-2c control report and register
// listing, and the Corrected State and Local Wage Report.
#include "forms/w2/state_local_wage_report.h"
#include "forms/w2/w2_control_report.h"
#include "forms/w2/w2_description.h"
#include "forms/w2/w2_register.h"
#include "forms/w2/w2c_control_report.h"
#include "forms/w2/w2c_description.h"
#include "forms/w2/w2c_register.h"
#include "forms/w2/w2c_state_local_wage_report.h"

#include "clients/reports/report_memory_table.h"
#include "tests/forms/w2/w2_report_fixture.h"
#include "tests/support/report_first_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace forms::w2::testing::w2_report_first_pages_test {
namespace {

// Amounts are whole numbers of ten-thousandths of a dollar, the unit the fixture stores with
// SetAsCurrency, so a dollar counts 10000 and a cent 100. Usd(1, 50) gives 15000 and Usd(1200)
// gives 12000000.
constexpr int64_t Usd(int64_t dollars, int64_t cents = 0) { return dollars * 10000 + cents * 100; }

// Two W-2s with state and local lines, one without an SSN, and two W-2cs.
class W2ReportPages : public W2cReportTest {
public:
    using Pages = std::vector<report::GeneratedPage>;

    // The cursor comes from ReportCursor(), apart from the one the W-2s were appended through, so
    // printing does not move Returns().
    Pages ControlReport() {
        TrptW2 reportForm(Sources(ReportCursor()));
        return Generate(reportForm.MakePrinter());
    }
    Pages Register() { return RegisterPages(false); }
    Pages MissingTinRegister() { return RegisterPages(true); }
    // Prints in two stages: rows are gathered from the W-2 table and written to a work table, and
    // the form prints from that work table, not from the W-2s.
    Pages WageReport() {
        // The appends in SetUp moved this same cursor, so it goes back to the first W-2 before the
        // rows are collected.
        Returns().First();
        const std::vector<WageReportRow> rows = CollectWageRows(Returns());
        // The order of the calls matters: the columns are defined before Create makes the table,
        // the table is open while it is filled, and it is closed again before PointWorkTable hands
        // it over under its index. `tables` is declared ahead of the form and so is destroyed
        // after it, which keeps the work table there while the pages are generated.
        clients::ReportMemoryTable tables(*dm_, clients::ReportMemoryTableName(18, 'W'));
        DefineWageReportTable(tables.Memory());
        tables.Create(dialogs_, "Error creating memory table ");
        tables.Memory().Open();
        FillWageReportTable(tables.Memory(), rows);
        tables.Memory().Close();
        TrptW2StateWage reportForm(dm_->Client(), program_, tables.PointWorkTable(kWageIndex));
        return Generate(reportForm.MakePrinter());
    }
    Pages W2cControlReport() {
        TrptW2c reportForm(Sources(W2cs()));
        return Generate(reportForm.MakePrinter());
    }
    // Reads through W2cs(), the one cursor that all the W-2c reports here share, and leaves the
    // missing-TIN flag false.
    Pages W2cRegister() {
        TrptW2cRegister listing(formkit::RegisterSources{dm_->Client(), program_, W2cs(), "W-2c Register Listing",
                                                         kW2cDescription, false});
        return Generate(listing.MakePrinter());
    }
    // Takes the same steps as WageReport, but over the W-2cs and with the work table's own name,
    // columns and index. The rewind for this cursor is at the end of SetUp.
    Pages CorrectedWageReport() {
        const std::vector<CorrectedWageRow> rows = CollectCorrectedWageRows(W2cs());
        clients::ReportMemoryTable tables(*dm_, CorrectedWageTableName(17));
        DefineCorrectedWageTable(tables.Memory());
        tables.Create(dialogs_, "Error creating memory table ");
        tables.Memory().Open();
        FillCorrectedWageTable(tables.Memory(), rows);
        tables.Memory().Close();
        TrptW2CStateWage reportForm(dm_->Client(), program_, tables.PointWorkTable(kCorrectedWageIndex));
        return Generate(reportForm.MakePrinter());
    }

protected:
    void SetUp() override {
        // The base class goes first: it makes the tables and the active client that every append
        // below relies on.
        W2cReportTest::SetUp();
        Append({.texts = {{"TIN", "412345678"}, {"TINType", "SSN"}, {"FirstName", "JANE"}, {"LastName", "DOE"},
                          {"Street", "1 MAIN ST"}, {"City", "SACRAMENTO"}, {"State", "CA"}, {"Zip", "95814"},
                          {"B12Code1", "D"}, {"State1", "CA"}, {"Local1Type", "D"}, {"Local1", "SACRA"}},
                .amounts = {{"Wages", Usd(50000)}, {"B12Amt1", Usd(100)}, {"State1Wages", Usd(1000)},
                            {"Local1Wages", Usd(1000)}}});
        // A state line without a locality, beside the first W-2 that has both.
        Append({.texts = {{"TIN", "512345679"}, {"TINType", "SSN"}, {"FirstName", "JOHN"}, {"LastName", "ROE"},
                          {"State1", "NV"}},
                .amounts = {{"Wages", Usd(1000)}, {"State1Wages", Usd(2000)}}});
        // The empty TIN gives the Missing TIN register its one row; with no such W-2 it would make
        // no page at all, and there would be nothing to check.
        Append({.texts = {{"TIN", ""}, {"FirstName", "NO"}, {"LastName", "SSN"}}, .amounts = {}});
        // Carries both a previous and a corrected side: wages go from 1,000 to 1,200 and state
        // wages from 100 to 150, and the SSN and last name differ as well.
        AppendW2c({{"Year", "2023"}, {"SSN", "412345678"}, {"IncorrectSSN", "412345679"}, {"FirstName", "JANE"},
                   {"LastName", "DOE"}, {"PFirstName", "JANE"}, {"PLastName", "ROE"}, {"Street", "1 MAIN ST"},
                   {"City", "RENO"}, {"State", "NV"}, {"Zip", "89501"}, {"PState1", "NV"}, {"CState1", "NV"}},
                  {{"PWages", Usd(1000)}, {"CWages", Usd(1200)}, {"PState1Wages", Usd(100)},
                   {"CState1Wages", Usd(150)}});
        // Fills only the corrected side, and only the second state and local line, so the reports
        // also meet a W-2c with no previous amounts.
        AppendW2c({{"Year", "2023"}, {"SSN", "512345679"}, {"FirstName", "AL"}, {"LastName", "SMITH"},
                   {"CState2", "CA"}, {"CLocal2", "SACRA"}},
                  {{"CState2Wages", Usd(500)}, {"CState2Tax", Usd(25)}});
        W2cs().First();
    }

private:
    // The pages are returned by value because each caller passes a temporary printer that is gone
    // once the call's statement ends.
    static Pages Generate(const std::unique_ptr<report::ReportPrinter>& printer) {
        printer->GenerateAll();
        return printer->Pages();
    }
    // Both variants are given the same title text; with missingTin set, the register replaces it
    // with its own Missing TIN title, which kReports expects.
    Pages RegisterPages(bool missingTin) {
        TrptW2Register listing(formkit::RegisterSources{dm_->Client(), program_, ReportCursor(),
                                                        "W-2 Register Listing", kW2Description, missingTin});
        return Generate(listing.MakePrinter());
    }
};

struct ReportCase {
    // A pointer to member, so the table can name a report before a fixture exists. The report
    // methods and the Pages alias are public because this struct and kReports use them from
    // outside the class.
    W2ReportPages::Pages (W2ReportPages::*Make)();
    test_report_page::FirstPage Page;
};

// A new report needs a public method above and a row here: the picture's name, the words of the
// title, then words of the column heads. Titles are split into single words, and "(2024)" is
// listed just for the three reports that are expected to show it.
const ReportCase kReports[] = {
    {&W2ReportPages::ControlReport,
     {"W2ReportPage_ControlReport", {"W-2", "Control", "Report", "(2024)"}, {"Wages", "Federal", "NQ"}}},
    {&W2ReportPages::Register,
     {"W2ReportPage_RegisterListing", {"W-2", "Register", "Listing", "(2024)"}, {"CTRL", "SS", "Locality"}}},
    {&W2ReportPages::MissingTinRegister,
     {"W2ReportPage_MissingTinRegister", {"W-2", "Missing", "TIN", "Register"}, {"CTRL", "SS", "Locality"}}},
    {&W2ReportPages::WageReport,
     {"W2ReportPage_StateLocalWageReport", {"State", "and", "Local", "Wage", "Report", "(2024)"},
      {"ST", "SSN", "Last", "Locality", "Wages", "Tax"}}},
    {&W2ReportPages::W2cControlReport,
     {"W2ReportPage_W2cControlReport", {"W-2c", "Control", "Report"}, {"Employee", "Box", "Previous", "Corrected"}}},
    {&W2ReportPages::W2cRegister,
     {"W2ReportPage_W2cRegisterListing", {"W-2c", "Register", "Listing"}, {"Year", "SS", "Number", "Street"}}},
    {&W2ReportPages::CorrectedWageReport,
     {"W2ReportPage_CorrectedStateLocalWageReport", {"Corrected", "State", "and", "Local", "Wage", "Report"},
      {"Employee", "ST", "Locality", "Wages", "Tax"}}},
};

// All the reports run in one test on one SetUp, so each must leave the tables fit for the next.
TEST_F(W2ReportPages, EachReportsFirstPageShowsItsTitleAndColumnHeads) {
    for (const ReportCase& c : kReports) {
        // Adds the picture's name to a failure, which would otherwise not tell which report of the
        // loop it came from.
        SCOPED_TRACE(c.Page.File);
        const Pages pages = (this->*c.Make)();
        test_report_page::ExpectFirstPage(pages, c.Page, folder_.Path(), QY_SHELL_TEST_OUTPUT_DIR);
    }
}

} // namespace
} // namespace forms::w2::testing::w2_report_first_pages_test
