// The frame's tool buttons and the B-notices pane of the 1099-NEC and
// 1099-MISC windows (the second B-notice also of the investment, 1099-K,
// 1099-G and W-2G windows), clicked as a person clicks them with every prompt
// scripted: the lock button (refused while editing; the table read-only at
// once and editable again after unlocking), the notes button (captioned
// with the name, posted at once while browsing, kept in a pending new
// return), the W-9 button, the pane's dialog with its refusals and the
// second B-notice printed (two pages, B2Date today), and a double click on
// the ZIP edit and on the ZIP box running Tools > "Lookup a Zip Code".
#include "formkit/printing/b_notice_dialog.h"
#include "formkit/commands/frame_tool_commands.h"
#include "formkit/window/tax_child_frame.h"

#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "platform/datetime/date_time.h"
#include "platform/datetime/date_time_text.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "shell/memo_editor_window.h"
#include "shell/printer_choice.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/pdf_inspection.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogResult;
using platform::ui::DialogType;

// What a form's entry rules ask of every return beyond the fixture's
// columns, filled into each return OpenWith adds.
struct ReturnFill {
    int formIndex;
    void (*fill)(platform::TDataSet& returns);
};
constexpr int kFormW2g = 29;
const ReturnFill kReturnFills[] = {
    // The W-2G refuses a return without its type of wager and date won.
    {kFormW2g,
     [](platform::TDataSet& returns) {
         returns.FieldByName("Box3Type").SetAsString("5");
         returns.FieldByName("Box2").SetAsString("03/15/2024");
     }},
};

class FrameToolCommandsTest : public TaxChildTest {
protected:
    // The window of `formIndex` with the returns JANE DOE and JOHN ROE.
    TTaxChild& OpenWith(int formIndex) {
        Start();
        TTaxChild* form = Open(formIndex);
        if (form == nullptr) throw std::logic_error("no form window");
        AddFilledReturn(*form, formIndex, "JANE DOE");
        AddFilledReturn(*form, formIndex, "JOHN ROE");
        GoTo(*form, "JANE DOE");
        return *form;
    }

    // The fixture's return of `name`, posted as an import posts it and then
    // given what kReturnFills holds for `formIndex` as a person would.
    static void AddFilledReturn(TTaxChild& form, int formIndex, const std::string& name) {
        const auto found = std::find_if(std::begin(kReturnFills), std::end(kReturnFills),
                                        [formIndex](const ReturnFill& f) { return f.formIndex == formIndex; });
        if (found == std::end(kReturnFills)) {
            AddReturn(form, name);
            return;
        }
        form.Busy().Importing = true;
        AddReturn(form, name);
        form.Busy().Importing = false;
        GoTo(form, name);
        platform::TDataSet& returns = form.GetDataSet();
        returns.Edit();
        found->fill(returns);
        returns.Post();
    }

    static void GoTo(TTaxChild& form, const std::string& name) {
        ASSERT_TRUE(form.GetDataSet().Locate("Name1", platform::Variant::FromString(name), {})) << name;
    }

    static void SetField(TTaxChild& form, const char* field, const std::string& value) {
        platform::TDataSet& returns = form.GetDataSet();
        returns.Edit();
        if (value.empty()) returns.FieldByName(field).Clear();
        else returns.FieldByName(field).SetAsString(value);
        returns.Post();
    }

    static void ClickTool(TTaxChild& form, const char* name) {
        auto* button = form.findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    void ExpectError(const std::string& text) {
        dialogs_.ExpectExactMessageBox(platform::ui::MessageDialog(DialogType::Error, text, DialogButtons::Ok),
                                       DialogResult::Ok);
    }

    void ExpectPrinterSetup(std::optional<platform::ui::PrinterSetupChoice> answer) {
        platform::ui::PrinterSetupRequest request;
        request.Printers = printer_->Printers().Captions();
        request.PrinterIndex = printer_->Printers().DefaultIndex();
        dialogs_.ExpectPrinterSetup(request, answer);
    }

    // Clicks the B-notices pane and runs `inside` on the dialog it shows,
    // then closes it with Close.
    void WithBNoticeDialog(TTaxChild& form, const std::function<void(TfmBNotice&)>& inside) {
        auto* pane = form.findChild<QLabel*>(QStringLiteral("pnBNotices"));
        ASSERT_NE(pane, nullptr);
        bool shown = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TfmBNotice*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr);
            shown = true;
            inside(*dialog);
            dialog->CloseButton().click();
        });
        QTest::mouseClick(pane, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown);
    }

    std::pair<std::string, std::string> Balloon() const {
        return {window_->LastBalloon().Title, window_->LastBalloon().Text};
    }
};

