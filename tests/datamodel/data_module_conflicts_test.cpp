// Tests of the shared error handler of the data module's tables: a second
// user of the year database (another session of this process on the same
// file) locks, changes or deletes a filer row while the data module edits
// it; the codes no second user can produce here are handed to the handler
// directly. Lock waits run on a manual clock.
#include "datamodel/shared_table_events.h"
#include "engine/access/database_data_list.h"
#include "engine/access/session.h"
#include "platform/clock/clock.h"
#include "tests/datamodel/shared_tables_fixture.h"
#include "tests/support/hooked_dialogs.h"

#include <memory>
#include <optional>
#include <utility>

namespace datamodel::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

using qytest::HookedDialogs;

std::unique_ptr<platform::EDatabaseError> EngineError(int32_t code, std::string_view text) {
    return std::make_unique<zod::EZODEngineError>(code, text);
}

class SharedTableConflicts : public SharedTablesTest {
protected:
    void SetUp() override {
        // Before the year database is connected: its shared data takes the
        // clock when it is made.
        zod::DatabaseDataList().SetClock(&clock_);
        SharedTablesTest::SetUp();
        zod::TZODTable& client = dm_->Client();
        client.Open();
        AddRow(client, {{"Id", "C1"}, {"Name1", "FIRST"}});
        AddRow(client, {{"Id", "C2"}, {"Name1", "SECOND"}});
        client.First();

        otherSession_.SetSessionName("Other");
        otherDatabase_ = std::make_unique<zod::TZODDatabase>(&otherSession_);
        otherDatabase_->SetDatabaseName("OtherUser");
        otherDatabase_->SetDatabaseFileName(file_);
        otherDatabase_->MultiUser = true;
        otherDatabase_->SilentMode = true;
        otherDatabase_->Open();
        other_.SetSessionName("Other");
        other_.SetDatabaseName("OtherUser");
        other_.SetTableName("Client");
        other_.SetIndexName("CLIENT");
        other_.Open();
        other_.First();
        ASSERT_EQ(other_.FieldByName("Id").AsString(), "C1");
        mainWindow_.ClearCalls();
    }
    void TearDown() override {
        other_.Close();
        if (otherDatabase_) otherDatabase_->Close();
        SharedTablesTest::TearDown();
        zod::DatabaseDataList().SetClock(nullptr);
    }

    // The module's prompts go through the hook.
    TQLDMCollaborators Collaborators() override { return {program_, mainWindow_, hooked_, application_, {}, {}}; }

    void ExpectInformation(std::string_view text, DialogButtons buttons, DialogResult answer) {
        dialogs_.ExpectMessageBox(text, "Information", buttons, DialogIcon::Information, answer);
    }

    platform::ManualClock clock_;
    zod::TZODSession otherSession_;
    std::unique_ptr<zod::TZODDatabase> otherDatabase_;
    zod::TZODTable other_;
    HookedDialogs hooked_{dialogs_};
};

TEST_F(SharedTableConflicts, ARecordLockOffersRetryUntilTheUserCancels) {
    other_.Edit(); // the other user holds the lock
    ExpectInformation("Record is locked.", DialogButtons::RetryCancel, DialogResult::Retry);
    ExpectInformation("Record is locked.", DialogButtons::RetryCancel, DialogResult::Cancel);
    zod::TZODTable& client = dm_->Client();
    EXPECT_TRUE(Aborts([&] { client.Edit(); }));
    EXPECT_EQ(client.State(), platform::dsBrowse);
    EXPECT_EQ(mainWindow_.Calls(), (std::vector<std::string>{"SetBusyCursor(0)", "SetBusyCursor(0)"}));
    other_.Cancel();
}

TEST_F(SharedTableConflicts, ARetryAfterTheLockIsGoneEditsTheRecord) {
    other_.Edit();
    ExpectInformation("Record is locked.", DialogButtons::RetryCancel, DialogResult::Retry);
    hooked_.hook = [&] { other_.Cancel(); }; // the other user lets go meanwhile
    zod::TZODTable& client = dm_->Client();
    client.Edit();
    client.FieldByName("Name1").SetAsString("EDITED");
    client.Post();
    other_.Refresh();
    EXPECT_EQ(other_.FieldByName("Name1").AsString(), "EDITED");
}

