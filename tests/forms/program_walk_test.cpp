// The whole path of the program as a person walks it, through the real
// program start with the real factories of client management and of the
// form windows. The first walk: a new filer made and selected in client
// management, Forms > 1099-NEC opening the shared form window for it, two
// recipients added with the main window's record buttons and typed boxes,
// the record buttons moving between them, F5 finding one by name, Ctrl+Del
// deleting it, and the main window's exit. The second walk goes on to what
// a season's work is for: the filer with its TIN and address, the
// transmitter typed into its window, two returns (one with a state line),
// copy B printed into the PDF printer, the federal e-file written, the
// control report printed, and a text file imported. The third walks the
// wage forms: W-2s typed with their FICA computed and totalled, then
// corrected on W-2cs from the filed W-2s. The fourth walks the dated
// returns: 1099-C debts typed, filed, reported and totalled. The fifth
// walks the 1095-C: an employee with her offer and two covered
// individuals typed in their dialog, then Totals. The sixth walks the wage
// forms' tools and reports: control numbers, W-3 indicators, box 11, the
// state/local filter and every report of the W-2s and W-2cs previewed and
// printed into PDFs read back. The seventh walks the 1099-DIV: a return
// refused and mended, Totals, Verify and Filtering. The eighth walks the
// 1099-INT: a text import, the federal file read back into a second filer
// and a backup restored into a third. The ninth walks the 1099-K: a filer
// without a role refused at Print Forms, its role set in the filer
// window, then Totals and Verify. The tenth walks the 1099-R: returns
// refused and mended, Totals, Verify, a backup restored into a third
// filer. The eleventh walks the 1095-C's AIR filing: reported,
// manifested, given its receipt ID and status, cross-referenced from its
// acknowledgement and its unique record IDs posted. The form windows' long-lived
// dialogs are the form layer's own, not stand-ins.
#include "aca/enter_status_dialog.h"
#include "aca/manifest_detail_dialog.h"
#include "aca/manifesting_factory.h"
#include "aca/manifesting_window.h"
#include "aca/transmission_grid_model.h"
#include "app/aca_filing_commands.h"
#include "clients/client_management_factory.h"
#include "efile/air_acknowledgement.h"
#include "tests/efile/air_ack_fixtures.h"
#include "tests/efile/fire_layout_checker.h"
#include "clients/filer/filer_window.h"
#include "clients/filer/filer_window_pages.h"
#include "clients/locate/locate_client_window.h"
#include "clients/locate/locate_filers_window.h"
#include "clients/reports/report_preview.h"
#include "clients/roll_forward/roll_forward_avi.h"
#include "datamodel/aca_file_names.h"
#include "datamodel/transmittal_folders.h"
#include "shell/server_constants.h"
#include "shell/help_web_pages.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "formkit/files/asc_import_dialog.h"
#include "formkit/printing/b_notice_dialog.h"
#include "formkit/reports/control_report_dialog.h"
#include "formkit/window/customize_tab_stops_dialog.h"
#include "formkit/files/form_backup_restore.h"
#include "formkit/window/filter_dialog.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/window/locate_return_dialog.h"
#include "formkit/commands/program_form_windows.h"
#include "forms/aca/receipt_id_dialog.h"
#include "formkit/files/riride_import_dialog.h"
#include "formkit/files/roll_forward_dialog.h"
#include "formkit/efile/select_drive_dialog.h"
#include "forms/w2/select_drive_w2_dialog.h"
#include "forms/w2/select_drive_w2c_dialog.h"
#include "formkit/window/select_range_dialog.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_menus.h"
#include "formkit/files/text_import.h"
#include "formkit/window/two_pass_dialog.h"
#include "formkit/window/user_info_dialog.h"
#include "forms/aca/xml_output_options_dialog.h"
#include "forms/w2/w2_report_import_dialog.h"
#include "forms/aca/air_upload.h"
#include "forms/aca/form_1094c_options_dialog.h"
#include "forms/catalog/program_form_catalog.h"
#include "forms/w2/nq_plans_dialog.h"
#include "forms/w2/state_local_dialog.h"
#include "forms/w2/state_local_filter.h"
#include "forms/w2/state_local_wage_command.h"
#include "forms/w2/w2_control_numbers.h"
#include "forms/w2/w2c_commands.h"
#include "forms/w2/w3c_options_dialog.h"
#include "platform/datetime/date_time.h"
#include "platform/datetime/date_time_text.h"
#include "platform/text/ansi_case.h"
#include "platform/variant/variant.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/db_combo_box.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/qt_single_instance.h"
#include "platform/widgets/qt_text.h"
#include "shell/printer_choice.h"
#include "shell/program_start.h"
#include "shell/progress_window.h"
#include "shell/transmitter_information_window.h"
#include "shell/warning_log_window.h"
#include "tests/formkit/box_typing.h"
#include "tests/formkit/print_fonts_notice.h"
#include "tests/formkit/progress_window_watch.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/formkit/printed_file_notice_expectation.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/pdf_inspection.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/forms/program_walk_fixture.h"

namespace formkit {
namespace program_walk_test {
namespace {

TEST_F(ProgramWalkTest, AClientsRecipientsAreAddedFoundAndDeletedInThe1099NecWindow) {
    bool ran = false;
    auto walk = [&](shell::ApplicationForms& forms) {
        ran = true;
        shell::TqlMain* main = forms.Find<shell::TqlMain>("qlMain");
        auto* clients =
            dynamic_cast<clients::TqlLocateClient*>(forms.Find<shell::ClientManagementWindow>("qlLocateClient"));
        if (main == nullptr || clients == nullptr) {
            ADD_FAILURE() << "no main window or client management";
            return 0;
        }
        // The form windows' long-lived dialogs are the form layer's.
        EXPECT_NE(dynamic_cast<TfmSelectDrive*>(forms.Find<QWidget>("fmSelectDrive")), nullptr);
        EXPECT_NE(dynamic_cast<TfmSelectDriveW2*>(forms.Find<QWidget>("fmSelectDriveW2")), nullptr);
        EXPECT_NE(dynamic_cast<TfmSelectDriveW2c*>(forms.Find<QWidget>("fmSelectDriveW2c")), nullptr);
        EXPECT_NE(dynamic_cast<TfmControlReportDlg*>(forms.Find<QWidget>("fmControlReportDlg")), nullptr);
        EXPECT_NE(dynamic_cast<TfmCustomizeTabStops*>(forms.Find<QWidget>("fmCustomizeTabStops")), nullptr);
        EXPECT_NE(dynamic_cast<TfmFilterDialog*>(forms.Find<QWidget>("fmFilterDialog")), nullptr);
        EXPECT_NE(dynamic_cast<TfmUserInfo*>(forms.Find<QWidget>("fmUserInfo")), nullptr);
        EXPECT_NE(dynamic_cast<TfmSelectRangeDlg*>(forms.Find<QWidget>("fmSelectRangeDlg")), nullptr);
        EXPECT_NE(dynamic_cast<TfmBNotice*>(forms.Find<QWidget>("fmBNotice")), nullptr);
        EXPECT_NE(dynamic_cast<clients::TRollForwardAvi*>(forms.Find<QWidget>("RollForwardAvi")), nullptr);
        EXPECT_NE(dynamic_cast<clients::TfmLocateFilers*>(forms.Find<QWidget>("fmLocateFilers")), nullptr);
        EXPECT_NE(dynamic_cast<TfmTwoPass*>(forms.Find<QWidget>("fmTwoPass")), nullptr);
        EXPECT_NE(dynamic_cast<TfmW2REPORT*>(forms.Find<QWidget>("fmW2REPORT")), nullptr);
        EXPECT_NE(dynamic_cast<TfmRIRIDE*>(forms.Find<QWidget>("fmRIRIDE")), nullptr);
        EXPECT_NE(dynamic_cast<TfmASCImportDialog*>(forms.Find<QWidget>("fmASCImportDialog")), nullptr);

        MakeAndSelectClient(*main, *clients);
        // Client management's jobs and reports find the program's progress
        // window and printers.
        clients->UpdateTaskActions();
        for (const char* name : {"acRollForward", "acImportText", "acExportClients", "acExportRecipients",
                                 "acClientMaster", "acExtension", "acActiveForms"}) {
            const QAction* action = clients->findChild<QAction*>(QString::fromLatin1(name));
            EXPECT_TRUE(action != nullptr && action->isEnabled()) << name;
        }

        // Forms > 1099-NEC: the shared form window over the client's table.
        TTaxChild* form = OpenNec(*main);
        if (form == nullptr) {
            ADD_FAILURE() << "Forms > 1099-NEC opened no form window";
            return 0;
        }
        EXPECT_EQ(main->FormWindowCount(), 1);
        EXPECT_EQ(form->ClassName(), "TqlNEC");
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T0NE" + main->Program().ActiveClientID);
        EXPECT_TRUE(form->IsActiveFormWindow());
        // An empty table offers New only.
        EXPECT_EQ(EnabledRecordButtons(*main), std::vector<std::string>{"sbNewRecipient"});

        AddRecipient(*main, *form, QStringLiteral("E"), QStringLiteral("123456789"), QStringLiteral("BRAVO TOOLS"),
                     QStringLiteral("1500"));
        EXPECT_EQ(StoredNames(), std::vector<std::string>{"BRAVO TOOLS"});
        AddRecipient(*main, *form, QStringLiteral("S"), QStringLiteral("987654321"),
                     QStringLiteral("ALPHA SUPPLY"), QStringLiteral("250"));
        EXPECT_EQ(StoredNames(), (std::vector<std::string>{"BRAVO TOOLS", "ALPHA SUPPLY"}));
        EXPECT_EQ(form->GetDataSet().FieldByName("TIN").AsString(), "987654321");
        EXPECT_EQ(form->GetDataSet().FieldByName("Nonemployee").AsCurrency(), 2500000);

        // The record buttons move between them.
        Click(*main, "sbFirst");
        EXPECT_EQ(Current(*form), "BRAVO TOOLS");
        Click(*main, "sbNext");
        EXPECT_EQ(Current(*form), "ALPHA SUPPLY");
        EXPECT_EQ(qobject_cast<QLineEdit*>(form->EditorOf("Name1"))->text(), QStringLiteral("ALPHA SUPPLY"));

        // F5: the locate dialog finds BRAVO by the first letters of its name.
        bool located = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TLocateReturnDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << "the locate dialog was expected";
            // The first search is on the browse order: the name is chosen.
            dialog->IndexSelector().setCurrentIndex(
                dialog->IndexSelector().findText(QStringLiteral("Recipient's Name")));
            QTest::keyClicks(&dialog->SearchEdit(), QStringLiteral("bra"));
            EXPECT_EQ(dialog->SearchEdit().text(), QStringLiteral("BRA"));
            EXPECT_EQ(dialog->Grid().currentIndex().row(), 1);
            shell::testing::ExpectWindowLooksRight(*dialog, "LocateReturnDialog");
            QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
            located = true;
        });
        QWidget* name = form->EditorOf("Name1");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_F5);
        EXPECT_TRUE(located);
        EXPECT_EQ(Current(*form), "BRAVO TOOLS");
        EXPECT_EQ(qobject_cast<QLineEdit*>(name)->text(), QStringLiteral("BRAVO TOOLS"));

        // The 1099-NEC window, on BRAVO, in its frame in the main window.
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kForm1099NEC), "ProgramWalk1099NEC");

        // Ctrl+Del, the question answered Yes: BRAVO is gone.
        main->Program().PrefConfirmDeletes = true;
        dialogs_.ExpectMessageBox("Okay to delete\r\nthis recipient?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::Yes);
        name->setFocus();
        QTest::keyClick(name, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(StoredNames(), std::vector<std::string>{"ALPHA SUPPLY"});
        EXPECT_EQ(Current(*form), "ALPHA SUPPLY");
        EXPECT_EQ(form->NavRecordCount(), 1);

        Exit(*main);
        return 0;
    };
    EXPECT_EQ(shell::RunProgram(Services(), WalkOptions(walk)), 0);
    EXPECT_TRUE(ran);
    platform::ui::ReleaseHeldInstanceLock();
}


TEST_F(ProgramWholePathTest, AFilersReturnsArePrintedFiledReportedAndImported) {
    RunWalk([this](shell::ApplicationForms& forms) { WalkTheWholePath(forms); });
}


// The wage forms' path through the real program start: an employer made in
// client management with Compute FICA on, Forms > W-2 with Jane and John
// typed, F6 and Compute FICA for all, Totals answered, then Forms > W-2C
// with the filed W-2s imported, the pairs swapped and the W-3c's
// additional information kept.
class ProgramWagePathTest : public ProgramWageWalkTest {
protected:
    // The stored W-2c rows' previously reported and corrected wages.
    static std::vector<std::string> StoredCorrections() {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName("TW2CC001");
        table.Open();
        std::vector<std::string> rows;
        for (table.First(); !table.Eof(); table.Next())
            rows.push_back(table.FieldByName("SSN").AsString() + "|" + table.FieldByName("Year").AsString() + "|" +
                           std::to_string(table.FieldByName("PWages").AsCurrency()) + "|" +
                           (table.FieldByName("CWages").IsNull()
                                ? std::string()
                                : std::to_string(table.FieldByName("CWages").AsCurrency())));
        table.Close();
        return rows;
    }

    void WalkTheWagePath(shell::ApplicationForms& forms) {
        shell::TqlMain* main = forms.Find<shell::TqlMain>("qlMain");
        auto* clients =
            dynamic_cast<clients::TqlLocateClient*>(forms.Find<shell::ClientManagementWindow>("qlLocateClient"));
        ASSERT_TRUE(main != nullptr && clients != nullptr) << "no main window or client management";

        // 1. The employer; a new filer computes FICA (its W-2 page).
        MakeAndSelectFiler(*main, *clients, [](clients::FilerPages& pages) {
            pages.pcClient->setCurrentIndex(static_cast<int>(clients::FilerPage::W2Setup));
            EXPECT_TRUE(pages.cbComputeFICA->isChecked());
        });

        // 2. Forms > W-2: Jane with F6, John without, then FICA for all.
        TTaxChild* w2 = OpenForm(*main, kFormW2);
        ASSERT_NE(w2, nullptr) << "Forms > W-2 opened no form window";
        EXPECT_EQ(w2->ReturnTable().GetTableName(), "T0W2C001");
        EXPECT_EQ(FromQString(w2->findChild<QLabel*>(QStringLiteral("lbRecNo"))->text()), "File is empty");
        AddEmployee(*main, *w2, QStringLiteral("412345678"), QStringLiteral("JANE"), QStringLiteral("DOE"),
                    QStringLiteral("CA"), QStringLiteral("50000.00"), true);
        EXPECT_EQ(Money(*w2, "SSTax"), 3100 * kDollar);
        EXPECT_EQ(Money(*w2, "MDTax"), 725 * kDollar);
        EXPECT_EQ(Money(*w2, "State1Wages"), 50000 * kDollar);
        AddEmployee(*main, *w2, QStringLiteral("512345679"), QStringLiteral("JOHN"), QStringLiteral("ROE"),
                    QStringLiteral("NV"), QStringLiteral("1234.50"), false);
        EXPECT_EQ(Money(*w2, "SSTax"), 0);
        EXPECT_EQ(w2->ReturnTable().RecordCount(), 2);
        dialogs_.ExpectMessageBox("IMPORTANT:\r\n\r\nYou are requesting Quillory to compute FICA Wages and "
                                  "Withholding for each employee in this employer's file (process cannot be "
                                  "reversed).\r\n\r\nOkay to proceed?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        OwnItem(*w2, "muMainToolsComputeFICA").trigger();
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
        zod::TZODTable& stored = w2->ReturnTable();
        ASSERT_TRUE(stored.Locate("TIN", platform::Variant::FromString("512345679"), {}));
        EXPECT_EQ(stored.FieldByName("SSTax").AsCurrency(), 765400); // 6.2 % of 1,234.50 is 76.539

        // 3. Totals: the two forms, their SSN hash; no screen print.
        dialogs_.ExpectMessageBox("Total forms tallied = 2\r\rHash of TIN: 924691357\r\rReview totals in each "
                                  "box before clicking OK.",
                                  "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        dialogs_.ExpectMessageBox("Would you like a screen print of these totals?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::No);
        Click(*main, "sbTotals");
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(w2->ReturnTable().RecordCount(), 2);
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kFormW2), "ProgramWagePathW2");

