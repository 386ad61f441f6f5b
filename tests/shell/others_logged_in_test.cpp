// Tests of the "other users logged in" error: its exact text, and that it
// reaches the user as an error of the command (shown by the message loop's
// guard), unlike the silent abort.
#include "shell/others_logged_in.h"

#include "platform/base/exception.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {
namespace {

TEST(OthersLoggedInTest, MessageNamesTheActionAndTheWayOut) {
    const std::string expected = "Unable to restore the database right now!\r\n"
                                 "There are other users currently logged in.\r\n"
                                 "Have all users exit Quillory and try again.\r\n"
                                 "\r\n"
                                 "See \"Logged Users\" on the \"Module\" menu";
    EXPECT_EQ(OthersLoggedInMessage("restore the database"), expected);
    try {
        RaiseOthersLoggedIn("restore the database");
        ADD_FAILURE() << "nothing raised";
    } catch (const platform::EAbort&) {
        ADD_FAILURE() << "raised the silent abort";
    } catch (const platform::Exception& error) {
        EXPECT_EQ(error.Message(), expected);
    }
}

// A menu command that raises it: the guard every command runs under shows
// the message in the error dialog, once.
TEST(OthersLoggedInTest, ACommandRaisingItShowsTheMessage) {
    platform::ui::ScriptedDialogs dialogs;
    dialogs.ExpectExactMessageBox(
        platform::ui::MessageDialog(platform::ui::DialogType::Error, OthersLoggedInMessage("reallocate"),
                                    platform::ui::DialogButtons::Ok),
        platform::ui::DialogResult::Ok);
    bool after = false;
    platform::ui::RunGuarded(dialogs, [&after] {
        RaiseOthersLoggedIn("reallocate");
        after = true;
    });
    EXPECT_FALSE(after);
    EXPECT_NO_THROW(dialogs.Verify());
}

// The sessions found are named between the line that says others are in
// and the way out: user and machine, or the user alone when its run left
// no presence file.
TEST(OthersLoggedInTest, MessageNamesTheUsersAndMachinesFound) {
    struct Case {
        const char* name;
        std::vector<datamodel::SessionPresenceOwner> others;
        std::string names;
    };
    const std::vector<Case> cases = {
        {"none named", {}, ""},
        {"one with its machine", {{"ALICE", "DESK-2"}}, "    ALICE on DESK-2\r\n"},
        {"one without a machine", {{"BOB", ""}}, "    BOB (machine not known)\r\n"},
        {"two", {{"ALICE", "DESK-2"}, {"ALICE", "DESK-3"}}, "    ALICE on DESK-2\r\n    ALICE on DESK-3\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected = "Unable to Backup or Restore right now!\r\n"
                                     "There are other users currently logged in.\r\n" +
                                     c.names +
                                     "Have all users exit Quillory and try again.\r\n"
                                     "\r\n"
                                     "See \"Logged Users\" on the \"Module\" menu";
        EXPECT_EQ(OthersLoggedInMessage("Backup or Restore", c.others), expected);
        try {
            RaiseOthersLoggedIn("Backup or Restore", c.others);
            ADD_FAILURE() << "nothing raised";
        } catch (const platform::Exception& error) {
            EXPECT_EQ(error.Message(), expected);
        }
    }
}

} // namespace
} // namespace shell
