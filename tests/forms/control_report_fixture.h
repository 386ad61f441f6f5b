// The control reports' window tests' fixture: a form window of the test
// client over stored returns, the program's report dialog answered, the
// Control Report command bound as the window binds it, and what the
// report printed kept (its pages and their lines). Shared by the tests of
// every form's control report.
#pragma once

#include "tests/formkit/tax_child_fixture.h"

#include "clients/reports/report_preview.h"
#include "datamodel/table_writers.h"
#include "formkit/reports/control_report_dialog.h"
#include "formkit/reports/control_report_run.h"
#include "report/report_printer.h"
#include "tests/formkit/printed_report_lines.h"
#include "tests/formkit/report_command_fixture.h"
#include "tests/formkit/stored_returns.h"
#include "tests/support/qt_modal_answer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace formkit::testing::control_report_tests {

inline bool HasLine(const std::vector<std::string>& lines, std::string_view wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// The text items of `pages` whose text, trimmed, is `text`.
inline std::vector<report::TextPrimitive> TextsOf(const std::vector<report::GeneratedPage>& pages,
                                                 std::string_view text) {
    std::vector<report::TextPrimitive> found;
    for (const report::GeneratedPage& page : pages)
        for (const report::PagePrimitive& item : page.Items)
            if (const auto* primitive = std::get_if<report::TextPrimitive>(&item)) {
                std::string trimmed = primitive->Text;
                trimmed.erase(0, trimmed.find_first_not_of(' '));
                trimmed.erase(trimmed.find_last_not_of(' ') + 1);
                if (trimmed == text) found.push_back(*primitive);
            }
    return found;
}

class ControlReportTest : public ReportCommandTest<TaxChildTest> {
protected:
    // The window of `formIndex` over `returns` stored in `table`, its
    // client of `taxYear` with a state number for CA, the program's report
    // dialog, print jobs in a folder of the test's, and the Control Report
    // command bound as the window binds it (`show` empty: the preview or the
    // print at once).
    TTaxChild& OpenWindow(int formIndex, const char* table, const std::vector<ReturnValues>& returns,
                          std::string_view taxYear, ControlReportShow show = {}) {
        Start();
        UseReportDialog();
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("Name1").SetAsString("ACME PAYROLL  ");
        client.FieldByName("TINType").SetAsString("EIN");
        client.FieldByName("TIN").SetAsString("987654321");
        client.FieldByName("TaxYear").SetAsString(std::string(taxYear));
        client.Post();
        datamodel::CreateCSIDTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& csid = dm_->Csid();
        csid.Open();
        csid.Insert();
        csid.FieldByName("ClientID").SetAsString(kClient);
        csid.FieldByName("State").SetAsString("CA");
        csid.FieldByName("StateID").SetAsString("123-4567-8");
        csid.Post();
        TTaxChild* form = Open(formIndex);
        if (form == nullptr) throw std::logic_error("no form window");
        InsertStoredReturns(table, kClient, returns);
        form->ReturnTable().Refresh();
        form->ReturnTable().First();
        form->SetControlReportShow(std::move(show));
        form->BindToolbar();
        form->UpdateToolbar();
        return *form;
    }

    // The report dialog, once it shows, answered with `item` (and the
    // truncate box) and OK, or with Cancel; then `next` on the modal window
    // that follows it (the preview), if any.
    void AnswerReportDialog(std::optional<int> item, bool truncate = false, std::function<void(QWidget*)> next = {}) {
        qytest::AnswerNextModal([this, item, truncate, next = std::move(next)](QWidget* shown) {
            if (!ChooseReport(shown, item)) return;
            if (dialog_->TruncateBox().isChecked() != truncate) dialog_->TruncateBox().click();
            if (next) qytest::AnswerNextModal(next);
            dialog_->OkButton().click();
        });
    }

    // The File menu's Control Report chosen in `form`, the report dialog
    // answered with Print Now; the report the show step captured runs once.
    void PrintFromFileItem(TTaxChild& form, const int& runs) {
        ExpectReportPrinter();
        AnswerReportDialog(TfmControlReportDlg::kPrintNow, false);
        form.FileMenuOpened();
        QAction* item = form.Menus().FileAction(FileItem::ControlReport);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled());
        item->trigger();
        QCoreApplication::processEvents();
        dialogs_.Verify();
        EXPECT_EQ(runs, 1);
    }

    // Ctrl+P typed in the window's name box, the main window active again
    // after the modal windows of an earlier command.
    void PressCtrlP(TTaxChild& form) {
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        QWidget* name = form.EditorOf("Name1");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_P, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }

    // Types `text` over the window's box of `field` (leaving the return in
    // edit state).
    static void TypeOver(TTaxChild& form, std::string_view field, std::string_view text) {
        auto* edit = qobject_cast<QLineEdit*>(form.EditorOf(field));
        ASSERT_NE(edit, nullptr) << field;
        edit->setFocus();
        edit->selectAll();
        if (text.empty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, platform::ui::ToQString(text));
        QCoreApplication::processEvents();
    }

    // The current return's Name1 in the window's table.
    static std::string CurrentName(TTaxChild& form) { return form.ReturnTable().FieldByName("Name1").AsString(); }

};

// A show step that generates the report at once and keeps what it printed.
struct CapturedReport {
    int runs = 0;
    bool printNow = false;
    std::vector<report::GeneratedPage> pages;
    std::vector<std::string> lines;
    ControlReportShow Show() {
        return [this](report::ReportPrinter& printer, bool now) {
            ++runs;
            printNow = now;
            printer.GenerateAll();
            pages = printer.Pages();
            lines = PrintedReportLines(pages);
        };
    }
};

} // namespace formkit::testing::control_report_tests
