// The form window's answer to other users of its return table: a second
// session of the year database (another user on the same file) locks,
// changes or deletes a return while the user types into the 1099-NEC
// window; the window's messages carry its caption, a lock may be retried,
// a deleted record reopens the table and a changed one is shown as it is
// now. The codes no second user can produce here are handed to the handler
// directly. Lock waits run on the fixture's manual clock.
#include "tests/formkit/tax_child_fixture.h"
#include "tests/support/hooked_dialogs.h"
#include "tests/support/other_user_table.h"

#include "engine/access/database.h"
#include "engine/access/engine_error.h"
#include "engine/access/session.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include <filesystem>

#include <utility>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr const char* kCaption = "1099-NEC - ACME";

using qytest::HookedDialogs;

class TaxChildErrorsTest : public TaxChildTest {
protected:
    // The window over ALPHA and BRAVO, standing on ALPHA, and the other
    // user's session on the same table, standing on ALPHA too.
    TTaxChild& StartWithOtherUser() {
        Start();
        dialogsInUse_ = &hooked_;
        form_ = Open(kFormNEC);
        if (form_ == nullptr) throw std::logic_error("no 1099-NEC window");
        AddReturn(*form_, "ALPHA", "10.00");
        AddReturn(*form_, "BRAVO", "20.00");
        form_->GetDataSet().First();
        otherUser_ = std::make_unique<zod::testing::OtherUserTable>(DefaultDatabase(), "T0NEACME",
                                                                    datamodel::kCurrentYearPassword);
        other_ = &otherUser_->Table();
        EXPECT_EQ(other_->FieldByName("Name1").AsString(), "ALPHA");
        return *form_;
    }
    void TearDown() override {
        otherUser_.reset();
        dialogsInUse_ = &dialogs_;
        TaxChildTest::TearDown();
    }

    void ExpectInformation(std::string_view text, DialogButtons buttons, DialogResult answer) {
        dialogs_.ExpectMessageBox(text, kCaption, buttons, DialogIcon::Information, answer);
    }

    // The user types `text` at the end of the name box.
    void TypeIntoName(const QString& text) {
        QWidget* name = form_->EditorOf("Name1");
        name->setFocus();
        // The caret to the end without the End key, which in browse state
        // moves to the last return.
        qobject_cast<QLineEdit*>(name)->end(false);
        QTest::keyClicks(name, text);
    }

    TTaxChild* form_ = nullptr;
    std::unique_ptr<zod::testing::OtherUserTable> otherUser_;
    zod::TZODTable* other_ = nullptr;
    HookedDialogs hooked_{dialogs_};
};

TEST_F(TaxChildErrorsTest, ALockedRecordOffersRetryUntilTheUserCancels) {
    TTaxChild& form = StartWithOtherUser();
    other_->Edit(); // the other user holds the record
    ExpectInformation("Record is locked.", DialogButtons::RetryCancel, DialogResult::Retry);
    ExpectInformation("Record is locked.", DialogButtons::RetryCancel, DialogResult::Cancel);
    TypeIntoName(QStringLiteral("X"));
    EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    EXPECT_EQ(form.GetDataSet().FieldByName("Name1").AsString(), "ALPHA");
    other_->Cancel();
}

// Retry after the other user let go edits the record; the key typed before
// the refusal is not kept, the next one is.
TEST_F(TaxChildErrorsTest, ARetryAfterTheLockIsGoneEditsTheRecord) {
    TTaxChild& form = StartWithOtherUser();
    other_->Edit();
    ExpectInformation("Record is locked.", DialogButtons::RetryCancel, DialogResult::Retry);
    hooked_.hook = [&] { other_->Cancel(); }; // the other user lets go meanwhile
    TypeIntoName(QStringLiteral("X"));
    EXPECT_EQ(form.GetDataSet().State(), platform::dsEdit);
    EXPECT_EQ(qobject_cast<QLineEdit*>(form.EditorOf("Name1"))->text().toStdString(), "ALPHA");
    TypeIntoName(QStringLiteral("Y"));
    QTest::mouseClick(&Button("sbFirst"), Qt::LeftButton); // leaving the record posts it
    other_->Refresh();
    EXPECT_EQ(other_->FieldByName("Name1").AsString(), "ALPHAY");
}

