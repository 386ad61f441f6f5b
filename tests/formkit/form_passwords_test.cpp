// Tests of the Security menu services of the form windows over a real year
// database: setting and clearing a client's 1099-NEC password, locking and
// unlocking the form, each with and without the client's master password
// (right, blank-padded, in another letter case, cancelled), what each does
// to the Client row, to the scrambled copy in the settings file and to the
// main window; the lock flags; a Client row another user holds; and the
// program's own password windows typed into as a person does.
#include "formkit/window/form_locking.h"
#include "formkit/window/form_password_prompts.h"
#include "formkit/window/form_passwords.h"

#include "datamodel/data_module.h"
#include "datamodel/string_scrambler.h"
#include "datamodel/table_writers.h"
#include "datamodel/tin_routines.h"
#include "engine/access/database.h"
#include "engine/access/database_data_list.h"
#include "engine/access/session.h"
#include "engine/access/table.h"
#include "formkit/window/form_window_context.h"
#include "platform/base/exception.h"
#include "platform/clock/clock.h"
#include "platform/settings/settings_store.h"
#include "platform/widgets/qt_text.h"
#include "shell/get_password_dialog.h"
#include "shell/password_dialog.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/support/other_user_table.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace formkit {
namespace form_passwords_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::ScriptedDialogs;

// The capital letter matters: the rows below show that "  Secret " is accepted because outer
// blanks are ignored, while "secret" is refused because case counts.
constexpr std::string_view kMasterPassword = "Secret";
// The label under which the scripted prompts stand for each window.
constexpr std::string_view kNewPasswordWindow = "TfmPasswordDlg";
// A label of its own for each window lets the script tell a request for a new password from one
// for the master password.
constexpr std::string_view kMasterPasswordWindow = "TfmGetPasswordDlg";

// One character for each form-type number, counted from zero: '1' is locked, '0' unlocked.
const std::string kUnlocked(64, '0');
// kUnlocked with 1099-NEC (form-type number 1) locked.
const std::string kNecLocked = "01" + std::string(62, '0');

// Scrambles a master password as the Client row holds it. The key is made from the client's id, so
// `id` must be that of the row it is stored in; under another id the check would not find the same
// password.
std::string ScrambledMaster(std::string_view id, std::string_view password) {
    return datamodel::TEncrypt::EncryptWithKey(password, datamodel::HashPassword(id));
}

// The copy the settings file holds for `id`'s 1099-NEC password, readable
// again with the form windows' key; none when there is none.
std::optional<std::string> CopyOnDisk(const std::string& settingsFile, std::string_view id,
                                      std::string_view formName = "1099-NEC") {
    // Opens a second store on the file rather than asking the fixture's own, so that only what was
    // really written to disk counts.
    platform::settings::SettingsStore store(settingsFile);
    // A missing key and a missing value both come back as no copy. A test that must tell them
    // apart asks KeyExists itself.
    const platform::settings::SettingsKey* key = store.OpenKey(FormPasswordCopyKey(id, formName));
    if (key == nullptr) return std::nullopt;
    const platform::settings::SettingsValue* value = key->FindValue(kFormPasswordCopyValue);
    if (value == nullptr) return std::nullopt;
    return datamodel::TEncrypt::DecryptWithKey(value->Text, datamodel::TEncrypt::kFormWindowKey);
}

// Numbers on both sides of the range, -1 and 34, give an empty column name just as the two
// summaries, 30 and 31, do.
TEST(FormPasswordColumns, EachFormWindowHasItsColumnAndTheSummariesNone) {
    struct Case {
        int32_t formType;
        std::string_view column;
    };
    const Case cases[] = {{0, "PasswordA"},    {1, "PasswordNE"},  {2, "Password1"},    {13, "Password9"},
                          {17, "Password3"},   {27, "PasswordW2"}, {28, "PasswordW2C"}, {29, "PasswordW"},
                          {30, ""},            {31, ""},           {32, "Password5BM"}, {33, "Password5CM"},
                          {-1, ""},            {34, ""}};
    for (const Case& c : cases) EXPECT_EQ(FormPasswordColumn(c.formType), c.column) << c.formType;
    // The client id and the form name are separate levels of the key, so each form of each client
    // has its own copy to write and delete.
    EXPECT_EQ(FormPasswordCopyKey("ACME", "W-2C"), "QUILLORY\\ZIR\\RA2024\\ACME\\W-2C");
}

