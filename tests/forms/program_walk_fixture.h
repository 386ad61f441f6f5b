// The fixtures of the program walks: the real program start with the real
// factories of client management and the form windows, a filer made and
// selected as a person does, the transmitter typed into its window, and the
// season's commands (Totals, Verify, Print Forms, Ctrl+E) run from a form
// window with every prompt answered. Shared by the walks of every form.
#pragma once

#include "aca/manifesting_factory.h"
#include "app/aca_filing_commands.h"
#include "clients/client_management_factory.h"
#include "tests/efile/fire_layout_checker.h"
#include "clients/filer/filer_window.h"
#include "clients/filer/filer_window_pages.h"
#include "clients/locate/locate_client_window.h"
#include "clients/locate/locate_filers_window.h"
#include "clients/reports/report_preview.h"
#include "clients/roll_forward/roll_forward_avi.h"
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
#include "forms/w2/w2_report_import_dialog.h"
#include "forms/catalog/program_form_catalog.h"
#include "forms/catalog/program_form_windows.h"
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
#include "quillory/tax_year.h"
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

#include <cmath>
#include <cstdint>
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
        options.MakeFormWindows = forms::MakeProgramFormWindows;
        options.MakeFormWindowDialog = forms::MakeProgramFormWindowDialog;
        // The transmission management window with the filing commands the
        // program binds to it.
        options.MakeManifesting = [](const shell::ManifestingContext& context) {
            return aca::MakeManifestingWindow(context, app::AcaFilingCommands(context));
        };
        options.RunLoop = std::move(loop);
        return options;
    }

    // Runs the program's start with `walk` as its message loop: the walk
    // runs once, the program ends with 0.
    void RunWalk(const std::function<void(shell::ApplicationForms&)>& walk) {
        bool ran = false;
        auto loop = [&](shell::ApplicationForms& forms) {
            ran = true;
            walk(forms);
            return 0;
        };
        EXPECT_EQ(shell::RunProgram(Services(), WalkOptions(loop)), 0);
        EXPECT_TRUE(ran);
        platform::ui::ReleaseHeldInstanceLock();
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

    // Module > Client Management, New... with the id `id` typed and the
    // rest of the filer window filled in by `fill`, OK (another client not
    // wanted), Select: `id` is the client of the run.
    void NewAndSelectClient(shell::TqlMain& main, clients::TqlLocateClient& clients, const std::string& id,
                            const std::function<void(clients::TqlClient&)>& fill) {
        Child<QAction>(main, "muMainModuleClientManagement").trigger();
        bool filled = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* filer = dynamic_cast<clients::TqlClient*>(modal);
            if (filer == nullptr) modal->close();
            ASSERT_NE(filer, nullptr) << "the filer window was expected";
            QTest::keyClicks(filer->Pages().edId, platform::ui::ToQString(id));
            fill(*filer);
            dialogs_.ExpectMessageBox("Client \"" + id + "\" has been recorded.\r\nDo you want to add another?",
                                      "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::No);
            QTest::mouseClick(filer->Pages().bOK, Qt::LeftButton);
            filled = true;
        });
        Child<QAction>(clients, "acNew").trigger();
        EXPECT_TRUE(filled);
        QTest::mouseClick(&Child<QPushButton>(clients, "SelectButton"), Qt::LeftButton);
        EXPECT_EQ(main.Program().ActiveClientID, id);
        for (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr;
             popup = QApplication::activePopupWidget())
            popup->hide();
    }

    // The client "ACME" with its name and telephone.
    void MakeAndSelectClient(shell::TqlMain& main, clients::TqlLocateClient& clients) {
        NewAndSelectClient(main, clients, "ACME", [](clients::TqlClient& filer) {
            clients::FilerPages& pages = filer.Pages();
            pages.edName1->setFocus();
            QTest::keyClicks(pages.edName1, QStringLiteral("Acme Tools Inc"));
            pages.pcClient->setCurrentIndex(static_cast<int>(clients::FilerPage::Contacts));
            pages.edTelephoneForQuestions->setFocus();
            QTest::keyClicks(pages.edTelephoneForQuestions, QStringLiteral("5551234567"));
        });
    }

    // Forms > 1099-NEC, as a person picks it; the window that opened.
    static TTaxChild* OpenNec(shell::TqlMain& main) { return OpenForm(main, kForm1099NEC); }
    // Forms > the form of `formIndex`, as a person picks it.
    static TTaxChild* OpenForm(shell::TqlMain& main, int formIndex) {
        QMenu& menu = main.FormsMenu();
        menu.popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        QAction* item = nullptr;
        for (QAction* action : menu.actions())
            if (action->property("formIndex").isValid() && action->property("formIndex").toInt() == formIndex)
                item = action;
        menu.hide();
        if (item == nullptr || !item->isEnabled()) return nullptr;
        item->trigger();
        QCoreApplication::processEvents();
        QMdiSubWindow* sub = main.FormWindow(formIndex);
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

// The second walk's fixture: the filer C001 with its TIN and address, the
// transmitter typed into its window, returns with their addresses and a
// state line, and the commands of the season run from the 1099-NEC window
// with every prompt answered; the forms-overlay database the build makes is
// installed in the program folder, print jobs and files go to folders of
// the test's.
class ProgramWholePathTest : public ProgramWalkTest {
protected:
    ProgramWholePathTest() {
        const std::filesystem::path overlay = std::filesystem::path(AppFolder()) / "FORMS" / "2024";
        std::filesystem::create_directories(overlay);
        std::filesystem::copy_file(QY_FORMS_OVERLAY_DATABASE, overlay / "GDIFORMS.ZOD");
    }

    // A return as typed into the 1099-NEC window; an empty state line is
    // left alone.
    struct TypedReturn {
        QString tinType, tin, name, street, city, state, zip, amount, state1, state1Income;
    };

    // Types `text` over what the edit `edit` shows, the caret at its start.
    static void TypeOver(QWidget& edit, const QString& text) {
        edit.setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(&edit)) {
            line->setCursorPosition(0);
            if (!line->text().isEmpty()) line->selectAll();
        }
        QTest::keyClicks(&edit, text);
    }

    // Types `code` into the window's state combo of `field`.
    static void TypeState(TTaxChild& form, std::string_view field, const QString& code) {
        auto* combo = qobject_cast<QComboBox*>(form.EditorOf(field));
        ASSERT_NE(combo, nullptr) << field;
        combo->setFocus();
        if (QLineEdit* edit = combo->lineEdit()) edit->selectAll();
        QTest::keyClicks(combo, code);
    }

    // New, the recipient of SSN `tin` and `name` typed with an address in
    // Harrisburg, PA.
    void NewHarrisburgRecipient(shell::TqlMain& main, TTaxChild& form, const QString& tin, const QString& name) {
        Click(main, "sbNewRecipient");
        ASSERT_EQ(form.EditState(), kEditStateInsert);
        auto* tinTypes = qobject_cast<QComboBox*>(form.EditorOf("TINType"));
        ASSERT_NE(tinTypes, nullptr);
        tinTypes->setFocus();
        QTest::keyClicks(tinTypes, QStringLiteral("S"));
        Type(form, "TIN", tin);
        Type(form, "Name1", name);
        Type(form, "Street", QStringLiteral("1 MAIN ST"));
        Type(form, "City", QStringLiteral("HARRISBURG"));
        TypeState(form, "State", QStringLiteral("PA"));
        Type(form, "Zip", QStringLiteral("17101"));
    }

    // Module > Client Management, New... with the filer window filled in
    // (C001, its EIN, address and telephone, of 2024) and OK, Select.
    void MakeAndSelectFiler(shell::TqlMain& main, clients::TqlLocateClient& clients,
                            const std::function<void(clients::FilerPages&)>& more = {}) {
        NewAndSelectClient(main, clients, "C001", [&more](clients::TqlClient& filer) {
            clients::FilerPages& pages = filer.Pages();
            EXPECT_EQ(pages.edTaxYear->text(), QStringLiteral("2024"));
            TypeOver(*pages.edName1, QStringLiteral("Acme Tools Inc"));
            pages.cbTINType->setFocus();
            pages.cbTINType->setCurrentIndex(pages.cbTINType->findText(QStringLiteral("EIN")));
            TypeOver(*pages.edTIN, QStringLiteral("271234567"));
            TypeOver(*pages.edStreet1, QStringLiteral("9 Factory Rd"));
            TypeOver(*pages.edCity, QStringLiteral("Harrisburg"));
            TypeOver(*pages.edState, QStringLiteral("PA"));
            TypeOver(*pages.edZip, QStringLiteral("17101"));
            shell::testing::ExpectWindowLooksRight(filer, "ProgramWholePathFiler");
            pages.pcClient->setCurrentIndex(static_cast<int>(clients::FilerPage::Contacts));
            TypeOver(*pages.edTelephoneForQuestions, QStringLiteral("7175550142"));
            if (more) more(pages);
        });
    }

    // Module > Client Management, New... with a filer `id` of C001's EIN,
    // name and telephone (`more` filling the rest), OK, Select.
    void MakeAndSelectFilerOfTheSameTin(shell::TqlMain& main, clients::TqlLocateClient& clients, const std::string& id,
                                        const std::function<void(clients::FilerPages&)>& more = {}) {
        NewAndSelectClient(main, clients, id, [&more](clients::TqlClient& filer) {
            clients::FilerPages& pages = filer.Pages();
            TypeOver(*pages.edName1, QStringLiteral("Acme Tools Inc"));
            pages.cbTINType->setFocus();
            pages.cbTINType->setCurrentIndex(pages.cbTINType->findText(QStringLiteral("EIN")));
            TypeOver(*pages.edTIN, QStringLiteral("271234567"));
            if (more) more(pages);
            pages.pcClient->setCurrentIndex(static_cast<int>(clients::FilerPage::Contacts));
            TypeOver(*pages.edTelephoneForQuestions, QStringLiteral("7175550142"));
        });
    }

    // Module > Transmitter / Submitter Information..., `fill` typing into
    // the window, OK.
    void EditTransmitter(shell::TqlMain& main, const std::function<void(shell::TfmTransmitterInformation&)>& fill) {
        QMenu& menu = main.ModuleMenu();
        menu.popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        QAction* item = menu.findChild<QAction*>(QStringLiteral("muMainModuleTransmitter"));
        menu.hide();
        ASSERT_NE(item, nullptr);
        bool entered = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* window = dynamic_cast<shell::TfmTransmitterInformation*>(modal);
            if (window == nullptr) modal->close();
            ASSERT_NE(window, nullptr) << "the transmitter window was expected";
            fill(*window);
            QTest::mouseClick(&window->OKButton(), Qt::LeftButton);
            entered = true;
        });
        item->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(entered);
    }

    // The IRS transmitter typed in, its name and address copied to the
    // company, the contact typed.
    void EnterTransmitter(shell::TqlMain& main) {
        EditTransmitter(main, [](shell::TfmTransmitterInformation& shown) {
            shell::TfmTransmitterInformation* window = &shown;
            const auto type = [window](std::string_view column, const QString& text) {
                QWidget* edit = window->Edit(column);
                if (edit == nullptr) {
                    ADD_FAILURE() << "no box " << column;
                    return;
                }
                for (int page = 0; page < window->PageControl().count(); ++page)
                    if (window->PageControl().widget(page)->isAncestorOf(edit))
                        window->PageControl().setCurrentIndex(page);
                TypeOver(*edit, text);
            };
            type("TIN", QStringLiteral("123456789"));
            type("TCC", QStringLiteral("12ABC"));
            type("Name1", QStringLiteral("Harbor Filing"));
            type("Address", QStringLiteral("1 Pier Rd"));
            type("City", QStringLiteral("Portland"));
            type("State", QStringLiteral("ME"));
            type("Zip", QStringLiteral("04101"));
            type("CompanyName1", QStringLiteral("Harbor Filing"));
            type("CompanyAddress", QStringLiteral("1 Pier Rd"));
            type("CompanyCity", QStringLiteral("Portland"));
            type("CompanyState", QStringLiteral("ME"));
            type("CompanyZip", QStringLiteral("04101"));
            type("ContactName", QStringLiteral("Ann Lee"));
            type("ContactTelephone", QStringLiteral("2075550100"));
            type("ContactEmail", QStringLiteral("ann@example.com"));
            window->PageControl().setCurrentIndex(static_cast<int>(shell::TransmitterPage::Transmitter));
            shell::testing::ExpectWindowLooksRight(*window, "ProgramWholePathTransmitter");
        });
    }

    // New, the boxes typed, Save.
    void AddReturn(shell::TqlMain& main, TTaxChild& form, const TypedReturn& typed) {
        Click(main, "sbNewRecipient");
        ASSERT_EQ(form.EditState(), kEditStateInsert);
        auto* tinTypes = qobject_cast<QComboBox*>(form.EditorOf("TINType"));
        ASSERT_NE(tinTypes, nullptr);
        tinTypes->setFocus();
        QTest::keyClicks(tinTypes, typed.tinType);
        Type(form, "TIN", typed.tin);
        Type(form, "Name1", typed.name);
        Type(form, "Street", typed.street);
        Type(form, "City", typed.city);
        TypeState(form, "State", typed.state);
        Type(form, "Zip", typed.zip);
        Type(form, "Nonemployee", typed.amount);
        if (!typed.state1.isEmpty()) {
            TypeState(form, "State1", typed.state1);
            Type(form, "State1Income", typed.state1Income);
        }
        Click(main, "sbOK");
        EXPECT_EQ(form.EditState(), kEditStateBrowse);
    }

    // Runs `answer` on the modal dialog of class Dialog once it shows (the
    // other modal windows shown meanwhile are left to their own answers).
    template <class Dialog>
    static void AnswerDialog(std::function<void(Dialog&)> answer, int turnsLeft = 1000) {
        QTimer::singleShot(0, [answer = std::move(answer), turnsLeft]() mutable {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            if (dialog != nullptr && dialog->isVisible())
                answer(*dialog);
            else if (turnsLeft > 0)
                AnswerDialog<Dialog>(std::move(answer), turnsLeft - 1);
            else
                ADD_FAILURE() << "the dialog did not show";
        });
    }

    // The printer set-up of a print run, answered with the default printer
    // (the PDF printer); without the tax font installed, its error follows.
    void ExpectPrinterSetup(bool formPrinter) {
        platform::ui::PrinterSetupRequest request;
        request.Printers = printer_->Printers().Captions();
        request.PrinterIndex = printer_->Printers().DefaultIndex();
        dialogs_.ExpectPrinterSetup(request, platform::ui::PrinterSetupChoice{request.PrinterIndex, 1, false});
        if (formPrinter) formkit::testing::ExpectPrintFontsNotice(dialogs_);
    }

    // Presses `key` with Ctrl in the window's name box (or SSN box).
    static void PressCtrl(TTaxChild& form, Qt::Key key) {
        // The main window active again after the modal windows of an
        // earlier command, as a person's click on it makes it.
        for (int tries = 0; tries < 50 && QApplication::activeWindow() != form.window(); ++tries) {
            form.window()->activateWindow();
            QTest::qWait(10);
        }
        ASSERT_EQ(QApplication::activeWindow(), form.window());
        // The name box; the wage forms' SSN box (the W-2's TIN, the
        // W-2c's SSN).
        QWidget* name = form.EditorOf("Name1");
        if (name == nullptr) name = form.EditorOf("TIN");
        if (name == nullptr) name = form.EditorOf("SSN");
        ASSERT_NE(name, nullptr);
        name->setFocus();
        QTest::keyClick(name, key, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }

    // The words of every page of the PDF `pdf`, blank-separated.
    static std::string PdfText(const std::string& pdf) {
        std::string text;
        for (const test_pdf::Page& page : test_pdf::Pages(pdf))
            for (const test_pdf::Word& word : page.Words) text += word.Text + " ";
        return text;
    }

    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The stored returns of C001's 1099-NEC table, by Counter:
    // "name|TIN|city|Nonemployee|State1|State1Income|State1IncomeTax".
    static std::vector<std::string> StoredReturns() {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName("T0NEC001");
        table.Open();
        std::vector<std::string> rows;
        for (table.First(); !table.Eof(); table.Next()) {
            std::string row = table.FieldByName("Name1").AsString() + "|" + table.FieldByName("TIN").AsString() +
                              "|" + table.FieldByName("City").AsString();
            row += "|" + std::to_string(table.FieldByName("Nonemployee").AsCurrency());
            row += "|" + table.FieldByName("State1").AsString();
            row += "|" + std::to_string(table.FieldByName("State1Income").AsCurrency());
            row += "|" + std::to_string(table.FieldByName("State1IncomeTax").AsCurrency());
            rows.push_back(row);
        }
        table.Close();
        return rows;
    }

    // The whole path, run inside the program's loop.
    void WalkTheWholePath(shell::ApplicationForms& forms) {
        shell::TqlMain* main = forms.Find<shell::TqlMain>("qlMain");
        auto* clients =
            dynamic_cast<clients::TqlLocateClient*>(forms.Find<shell::ClientManagementWindow>("qlLocateClient"));
        ASSERT_TRUE(main != nullptr && clients != nullptr) << "no main window or client management";
        datamodel::ProgramValues& program = main->Program();

        // 1. The filer.
        MakeAndSelectFiler(*main, *clients);

        // 2. Forms > 1099-NEC, the filer as stored, the transmitter, and
        // the two returns.
        TTaxChild* form = OpenNec(*main);
        ASSERT_NE(form, nullptr) << "Forms > 1099-NEC opened no form window";
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T0NEC001");
        datamodel::TQLDM& module = form->Services().DataModule;
        zod::TZODTable& client = module.Client();
        ASSERT_TRUE(client.Locate("Id", platform::Variant::FromString("C001"), {}));
        EXPECT_EQ(client.FieldByName("TINType").AsString(), "EIN");
        EXPECT_EQ(client.FieldByName("TIN").AsString(), "271234567");
        EXPECT_EQ(client.FieldByName("TaxYear").AsString(), "2024");
        EXPECT_EQ(client.FieldByName("City").AsString(), "Harrisburg");
        EnterTransmitter(*main);
        zod::TZODTable& transmitter = module.Transmitter();
        EXPECT_EQ(transmitter.FieldByName("TCC").AsString(), "12ABC");
        EXPECT_EQ(transmitter.FieldByName("CompanyName1").AsString(), "Harbor Filing");
        AddReturn(*main, *form,
                  {QStringLiteral("S"), QStringLiteral("412345678"), QStringLiteral("JANE DOE"),
                   QStringLiteral("1 MAIN ST"), QStringLiteral("HARRISBURG"), QStringLiteral("PA"),
                   QStringLiteral("17101"), QStringLiteral("5000.00"), QStringLiteral("PA"),
                   QStringLiteral("5000.00")});
        AddReturn(*main, *form,
                  {QStringLiteral("E"), QStringLiteral("510000001"), QStringLiteral("JOHN ROE"),
                   QStringLiteral("2 OAK AVE"), QStringLiteral("DAYTON"), QStringLiteral("OH"),
                   QStringLiteral("45402"), QStringLiteral("100.00"), {}, {}});
        EXPECT_EQ(StoredReturns(), (std::vector<std::string>{"JANE DOE|412345678|HARRISBURG|50000000|PA|50000000|0",
                                                             "JOHN ROE|510000001|DAYTON|1000000||0|0"}));
        const std::string caption = FromQString(form->windowTitle());

        // 3. Ctrl+F: copy B into the PDF printer, both returns on the page.
        const std::string copyBText = PrintCopyB(program, *form, 2, "ProgramWholePathPrintForms");
        for (const char* word : {"JANE", "JOHN", "ROE", "5000.00", "100.00"})
            EXPECT_NE(copyBText.find(word), std::string::npos) << word << " in " << copyBText;

        // 4. Ctrl+E: the federal file into a folder of the test's.
        const std::string irs = files_.File("IRS");
        std::filesystem::create_directories(irs);
        const std::string riride = irs + "/RIRIDE";
        bool optionsShown = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* options = dynamic_cast<TfmSelectDrive*>(modal);
            if (options == nullptr) modal->close();
            ASSERT_NE(options, nullptr) << "the e-file options were expected";
            EXPECT_EQ(modal, forms.Find<QWidget>("fmSelectDrive"));
            optionsShown = true;
            QTest::mouseClick(&Child<QToolButton>(*options, "bSelectFolder"), Qt::LeftButton);
            shell::testing::ExpectWindowLooksRight(*options, "ProgramWholePathEfileOptions");
            QTest::mouseClick(&Child<QPushButton>(*options, "bOkay"), Qt::LeftButton);
        });
        // The folder starts at the program's IRS folder.
        dialogs_.ExpectFolder("Select a folder for RIRIDE", program.IrsFolder, irs);
        dialogs_.ExpectMessageBox(caption + " was successfully appended to transmittal\r\r" + riride +
                                      "\r\rYou can continue appending information returns to this transmittal.\r"
                                      "Upload your completed transmittal to the IRS FIRE System.",
                                  "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        PressCtrl(*form, Qt::Key_E);
        EXPECT_TRUE(optionsShown);
        const std::string file = ReadBytes(riride);
        ASSERT_TRUE(!file.empty() && file.size() % 750 == 0) << file.size();
        std::string types;
        std::map<std::string, std::string> amounts;
        for (std::size_t at = 0; at < file.size(); at += 750) {
            const std::string record = file.substr(at, 750);
            types += record.front();
            if (record.front() != 'B') continue;
            std::string name = record.substr(287, 40);
            name.erase(name.find_last_not_of(' ') + 1);
            amounts[name] = record.substr(54, 12);
        }
        EXPECT_TRUE(std::regex_match(types, std::regex("TABBCK*F"))) << types;
        EXPECT_EQ(amounts, (std::map<std::string, std::string>{{"JANE DOE", "000000500000"},
                                                                {"JOHN ROE", "000000010000"}}));
        EXPECT_EQ(file.substr(0, 20), "T2024 12345678912ABC") << "the year, the transmitter's TIN and TCC";

        // 5. Ctrl+P: the control report printed at once.
        ExpectPrinterSetup(false);
        bool reportShown = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TfmControlReportDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr) << "the control report dialog was expected";
            reportShown = true;
            dialog->Item(TfmControlReportDlg::kPrintNow).click();
            shell::testing::ExpectWindowLooksRight(*dialog, "ProgramWholePathControlReport");
            QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
        });
        PressCtrl(*form, Qt::Key_P);
        EXPECT_TRUE(reportShown);
        const std::string reportText =
            PdfText(shell::PrintJobFile(program, shell::IsPdfPrinterSelected(*printer_), "1099-NEC Control Report"));
        for (const char* word : {"JANE", "JOHN", "5,000.00", "100.00", "$5,100.00", "922345679", "27-1234567"})
            EXPECT_NE(reportText.find(word), std::string::npos) << word << " in " << reportText;

        // 6. File > Import > ASCII Text File...: Jane's line once more,
        // appended as a return of its own.
        const std::string textFolder = files_.File("TEXT") + "/";
        std::filesystem::create_directories(textFolder);
        program.PrefTextDirectory = textFolder;
        const std::string textFile = textFolder + "JANE.TXT";
        std::ofstream(textFile, std::ios::binary)
            << "JANE DOE,,1 MAIN ST,,HARRISBURG,PA,171011234,,,,SSN,412345678,DOE,A-1,,,5000.00,,0,PA,5000.00,"
               "153.50,,0,0,,,C001\r\n";
        dialogs_.ExpectOpenFile("Locate the ASCII Text File for Client \"C001\"", textFolder, "",
                                kTextImportOpenFilter, textFile);
        bool filterShown = false;
        bool rollupShown = false;
        AnswerDialog<TfmASCImportDialog>([&](TfmASCImportDialog& dialog) {
            filterShown = true;
            // The line is C001's, the client of the run: the filter is
            // offered and taken.
            EXPECT_TRUE(dialog.FilterBox().isEnabled());
            if (!dialog.FilterBox().isChecked()) QTest::mouseClick(&dialog.FilterBox(), Qt::LeftButton);
            shell::testing::ExpectWindowLooksRight(dialog, "ProgramWholePathImportFilter");
            QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        });
        dialogs_.ExpectMessageBox(TextImportConfirmText("JANE.TXT", textFolder, 1) + "\r\n\r\nOkay to import?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        AnswerDialog<TfmTwoPass>([&](TfmTwoPass& dialog) {
            rollupShown = true;
            QTest::mouseClick(&dialog.Item(TfmTwoPass::kAppend), Qt::LeftButton);
            shell::testing::ExpectWindowLooksRight(dialog, "ProgramWholePathImportRollup");
            QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        });
        form->FileMenuOpened();
        QAction* import = form->Menus().File->findChild<QAction*>(QStringLiteral("muMainFileImportText"));
        ASSERT_NE(import, nullptr);
        ASSERT_TRUE(import->isEnabled());
        import->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(filterShown);
        EXPECT_TRUE(rollupShown);
        EXPECT_EQ(StoredReturns(), (std::vector<std::string>{"JANE DOE|412345678|HARRISBURG|50000000|PA|50000000|0",
                                                             "JOHN ROE|510000001|DAYTON|1000000||0|0",
                                                             "JANE DOE|412345678|HARRISBURG|50000000|PA|50000000|"
                                                             "1535000"}));
        EXPECT_EQ(form->GetDataSet().State(), platform::dsBrowse);

        // 7. The exit.
        Exit(*main);
    }

    // The Totals button: the count and TIN hash `tally` answered, no screen
    // print.
    void AnswerTotals(shell::TqlMain& main, const std::string& tally) {
        dialogs_.ExpectMessageBox(tally + "\r\rReview totals in each box before clicking OK.", "Information",
                                  DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        dialogs_.ExpectMessageBox("Would you like a screen print of these totals?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::No);
        Click(main, "sbTotals");
        EXPECT_NO_THROW(dialogs_.Verify());
    }

    // Tools > Verify answered Yes, finding nothing: the finished progress
    // window counts `records`.
    void VerifyToTheEnd(TTaxChild& form, int records) {
        dialogs_.ExpectMessageBox("You are requesting to verify file\r\n\r\n" + FromQString(form.windowTitle()) +
                                      "\r\n\r\nOkay to proceed?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        bool finished = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* progress = dynamic_cast<shell::TqlProgress*>(modal);
            if (progress == nullptr) modal->close();
            ASSERT_NE(progress, nullptr) << "the finished progress window was expected";
            finished = true;
            EXPECT_EQ(progress->BlinkText(), "Verifying (Complete)");
            EXPECT_EQ(FromQString(progress->Description()->text()), "Total Records = " + std::to_string(records) +
                                                                         " - No problems found");
            progress->bOK()->click();
        });
        form.ToolsMenuOpened();
        QAction* verify = form.Menus().Tools->findChild<QAction*>(QStringLiteral("muMainToolsVerify"));
        ASSERT_NE(verify, nullptr);
        ASSERT_TRUE(verify->isEnabled());
        verify->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(finished);
        EXPECT_NO_THROW(dialogs_.Verify());
    }

    // Ctrl+E in `form` (its caption `caption`): the options taken, the
    // folder IRS of the test's chosen; the federal file's path.
    std::string FileElectronically(datamodel::ProgramValues& program, TTaxChild& form, const std::string& caption) {
        const std::string irs = files_.File("IRS");
        std::filesystem::create_directories(irs);
        const std::string riride = irs + "/RIRIDE";
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* options = dynamic_cast<TfmSelectDrive*>(modal);
            if (options == nullptr) modal->close();
            ASSERT_NE(options, nullptr) << "the e-file options were expected";
            QTest::mouseClick(&Child<QToolButton>(*options, "bSelectFolder"), Qt::LeftButton);
            QTest::mouseClick(&Child<QPushButton>(*options, "bOkay"), Qt::LeftButton);
        });
        dialogs_.ExpectFolder("Select a folder for RIRIDE", program.IrsFolder, irs);
        dialogs_.ExpectMessageBox(caption + " was successfully appended to transmittal\r\r" + riride +
                                      "\r\rYou can continue appending information returns to this transmittal.\r"
                                      "Upload your completed transmittal to the IRS FIRE System.",
                                  "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        PressCtrl(form, Qt::Key_E);
        return riride;
    }

    // The space bar on the check box of `field`.
    static void Tick(TTaxChild& form, std::string_view field) {
        QWidget* check = form.EditorOf(field);
        ASSERT_NE(check, nullptr) << field;
        check->setFocus();
        QTest::keyClick(check, Qt::Key_Space);
    }

    // Save, refused with the error `text` and the focus left on `field`.
    void SaveRefused(shell::TqlMain& main, TTaxChild& form, const std::string& text, std::string_view field) {
        dialogs_.ExpectMessageBox(text, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        Click(main, "sbOK");
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(form.EditState(), kEditStateInsert);
        EXPECT_EQ(form.focusWidget(), form.EditorOf(field)) << field;
    }

    // One of the form's own items, as its menu shows it once opened.
    static QAction& OwnItem(TTaxChild& form, const char* name) {
        form.FileMenuOpened();
        form.ToolsMenuOpened();
        for (QMenu* menu : {form.Menus().File, form.Menus().Tools})
            if (auto* item = menu->findChild<QAction*>(QString::fromLatin1(name))) return *item;
        throw std::logic_error(std::string("no item ") + name);
    }
    // The form's window made the active one, as a person's click makes it.
    static void Activate(TTaxChild& form) {
        for (int tries = 0; tries < 50 && QApplication::activeWindow() != form.window(); ++tries) {
            form.window()->activateWindow();
            QTest::qWait(10);
        }
    }
    // File > Import > ASCII Text File... of `form` for client `client`:
    // `lines` (`count` of them) written to `name` in the text folder, the
    // lines filtered by client and appended.
    void ImportTextLines(datamodel::ProgramValues& program, TTaxChild& form, const std::string& client,
                         const std::string& name, const std::string& lines, int count) {
        const std::string textFolder = files_.File("TEXT") + "/";
        std::filesystem::create_directories(textFolder);
        program.PrefTextDirectory = textFolder;
        const std::string textFile = textFolder + name;
        std::ofstream(textFile, std::ios::binary) << lines;
        dialogs_.ExpectOpenFile("Locate the ASCII Text File for Client \"" + client + "\"", textFolder, "",
                                kTextImportOpenFilter, textFile);
        AnswerDialog<TfmASCImportDialog>([](TfmASCImportDialog& dialog) {
            if (!dialog.FilterBox().isChecked()) QTest::mouseClick(&dialog.FilterBox(), Qt::LeftButton);
            QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        });
        dialogs_.ExpectMessageBox(TextImportConfirmText(name, textFolder, count) + "\r\n\r\nOkay to import?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        AnswerDialog<TfmTwoPass>([](TfmTwoPass& dialog) {
            QTest::mouseClick(&dialog.Item(TfmTwoPass::kAppend), Qt::LeftButton);
            QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        });
        OwnItem(form, "muMainFileImportText").trigger();
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
    }

    // File > Import > RIRIDE File... of `form` for client `client`: the
    // file `riride` chosen, its `payees` B records begun.
    void ImportRiride(datamodel::ProgramValues& program, TTaxChild& form, const std::string& client,
                      const std::string& riride, int payees) {
        const std::string irs = std::filesystem::path(riride).parent_path().string();
        program.PrefRIRIDEDirectory = irs + "/";
        dialogs_.ExpectOpenFile("Locate the IRS Transmittal for Client \"" + client + "\"", irs + "/", "",
                                kTextImportOpenFilter, riride);
        bool optionsShown = false;
        AnswerDialog<TfmRIRIDE>([&](TfmRIRIDE& dialog) {
            optionsShown = true;
            EXPECT_EQ(dialog.BRecordCount(), payees);
            EXPECT_TRUE(dialog.IncludeBox().isChecked());
            QTest::mouseClick(&dialog.BeginButton(), Qt::LeftButton);
        });
        OwnItem(form, "muMainFileImportRIRIDE").trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(optionsShown);
        EXPECT_NO_THROW(dialogs_.Verify());
    }

    // File > Backup... of `form` (`formName`, `count` returns) into the
    // folder BACKUP; the backup file's path.
    std::string BackUpReturns(datamodel::ProgramValues& program, TTaxChild& form, const std::string& formName,
                              int count) {
        const std::string backupFolder = files_.File("BACKUP");
        std::filesystem::create_directories(backupFolder);
        program.PrefClientBackupFolder = backupFolder;
        program.PrefRealTimeMode = true;
        Activate(form);
        dialogs_.ExpectFolder("Backup " + formName, backupFolder, backupFolder);
        testing::ExpectClosingMessage(dialogs_, clients::RollForwardKind::ClientBackup, count, 0);
        OwnItem(form, "muMainFileBackup").trigger();
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
        return backupFolder + "/RA2024_" + program.ActiveClientID + "_" + formName + "." +
               datamodel::PadLeftZeros(3, form.Fields().ReturnTypeCode);
    }

    // File > Restore... of `backup` (`count` returns) into `form`, the
    // client's returns kept.
    void RestoreReturns(datamodel::ProgramValues& program, TTaxChild& form, const std::string& formName,
                        const std::string& backup, int count) {
        const RestoreDialogSetup setup = PrepareRestoreDialog(program, formName, form.Fields().ReturnTypeCode);
        dialogs_.ExpectOpenFile("Restore " + formName, program.PrefClientBackupFolder, "", setup.Filter, backup);
        dialogs_.ExpectMessageBox(backup + "\r\n\r\nOkay to restore?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::Yes);
        dialogs_.ExpectMessageBox("Delete the " + formName + " returns of this client before restoring?", "Confirm",
                                  DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::No);
        testing::ExpectClosingMessage(dialogs_, clients::RollForwardKind::Import, count, 0);
        OwnItem(form, "muMainFileRestore").trigger();
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
    }

    // The records of a FIRE file: 750 bytes each.
    static std::vector<std::string> FireRecords(const std::string& file) {
        std::vector<std::string> records;
        for (std::size_t at = 0; at + 750 <= file.size(); at += 750) records.push_back(file.substr(at, 750));
        return records;
    }

    // The payee (B) records of a FIRE file.
    static std::vector<std::string> PayeeRecords(const std::string& file) {
        std::vector<std::string> payees;
        for (const std::string& record : FireRecords(file))
            if (record.front() == 'B') payees.push_back(record);
        return payees;
    }

    // Field `position` (1-based, as Publication 1220 numbers it) of `width`
    // bytes of `record`.
    static std::string FireField(const std::string& record, std::size_t position, std::size_t width) {
        return record.substr(position - 1, width);
    }

    // The tax year's date of `monthDay` ("MM/DD") as typed, and as a FIRE date.
    static std::string TypedDate(std::string_view monthDay) {
        return std::string(monthDay) + "/" + std::string(quillory::kTaxYear);
    }
    static std::string FireDate(std::string_view monthDay) {
        return std::string(quillory::kTaxYear) + std::string(monthDay.substr(0, 2)) + std::string(monthDay.substr(3, 2));
    }

    // The filer, the transmitter, and Forms > the form of `formIndex`.
    TTaxChild* StartForm(shell::ApplicationForms& forms, shell::TqlMain*& main, int formIndex) {
        main = forms.Find<shell::TqlMain>("qlMain");
        auto* clients =
            dynamic_cast<clients::TqlLocateClient*>(forms.Find<shell::ClientManagementWindow>("qlLocateClient"));
        if (main == nullptr || clients == nullptr) {
            ADD_FAILURE() << "no main window or client management";
            return nullptr;
        }
        MakeAndSelectFiler(*main, *clients);
        EnterTransmitter(*main);
        return OpenForm(*main, formIndex);
    }

    // Keeps a picture of `pdf`'s first page as `name`.png beside the window
    // pictures, for a person to look at.
    static void KeepFirstPagePicture(const std::string& pdf, const std::string& name) {
        std::filesystem::create_directories(QY_SHELL_TEST_OUTPUT_DIR);
        const std::string stem = std::string(QY_SHELL_TEST_OUTPUT_DIR) + "/" + name;
        test_pdf::CommandOutput("pdftoppm -r 50 -png -singlefile -f 1 -l 1 " + test_pdf::Quoted(pdf) + " " +
                                test_pdf::Quoted(stem) + " 2>&1");
        EXPECT_TRUE(std::filesystem::exists(stem + ".png")) << stem;
    }

    // Ctrl+F: copy B of every return into the PDF printer, `count` printed;
    // the words of the PDF.
    std::string PrintCopyB(datamodel::ProgramValues& program, TTaxChild& form, int count,
                           std::string_view screenshot) {
        const std::string copyB = PrintCopy(program, form, GdiBox::B, "B", count, screenshot);
        return std::filesystem::exists(copyB) ? PdfText(copyB) : std::string();
    }

    // Ctrl+F: the copy of `box` (its job labelled `label`) of every return
    // into the PDF printer, `count` printed; the PDF's path.
    std::string PrintCopy(datamodel::ProgramValues& program, TTaxChild& form, GdiBox box, std::string_view label,
                          int count, std::string_view screenshot) {
        const std::string caption = FromQString(form.windowTitle());
        program.PdfFolder = jobs_.Path().string();
        program.PrefPdfOutputFolder = jobs_.Path().string();
        ExpectPrinterSetup(true);
        const std::string copyB = shell::PrintJobFile(program, shell::IsPdfPrinterSelected(*printer_),
                                                      caption + " (" + std::string(label) + ")");
        formkit::testing::ExpectPrintedFileNotice(dialogs_, {copyB});
        bool shown = false;
        std::string message;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TGDIDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr) << "the print dialog was expected";
            shown = true;
            shell::testing::ExpectWindowLooksRight(*dialog, screenshot);
            QMetaObject::invokeMethod(
                qApp,
                [dialog, box, &message] {
                    dialog->Box(box).click();
                    dialog->PrintButton().click();
                    message = FromQString(dialog->MessageLabel().text());
                    dialog->CancelButton().click();
                },
                Qt::QueuedConnection);
        });
        PressCtrl(form, Qt::Key_F);
        EXPECT_TRUE(shown);
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(message, "Total returns printed for each designated form: " + std::to_string(count));
        EXPECT_TRUE(std::filesystem::exists(copyB)) << copyB;
        return copyB;
    }

    // Ctrl+E: the FIRE file written and checked against the record layout;
    // its type of return `returnType` in the A record, `payees` B records
    // counted in the C record and the T record. The file's bytes.
    std::string FileAndCheck(datamodel::ProgramValues& program, TTaxChild& form, std::string_view returnType,
                             int payees) {
        const std::string riride = FileElectronically(program, form, FromQString(form.windowTitle()));
        EXPECT_NO_THROW(dialogs_.Verify());
        const std::string file = ReadBytes(riride);
        EXPECT_TRUE(!file.empty() && file.size() % 750 == 0) << file.size();
        EXPECT_EQ(efile::testing::CheckFireFile(file), std::vector<std::string>{});
        std::string types;
        for (const std::string& record : FireRecords(file)) types += record.front();
        EXPECT_EQ(types, "TA" + std::string(static_cast<std::size_t>(payees), 'B') + "CF");
        const std::vector<std::string> records = FireRecords(file);
        if (records.size() < 2 + static_cast<std::size_t>(payees) + 2) return file;
        const std::string payeeCount = std::string(8 - std::to_string(payees).size(), '0') + std::to_string(payees);
        // A: type of return, positions 26-27.
        EXPECT_EQ(FireField(records[1], 26, 2), (std::string(returnType) + " ").substr(0, 2));
        // C: number of payees, positions 2-9; T: total number of payees,
        // positions 296-303; F: number of A records, positions 2-9.
        EXPECT_EQ(FireField(records[2 + payees], 2, 8), payeeCount);
        EXPECT_EQ(FireField(records[0], 296, 8), payeeCount);
        EXPECT_EQ(FireField(records.back(), 2, 8), "00000001");
        return file;
    }

    // The report preview, once it shows: its pages made, `look` run on it,
    // then Print (into the PDF printer) and Exit clicked; `title` gets the
    // report's title.
    static void AnswerPreview(std::string& title, std::function<void(clients::TrptPreview&)> look,
                              QDeadlineTimer deadline = QDeadlineTimer(qytest::kModalAnswerWaitMs)) {
        QTimer::singleShot(0, [&title, look = std::move(look), deadline]() mutable {
            auto* preview = dynamic_cast<clients::TrptPreview*>(QApplication::activeModalWidget());
            if (preview == nullptr || !preview->isVisible()) {
                if (deadline.hasExpired()) ADD_FAILURE() << "no report preview appeared";
                else AnswerPreview(title, std::move(look), deadline);
                return;
            }
            EXPECT_TRUE(QTest::qWaitFor([preview] { return preview->Finished(); }, 10000));
            title = FromQString(preview->windowTitle()).substr(clients::TrptPreview::kCaptionPrefix.size());
            if (look) look(*preview);
            QTest::mouseClick(&Child<QToolButton>(*preview, "sbPrint"), Qt::LeftButton);
            QTest::mouseClick(&Child<QToolButton>(*preview, "sbClose"), Qt::LeftButton);
        });
    }

    // The File item `item` chosen: the report printer confirmed, the
    // report dialog (captioned `caption`) answered Preview, `questions`
    // expected after it, the preview printed. The pages of the printed
    // PDF.
    std::vector<test_pdf::Page> PreviewAndPrint(shell::TqlMain& main, TTaxChild& form, const char* item,
                                                const std::string& caption,
                                                const std::function<void()>& questions = {},
                                                std::function<void(clients::TrptPreview&)> look = {}) {
        ExpectPrinterSetup(false);
        if (questions) questions();
        std::string title;
        bool chosen = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TfmControlReportDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr) << "the report dialog was expected";
            chosen = true;
            EXPECT_EQ(FromQString(dialog->windowTitle()), caption);
            dialog->Item(TfmControlReportDlg::kPreview).click();
            AnswerPreview(title, std::move(look));
            QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
        });
        OwnItem(form, item).trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(chosen) << item;
        EXPECT_NO_THROW(dialogs_.Verify());
        if (title.empty()) {
            ADD_FAILURE() << item << " showed no preview";
            return {};
        }
        datamodel::ProgramValues& program = main.Program();
        return test_pdf::Pages(shell::PrintJobFile(program, shell::IsPdfPrinterSelected(*printer_), title));
    }

    platform::testing::TempDir jobs_;
    platform::testing::TempDir files_;
};