        // 4. Forms > W-2C: the filed W-2s imported, Jane's wages corrected and
        // swapped, the W-3c kept.
        TTaxChild* w2c = OpenForm(*main, kFormW2c);
        ASSERT_NE(w2c, nullptr) << "Forms > W-2C opened no form window";
        EXPECT_EQ(w2c->ReturnTable().GetTableName(), "TW2CC001");
        dialogs_.ExpectMessageBox(forms::w2::ImportOriginalsQuestion("2024", 2), "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::Yes);
        dialogs_.ExpectMessageBox(forms::w2::kImportOriginalsDone, forms::w2::kImportOriginalsCaption,
                                  DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        OwnItem(*w2c, "muMainFileImportOriginalW2Forms").trigger();
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(StoredCorrections(), (std::vector<std::string>{"412345678|2024|500000000|",
                                                                 "512345679|2024|12345000|"}));
        // Jane's wages corrected in the window: the swap exchanges that
        // pair and leaves John's W-2c, which corrects nothing, as it is.
        ASSERT_TRUE(w2c->ReturnTable().Locate("SSN", platform::Variant::FromString("412345678"), {}));
        QWidget* wages = w2c->EditorOf("CWages");
        ASSERT_NE(wages, nullptr);
        QTest::keyClicks(wages, QStringLiteral("52000.00"));
        Click(*main, "sbOK");
        EXPECT_EQ(w2c->EditState(), kEditStateBrowse);
        dialogs_.ExpectMessageBox(forms::w2::kSwapQuestion, "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                                  DialogResult::Yes);
        dialogs_.ExpectMessageBox(forms::w2::kSwapDone, forms::w2::kSwapCaption, DialogButtons::Ok,
                                  DialogIcon::Information, DialogResult::Ok);
        OwnItem(*w2c, "muMainToolsSwap").trigger();
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(StoredCorrections(), (std::vector<std::string>{"412345678|2024|520000000|500000000",
                                                                 "512345679|2024|12345000|"}));
        bool optionsShown = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<forms::w2::TfmW3COptions*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no W-3c options dialog";
                return;
            }
            optionsShown = true;
            shell::testing::ExpectWindowLooksRight(*dialog, "ProgramWagePathW3c");
            dialog->accept();
        });
        OwnItem(*w2c, "muMainFileW3cOptions").trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(optionsShown);
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kFormW2c), "ProgramWagePathW2c");

        // The exit: with two form windows open the backup is not offered.
        EXPECT_EQ(main->FormWindowCount(), 2);
        main->Program().PrefOkayToExit = false;
        EXPECT_TRUE(main->close());
    }
};

TEST_F(ProgramWagePathTest, AnEmployersW2sAreComputedTotalledAndCorrectedOnW2cs) {
    RunWalk([this](shell::ApplicationForms& forms) { WalkTheWagePath(forms); });
}

// The wage forms' tools and reports through the real program start: an
// employer who lets the program assign control numbers, four W-2s typed
// (one without an SSN, one with a second state line in PA), Tools > Assign
// Control Numbers, the W-3 indicators set for the file and cleared over a
// range of one, box 11 split in its dialog, the state/local filter loaded
// and set to PA; then each report previewed and printed into the PDF
// printer and read back from the PDF: the control report, the register,
// the Missing TIN register and the wage report with and without details;
// then the same reports of the W-2cs made from the W-2s.
class ProgramWageReportsTest : public ProgramWagePathTest {
protected:
    // `column` of every stored W-2 by last name, read through a cursor of
    // its own.
    static std::map<std::string, std::string> StoredW2s(std::string_view column) {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName("T0W2C001");
        table.Open();
        std::map<std::string, std::string> values;
        for (table.First(); !table.Eof(); table.Next())
            values[table.FieldByName("LastName").AsString()] = table.FieldByName(column).AsString();
        table.Close();
        return values;
    }

    // The words of `pages`, blank-separated.
    static std::string Text(const std::vector<test_pdf::Page>& pages) {
        std::string text;
        for (const test_pdf::Page& page : pages)
            for (const test_pdf::Word& word : page.Words) text += word.Text + " ";
        return text;
    }
    static void ExpectMentions(const std::vector<test_pdf::Page>& pages, std::initializer_list<const char*> texts,
                               std::initializer_list<const char*> absent = {}) {
        const std::string text = Text(pages);
        for (const char* wanted : texts) EXPECT_NE(text.find(wanted), std::string::npos) << wanted << " in " << text;
        for (const char* unwanted : absent) EXPECT_EQ(text.find(unwanted), std::string::npos) << unwanted << " in " << text;
    }

    // The indicator item `item` chosen with its range dialog: `field`
    // picked, its values retrieved and the first marked as the start when
    // `first`, else the whole file; Begin confirmed. The value of the
    // range ("" for the whole file).
    std::string ChooseIndicatorRange(TTaxChild& form, const char* item, const std::string& title, bool first) {
        std::string value;
        bool shown = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* range = dynamic_cast<TfmSelectRangeDlg*>(modal);
            if (range == nullptr) modal->close();
            ASSERT_NE(range, nullptr) << "the range dialog was expected";
            shown = true;
            EXPECT_EQ(FromQString(range->windowTitle()), title);
            std::string description = "FROM:  BEGINNING OF FILE\r\nTO:  END OF FILE";
            if (first) {
                auto& fields = Child<QComboBox>(*range, "cbFilters");
                fields.setCurrentIndex(fields.findText(QStringLiteral("ID Number")));
                QTest::mouseClick(&Child<QAbstractButton>(*range, "bRetrieve"), Qt::LeftButton);
                value = range->RecordValue(range->CurrentRecord());
                QTest::mouseClick(&Child<QAbstractButton>(*range, "bStartRange"), Qt::LeftButton);
                description = "The following range has been specified: \r\n\r\nID Number = " + value;
            }
            dialogs_.ExpectMessageBox(title + "\r\n\r\n" + description + "\r\n\r\nOkay to proceed?", "Confirm",
                                      DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
            QTest::mouseClick(&Child<QAbstractButton>(*range, "bOkay"), Qt::LeftButton);
        });
        OwnItem(form, item).trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown) << item;
        EXPECT_NO_THROW(dialogs_.Verify());
        return value;
    }

    // Box 11's button clicked on the current W-2, "From a nonqualifed
    // plan" typed over with `amount` (none: left as it shows), OK.
    static void SplitBox11(TTaxChild& form, const QString& amount) {
        bool shown = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<forms::w2::TfmNQPlans*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr) << "the box 11 dialog was expected";
            shown = true;
            EXPECT_EQ(FromQString(dialog->windowTitle()), forms::w2::kNQPlansCaption);
            if (!amount.isEmpty()) {
                auto& edit = Child<QLineEdit>(*dialog, "edNQNot457");
                edit.setFocus();
                edit.selectAll();
                QTest::keyClicks(&edit, amount);
                shell::testing::ExpectWindowLooksRight(*dialog, "ProgramWageReportsBox11");
            }
            QTest::mouseClick(&Child<QAbstractButton>(*dialog, "bOK"), Qt::LeftButton);
        });
        QTest::mouseClick(&Child<QToolButton>(form, "sbNQPlans"), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown);
    }

    // "D)" and 150.00 on one line of `page`, the amount right of the label.
    static void ExpectBox12DTotal(const test_pdf::Page& page) {
        const test_pdf::Word* label = page.Find("D)");
        ASSERT_NE(label, nullptr) << "no D) on the control report's first page";
        bool found = false;
        for (const test_pdf::Word& word : page.Words)
            if (word.Text == "150.00" && std::abs(word.YMin - label->YMin) < 2 && word.XMin > label->XMax) found = true;
        EXPECT_TRUE(found) << "150.00 beside D)";
    }

    // Jane's box 11 line, her first "Nonqual" of `page`: 0.00 previously
    // reported, 1,000.00 corrected beside it, on that line.
    static void ExpectCorrectedNonqual(const test_pdf::Page& page) {
        const test_pdf::Word* label = page.Find("Nonqual");
        ASSERT_NE(label, nullptr) << "no Nonqual on the control report's first page";
        std::vector<const test_pdf::Word*> right;
        for (const test_pdf::Word& word : page.Words)
            if (std::abs(word.YMin - label->YMin) < 2 && word.XMin > label->XMax) right.push_back(&word);
        std::sort(right.begin(), right.end(),
                  [](const test_pdf::Word* a, const test_pdf::Word* b) { return a->XMin < b->XMin; });
        std::vector<std::string> line;
        for (const test_pdf::Word* word : right) line.push_back(word->Text);
        EXPECT_EQ(line, (std::vector<std::string>{"Plans", "0.00", "1,000.00"}));
    }

    void WalkTheWageReports(shell::ApplicationForms& forms) {
        shell::TqlMain* main = forms.Find<shell::TqlMain>("qlMain");
        auto* clients =
            dynamic_cast<clients::TqlLocateClient*>(forms.Find<shell::ClientManagementWindow>("qlLocateClient"));
        ASSERT_TRUE(main != nullptr && clients != nullptr) << "no main window or client management";
        datamodel::ProgramValues& program = main->Program();
        program.PdfFolder = jobs_.Path().string();
        program.PrefPdfOutputFolder = jobs_.Path().string();

        // 1. The employer, who lets the program assign control numbers.
        MakeAndSelectFiler(*main, *clients, [](clients::FilerPages& pages) {
            pages.pcClient->setCurrentIndex(static_cast<int>(clients::FilerPage::W2Setup));
            if (!pages.cbSetControl->isChecked()) pages.cbSetControl->click();
            EXPECT_TRUE(pages.cbSetControl->isChecked());
        });

        // 2. Forms > W-2 and four employees: 12a D 100.00 on Jane's, 12c D
        // 50.00 on John's, Pat's second state line in PA, Ann without SSN.
        TTaxChild* w2 = OpenForm(*main, kFormW2);
        ASSERT_NE(w2, nullptr) << "Forms > W-2 opened no form window";
        AddEmployee(*main, *w2, QStringLiteral("412345678"), QStringLiteral("JANE"), QStringLiteral("DOE"),
                    QStringLiteral("CA"), QStringLiteral("50000.00"), false,
                    {{"B12Code1", QStringLiteral("D")}, {"B12Amt1", QStringLiteral("100.00")},
                     {"Local1", QStringLiteral("sacra")}, {"Local1Wages", QStringLiteral("1000.00")}});
        AddEmployee(*main, *w2, QStringLiteral("512345679"), QStringLiteral("JOHN"), QStringLiteral("ROE"),
                    QStringLiteral("CA"), QStringLiteral("1000.00"), false,
                    {{"B12Code3", QStringLiteral("D")}, {"B12Amt3", QStringLiteral("50.00")}});
        AddEmployee(*main, *w2, QStringLiteral("612345670"), QStringLiteral("PAT"), QStringLiteral("POE"),
                    QStringLiteral("NJ"), QStringLiteral("2000.00"), false,
                    {{"State2", QStringLiteral("PA")}, {"State2Wages", QStringLiteral("2000.00")}});
        AddEmployee(*main, *w2, {}, QStringLiteral("ANN"), QStringLiteral("NOTIN"), QStringLiteral("NV"),
                    QStringLiteral("300.00"), false);
        ASSERT_EQ(w2->ReturnTable().RecordCount(), 4);
        EXPECT_EQ(StoredW2s("B12Code3"), (std::map<std::string, std::string>{
                                              {"DOE", ""}, {"ROE", "D"}, {"POE", ""}, {"NOTIN", ""}}));
        const std::string caption = FromQString(w2->windowTitle());

        // 3. Tools > Assign Control Numbers: the initial and nine digits.
        QAction& assign = OwnItem(*w2, "muMainToolsAssignControlNumbers");
        ASSERT_TRUE(assign.isEnabled());
        dialogs_.ExpectMessageBox(std::string(forms::w2::kAssignControlNumbersQuestion) + "\r\n\r\nOkay to proceed?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        dialogs_.ExpectExactMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Information,
                                                                   std::string(forms::w2::kControlNumbersAssigned),
                                                                   DialogButtons::Ok),
                                       DialogResult::Ok);
        assign.trigger();
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
        for (const auto& [last, control] : StoredW2s("Control"))
            EXPECT_TRUE(std::regex_match(control, std::regex(last.substr(0, 1) + "[0-9]{9}"))) << last << " " << control;

        // 4. The W-3 indicators set for the whole file, then cleared over
        // the first ID number only.
        ChooseIndicatorRange(*w2, "muMainToolsSetW3Indicators", "Set \"W-3\" Indicators (" + caption + ")", false);
        EXPECT_EQ(w2->Fields().SqlText, "UPDATE T0W2C001 SET SUMMARY=True WHERE SUMMARY=False");
        const std::string firstId =
            ChooseIndicatorRange(*w2, "muMainToolsClearW3Indicators", "Clear \"W-3\" Indicators (" + caption + ")", true);
        EXPECT_EQ(w2->Fields().SqlText,
                  "UPDATE T0W2C001 SET SUMMARY=False WHERE SUMMARY=True AND (Counter=\"" + firstId + "\")");
        EXPECT_EQ(StoredW2s("Summary"), (std::map<std::string, std::string>{
                                            {"DOE", "False"}, {"ROE", "True"}, {"POE", "True"}, {"NOTIN", "True"}}));

        // 5. Box 11 on Jane's W-2: 1,000.00 from a nonqualified plan, saved;
        // OK without a change leaves the W-2 browsing.
        ASSERT_TRUE(w2->ReturnTable().Locate("TIN", platform::Variant::FromString("412345678"), {}));
        SplitBox11(*w2, QStringLiteral("1,000.00"));
        EXPECT_EQ(w2->EditState(), kEditStateEdit);
        Click(*main, "sbOK");
        EXPECT_EQ(w2->EditState(), kEditStateBrowse);
        EXPECT_EQ(Money(*w2, "NonqualNot457"), 1000 * kDollar);
        auto* box11 = w2->findChild<QLabel*>(QStringLiteral("lbNQPlans"));
        ASSERT_NE(box11, nullptr);
        EXPECT_EQ(box11->text(), QStringLiteral("1,000.00"));
        SplitBox11(*w2, {});
        EXPECT_EQ(w2->EditState(), kEditStateBrowse);

        // 6. The state/local filter loaded from the file and set to PA:
        // only Pat's W-2, PA on its second line, passes.
        forms::w2::TfmStateLocalDialog filter(w2->Services().Desktop.dialogs, w2);
        filter.SetSource(std::string(datamodel::kCurrentYearDatabaseName), "T0W2C001", "C001");
        filter.show();
        QTest::mouseClick(&Child<QPushButton>(filter, "bLoad"), Qt::LeftButton);
        for (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr;
             popup = QApplication::activePopupWidget())
            popup->hide();
        auto& states = Child<QComboBox>(filter, "edState");
        QStringList listed;
        for (int at = 0; at < states.count(); ++at) listed << states.itemText(at);
        EXPECT_EQ(listed, (QStringList{QStringLiteral("CA"), QStringLiteral("NJ"), QStringLiteral("NV"),
                                       QStringLiteral("PA")}));
        EXPECT_NE(Child<QComboBox>(filter, "edLocal").findText(QStringLiteral("SACRA")), -1);
        EXPECT_TRUE(Child<QPushButton>(filter, "bClear").isEnabled());
        shell::testing::ExpectWindowLooksRight(filter, "ProgramWageReportsStateLocalFilter");
        states.setFocus();
        if (QLineEdit* edit = states.lineEdit()) edit->selectAll();
        QTest::keyClicks(&states, QStringLiteral("pa"));
        QTest::mouseClick(&Child<QPushButton>(filter, "bOkay"), Qt::LeftButton);
        EXPECT_EQ(filter.result(), QDialog::Accepted);
        const forms::w2::StateLocalFilter chosen = filter.Filter();
        EXPECT_EQ(chosen.state, "PA");
        const std::map<std::string, std::string> state1 = StoredW2s("State1");
        const std::map<std::string, std::string> state2 = StoredW2s("State2");
        const std::map<std::string, std::string> local1 = StoredW2s("Local1");
        const std::map<std::string, std::string> local2 = StoredW2s("Local2");
        std::vector<std::string> passing;
        for (const auto& [last, state] : state1)
            if (chosen.Matches({state, state2.at(last), local1.at(last), local2.at(last)})) passing.push_back(last);
        EXPECT_EQ(passing, std::vector<std::string>{"POE"});

        // 7. The W-2 reports, each previewed and printed into the PDF
        // printer.
        std::vector<test_pdf::Page> pages = PreviewAndPrint(
            *main, *w2, "muMainFilePrintControl", "Control Report", {}, [](clients::TrptPreview& preview) {
                shell::testing::ExpectWindowLooksRight(preview, "ProgramWageReportsW2ControlPreview");
            });
        ASSERT_FALSE(pages.empty());
        ExpectMentions(pages, {"W-2 Control Report (2024)", "Employee Name/Dept", "Hash of SSN:", "1537037027",
                               "DOE", "ROE", "POE", "NOTIN", "000-00-0000", "Box 12 Totals", "1,000.00"});
        ExpectBox12DTotal(pages.front());

        pages = PreviewAndPrint(*main, *w2, "muMainFileRegisterListing", "Register Listing");
        ExpectMentions(pages, {"W-2 Register Listing (2024)", "CTRL / EID", "Total employees recorded: 4",
                               "Hash of social security: 1537037027", "DOE", "NOTIN", "DP:"});

        pages = PreviewAndPrint(*main, *w2, "muMainFileMissingTINReport", "Missing TIN Register");
        ExpectMentions(pages, {"W-2 Missing TIN Register (2024)", "NOTIN", "Total employees recorded: 1"},
                       {"DOE", "ROE", "POE"});

        const auto suppress = [this](DialogResult answer) {
            return [this, answer] {
                dialogs_.ExpectMessageBox(std::string(forms::w2::kWageSuppressQuestion),
                                          std::string(forms::w2::kWageReportCaption), DialogButtons::YesNoCancel,
                                          DialogIcon::Question, answer);
            };
        };
        pages = PreviewAndPrint(*main, *w2, "muMainFileStateWageReport", "State and Local Wage Report",
                                suppress(DialogResult::No));
        ExpectMentions(pages, {"State and Local Wage Report (2024)", "Last Name First Name", "DOE JANE D:SACRA",
                               "PA TOTALS 2,000.00", "GRAND TOTALS 55,300.00", "Locality Codes:"},
                       {"Details Suppressed"});
        pages = PreviewAndPrint(*main, *w2, "muMainFileStateWageReport", "State and Local Wage Report",
                                suppress(DialogResult::Yes));
        ExpectMentions(pages, {"State and Local Wage Report (2024)", "-- Details Suppressed", "PA TOTALS 2,000.00",
                               "GRAND TOTALS 55,300.00"},
                       {"DOE", "POE", "XXX-XX-"});

        // 8. Forms > W-2C: the filed W-2s imported, Jane's box 11 corrected
        // and swapped, then the W-2c reports.
        TTaxChild* w2c = OpenForm(*main, kFormW2c);
        ASSERT_NE(w2c, nullptr) << "Forms > W-2C opened no form window";
        dialogs_.ExpectMessageBox(forms::w2::ImportOriginalsQuestion("2024", 4), "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::Yes);
        dialogs_.ExpectMessageBox(forms::w2::kImportOriginalsDone, forms::w2::kImportOriginalsCaption,
                                  DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        OwnItem(*w2c, "muMainFileImportOriginalW2Forms").trigger();
        QCoreApplication::processEvents();
        // Jane's box 11 corrected to 0.00 in the window, which the swap then
        // shows as added; the boxes no W-2c corrects stay as they are.
        ASSERT_TRUE(w2c->ReturnTable().Locate("SSN", platform::Variant::FromString("412345678"), {}));
        QWidget* nonqual = w2c->EditorOf("CNonqual");
        ASSERT_NE(nonqual, nullptr);
        QTest::keyClicks(nonqual, QStringLiteral("0.00"));
        Click(*main, "sbOK");
        EXPECT_EQ(w2c->EditState(), kEditStateBrowse);
        dialogs_.ExpectMessageBox(forms::w2::kSwapQuestion, "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                                  DialogResult::Yes);
        dialogs_.ExpectMessageBox(forms::w2::kSwapDone, forms::w2::kSwapCaption, DialogButtons::Ok,
                                  DialogIcon::Information, DialogResult::Ok);
        OwnItem(*w2c, "muMainToolsSwap").trigger();
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
        ASSERT_EQ(w2c->ReturnTable().RecordCount(), 4);

        pages = PreviewAndPrint(*main, *w2c, "muMainFilePrintControl", "Control Report", {},
                                [](clients::TrptPreview& preview) {
                                    shell::testing::ExpectWindowLooksRight(preview, "ProgramWageReportsW2cControlPreview");
                                });
        ExpectMentions(pages, {"W-2c Control Report (2024)", "412-34-5678 (C)", "Nonqual Plans $0.00 $1,000.00",
                               "Total employees: 4", "Hash of (C) SSN: 1537037027", "NOTIN"});
        ExpectCorrectedNonqual(pages.front());
        pages = PreviewAndPrint(*main, *w2c, "muMainFileRegisterListing", "Register Listing");
        ExpectMentions(pages, {"W-2c Register Listing (2024)", "Total employees recorded: 4",
                               "Hash of social security: 1537037027"},
                       {"W-2C Register"});
        // No W-2c corrects a state or local box (Jane's corrects box 11
        // alone): the corrected state and local report has nothing to list.
        ExpectPrinterSetup(false);
        qytest::AnswerNextModal([](QWidget* modal) {
            auto* dialog = dynamic_cast<TfmControlReportDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr) << "the report dialog was expected";
            QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
        });
        dialogs_.ExpectMessageBox(std::string(forms::w2::kWageNothingToReport),
                                  std::string(forms::w2::kWageReportCaption), DialogButtons::Ok,
                                  DialogIcon::Information, DialogResult::Ok);
        OwnItem(*w2c, "muMainFileStateWageReport").trigger();
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());

        // The exit: with two form windows open the backup is not offered.
        EXPECT_EQ(main->FormWindowCount(), 2);
        main->Program().PrefOkayToExit = false;
        EXPECT_TRUE(main->close());
    }
};

