// The whole path of the program as a person walks it, through the real
// program start with the real factories of client management and of the
// form windows: a new filer made and selected in client management, Forms >
// 1099-NEC opening the shared form window for it, two recipients added
// with the main window's record buttons and typed boxes, the record buttons
// moving between them, F5 finding one by name, Ctrl+Del deleting it, and
// the main window's exit. The form windows' long-lived dialogs are the
// form layer's own, not stand-ins.
#include "clients/client_management_factory.h"
#include "clients/filer_window.h"
#include "clients/filer_window_pages.h"
#include "clients/locate_client_window.h"
#include "clients/locate_filers_window.h"
#include "clients/roll_forward_avi.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/asc_import_dialog.h"
#include "formkit/b_notice_dialog.h"
#include "formkit/control_report_dialog.h"
#include "formkit/customize_tab_stops_dialog.h"
#include "formkit/filter_dialog.h"
#include "formkit/locate_return_dialog.h"
#include "formkit/program_form_windows.h"
#include "formkit/riride_import_dialog.h"
#include "formkit/select_drive_dialog.h"
#include "formkit/select_range_dialog.h"
#include "formkit/tax_child.h"
#include "formkit/two_pass_dialog.h"
#include "formkit/user_info_dialog.h"
#include "formkit/w2_report_import_dialog.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/qt_single_instance.h"
#include "platform/widgets/qt_text.h"
#include "shell/program_start.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {
namespace program_walk_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;

constexpr int kForm1099NEC = 1;

class ProgramWalkTest : public shell::testing::MainWindowTest {
protected:
    ProgramWalkTest() { WriteIniForDefaultDatabase(); }

    shell::ProgramStartOptions WalkOptions(std::function<int(shell::ApplicationForms&)> loop) {
        shell::ProgramStartOptions options = Options();
        // The start's modal windows are counted, not shown.
        options.Environment.ShowTipAtStart = [] {};
        options.Environment.ShowFormsDivision = [] {};
        options.MakeClientManagement = clients::MakeClientManagementWindow;
        options.MakeFormWindows = MakeFormWindows;
        options.MakeFormWindowDialog = MakeFormWindowDialog;
        options.RunLoop = std::move(loop);
        return options;
    }

    // Ends the run as a person does: the main window's close, the backup
    // reminder answered No.
    void Exit(shell::TqlMain& main) {
        main.Program().PrefOkayToExit = false;
        dialogs_.ExpectMessageBox("BACKUP REMINDER!\r\n\r\nDo you want to backup your 2024 database?", "Confirm",
                                  DialogButtons::YesNo, DialogIcon::Question, DialogResult::No);
        EXPECT_TRUE(main.close());
    }

    template <typename T>
    static T& Child(QWidget& parent, std::string_view name) {
        T* child = parent.findChild<T*>(platform::ui::ToQString(name));
        if (child == nullptr) throw std::logic_error("no child " + std::string(name));
        return *child;
    }

    static QToolButton& Button(shell::TqlMain& main, std::string_view name) {
        QToolButton* button = main.ToolButton(name);
        if (button == nullptr) throw std::logic_error("no button " + std::string(name));
        return *button;
    }

    static void Click(shell::TqlMain& main, std::string_view name) {
        QTest::mouseClick(&Button(main, name), Qt::LeftButton);
    }

    // The record buttons enabled now, in panel order.
    static std::vector<std::string> EnabledRecordButtons(shell::TqlMain& main) {
        std::vector<std::string> names;
        for (const char* name : {"sbNewRecipient", "sbLocateRecipient", "sbDeleteRecipient", "sbFirst", "sbPrior",
                                 "sbNext", "sbLast", "sbOK", "sbCancel"})
            if (Button(main, name).isEnabled()) names.emplace_back(name);
        return names;
    }