TEST_F(TaxChildErrorsTest, AChangedRecordIsShownAsItIsNowAndADeletedOneReopensTheTable) {
    struct Case {
        const char* name;
        std::function<void(zod::TZODTable&)> otherDoes;
        const char* message;
        int recordsAfter;
        const char* nameShownAfter;
    };
    const Case cases[] = {
        {"changed",
         [](zod::TZODTable& table) {
             table.Edit();
             table.FieldByName("Name1").SetAsString("CHANGED");
             table.Post();
         },
         "This record was modified by another user.", 2, "CHANGED"},
        {"deleted", [](zod::TZODTable& table) { table.Delete(); }, "This record was deleted by another user.", 1,
         "BRAVO"},
    };
    TTaxChild& form = StartWithOtherUser();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.GetDataSet().First();
        other_->Refresh();
        other_->First();
        c.otherDoes(*other_);
        ExpectInformation(c.message, DialogButtons::Ok, DialogResult::Ok);
        TypeIntoName(QStringLiteral("X"));
        platform::TDataSet& returns = form.GetDataSet();
        EXPECT_TRUE(returns.Active());
        EXPECT_EQ(returns.State(), platform::dsBrowse);
        EXPECT_EQ(form.RecordCount(), c.recordsAfter);
        EXPECT_EQ(returns.FieldByName("Name1").AsString(), c.nameShownAfter);
        EXPECT_EQ(qobject_cast<QLineEdit*>(form.EditorOf("Name1"))->text().toStdString(), c.nameShownAfter);
    }
    // After the reopen the amount boxes still take typed amounts.
    program_.PrefImpliedDecimal = true;
    QWidget* amount = form.EditorOf("Nonemployee");
    amount->setFocus();
    qobject_cast<QLineEdit*>(amount)->selectAll();
    QTest::keyClicks(amount, QStringLiteral("12345"));
    form.GetDataSet().Post();
    EXPECT_EQ(form.GetDataSet().FieldByName("Nonemployee").AsCurrency(), 1234500);
}

// The codes a second user of this test cannot produce, and errors that are
// not the engine's: what the user sees and what becomes of the operation.
TEST_F(TaxChildErrorsTest, EveryOtherErrorIsShownAndDropsTheOperation) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<platform::EDatabaseError>()> error;
        DialogButtons buttons;
        DialogIcon icon;
        std::string caption;
        std::string text;
        DialogResult answer;
        platform::TDataAction action;
    };
    auto engine = [](int32_t code, std::string_view text) {
        return [code, text] { return std::make_unique<zod::EZODEngineError>(code, text); };
    };
    const Case cases[] = {
        {"table lock, retry", engine(zod::eecTableLocked, ""), DialogButtons::RetryCancel, DialogIcon::Information,
         kCaption, "Table is locked.", DialogResult::Retry, platform::daRetry},
        {"table lock, cancel", engine(zod::eecTableLocked, ""), DialogButtons::RetryCancel, DialogIcon::Information,
         kCaption, "Table is locked.", DialogResult::Cancel, platform::daAbort},
        {"record lock, retry", engine(zod::eecRecordLocked, ""), DialogButtons::RetryCancel, DialogIcon::Information,
         kCaption, "Record is locked.", DialogResult::Retry, platform::daRetry},
        {"a duplicate ID is told in the system's words with what to do",
         engine(zod::eecPrepareFailed, "Primary Key constraint 'IX_DEFAULT' violated. Duplicate found."),
         DialogButtons::Ok, DialogIcon::Error, "Error",
         "The return could not be saved: the ID the database gave it is already used by another return, so the "
         "table's record counter is behind its returns. Nothing was stored; your entries are still in the "
         "window.\r\n\r\nPress Cancel (Esc), make a backup and restore it (Module > Backup/Restore), which sets "
         "the record counters right, then enter the return again.",
         DialogResult::Ok, platform::daAbort},
        {"insert refused", engine(zod::eecAddFailed, ""), DialogButtons::Ok, DialogIcon::Error, "Error",
         "The return could not be saved: the database did not take it in (another user may be writing to the "
         "same table). Nothing was stored; your entries are still in the window.\r\n\r\nSave again (F8) in a "
         "moment.",
         DialogResult::Ok, platform::daAbort},
        {"update refused", engine(zod::eecUpdateFailed, ""), DialogButtons::Ok, DialogIcon::Error, "Error",
         "The return could not be saved: the database did not take it in (another user may be writing to the "
         "same table). Nothing was stored; your entries are still in the window.\r\n\r\nSave again (F8) in a "
         "moment.",
         DialogResult::Ok, platform::daAbort},
        {"not the engine's", [] { return std::make_unique<platform::EDatabaseError>("Field 'Id' must have a value"); },
         DialogButtons::Ok, DialogIcon::Error, "Error", "Field 'Id' must have a value", DialogResult::Ok,
         platform::daAbort},
    };
    TTaxChild& form = StartWithOtherUser();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<platform::EDatabaseError> error = c.error();
        const std::string text = c.text.empty() ? std::string(error->what()) : c.text;
        dialogs_.ExpectMessageBox(text, c.caption, c.buttons, c.icon, c.answer);
        platform::TDataAction action = platform::daFail;
        form.DataSetEditError(form.GetDataSet(), *error, action);
        EXPECT_EQ(action, c.action);
    }
}

