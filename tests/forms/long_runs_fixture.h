// A fixture for the tests of the 1099-NEC window's long runs: ACME's window
// (tax year 2024) over many returns, on its second return, with the runs'
// folders and the dialogs the program makes at its start ready (the e-file
// options, the control report's and the RIRIDE import's), and each run
// started as a person starts it (its key typed or its item chosen) with its
// dialogs answered.
#pragma once

#include "tests/formkit/efile_options_fixture.h"
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/table_writers.h"
#include "formkit/reports/control_report_dialog.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/files/riride_import_dialog.h"
#include "formkit/efile/select_drive_dialog.h"
#include "formkit/window/tax_child_menus.h"
#include "formkit/files/text_import.h"
#include "platform/clock/clock.h"
#include "platform/ui/dialogs.h"
#include "shell/printer_choice.h"
#include "tests/formkit/many_nec_returns.h"
#include "tests/formkit/print_fonts_notice.h"
#include "tests/formkit/printed_file_notice_expectation.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/qt_modal_answer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace formkit::testing {

inline constexpr const char* kLongRunsTable = "T0NEACME";

class LongRunsTest : public EfileOptionsTest {
protected:
    // The 1099-NEC window of ACME (tax year 2024) over `count` returns, on
    // its second return; the runs' folders and the options dialog ready.
    TTaxChild& OpenWithReturns(int count) {
        Start();
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        const std::map<std::string, std::string> values = {
            {"TaxYear", "2024"}, {"TIN", "987654321"},        {"TINType", "EIN"},   {"Name1", "ACME WIDGETS"},
            {"NameControl", "ACME"}, {"Street1", "9 FACTORY RD"}, {"City", "DAYTON"}, {"State", "OH"},
            {"Zip", "45402"},    {"TelephoneForQuestions", "(937) 555-0142"}};
        for (const auto& [column, value] : values) client.FieldByName(column).SetAsString(value);
        client.FieldByName("CorrectedReturns").SetAsBoolean(false);
        client.Post();
        datamodel::CreateIndiciaTable(datamodel::kCurrentYearDatabaseName);
        dm_->Indicia().Open();
        TTaxChild* form = Open(kFormNEC);
        if (form == nullptr) throw std::logic_error("no 1099-NEC window");
        StoreManyNecReturns(dm_->ZEVIRezuZaduBase(), kLongRunsTable, kClient, count);
        form->ReturnTable().Refresh();
        form->GetDataSet().First();
        form->GetDataSet().Next();
        MakeOptionsDialog();
        report_ = std::make_unique<TfmControlReportDlg>(dialogs_, screen_);
        riride_ = std::make_unique<TfmRIRIDE>(ImportDialogServicesOf(Services(), *window_));
        findForm_ = [this](std::string_view name) -> QWidget* {
            if (name == TfmSelectDrive::kObjectName) return options_.get();
            if (name == "fmControlReportDlg") return report_.get();
            if (name == TfmRIRIDE::kTexts.ObjectName) return riride_.get();
            return nullptr;
        };
        program_.PrefRIRIDEDirectory = program_.IrsFolder + "/";
        program_.ClientFilePrefix = "RA2024_ACME_";
        backupFolder_ = AppFolder() + "/CLIENTBACKUP";
        std::filesystem::create_directories(backupFolder_);
        program_.PrefClientBackupFolder = backupFolder_;
        program_.PrefRealTimeMode = true;
        program_.AppFolder =
            std::filesystem::path(QY_FORMS_OVERLAY_DATABASE).parent_path().parent_path().parent_path().string();
        program_.PdfFolder = jobs_.Path().string();
        program_.PrefPdfOutputFolder = jobs_.Path().string();
        program_.PrefSuppressZero = true;
        clockInUse_ = &platform::SystemClock();
        return *form;
    }