TEST_F(ProgramWageReportsTest, AnEmployersW2sAndW2csAreMarkedSplitFilteredAndReported) {
    RunWalk([this](shell::ApplicationForms& forms) { WalkTheWageReports(forms); });
}

// The investment forms' path through the real program start: Forms >
// 1099-DIV for the filer, a return refused for its qualified dividends
// above the ordinary ones and saved once mended, a second one typed, then
// Totals, Verify and Filtering (the small return voided), every prompt
// answered; the window's screenshot kept.
class ProgramDividendPathTest : public ProgramWholePathTest {
protected:
    static constexpr int kFormDiv = 2;

    // New, the recipient typed with its ordinary and qualified dividends;
    // Save.
    void TypeDividends(shell::TqlMain& main, TTaxChild& form, const QString& tin, const QString& name,
                       const QString& ordinary, const QString& qualified) {
        NewHarrisburgRecipient(main, form, tin, name);
        Type(form, "Ordinary", ordinary);
        Type(form, "QualifiedDividends", qualified);
        Click(main, "sbOK");
    }

    // The stored returns of C001's 1099-DIV table: "name|Ordinary|Void".
    static std::vector<std::string> StoredDividends() {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName("T001C001");
        table.Open();
        std::vector<std::string> rows;
        for (table.First(); !table.Eof(); table.Next())
            rows.push_back(table.FieldByName("Name1").AsString() + "|" +
                           std::to_string(table.FieldByName("Ordinary").AsCurrency()) + "|" +
                           table.FieldByName("Void").AsString());
        table.Close();
        return rows;
    }

    void WalkTheDividendPath(shell::ApplicationForms& forms) {
        shell::TqlMain* main = forms.Find<shell::TqlMain>("qlMain");
        auto* clients =
            dynamic_cast<clients::TqlLocateClient*>(forms.Find<shell::ClientManagementWindow>("qlLocateClient"));
        ASSERT_TRUE(main != nullptr && clients != nullptr) << "no main window or client management";
        MakeAndSelectFiler(*main, *clients);

        // 1. Forms > 1099-DIV: a return refused, mended and saved; another.
        TTaxChild* form = OpenForm(*main, kFormDiv);
        ASSERT_NE(form, nullptr) << "Forms > 1099-DIV opened no form window";
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T001C001");
        dialogs_.ExpectMessageBox("\"Qualified dividends\" must not exceed \"Total ordinary dividends\".", "Error",
                                  DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        TypeDividends(*main, *form, QStringLiteral("412345678"), QStringLiteral("JANE DOE"),
                      QStringLiteral("100.00"), QStringLiteral("100.01"));
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(form->EditState(), kEditStateInsert);
        EXPECT_EQ(form->focusWidget(), form->EditorOf("QualifiedDividends"));
        Type(*form, "QualifiedDividends", QStringLiteral("100.00"));
        Click(*main, "sbOK");
        EXPECT_EQ(form->EditState(), kEditStateBrowse);
        TypeDividends(*main, *form, QStringLiteral("512345679"), QStringLiteral("JOHN ROE"), QStringLiteral("5.00"),
                      QStringLiteral("0"));
        EXPECT_EQ(form->EditState(), kEditStateBrowse);
        EXPECT_EQ(StoredDividends(),
                  (std::vector<std::string>{"JANE DOE|1000000|False", "JOHN ROE|50000|False"}));
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kFormDiv), "ProgramDividendPath1099Div");

        // 2. Totals: the two forms and their TIN hash.
        AnswerTotals(*main, "Total forms tallied = 2\r\rHash of TIN: 924691357");
        EXPECT_EQ(form->ReturnTable().RecordCount(), 2);

        // 3. Tools > Verify: nothing to report, the finished window.
        VerifyToTheEnd(*form, 2);

        // 4. Tools > Filtering: ordinary dividends below 10 voided.
        bool filtered = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TfmFilterDialog*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr) << "the filter dialog was expected";
            filtered = true;
            auto& fields = Child<QListWidget>(*dialog, "lbFields");
            const auto found = fields.findItems(QStringLiteral("Ordinary"), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            QTest::mouseClick(fields.viewport(), Qt::LeftButton, {}, fields.visualItemRect(found.front()).center());
            QTest::mouseClick(&Child<QToolButton>(*dialog, "sbLT"), Qt::LeftButton);
            auto& value = Child<QLineEdit>(*dialog, "edValue");
            value.setFocus();
            QTest::keyClick(&value, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(&value, QStringLiteral("10"));
            QTest::mouseClick(&Child<QToolButton>(*dialog, "sbAccept"), Qt::LeftButton);
            shell::testing::ExpectWindowLooksRight(*dialog, "ProgramDividendPathFilter");
            QTest::mouseClick(&Child<QPushButton>(*dialog, "bOkay"), Qt::LeftButton);
        });
        dialogs_.ExpectMessageBox("Filtered records will be marked VOID!\r\n\r\nOkay to proceed?", "Confirm",
                                  DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        QAction* filter = form->Menus().Tools->findChild<QAction*>(QStringLiteral("muMainToolsFilterRecords"));
        ASSERT_NE(filter, nullptr);
        form->ToolsMenuOpened();
        ASSERT_TRUE(filter->isEnabled());
        filter->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(filtered);
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(StoredDividends(), (std::vector<std::string>{"JANE DOE|1000000|False", "JOHN ROE|50000|True"}));

        Exit(*main);
    }
};

TEST_F(ProgramDividendPathTest, AFilersDividendsAreRefusedMendedTotalledVerifiedAndFiltered) {
    RunWalk([this](shell::ApplicationForms& forms) { WalkTheDividendPath(forms); });
}

// The payment card path through the real program start: Forms > 1099-K
// for a filer without a role, a return typed and saved, Print Forms
// refused until the role is set; File > Edit Filer checking PSE in the
// filer window, the role then shown after the filer's TIN; Totals and
// Verify answered; the window's screenshot kept.
class ProgramPaymentCardPathTest : public ProgramDividendPathTest {
protected:
    static constexpr int kFormK = 4;

    void WalkThePaymentCardPath(shell::ApplicationForms& forms) {
        shell::TqlMain* main = forms.Find<shell::TqlMain>("qlMain");
        auto* clients =
            dynamic_cast<clients::TqlLocateClient*>(forms.Find<shell::ClientManagementWindow>("qlLocateClient"));
        ASSERT_TRUE(main != nullptr && clients != nullptr) << "no main window or client management";
        // A new filer starts as a PSE: its role is cleared.
        MakeAndSelectFiler(*main, *clients, [](clients::FilerPages& pages) {
            pages.pcClient->setCurrentIndex(static_cast<int>(clients::FilerPage::General));
            for (QCheckBox* role : {pages.cbPSE, pages.cbEPF, pages.cbTPP})
                if (role->isChecked()) QTest::mouseClick(role, Qt::LeftButton);
            EXPECT_FALSE(pages.cbPSE->isChecked() || pages.cbEPF->isChecked() || pages.cbTPP->isChecked());
        });

        // 1. Forms > 1099-K: a return typed and saved.
        TTaxChild* form = OpenForm(*main, kFormK);
        ASSERT_NE(form, nullptr) << "Forms > 1099-K opened no form window";
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T0MCC001");
        Click(*main, "sbNewRecipient");
        ASSERT_EQ(form->EditState(), kEditStateInsert);
        auto* tinTypes = qobject_cast<QComboBox*>(form->EditorOf("TINType"));
        ASSERT_NE(tinTypes, nullptr);
        tinTypes->setFocus();
        QTest::keyClicks(tinTypes, QStringLiteral("S"));
        Type(*form, "TIN", QStringLiteral("412345678"));
        Type(*form, "Name1", QStringLiteral("JANE DOE"));
        Type(*form, "Street", QStringLiteral("1 MAIN ST"));
        Type(*form, "City", QStringLiteral("HARRISBURG"));
        TypeState(*form, "State", QStringLiteral("PA"));
        Type(*form, "Zip", QStringLiteral("17101"));
        Type(*form, "Gross", QStringLiteral("100.00"));
        Type(*form, "Jan", QStringLiteral("100.00"));
        Click(*main, "sbOK");
        EXPECT_EQ(form->EditState(), kEditStateBrowse);
        EXPECT_EQ(form->ReturnTable().RecordCount(), 1);

        // 2. File > Print Forms refused: the filer has no role.
        dialogs_.ExpectMessageBox("You must identify the Filer as either a PSE, EPF, or TPP.\r\n\r\nSee Edit "
                                  "Filer \"C001\" on the 'File' menu.",
                                  "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        form->FileMenuOpened();
        QAction* printForms = form->Menus().FileAction(FileItem::PrintForms);
        ASSERT_NE(printForms, nullptr);
        printForms->trigger();
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());

        // 3. File > Edit Filer: PSE checked, OK; the role follows the TIN.
        bool edited = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* filer = dynamic_cast<clients::TqlClient*>(modal);
            if (filer == nullptr) modal->close();
            ASSERT_NE(filer, nullptr) << "the filer window was expected";
            edited = true;
            clients::FilerPages& pages = filer->Pages();
            pages.pcClient->setCurrentIndex(static_cast<int>(clients::FilerPage::General));
            QTest::mouseClick(pages.cbPSE, Qt::LeftButton);
            EXPECT_TRUE(pages.cbPSE->isChecked());
            QTest::mouseClick(pages.bOK, Qt::LeftButton);
        });
        form->FileMenuOpened();
        QAction* editFiler = form->Menus().FileAction(FileItem::Client);
        ASSERT_NE(editFiler, nullptr);
        editFiler->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(edited);
        EXPECT_NO_THROW(dialogs_.Verify());
        auto& payerTin = Child<QLabel>(*form, "lbPayerFederalId");
        EXPECT_TRUE(FromQString(payerTin.text()).ends_with(" (PSE)")) << FromQString(payerTin.text());
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kFormK), "ProgramPaymentCardPath1099K");

        // 4. Totals: the form and its TIN hash.
        AnswerTotals(*main, "Total forms tallied = 1\r\rHash of TIN: 412345678");

        // 5. Tools > Verify: the months balance box 1a.
        VerifyToTheEnd(*form, 1);

        Exit(*main);
    }
};

TEST_F(ProgramPaymentCardPathTest, AFilerWithoutARoleIsRefusedThenGivenItsRoleTotalledAndVerified) {
    RunWalk([this](shell::ApplicationForms& forms) { WalkThePaymentCardPath(forms); });
}

// The dated returns' path through the real program start: a filer and its
// transmitter, Forms > 1099-C with two cancelled debts typed (the date,
// the amount, the event code from its list, the description lines, the
// liability), Ctrl+E writing the federal file with the form's own fields
// in their places, Ctrl+P printing the control report at once, and Totals
// answered; the window's screenshot kept.
class ProgramDatedPathTest : public ProgramWagePathTest {
protected:
    static constexpr int kForm1099C = 9;

