// The first whole path of client management, through the real program
// start and the client layer's factory, as a person walks it: Module >
// Client (Filer, Entity) Management, New... with the filer window filled in
// and OK, Select, Forms > 1099-NEC (a stand-in form window); then a second
// start in the same folders has the same client on line again and its
// form window reopened.
#include "clients/client_management_factory.h"
#include "clients/filer/filer_window.h"
#include "clients/filer/filer_window_pages.h"
#include "clients/locate/locate_client_window.h"

#include "datamodel/program_values.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/qt_single_instance.h"
#include "platform/widgets/qt_text.h"
#include "shell/stand_in_form_window.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <string>
#include <string_view>

namespace clients {
namespace client_management_walk_test {
namespace {

using platform::ui::FromQString;

constexpr int kForm1099NEC = 1;

class ClientManagementWalkTest : public shell::testing::MainWindowTest {
protected:
    ClientManagementWalkTest() { WriteIniForDefaultDatabase(); }

    shell::ProgramStartOptions WalkOptions(std::function<int(shell::ApplicationForms&)> loop) {
        shell::ProgramStartOptions options = Options();
        options.Environment.FormWindows = &standIns_;
        // The start's modal windows are counted, not shown.
        options.Environment.ShowTipAtStart = [] {};
        options.Environment.ShowFormsDivision = [] {};
        options.MakeClientManagement = MakeClientManagementWindow;
        options.RunLoop = std::move(loop);
        return options;
    }

    // Ends a run as a person does: the main window's close, the backup
    // reminder answered No.
    void Exit(shell::TqlMain& main) {
        main.Program().PrefOkayToExit = false;
        dialogs_.ExpectMessageBox("BACKUP REMINDER!\r\n\r\nDo you want to backup your 2024 database?", "Confirm",
                                  platform::ui::DialogButtons::YesNo, platform::ui::DialogIcon::Question,
                                  platform::ui::DialogResult::No);
        EXPECT_TRUE(main.close());
    }

    static QAction* FormItem(const QMenu& menu, int formIndex) {
        for (QAction* action : menu.actions())
            if (action->property("formIndex").isValid() && action->property("formIndex").toInt() == formIndex)
                return action;
        return nullptr;
    }

    template <typename T>
    static T& Child(QWidget& parent, std::string_view name) {
        T* child = parent.findChild<T*>(platform::ui::ToQString(name));
        if (child == nullptr) throw std::logic_error("no child " + std::string(name));
        return *child;
    }

    shell::StandInFormWindows standIns_;
};

TEST_F(ClientManagementWalkTest, NewFilerSelectedAndItsFormWindowComeBackAfterARestart) {
    bool firstRan = false;
    auto first = [&](shell::ApplicationForms& forms) {
        firstRan = true;
        shell::TqlMain* main = forms.Find<shell::TqlMain>("qlMain");
        auto* clients = dynamic_cast<TqlLocateClient*>(forms.Find<shell::ClientManagementWindow>("qlLocateClient"));
        if (main == nullptr || clients == nullptr) {
            ADD_FAILURE() << "no main window or client management";
            return 0;
        }
        // Module > Client (Filer, Entity) Management.
        Child<QAction>(*main, "muMainModuleClientManagement").trigger();
        EXPECT_TRUE(clients->isVisible());

        // New...: the filer window, filled in and saved with OK; no other.
        bool filled = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* filer = dynamic_cast<TqlClient*>(modal);
            ASSERT_NE(filer, nullptr) << "the filer window was expected";
            EXPECT_EQ(FromQString(filer->windowTitle()), "New Filer");
            FilerPages& pages = filer->Pages();
            QTest::keyClicks(pages.edId, QStringLiteral("ACME"));
            pages.edName1->setFocus();
            QTest::keyClicks(pages.edName1, QStringLiteral("Acme Tools Inc"));
            pages.pcClient->setCurrentIndex(static_cast<int>(FilerPage::Contacts));
            pages.edTelephoneForQuestions->setFocus();
            QTest::keyClicks(pages.edTelephoneForQuestions, QStringLiteral("5551234567"));
            dialogs_.ExpectMessageBox("Client \"ACME\" has been recorded.\r\nDo you want to add another?", "Confirm",
                                      platform::ui::DialogButtons::YesNo, platform::ui::DialogIcon::Question,
                                      platform::ui::DialogResult::No);
            QTest::mouseClick(pages.bOK, Qt::LeftButton);
            filled = true;
        });
        Child<QAction>(*clients, "acNew").trigger();
        EXPECT_TRUE(filled);

        // Select: the new filer is the client of the run.
        QTest::mouseClick(&Child<QPushButton>(*clients, "SelectButton"), Qt::LeftButton);
        EXPECT_EQ(main->Program().ActiveClientID, "ACME");
        for (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr;
             popup = QApplication::activePopupWidget())
            popup->hide();

        // Forms > 1099-NEC opens the form window for the client.
        QMenu& menu = main->FormsMenu();
        menu.popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        QAction* item = FormItem(menu, kForm1099NEC);
        menu.hide();
        EXPECT_NE(item, nullptr);
        if (item != nullptr) {
            EXPECT_TRUE(item->isEnabled());
            item->trigger();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(main->FormWindowCount(), 1);
        EXPECT_EQ(main->ActiveFormIndex(), kForm1099NEC);
        Exit(*main);
        return 0;
    };
    EXPECT_EQ(shell::RunProgram(Services(), WalkOptions(first)), 0);
    EXPECT_TRUE(firstRan);
    platform::ui::ReleaseHeldInstanceLock();
    ASSERT_NO_THROW(dialogs_.Verify());

    bool secondRan = false;
    auto second = [&](shell::ApplicationForms& forms) {
        secondRan = true;
        shell::TqlMain* main = forms.Find<shell::TqlMain>("qlMain");
        if (main == nullptr) {
            ADD_FAILURE() << "no main window";
            return 0;
        }
        EXPECT_EQ(main->Program().ActiveClientID, "ACME");
        EXPECT_EQ(main->FormWindowCount(), 1);
        EXPECT_EQ(main->ActiveFormIndex(), kForm1099NEC);
        Exit(*main);
        return 0;
    };
    EXPECT_EQ(shell::RunProgram(Services(), WalkOptions(second)), 0);
    EXPECT_TRUE(secondRan);
    platform::ui::ReleaseHeldInstanceLock();
}

} // namespace
} // namespace client_management_walk_test
} // namespace clients
