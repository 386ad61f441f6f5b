// Tests of the Pennsylvania REV-1667 reconciliation window driven as a
// person does, over a real year database: the client's identity, typing
// figures (Save, Cancel and Close by the row's state; closing with changes
// asks), the balance of the forms against the quarters with red totals and
// the glyph, the form printed to PDF (read back with pdftotext -bbox), the
// upload file byte for byte and its refusals (unbalanced, a TIN type that
// is neither EIN nor SSN) that leave an earlier file alone, and the myPATH
// page. Pictures of the window balanced and not.
#include "forms/state_reconciliation/rev1667_window.h"

#include "forms/state_reconciliation/rev1667_figure_edit.h"
#include "platform/print/printer.h"
#include "platform/print/printer_description.h"
#include "platform/settings/reg_ini_file.h"
#include "shell/printer_choice.h"
#include "tests/forms/state_reconciliation/rev1667_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/pdf_inspection.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace formkit::rev1667_window_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Rev1667WindowTest : public rev1667_testing::Rev1667Test {
protected:
    void TearDown() override {
        window_.reset();
        Rev1667Test::TearDown();
    }

    TfmRev1667& Open(std::string_view id, std::string_view accountId) {
        dm_->PostPA1667Totals(id, "", 0, 0, 0);
        window_ = std::make_unique<TfmRev1667>(Services());
        window_->SetClient(id);
        window_->SetAccountId(accountId);
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        return *window_;
    }

    Rev1667FigureEdit& Edit(std::string_view column) { return Child<Rev1667FigureEdit>(*window_, column); }
    std::string Shown(std::string_view column) { return FromQString(Edit(column).text()); }
    std::string Label(std::string_view name) { return FromQString(Child<QLabel>(*window_, name).text()); }
    bool Red(std::string_view name) {
        return Child<QLabel>(*window_, name).palette().color(QPalette::WindowText) == QColor(Qt::red);
    }

    // Clicks into the edit, types `text` over what it holds and leaves it
    // with Tab.
    void Type(std::string_view column, std::string_view text) {
        Rev1667FigureEdit& edit = Edit(column);
        QTest::mouseClick(&edit, Qt::LeftButton);
        edit.selectAll();
        if (text.empty()) QTest::keyClick(&edit, Qt::Key_Delete);
        QTest::keyClicks(&edit, platform::ui::ToQString(text));
        QTest::keyClick(&edit, Qt::Key_Tab);
    }
    void Click(QPushButton& button) { QTest::mouseClick(&button, Qt::LeftButton); }

    // Forms 10,000.00 of W-2 compensation, 300.00 of tax; the quarters
    // 1,000.00, 2,000.00, 3,000.00 and `fourth`, the tax in the first.
    void EnterReconciliation(std::string_view fourth) {
        Type("W2E", "3");
        Type("W2O", "1");
        Type("W2C", "10000");
        Type("W2T", "300");
        Type("T9RE", "2");
        Type("T9ME", "4");
        Type("T9NE", "5");
        Type("T9NO", "1");
        Type("Q1C", "1000");
        Type("Q2C", "2,000");
        Type("Q3C", "3000.00");
        Type("Q4C", fourth);
        Type("Q1T", "300");
        Click(window_->SaveButton());
    }

    void ExpectConfirmCancel(DialogResult answer) {
        dialogs_.ExpectMessageBox("Changes have been made!\r\nOkay to cancel?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, answer);
    }

    std::unique_ptr<TfmRev1667> window_;
};

