// Fixture of the filer edit window's tests: a fresh year database with the
// Client, CSID and ALEGROUP tables, filers stored in it, the data module's
// tables open, the management window's Client list (a ClientActivation
// running as CLERK, in Id order) and the filer window made over
// FilerWindowServices with the scripted dialogs, on the list's selected
// filer, in one of its modes. Also the master-password prompt answered from
// a queue the test fills, the message boxes the window asks, a person's
// keys and clicks, and stored columns read anew. A test fixture derives
// from FilerWindowFixture, stores its filers in its SetUp and then opens
// the tables and the list; client tests that need no window take the free
// helpers and the password queue alone.
// Qt's user-interface thread only.
#pragma once

#include "clients/client_activation.h"
#include "clients/client_deletion.h"
#include "clients/filer/filer_window.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/string_scrambler.h"
#include "datamodel/table_writers.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/variant/variant.h"
#include "platform/widgets/qt_text.h"
#include "shell/client_page_requests.h"
#include "tests/datamodel/year_database_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace clients::testing {

// `password` (plain text) as a filer's row stores it: scrambled under the
// hash of the filer's id.
inline std::string ScrambledPassword(std::string_view id, std::string_view password) {
    return datamodel::TEncrypt::EncryptWithKey(password, datamodel::HashPassword(id));
}

// Creates the filer tables of the year database: Client, CSID and
// ALEGROUP.
inline void CreateFilerTables() {
    const std::string_view db = datamodel::kCurrentYearDatabaseName;
    datamodel::CreateClientTable(db);
    datamodel::CreateCSIDTable(db);
    datamodel::CreateALEGroupTable(db);
}

// Sets the columns a stored filer of these tests has: Id, Name1, the
// telephone for questions and the tax year 2024 (on the record being
// appended to `clients`).
inline void WriteFiler(zod::TZODTable& clients, std::string_view id, std::string_view name,
                       std::string_view telephone = "555-1234") {
    clients.FieldByName("Id").SetAsString(std::string(id));
    clients.FieldByName("Name1").SetAsString(std::string(name));
    clients.FieldByName("TelephoneForQuestions").SetAsString(std::string(telephone));
    clients.FieldByName("TaxYear").SetAsString("2024");
}

// Sets InActive to `inactive`, and CorrectedReturns and CorporateApplies
// to false.
inline void WriteFilerFlags(zod::TZODTable& clients, bool inactive) {
    clients.FieldByName("InActive").SetAsBoolean(inactive);
    clients.FieldByName("CorrectedReturns").SetAsBoolean(false);
    clients.FieldByName("CorporateApplies").SetAsBoolean(false);
}

// The error box the window shows with `text`, answered OK.
inline void ExpectErrorBox(platform::ui::ScriptedDialogs& dialogs, std::string text) {
    dialogs.ExpectExactMessageBox(
        platform::ui::MessageDialog(platform::ui::DialogType::Error, std::move(text), platform::ui::DialogButtons::Ok),
        platform::ui::DialogResult::Ok);
}

// Shows `window` and makes it the active one, so that the focus moves as it
// does for a person.
inline void ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

// The master-password prompt answered from a queue the test fills: each
// prompt is counted and takes the next answer (nullopt: Cancel); a prompt
// with no answer left fails the test and is cancelled. The owner checks
// that no answer is left when the test ends.
class QueuedPasswordAnswers {
protected:
    PasswordPrompt QueuedPasswordPrompt() {
        return [this]() -> std::optional<std::string> {
            ++passwordPrompts_;
            if (passwordAnswers_.empty()) {
                ADD_FAILURE() << "unexpected password prompt";
                return std::nullopt;
            }
            std::optional<std::string> answer = passwordAnswers_.front();
            passwordAnswers_.pop_front();
            return answer;
        };
    }

    std::deque<std::optional<std::string>> passwordAnswers_;
    int passwordPrompts_ = 0;
};

class FilerWindowFixture : public datamodel::testing::YearDatabaseTest, protected QueuedPasswordAnswers {
protected:
    // The year database with the filer tables, empty.
    void SetUp() override {
        YearDatabaseTest::SetUp();
        CreateFilerTables();
    }
    // Closes the window, checks that every scripted prompt showed and every
    // password answer was taken, and drops the list.
    void TearDown() override {
        window_.reset();
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_TRUE(passwordAnswers_.empty()) << "password answers left";
        activation_.reset();
        YearDatabaseTest::TearDown();
    }

    // Stores a Client row for each of `rows` through a table component of
    // its own: `write(table, row)` sets the columns of the appended record.
    template <typename Rows, typename Write>
    void StoreFilers(const Rows& rows, Write write) {
        zod::TZODTable& clients = Table("Client");
        clients.Open();
        for (const auto& row : rows) {
            clients.Append();
            write(clients, row);
            clients.Post();
        }
        clients.Close();
    }