TEST_F(FrameToolCommandsTest, TheLockButtonLocksAndUnlocksTheFormAtOnce) {
    TTaxChild& form = OpenWith(kFormNEC);
    auto* lock = form.findChild<QToolButton*>(QStringLiteral("sbLock"));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(shell::Hint(*lock), std::string(kFrameUnlockedHint));

    // While a return is being edited: refused, nothing changes.
    form.GetDataSet().Edit();
    ExpectError("You must be in \"Browse\" mode to set/reset lock status.");
    ClickTool(form, "sbLock");
    EXPECT_EQ(form.GetDataSet().State(), platform::dsEdit);
    form.GetDataSet().Cancel();
    EXPECT_FALSE(form.ReturnTable().GetReadOnly());

    // Locked (the client has no master password: no question); the window
    // stays on its return.
    GoTo(form, "JOHN ROE");
    ClickTool(form, "sbLock");
    EXPECT_TRUE(form.ReturnTable().GetReadOnly());
    EXPECT_EQ(shell::Hint(*lock), std::string(kFrameLockedHint));
    EXPECT_EQ(platform::TrimStr(form.GetDataSet().FieldByName("Name1").AsString()), "JOHN ROE");
    EXPECT_EQ(dm_->Client().FieldByName("LockedForms").AsString().substr(0, 2), "01");
    EXPECT_THROW(form.GetDataSet().Edit(), std::exception);

    // Unlocked: editable again.
    ClickTool(form, "sbLock");
    EXPECT_FALSE(form.ReturnTable().GetReadOnly());
    EXPECT_EQ(shell::Hint(*lock), std::string(kFrameUnlockedHint));
    EXPECT_EQ(platform::TrimStr(form.GetDataSet().FieldByName("Name1").AsString()), "JOHN ROE");
    form.GetDataSet().Edit();
    form.GetDataSet().Cancel();
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(FrameToolCommandsTest, NotesAreCaptionedWithTheNameAndSavedAsThePartSays) {
    TTaxChild& form = OpenWith(kFormNEC);
    const auto typeNote = [](const std::string& text, std::string* caption) {
        qytest::AnswerNextModal([text, caption](QWidget* modal) {
            auto* editor = dynamic_cast<shell::TMemodg*>(modal);
            if (editor == nullptr) modal->close();
            ASSERT_NE(editor, nullptr);
            *caption = platform::ui::FromQString(editor->windowTitle());
            editor->Memo().setFocus();
            QTest::keyClicks(&editor->Memo(), QString::fromLatin1(text.c_str()));
            editor->OkButton().click();
        });
    };
    // Browsing: the note is posted at once.
    std::string caption;
    typeNote("CALL BEFORE MAILING", &caption);
    ClickTool(form, "sbNotes");
    EXPECT_EQ(caption, "Notes for JANE DOE");
    EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    form.GetDataSet().Refresh();
    GoTo(form, "JANE DOE");
    EXPECT_EQ(form.GetDataSet().FieldByName("Notes").AsString(), "CALL BEFORE MAILING");
    EXPECT_FALSE(form.Fields().QuietEdit);
    // The hint tells that a note is there.
    auto* notes = form.findChild<QToolButton*>(QStringLiteral("sbNotes"));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(notes, &enter);
    EXPECT_EQ(shell::Hint(*notes), "See Notes...|");
    GoTo(form, "JOHN ROE");
    QCoreApplication::sendEvent(notes, &enter);
    EXPECT_EQ(shell::Hint(*notes), "Notes...|");

    // While a new return is added, the note stays in that pending return.
    platform::TDataSet& returns = form.GetDataSet();
    returns.Append();
    typeNote("NEW ONE", &caption);
    ClickTool(form, "sbNotes");
    EXPECT_EQ(caption, "Notes") << "a blank name keeps the editor's caption";
    EXPECT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(returns.FieldByName("Notes").AsString(), "NEW ONE");
    returns.Cancel();
    EXPECT_EQ(form.RecordCount(), 2);
}

TEST_F(FrameToolCommandsTest, TheW9ButtonTellsWhenTheW9WasPrinted) {
    TTaxChild& form = OpenWith(kFormNEC);
    ClickTool(form, "sbW9");
    EXPECT_EQ(Balloon(), (std::pair<std::string, std::string>{"W-9 Status", "Date W-9 was printed is unknown"}));
    SetField(form, "W9Date", "01/15/2024");
    ClickTool(form, "sbW9");
    EXPECT_EQ(Balloon(), (std::pair<std::string, std::string>{"W-9 Status", "Form W-9 was printed on 01/15/2024"}));
}

// A form without a W-9 date role (the W-2) has no W-9 button.
TEST_F(FrameToolCommandsTest, OnlyAFormWithAW9DateHasTheW9Button) {
    constexpr int kFormW2 = 27;
    Start();
    for (const auto& [formIndex, hasButton] : {std::pair{kFormNEC, true}, std::pair{kFormW2, false}}) {
        TTaxChild* form = Open(formIndex);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->findChild<QToolButton*>(QStringLiteral("sbW9")) != nullptr, hasButton) << formIndex;
    }
}