    // The main window active again after the earlier runs' windows, as a
    // person's click on it makes it.
    static void Activate(TTaxChild& form) {
        for (int tries = 0; tries < 50 && QApplication::activeWindow() != form.window(); ++tries) {
            form.window()->activateWindow();
            QTest::qWait(10);
        }
        ASSERT_EQ(QApplication::activeWindow(), form.window());
    }

    // Ctrl+E in the window's name box, the options dialog answered with OK.
    void PressCtrlE(TTaxChild& form) {
        Activate(form);
        qytest::AnswerNextModal([this](QWidget* modal) {
            ASSERT_EQ(modal, options_.get());
            auto* ok = modal->findChild<QPushButton*>(QStringLiteral("bOkay"));
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        QWidget* name = form.EditorOf("Name1");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_E, Qt::ControlModifier);
    }

    // Ctrl+F in the window's name box: copy B printed to the PDF printer,
    // the dialog closed.
    void PrintCopyB(TTaxChild& form) {
        Activate(form);
        platform::ui::PrinterSetupRequest request;
        request.Printers = printer_->Printers().Captions();
        request.PrinterIndex = printer_->Printers().DefaultIndex();
        dialogs_.ExpectPrinterSetup(request, platform::ui::PrinterSetupChoice{request.PrinterIndex, 1, false});
        ExpectPrintFontsNotice(dialogs_);
        ExpectPrintedFileNotice(dialogs_, {shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_),
                                                                platform::ui::FromQString(form.windowTitle()) +
                                                                    " (B)")});
        qytest::AnswerNextModal([](QWidget* modal) {
            auto* dialog = dynamic_cast<TGDIDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr);
            // Out of the timer that found the dialog, so that the dialogs
            // the run opens are answered by timers in their turn.
            QMetaObject::invokeMethod(
                qApp,
                [dialog] {
                    dialog->Box(GdiBox::B).click();
                    dialog->PrintButton().click();
                    dialog->CancelButton().click();
                },
                Qt::QueuedConnection);
        });
        QWidget* name = form.EditorOf("Name1");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_F, Qt::ControlModifier);
    }

    // The File item `item` chosen as the menu does once it has opened.
    static void Choose(TTaxChild& form, FileItem item) { Choose(form, form.Menus().FileAction(item)); }
    static void Choose(TTaxChild& form, const char* objectName) {
        Choose(form, form.Menus().File->findChild<QAction*>(QString::fromLatin1(objectName)));
    }
    static void Choose(TTaxChild& form, QAction* action) {
        Activate(form);
        form.FileMenuOpened();
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
    }

    // The control report printed at once to the PDF printer.
    void PrintControlReport(TTaxChild& form) {
        platform::ui::PrinterSetupRequest setup;
        setup.Printers = printer_->Printers().Captions();
        setup.PrinterIndex = printer_->Printers().DefaultIndex();
        dialogs_.ExpectPrinterSetup(setup, platform::ui::PrinterSetupChoice{setup.PrinterIndex, 1, false});
        qytest::AnswerNextModal([this](QWidget* shown) {
            ASSERT_EQ(shown, report_.get());
            report_->Item(TfmControlReportDlg::kPrintNow).click();
            report_->OkButton().click();
        });
        Choose(form, FileItem::ControlReport);
    }

    // The FIRE run's file imported again, with its payment amounts.
    void ImportRiride(TTaxChild& form) {
        const std::string file = program_.PrefRIRIDEDirectory + "RIRIDE";
        dialogs_.ExpectOpenFile("Locate the IRS Transmittal for Client \"ACME\"", program_.PrefRIRIDEDirectory,
                                "", kTextImportOpenFilter, file);
        qytest::AnswerNextModal([this](QWidget* shown) {
            ASSERT_EQ(shown, riride_.get());
            QTest::mouseClick(&riride_->BeginButton(), Qt::LeftButton);
        });
        Choose(form, "muMainFileImportRIRIDE");
    }

    std::string backupFolder_;
    platform::testing::TempDir jobs_;
    std::unique_ptr<TfmControlReportDlg> report_;
    std::unique_ptr<TfmRIRIDE> riride_;
};

} // namespace formkit::testing