    void AddDebt(shell::TqlMain& main, TTaxChild& form, const QString& tin, const QString& name,
                 const QString& amount, std::string_view code, bool liable) {
        for (int tries = 0; tries < 50 && QApplication::activeWindow() != form.window(); ++tries) {
            form.window()->activateWindow();
            QTest::qWait(10);
        }
        Click(main, "sbNewRecipient");
        ASSERT_EQ(form.EditState(), kEditStateInsert);
        auto* tinTypes = qobject_cast<QComboBox*>(form.EditorOf("TINType"));
        ASSERT_NE(tinTypes, nullptr);
        tinTypes->setFocus();
        QTest::keyClicks(tinTypes, QStringLiteral("S"));
        TypeBox(form, "TIN", tin);
        TypeBox(form, "Name1", name);
        TypeBox(form, "Street", QStringLiteral("1 MAIN ST"));
        TypeBox(form, "City", QStringLiteral("DAYTON"));
        TypeState(form, "State", QStringLiteral("OH"));
        TypeBox(form, "Zip", QStringLiteral("45402"));
        TypeBox(form, "Canceled", QStringLiteral("03/15/2024"));
        TypeBox(form, "Amount", amount);
        TypeBox(form, "Description1", QStringLiteral("CREDIT CARD"));
        TypeBox(form, "Description3", QStringLiteral("ACCT 9"));
        TypeBox(form, "Liable", liable ? QStringLiteral("True") : QStringLiteral("False"));
        testing::TypeIntoBox(form, "ECode", code);
        Click(main, "sbOK");
        EXPECT_EQ(form.EditState(), kEditStateBrowse);
    }

    void WalkTheDatedPath(shell::ApplicationForms& forms) {
        shell::TqlMain* main = forms.Find<shell::TqlMain>("qlMain");
        auto* clients =
            dynamic_cast<clients::TqlLocateClient*>(forms.Find<shell::ClientManagementWindow>("qlLocateClient"));
        ASSERT_TRUE(main != nullptr && clients != nullptr) << "no main window or client management";
        datamodel::ProgramValues& program = main->Program();

        // 1. The filer and the transmitter.
        MakeAndSelectFiler(*main, *clients);
        EnterTransmitter(*main);

        // 2. Forms > 1099-C: two debts typed.
        TTaxChild* form = OpenForm(*main, kForm1099C);
        ASSERT_NE(form, nullptr) << "Forms > 1099-C opened no form window";
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T005C001");
        AddDebt(*main, *form, QStringLiteral("412345678"), QStringLiteral("JANE DOE"), QStringLiteral("2500.00"), "F",
                true);
        AddDebt(*main, *form, QStringLiteral("512345679"), QStringLiteral("JOHN ROE"), QStringLiteral("100.00"), "A",
                false);
        EXPECT_EQ(form->ReturnTable().RecordCount(), 2);
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kForm1099C), "ProgramDatedPath1099C");
        const std::string caption = FromQString(form->windowTitle());

        // 3. Ctrl+E: the federal file, the debts' own fields in place.
        const std::string riride = FileElectronically(program, *form, caption);
        const std::string file = ReadBytes(riride);
        ASSERT_TRUE(!file.empty() && file.size() % 750 == 0) << file.size();
        std::map<std::string, std::string> own;
        for (std::size_t at = 0; at < file.size(); at += 750) {
            const std::string record = file.substr(at, 750);
            if (record.front() == 'A') {
                EXPECT_EQ(record.substr(25, 5), "5 237") << "type of return, amount codes";
            }
            if (record.front() != 'B') continue;
            std::string name = record.substr(287, 40);
            name.erase(name.find_last_not_of(' ') + 1);
            own[name] = record.substr(546, 49);
        }
        std::string jane = "F20240315CREDIT CARD  ACCT 9";
        jane.resize(48, ' ');
        std::string john = "A20240315CREDIT CARD  ACCT 9";
        john.resize(48, ' ');
        EXPECT_EQ(own, (std::map<std::string, std::string>{{"JANE DOE", jane + "1"}, {"JOHN ROE", john + " "}}));

        // 4. Ctrl+P: the control report printed at once.
        ExpectPrinterSetup(false);
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TfmControlReportDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr) << "the control report dialog was expected";
            dialog->Item(TfmControlReportDlg::kPrintNow).click();
            QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
        });
        PressCtrl(*form, Qt::Key_P);
        const std::string reportText =
            PdfText(shell::PrintJobFile(program, shell::IsPdfPrinterSelected(*printer_), "1099-C Control Report"));
        for (const char* word : {"JANE", "03/15/2024", "2,500.00", "$2,600.00", "debtors", "personally", "924691357"})
            EXPECT_NE(reportText.find(word), std::string::npos) << word << " in " << reportText;

        // 5. Totals: the two debts and their TIN hash; no screen print.
        dialogs_.ExpectMessageBox("Total forms tallied = 2\r\rHash of TIN: 924691357\r\rReview totals in each "
                                  "box before clicking OK.",
                                  "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        dialogs_.ExpectMessageBox("Would you like a screen print of these totals?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::No);
        Click(*main, "sbTotals");
        EXPECT_NO_THROW(dialogs_.Verify());

        Exit(*main);
    }
};

TEST_F(ProgramDatedPathTest, AFilersCancelledDebtsAreTypedFiledReportedAndTotalled) {
    RunWalk([this](shell::ApplicationForms& forms) { WalkTheDatedPath(forms); });
}

// The fifth walk: Forms > 1095-C for the employer, an employee typed with
// her offer for all 12 months, two covered individuals typed in the
// "Covered Individuals" dialog of the grid's Manage button, then Totals.
class ProgramAcaPathTest : public ProgramWagePathTest {
protected:
    static constexpr int kForm1095C = 33;

    // The walk; `more` goes on in the 1095-C window before the exit.
    void WalkTheAcaPath(shell::ApplicationForms& forms,
                        const std::function<void(shell::TqlMain&, TTaxChild&)>& more = {}) {
        shell::TqlMain* main = forms.Find<shell::TqlMain>("qlMain");
        auto* clients =
            dynamic_cast<clients::TqlLocateClient*>(forms.Find<shell::ClientManagementWindow>("qlLocateClient"));
        ASSERT_TRUE(main != nullptr && clients != nullptr) << "no main window or client management";
        MakeAndSelectFiler(*main, *clients);

        // 1. Forms > 1095-C: Jane and her offer.
        TTaxChild* form = OpenForm(*main, kForm1095C);
        ASSERT_NE(form, nullptr) << "Forms > 1095-C opened no form window";
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T5CMC001");
        EXPECT_EQ(FromQString(form->findChild<QLabel*>(QStringLiteral("lbRecNo"))->text()), "File is empty");
        for (int tries = 0; tries < 50 && QApplication::activeWindow() != form->window(); ++tries) {
            form->window()->activateWindow();
            QTest::qWait(10);
        }
        Click(*main, "sbNewRecipient");
        ASSERT_EQ(form->EditState(), kEditStateInsert);
        TypeBox(*form, "TIN", QStringLiteral("412345678"));
        TypeBox(*form, "FirstName", QStringLiteral("JANE"));
        TypeBox(*form, "LastName", QStringLiteral("DOE"));
        TypeBox(*form, "Street", QStringLiteral("1 MAIN ST"));
        TypeBox(*form, "City", QStringLiteral("SACRAMENTO"));
        TypeState(*form, "State", QStringLiteral("CA"));
        TypeBox(*form, "Zip", QStringLiteral("95814"));
        TypeBox(*form, "Age", QStringLiteral("45"));
        TypeBox(*form, "JTDC", QStringLiteral("1E"));
        form->EditorOf("Control")->setFocus();
        Click(*main, "sbOK");
        ASSERT_EQ(form->EditState(), kEditStateBrowse);

        // 2. Two covered individuals typed in the dialog: the first starts
        // as the new row of the empty dialog, the second with Insert.
        auto* manage = form->findChild<QPushButton*>(QStringLiteral("bDetailManage"));
        ASSERT_NE(manage, nullptr);
        bool typed = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            const auto typeInto = [modal](const char* box, const char* text) {
                auto* edit = modal->findChild<QLineEdit*>(QString::fromLatin1(box));
                ASSERT_NE(edit, nullptr) << box;
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, QString::fromLatin1(text));
                QTest::keyClick(edit, Qt::Key_Tab);
            };
            const auto press = [modal](const char* button) {
                auto* tool = modal->findChild<QAbstractButton*>(QString::fromLatin1(button));
                ASSERT_NE(tool, nullptr) << button;
                QTest::mouseClick(tool, Qt::LeftButton);
                QApplication::processEvents();
            };
            typeInto("edFirstName", "JOHN");
            typeInto("edTIN", "512345678");
            if (auto* all = modal->findChild<QAbstractButton*>(QStringLiteral("chJTD"))) {
                all->setFocus();
                QTest::keyClick(all, Qt::Key_Space);
            }
            press("nbPost");
            press("nbInsert");
            typeInto("edFirstName", "JUNE");
            typeInto("edBirthDate", "03/04/2010");
            shell::testing::ExpectWindowLooksRight(*modal, "ProgramAcaPathCoveredIndividual");
            press("nbPost");
            typed = true;
            press("btClose");
        });
        QTest::mouseClick(manage, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(typed);
        zod::TZODTable rows;
        rows.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        rows.SetTableName("T5CDC001");
        rows.Open();
        EXPECT_EQ(rows.RecordCount(), 2);
        for (rows.First(); !rows.Eof(); rows.Next()) {
            EXPECT_EQ(rows.FieldByName("RGuid").AsString(), form->GetDataSet().FieldByName("RGuid").AsString());
            EXPECT_TRUE(rows.FieldByName("JTD").AsBoolean());
        }
        rows.Close();

        // 3. Totals: the one employee and her SSN hash, her two covered
        //    individuals and the hash of the one SSN among them; no screen
        //    print.
        dialogs_.ExpectMessageBox("Totals (Voids Excluded):\r\rEmployees = 1\rHash of SSN: 412345678\r\r"
                                  "Covered Individuals = 2\rHash of SSN: 512345678",
                                  "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        dialogs_.ExpectMessageBox("Would you like a screen print of these totals?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::No);
        Click(*main, "sbTotals");
        EXPECT_NO_THROW(dialogs_.Verify());
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kForm1095C), "ProgramAcaPath1095C");
        if (more) more(*main, *form);

        // The exit with the one form window open: the backup reminder.
        Exit(*main);
    }
};

TEST_F(ProgramAcaPathTest, AnEmployersEmployeeIsTypedWithHerOfferAndCoveredIndividuals) {
    RunWalk([this](shell::ApplicationForms& forms) { WalkTheAcaPath(forms); });
}

// The sixth walk: the dated returns of 1099-A, 1099-C and 1099-S through
// the real program start. Forms > 1099-S with a date past the latest one
// refused and a sale of two transferors (the second started with the
// additional-transferor button); Forms > 1099-C with two debts imported
// from a text file, filed (Ctrl+E) and the RIRIDE file imported back;
// Forms > 1099-A rolled forward from a prior-year database; the 1099-C
// returns backed up, restored into a second filer C002, totalled and
// verified. Every prompt is scripted; the three windows' pictures kept.
class ProgramAcsPathTest : public ProgramDatedPathTest {
protected:
    static constexpr int kForm1099A = 7;
    static constexpr int kForm1099S = 14;
    static constexpr const char* kPriorWriter = "ProgramAcsPathPrior";