    // Opens the data module's Client, Csid and ALEGroup, as the program has
    // them open when the window is made.
    void OpenFilerTables() {
        dm_->Client().Open();
        dm_->Csid().Open();
        dm_->ALEGroup().Open();
    }
    // Makes the management window's Client list (the activation's, the user
    // CLERK), open in Id order.
    void MakeClientList() {
        activation_ = std::make_unique<ClientActivation>(
            ClientActivationServices{*dm_, program_, mainWindow_, dialogs_, [] { return std::string("CLERK"); }});
        activation_->Client().Open();
        activation_->Client().SetIndexName("CLIENT");
    }
    // Puts the list on the filer `id`, as a person selects it.
    void SelectFiler(std::string_view id) {
        EXPECT_TRUE(activation_->Client().FindKey(std::array{platform::Variant::FromString(std::string(id))}))
            << "no filer " << id;
    }

    // The window's services over the fixture: the page requests of
    // `requests_`, `activeForm_` as the active form window, the password
    // prompt answered from the queue; no help, sound, browser or notes.
    FilerWindowServices FilerServices() {
        return FilerWindowServices{
            .DataModule = *dm_,
            .Program = program_,
            .MainWindow = mainWindow_,
            .Dialogs = dialogs_,
            .ClientList = activation_->Client(),
            .PageRequests = &requests_,
            .ActiveFormIndex = [this] { return activeForm_; },
            .ShowHelp = {},
            .PlaySound = {},
            .AskPassword = QueuedPasswordPrompt(),
        };
    }
    // Makes `window_` over `services` in `mode`, not shown.
    TqlClient& MakeFiler(FilerWindowMode mode, FilerWindowServices services) {
        window_ = std::make_unique<TqlClient>(std::move(services));
        window_->SetMode(mode);
        return *window_;
    }

    // The prompts the window asks, each answered with `answer`.
    void ExpectBox(platform::ui::DialogType type, std::string text, platform::ui::DialogButtons buttons,
                   platform::ui::DialogResult answer) {
        dialogs_.ExpectExactMessageBox(platform::ui::MessageDialog(type, std::move(text), buttons), answer);
    }
    void ExpectError(std::string text) { ExpectErrorBox(dialogs_, std::move(text)); }
    void ExpectCorrectionQuestion(platform::ui::DialogResult answer) {
        ExpectBox(platform::ui::DialogType::Confirmation, "Are you creating a CORRECTION client?",
                  platform::ui::DialogButtons::YesNo, answer);
    }
    void ExpectCancelChanges(platform::ui::DialogResult answer = platform::ui::DialogResult::Yes) {
        ExpectBox(platform::ui::DialogType::Confirmation, "Changes have been made!\r\nOkay to cancel?",
                  platform::ui::DialogButtons::YesNo, answer);
    }

    // Types `text` at the end of `edit`.
    static void Type(QWidget& edit, std::string_view text) {
        edit.setFocus();
        QTest::keyClick(&edit, Qt::Key_End);
        QTest::keyClicks(&edit, platform::ui::ToQString(text));
    }
    // Replaces the text of `edit` as a person does: select all, type (an
    // empty text: Backspace).
    static void Retype(QWidget& edit, std::string_view text) {
        edit.setFocus();
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        if (text.empty())
            QTest::keyClick(&edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(&edit, platform::ui::ToQString(text));
    }
    // Leaves `edit` with Tab.
    static void Leave(QWidget& edit) {
        edit.setFocus();
        QTest::keyClick(&edit, Qt::Key_Tab);
    }
    // Clicks `button`, which must be enabled.
    static void Click(QAbstractButton& button) {
        ASSERT_TRUE(button.isEnabled()) << platform::ui::FromQString(button.text());
        QTest::mouseClick(&button, Qt::LeftButton);
    }

    // The `field` of each row of `tableName` whose `whereColumn` reads
    // `equals`, read anew, sorted.
    std::vector<std::string> Rows(const std::string& tableName, const std::string& whereColumn,
                                  const std::string& equals, const std::string& field) {
        zod::TZODTable& table = Table(tableName);
        table.Open();
        std::vector<std::string> values;
        for (table.First(); !table.Eof(); table.Next())
            if (table.FieldByName(whereColumn).AsString() == equals)
                values.push_back(table.FieldByName(field).AsString());
        table.Close();
        std::sort(values.begin(), values.end());
        return values;
    }
    // The stored `field` of the Client row `id`, read anew; nullopt when
    // there is no such row.
    std::optional<std::string> ClientValue(const std::string& id, const std::string& field) {
        const std::vector<std::string> values = Rows("Client", "Id", id, field);
        if (values.empty()) return std::nullopt;
        return values.front();
    }

    std::unique_ptr<ClientActivation> activation_;
    std::unique_ptr<TqlClient> window_;
    shell::ClientPageRequests requests_;
    int32_t activeForm_ = -1;
};

} // namespace clients::testing
