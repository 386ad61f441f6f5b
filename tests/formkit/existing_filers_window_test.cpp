// Tests of the existing-filers window, driven as a person does: the list's
// columns and rows, its place on the screen, the blinking notice that keeps
// Append disabled until it is read (OK enables Append, Cancel closes), the
// remove button with and without a chosen row (the row marked "==> " while
// the question shows), view mode, printing the list through the printer
// setup, the tray message cleared on every way out, and the window's
// pictures in both modes.
#include "formkit/efile/existing_filers_window.h"

#include "datamodel/program_values.h"
#include "efile/efw2_existing_file.h"
#include "formkit/printing/form_print_job.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/printer_choice.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/test_services.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/pdf_inspection.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace formkit {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr const char* kCaption = "/data/IRS/RIRIDE";
constexpr const char* kTotal = "Total filers: 3";

// Three payers as a writer lists them; the second is the filer of the run.
std::vector<efile::ExistingFilerRow> ThreeFilers() {
    return {
        {"ACME WIDGETS", "987654321", "", "2024", "1099-NEC", "4", "", ""},
        {"==> BETA TOOLS", "123456789", "X", "2024", "1099-MISC", "12", "X", ""},
        {"GAMMA PARTS", "555443333", "", "2024", "1099-INT", "1", "", "X"},
    };
}

// The dialog service with a look at the window while a message box shows:
// `during` runs before the scripted answer is given.
class PeekingDialogs final : public platform::ui::Dialogs {
public:
    explicit PeekingDialogs(platform::ui::ScriptedDialogs& inner) : inner_(inner) {}
    DialogResult ShowMessageBox(const platform::ui::MessageBoxRequest& request) override {
        if (during) during();
        return inner_.ShowMessageBox(request);
    }
    std::optional<std::string> AskPassword(const platform::ui::PasswordRequest& request) override {
        return inner_.AskPassword(request);
    }
    void ShowWait(std::string_view text) override { inner_.ShowWait(text); }
    void HideWait() override { inner_.HideWait(); }
    void Beep(platform::ui::DialogBeep sound) override { inner_.Beep(sound); }

    std::function<void()> during;

private:
    platform::ui::ScriptedDialogs& inner_;
};

class ExistingFilersWindowTest : public ::testing::Test {
protected:
    ExistingFilersWindowTest() {
        program_.ResourcesFolder = "/program/Resources";
        program_.PdfFolder = pdfFolder_.Path().string();
        program_.PrintMethod = "L";
        program_.PrefLaserReportPrinter = "Office Laser";
    }
    ~ExistingFilersWindowTest() override { EXPECT_NO_THROW(services_.dialogs.Verify()); }

    // A window filled as the writer fills it, in `mode`.
    std::unique_ptr<TfrmAppend> MakeWindow(int32_t mode = 0, bool onFile = false) {
        auto window = std::make_unique<TfrmAppend>(services_.Services(), program_, mainWindow_);
        window->SetCaption(kCaption);
        for (const efile::ExistingFilerRow& row : ThreeFilers()) window->AddRow(row);
        window->SetTotalText(kTotal);
        if (onFile) {
            window->SelectRow(1);
            window->ShowFilerOnFile();
        }
        window->SetMode(mode);
        return window;
    }

    // Shows `window` as the writer does, with `answer` acting in it (it
    // must close it); answers ShowModal's result.
    int32_t Show(TfrmAppend& window, const std::function<void()>& answer) {
        bool answered = false;
        qytest::AnswerNextModal([&](QWidget* shown) {
            answered = true;
            EXPECT_EQ(shown, &window);
            answer();
            if (window.isVisible()) {
                ADD_FAILURE() << "the answer left the window open";
                window.CancelButton().click();
            }
        });
        const int32_t result = window.ShowModal();
        EXPECT_TRUE(answered);
        return result;
    }