    // Types `text` into the box of `field` and leaves it with Tab.
    static void TypeAndLeave(TTaxChild& form, std::string_view field, const QString& text) {
        TypeBox(form, field, text);
        QTest::keyClick(form.EditorOf(field), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // A transferor's own boxes.
    static void TypeTransferor(TTaxChild& form, const QString& tin, const QString& name) {
        TypeBox(form, "TIN", tin);
        TypeBox(form, "Name1", name);
        TypeBox(form, "Street", QStringLiteral("1 MAIN ST"));
        TypeBox(form, "City", QStringLiteral("ALBANY"));
        TypeState(form, "State", QStringLiteral("NY"));
        TypeBox(form, "Zip", QStringLiteral("12207"));
    }
    static platform::TDateTime DateOf(TTaxChild& form, std::string_view field) {
        return form.GetDataSet().FieldByName(field).AsDateTime();
    }
    // "name|date|amount|Description1|ECode" of every return of `table`, by
    // Counter; the code only where the table has one.
    static std::vector<std::string> Stored(const std::string& table, const char* date, const char* amount) {
        zod::TZODTable returns;
        returns.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        returns.SetTableName(table);
        returns.Open();
        std::vector<std::string> rows;
        for (returns.First(); !returns.Eof(); returns.Next()) {
            std::string row = returns.FieldByName("Name1").AsString() + "|" +
                              platform::FormatDateTime("mm/dd/yyyy", returns.FieldByName(date).AsDateTime()) + "|" +
                              std::to_string(returns.FieldByName(amount).AsCurrency()) + "|" +
                              returns.FieldByName("Description1").AsString();
            if (returns.FindField("ECode") != nullptr) row += "|" + returns.FieldByName("ECode").AsString();
            rows.push_back(row);
        }
        returns.Close();
        return rows;
    }

    // The second filer C002 with its name, telephone and the EIN of C001
    // (the same payer's second set of returns, whose IRS file it reads).
    void MakeAndSelectSecondFiler(shell::TqlMain& main, clients::TqlLocateClient& clients) {
        NewAndSelectClient(main, clients, "C002", [](clients::TqlClient& filer) {
            clients::FilerPages& pages = filer.Pages();
            TypeOver(*pages.edName1, QStringLiteral("Birch Lending LLC"));
            pages.cbTINType->setFocus();
            pages.cbTINType->setCurrentIndex(pages.cbTINType->findText(QStringLiteral("EIN")));
            TypeOver(*pages.edTIN, QStringLiteral("271234567"));
            pages.pcClient->setCurrentIndex(static_cast<int>(clients::FilerPage::Contacts));
            TypeOver(*pages.edTelephoneForQuestions, QStringLiteral("7175550143"));
        });
    }

    // 1. Forms > 1099-S: a date past the latest refused, a sale of two
    // transferors.
    void WalkTheSales(shell::TqlMain& main) {
        TTaxChild* form = OpenForm(main, kForm1099S);
        ASSERT_NE(form, nullptr) << "Forms > 1099-S opened no form window";
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T00SC001");
        auto* transferor = form->findChild<QToolButton*>(QStringLiteral("sbNewTransferor"));
        ASSERT_NE(transferor, nullptr);
        EXPECT_TRUE(transferor->isVisible());
        Activate(*form);
        Click(main, "sbNewRecipient");
        ASSERT_EQ(form->EditState(), kEditStateInsert);
        EXPECT_EQ(DateOf(*form, "Closing"), platform::EncodeDate(2024, 1, 1));
        TypeTransferor(*form, QStringLiteral("412345678"), QStringLiteral("JANE SELLER"));
        dialogs_.ExpectMessageBox("Date 01/01/2026 exceeds maximum 12/31/2025", "Error", DialogButtons::Ok,
                                  DialogIcon::Error, DialogResult::Ok);
        TypeAndLeave(*form, "Closing", QStringLiteral("01/01/2026"));
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_NE(DateOf(*form, "Closing"), platform::EncodeDate(2026, 1, 1));
        TypeAndLeave(*form, "Closing", QStringLiteral("06/30/2024"));
        TypeBox(*form, "Gross", QStringLiteral("250000"));
        TypeBox(*form, "Description1", QStringLiteral("12 ELM ST"));
        TypeBox(*form, "Description2", QStringLiteral("ALBANY NY"));
        TypeBox(*form, "Description3", QStringLiteral("LOT 7"));
        TypeBox(*form, "Description4", QStringLiteral("BLOCK 12"));
        TypeBox(*form, "Account", QStringLiteral("ESC-77"));
        Click(main, "sbOK");
        ASSERT_EQ(form->EditState(), kEditStateBrowse);
        EXPECT_TRUE(transferor->isEnabled());

        // The second transferor of the same sale: the sale's six values
        // carried, the transferor typed.
        QTest::mouseClick(transferor, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(form->EditState(), kEditStateInsert);
        EXPECT_EQ(DateOf(*form, "Closing"), platform::EncodeDate(2024, 6, 30));
        EXPECT_EQ(form->GetDataSet().FieldByName("Account").AsString(), "ESC-77");
        EXPECT_EQ(form->GetDataSet().FieldByName("TIN").AsString(), "");
        TypeTransferor(*form, QStringLiteral("512345678"), QStringLiteral("JOHN SELLER"));
        TypeBox(*form, "Gross", QStringLiteral("250000"));
        Click(main, "sbOK");
        ASSERT_EQ(form->EditState(), kEditStateBrowse);
        EXPECT_EQ(Stored("T00SC001", "Closing", "Gross"),
                  (std::vector<std::string>{"JANE SELLER|06/30/2024|2500000000|12 ELM ST",
                                            "JOHN SELLER|06/30/2024|2500000000|12 ELM ST"}));
        shell::testing::ExpectWindowLooksRight(*main.FormWindow(kForm1099S), "ProgramAcsPath1099S");
    }

    // 2. Forms > 1099-C: two debts imported from text, filed, and the
    // RIRIDE file imported back.
    void WalkTheDebts(shell::TqlMain& main) {
        datamodel::ProgramValues& program = main.Program();
        TTaxChild* form = OpenForm(main, kForm1099C);
        ASSERT_NE(form, nullptr) << "Forms > 1099-C opened no form window";
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T005C001");
        Activate(*form);

        // File > Import > ASCII Text File...: a debt with its event code
        // and one without.
        ImportTextLines(program, *form, "C001", "DEBTS.TXT",
                        "ANN DEBTOR,,5 ELM ST,,DAYTON,OH,45402,,,,SSN,112345678,DEBT,C-1,031524,1500.00,0,CREDIT CARD,,,"
                        "0,F,0,0,,C001\r\n"
                        "BOB DEBTOR,,6 ELM ST,,DAYTON,OH,45402,,,,SSN,122345678,DEBT,C-2,12312024,200.00,0,LOAN,,,0,,0,0,"
                        ",C001\r\n",
                        2);
        const std::vector<std::string> imported = {"ANN DEBTOR|03/15/2024|15000000|CREDIT CARD|F",
                                                   "BOB DEBTOR|12/31/2024|2000000|LOAN|"};
        EXPECT_EQ(Stored("T005C001", "Canceled", "Amount"), imported);

        // Ctrl+E: the federal file of the two debts.
        const std::string riride = FileElectronically(program, *form, FromQString(form->windowTitle()));
        EXPECT_NO_THROW(dialogs_.Verify());
        ASSERT_EQ(ReadBytes(riride).size() % 750, 0u);

        // File > Import > RIRIDE File...: the two debts come back with
        // their dates, amounts, codes and descriptions.
        ImportRiride(program, *form, "C001", riride, 2);
        std::vector<std::string> twice = imported;
        twice.insert(twice.end(), imported.begin(), imported.end());
        EXPECT_EQ(Stored("T005C001", "Canceled", "Amount"), twice);
        EXPECT_EQ(form->GetDataSet().State(), platform::dsBrowse);
        shell::testing::ExpectWindowLooksRight(*main.FormWindow(kForm1099C), "ProgramAcsPath1099C");
    }

    // 3. Forms > 1099-A: Roll Forward Prior Year... from the prior-year
    // database, "Initialize for a new calendar year." left unticked.
    void WalkTheRollForward(shell::TqlMain& main) {
        const std::string prior = AppFolder() + "/RA2023.zod";
        testing::WritePriorYearFile(kPriorWriter, prior, [] {
            datamodel::CreateT004Table(kPriorWriter, "C001");
            testing::InsertStoredReturnsInto(kPriorWriter, "T004C001", "C001",
                                             {{{"TINType", "SSN"},
                                               {"TIN", "132345678"},
                                               {"Name1", "CAROL OWNER"},
                                               {"Street", "7 OAK ST"},
                                               {"Acquired", "06/30/2023"},
                                               {"Balance", "5000.00"},
                                               {"Description1", "LOT 7  "}}});
        });
        main.Program().PriorYearDatabaseFile = prior;
        TTaxChild* form = OpenForm(main, kForm1099A);
        ASSERT_NE(form, nullptr) << "Forms > 1099-A opened no form window";
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T004C001");
        EXPECT_EQ(form->findChild<QToolButton*>(QStringLiteral("sbNewTransferor")), nullptr);
        Activate(*form);
        bool shown = false;
        AnswerDialog<TqlRollForwardDlg>([&](TqlRollForwardDlg& dialog) {
            shown = true;
            EXPECT_FALSE(dialog.ZeroNumericsBox().isChecked()) << "the year is not initialized by default";
            QTest::mouseClick(&dialog.BeginButton(), Qt::LeftButton);
        });
        testing::ExpectClosingMessage(dialogs_, clients::RollForwardKind::Import, 1, 0);
        OwnItem(*form, "muMainFileImportRollForward").trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown);
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(Stored("T004C001", "Acquired", "Balance"),
                  (std::vector<std::string>{"CAROL OWNER|06/30/2023|50000000|LOT 7  "}));
        shell::testing::ExpectWindowLooksRight(*main.FormWindow(kForm1099A), "ProgramAcsPath1099A");
    }

    void WalkTheAcsPath(shell::ApplicationForms& forms) {
        shell::TqlMain* main = forms.Find<shell::TqlMain>("qlMain");
        auto* clients =
            dynamic_cast<clients::TqlLocateClient*>(forms.Find<shell::ClientManagementWindow>("qlLocateClient"));
        ASSERT_TRUE(main != nullptr && clients != nullptr) << "no main window or client management";
        datamodel::ProgramValues& program = main->Program();
        MakeAndSelectFiler(*main, *clients);
        EnterTransmitter(*main);
        program.PrefAutoInsert = false;

        ASSERT_NO_FATAL_FAILURE(WalkTheSales(*main));
        ASSERT_NO_FATAL_FAILURE(WalkTheDebts(*main));
        ASSERT_NO_FATAL_FAILURE(WalkTheRollForward(*main));

        // 4. File > Backup... of the 1099-C window.
        TTaxChild* debts = dynamic_cast<TTaxChild*>(main->FormWindow(kForm1099C)->widget());
        ASSERT_NE(debts, nullptr);
        const std::string backup = BackUpReturns(program, *debts, "1099-C", 4);
        EXPECT_EQ(backup, files_.File("BACKUP") + "/RA2024_C001_1099-C.005");
        ASSERT_TRUE(std::filesystem::exists(backup));

        // 5. The form windows closed, the second filer made and selected,
        // its 1099-C window restoring the backup.
        for (int index : {kForm1099S, kForm1099C, kForm1099A}) main->FormWindow(index)->close();
        QCoreApplication::processEvents();
        EXPECT_EQ(main->FormWindowCount(), 0);
        MakeAndSelectSecondFiler(*main, *clients);
        TTaxChild* form = OpenForm(*main, kForm1099C);
        ASSERT_NE(form, nullptr) << "Forms > 1099-C opened no form window for C002";
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T005C002");
        Activate(*form);
        RestoreReturns(program, *form, "1099-C", backup, 4);
        EXPECT_EQ(Stored("T005C002", "Canceled", "Amount"), Stored("T005C001", "Canceled", "Amount"));
        EXPECT_EQ(form->RecordCount(), 4);

        // 6. Totals: the four debts and their TIN hash; no screen print.
        dialogs_.ExpectMessageBox("Total forms tallied = 4\r\rHash of TIN: 469382712\r\rReview totals in each "
                                  "box before clicking OK.",
                                  "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        dialogs_.ExpectMessageBox("Would you like a screen print of these totals?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::No);
        Click(*main, "sbTotals");
        EXPECT_NO_THROW(dialogs_.Verify());

        // 7. Tools > Verify...: the two debts without an event code named.
        dialogs_.ExpectMessageBox("You are requesting to verify file\r\n\r\n" +
                                      platform::AnsiUpperCase(FromQString(form->windowTitle())) +
                                      "\r\n\r\nOkay to proceed?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        OwnItem(*form, "muMainToolsVerify").trigger();
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
        std::vector<std::string> returnLines;
        for (const std::string& line : form->ErrorLog().Lines())
            if (line.rfind("ID # ", 0) == 0) returnLines.push_back(line);
        EXPECT_EQ(returnLines, (std::vector<std::string>{"ID # 2: An identifiable event code is required",
                                                         "ID # 4: An identifiable event code is required"}));
        form->ErrorLog().ClearAndClose();

        // 8. File > Import > RIRIDE File... in C002's window: the IRS file
        // C001 wrote brings its two debts after the four restored ones.
        const std::string irs = files_.File("IRS");
        const std::string riride = irs + "/RIRIDE";
        program.PrefRIRIDEDirectory = irs + "/";
        dialogs_.ExpectOpenFile("Locate the IRS Transmittal for Client \"C002\"", irs + "/", "",
                                kTextImportOpenFilter, riride);
        bool optionsShown = false;
        AnswerDialog<TfmRIRIDE>([&](TfmRIRIDE& dialog) {
            optionsShown = true;
            EXPECT_EQ(dialog.BRecordCount(), 2);
            QTest::mouseClick(&dialog.BeginButton(), Qt::LeftButton);
        });
        const std::vector<std::string> restored = Stored("T005C002", "Canceled", "Amount");
        OwnItem(*form, "muMainFileImportRIRIDE").trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(optionsShown);
        EXPECT_NO_THROW(dialogs_.Verify());
        std::vector<std::string> withFile = restored;
        for (const char* debt : {"ANN DEBTOR|03/15/2024|15000000|CREDIT CARD|F", "BOB DEBTOR|12/31/2024|2000000|LOAN|"})
            withFile.emplace_back(debt);
        EXPECT_EQ(Stored("T005C002", "Canceled", "Amount"), withFile);
        EXPECT_EQ(form->RecordCount(), 6);

        Exit(*main);
    }
};

TEST_F(ProgramAcsPathTest, DatedReturnsAreTypedImportedRolledForwardBackedUpAndRestored) {
    RunWalk([this](shell::ApplicationForms& forms) { WalkTheAcsPath(forms); });
}

// The eighth walk: the 1099-INT through the real program start. Forms >
// 1099-INT with two savers imported from a text file and filed (Ctrl+E);
// a second filer C002 of the same TIN importing the RIRIDE file through
// its 1099-INT window's "RIRIDE file..." item; C002's returns backed up and
// restored into a third filer C003. Every prompt is scripted; the windows'
// pictures kept.
class ProgramInterestPathTest : public ProgramAcsPathTest {
protected:
    static constexpr int kForm1099Int = 3;

    // "name|TIN|account|interest|federal|CUSIP|FATCA|2nd notice|state|state
    // tax" of every return of `table`, by Counter (amounts in cents).
    static std::vector<std::string> Savers(const std::string& table) {
        zod::TZODTable returns;
        returns.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        returns.SetTableName(table);
        returns.Open();
        std::vector<std::string> rows;
        for (returns.First(); !returns.Eof(); returns.Next()) {
            const auto text = [&](const char* field) { return returns.FieldByName(field).AsString(); };
            const auto cents = [&](const char* field) {
                return std::to_string(returns.FieldByName(field).AsCurrency() / 100);
            };
            const auto flag = [&](const char* field) {
                return std::string(returns.FieldByName(field).AsBoolean() ? "X" : "-");
            };
            rows.push_back(text("Name1") + "|" + text("TIN") + "|" + text("Account") + "|" + cents("InterestIncome") +
                           "|" + cents("Federal") + "|" + text("CUSIP") + "|" + flag("FATCA") + "|" +
                           flag("SecondTINNotice") + "|" + text("State1") + "|" + cents("State1Tax"));
        }
        returns.Close();
        return rows;
    }

    void WalkTheInterestPath(shell::ApplicationForms& forms) {
        shell::TqlMain* main = forms.Find<shell::TqlMain>("qlMain");
        auto* clients =
            dynamic_cast<clients::TqlLocateClient*>(forms.Find<shell::ClientManagementWindow>("qlLocateClient"));
        ASSERT_TRUE(main != nullptr && clients != nullptr) << "no main window or client management";
        datamodel::ProgramValues& program = main->Program();
        MakeAndSelectFiler(*main, *clients);
        EnterTransmitter(*main);
        program.PrefAutoInsert = false;

        // 1. Forms > 1099-INT, File > Import > ASCII Text File...: two
        // savers, one with FATCA, a CUSIP and a state line, one with a
        // second TIN notice.
        TTaxChild* form = OpenForm(*main, kForm1099Int);
        ASSERT_NE(form, nullptr) << "Forms > 1099-INT opened no form window";
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T006C001");
        Activate(*form);
        ImportTextLines(program, *form, "C001", "SAVERS.TXT",
                        "ANN SAVER,,5 ELM ST,,DAYTON,OH,45402,,,,SSN,112345678,,A-1,,,X,1234.50,0,0,100.00,0,0,,0,0,0,0,"
                        "0,0,037833100,OH,12.50,,0,,,C001\r\n"
                        "BOB SAVER,,6 ELM ST,,DAYTON,OH,45402,,,,SSN,122345678,,A-2,,X,,15.25,0,0,0,0,0,,0,0,0,0,0,0,,,0,"
                        ",0,,,C001\r\n",
                        2);
        const std::vector<std::string> savers = {"ANN SAVER|112345678|A-1|123450|10000|037833100|X|-|OH|1250",
                                                 "BOB SAVER|122345678|A-2|1525|0||-|X||0"};
        EXPECT_EQ(Savers("T006C001"), savers);
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kForm1099Int), "ProgramInterestPath1099Int");

        // 2. Ctrl+E: the federal file of the two savers, type of return 6.
        const std::string riride = FileElectronically(program, *form, FromQString(form->windowTitle()));
        EXPECT_NO_THROW(dialogs_.Verify());
        const std::string file = ReadBytes(riride);
        ASSERT_TRUE(!file.empty() && file.size() % 750 == 0) << file.size();
        int payees = 0;
        for (std::size_t at = 0; at < file.size(); at += 750) {
            if (file[at] == 'A') {
                EXPECT_EQ(file[at + 25], '6') << "type of return";
            }
            if (file[at] == 'B') ++payees;
        }
        EXPECT_EQ(payees, 2);

        // 3. The second filer of the same TIN: its 1099-INT window's
        // "RIRIDE file..." item imports both savers.
        main->FormWindow(kForm1099Int)->close();
        QCoreApplication::processEvents();
        MakeAndSelectFilerOfTheSameTin(*main, *clients, "C002");
        form = OpenForm(*main, kForm1099Int);
        ASSERT_NE(form, nullptr) << "Forms > 1099-INT opened no form window for C002";
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T006C002");
        Activate(*form);
        EXPECT_EQ(FromQString(OwnItem(*form, "muMainFileImportRIRIDE").text()), "RIRIDE file...");
        ImportRiride(program, *form, "C002", riride, 2);
        EXPECT_EQ(Savers("T006C002"), savers);
        EXPECT_EQ(form->GetDataSet().State(), platform::dsBrowse);

        // 4. File > Backup... of C002's 1099-INT returns.
        const std::string backup = BackUpReturns(program, *form, "1099-INT", 2);
        EXPECT_EQ(backup, files_.File("BACKUP") + "/RA2024_C002_1099-INT.006");
        ASSERT_TRUE(std::filesystem::exists(backup));

        // 5. A third filer C003 restoring the backup into its 1099-INT
        // window.
        main->FormWindow(kForm1099Int)->close();
        QCoreApplication::processEvents();
        MakeAndSelectFilerOfTheSameTin(*main, *clients, "C003");
        form = OpenForm(*main, kForm1099Int);
        ASSERT_NE(form, nullptr) << "Forms > 1099-INT opened no form window for C003";
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T006C003");
        Activate(*form);
        RestoreReturns(program, *form, "1099-INT", backup, 2);
        EXPECT_EQ(Savers("T006C003"), savers);
        EXPECT_EQ(form->RecordCount(), 2);
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kForm1099Int), "ProgramInterestPathRestored");

        Exit(*main);
    }
};

TEST_F(ProgramInterestPathTest, AFilersInterestIsImportedFiledReadBackBackedUpAndRestored) {
    RunWalk([this](shell::ApplicationForms& forms) { WalkTheInterestPath(forms); });
}

// The retirement forms' path through the real program start: Forms >
// 1099-R for the filer, Jane's return refused for its missing distribution
// code and then for a taxable amount above the gross, saved once mended;
// John's IRA distribution refused while its taxable amount is marked not
// determined outside an IRA, saved once IRA/SEP is checked; then Totals
// and Verify, Totals again on the locked form, the returns backed up and restored into a third filer C003,
// every prompt answered; the window's screenshots kept.
class ProgramRetirementPathTest : public ProgramInterestPathTest {
protected:
    static constexpr int kFormR = 13;

    // New, the recipient typed with box 1, box 2a and box 7 (`code` may be
    // empty); the boxes are left for the caller to finish before Save.
    void TypeDistribution(shell::TqlMain& main, TTaxChild& form, const QString& tin, const QString& name,
                          const QString& gross, const QString& taxable, const QString& code) {
        NewHarrisburgRecipient(main, form, tin, name);
        Type(form, "Gross", gross);
        Type(form, "Taxable", taxable);
        if (!code.isEmpty()) Type(form, "DistCode", code);
    }