TEST_F(Rev1667WindowTest, ShowsTheClientAndItsFiguresInTheirFormats) {
    dm_->PostPA1667Totals("PA1", "W", 1234, 12345678900, 1234500);
    TfmRev1667& window = Open(" pa1 ", "12345678");
    EXPECT_EQ(FromQString(window.windowTitle()), "Pennsylvania REV-1667 (SU) 03-22");
    EXPECT_EQ(window.ClientId(), "PA1");
    EXPECT_EQ(Label("Name1"), "Keystone Tools, Inc");
    EXPECT_EQ(Label("lbTIN"), "EIN: ");
    EXPECT_EQ(Label("TIN"), "231234567");
    EXPECT_EQ(Label("lbPAAccountID"), "12345678");
    EXPECT_EQ(Label("Id"), "PA1");
    EXPECT_EQ(Label("TaxYear"), "2024");
    EXPECT_EQ(Shown("W2E"), "1,234");
    EXPECT_EQ(Shown("W2C"), "1,234,567.89");
    EXPECT_EQ(Shown("W2T"), "123.45");
    EXPECT_EQ(Shown("Q1C"), "0.00");
    // E, C and T are yellow; O is not.
    for (const char* column : {"W2E", "W2C", "W2T", "T9RE", "T9MC", "T9NT"})
        EXPECT_EQ(Edit(column).palette().color(QPalette::Base), QColor(Qt::yellow)) << column;
    EXPECT_NE(Edit("W2O").palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(FromQString(window.CloseButton().text()), "Close");
    EXPECT_FALSE(window.SaveButton().isEnabled());
    EXPECT_TRUE(window.PrintButton().isEnabled());
    EXPECT_TRUE(window.CsvButton().isEnabled());

    // A client without a TIN type shows the label empty.
    window_.reset();
    Open("PA2", "");
    EXPECT_EQ(Label("lbTIN"), "N/A: ");
}

TEST_F(Rev1667WindowTest, TheQuartersBalanceTheFormsWithinHalfACent) {
    struct Case {
        const char* fourth;
        bool balances;
    };
    const Case cases[] = {{"4,000.01", false}, {"4000.00", true}, {"3999.99", false}, {"4000", true}};
    TfmRev1667& window = Open("PA1", "12345678");
    EnterReconciliation(cases[0].fourth);
    shell::testing::ExpectWindowLooksRight(window, "Rev1667Unbalanced");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fourth);
        Type("Q4C", c.fourth);
        EXPECT_EQ(window.Balance().Compensation, c.balances);
        EXPECT_TRUE(window.Balance().Tax);
        EXPECT_EQ(Red("TotalC"), !c.balances);
        EXPECT_FALSE(Red("TotalT"));
        EXPECT_EQ(window.TotalGlyphImage(), c.balances ? 5 : 6);
        EXPECT_EQ(Label("TotalC"), "10,000.00");
        Click(window.SaveButton());
    }
    shell::testing::ExpectWindowLooksRight(window, "Rev1667Balanced");

    // The tax side alone.
    Type("Q2T", "0.01");
    EXPECT_TRUE(window.Balance().Compensation);
    EXPECT_FALSE(window.Balance().Tax);
    EXPECT_TRUE(Red("TotalT"));
    EXPECT_FALSE(Red("TotalC"));
    EXPECT_EQ(window.TotalGlyphImage(), 6);
    Type("Q2T", "0.005");
    EXPECT_TRUE(window.Balance().Tax);
    EXPECT_EQ(window.TotalGlyphImage(), 5);
}