    // Clicks row `row` of the list, as a person picks a filer.
    static void ClickRow(TfrmAppend& window, int row) {
        QTableWidget& list = window.ListView1();
        const QRect cell = list.visualItemRect(list.item(row, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    }

    static std::string Text(const QString& text) { return platform::ui::FromQString(text); }

    // The question of the notice, as a click on it asks it.
    void ExpectNoticeQuestion(DialogResult answer) {
        services_.dialogs.ExpectMessageBox(
            std::string("The selected transmittal, \r\n\r\n") + kCaption +
                "\r\n\r\ncontains the same type of returns for this filer.\r\n\r\n"
                "To append this filer, click OK, then 'Append'.\r\n\r\nTo remove this filer, see\r\n"
                "'View/Delete Filers from a Transmittal' on the 'Module' menu.",
            "Read Before Appending...", DialogButtons::OkCancel, DialogIcon::Warning, answer);
    }

    // The tray message cleared, as the window's ways out leave it.
    bool TrayCleared() const {
        return !mainWindow_.TrayMessages().empty() &&
               mainWindow_.TrayMessages().back() == std::pair<std::string, std::string>{};
    }

    platform::testing::TempDir pdfFolder_;
    shell::testing::TestServices services_;
    datamodel::ProgramValues program_;
    datamodel::RecordingMainWindow mainWindow_;
};

// The list as the writer filled it: the eight columns with their widths
// (the TIN centred), the rows in order, the caption and the total; the
// window a 705 x 289 tool window above the others, centred across the
// screen with its top 100 pixels above the bottom less its height; Cancel
// answers 2 and clears the tray message.
TEST_F(ExistingFilersWindowTest, ListsTheFilersInEightColumnsAndSitsAboveTheScreenBottom) {
    auto window = MakeWindow();
    QTableWidget& list = window->ListView1();
    struct Column {
        const char* caption;
        int width;
    };
    const Column columns[] = {{"Filer's Name", 260}, {"Taxpayer Id", 71}, {"CFSP", 43},   {"Year", 41},
                              {"Form", 72},          {"Recipients", 70},  {"CORR-G", 60}, {"CORR-C", 60}};
    ASSERT_EQ(list.columnCount(), 8);
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(columns[c].caption);
        EXPECT_EQ(Text(list.horizontalHeaderItem(c)->text()), columns[c].caption);
        EXPECT_EQ(list.columnWidth(c), columns[c].width);
    }
    EXPECT_TRUE(list.horizontalHeaderItem(1)->textAlignment() & Qt::AlignHCenter);
    EXPECT_TRUE(list.item(0, 1)->textAlignment() & Qt::AlignHCenter);
    const std::vector<efile::ExistingFilerRow> rows = ThreeFilers();
    ASSERT_EQ(list.rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        const efile::ExistingFilerRow& row = rows[static_cast<size_t>(r)];
        const std::vector<std::string> expected = {row.Name, row.Tin,        row.Cfsp,       row.Year,
                                                   row.Form, row.Recipients, row.CorrectedG, row.CorrectedC};
        for (int c = 0; c < 8; ++c) EXPECT_EQ(Text(list.item(r, c)->text()), expected[static_cast<size_t>(c)]);
    }
    EXPECT_EQ(Text(window->windowTitle()), kCaption);
    EXPECT_EQ(Text(window->TotalLabel().text()), kTotal);
    EXPECT_TRUE(window->TotalLabel().font().bold());
    EXPECT_EQ(window->SelectedIndex(), 0);
    EXPECT_EQ(window->Mode(), 0);
    EXPECT_EQ(window->size(), QSize(705, 289));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->windowFlags() & Qt::Tool, Qt::Tool);
    // Typing into a cell changes nothing.
    EXPECT_EQ(list.editTriggers(), QAbstractItemView::NoEditTriggers);

