// The 1099-G and 1099-K on dot-matrix stationery: one form of each and both
// 1096 pages byte for byte against lines worked out by hand from the forms'
// line and column tables (the 1099-G's VOID box, box 3's year, the
// filer's-use text and the state number cut to 10; the 1099-K's filer-role
// mark, count of transactions, PSE and state number cut to 12); and the
// whole path in the two windows (Ctrl+F with the dot-matrix print method,
// "Dot Matrix Print Options", Print into a printer whose port is a folder):
// four 1099-G forms of 22 lines fed out by 44 line ends, two 1099-K forms
// filling one page, each 1096 with its type box.
#include "formkit/printing/dot_matrix_job.h"

#include "datamodel/program_values.h"
#include "formkit/printing/dot_matrix_print_dialog.h"
#include "formkit/printing/generic_printer.h"
#include "forms/g_k/g_k_dot_matrix.h"
#include "platform/print/printer.h"
#include "platform/settings/settings_store.h"
#include "platform/text/trim.h"
#include "tests/formkit/generic_printer_job_fixture.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/forms/dot_matrix_test_lines.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using forms::g_k::kGDotMatrix;
using forms::g_k::kKDotMatrix;

using GkDotMatrixTest = GenericPrinterJobTest;

TEST_F(GkDotMatrixTest, OneFormOfEachAtTheirLinesAndColumns) {
    // 1099-G: a void return with box 8 and the second TIN notice ticked,
    // an apartment, box 3's year, the filer's-use text and two state lines.
    DotMatrixReturn g = DotReturnOf(
        {{"Name1", "JANE Q RECIPIENT"}, {"TINType", "SSN"}, {"TIN", "412345678"}, {"Street", "12 ELM ST"},
         {"Apartment", "4B"}, {"City", "SPRINGFIELD"}, {"State", "IL"}, {"Zip", "62701"}, {"Account", "AC-1"},
         {"Box3", "2023"}, {"PMailBlankBox", "INTEREST 12.30"}, {"State1", "CA"},
         {"PayerState1Number", "1234567890ABCDEF"}, {"State2", "NY"}, {"PayerState2Number", "NY-77"}},
        {{"Box1", 123450}, {"Box2", 50000}, {"Box4", 10000}, {"BlankBox", 1230}, {"State1Tax", 1500},
         {"State2Tax", 500}},
        {"Void", "Box8", "SecondTINNotice"});
    const std::string gExpected =
        DotLine({{25, "X"}}) + DotLine() +                                                       // 1-2
        DotLine({{7, "ACME PAYER INC"}}) +                                                       // 3
        DotLine({{41, "    1234.50"}}) +                                                         // 4: filer 2 empty
        DotLine({{7, "1 MAIN ST"}}) +                                                            // 5
        DotLine({{7, "CHICAGO IL 60601"}}) +                                                     // 6
        DotLine({{7, "Telephone: 312-555-0100"}, {41, "     500.00"}, {57, "2024"}}) +           // 7
        DotLine() +                                                                              // 8
        DotLine({{9, "36-1234567"}, {26, "412-34-5678"}, {45, "2023"}, {55, "     100.00"}}) +   // 9
        DotLine() +                                                                              // 10
        DotLine({{7, "JANE Q RECIPIENT"}}) + DotLine() +                                         // 11-12
        DotLine({{66, "X"}}) +                                                                   // 13: box 8
        DotLine({{7, "12 ELM ST #4B"}}) +                                                        // 14
        DotLine({{54, "INTEREST 12.30"}}) +                                                      // 15
        DotLine({{7, "SPRINGFIELD IL 62701"}}) +                                                 // 16
        DotLine({{42, "CA"}, {47, "1234567890"}, {57, "     15.00"}}) +                          // 17
        DotLine({{7, "AC-1"}, {36, "X"}, {42, "NY"}, {47, "NY-77"}, {57, "      5.00"}}) +      // 18
        DotEmptyLines(4);                                                                        // 19-22
    printer_->LinesPerPage = 22;
    printer_->FormsPerPage = 3;
    PrintDotMatrixForm(*printer_, kGDotMatrix, g);
    EXPECT_EQ(Bytes(), gExpected);
    EXPECT_EQ(printer_->Line, 22);

    // 1099-K: an EPF filer (its mark on line 13), a third party network
    // return, nine digits before the point in box 1a, twelve transactions,
    // the PSE the tokens give, a state number cut to 12 and the second
    // TIN notice's two X. A void return has no VOID box.
    DotMatrixReturn k = DotReturnOf(
        {{"Name1", "JOHN ROE"}, {"Name2", "ROE CRAFTS"}, {"TINType", "EIN"}, {"TIN", "123456789"},
         {"Street", "9 OAK AVE"}, {"Street2", "BLDG 2"}, {"City", "PEORIA"}, {"State", "IL"}, {"Zip", "61602"},
         {"Account", "K-7"}, {"MCC", "5411"}, {"State1", "IL"}, {"PayerState1Number", "IL-1234567890ABC"}},
        {{"Gross", 12345678900}, {"NumTrx", 1200}, {"Federal", 10000}, {"Jan", 50000}, {"Dec", 12345},
         {"State1Tax", 1500}},
        {"Void", "TypeTP", "SecondTINNotice"});
    k.Filer = {"ACME PAYMENTS LLC", "DBA ACME PAY", "1 MAIN ST", "CHICAGO IL 60601", ""};
    k.Token = [](std::string_view token) -> std::optional<std::string> {
        if (token == "~P") return ",";
        if (token == "~E") return "+";
        if (token == "~PSENAME") return "NORTHWIND PSE INC";
        if (token == "~PSEPHONE") return "800-555-0199";
        return std::nullopt;
    };
    const std::string kExpected =
        DotEmptyLines(2) +                                                                       // 1-2: no VOID
        DotLine({{42, "36-1234567"}}) +                                                          // 3
        DotLine({{7, "ACME PAYMENTS LLC"}}) +                                                    // 4
        DotLine({{7, "DBA ACME PAY"}, {42, "12-3456789"}}) +                                     // 5
        DotLine({{7, "1 MAIN ST"}}) +                                                            // 6
        DotLine({{7, "CHICAGO IL 60601"}}) +                                                     // 7
        DotLine({{41, "123456789.00"}, {57, "2024"}}) +                                          // 8
        DotLine({{7, "Telephone: 312-555-0100"}}) +                                              // 9
        DotLine({{59, "5411"}}) +                                                                // 10
        DotLine() + DotLine() +                                                                  // 11-12: not a PSE
        DotLine({{21, "X"}, {38, "X"}, {41, "       12"}, {55, "      100.00"}}) +               // 13
        DotLine() +                                                                              // 14
        DotLine({{7, "JOHN ROE"}, {41, "      500.00"}}) +                                       // 15
        DotLine({{7, "ROE CRAFTS"}}) + DotLine() +                                               // 16-17
        DotLine({{7, "9 OAK AVE"}}) +                                                            // 18
        DotLine({{7, "BLDG 2"}}) + DotLine() + DotLine() +                                       // 19-21
        DotLine({{7, "PEORIA IL 61602"}}) + DotLine() +                                          // 22-23
        DotLine({{7, "NORTHWIND PSE INC"}}) +                                                    // 24
        DotLine({{7, "800-555-0199"}, {55, "      123.45"}}) +                                   // 25
        DotLine() +                                                                              // 26
        DotLine({{36, "XX"}, {45, "IL"}, {55, "IL-123456789"}, {69, "     15.00"}}) +            // 27
        DotLine({{7, "K-7"}}) +                                                                  // 28
        DotEmptyLines(5);                                                                        // 29-33
    printer_->StartJob("1099-K");
    printer_->LinesPerPage = 33;
    printer_->FormsPerPage = 2;
    PrintDotMatrixForm(*printer_, kKDotMatrix, k);
    EXPECT_EQ(Bytes(), kExpected);
    EXPECT_EQ(printer_->Line, 33);
}