TEST_F(Rev1667WindowTest, SaveCancelAndCloseFollowTheRowsState) {
    TfmRev1667& window = Open("PA1", "12345678");
    Type("W2C", "500");
    EXPECT_TRUE(window.SaveButton().isEnabled());
    EXPECT_EQ(FromQString(window.CloseButton().text()), "Cancel");
    EXPECT_FALSE(window.PrintButton().isEnabled());
    EXPECT_FALSE(window.CsvButton().isEnabled());

    // Cancel drops the change and the window stays.
    Click(window.CloseButton());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Shown("W2C"), "0.00");
    EXPECT_EQ(FromQString(window.CloseButton().text()), "Close");
    EXPECT_FALSE(window.SaveButton().isEnabled());
    EXPECT_TRUE(window.PrintButton().isEnabled());

    // Save stores the row and moves the focus to the right button.
    Type("W2C", "500");
    Type("T9RO", "7");
    Click(window.SaveButton());
    EXPECT_EQ(StoredRow("PA1", {"W2C", "T9RO"}), (std::map<std::string, std::string>{{"W2C", "500"}, {"T9RO", "7"}}));
    EXPECT_TRUE(window.CloseButton().hasFocus());
    EXPECT_FALSE(window.SaveButton().isEnabled());

    // A blank edit is refused and the window stays in edit mode.
    ExpectError("Field 'W2E' must have a value");
    Type("W2E", "");
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    EXPECT_EQ(FromQString(window.CloseButton().text()), "Cancel");
    Type("W2E", "3");
    // Closing with changes asks: No keeps the window, Yes closes it and
    // drops the changes.
    Type("W2C", "999");
    ExpectConfirmCancel(DialogResult::No);
    window.close();
    EXPECT_TRUE(window.isVisible());
    ExpectConfirmCancel(DialogResult::No);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    ExpectConfirmCancel(DialogResult::Yes);
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(StoredRow("PA1", {"W2C"}), (std::map<std::string, std::string>{{"W2C", "500"}}));
    EXPECT_EQ(mainWindow_.TrayMessages().back(), (std::pair<std::string, std::string>{"", ""}));
}

TEST_F(Rev1667WindowTest, ThePrintedFormCarriesTheFiguresWhereTheImagePutsThem) {
    TfmRev1667& window = Open("PA1", "12345678");
    EnterReconciliation("4000");
    platform::print::Printer& printer = *services_.printer;
    platform::ui::PrinterSetupRequest setup;
    setup.Printers = printer.Printers().Captions();
    setup.PrinterIndex = printer.Printers().DefaultIndex();
    setup.PaperSize = platform::print::DMPAPER_LETTER;
    const int32_t pdfPrinter = printer.Printers().IndexOf("RODURID");
    const std::string title = "Form PA Rev-1667 - PA1";
    const std::string pdf = shell::PrintJobFile(program_, true, title);

    // Cancel in the printer dialog prints nothing.
    dialogs_.ExpectPrinterSetup(setup, std::nullopt);
    Click(window.PrintButton());
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_TRUE(mainWindow_.TrayMessages().empty());

    dialogs_.ExpectPrinterSetup(setup,
                                platform::ui::PrinterSetupChoice{pdfPrinter, platform::print::DMPAPER_LETTER, false});
    Click(window.PrintButton());
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    ASSERT_FALSE(mainWindow_.TrayMessages().empty());
    EXPECT_EQ(mainWindow_.TrayMessages().back(), (std::pair<std::string, std::string>{title, "Printing complete"}));

    const std::vector<test_pdf::Word> words = test_pdf::FirstPageWords(pdf);
    std::string all;
    for (const test_pdf::Word& word : words) all += word.Text + " ";
    // Identity, counts ("~1A" 4 W-2; "~1B" 2 + 4 + 6), totals, quarters
    // (".00" for an empty quarter), the upper-cased address.
    for (const char* text : {"2024",   "12345678", "23-1234567", "KEYSTONE", "TOOLS,",  "INC", "PAYROLL",
                             "DEPT",   "MAIN",     "HARRISBURG", "17101",    "4",       "12",  "10000.00",
                             "300.00", "1000.00",  "2000.00",    "3000.00",  "4000.00", ".00"}) {
        EXPECT_NE(all.find(std::string(" ") + text + " "), std::string::npos) << text << " in: " << all;
    }
    // The year is set right-aligned on the image's right edge (7.37 inches
    // into the image, which starts half an inch from the paper's edge).
    const test_pdf::Word* year = test_pdf::FindWord(words, "2024");
    ASSERT_NE(year, nullptr);
    EXPECT_NEAR(year->XMax, (0.5 + 7.37) * 72.0, 3.0);
    EXPECT_LT(year->YMin, 1.3 * 72.0);
    // No token is left unfilled.
    EXPECT_EQ(all.find('~'), std::string::npos) << all;
}