    // The stored returns of the 1099-R table `name`: "name|code|Taxable|not
    // determined|IRA/SEP".
    static std::vector<std::string> StoredDistributions(const std::string& name) {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName(name);
        table.Open();
        std::vector<std::string> rows;
        for (table.First(); !table.Eof(); table.Next())
            rows.push_back(table.FieldByName("Name1").AsString() + "|" + table.FieldByName("DistCode").AsString() +
                           "|" + std::to_string(table.FieldByName("Taxable").AsCurrency()) + "|" +
                           table.FieldByName("TaxableNotDetermined").AsString() + "|" +
                           table.FieldByName("IRASEP").AsString());
        table.Close();
        return rows;
    }

    void WalkTheRetirementPath(shell::ApplicationForms& forms) {
        shell::TqlMain* main = forms.Find<shell::TqlMain>("qlMain");
        auto* clients =
            dynamic_cast<clients::TqlLocateClient*>(forms.Find<shell::ClientManagementWindow>("qlLocateClient"));
        ASSERT_TRUE(main != nullptr && clients != nullptr) << "no main window or client management";
        MakeAndSelectFiler(*main, *clients);

        // 1. Forms > 1099-R: Jane refused twice, mended and saved.
        TTaxChild* form = OpenForm(*main, kFormR);
        ASSERT_NE(form, nullptr) << "Forms > 1099-R opened no form window";
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T009C001");
        EXPECT_EQ(FromQString(form->windowTitle()), "1099-R - C001");
        TypeDistribution(*main, *form, QStringLiteral("412345678"), QStringLiteral("JANE DOE"),
                         QStringLiteral("10000.00"), QStringLiteral("8000.00"), {});
        Type(*form, "Federal", QStringLiteral("1600.00"));
        SaveRefused(*main, *form, "Field \"Distribution Code\" requires input.", "DistCode");
        Type(*form, "DistCode", QStringLiteral("7"));
        Type(*form, "Taxable", QStringLiteral("10000.01"));
        SaveRefused(*main, *form, "The taxable amount cannot exceed the gross distribution.", "Taxable");
        Type(*form, "Taxable", QStringLiteral("10000.00"));
        Click(*main, "sbOK");
        EXPECT_EQ(form->EditState(), kEditStateBrowse);

        // 2. John's taxable amount not determined: refused until IRA/SEP.
        TypeDistribution(*main, *form, QStringLiteral("512345679"), QStringLiteral("JOHN ROE"),
                         QStringLiteral("1000.00"), QStringLiteral("0.01"), QStringLiteral("G"));
        Tick(*form, "TaxableNotDetermined");
        SaveRefused(*main, *form,
                    "The \"Taxable amount not determined\" indicator cannot be checked\r\nif the taxable amount of "
                    "the gross distribution is specified, unless\r\nthe distribution is from a traditional IRA, SEP "
                    "IRA, or SIMPLE IRA.",
                    "TaxableNotDetermined");
        Tick(*form, "IRASEP");
        Click(*main, "sbOK");
        EXPECT_EQ(form->EditState(), kEditStateBrowse);
        const std::vector<std::string> distributions = {"JANE DOE|7|100000000|False|False",
                                                        "JOHN ROE|G|100|True|True"};
        EXPECT_EQ(StoredDistributions("T009C001"), distributions);
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kFormR), "ProgramRetirementPath1099R");

        // 3. Totals: the two forms and their TIN hash.
        dialogs_.ExpectMessageBox("Total forms tallied = 2\r\rHash of TIN: 924691357\r\rReview totals in each "
                                  "box before clicking OK.",
                                  "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        dialogs_.ExpectMessageBox("Would you like a screen print of these totals?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::No);
        Click(*main, "sbTotals");
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(form->ReturnTable().RecordCount(), 2);

        // 4. Tools > Verify: nothing to report.
        dialogs_.ExpectMessageBox("You are requesting to verify file\r\n\r\n" + FromQString(form->windowTitle()) +
                                      "\r\n\r\nOkay to proceed?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        bool finished = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* progress = dynamic_cast<shell::TqlProgress*>(modal);
            if (progress == nullptr) modal->close();
            ASSERT_NE(progress, nullptr) << "the finished progress window was expected";
            finished = true;
            EXPECT_EQ(progress->BlinkText(), "Verifying (Complete)");
            EXPECT_EQ(FromQString(progress->Description()->text()), "Total Records = 2 - No problems found");
            progress->bOK()->click();
        });
        form->ToolsMenuOpened();
        QAction* verify = form->Menus().Tools->findChild<QAction*>(QStringLiteral("muMainToolsVerify"));
        ASSERT_NE(verify, nullptr);
        ASSERT_TRUE(verify->isEnabled());
        verify->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(finished);
        EXPECT_NO_THROW(dialogs_.Verify());

        // 5. The lock button: the form read-only, Totals still showing its
        // sums without posting; unlocked again.
        auto* lock = form->findChild<QToolButton*>(QStringLiteral("sbLock"));
        ASSERT_NE(lock, nullptr);
        QTest::mouseClick(lock, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(form->ReturnTable().GetReadOnly());
        dialogs_.ExpectMessageBox("Total forms tallied = 2\r\rHash of TIN: 924691357\r\rReview totals in each "
                                  "box before clicking OK.",
                                  "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        dialogs_.ExpectMessageBox("Would you like a screen print of these totals?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::No);
        Click(*main, "sbTotals");
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(form->ReturnTable().RecordCount(), 2);
        EXPECT_EQ(StoredDistributions("T009C001"), distributions);
        QTest::mouseClick(lock, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_FALSE(form->ReturnTable().GetReadOnly());

        // 6. File > Backup... of the two returns, named by the type code.
        datamodel::ProgramValues& program = main->Program();
        const std::string backup = BackUpReturns(program, *form, "1099-R", 2);
        EXPECT_EQ(backup, files_.File("BACKUP") + "/RA2024_C001_1099-R.009");
        ASSERT_TRUE(std::filesystem::exists(backup));

        // 7. A third filer C003 restoring the backup into its 1099-R window.
        main->FormWindow(kFormR)->close();
        QCoreApplication::processEvents();
        MakeAndSelectFilerOfTheSameTin(*main, *clients, "C003");
        form = OpenForm(*main, kFormR);
        ASSERT_NE(form, nullptr) << "Forms > 1099-R opened no form window for C003";
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T009C003");
        Activate(*form);
        RestoreReturns(program, *form, "1099-R", backup, 2);
        EXPECT_EQ(StoredDistributions("T009C003"), distributions);
        EXPECT_EQ(form->RecordCount(), 2);
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kFormR), "ProgramRetirementPathRestored");

        Exit(*main);
    }
};

TEST_F(ProgramRetirementPathTest, AFilersDistributionsAreRefusedMendedTotalledVerifiedBackedUpAndRestored) {
    RunWalk([this](shell::ApplicationForms& forms) { WalkTheRetirementPath(forms); });
}


class ProgramQSaPathTest : public ProgramRetirementPathTest {
protected:
    static constexpr int kFormQ = 12;
    static constexpr int kFormSa = 16;

    // The stored returns of table `name`: each column of `columns`, joined
    // by "|".
    static std::vector<std::string> Stored(const std::string& name, std::initializer_list<const char*> columns) {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName(name);
        table.Open();
        std::vector<std::string> rows;
        for (table.First(); !table.Eof(); table.Next()) {
            std::string row;
            for (const char* column : columns) row += (row.empty() ? "" : "|") + table.FieldByName(column).AsString();
            rows.push_back(row);
        }
        table.Close();
        return rows;
    }

    void WalkTheQAndSaPath(shell::ApplicationForms& forms) {
        shell::TqlMain* main = forms.Find<shell::TqlMain>("qlMain");
        auto* clients =
            dynamic_cast<clients::TqlLocateClient*>(forms.Find<shell::ClientManagementWindow>("qlLocateClient"));
        ASSERT_TRUE(main != nullptr && clients != nullptr) << "no main window or client management";
        MakeAndSelectFiler(*main, *clients);

        // 1. Forms > 1099-Q: Jane's box 5 ticked "or State", then
        // "Private", which clears it; the code takes "3", not "7".
        TTaxChild* form = OpenForm(*main, kFormQ);
        ASSERT_NE(form, nullptr) << "Forms > 1099-Q opened no form window";
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T00QC001");
        EXPECT_EQ(FromQString(form->windowTitle()), "1099-Q - C001");
        NewHarrisburgRecipient(*main, *form, QStringLiteral("412345678"), QStringLiteral("JANE DOE"));
        Type(*form, "Box1", QStringLiteral("1000.00"));
        Type(*form, "Box2", QStringLiteral("-300.00"));
        Tick(*form, "Box5S");
        Tick(*form, "Box5P");
        Type(*form, "DistCode", QStringLiteral("7"));
        Type(*form, "DistCode", QStringLiteral("3"));
        Click(*main, "sbOK");
        EXPECT_EQ(form->EditState(), kEditStateBrowse);
        EXPECT_EQ(Stored("T00QC001", {"Name1", "Box5P", "Box5S", "Box5C", "DistCode"}),
                  std::vector<std::string>{"JANE DOE|True|False|False|3"});
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kFormQ), "ProgramQPathJane");
        main->FormWindow(kFormQ)->close();
        QCoreApplication::processEvents();

        // 2. Forms > 1099-SA: John refused for his code before his state,
        // mended and saved.
        form = OpenForm(*main, kFormSa);
        ASSERT_NE(form, nullptr) << "Forms > 1099-SA opened no form window";
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T00MC001");
        Click(*main, "sbNewRecipient");
        ASSERT_EQ(form->EditState(), kEditStateInsert);
        Type(*form, "TIN", QStringLiteral("512345679"));
        Type(*form, "Name1", QStringLiteral("JOHN ROE"));
        Type(*form, "Street", QStringLiteral("1 MAIN ST"));
        Type(*form, "City", QStringLiteral("HARRISBURG"));
        Type(*form, "Zip", QStringLiteral("17101"));
        Type(*form, "Box1", QStringLiteral("500.00"));
        Tick(*form, "Box5HSA");
        SaveRefused(*main, *form, "Distribution code required.", "DistributionCode");
        Type(*form, "DistributionCode", QStringLiteral("1"));
        SaveRefused(*main, *form, "Field \"State\" requires input.", "State");
        TypeState(*form, "State", QStringLiteral("PA"));
        Type(*form, "Zip", QStringLiteral("17101"));
        Click(*main, "sbOK");
        EXPECT_EQ(form->EditState(), kEditStateBrowse);
        EXPECT_EQ(Stored("T00MC001", {"Name1", "DistributionCode", "Box5HSA", "State"}),
                  std::vector<std::string>{"JOHN ROE|1|True|PA"});
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kFormSa), "ProgramSaPathJohn");

        // 3. Totals of the 1099-SA.
        dialogs_.ExpectMessageBox("Total forms tallied = 1\r\rHash of TIN: 512345679\r\rReview totals in each "
                                  "box before clicking OK.",
                                  "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        dialogs_.ExpectMessageBox("Would you like a screen print of these totals?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::No);
        Click(*main, "sbTotals");
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(form->ReturnTable().RecordCount(), 1);

        // 4. Tools > Verify: nothing to report.
        dialogs_.ExpectMessageBox("You are requesting to verify file\r\n\r\n" + FromQString(form->windowTitle()) +
                                      "\r\n\r\nOkay to proceed?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        bool finished = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* progress = dynamic_cast<shell::TqlProgress*>(modal);
            if (progress == nullptr) modal->close();
            ASSERT_NE(progress, nullptr) << "the finished progress window was expected";
            finished = true;
            progress->bOK()->click();
        });
        form->ToolsMenuOpened();
        QAction* verify = form->Menus().Tools->findChild<QAction*>(QStringLiteral("muMainToolsVerify"));
        ASSERT_NE(verify, nullptr);
        ASSERT_TRUE(verify->isEnabled());
        verify->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(finished);
        EXPECT_NO_THROW(dialogs_.Verify());

        Exit(*main);
    }
};

TEST_F(ProgramQSaPathTest, AFilersEducationAndHealthDistributionsAreTypedRefusedMendedTotalledAndVerified) {
    RunWalk([this](shell::ApplicationForms& forms) { WalkTheQAndSaPath(forms); });
}

// The eleventh walk: Forms > 5498 for the filer, Jane's IRA contribution
// with a postponed contribution refused without its year and saved with
// it, Totals and Verify, the federal file written and read back by the
// RIRIDE import, a text line imported, Totals of the three; Forms > 5498-ESA and 5498-SA each with a
// return typed and saved (the 5498-SA with every kind of account of box
// 6), Totals of each; every prompt answered; the windows' screenshots
// kept.
class ProgramIraPathTest : public ProgramRetirementPathTest {
protected:
    // Totals of the window on its returns: `count` forms, `hash` of TINs.
    void TotalsOf(shell::TqlMain& main, TTaxChild& form, int count, const std::string& hash) {
        dialogs_.ExpectMessageBox("Total forms tallied = " + std::to_string(count) + "\r\rHash of TIN: " + hash +
                                      "\r\rReview totals in each box before clicking OK.",
                                  "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        dialogs_.ExpectMessageBox("Would you like a screen print of these totals?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::No);
        Click(main, "sbTotals");
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(form.ReturnTable().RecordCount(), count);
    }