TEST(GkDotMatrixItemText, TokenItemsPrintTheirValueOrTheirMark) {
    DotMatrixReturn values = DotReturnOf({});
    const DotMatrixItem mark{11, 21, DotValue::Token, "~P", {}, "X"};
    const DotMatrixItem name{24, 7, DotValue::Token, "~PSENAME", {}, {}, 5};
    // Without the form's tokens nothing prints.
    EXPECT_EQ(DotMatrixItemText(mark, values), "");
    EXPECT_EQ(DotMatrixItemText(name, values), "");
    const struct {
        const char* value;
        const char* mark;
        const char* name;
    } cases[] = {{"+", "X", "+"}, {",", "", ","}, {"LONG PSE NAME", "", "LONG "}};
    for (const auto& c : cases) {
        values.Token = [&c](std::string_view) -> std::optional<std::string> { return c.value; };
        EXPECT_EQ(DotMatrixItemText(mark, values), c.mark) << c.value;
        EXPECT_EQ(DotMatrixItemText(name, values), c.name) << c.value;
    }
}

// Both 1096 pages: the filer's TIN at column 7 for an EIN and 20 otherwise,
// the tax withheld at column 46, the X in the type box at line 17, column
// 67 (1099-G) or 76 (1099-K), then the rest of the 66-line page.
TEST_F(GkDotMatrixTest, BothTransmittalPagesMarkTheirTypeBox) {
    printer_->LinesPerPage = 66;
    printer_->FormsPerPage = 1;
    const std::string top = DotLine({{8, "ACME PAYER INC"}}) + DotLine() + DotLine() +   // 1-3
                            DotLine({{8, "1 MAIN ST"}}) + DotLine() + DotLine() +        // 4-6
                            DotLine({{8, "CHICAGO IL 60601"}}) + DotLine() +             // 7-8
                            DotLine({{8, "PAT DOE"}, {35, "312-555-0100"}}) +            // 9
                            DotEmptyLines(3);                                            // 10-12
    const struct {
        const char* name;
        const DotMatrixForm& form;
        const char* tinType;
        std::string expected;
    } cases[] = {
        {"1099-G, EIN", kGDotMatrix, "EIN",
         top + DotLine({{7, "36-1234567"}, {38, "3"}, {46, "     100.00"}, {63, "      6234.50"}}) +
             DotEmptyLines(3) + DotLine({{67, "X"}}) + DotEmptyLines(49)},
        {"1099-K, SSN", kKDotMatrix, "SSN",
         top + DotLine({{20, "361-23-4567"}, {38, "3"}, {46, "     100.00"}, {63, "      6234.50"}}) +
             DotEmptyLines(3) + DotLine({{76, "X"}}) + DotEmptyLines(49)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        printer_->StartJob("1096");
        PrintDotMatrixTransmittal(*printer_, c.form, DotMatrixTestFiler(c.tinType));
        EXPECT_EQ(Bytes(), c.expected);
        EXPECT_EQ(printer_->Line, 0);
    }
}

class GkDotMatrixWindowTest : public TaxChildTest {
protected:
    // A printer "Dot Matrix" whose raw jobs go into jobs_, chosen for
    // dot-matrix forms; the window of `formType` with `names` as its
    // returns, each with 1000.50 in `amountColumn`. The client files as an
    // electronic payment facilitator with a default PSE.
    TTaxChild& OpenForm(int formType, std::initializer_list<std::string_view> names, std::string_view amountColumn) {
        Start();
        platform::settings::SettingsKey& key = store_->CreateKey("Printers\\Dot Matrix");
        key.SetValue("Port", platform::settings::SettingsValue::OfString("FILE:" + jobs_.Path().string()));
        key.SetValue("Driver", platform::settings::SettingsValue::OfString("Generic / Text Only"));
        printer_->Refresh();
        program_.PrintMethod = "D";
        program_.PrefDotFormPrinter = "Dot Matrix";
        program_.PrefSuppressZero = true;
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("TaxYear").SetAsString("2024");
        client.FieldByName("Name1").SetAsString("ACME WIDGETS");
        client.FieldByName("TINType").SetAsString("EIN");
        client.FieldByName("TIN").SetAsString("361234567");
        client.FieldByName("T99KPSE").SetAsBoolean(false);
        client.FieldByName("T99KEPF").SetAsBoolean(true);
        client.FieldByName("T99KPSEName").SetAsString("CLEARING CO");
        client.Post();
        TTaxChild* form = Open(formType);
        if (form == nullptr) throw std::logic_error("no form window");
        platform::TDataSet& returns = form->GetDataSet();
        for (std::string_view name : names) {
            AddReturn(*form, name);
            returns.Last();
            returns.Edit();
            returns.FieldByName(amountColumn).SetAsString("1000.50");
            returns.Post();
        }
        returns.First();
        return *form;
    }

    // Runs Print Forms (Ctrl+F in the name box) with `script` answering the
    // dot-matrix dialog, then closes it.
    void RunDialog(TTaxChild& form, const std::function<void(TDotMatrixDlg&)>& script) {
        bool shown = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TDotMatrixDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr);
            shown = true;
            script(*dialog);
            dialog->CancelButton().click();
        });
        form.window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.window()));
        QWidget* name = form.EditorOf("Name1");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(shown);
    }

    // The lines of the one job the printer's folder holds, which is then
    // removed.
    std::vector<std::string> TakeJobLines() {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(jobs_.Path())) files.push_back(entry.path());
        EXPECT_EQ(files.size(), 1U);
        if (files.empty()) return {};
        std::ifstream in(files[0], std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        in.close();
        std::filesystem::remove(files[0]);
        return lines;
    }

    platform::testing::TempDir jobs_;
};