// The year database file is replaced under the program (a restore by
// another program renames a copy over it) while the user types a return:
// the save is refused and the message offers to keep what was typed, Yes
// putting it on the clipboard a box to a line. The return stays in the
// window unsaved either way, and closing the window asks as before.
class TaxChildReplacedFileTest : public TaxChildErrorsTest {
protected:
    // Types into the ALPHA return, replaces the file and clicks Save,
    // answering the offer with `answer`.
    void SaveOnAReplacedFile(DialogResult answer) {
        Start();
        form_ = Open(kFormNEC);
        ASSERT_NE(form_, nullptr);
        AddReturn(*form_, "ALPHA", "10.00");
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        TypeIntoName(QStringLiteral("X"));
        QWidget* amount = form_->EditorOf("Nonemployee");
        amount->setFocus();
        qobject_cast<QLineEdit*>(amount)->selectAll();
        QTest::keyClicks(amount, QStringLiteral("1234.50"));
        ASSERT_EQ(form_->GetDataSet().State(), platform::dsEdit);

        const std::string file = DefaultDatabase();
        std::filesystem::copy_file(file, file + ".new");
        std::filesystem::rename(file + ".new", file);

        dialogs_.ExpectMessageBox("The database file " + file +
                                      " was replaced or removed by another program while it was open here. Nothing "
                                      "more is saved to it: close the program and start it again to work on the "
                                      "file that is there now. - Native error: 30380\r\n\r\nThe return you were "
                                      "typing was not saved. "
                                      "Copy it to the clipboard (each box with its value, one to a line), to enter "
                                      "it again once the program has started again?",
                                  kCaption, DialogButtons::YesNo, DialogIcon::Warning, answer);
        Button("sbOK").click();
        dialogs_.Verify();
        EXPECT_EQ(form_->GetDataSet().State(), platform::dsEdit);
        EXPECT_EQ(form_->GetDataSet().FieldByName("Name1").AsString(), "ALPHAX");
    }

    static std::string Clipboard() { return QGuiApplication::clipboard()->text().toStdString(); }

    void CloseWindowUnsaved() {
        dialogs_.ExpectMessageBox("Changes have been made!\r\nOkay to cancel?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::Yes);
        window_->MdiArea().closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialogs_.Verify();
    }
};

TEST_F(TaxChildReplacedFileTest, YesPutsTheTypedReturnOnTheClipboardABoxToALine) {
    SaveOnAReplacedFile(DialogResult::Yes);
    const std::string copied = Clipboard();
    for (const char* line : {"RECIPIENT'S TIN: ", "RECIPIENT'S name: ALPHAX\n", "Street address: 1 MAIN ST\n",
                             "State: CA\n", "1 Test amount: $1,234.50\n"})
        EXPECT_NE(copied.find(line), std::string::npos) << line << "\n" << copied;
    // A box without a value is left out.
    EXPECT_EQ(copied.find("City"), std::string::npos) << copied;
    EXPECT_EQ(copied.find("2 Test flag"), std::string::npos) << copied;
    CloseWindowUnsaved();
}

TEST_F(TaxChildReplacedFileTest, NoLeavesTheClipboardAlone) {
    SaveOnAReplacedFile(DialogResult::No);
    EXPECT_EQ(Clipboard(), "before");
    CloseWindowUnsaved();
}

} // namespace
} // namespace formkit::testing