    // Module > Client Management, New... with the filer window filled in
    // and OK, Select: "ACME" is the client of the run.
    void MakeAndSelectClient(shell::TqlMain& main, clients::TqlLocateClient& clients) {
        Child<QAction>(main, "muMainModuleClientManagement").trigger();
        bool filled = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* filer = dynamic_cast<clients::TqlClient*>(modal);
            ASSERT_NE(filer, nullptr) << "the filer window was expected";
            clients::FilerPages& pages = filer->Pages();
            QTest::keyClicks(pages.edId, QStringLiteral("ACME"));
            pages.edName1->setFocus();
            QTest::keyClicks(pages.edName1, QStringLiteral("Acme Tools Inc"));
            pages.pcClient->setCurrentIndex(static_cast<int>(clients::FilerPage::Contacts));
            pages.edTelephoneForQuestions->setFocus();
            QTest::keyClicks(pages.edTelephoneForQuestions, QStringLiteral("5551234567"));
            dialogs_.ExpectMessageBox("Client \"ACME\" has been recorded.\r\nDo you want to add another?", "Confirm",
                                      DialogButtons::YesNo, DialogIcon::Question, DialogResult::No);
            QTest::mouseClick(pages.bOK, Qt::LeftButton);
            filled = true;
        });
        Child<QAction>(clients, "acNew").trigger();
        EXPECT_TRUE(filled);
        QTest::mouseClick(&Child<QPushButton>(clients, "SelectButton"), Qt::LeftButton);
        EXPECT_EQ(main.Program().ActiveClientID, "ACME");
        for (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr;
             popup = QApplication::activePopupWidget())
            popup->hide();
    }

    // Forms > 1099-NEC, as a person picks it; the window that opened.
    static TTaxChild* OpenNec(shell::TqlMain& main) {
        QMenu& menu = main.FormsMenu();
        menu.popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        QAction* item = nullptr;
        for (QAction* action : menu.actions())
            if (action->property("formIndex").isValid() && action->property("formIndex").toInt() == kForm1099NEC)
                item = action;
        menu.hide();
        if (item == nullptr || !item->isEnabled()) return nullptr;
        item->trigger();
        QCoreApplication::processEvents();
        QMdiSubWindow* sub = main.FormWindow(kForm1099NEC);
        return sub != nullptr ? dynamic_cast<TTaxChild*>(sub->widget()) : nullptr;
    }

    // Types `text` into the box of `field` over what it shows, the caret at
    // its start (a masked box has room only from there).
    static void Type(TTaxChild& form, std::string_view field, const QString& text) {
        QWidget* editor = form.EditorOf(field);
        ASSERT_NE(editor, nullptr) << field;
        editor->setFocus();
        // Not the Home key, which is the window's First: what the box
        // shows (an amount box starts at 0) is selected and typed over.
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->setCursorPosition(0);
            if (!edit->text().isEmpty()) edit->selectAll();
        }
        QTest::keyClicks(editor, text);
    }

    // New, the boxes typed, Save: one recipient more.
    void AddRecipient(shell::TqlMain& main, TTaxChild& form, const QString& tinType, const QString& tin,
                      const QString& name, const QString& amount) {
        Click(main, "sbNewRecipient");
        EXPECT_EQ(form.EditState(), kEditStateInsert);
        // Save and Cancel only; no navigation while a return is new.
        EXPECT_EQ(EnabledRecordButtons(main), (std::vector<std::string>{"sbOK", "sbCancel"}));
        // The caret starts in the TIN box.
        EXPECT_EQ(form.focusWidget(), form.EditorOf("TIN"));
        auto* tinTypes = qobject_cast<QComboBox*>(form.EditorOf("TINType"));
        ASSERT_NE(tinTypes, nullptr);
        tinTypes->setFocus();
        QTest::keyClicks(tinTypes, tinType);
        Type(form, "TIN", tin);
        Type(form, "Name1", name);
        Type(form, "Street", QStringLiteral("1 MAIN ST"));
        form.GetDataSet().FieldByName("State").SetAsString("PA"); // the post requires a state
        Type(form, "Nonemployee", amount);
        Click(main, "sbOK");
        EXPECT_EQ(form.EditState(), kEditStateBrowse);
    }

    // The recipients stored in the client's 1099-NEC table, by Counter.
    static std::vector<std::string> StoredNames() {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName("T0NEACME");
        table.Open();
        std::vector<std::string> names;
        for (table.First(); !table.Eof(); table.Next()) names.push_back(table.FieldByName("Name1").AsString());
        table.Close();
        return names;
    }

    static std::string Current(TTaxChild& form) { return form.GetDataSet().FieldByName("Name1").AsString(); }
};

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

} // namespace
} // namespace program_walk_test
} // namespace formkit