// The pane follows the registry's B-notice flag: a 1099-DIV window opened
// from the Forms menu has it, a 1099-A window has none. (Both are catalog
// stubs without a frame yet, so the windows have no size to picture.)
TEST_F(FrameToolCommandsTest, EveryFormTheRegistryFlagsForBNoticesHasThePane) {
    constexpr int kFormDIV = 2;
    constexpr int kFormA = 7;
    Start();
    TTaxChild* div = Open(kFormDIV);
    ASSERT_NE(div, nullptr);
    auto* pane = div->findChild<QLabel*>(QStringLiteral("pnBNotices"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->text(), QStringLiteral("B-Notices"));
    EXPECT_EQ(shell::Hint(*pane), "1st and 2nd B-Notice information|");
    TTaxChild* a = Open(kFormA);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->findChild<QLabel*>(QStringLiteral("pnBNotices")), nullptr);
}

TEST_F(FrameToolCommandsTest, OnlyTheMiscAndNecWindowsHaveTheBNoticesPane) {
    EXPECT_TRUE(FrameToolCommands::HasBNotices("1099-MISC"));
    EXPECT_TRUE(FrameToolCommands::HasBNotices("1099-NEC"));
    for (const char* other : {"1099-A", "1099-C", "1099-S"}) EXPECT_FALSE(FrameToolCommands::HasBNotices(other));
    TTaxChild& form = OpenWith(kFormMISC);
    auto* pane = form.findChild<QLabel*>(QStringLiteral("pnBNotices"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->text(), QStringLiteral("B-Notices"));
    EXPECT_EQ(shell::Hint(*pane), "1st and 2nd B-Notice information|");
    EXPECT_TRUE(form.rect().contains(pane->geometry()));
    shell::testing::ExpectWindowLooksRight(form, "TqlMISC_BNotices");
}

// The second B-notice of the 1099-NEC window, of the four investment
// windows, of the 1099-K and 1099-G windows and of the W-2G window (one
// window per test).
class SecondBNoticeTest : public FrameToolCommandsTest, public ::testing::WithParamInterface<int> {};

TEST_P(SecondBNoticeTest, TheSecondBNoticeIsRefusedWhereItMayNotPrint) {
    TTaxChild& form = OpenWith(GetParam());
    struct Case {
        const char* name;
        const char* tin;
        const char* tinResult;
        bool locked;
        std::string error;
    };
    const Case cases[] = {
        {"a matched TIN", "123456789", "0", false,
         "NOTE: A Second B-Notice is not required.\r\nThis recipient's TIN matches IRS Records."},
        {"no TIN", "", "", false, "A Taxpayer ID has not been specified for this " + form.Fields().RecordNoun + "."},
        {"a locked form, before the TIN", "", "0", true, "File is locked and cannot be altered."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GoTo(form, "JANE DOE");
        // A return without a TIN is saved with the TIN type N/A.
        platform::TDataSet& returns = form.GetDataSet();
        returns.Edit();
        returns.FieldByName("TINType").SetAsString(std::string(c.tin).empty() ? "N/A" : "SSN");
        returns.FieldByName("TIN").SetAsString(c.tin);
        returns.Post();
        // Apart: a changed TIN clears the TIN-matching result at the post.
        SetField(form, "BulkTinResult", c.tinResult);
        if (c.locked) ClickTool(form, "sbLock");
        ExpectError(c.error);
        WithBNoticeDialog(form, [](TfmBNotice& dialog) { dialog.PrintButton().click(); });
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
        EXPECT_EQ(form.GetDataSet().FieldByName("B2Date").AsDateTime(), 0);
        if (c.locked) ClickTool(form, "sbLock");
    }
}

TEST_P(SecondBNoticeTest, TheSecondBNoticePrintsAndDatesTheReturn) {
    TTaxChild& form = OpenWith(GetParam());
    program_.AppFolder =
        std::filesystem::path(QY_FORMS_OVERLAY_DATABASE).parent_path().parent_path().parent_path().string();
    platform::testing::TempDir jobs;
    program_.PdfFolder = jobs.Path().string();
    program_.PrefPdfOutputFolder = jobs.Path().string();
    SetField(form, "B1Date", "03/02/2024");
    SetField(form, "BulkTinResult", "3");

    // Cancel in the printer setup: nothing printed, no date.
    ExpectPrinterSetup(std::nullopt);
    WithBNoticeDialog(form, [](TfmBNotice& dialog) { dialog.PrintButton().click(); });
    EXPECT_EQ(form.GetDataSet().FieldByName("B2Date").AsDateTime(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(jobs.Path()));

    ExpectPrinterSetup(platform::ui::PrinterSetupChoice{printer_->Printers().DefaultIndex(), 1, false});
    std::string before;
    std::string after;
    WithBNoticeDialog(form, [&](TfmBNotice& dialog) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("B-Notice Information"));
        EXPECT_EQ(platform::ui::FromQString(dialog.B1DatePane().text()), "Printed Saturday, March 2, 2024");
        before = platform::ui::FromQString(dialog.B2DatePane().text());
        shell::testing::ExpectWindowLooksRight(
            dialog, GetParam() == kFormNEC ? std::string("fmBNotice_window")
                                           : "fmBNotice_window_" + std::string(form.FormName()));
        dialog.PrintButton().click();
        after = platform::ui::FromQString(dialog.B2DatePane().text());
    });
    EXPECT_EQ(before, "Date printed is unknown");
    // The services' clock, not the one installed for the process.
    const platform::TDateTime today = platform::Date(clock_);
    EXPECT_EQ(after, "Printed " + platform::FormatDateTime("dddd, mmmm d, yyyy", today));
    platform::TDataSet& returns = form.GetDataSet();
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    returns.Refresh();
    GoTo(form, "JANE DOE");
    EXPECT_EQ(returns.FieldByName("B2Date").AsDateTime(), today);
    const std::string pdf =
        shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_), "Second B-Notice - JANE DOE");
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 2U);
    EXPECT_NE(pages[0].Find("JANE"), nullptr);
    EXPECT_NO_THROW(dialogs_.Verify());
}