TEST_F(GkDotMatrixWindowTest, The1099GPrintsThreeFormsAPageAndItsTransmittal) {
    constexpr int kFormG = 11;
    TTaxChild& form = OpenForm(kFormG, {"FIRST", "SECOND", "THIRD", "FOURTH"}, "Box1");
    RunDialog(form, [&](TDotMatrixDlg& dialog) {
        EXPECT_EQ(dialog.FormsBox().text(), QStringLiteral("&Form 1099-G"));
        dialog.FormsBox().click();
        shell::testing::ExpectWindowLooksRight(dialog, "dot_matrix_print_options_1099_g");
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.MessageLabel().text(), QStringLiteral("Total forms printed: 4"));
    });
    std::vector<std::string> lines = TakeJobLines();
    // Four forms of 22 lines, then 44 line ends to the top of page 3.
    ASSERT_EQ(lines.size(), 4U * 22U + 44U);
    const std::vector<std::string> names = {"FIRST", "SECOND", "THIRD", "FOURTH"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::size_t top = i * 22U;
        EXPECT_EQ(platform::TrimStr(lines[top + 10].substr(6)), names[i]);
        EXPECT_EQ(lines[top + 3].substr(40), "    1000.50");
        EXPECT_EQ(lines[top + 6].substr(56), "2024");
        EXPECT_EQ(lines[top + 8].substr(0, 18), std::string(8, ' ') + "36-1234567");
    }
    for (std::size_t line = 88; line < lines.size(); ++line) EXPECT_EQ(lines[line], "") << line;

    RunDialog(form, [&](TDotMatrixDlg& dialog) {
        dialog.SummaryBox().click();
        dialog.PrintButton().click();
    });
    lines = TakeJobLines();
    ASSERT_EQ(lines.size(), 66U);
    EXPECT_EQ(lines[16], std::string(66, ' ') + "X");
}