    void WalkTheIraPath(shell::ApplicationForms& forms) {
        shell::TqlMain* main = forms.Find<shell::TqlMain>("qlMain");
        auto* clients =
            dynamic_cast<clients::TqlLocateClient*>(forms.Find<shell::ClientManagementWindow>("qlLocateClient"));
        ASSERT_TRUE(main != nullptr && clients != nullptr) << "no main window or client management";
        datamodel::ProgramValues& program = main->Program();
        MakeAndSelectFiler(*main, *clients);
        EnterTransmitter(*main);

        // 1. Forms > 5498: Jane's postponed contribution refused without
        // its year, saved with it.
        TTaxChild* form = OpenForm(*main, 24);
        ASSERT_NE(form, nullptr) << "Forms > 5498 opened no form window";
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T00LC001");
        EXPECT_EQ(FromQString(form->windowTitle()), "5498 - C001");
        NewHarrisburgRecipient(*main, *form, QStringLiteral("412345678"), QStringLiteral("JANE DOE"));
        Type(*form, "IRA", QStringLiteral("6000.00"));
        Type(*form, "Box13a", QStringLiteral("0.01"));
        SaveRefused(*main, *form, "Specify the year to which the postponed contribution was credited.", "Box13b");
        Type(*form, "Box13b", QStringLiteral("2024"));
        Click(*main, "sbOK");
        EXPECT_EQ(form->EditState(), kEditStateBrowse);
        EXPECT_EQ(form->ReturnTable().FieldByName("Box13b").AsString(), "2024");
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(24), "ProgramIraPath5498");
        TotalsOf(*main, *form, 1, "412345678");
        // Tools > Verify: nothing to report.
        dialogs_.ExpectMessageBox("You are requesting to verify file\r\n\r\n" + FromQString(form->windowTitle()) +
                                      "\r\n\r\nOkay to proceed?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        bool verified = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* progress = dynamic_cast<shell::TqlProgress*>(modal);
            if (progress == nullptr) modal->close();
            ASSERT_NE(progress, nullptr) << "the finished progress window was expected";
            verified = true;
            EXPECT_EQ(progress->BlinkText(), "Verifying (Complete)");
            progress->bOK()->click();
        });
        form->ToolsMenuOpened();
        QAction* verify = form->Menus().Tools->findChild<QAction*>(QStringLiteral("muMainToolsVerify"));
        ASSERT_NE(verify, nullptr);
        verify->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(verified);
        EXPECT_NO_THROW(dialogs_.Verify());

        // Ctrl+E: the federal file of the participant, read back into the
        // window by File > Import > RIRIDE File..., and a text line of
        // John imported: three returns.
        const std::string riride = FileElectronically(program, *form, FromQString(form->windowTitle()));
        const std::string file = ReadBytes(riride);
        EXPECT_EQ(efile::testing::CheckFireFile(file), std::vector<std::string>{});
        ASSERT_TRUE(!file.empty() && file.size() % 750 == 0) << file.size();
        EXPECT_EQ(file.substr(750 + 25, 2), "L ");
        EXPECT_EQ(file.substr(1500 + 551, 4), "2024");
        ImportRiride(program, *form, "C001", riride, 1);
        EXPECT_EQ(form->ReturnTable().RecordCount(), 2);
        ImportTextLines(program, *form, "C001", "IRA.TXT",
                        "JOHN ROE,,2 ELM ST,,HARRISBURG,PA,17101,,,,SSN,512345679,,,,100.00,0,0,0,0,0,X,,,,0,0,0,,"
                        ",0,0,,,0,,0,,,,C001\r\n",
                        1);
        EXPECT_EQ(form->ReturnTable().RecordCount(), 3);
        TotalsOf(*main, *form, 3, std::to_string(412345678LL * 2 + 512345679LL));

        // Ctrl+F: copy B of the three participants into the PDF printer,
        // two a sheet; Ctrl+P: the control report printed at once.
        const std::string caption = FromQString(form->windowTitle());
        program.PdfFolder = jobs_.Path().string();
        program.PrefPdfOutputFolder = jobs_.Path().string();
        ExpectPrinterSetup(true);
        const std::string copyB = shell::PrintJobFile(program, shell::IsPdfPrinterSelected(*printer_), caption + " (B)");
        formkit::testing::ExpectPrintedFileNotice(dialogs_, {copyB});
        std::string printMessage;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TGDIDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr) << "the print dialog was expected";
            QMetaObject::invokeMethod(
                qApp,
                [dialog, &printMessage] {
                    dialog->Box(GdiBox::B).click();
                    dialog->PrintButton().click();
                    printMessage = FromQString(dialog->MessageLabel().text());
                    dialog->CancelButton().click();
                },
                Qt::QueuedConnection);
        });
        PressCtrl(*form, Qt::Key_F);
        EXPECT_EQ(printMessage, "Total returns printed for each designated form: 3");
        EXPECT_EQ(test_pdf::Pages(copyB).size(), 2U);
        const std::string copyBText = PdfText(copyB);
        for (const char* word : {"JANE", "JOHN", "6000.00", "100.00", "2024"})
            EXPECT_NE(copyBText.find(word), std::string::npos) << word << " in " << copyBText;
        ExpectPrinterSetup(false);
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TfmControlReportDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr) << "the control report dialog was expected";
            dialog->Item(TfmControlReportDlg::kPrintNow).click();
            QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
        });
        PressCtrl(*form, Qt::Key_P);
        const std::string reportText =
            PdfText(shell::PrintJobFile(program, shell::IsPdfPrinterSelected(*printer_), "5498 Control Report"));
        for (const char* word : {"JANE", "JOHN", "YEAR:", "Total", "participants", "$12,100.00"})
            EXPECT_NE(reportText.find(word), std::string::npos) << word << " in " << reportText;
        main->FormWindow(24)->close();
        QCoreApplication::processEvents();

        // 2. Forms > 5498-ESA: a beneficiary's contribution.
        form = OpenForm(*main, 25);
        ASSERT_NE(form, nullptr) << "Forms > 5498-ESA opened no form window";
        EXPECT_EQ(FromQString(form->windowTitle()), "5498-ESA - C001");
        NewHarrisburgRecipient(*main, *form, QStringLiteral("512345679"), QStringLiteral("AMY DOE"));
        Type(*form, "Box1", QStringLiteral("2000.00"));
        Click(*main, "sbOK");
        EXPECT_EQ(form->EditState(), kEditStateBrowse);
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(25), "ProgramIraPath5498Esa");
        TotalsOf(*main, *form, 1, "512345679");
        main->FormWindow(25)->close();
        QCoreApplication::processEvents();

        // 3. Forms > 5498-SA: every kind of account of box 6 checked.
        form = OpenForm(*main, 26);
        ASSERT_NE(form, nullptr) << "Forms > 5498-SA opened no form window";
        EXPECT_EQ(FromQString(form->windowTitle()), "5498-SA - C001");
        NewHarrisburgRecipient(*main, *form, QStringLiteral("612345670"), QStringLiteral("JOHN ROE"));
        Type(*form, "Box1", QStringLiteral("3850.00"));
        Tick(*form, "Box6HSA");
        Tick(*form, "Box6Archer");
        Tick(*form, "Box6MSA");
        Click(*main, "sbOK");
        EXPECT_EQ(form->EditState(), kEditStateBrowse);
        EXPECT_TRUE(form->ReturnTable().FieldByName("Box6Archer").AsBoolean());
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(26), "ProgramIraPath5498Sa");
        TotalsOf(*main, *form, 1, "612345670");

        Exit(*main);
    }
};

TEST_F(ProgramIraPathTest, AFilersIraHsaAndCoverdellContributionsAreTypedRefusedMendedAndTotalled) {
    RunWalk([this](shell::ApplicationForms& forms) { WalkTheIraPath(forms); });
}

// The ACA filing path after the 1095-C is typed: a second employee, the
// employer's ACA contact on file, Electronic Reporting (Ctrl+E) with the
// 1094-C options and the output folder answered, then Module > Manifest
// Management and Testing (F3): Create Manifest with the ACA transmitter
// BB123 typed into its options, the receipt ID and the status "Accepted
// with Errors" recorded on the logged row, an XREF file made from the
// acknowledgement naming the second employee's record, and back in the
// 1095-C window the unique record IDs of that XREF posted into the returns;
// his return then corrected, filed again, manifested as corrections and
// accepted; the 1095-B test scenario and an outside employer's file
// uploaded, the scenario manifested for the test system, the log exported.
// Every prompt is scripted; the pictures of the window and its dialogs kept.
class ProgramAcaFilingPathTest : public ProgramAcaPathTest {
protected:
    // The 1095-B test scenario the build lays beside the program.
    ProgramAcaFilingPathTest() {
        const std::filesystem::path resources = std::filesystem::path(AppFolder()) / "RESOURCES";
        std::filesystem::create_directories(resources);
        std::filesystem::copy_file(std::filesystem::path(QY_LASER_FONT_PACK).parent_path() / "SCEN01.xml",
                                   resources / "SCEN01.xml", std::filesystem::copy_options::overwrite_existing);
    }

    // The log rows of the year database, "form|type|receipt|status".
    static std::vector<std::string> LoggedTransmissions() {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName("Transmissions");
        table.Open();
        std::vector<std::string> rows;
        for (table.First(); !table.Eof(); table.Next())
            rows.push_back(table.FieldByName("FormType").AsString() + "|" + table.FieldByName("TType").AsString() +
                           "|" + table.FieldByName("ReceiptID").AsString() + "|" +
                           table.FieldByName("TStatus").AsString());
        table.Close();
        return rows;
    }
    static std::string LoggedValue(const char* column) {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName("Transmissions");
        table.Open();
        table.Last();
        std::string value = table.FieldByName(column).AsString();
        table.Close();
        return value;
    }