TEST_F(SharedTableConflicts, AChangeOrDeletionByTheOtherUserIsShownAndRefreshed) {
    struct Case {
        const char* name;
        std::function<void(zod::TZODTable&)> otherDoes;
        const char* message;
        const char* idShownAfter;
        const char* nameShownAfter;
    };
    const Case cases[] = {
        {"changed",
         [](zod::TZODTable& table) {
             table.Edit();
             table.FieldByName("Name1").SetAsString("CHANGED");
             table.Post();
         },
         "This record was modified by another user.", "C1", "CHANGED"},
        {"deleted", [](zod::TZODTable& table) { table.Delete(); }, "This record was deleted by another user.", "C2",
         "SECOND"},
    };
    zod::TZODTable& client = dm_->Client();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.First();
        other_.First();
        ASSERT_EQ(client.FieldByName("Name1").AsString(), "FIRST");
        c.otherDoes(other_);
        ExpectInformation(c.message, DialogButtons::Ok, DialogResult::Ok);
        EXPECT_TRUE(Aborts([&] { client.Edit(); }));
        EXPECT_EQ(client.State(), platform::dsBrowse);
        EXPECT_EQ(client.FieldByName("Id").AsString(), c.idShownAfter);
        EXPECT_EQ(client.FieldByName("Name1").AsString(), c.nameShownAfter);
        // Back to the first state for the next case.
        if (client.Locate("Id", TextValue("C1"), 0)) {
            client.Edit();
            client.FieldByName("Name1").SetAsString("FIRST");
            client.Post();
        } else {
            AddRow(client, {{"Id", "C1"}, {"Name1", "FIRST"}});
        }
        other_.Refresh();
    }
}

// A refresh of a data set still editing the refused row posts it again
// first; that second failure comes back to the handler and is dropped
// without another message, and the row stays in edit mode.
TEST_F(SharedTableConflicts, TheRefreshAfterAConflictDuringEditingShowsNoSecondMessage) {
    zod::TZODTable& client = dm_->Client();
    client.First();
    client.Edit();
    client.FieldByName("Id").SetAsString("C2"); // cannot be posted: C2 exists
    ExpectInformation("This record was modified by another user.", DialogButtons::Ok, DialogResult::Ok);
    platform::TDataAction action = platform::daFail;
    const std::unique_ptr<platform::EDatabaseError> error = EngineError(zod::eecUpdateModified, "");
    client.OnPostError(client, *error, action); // the module's handler, with its guard
    EXPECT_EQ(action, platform::daAbort);
    EXPECT_EQ(client.State(), platform::dsEdit);
    client.Cancel();
    // The guard is off again: the next conflict is shown.
    ExpectInformation("This record was deleted by another user.", DialogButtons::Ok, DialogResult::Ok);
    client.OnPostError(client, *EngineError(zod::eecDeleteDeleted, ""), action);
}

// The codes a second user of this test cannot produce, and errors that are
// not the engine's: what the user sees and what becomes of the operation.
TEST_F(SharedTableConflicts, EveryOtherErrorIsShownAndDropsTheOperation) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<platform::EDatabaseError>()> error;
        DialogButtons buttons;
        DialogIcon icon;
        const char* caption;
        const char* text;
        DialogResult answer;
        platform::TDataAction action;
    };
    const Case cases[] = {
        {"table lock, retry", [] { return EngineError(zod::eecTableLocked, ""); }, DialogButtons::RetryCancel,
         DialogIcon::Information, "Information", "Table is locked.", DialogResult::Retry, platform::daRetry},
        {"table lock, cancel", [] { return EngineError(zod::eecTableLocked, ""); },
         DialogButtons::RetryCancel, DialogIcon::Information, "Information", "Table is locked.", DialogResult::Cancel,
         platform::daAbort},
        {"constraint", [] { return EngineError(zod::eecPrepareFailed, "Key violation"); }, DialogButtons::Ok,
         DialogIcon::Error, "Error", "Constraint violation: Already on file!", DialogResult::Ok, platform::daAbort},
        {"update refused", [] { return EngineError(zod::eecUpdateFailed, ""); }, DialogButtons::Ok,
         DialogIcon::Error, "Error", "Korvane Engine Error # -2 ", DialogResult::Ok, platform::daAbort},
        {"not the engine's", [] { return std::make_unique<platform::EDatabaseError>("Field 'Id' must have a value"); },
         DialogButtons::Ok, DialogIcon::Error, "Error", "Field 'Id' must have a value", DialogResult::Ok,
         platform::daAbort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<platform::EDatabaseError> error = c.error();
        std::string expected = c.text;
        if (const auto* engine = dynamic_cast<const zod::EZODEngineError*>(error.get());
            engine != nullptr && engine->ErrorCode() == zod::eecUpdateFailed)
            expected = engine->what(); // the engine's own text
        dialogs_.ExpectMessageBox(expected, c.caption, c.buttons, c.icon, c.answer);
        platform::TDataAction action = platform::daFail;
        bool refreshing = false;
        DataSetErrorHandler(dm_->Client(), *error, action, hooked_, mainWindow_, refreshing);
        EXPECT_EQ(action, c.action);
    }
}

} // namespace
} // namespace datamodel::testing