TEST_F(GkDotMatrixWindowTest, The1099KFillsOnePageWithTwoFormsAndMarksItsFilersRole) {
    constexpr int kFormK = 4;
    TTaxChild& form = OpenForm(kFormK, {"FIRST", "SECOND"}, "Gross");
    platform::TDataSet& returns = form.GetDataSet();
    returns.First();
    returns.Edit();
    returns.FieldByName("NumTrx").SetAsInteger(12);
    returns.Post();
    RunDialog(form, [&](TDotMatrixDlg& dialog) {
        EXPECT_EQ(dialog.FormsBox().text(), QStringLiteral("&Form 1099-K"));
        dialog.FormsBox().click();
        shell::testing::ExpectWindowLooksRight(dialog, "dot_matrix_print_options_1099_k");
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.MessageLabel().text(), QStringLiteral("Total forms printed: 2"));
    });
    std::vector<std::string> lines = TakeJobLines();
    // Two forms of 33 lines fill the page: no line ends after them.
    ASSERT_EQ(lines.size(), 66U);
    ASSERT_EQ(returns.FieldByName("Name1").AsString(), "FIRST");
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t top = i * 33U;
        EXPECT_EQ(lines[top + 2].substr(41), "36-1234567");
        EXPECT_EQ(lines[top + 7].substr(40, 12), "     1000.50");
        // The EPF filer's mark; the default PSE's name.
        EXPECT_EQ(lines[top + 12].substr(20, 1), "X");
        EXPECT_EQ(lines[top + 23].substr(6), "CLEARING CO");
    }
    // Box 3 of the first return as a whole count; none on the second.
    EXPECT_EQ(lines[12].substr(40, 9), "       12");
    EXPECT_EQ(platform::TrimStr(lines[33 + 12].substr(21)), "");

    RunDialog(form, [&](TDotMatrixDlg& dialog) {
        dialog.SummaryBox().click();
        dialog.PrintButton().click();
    });
    lines = TakeJobLines();
    ASSERT_EQ(lines.size(), 66U);
    EXPECT_EQ(lines[16], std::string(75, ' ') + "X");
    // The 1096 reports box 1a: 2,001.00 at column 63.
    EXPECT_EQ(lines[12].substr(62), "      2001.00");
}

} // namespace
} // namespace formkit::testing