    const int32_t result = Show(*window, [&] {
        EXPECT_EQ(window->pos(), QPoint((1024 - 705) / 2, 768 - 289 - 100));
        EXPECT_TRUE(window->AppendButton().isVisible());
        EXPECT_TRUE(window->AppendButton().isEnabled());
        EXPECT_EQ(Text(window->CancelButton().text()), "&Cancel");
        EXPECT_FALSE(window->StatusOnFile().isVisible());
        EXPECT_FALSE(window->DeleteButton().isVisible());
        EXPECT_TRUE(services_.launcher.Requests().empty()) << "no sound without the notice";
        QTest::mouseClick(&window->CancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(result, efile::kExistingFilersCancel);
    EXPECT_EQ(window->SelectedIndex(), 0);
    EXPECT_TRUE(TrayCleared());
}

// Set up for the employers of an SSA wage file: the writer's employer
// columns (captions, widths, the EIN centred) replace the payer columns;
// two employers, the second the active client's, marked "==> " with the
// notice showing. A picture of the window is kept.
TEST_F(ExistingFilersWindowTest, ListsEmployersInTheWageFileColumns) {
    auto window = std::make_unique<TfrmAppend>(services_.Services(), program_, mainWindow_);
    window->SetCaption("/data/SSA_W2/W2REPORT.TXT");
    window->SetTotalText("Total employers: 2");
    window->SetColumns(efile::Efw2EmployerColumns());
    const std::vector<std::vector<std::string>> rows = {
        {"ALPHA LLC", "0001", "2024", "111111111", "12", "Domestic", "941"},
        {"==> BETA INC", "", "2024", "222222222", "3", "Puerto Rico", "Household"},
    };
    for (const std::vector<std::string>& row : rows) window->AddCells(row);
    window->SelectRow(1);
    window->ShowFilerOnFile();
    window->SetMode(0);

    QTableWidget& list = window->ListView1();
    struct Column {
        const char* caption;
        int width;
    };
    const Column columns[] = {{"Employer's Name", 260}, {"Estab", 44},        {"Year", 41},
                              {"EIN", 71},              {"Employees", 70},    {"Jurisdiction", 91},
                              {"Employer Kind", 101}};
    ASSERT_EQ(list.columnCount(), 7);
    for (int c = 0; c < 7; ++c) {
        SCOPED_TRACE(columns[c].caption);
        EXPECT_EQ(Text(list.horizontalHeaderItem(c)->text()), columns[c].caption);
        EXPECT_EQ(list.columnWidth(c), columns[c].width);
    }
    EXPECT_TRUE(list.item(0, 3)->textAlignment() & Qt::AlignHCenter);
    ASSERT_EQ(list.rowCount(), 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(Text(list.item(r, c)->text()), rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
    EXPECT_EQ(Text(window->TotalLabel().text()), "Total employers: 2");

    const int32_t result = Show(*window, [&] {
        EXPECT_TRUE(window->StatusOnFile().isVisible());
        EXPECT_FALSE(window->AppendButton().isEnabled());
        shell::testing::ExpectWindowLooksRight(*window, "TfrmAppend_employers");
        QTest::mouseClick(&window->CancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(result, efile::kExistingFilersCancel);
}

// Append answers 1; Escape and the close box answer 2 like Cancel.
TEST_F(ExistingFilersWindowTest, AppendAnswersOneAndEveryOtherWayOutTwo) {
    struct Case {
        const char* way;
        std::function<void(TfrmAppend&)> act;
        int32_t result;
    };
    const Case cases[] = {
        {"Append", [](TfrmAppend& w) { QTest::mouseClick(&w.AppendButton(), Qt::LeftButton); },
         efile::kExistingFilersAppend},
        {"Escape", [](TfrmAppend& w) { QTest::keyClick(&w.ListView1(), Qt::Key_Escape); },
         efile::kExistingFilersCancel},
        {"close box", [](TfrmAppend& w) { w.close(); }, efile::kExistingFilersCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        auto window = MakeWindow();
        EXPECT_EQ(Show(*window, [&] { c.act(*window); }), c.result);
        EXPECT_TRUE(TrayCleared());
    }
}

// The notice for a filer already on file: the ding, Append disabled and the
// cancel button "Close" as the window shows; the notice blinks a second lit
// and a second dark; a click on it hides it and asks. OK enables Append,
// which then appends; Cancel closes the window as its cancel button does.
TEST_F(ExistingFilersWindowTest, NoticeKeepsAppendDisabledUntilItIsRead) {
    struct Case {
        DialogResult answer;
        int32_t result;
    };
    for (const Case& c : {Case{DialogResult::Ok, efile::kExistingFilersAppend},
                          Case{DialogResult::Cancel, efile::kExistingFilersCancel}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        services_.launcher.Clear();
        auto window = MakeWindow(0, true);
        const int32_t result = Show(*window, [&] {
            QLabel& notice = window->StatusOnFile();
            EXPECT_TRUE(notice.isVisible());
            EXPECT_EQ(Text(notice.text()), "Filer already exists < Click before proceeding >");
            EXPECT_EQ(notice.cursor().shape(), Qt::PointingHandCursor);
            EXPECT_EQ(services_.launcher.Requests(),
                      std::vector<std::string>{"PlaySound(/program/Resources/ding.wav)"});
            EXPECT_TRUE(window->AppendButton().isVisible());
            EXPECT_FALSE(window->AppendButton().isEnabled());
            // The greyed button says why, and what to do.
            EXPECT_EQ(shell::Hint(window->AppendButton()),
                      "This filer is already in the file: click \"Filer already exists\" above and read it before "
                      "appending.|");
            EXPECT_EQ(Text(window->CancelButton().text()), "Close");
            // The filer of the run is the chosen row.
            EXPECT_EQ(window->ListView1().currentRow(), 1);
            // Blinking: each tick of the one-second timer turns it over.
            EXPECT_TRUE(window->BlinkTimer().isActive());
            EXPECT_EQ(window->BlinkTimer().interval(), 1000);
            EXPECT_TRUE(window->NoticeLit());
            EXPECT_EQ(notice.palette().color(QPalette::WindowText), QColor(Qt::red));
            window->BlinkTimerTimer();
            EXPECT_FALSE(window->NoticeLit());
            EXPECT_EQ(notice.palette().color(QPalette::WindowText).alpha(), 0) << "dark half shows no text";
            window->BlinkTimerTimer();
            EXPECT_TRUE(window->NoticeLit());
            // Append does nothing while disabled.
            QTest::mouseClick(&window->AppendButton(), Qt::LeftButton);
            ASSERT_TRUE(window->isVisible());

            ExpectNoticeQuestion(c.answer);
            QTest::mouseClick(&notice, Qt::LeftButton);
            EXPECT_FALSE(window->BlinkTimer().isActive());
            if (c.answer == DialogResult::Ok) {
                ASSERT_TRUE(window->isVisible());
                EXPECT_FALSE(notice.isVisible());
                EXPECT_TRUE(window->AppendButton().isEnabled());
                EXPECT_EQ(shell::Hint(window->AppendButton()), "");
                QTest::mouseClick(&window->AppendButton(), Qt::LeftButton);
            }
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(window->SelectedIndex(), 0);
        EXPECT_TRUE(TrayCleared());
    }
}

// View mode: no Append, "&Close", and the remove button 8 pixels left of
// it. Remove without a chosen row only says how; the window stays.
TEST_F(ExistingFilersWindowTest, ViewModeOffersRemoveAndCloseOnly) {
    auto window = MakeWindow(efile::kExistingFilersViewMode);
    EXPECT_EQ(window->Mode(), efile::kExistingFilersViewMode);
    const int32_t result = Show(*window, [&] {
        EXPECT_FALSE(window->AppendButton().isVisible());
        EXPECT_EQ(Text(window->CancelButton().text()), "&Close");
        QToolButton& remove = window->DeleteButton();
        EXPECT_TRUE(remove.isVisible());
        EXPECT_EQ(remove.geometry().right() + 1 + 8, window->CancelButton().geometry().left());
        EXPECT_EQ(remove.geometry().top(), window->CancelButton().geometry().top());
        shell::testing::ExpectWindowLooksRight(*window, "ExistingFilersView");

        services_.dialogs.ExpectMessageBox("Click on the Filer's Name and try again!", "Delete from Transmittal",
                                           DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        QTest::mouseClick(&remove, Qt::LeftButton);
        ASSERT_TRUE(window->isVisible());
        EXPECT_EQ(window->SelectedIndex(), 0);
        QTest::mouseClick(&window->CancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(result, efile::kExistingFilersCancel);
    EXPECT_EQ(window->SelectedIndex(), 0);
}

// Remove with a chosen row: the row's name reads "==> " + name while the
// standard confirmation asks, and its own name again afterwards. Yes
// closes with 2 and the row's 1-based index; No leaves the window open and
// nothing chosen.
TEST_F(ExistingFilersWindowTest, RemoveAsksForTheChosenRowAndAnswersItsIndex) {
    PeekingDialogs peeking(services_.dialogs);
    services_.dialogsInUse = &peeking;
    for (const DialogResult answer : {DialogResult::No, DialogResult::Yes}) {
        SCOPED_TRACE(static_cast<int>(answer));
        auto window = MakeWindow(efile::kExistingFilersViewMode);
        window->SetSelectedIndex(3);
        std::string nameDuringQuestion;
        peeking.during = [&] { nameDuringQuestion = Text(window->ListView1().item(2, 0)->text()); };
        const int32_t result = Show(*window, [&] {
            ClickRow(*window, 2);
            services_.dialogs.ExpectMessageBox("Okay to delete\r\n\r\nGAMMA PARTS\r\n\r\nfrom this transmittal?",
                                               "Confirm", DialogButtons::YesNo, DialogIcon::Question, answer);
            QTest::mouseClick(&window->DeleteButton(), Qt::LeftButton);
            EXPECT_EQ(nameDuringQuestion, "==> GAMMA PARTS");
            EXPECT_EQ(Text(window->ListView1().item(2, 0)->text()), "GAMMA PARTS");
            if (answer == DialogResult::No) {
                ASSERT_TRUE(window->isVisible());
                EXPECT_EQ(window->SelectedIndex(), 0);
                QTest::mouseClick(&window->CancelButton(), Qt::LeftButton);
            }
        });
        EXPECT_EQ(result, efile::kExistingFilersCancel);
        EXPECT_EQ(window->SelectedIndex(), answer == DialogResult::Yes ? 3 : 0);
        EXPECT_TRUE(TrayCleared());
    }
    services_.dialogsInUse = &services_.dialogs;
}

// Print this list: the report printer of the print method offered in the
// printer setup; OK prints the list under the caption and the total and
// the tray names the printer; Cancel prints nothing and leaves the window
// open.
TEST_F(ExistingFilersWindowTest, PrintsTheListOnTheReportPrinterChosenInTheSetup) {
    for (const char* name : {"Dots", "Office Laser"}) services_.store->CreateKey(std::string("Printers\\") + name);
    services_.printer->Refresh();
    const std::vector<std::string> printers = services_.printer->Printers().Captions();
    const int laser = services_.printer->Printers().IndexOf("Office Laser");
    ASSERT_GE(laser, 0);
    platform::ui::PrinterSetupRequest setup;
    setup.Printers = printers;
    setup.PrinterIndex = laser;
    setup.PaperSize = 1;
    const std::string title = std::string(kCaption) + " - " + kTotal;
    const std::string pdf = shell::PrintJobFile(program_, false, title);

    auto window = MakeWindow(0, true);
    const int32_t result = Show(*window, [&] {
        shell::testing::ExpectWindowLooksRight(*window, "ExistingFilersAppend");
        // Cancelled: nothing printed, the window stays.
        services_.dialogs.ExpectPrinterSetup(setup, std::nullopt);
        QTest::mouseClick(&window->PrintButton(), Qt::LeftButton);
        ASSERT_TRUE(window->isVisible());
        EXPECT_FALSE(std::filesystem::exists(pdf));
        EXPECT_TRUE(TrayCleared());

        services_.dialogs.ExpectPrinterSetup(setup, platform::ui::PrinterSetupChoice{laser, 1, false});
        QTest::mouseClick(&window->PrintButton(), Qt::LeftButton);
        ASSERT_TRUE(window->isVisible());
        EXPECT_EQ(mainWindow_.TrayMessages().back(),
                  (std::pair<std::string, std::string>{kCaption, "Now printing on Office Laser"}));
        QTest::mouseClick(&window->CancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(result, efile::kExistingFilersCancel);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::string words;
    for (const test_pdf::Word& word : test_pdf::FirstPageWords(pdf)) words += word.Text + " ";
    for (const char* text : {"Total", "filers:", "3", "Name", "Taxpayer", "CORR-C", "ACME", "BETA", "GAMMA",
                             "987654321", "1099-MISC", "12"}) {
        EXPECT_NE(words.find(std::string(text) + " "), std::string::npos) << text << " in: " << words;
    }
}

} // namespace
} // namespace formkit