// The form-type number is the index of the character replaced, and the others stay. Number 33 in a
// text of 64 gives 33 zeros, a one and 30 zeros; in "0000" number 3 is still the last character
// and is replaced, not appended.
TEST(LockedFormsText, TheFormsFlagIsReplacedOrAppended) {
    struct Case {
        std::string lockedForms;
        int32_t formType;
        bool locked;
        std::string result;
    };
    const Case cases[] = {
        {kUnlocked, 1, true, kNecLocked},
        {kNecLocked, 1, false, kUnlocked},
        {kUnlocked, 33, true, std::string(33, '0') + "1" + std::string(30, '0')},
        {"1111", 0, false, "0111"},
        {"0000", 3, true, "0001"},
        // A shorter text gets the flag at its end.
        {"00", 5, true, "001"},
        {"", 1, false, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LockedFormsWith(c.lockedForms, c.formType, c.locked), c.result)
            << '"' << c.lockedForms << "\" " << c.formType;
}

// Sets up a year database with two clients, ACME without a master password and LOCKED with one,
// and the window of form 1099-NEC. Password questions and message boxes are scripted: a test first
// queues what it expects, then runs the command, and TearDown checks that the whole queue was
// used.
class FormSecurityTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        // Lock waits of the engine run on the manual clock.
        zod::DatabaseDataList().SetClock(&clock_);
        // The base fixture has to run first, because the Client table is created in its database
        // and opened through its data module.
        YearDatabaseTest::SetUp();
        datamodel::CreateClientTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& clients = dm_->Client();
        clients.Open();
        // Both rows start with all forms unlocked and no 1099-NEC password, and differ in the
        // master password alone.
        for (const std::string_view id : {"ACME", "LOCKED"}) {
            clients.Append();
            clients.FieldByName("Id").SetAsString(std::string(id));
            clients.FieldByName("Name1").SetAsString("Name of " + std::string(id));
            clients.FieldByName("LockedForms").SetAsString(kUnlocked);
            if (id == "LOCKED") clients.FieldByName("Password").SetAsString(ScrambledMaster(id, kMasterPassword));
            clients.Post();
        }
        context_ = std::make_unique<FormWindowContext>(*dm_, program_, mainWindow_, dialogs_, settings_);
        // The number and the name must belong together: the number picks the password column and
        // the lock flag, the name goes into the settings key and the window texts.
        context_->FormType = 1;
        context_->FormName = "1099-NEC";
        context_->Caption = "1099-NEC";
        // FormLocking is built on this object, since locking asks for the master password too, so
        // it has to exist first.
        passwords_ = std::make_unique<FormPasswords>(*context_, ScriptedPrompts());
        locking_ = std::make_unique<FormLocking>(*context_, *passwords_);
    }
    void TearDown() override {
        // Wrapped so that an exception about unused script entries becomes a test failure and the
        // cleanup below still runs.
        EXPECT_NO_THROW(dialogs_.Verify());
        // Taken down in the reverse order of SetUp, because each object was given a reference to
        // the one released after it.
        locking_.reset();
        passwords_.reset();
        context_.reset();
        YearDatabaseTest::TearDown();
        // The engine's data list outlives the fixture, so it must let go of `clock_` before that
        // member is destroyed.
        zod::DatabaseDataList().SetClock(nullptr);
    }

    // The prompts as scripted password prompts, labelled by their window.
    FormPasswordPrompts ScriptedPrompts() {
        // The first prompt asks for a new password and has no group caption; the second asks for
        // the master password and passes its group caption on, which is where the client's id
        // appears.
        return {[this](std::string_view caption) {
                    return dialogs_.AskPassword({std::string(caption), "", std::string(kNewPasswordWindow)});
                },
                [this](std::string_view caption, std::string_view groupCaption) {
                    return dialogs_.AskPassword(
                        {std::string(caption), std::string(groupCaption), std::string(kMasterPasswordWindow)});
                }};
    }

    // Puts the data module's Client table on `id` and makes it the
    // window's and the run's client.
    void UseClient(const std::string& id) {
        // Leaves the cursor on the row found. The password and lock commands work on this current
        // row, so a test calls this before them.
        zod::TZODTable& clients = dm_->Client();
        for (clients.First(); !clients.Eof(); clients.Next())
            if (clients.FieldByName("Id").AsString() == id) break;
        // Ends only this helper, not the calling test; the ids below then stay as they were.
        ASSERT_FALSE(clients.Eof()) << id;
        context_->ClientId = id;
        // Kept apart from the window's client because the copy in the settings file depends on it:
        // with no active client none is written.
        program_.ActiveClientID = id;
    }

    // Sets fields of the current client row.
    void SetClientFields(const std::vector<std::pair<std::string, std::string>>& values) {
        zod::TZODTable& clients = dm_->Client();
        // Works on the row UseClient selected. The fields are posted together, and the table is
        // back in browse state afterwards.
        clients.Edit();
        for (const auto& [field, value] : values) clients.FieldByName(field).SetAsString(value);
        clients.Post();
    }

    // The current client's `field` as stored, read through a table of its
    // own.
    std::string StoredClientField(const std::string& field) {
        // A separate table sees only posted data, so a change still waiting in the data module's
        // edit buffer can't pass as stored. It also leaves the cursor of the data module's table
        // alone, which the tests check.
        zod::TZODTable& clients = Table("Client");
        clients.Open();
        std::string value;
        for (clients.First(); !clients.Eof(); clients.Next())
            if (clients.FieldByName("Id").AsString() == context_->ClientId)
                value = clients.FieldByName(field).AsString();
        clients.Close();
        return value;
    }

    // A copy of `password` in the settings file, as Set Password writes it.
    void SeedCopy(std::string_view id, std::string_view password, std::string_view formName = "1099-NEC") {
        settings_.CreateKey(FormPasswordCopyKey(id, formName))
            .SetValue(kFormPasswordCopyValue,
                      platform::settings::SettingsValue::OfString(
                          datamodel::TEncrypt::EncryptWithKey(password, datamodel::TEncrypt::kFormWindowKey)));
        // CopyOnDisk and the tests read the file through a store of their own, so the seeded value
        // has to be on disk.
        settings_.Flush();
    }

    void ExpectBox(std::string_view text, std::string_view caption, DialogButtons buttons, DialogIcon icon,
                   DialogResult answer) {
        dialogs_.ExpectMessageBox(text, caption, buttons, icon, answer);
    }
    void ExpectInformation(std::string_view text) {
        ExpectBox(text, "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    }
    // The answer decides the rest of the script: after Yes a message about the cleared password
    // follows, after No nothing does.
    void ExpectConfirmClear(DialogResult answer) {
        ExpectBox("Okay to clear this client's 1099-NEC password?", "Confirm", DialogButtons::YesNo,
                  DialogIcon::Question, answer);
    }
    // No value in `typed` stands for a cancelled prompt. The group caption has a blank at each
    // end, which is part of the text compared.
    void ExpectMasterPrompt(std::string_view caption, std::string_view clientId, std::optional<std::string> typed) {
        dialogs_.ExpectPassword(caption, " " + std::string(clientId) + ": Master Password Required ",
                                kMasterPasswordWindow, std::move(typed));
    }
    void ExpectAccessDenied() {
        ExpectBox("Access denied!", "Incorrect Master Password", DialogButtons::Ok, DialogIcon::Error,
                  DialogResult::Ok);
    }

    platform::ManualClock clock_;
    // Must stay above `settings_`, which is opened with this path: members are initialised in the
    // order they are declared.
    std::string settingsFile_ = folder_.File("settings.qys");
    platform::settings::SettingsStore settings_{settingsFile_};
    std::unique_ptr<FormWindowContext> context_;
    std::unique_ptr<FormPasswords> passwords_;
    std::unique_ptr<FormLocking> locking_;
};

// The main window's calls of a command that changed the Client row.
const std::vector<std::string> kBracketCalls = {"SetBusyCursor(1)", "StopMessageTimer", "StartMessageTimer",
                                                "SetBusyCursor(0)"};

// Runs the rows one after another on the same two clients. Each starts from the password "Before"
// in both the row and the settings file, so "Before" afterwards means untouched, and an empty text
// or no copy means cleared.
TEST_F(FormSecurityTest, EachSecurityCommandChangesTheClientAsAnswered) {
    enum class Action { Set, Clear, Lock, Unlock };
    struct Case {
        const char* name;
        std::string client;
        Action action;
        // Unlock rows start from kNecLocked, the others from kUnlocked, so a successful lock or
        // unlock has something to change and a refused one can be seen to leave it.
        std::string locksBefore;
        // The prompts and their answers.
        std::function<void()> script;
        // Afterwards: the 1099-NEC password column, LockedForms, the copy in
        // the settings file, and the main window's calls.
        std::string password;
        std::string locks;
        // No value means that the file holds no copy. Only Set and Clear touch it; lock and unlock
        // leave "Before".
        std::optional<std::string> copy;
        std::vector<std::string> mainWindowCalls;
    };
    // Expected of commands that are refused or cancelled, and also of a successful lock or unlock,
    // which changes the row without the busy cursor or the message timer.
    const std::vector<std::string> none;
    const Case cases[] = {
        {"set", "ACME", Action::Set, kUnlocked,
         [&] {
             dialogs_.ExpectPassword("Security for Form 1099-NEC", "", kNewPasswordWindow, "Opensesame");
             ExpectInformation("Password has been updated.");
         },
         "Opensesame", kUnlocked, "Opensesame", kBracketCalls},
        {"set, cancelled", "ACME", Action::Set, kUnlocked,
         [&] { dialogs_.ExpectPassword("Security for Form 1099-NEC", "", kNewPasswordWindow, std::nullopt); },
         "Before", kUnlocked, "Before", none},
        {"clear without a master password", "ACME", Action::Clear, kUnlocked,
         [&] {
             ExpectConfirmClear(DialogResult::Yes);
             ExpectInformation("Password has been successfully cleared.");
         },
         "", kUnlocked, std::nullopt, kBracketCalls},
        {"clear, answered No", "ACME", Action::Clear, kUnlocked, [&] { ExpectConfirmClear(DialogResult::No); },
         "Before", kUnlocked, "Before", none},
        {"clear with the master password in blanks", "LOCKED", Action::Clear, kUnlocked,
         [&] {
             ExpectMasterPrompt("1099-NEC: Clear Password", "LOCKED", "  Secret ");
             ExpectConfirmClear(DialogResult::Yes);
             ExpectInformation("Password has been successfully cleared.");
         },
         "", kUnlocked, std::nullopt, kBracketCalls},
        {"clear with the master password in another case", "LOCKED", Action::Clear, kUnlocked,
         [&] {
             ExpectMasterPrompt("1099-NEC: Clear Password", "LOCKED", "secret");
             ExpectAccessDenied();
         },
         "Before", kUnlocked, "Before", none},
        {"clear, master password cancelled", "LOCKED", Action::Clear, kUnlocked,
         [&] { ExpectMasterPrompt("1099-NEC: Clear Password", "LOCKED", std::nullopt); }, "Before", kUnlocked,
         "Before", none},
        {"lock without a master password", "ACME", Action::Lock, kUnlocked, [] {}, "Before", kNecLocked, "Before",
         none},
        {"unlock without a master password", "ACME", Action::Unlock, kNecLocked, [] {}, "Before", kUnlocked,
         "Before", none},
        {"lock with the master password", "LOCKED", Action::Lock, kUnlocked,
         [&] { ExpectMasterPrompt("Lock Form 1099-NEC", "LOCKED", "Secret"); }, "Before", kNecLocked, "Before",
         none},
        {"unlock with the master password", "LOCKED", Action::Unlock, kNecLocked,
         [&] { ExpectMasterPrompt("Unlock Form 1099-NEC", "LOCKED", "Secret"); }, "Before", kUnlocked, "Before",
         none},
        {"unlock with a wrong master password", "LOCKED", Action::Unlock, kNecLocked,
         [&] {
             ExpectMasterPrompt("Unlock Form 1099-NEC", "LOCKED", "Secrets");
             ExpectAccessDenied();
         },
         "Before", kNecLocked, "Before", none},
        {"lock, master password cancelled", "LOCKED", Action::Lock, kUnlocked,
         [&] { ExpectMasterPrompt("Lock Form 1099-NEC", "LOCKED", std::nullopt); }, "Before", kUnlocked, "Before",
         none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseClient(c.client);
        // Undoes what the row before did; without it, a Clear that changes nothing would pass
        // after an earlier Clear.
        SetClientFields({{"PasswordNE", "Before"}, {"LockedForms", c.locksBefore}});
        // Needed for each row, because a successful Clear deletes the copy.
        SeedCopy(c.client, "Before");
        // Drops calls left from the previous row, since the list is compared as a whole.
        mainWindow_.ClearCalls();
        c.script();

        switch (c.action) {
        case Action::Set: passwords_->SetFormPassword(); break;
        case Action::Clear: passwords_->ClearFormPassword(); break;
        // The argument means unlock: false locks the form, true unlocks it.
        case Action::Lock: locking_->LockForm(false); break;
        case Action::Unlock: locking_->LockForm(true); break;
        }

        // Checked for each row, so that a prompt that never came is reported under the name of its
        // own case.
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(StoredClientField("PasswordNE"), c.password);
        EXPECT_EQ(StoredClientField("LockedForms"), c.locks);
        EXPECT_EQ(CopyOnDisk(settingsFile_, c.client), c.copy);
        EXPECT_EQ(mainWindow_.Calls(), c.mainWindowCalls);
        // The command must finish its edit and leave the cursor on the same client, or whatever
        // the window does next would act on another row.
        EXPECT_EQ(dm_->Client().State(), platform::dsBrowse);
        EXPECT_EQ(dm_->Client().FieldByName("Id").AsString(), c.client);
    }
}

TEST_F(FormSecurityTest, ClearingAFormPasswordDeletesItsScrambledCopy) {
    UseClient("ACME");
    // A copy for a second form of the same client, to show that clearing removes one form's key
    // and not the client's whole branch.
    SeedCopy("ACME", "Misc", "1099-MISC");
    dialogs_.ExpectPassword("Security for Form 1099-NEC", "", kNewPasswordWindow, "Opensesame");
    ExpectInformation("Password has been updated.");
    passwords_->SetFormPassword();
    // Makes sure there is a copy to delete; otherwise the checks at the end would hold even if
    // Clear did nothing to the file.
    ASSERT_EQ(CopyOnDisk(settingsFile_, "ACME"), "Opensesame");

    ExpectConfirmClear(DialogResult::Yes);
    ExpectInformation("Password has been successfully cleared.");
    passwords_->ClearFormPassword();

    // Neither the value nor its key is left; another form's copy stays.
    platform::settings::SettingsStore reread(settingsFile_);
    EXPECT_FALSE(reread.KeyExists(FormPasswordCopyKey("ACME", "1099-NEC")));
    EXPECT_EQ(CopyOnDisk(settingsFile_, "ACME", "1099-MISC"), "Misc");
    EXPECT_EQ(StoredClientField("PasswordNE"), "");
}

TEST_F(FormSecurityTest, WithoutAnActiveClientThePasswordIsStoredWithoutACopy) {
    UseClient("ACME");
    // Only the run's client is emptied. The window's ClientId stays, so StoredClientField can
    // still find the row.
    program_.ActiveClientID.clear();
    dialogs_.ExpectPassword("Security for Form 1099-NEC", "", kNewPasswordWindow, "Opensesame");
    ExpectInformation("Password has been updated.");
    passwords_->SetFormPassword();
    EXPECT_EQ(StoredClientField("PasswordNE"), "Opensesame");
    platform::settings::SettingsStore reread(settingsFile_);
    // Asks for the top of the branch, which catches a copy written under an empty client id as
    // well.
    EXPECT_FALSE(reread.KeyExists("QUILLORY\\ZIR"));
}

TEST_F(FormSecurityTest, OnlyTheLockedFormReadsAsLocked) {
    UseClient("ACME");
    locking_->LockForm(false);
    struct Case {
        std::string_view formName;
        bool locked;
    };
    // Names are compared with their letter case, so "1099-nec" is not the locked form, and a name
    // that belongs to no form reads as unlocked.
    const Case cases[] = {{"1099-NEC", true}, {"1099-MISC", false}, {"1099-nec", false}, {"NOPE", false}};
    for (const Case& c : cases) EXPECT_EQ(locking_->IsFormLocked(c.formName), c.locked) << c.formName;

    // The window's flag follows its form-type number.
    context_->FormType = 33;
    // FormName still says 1099-NEC, yet the flag set is that of 1095-C, number 33: the lock
    // follows FormType alone. The flag set earlier for number 1 is kept.
    locking_->LockForm(false);
    EXPECT_TRUE(locking_->IsFormLocked("1095-C"));
    EXPECT_TRUE(locking_->IsFormLocked("1099-NEC"));

    // A Client table that cannot be read says unlocked.
    dm_->Client().Close();
    // The 1099-NEC flag is still set in the row, so false here comes from the closed table.
    EXPECT_FALSE(locking_->IsFormLocked("1099-NEC"));
}

TEST_F(FormSecurityTest, AClientRowAnotherUserHoldsIsLeftAsItWas) {
    UseClient("ACME");
    zod::testing::OtherUserTable other(file_, "Client", {}, "CLIENT");
    // The edit below holds whatever row the other user's table stands on, so it has to be the
    // client under test.
    ASSERT_EQ(other->FieldByName("Id").AsString(), "ACME");
    other->Edit();

    // The Client table's error handler offers to retry; Cancel gives up.
    dialogs_.ExpectPassword("Security for Form 1099-NEC", "", kNewPasswordWindow, "Opensesame");
    ExpectBox("Record is locked.", "Information", DialogButtons::RetryCancel, DialogIcon::Information,
              DialogResult::Cancel);
    // The new password is accepted first and the row lock fails afterwards, so the command ends in
    // the exception and never reaches its "Password has been updated." message.
    EXPECT_THROW(passwords_->SetFormPassword(), platform::EAbort);
    // The timer and the cursor must be restored although the command threw; otherwise the main
    // window would stay busy after a record lock.
    EXPECT_TRUE(mainWindow_.TimerRunning());
    EXPECT_FALSE(mainWindow_.BusyCursor());

    ExpectBox("Record is locked.", "Information", DialogButtons::RetryCancel, DialogIcon::Information,
              DialogResult::Cancel);
    // ACME has no master password, so locking goes straight to the row and only the record message
    // is scripted.
    EXPECT_THROW(locking_->LockForm(false), platform::EAbort);

    // Giving up has to cancel the edit as well, or the table would be left in the middle of a
    // change.
    EXPECT_EQ(dm_->Client().State(), platform::dsBrowse);
    other.LetGo();
    EXPECT_EQ(StoredClientField("PasswordNE"), "");
    EXPECT_EQ(StoredClientField("LockedForms"), kUnlocked);
    // The copy must not be written when the row could not be, or the settings file would hold a
    // password the client doesn't have.
    EXPECT_FALSE(CopyOnDisk(settingsFile_, "ACME").has_value());
}

TEST_F(FormSecurityTest, TheProgramsPasswordWindowsAreTypedInto) {
    // Replaces the scripted prompts with the program's real windows. Message boxes still go
    // through the scripted dialogs.
    passwords_ = std::make_unique<FormPasswords>(*context_, FormPasswordDialogPrompts(mainWindow_, dialogs_, nullptr));
    // Has to follow at once: the old FormLocking was built on the FormPasswords object the line
    // above has just destroyed.
    locking_ = std::make_unique<FormLocking>(*context_, *passwords_);
    UseClient("LOCKED");

    // Set Password: the new password twice in the password window.
    std::string caption;
    // Registered before the command, because a modal window doesn't return until it is closed and
    // the test couldn't act in between.
    qytest::AnswerNextModal([&caption](QWidget* modal) {
        auto* window = dynamic_cast<shell::TfmPasswordDlg*>(modal);
        if (window == nullptr) {
            ADD_FAILURE() << "not the password window";
            // A window of the wrong type is closed as well as reported; left open, it would keep
            // the command waiting.
            modal->close();
            return;
        }
        caption = platform::ui::FromQString(window->windowTitle());
        QTest::keyClicks(window->Password(), QStringLiteral("Opensesame"));
        // The window asks for the new password twice, and both fields get the same text before OK.
        QTest::keyClicks(window->Verify(), QStringLiteral("Opensesame"));
        QTest::mouseClick(window->OKBtn(), Qt::LeftButton);
    });
    ExpectInformation("Password has been updated.");
    passwords_->SetFormPassword();
    EXPECT_EQ(caption, "Security for Form 1099-NEC");
    EXPECT_EQ(StoredClientField("PasswordNE"), "Opensesame");

    // Lock: the master password in the password prompt.
    std::string groupCaption;
    // LOCKED has a master password, so locking opens the prompt. Its title and group caption are
    // kept and compared after the command has returned.
    qytest::AnswerNextModal([&caption, &groupCaption](QWidget* modal) {
        auto* window = dynamic_cast<shell::TfmGetPasswordDlg*>(modal);
        if (window == nullptr) {
            ADD_FAILURE() << "not the password prompt";
            modal->close();
            return;
        }
        caption = platform::ui::FromQString(window->windowTitle());
        groupCaption = platform::ui::FromQString(window->GroupBox1()->title());
        QTest::keyClicks(window->Password(), QStringLiteral("Secret"));
        QTest::mouseClick(window->OKBtn(), Qt::LeftButton);
    });
    // No message box is scripted, since a correct master password locks the form without a further
    // question.
    locking_->LockForm(false);
    EXPECT_EQ(caption, "Lock Form 1099-NEC");
    EXPECT_EQ(groupCaption, " LOCKED: Master Password Required ");
    EXPECT_EQ(StoredClientField("LockedForms"), kNecLocked);

    // Clear Password, the prompt cancelled: nothing changes.
    qytest::AnswerNextModal([](QWidget* modal) {
        auto* window = dynamic_cast<shell::TfmGetPasswordDlg*>(modal);
        if (window == nullptr) {
            ADD_FAILURE() << "not the password prompt";
            modal->close();
            return;
        }
        // Cancel ends the command at the prompt, so the question whether to clear is not scripted.
        QTest::mouseClick(window->CancelBtn(), Qt::LeftButton);
    });
    passwords_->ClearFormPassword();
    // Still the password typed in the first step, which shows that the cancelled clear did not
    // reach the row.
    EXPECT_EQ(StoredClientField("PasswordNE"), "Opensesame");
}

} // namespace
} // namespace form_passwords_test
} // namespace formkit