// The walks of the wage forms: Forms > W-2 and W-2C, employees typed as
// a person types them, the forms' own File and Tools items.
class ProgramWageWalkTest : public ProgramWholePathTest {
protected:
    static constexpr int kFormW2 = 27;
    static constexpr int kFormW2c = 28;
    static constexpr int64_t kDollar = 10000;

    // Types `text` into the box of `field` (box_typing.h).
    static void TypeBox(TTaxChild& form, std::string_view field, const QString& text) { testing::TypeIntoBox(form, field, FromQString(text)); }
    // Types `text` into the box of `field`: a list as the state boxes, any
    // other box as TypeBox.
    static void TypeAny(TTaxChild& form, std::string_view field, const QString& text) {
        if (qobject_cast<QComboBox*>(form.EditorOf(field)) != nullptr) TypeState(form, field, text);
        else TypeBox(form, field, text);
    }
    // New, an employee typed (with `more` boxes after the wages), Save.
    void AddEmployee(shell::TqlMain& main, TTaxChild& form, const QString& ssn, const QString& first,
                     const QString& last, const QString& state, const QString& wages, bool computeFica,
                     const std::vector<std::pair<std::string_view, QString>>& more = {}) {
        // The person works in the form's window: it is the active one.
        for (int tries = 0; tries < 50 && QApplication::activeWindow() != form.window(); ++tries) {
            form.window()->activateWindow();
            QTest::qWait(10);
        }
        Click(main, "sbNewRecipient");
        ASSERT_EQ(form.EditState(), kEditStateInsert);
        TypeBox(form, "TIN", ssn);
        TypeBox(form, "FirstName", first);
        TypeBox(form, "LastName", last);
        TypeBox(form, "Street", QStringLiteral("1 MAIN ST"));
        TypeBox(form, "City", QStringLiteral("SACRAMENTO"));
        TypeState(form, "State", state);
        TypeBox(form, "Zip", QStringLiteral("95814"));
        TypeState(form, "State1", state);
        TypeBox(form, "Wages", wages);
        for (const auto& [field, text] : more) TypeAny(form, field, text);
        form.EditorOf("Control")->setFocus();
        EXPECT_EQ(form.GetDataSet().FieldByName("State1").AsString(), platform::ui::FromQString(state));
        if (computeFica) {
            QAction& f6 = OwnItem(form, "muMainFileComputeFICA");
            EXPECT_EQ(f6.shortcut(), QKeySequence(Qt::Key_F6));
            ASSERT_TRUE(f6.isEnabled());
            f6.trigger();
        }
        Click(main, "sbOK");
        EXPECT_EQ(form.EditState(), kEditStateBrowse);
    }
    static int64_t Money(TTaxChild& form, std::string_view field) {
        return form.GetDataSet().FieldByName(field).AsCurrency();
    }
};

} // namespace
} // namespace program_walk_test
} // namespace formkit