// 1099-NEC, then 1099-INT, 1099-DIV, 1099-B and 1099-OID.
INSTANTIATE_TEST_SUITE_P(NecAndInvestmentForms, SecondBNoticeTest, ::testing::Values(kFormNEC, 3, 2, 8, 5));
// 1099-K and 1099-G.
INSTANTIATE_TEST_SUITE_P(PaymentCardAndGovernmentForms, SecondBNoticeTest, ::testing::Values(4, 11));
// W-2G.
INSTANTIATE_TEST_SUITE_P(GamblingWinnings, SecondBNoticeTest, ::testing::Values(kFormW2g));

TEST_F(FrameToolCommandsTest, ADoubleClickOnTheZipEditOrBoxLooksTheZipCodeUp) {
    TTaxChild& form = OpenWith(kFormNEC);
    if (!dm_->ZEVIRezuZaduBase().TableExists("Indicia"))
        datamodel::CreateIndiciaTable(datamodel::kCurrentYearDatabaseName);
    dm_->Indicia().Open();
    program_.PrefZipCodesDotCom = false;
    QWidget* zip = form.EditorOf("Zip");
    ASSERT_NE(zip, nullptr);
    QWidget* box = zip->parentWidget();
    ASSERT_EQ(box->objectName(), QStringLiteral("bxZip"));
    for (QWidget* target : {zip, box}) {
        SCOPED_TRACE(platform::ui::FromQString(target->objectName()));
        launcher_.Clear();
        QTest::mouseDClick(target, Qt::LeftButton, {}, QPoint(4, target->height() / 2));
        QCoreApplication::processEvents();
        EXPECT_EQ(launcher_.Requests(),
                  std::vector<std::string>{"OpenUrl(https://tools.usps.com/zip-code-lookup.htm)"});
        EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    }
}

} // namespace
} // namespace formkit::testing