    // The employer's ACA contact and signer as the filer window stores
    // them (the ACA transmitter is typed into the manifest options).
    static void StoreAcaContact(datamodel::TQLDM& module) {
        zod::TZODTable& client = module.Client();
        ASSERT_TRUE(client.Locate("Id", platform::Variant::FromString("C001"), {}));
        client.Edit();
        for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
                 {"ACAFirstName", "ANN"}, {"ACALastName", "LEE"}, {"ACATelephone", "2075550100"},
                 {"A94CJuratPIN", "22222"}, {"A94CJuratTitle", "CONTROLLER"}})
            client.FieldByName(field).SetAsString(value);
        client.Post();
    }

    // Ctrl+E in the 1095-C window: the 1094-C options as the authoritative
    // transmittal, the output options with `folder`; the file's name.
    std::string ReportElectronically(TTaxChild& form, const std::string& folder, bool authoritative = true) {
        const platform::SystemTime now = clock_.LocalTime();
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%02u%02u%04u%02u%02u%02u", unsigned{now.Month}, unsigned{now.Day},
                      unsigned{now.Year}, unsigned{now.Hour}, unsigned{now.Minute}, unsigned{now.Second});
        const std::string name = "C001_1095-C_2024_" + std::string(stamp) + ".xml";
        dialogs_.ExpectMessageBox(name + "\r\n\r\nSee \"Manifest Management and Testing...\" on the 'Module' menu.",
                                  "Transmittal is ready for manifesting!", DialogButtons::Ok, DialogIcon::Information,
                                  DialogResult::Ok);
        bool optionsShown = false;
        bool outputShown = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* options = dynamic_cast<forms::aca::Tfm1094COptions*>(modal);
            if (options == nullptr) modal->close();
            ASSERT_NE(options, nullptr) << "the 1094-C options were expected";
            optionsShown = true;
            qytest::AnswerNextModal([&](QWidget* next) {
                auto* output = dynamic_cast<TfmXMLOptionsDlg*>(next);
                if (output == nullptr) next->close();
                ASSERT_NE(output, nullptr) << "the output options were expected";
                outputShown = true;
                output->SetDestination(folder);
                shell::testing::SaveWindowPicture(*output, "ProgramAcaFilingPathOutputOptions");
                QTest::mouseClick(output->findChild<QPushButton*>(QStringLiteral("bOkay")), Qt::LeftButton);
            });
            auto* authoritativeBox = options->findChild<QCheckBox*>(QStringLiteral("cbATran"));
            ASSERT_NE(authoritativeBox, nullptr);
            if (authoritative != authoritativeBox->isChecked())
                QTest::mouseClick(authoritativeBox, Qt::LeftButton, {}, QPoint(8, authoritativeBox->height() / 2));
            shell::testing::SaveWindowPicture(*options, "ProgramAcaFilingPath1094COptions");
            QTest::mouseClick(options->findChild<QAbstractButton*>(QStringLiteral("btOK")), Qt::LeftButton);
        });
        for (int tries = 0; tries < 50 && QApplication::activeWindow() != form.window(); ++tries) {
            form.window()->activateWindow();
            QTest::qWait(10);
        }
        QWidget* box = form.EditorOf("FirstName");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_E, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_TRUE(optionsShown);
        EXPECT_TRUE(outputShown);
        EXPECT_NO_THROW(dialogs_.Verify());
        return name;
    }

    // Runs `steps` in the transmission management window that F3 opens,
    // then closes it.
    void InManifestManagement(shell::TqlMain& main, const std::function<void(aca::TfmManifesting&)>& steps) {
        bool shown = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* window = dynamic_cast<aca::TfmManifesting*>(modal);
            if (window == nullptr) modal->close();
            ASSERT_NE(window, nullptr) << "the transmission management window was expected";
            shown = true;
            // Out of the timer that found the window, so that the dialogs
            // its commands open are answered by timers in their turn.
            QMetaObject::invokeMethod(
                qApp,
                [window, &steps] {
                    steps(*window);
                    window->reject();
                },
                Qt::QueuedConnection);
        });
        QAction& item = Child<QAction>(main, "muMainModuleManifesting");
        EXPECT_EQ(item.shortcut(), QKeySequence(Qt::Key_F3));
        item.trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown);
    }

    static void Press(QWidget& window, const char* name) {
        auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Types `text` over what the edit `name` of `dialog` shows and leaves
    // it with Tab, as a person fills in a dialog.
    static void TypeInto(QWidget& dialog, const char* name, const QString& text) {
        auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // Puts the grid of `window` on the log row of `counter`.
    static void SelectLogRow(aca::TfmManifesting& window, int counter) {
        const int row = window.Grid().RowOfCounter(counter);
        ASSERT_GE(row, 0) << counter;
        Child<QTableView>(window, "MGrid").setCurrentIndex(window.Grid().index(row, 0));
    }

    // Create Manifest on the current row through its options, which
    // `options` checks and fills in; the message names the two files of
    // `request` in `folder` for `channel`.
    void CreateManifest(aca::TfmManifesting& window, const std::string& request, const std::string& folder,
                        const std::string& channel, const std::function<void(aca::TfmManifestDetail&)>& options) {
        bool detailShown = false;
        AnswerDialog<aca::TfmManifestDetail>([&](aca::TfmManifestDetail& detail) {
            detailShown = true;
            EXPECT_EQ(FromQString(detail.windowTitle()), "Manifest Options ");
            options(detail);
            dialogs_.ExpectMessageBox("Manifest File:\r\n" + datamodel::ManifestFileName(request) +
                                          "\r\n\r\nForm File:\r\n" + request + "\r\n\r\nIn Folder:\r\n" + folder +
                                          "\r\n\r\nare ready for uploading to IRS AIR UI Channel " + channel + ".",
                                      "Manifest Created", DialogButtons::Ok, DialogIcon::Information,
                                      DialogResult::Ok);
            Press(detail, "btCreateManifest");
        });
        Press(window, "btManifest");
        EXPECT_TRUE(detailShown);
        EXPECT_NO_THROW(dialogs_.Verify());
    }

    // Enter Receipt ID and Enter Status on the current row: `receipt`, then
    // the status item `status` (0 accepted, 1 with errors).
    // With errors, the correction instructions are asked for or declined
    // by `instructions`.
    void RecordReceiptAndStatus(aca::TfmManifesting& window, const std::string& receipt, int status,
                                const char* picture = nullptr, bool instructions = false) {
        dialogs_.ExpectText("Enter Receipt ID", "Format = 1094C-YY-XXXXXXXX", "", receipt);
        Press(window, "btReceiptID");
        EXPECT_NO_THROW(dialogs_.Verify());
        bool statusShown = false;
        AnswerDialog<aca::TfmEnterStatus>([&](aca::TfmEnterStatus& dialog) {
            statusShown = true;
            EXPECT_EQ(FromQString(dialog.windowTitle()), "Enter Transmission Status");
            dialog.findChild<QRadioButton*>(QStringLiteral("rbStatus%1").arg(status))->click();
            if (picture != nullptr) shell::testing::SaveWindowPicture(dialog, picture);
            Press(dialog, "bSubmit");
        });
        if (status == 1)
            dialogs_.ExpectMessageBox("IRS expects you to correct all errors!\r\n\r\nDo you need correction "
                                      "processing instructions?",
                                      "Transmission ACCEPTED WITH ERRORS!", DialogButtons::YesNo,
                                      DialogIcon::Information, instructions ? DialogResult::Yes : DialogResult::No);
        Press(window, "btStatus");
        EXPECT_TRUE(statusShown);
        EXPECT_NO_THROW(dialogs_.Verify());
    }

    // Ticks or clears the check box `box` of the current return as a
    // person clicks it.
    static void ClickBox(TTaxChild& form, const char* box, bool checked) {
        auto* button = form.findChild<QAbstractButton*>(QString::fromLatin1(box));
        ASSERT_NE(button, nullptr) << box;
        ASSERT_NE(button->isChecked(), checked) << box;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        EXPECT_EQ(button->isChecked(), checked) << box;
    }

    void WalkTheAcaFilingPath(shell::ApplicationForms& forms) {
        WalkTheAcaPath(forms, [this](shell::TqlMain& main, TTaxChild& form) {
            datamodel::ProgramValues& program = main.Program();
            StoreAcaContact(form.Services().DataModule);
            // Jane's coverage is the employer's own: her covered
            // individuals may be reported.
            TypeBox(form, "SelfInsured", QStringLiteral("True"));
            form.EditorOf("Control")->setFocus();
            Click(main, "sbOK");
            ASSERT_EQ(form.EditState(), kEditStateBrowse);
            ASSERT_TRUE(form.GetDataSet().FieldByName("SelfInsured").AsBoolean());
            // The second employee, Mark, with an offer and no coverage of
            // the employer's own: record 2 of the file.
            Click(main, "sbNewRecipient");
            ASSERT_EQ(form.EditState(), kEditStateInsert);
            TypeBox(form, "TIN", QStringLiteral("612345678"));
            TypeBox(form, "FirstName", QStringLiteral("MARK"));
            TypeBox(form, "LastName", QStringLiteral("ROE"));
            TypeBox(form, "Street", QStringLiteral("2 ELM ST"));
            TypeBox(form, "City", QStringLiteral("SACRAMENTO"));
            TypeState(form, "State", QStringLiteral("CA"));
            TypeBox(form, "Zip", QStringLiteral("95814"));
            TypeBox(form, "Age", QStringLiteral("50"));
            TypeBox(form, "JTDC", QStringLiteral("1E"));
            // The new return starts from Jane's: his coverage is not the
            // employer's own.
            if (form.GetDataSet().FieldByName("SelfInsured").AsBoolean())
                TypeBox(form, "SelfInsured", QStringLiteral("False"));
            form.EditorOf("Control")->setFocus();
            Click(main, "sbOK");
            ASSERT_EQ(form.EditState(), kEditStateBrowse);
            ASSERT_FALSE(form.GetDataSet().FieldByName("SelfInsured").AsBoolean());
            ASSERT_EQ(form.ReturnTable().RecordCount(), 2);

            // 1. Electronic Reporting: the file of both written and logged.
            const std::string folder = files_.File("AIR");
            std::filesystem::create_directories(folder);
            const std::string name = ReportElectronically(form, folder);
            ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / name)) << name;
            ASSERT_EQ(LoggedTransmissions(), (std::vector<std::string>{"1094/1095C|||"}));
            EXPECT_EQ(LoggedValue("TotalPayees"), "2");
            const int originalRow = std::stoi(LoggedValue("Counter"));
            const std::string filePath = LoggedValue("FilePath");
            std::string folderShown = filePath;
            while (folderShown.size() > 1 && folderShown.back() == '/') folderShown.pop_back();
            const std::string xref = folderShown + "/1094C-24-00012345.csv";

            // 2. F3, Create Manifest: the ACA transmitter typed into its
            // options, the telephone at first forgotten and asked for.
            const std::string request = datamodel::RequestFileName(clock_, "1094/1095C", "BB123");
            const std::string manifest = datamodel::ManifestFileName(request);
            InManifestManagement(main, [&](aca::TfmManifesting& window) {
                ASSERT_EQ(window.Grid().rowCount(), 1);
                SelectLogRow(window, originalRow);
                shell::testing::SaveWindowPicture(window, "ProgramAcaFilingPathLogged");
                CreateManifest(window, request, filePath, "(Production)", [&](aca::TfmManifestDetail& detail) {
                    EXPECT_TRUE(detail.findChild<QRadioButton*>(QStringLiteral("rbOriginals"))->isChecked());
                    // No TCC yet: the caret waits in its box.
                    EXPECT_EQ(detail.focusWidget(), detail.findChild<QLineEdit*>(QStringLiteral("edTCC")));
                    for (const auto& [edit, text] : std::vector<std::pair<const char*, QString>>{
                             {"edTCC", QStringLiteral("bb123")},
                             {"edName1", QStringLiteral("Harbor Filing")},
                             {"edEIN", QStringLiteral("123456789")},
                             {"edStreet1", QStringLiteral("1 Pier Rd")},
                             {"edCity", QStringLiteral("Portland")},
                             {"edState", QStringLiteral("me")},
                             {"edZip", QStringLiteral("04101")},
                             {"edACAFirstName", QStringLiteral("Ann")},
                             {"edACALastName", QStringLiteral("Lee")}})
                        TypeInto(detail, edit, text);
                    dialogs_.ExpectExactMessageBox(
                        platform::ui::MessageDialog(platform::ui::DialogType::Error,
                                                    "Field \"Telephone + Extension (digits only)\" requires input.",
                                                    DialogButtons::Ok),
                        DialogResult::Ok);
                    Press(detail, "btCreateManifest");
                    EXPECT_NO_THROW(dialogs_.Verify());
                    EXPECT_TRUE(detail.isVisible());
                    EXPECT_EQ(detail.focusWidget(),
                              detail.findChild<QLineEdit*>(QStringLiteral("edACATelephone")));
                    TypeInto(detail, "edACATelephone", QStringLiteral("2075550100"));
                    shell::testing::SaveWindowPicture(detail, "ProgramAcaFilingPathManifestOptions");
                });
                zod::TZODTable& transmitter = form.Services().DataModule.ACATransmitter();
                transmitter.Refresh();
                EXPECT_EQ(transmitter.FieldByName("TCC").AsString(), "BB123");
                EXPECT_EQ(transmitter.FieldByName("State").AsString(), "ME");
                EXPECT_EQ(transmitter.FieldByName("Telephone").AsString(), "2075550100");
                shell::testing::SaveWindowPicture(window, "ProgramAcaFilingPathManifested");

                // 3. The receipt ID the IRS gave and the status: Accepted
                // with Errors, the correction instructions opened.
                launcher_.Clear();
                RecordReceiptAndStatus(window, "1094C-24-00012345", 1, "ProgramAcaFilingPathEnterStatus", true);
                ASSERT_EQ(launcher_.Requests().size(), 1U);
                EXPECT_NE(launcher_.Requests()[0].find(std::string(shell::kAcaCorrectionInstructions)),
                          std::string::npos)
                    << launcher_.Requests()[0];
                shell::testing::SaveWindowPicture(window, "ProgramAcaFilingPathAcceptedWithErrors");

                // IRS AIR: the manifested file's folder kept as the AIR
                // folder, the production AIR page opened.
                launcher_.Clear();
                Press(window, "btIRSAIR");
                EXPECT_EQ(StoredPreference(datamodel::kTransmittalSettingsSection, "AIRTAXDIR"), filePath);
                EXPECT_EQ(launcher_.Requests(),
                          std::vector<std::string>{"OpenUrl(" + std::string(shell::kAirUiProductionPage) + ")"});

                // 4. Create XREF from the acknowledgement the IRS gave,
                // naming an error of Mark's record 2.
                const std::string ack = filePath + "/Ack_1094C-24-00012345_1.xml";
                std::ofstream(ack, std::ios::binary) << efile::air_testing::AckDocument(
                    {{efile::air_testing::AckUrid(2), "", "AIRMF3020", std::nullopt, std::nullopt}});
                dialogs_.ExpectMessageBox("Did you download an Acknowledgment?", "Create Cross Reference",
                                          DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::Yes);
                dialogs_.ExpectOpenFile("Select Acknowledgement File", filePath, "", efile::AcknowledgementFilter("1094C-24-00012345"), ack);
                dialogs_.ExpectMessageBox("XREF successfully saved in\r\n\r\nFile: 1094C-24-00012345.csv\r\n\r\n"
                                          "Folder: " + folderShown + "\r\n\r\nDisplay now?",
                                          "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::No);
                Press(window, "btCreateXREF");
                EXPECT_NO_THROW(dialogs_.Verify());
            });
            EXPECT_EQ(ReadBytes(xref), "\"Unique Record ID\",SSN,First,M,Last,Suffix,\"AIR Error\",\"Err No.\"\r\n"
                                       "1094C-24-00012345|1|2,612-34-5678,MARK,,ROE,,AIRMF3020,1\r\n");

            // 5. Back in the 1095-C window, File > Post Unique Receipt IDs
            // (URID)... with the receipt and its XREF: Mark's record ID is
            // posted, his return marked printed, not filed; Jane's return
            // is left as it was.
            form.ReturnTable().Refresh();
            ASSERT_TRUE(form.ReturnTable().Locate("TIN", platform::Variant::FromString("412345678"), {}));
            const bool janeFiled = form.ReturnTable().FieldByName("Mag").AsBoolean();
            const bool janePrinted = form.ReturnTable().FieldByName("Printed").AsBoolean();
            bool receiptShown = false;
            qytest::AnswerNextModal([&](QWidget* modal) {
                auto* receipts = dynamic_cast<TfmReceiptID*>(modal);
                if (receipts == nullptr) modal->close();
                ASSERT_NE(receipts, nullptr) << "the receipt ID dialog was expected";
                receiptShown = true;
                auto* list = receipts->findChild<QComboBox*>(QStringLiteral("cbReceiptID"));
                ASSERT_NE(list, nullptr);
                list->setCurrentIndex(list->findText(QStringLiteral("1094C-24-00012345")));
                ASSERT_GE(list->currentIndex(), 0);
                shell::testing::SaveWindowPicture(*receipts, "ProgramAcaFilingPathReceiptId");
                Press(*receipts, "btnOK");
            });
            dialogs_.ExpectOpenFile("Locate XREF for Receipt ID: 1094C-24-00012345.csv", folderShown, "",
                                    "1094C-24-00012345 (XREF) File|1094C-24-00012345.csv|All 1095-C XREF "
                                    "Files|1095C*.csv",
                                    xref);
            dialogs_.ExpectMessageBox("1094C-24-00012345.csv is now ready for posting.\r\n\r\nOkay to proceed?",
                                      "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
            QAction& post = OwnItem(form, "muMainFilePostURID");
            ASSERT_TRUE(post.isEnabled());
            post.trigger();
            QCoreApplication::processEvents();
            EXPECT_TRUE(receiptShown);
            EXPECT_NO_THROW(dialogs_.Verify());
            form.ReturnTable().Refresh();
            ASSERT_TRUE(form.ReturnTable().Locate("TIN", platform::Variant::FromString("612345678"), {}));
            EXPECT_EQ(form.ReturnTable().FieldByName("CorrectedRecordId").AsString(), "1094C-24-00012345|1|2");
            EXPECT_FALSE(form.ReturnTable().FieldByName("Mag").AsBoolean());
            EXPECT_TRUE(form.ReturnTable().FieldByName("Printed").AsBoolean());
            ASSERT_TRUE(form.ReturnTable().Locate("TIN", platform::Variant::FromString("412345678"), {}));
            EXPECT_EQ(form.ReturnTable().FieldByName("CorrectedRecordId").AsString(), "");
            EXPECT_EQ(form.ReturnTable().FieldByName("Mag").AsBoolean(), janeFiled);
            EXPECT_EQ(form.ReturnTable().FieldByName("Printed").AsBoolean(), janePrinted);
            EXPECT_EQ(LoggedTransmissions(), (std::vector<std::string>{"1094/1095C|O|1094C-24-00012345|E"}));
            EXPECT_EQ(LoggedValue("FileSpec"), request);
            EXPECT_EQ(LoggedValue("TCC"), "BB123");
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(filePath) / request));
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(filePath) / manifest));
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder) / name));

            // 6. Jane's return is not filed again; Mark's is corrected and
            // filed again an hour later: the corrected file names his
            // record alone, its manifest is one of corrections.
            form.GetDataSet().Refresh();
            if (janeFiled) {
                ASSERT_TRUE(form.GetDataSet().Locate("TIN", platform::Variant::FromString("412345678"), {}));
                ClickBox(form, "chMag", false);
                form.EditorOf("Control")->setFocus();
                Click(main, "sbOK");
                ASSERT_EQ(form.EditState(), kEditStateBrowse);
            }
            ASSERT_TRUE(form.GetDataSet().Locate("TIN", platform::Variant::FromString("612345678"), {}));
            // The record ID the posting gave him is offered and kept.
            dialogs_.ExpectText("Correction Record Identification", "Unique Record ID (URID)",
                                "1094C-24-00012345|1|2", std::string("1094C-24-00012345|1|2"));
            ClickBox(form, "chCorrected", true);
            // His Efile indicator on again (the posting took it off).
            ClickBox(form, "chMag", true);
            form.EditorOf("Control")->setFocus();
            Click(main, "sbOK");
            ASSERT_EQ(form.EditState(), kEditStateBrowse);
            EXPECT_NO_THROW(dialogs_.Verify());
            clock_.Advance(3600 * 1000);
            const std::string corrected = ReportElectronically(form, folder, false);
            const std::string correctedText = ReadBytes((std::filesystem::path(folder) / corrected).string());
            EXPECT_NE(correctedText.find("<CorrectedUniqueRecordId>1094C-24-00012345|1|2</CorrectedUniqueRecordId>"),
                      std::string::npos);
            EXPECT_EQ(correctedText.find("JANE"), std::string::npos);
            EXPECT_EQ(LoggedValue("TotalPayees"), "1");
            const int correctedRow = std::stoi(LoggedValue("Counter"));
            const std::string correctedRequest = datamodel::RequestFileName(clock_, "1094/1095C", "BB123");

            // 7. F3 again: the corrections manifested, receipted and
            // accepted; the 1095-B test scenario uploaded and manifested
            // for the test system; an outside employer's file uploaded;
            // the log exported.
            const std::filesystem::path outside = std::filesystem::path(files_.File("OUTSIDE")) / "ACME_1095C_2024.xml";
            std::filesystem::create_directories(outside.parent_path());
            std::filesystem::copy_file(std::filesystem::path(filePath) / request, outside);
            std::string scenarioRequest;
            std::string scenarioPath;
            InManifestManagement(main, [&](aca::TfmManifesting& window) {
                ASSERT_EQ(window.Grid().rowCount(), 2);
                SelectLogRow(window, correctedRow);
                CreateManifest(window, correctedRequest, filePath, "(Production)",
                               [&](aca::TfmManifestDetail& detail) {
                                   EXPECT_TRUE(
                                       detail.findChild<QRadioButton*>(QStringLiteral("rbCorrections"))->isChecked());
                                   EXPECT_FALSE(
                                       detail.findChild<QRadioButton*>(QStringLiteral("rbOriginals"))->isEnabled());
                                   EXPECT_FALSE(
                                       detail.findChild<QRadioButton*>(QStringLiteral("rbReplacement"))->isEnabled());
                                   // The transmitter typed before is kept.
                                   EXPECT_EQ(detail.findChild<QLineEdit*>(QStringLiteral("edTCC"))->text(),
                                             QStringLiteral("BB123"));
                                   shell::testing::SaveWindowPicture(detail,
                                                                     "ProgramAcaFilingPathCorrectionsManifestOptions");
                               });
                shell::testing::SaveWindowPicture(window, "ProgramAcaFilingPathCorrectionsManifested");
                RecordReceiptAndStatus(window, "1094C-24-00012399", 0);

                // The 1095-B test scenario: copied into SCENARIOS with the
                // time, a test (AATS) file.
                dialogs_.ExpectMessageBox(std::string(forms::aca::kUploadedText), "SCEN01.xml", DialogButtons::Ok,
                                          DialogIcon::Information, DialogResult::Ok);
                Child<QAction>(window, "popMenuUploadSCEN01").trigger();
                QCoreApplication::processEvents();
                EXPECT_NO_THROW(dialogs_.Verify());
                ASSERT_EQ(window.Grid().rowCount(), 3);
                const int scenarioRow = std::stoi(LoggedValue("Counter"));
                scenarioPath = LoggedValue("FilePath");
                EXPECT_EQ(LoggedValue("FType"), "T");
                EXPECT_EQ(LoggedValue("FormType"), "1094/1095B");
                SelectLogRow(window, scenarioRow);
                scenarioRequest = datamodel::RequestFileName(clock_, "1094/1095B", "BB123");
                CreateManifest(window, scenarioRequest, scenarioPath, "(AATS)", [](aca::TfmManifestDetail& detail) {
                    EXPECT_TRUE(detail.findChild<QRadioButton*>(QStringLiteral("rbOriginals"))->isChecked());
                    EXPECT_FALSE(detail.findChild<QRadioButton*>(QStringLiteral("rbReplacement"))->isEnabled());
                });

                // An outside employer's file: the ID proposed from its name.
                dialogs_.ExpectOpenFile("", program.AirFolder, "", "AIR Transmittals (*.xml)|*.xml|All Files (*.*)|*.*",
                                        outside.string());
                dialogs_.ExpectText(forms::aca::kIdCaption, forms::aca::kIdPrompt, "ACME", std::string("ACME"));
                dialogs_.ExpectMessageBox(std::string(forms::aca::kUploadedText), "ACME_1095C_2024.xml",
                                          DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
                Child<QAction>(window, "popMenuUploadOther").trigger();
                QCoreApplication::processEvents();
                EXPECT_NO_THROW(dialogs_.Verify());
                ASSERT_EQ(window.Grid().rowCount(), 4);
                shell::testing::SaveWindowPicture(window, "ProgramAcaFilingPathEveryState");

                // Export: the rows as the grid orders them.
                const std::string exported = program.ExportFolder + "/ACA_TRANSMITTALS.csv";
                dialogs_.ExpectExactMessageBox(
                    platform::ui::MessageDialog(platform::ui::DialogType::Confirmation,
                                                "Transmittals will be exported to\r\n" + exported +
                                                    "\r\n\r\nOkay to proceed?",
                                                DialogButtons::YesNo),
                    DialogResult::Yes);
                dialogs_.ExpectExactMessageBox(
                    platform::ui::MessageDialog(platform::ui::DialogType::Information,
                                                "Transmittals successfully exported to\r\n" + exported,
                                                DialogButtons::Ok),
                    DialogResult::Ok);
                Press(window, "btExport");
                EXPECT_NO_THROW(dialogs_.Verify());
                EXPECT_EQ(ReadBytes(exported),
                          "ClientID,Client Name,Year,Form Type,Transmittal,Payees,Type,Receipt ID,Status\r\n"
                          "ACME,,2024,1094/1095C,ACME_1095C_2024.xml,2,,,\r\n"
                          "C001,\"Acme Tools Inc\",2024,1094/1095C," + request + ",2,O,1094C-24-00012345,E\r\n"
                          "C001,\"Acme Tools Inc\",2024,1094/1095C," + correctedRequest + ",1,C,1094C-24-00012399,A\r\n"
                          "SCEN01,,2024,1094/1095B," + scenarioRequest + ",1,O,,\r\n");
            });
            EXPECT_EQ(LoggedTransmissions(), (std::vector<std::string>{"1094/1095C|O|1094C-24-00012345|E",
                                                                       "1094/1095C|C|1094C-24-00012399|A",
                                                                       "1094/1095B|O||", "1094/1095C|||"}));
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(scenarioPath) /
                                                datamodel::ManifestFileName(scenarioRequest)));
        });
    }
};

TEST_F(ProgramAcaFilingPathTest, AnEmployersReturnsAreReportedManifestedCrossReferencedAndPosted) {
    RunWalk([this](shell::ApplicationForms& forms) { WalkTheAcaFilingPath(forms); });
}

} // namespace
} // namespace program_walk_test
} // namespace formkit
