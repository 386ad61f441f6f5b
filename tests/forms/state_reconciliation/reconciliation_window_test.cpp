// Tests of the window every state's reconciliation window is, run over the
// three states in one table: each window's own caption, identity captions
// and names and Cancel button; the identity boxes typed into as a person
// does, whose text the writer then reads back; and the tray message put at
// the showing and cleared by Cancel.
#include "forms/state_reconciliation/idaho_reconciliation_window.h"
#include "forms/state_reconciliation/maryland_reconciliation_window.h"
#include "forms/state_reconciliation/west_virginia_window.h"

#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/shell/test_services.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace formkit {
namespace {

// A state's window as the program makes it, with the writer's reading of
// its three identity values (year, FEIN, account).
struct StateWindow {
    std::unique_ptr<ReconciliationWindow> window;
    std::function<std::array<std::string, 3>()> identity;
    std::function<bool()> showModal;
};

struct StateCase {
    const char* state;
    const char* title;
    std::array<const char*, 3> captions;
    std::array<const char*, 3> names;
    const char* cancelName;
    const char* tray;
    std::function<StateWindow(datamodel::RecordingMainWindow&, shell::testing::TestServices&,
                              platform::ui::ScriptedDialogs&)>
        make;
};

// `account` reads the third identity value, whose name differs by state.
template <class Window>
StateWindow Made(std::unique_ptr<Window> window, std::string (std::type_identity_t<Window>::*account)() const) {
    Window* state = window.get();
    StateWindow made;
    made.identity = [state, account] {
        return std::array<std::string, 3>{state->Year(), state->EIN(), (state->*account)()};
    };
    made.showModal = [state] { return state->ShowModal(); };
    made.window = std::move(window);
    return made;
}

const StateCase kStates[] = {
    {"Maryland", "Maryland MW508 Reconciliation", {"Year:", "FEIN:", "Central Reg #"},
     {"mw508Year", "mw508EIN", "mw508CentralReg"}, "bCancel",
     "ShowTrayMessage(Maryland State Reporting|Maryland Form MW508 Annual Reconciliation)",
     [](datamodel::RecordingMainWindow& mainWindow, shell::testing::TestServices& services,
        platform::ui::ScriptedDialogs&) {
         return Made(std::make_unique<Tmw508>(mainWindow, services.Services()), &Tmw508::CentralRegNumber);
     }},
    {"West Virginia", "WV IT-103 Reconcilitation", {"Year:", "FEIN:", "WV Account No."},
     {"wvYear", "wvEIN", "wvAccountNumber"}, "btnCancel",
     "ShowTrayMessage(State of West Virginia|IT-103 Reconciliation)",
     [](datamodel::RecordingMainWindow& mainWindow, shell::testing::TestServices&, platform::ui::ScriptedDialogs&) {
         return Made(std::make_unique<TWVW2>(mainWindow), &TWVW2::AccountNumber);
     }},
    {"Idaho", "State of Idaho - Reconciliation", {"Year:", "FEIN:", "State Acct #"},
     {"idYear", "idEIN", "idAccountNumber"}, "btnCancel",
     "ShowTrayMessage(State of Idaho|Electronic Reporting Reconciliation)",
     [](datamodel::RecordingMainWindow& mainWindow, shell::testing::TestServices&,
        platform::ui::ScriptedDialogs& dialogs) {
         return Made(std::make_unique<TIDW2>(mainWindow, dialogs), &TIDW2::AccountNumber);
     }},
};

TEST(ReconciliationWindowTest, EachStateShowsItsOwnIdentityAndKeepsWhatIsTyped) {
    for (const StateCase& c : kStates) {
        SCOPED_TRACE(c.state);
        datamodel::RecordingMainWindow mainWindow;
        shell::testing::TestServices services;
        platform::ui::ScriptedDialogs dialogs;
        StateWindow made = c.make(mainWindow, services, dialogs);
        ReconciliationWindow& window = *made.window;
        EXPECT_EQ(window.windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(window.CancelButton().objectName(), QString::fromLatin1(c.cancelName));

        // Each identity box under its own caption, typed into as a person
        // does: the writer reads back what was typed.
        const std::array<const char*, 3> typed = {"2025", "521234567", "A-17"};
        const bool accepted = [&] {
            bool answered = false;
            qytest::AnswerNextModal([&](QWidget*) {
                answered = true;
                EXPECT_EQ(mainWindow.Calls(), std::vector<std::string>{c.tray});
                for (size_t i = 0; i < c.names.size(); ++i) {
                    auto* box = window.findChild<QLineEdit*>(QString::fromLatin1(c.names[i]));
                    if (box == nullptr) {
                        ADD_FAILURE() << "no box " << c.names[i];
                        continue;
                    }
                    bool captioned = false;
                    for (QLabel* label : window.findChildren<QLabel*>())
                        captioned |= label->buddy() == box && label->text() == QString::fromLatin1(c.captions[i]);
                    EXPECT_TRUE(captioned) << c.names[i] << " is not under " << c.captions[i];
                    box->clear();
                    QTest::keyClicks(box, QString::fromLatin1(typed[i]));
                }
                QTest::mouseClick(&window.CancelButton(), Qt::LeftButton);
            });
            const bool result = made.showModal();
            EXPECT_TRUE(answered);
            return result;
        }();
        EXPECT_FALSE(accepted);
        EXPECT_EQ(made.identity(), (std::array<std::string, 3>{typed[0], typed[1], typed[2]}));
        EXPECT_EQ(mainWindow.Calls(), (std::vector<std::string>{c.tray, "ShowTrayMessage(|)"}));
        EXPECT_NO_THROW(dialogs.Verify());
    }
}

} // namespace
} // namespace formkit