TEST_F(Rev1667WindowTest, TheUploadFileIsTheLineWorkedOutByHand) {
    TfmRev1667& window = Open("PA1", "12345678");
    EnterReconciliation("4000");
    QTest::mouseClick(&Child<QCheckBox>(window, "cbAmended"), Qt::LeftButton);
    Click(window.SaveButton());
    const std::string expected = "231234567,001,12345678,2024,3,1,2,0,9,1,10000."
                                 "00,300.00,1000.00,2000.00,3000.00,"
                                 "4000.00,300.00,0.00,0.00,0.00,,,,,,,,,A\r\n";

    struct Case {
        const char* what;
        std::string folderSetting;
    };
    const std::string chosen = output_.File("chosen");
    std::filesystem::create_directories(chosen);
    const Case cases[] = {{"the IRS folder by default", ""}, {"the folder of the IRS e-file settings", chosen}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.folderSetting.empty()) {
            platform::settings::RegIniFile ini(*services_.store, "QUILLORY");
            ini.WriteString("Efile\\RA2024", "RIRIDEDIR", c.folderSetting);
        }
        const std::string folder = c.folderSetting.empty() ? program_.IrsFolder : c.folderSetting;
        const std::string path = (std::filesystem::path(folder) / "REV-1667_PA1.csv").string();
        { std::ofstream(path, std::ios::binary) << "an earlier, longer file of another run\r\n"; }
        platform::ui::MessageBoxRequest box;
        box.Text = "Output has been written to file specification:\r\r" + path;
        box.Caption = "Pennsylvania REV-1667 (SU) 03-22";
        box.Icon = DialogIcon::Information;
        dialogs_.ExpectExactMessageBox(box, DialogResult::Ok);
        Click(window.CsvButton());
        EXPECT_EQ(ReadBytes(path), expected);
    }
}

TEST_F(Rev1667WindowTest, RefusedUploadsLeaveTheEarlierFileAsItWas) {
    struct Case {
        const char* what;
        const char* id;
        const char* accountId;
        const char* fourth;
        const char* firstTax;
        const char* error;
        const char* focus;
    };
    const Case cases[] = {
        {"compensation off by a cent", "PA1", "12345678", "4000.01", "300", " Annual Reconciliation does not balance.",
         "Q1C"},
        {"tax off by a cent", "PA1", "12345678", "4000", "299.99", " Annual Reconciliation does not balance.", "Q1T"},
        {"a TIN type that is neither EIN nor SSN", "PA2", "", "4000", "300",
         "Taxpayer ID (TIN) for client \"PA2\" is not valid.", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = program_.IrsFolder + "/REV-1667_" + c.id + ".csv";
        const std::string earlier = "the earlier upload\r\n";
        { std::ofstream(path, std::ios::binary) << earlier; }
        TfmRev1667& window = Open(c.id, c.accountId);
        EnterReconciliation(c.fourth);
        Type("Q1T", c.firstTax);
        Click(window.SaveButton());
        ExpectError(c.error);
        Click(window.CsvButton());
        EXPECT_EQ(ReadBytes(path), earlier);
        if (c.focus != nullptr) {
            EXPECT_TRUE(Edit(c.focus).hasFocus()) << c.focus;
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(program_.IrsFolder), {}), 1);
        window_.reset();
        std::filesystem::remove(path);
    }
}

TEST_F(Rev1667WindowTest, MyPathOpensThePennsylvaniaOnlineService) {
    TfmRev1667& window = Open("PA1", "12345678");
    Click(window.MyPathButton());
    EXPECT_EQ(services_.launcher.Requests(), std::vector<std::string>{"OpenUrl(https://mypath.pa.gov)"});
}

} // namespace
} // namespace formkit::rev1667_window_test
