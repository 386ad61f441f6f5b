// Tests of the notes editor over a real Transmitter record with its Notes
// memo: the window is opened through TMemoDialog as the windows open it and
// driven as a person does (typing into the memo, picking a size, the bold
// button, Reset, OK, F8, Cancel, the close box), every question scripted.
// Each case checks the font settings stored before and after, the
// record's note and the data set's state afterwards; then the caption,
// help, the window's size, the posting helper, the settings key's default
// and the data set going away, and a picture of the window.
#include "shell/memo_dialog.h"

#include "datamodel/table_writers.h"
#include "platform/dataset/data_set.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/memo_editor_window.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/shell/test_services.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace shell {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr std::string_view kNote = "Call before filing.\r\nAsk for the W-9.";
constexpr std::string_view kTyped = " NEW";
constexpr std::string_view kCancelQuestion = "Changes have been made!\r\nOkay to cancel?";
constexpr std::string_view kResetQuestion = "Reset changes!\r\nAre you sure?";
// What a settings value reads when it was never written.
constexpr std::string_view kAbsent = "(none)";

// A person at the notes editor: each step is what they do with the mouse
// or the keyboard, and each question they will be asked is scripted first.
class NotesPerson {
public:
    NotesPerson(TMemodg& window, platform::ui::ScriptedDialogs& dialogs) : window_(window), dialogs_(dialogs) {}

    TMemodg& Window() { return window_; }

    // Types `text` at the end of the note.
    void Type(std::string_view text = kTyped) {
        QTest::keyClick(&window_.Memo(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(&window_.Memo(), platform::ui::ToQString(text));
    }
    // Picks `size` in the size list with the arrow keys.
    void PickSize(std::string_view size) {
        QComboBox& box = window_.FontSizeBox();
        const int target = box.findText(platform::ui::ToQString(size));
        ASSERT_GE(target, 0) << size;
        for (int step = 0; step < box.count() && box.currentIndex() != target; ++step)
            QTest::keyClick(&box, box.currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(box.currentIndex(), target);
    }
    void ClickBold() { QTest::mouseClick(&window_.BoldButton(), Qt::LeftButton); }
    void ClickReset(DialogResult answer) {
        Expect(kResetQuestion, answer);
        QTest::mouseClick(&window_.ResetButton(), Qt::LeftButton);
    }
    void ClickOk() { QTest::mouseClick(&window_.OkButton(), Qt::LeftButton); }
    void PressF8() { QTest::keyClick(&window_.Memo(), Qt::Key_F8); }
    // Cancel, answering the question `answer` (none: no question expected).
    void ClickCancel(std::optional<DialogResult> answer = std::nullopt) {
        if (answer) Expect(kCancelQuestion, *answer);
        QTest::mouseClick(&window_.CancelButton(), Qt::LeftButton);
    }
    void CloseBox(std::optional<DialogResult> answer = std::nullopt) {
        if (answer) Expect(kCancelQuestion, *answer);
        window_.close();
    }

private:
    void Expect(std::string_view text, DialogResult answer) {
        dialogs_.ExpectMessageBox(text, "Confirm", DialogButtons::YesNo, DialogIcon::Question, answer);
    }

    TMemodg& window_;
    platform::ui::ScriptedDialogs& dialogs_;
};

class MemoDialogTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        datamodel::CreateTransmitterTable(datamodel::kCurrentYearDatabaseName);
        table_ = &Table("Transmitter");
        table_->Open();
        table_->Insert();
        table_->FieldByName("TIN").SetAsString("123456789");
        table_->FieldByName("Name1").SetAsString("ANN LEE");
        table_->FieldByName("Notes").SetAsString(std::string(kNote));
        table_->Post();
    }
    void TearDown() override {
        EXPECT_NO_THROW(services_.dialogs.Verify());
        YearDatabaseTest::TearDown();
    }

    MemoEditorContext Context() {
        return MemoEditorContextOf(services_.Services(), [this](int32_t topic) { helpTopics_.push_back(topic); });
    }

    // Stored font settings under `key`, section "Memo".
    void Store(std::optional<int32_t> size, std::optional<bool> bold, std::string_view key = "QUILLORY") {
        platform::settings::RegIniFile ini(*services_.store, key);
        if (size) ini.WriteInteger("Memo", "FontSize", *size);
        if (bold) ini.WriteBool("Memo", "FontBold", *bold);
    }
    std::string Stored(std::string_view value, std::string_view key = "QUILLORY") {
        const platform::settings::RegIniFile ini(*services_.store, key);
        return ini.ReadString("Memo", value, kAbsent);
    }

    // Runs `notes.Execute()` (or ExecuteAndPost) with `person` doing their
    // steps in the window once it shows. A window the steps left open is
    // closed, and the test fails, so that a wrong step never hangs the run.
    bool Run(TMemoDialog& notes, const std::function<void(NotesPerson&)>& steps, bool andPost = false) {
        qytest::AnswerNextModal([this, steps](QWidget* modal) {
            auto* window = dynamic_cast<TMemodg*>(modal);
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
            NotesPerson person(*window, services_.dialogs);
            steps(person);
            if (window->isVisible()) {
                ADD_FAILURE() << "the notes editor was left open";
                window->QDialog::done(QDialog::Rejected);
            }
        });
        return andPost ? notes.ExecuteAndPost() : notes.Execute();
    }

    std::string Note() { return table_->FieldByName("Notes").AsString(); }

    shell::testing::TestServices services_;
    zod::TZODTable* table_ = nullptr;
    std::vector<int32_t> helpTopics_;
};

// One way through the window: the stored font and the record's state
// before, what the person does, and what is stored, recorded and left
// afterwards.
struct NotesCase {
    const char* name;
    std::optional<int32_t> storedSize;
    std::optional<bool> storedBold;
    bool callerEditing;       // the caller had put the record into edit state
    const char* shownSize;    // the size the window shows at first
    bool shownBold;
    std::function<void(NotesPerson&)> steps;
    bool okay;                // Execute's answer
    std::string_view sizeAfter;
    std::string_view boldAfter;
    bool typedKept;           // the record holds the typed text afterwards
    platform::TDataSetState stateAfter;
};

void PrintTo(const NotesCase& c, std::ostream* os) { *os << c.name; }

class MemoDialogCaseTest : public MemoDialogTest, public ::testing::WithParamInterface<NotesCase> {};

TEST_P(MemoDialogCaseTest, StoredFontRecordAndState) {
    const NotesCase& c = GetParam();
    Store(c.storedSize, c.storedBold);
    if (c.callerEditing) table_->Edit();
    TMemoDialog notes(Context());
    notes.SetDataSet(table_);

    const bool okay = Run(notes, [&c](NotesPerson& person) {
        TMemodg& window = person.Window();
        EXPECT_EQ(platform::ui::FromQString(window.FontSizeBox().currentText()), c.shownSize);
        EXPECT_EQ(window.Memo().font().pointSize(), std::stoi(c.shownSize));
        EXPECT_EQ(window.BoldButton().isChecked(), c.shownBold);
        EXPECT_EQ(window.Memo().font().bold(), c.shownBold);
        EXPECT_EQ(Hint(window.BoldButton()), c.shownBold ? "Turn BOLD off|" : "Turn BOLD on|");
        EXPECT_FALSE(window.ResetButton().isEnabled());
        c.steps(person);
    });

    EXPECT_EQ(okay, c.okay);
    EXPECT_EQ(Stored("FontSize"), c.sizeAfter);
    EXPECT_EQ(Stored("FontBold"), c.boldAfter);
    EXPECT_EQ(Note(), std::string(kNote) + (c.typedKept ? std::string(kTyped) : std::string()));
    EXPECT_EQ(table_->State(), c.stateAfter);
    // Every question comes after a beep.
    size_t questions = 0;
    for (const auto& prompt : services_.dialogs.Prompts())
        questions += prompt.kind == platform::ui::RecordedPrompt::Kind::MessageBox ? 1 : 0;
    EXPECT_EQ(services_.dialogs.Beeps().size(), questions);
    if (table_->State() == platform::dsEdit) table_->Cancel();
}

// The steps of the cases.
void OkOnly(NotesPerson& p) { p.ClickOk(); }
void BoldThenOk(NotesPerson& p) {
    p.ClickBold();
    EXPECT_TRUE(p.Window().Memo().font().bold());
    EXPECT_EQ(Hint(p.Window().BoldButton()), "Turn BOLD off|");
    p.ClickOk();
}
void SizeThenCancelYes(NotesPerson& p) {
    p.PickSize("18");
    EXPECT_EQ(p.Window().Memo().font().pointSize(), 18);
    p.ClickCancel(DialogResult::Yes);
}
void CancelUnchanged(NotesPerson& p) { p.ClickCancel(); }
void TypeThenOk(NotesPerson& p) {
    p.Type();
    EXPECT_TRUE(p.Window().ResetButton().isEnabled());
    EXPECT_EQ(Hint(p.Window().ResetButton()), "Reset changes...|");
    p.ClickOk();
}
void TypeThenCancelYes(NotesPerson& p) {
    p.Type();
    p.ClickCancel(DialogResult::Yes);
}
void TypeThenCancelNoThenOk(NotesPerson& p) {
    p.Type();
    p.ClickCancel(DialogResult::No);
    EXPECT_TRUE(p.Window().isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &p.Window().Memo());
    p.ClickOk();
}
void TypeThenCloseBoxNoThenCloseBoxYes(NotesPerson& p) {
    p.Type();
    p.CloseBox(DialogResult::No);
    EXPECT_TRUE(p.Window().isVisible());
    p.CloseBox(DialogResult::Yes);
}
void SizeTypeThenF8(NotesPerson& p) {
    p.PickSize("14");
    p.Type();
    p.PressF8();
}
void TypeSizeResetYesThenOk(NotesPerson& p) {
    p.Type();
    p.PickSize("24");
    p.ClickReset(DialogResult::Yes);
    TMemodg& window = p.Window();
    EXPECT_EQ(platform::ui::FromQString(window.Memo().toPlainText()), "Call before filing.\nAsk for the W-9.");
    EXPECT_EQ(platform::ui::FromQString(window.FontSizeBox().currentText()), "10");
    EXPECT_EQ(window.Memo().font().pointSize(), 10);
    EXPECT_FALSE(window.ResetButton().isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), &window.Memo());
    p.ClickOk();
}
void TypeResetNoThenOk(NotesPerson& p) {
    p.Type();
    p.ClickReset(DialogResult::No);
    EXPECT_TRUE(p.Window().ResetButton().isEnabled());
    p.ClickOk();
}
void ResetYesThenCancelAsks(NotesPerson& p) {
    // Reset gives the text back, but the typing still counts as a change.
    p.Type();
    p.ClickReset(DialogResult::Yes);
    p.ClickCancel(DialogResult::Yes);
}

using platform::dsBrowse;
using platform::dsEdit;

INSTANTIATE_TEST_SUITE_P(
    Ways, MemoDialogCaseTest,
    ::testing::Values(
        NotesCase{"StoredSize11Shows8AndOkWritesNothing", 11, false, false, "8", false, OkOnly, true, "11", "0", false,
                  dsBrowse},
        NotesCase{"NothingStoredShows8Regular", std::nullopt, std::nullopt, false, "8", false, OkOnly, true, kAbsent,
                  kAbsent, false, dsBrowse},
        NotesCase{"OkAfterBoldWritesBoldAndTheSameSize", 12, false, false, "12", false, BoldThenOk, true, "12", "1",
                  false, dsBrowse},
        NotesCase{"OkAfterBoldWritesTheSizeShown", 11, std::nullopt, false, "8", false, BoldThenOk, true, "8", "1",
                  false, dsBrowse},
        NotesCase{"CancelAfterSizeAsksAndKeepsTheFont", 12, true, false, "12", true, SizeThenCancelYes, false, "12",
                  "1", false, dsBrowse},
        NotesCase{"CancelWithoutChangeAsksNothing", 10, false, false, "10", false, CancelUnchanged, false, "10", "0",
                  false, dsBrowse},
        NotesCase{"OkKeepsTheTypedNoteInEdit", 10, false, false, "10", false, TypeThenOk, true, "10", "0", true,
                  dsEdit},
        NotesCase{"CancelYesDropsTheEditTheTypingStarted", 10, false, false, "10", false, TypeThenCancelYes, false,
                  "10", "0", false, dsBrowse},
        NotesCase{"CancelYesKeepsTheCallersEditWithTheNoteRestored", 10, false, true, "10", false, TypeThenCancelYes,
                  false, "10", "0", false, dsEdit},
        NotesCase{"CancelNoStaysOpen", 10, false, false, "10", false, TypeThenCancelNoThenOk, true, "10", "0", true,
                  dsEdit},
        NotesCase{"CloseBoxAsksAsCancel", 10, false, false, "10", false, TypeThenCloseBoxNoThenCloseBoxYes, false,
                  "10", "0", false, dsBrowse},
        NotesCase{"F8IsOk", 10, false, false, "10", false, SizeTypeThenF8, true, "14", "0", true, dsEdit},
        NotesCase{"ResetRestoresTextAndFont", 10, false, false, "10", false, TypeSizeResetYesThenOk, true, "10", "0",
                  false, dsEdit},
        NotesCase{"ResetNoKeepsTheText", 10, false, false, "10", false, TypeResetNoThenOk, true, "10", "0", true,
                  dsEdit},
        NotesCase{"CancelAfterResetStillAsks", 10, false, false, "10", false, ResetYesThenCancelAsks, false, "10",
                  "0", false, dsBrowse}),
    [](const ::testing::TestParamInfo<NotesCase>& info) { return std::string(info.param.name); });

TEST_F(MemoDialogTest, ReadOnlyNoteRefusesTypingAndSaysSoInTheCaption) {
    TMemoDialog notes(Context());
    notes.SetDataSet(table_);
    notes.SetCaption("Notes for ANN LEE");
    notes.SetReadOnly(true);
    EXPECT_TRUE(Run(notes, [](NotesPerson& person) {
        EXPECT_EQ(platform::ui::FromQString(person.Window().windowTitle()), "Notes for ANN LEE (Read Only)");
        person.Type();
        EXPECT_EQ(platform::ui::FromQString(person.Window().Memo().toPlainText()),
                  "Call before filing.\nAsk for the W-9.");
        EXPECT_FALSE(person.Window().ResetButton().isEnabled());
        person.ClickCancel();
    }) == false);
    EXPECT_EQ(Note(), kNote);
    EXPECT_EQ(table_->State(), platform::dsBrowse);
}

TEST_F(MemoDialogTest, CaptionHelpAndSize) {
    struct Case {
        const char* caption;
        int32_t helpContext;
        const char* title;
        bool helpEnabled;
    };
    for (const Case& c : {Case{"", 137, "Notes", true}, Case{"Notes for ANN LEE", 0, "Notes for ANN LEE", false}}) {
        SCOPED_TRACE(c.title);
        helpTopics_.clear();
        TMemoDialog notes(Context());
        notes.SetDataSet(table_);
        notes.SetCaption(c.caption);
        notes.SetHelpContext(c.helpContext);
        Run(notes, [&c](NotesPerson& person) {
            TMemodg& window = person.Window();
            EXPECT_EQ(platform::ui::FromQString(window.windowTitle()), c.title);
            EXPECT_EQ(window.HelpButton().isEnabled(), c.helpEnabled);
            QTest::mouseClick(&window.HelpButton(), Qt::LeftButton);
            // Half the height and four fifths of the width of the 1024 x 768
            // screen, which is also the smallest size.
            EXPECT_EQ(window.size(), QSize(816, 384));
            EXPECT_EQ(window.minimumSize(), QSize(816, 384));
            person.ClickCancel();
        });
        EXPECT_EQ(helpTopics_, c.helpEnabled ? std::vector<int32_t>{137} : std::vector<int32_t>{});
    }
}

TEST_F(MemoDialogTest, EmptySettingsKeyStoresUnderTheEditorsOwnKey) {
    Store(18, std::nullopt, "ZELMMEMODLG");
    TMemoDialog notes(Context());
    notes.SetDataSet(table_);
    notes.SetRegIniFile("");
    Run(notes, [](NotesPerson& person) {
        EXPECT_EQ(platform::ui::FromQString(person.Window().FontSizeBox().currentText()), "18");
        person.ClickBold();
        person.ClickOk();
    });
    EXPECT_EQ(Stored("FontBold", "ZELMMEMODLG"), "1");
    EXPECT_EQ(Stored("FontSize", "ZELMMEMODLG"), "18");
    EXPECT_EQ(Stored("FontBold"), kAbsent);
}

// ExecuteAndPost posts only an edit that the window started.
TEST_F(MemoDialogTest, ExecuteAndPostPostsTheEditTheWindowStarted) {
    struct Case {
        const char* name;
        bool callerEditing;
        void (*steps)(NotesPerson&);
        bool okay;
        platform::TDataSetState stateAfter;
        bool typedKept;
    };
    const Case cases[] = {
        {"BrowsingThenOk", false, TypeThenOk, true, platform::dsBrowse, true},
        {"BrowsingThenCancel", false, TypeThenCancelYes, false, platform::dsBrowse, false},
        {"CallersEditThenOk", true, TypeThenOk, true, platform::dsEdit, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.callerEditing) table_->Edit();
        TMemoDialog notes(Context());
        notes.SetDataSet(table_);
        EXPECT_EQ(Run(notes, c.steps, true), c.okay);
        EXPECT_EQ(table_->State(), c.stateAfter);
        if (table_->State() == platform::dsEdit) table_->Post();
        // What the table holds, read again.
        table_->Refresh();
        EXPECT_EQ(Note(), std::string(kNote) + (c.typedKept ? std::string(kTyped) : std::string()));
        // Back to the note as it was for the next case.
        table_->Edit();
        table_->FieldByName("Notes").SetAsString(std::string(kNote));
        table_->Post();
    }
}

TEST_F(MemoDialogTest, DefaultsAndADataSetThatGoesAway) {
    TMemoDialog notes(Context());
    EXPECT_EQ(notes.NoteField(), "Notes");
    EXPECT_EQ(notes.HelpContext(), 137);
    EXPECT_EQ(notes.RegIniFile(), "QUILLORY");
    EXPECT_EQ(notes.Caption(), "");
    EXPECT_FALSE(notes.ReadOnly());
    {
        zod::TZODTable other;
        other.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        other.SetTableName("Transmitter");
        notes.SetDataSet(&other);
        EXPECT_EQ(notes.DataSet(), &other);
    }
    EXPECT_EQ(notes.DataSet(), nullptr);
}

TEST_F(MemoDialogTest, AFieldTheDataSetLacksIsRefusedAndTheWindowFreed) {
    TMemoDialog notes(Context());
    notes.SetDataSet(table_);
    notes.SetNoteField("Remarks");
    EXPECT_THROW(notes.Execute(), platform::EDatabaseError);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Nothing was left waiting for a modal window.
    QCoreApplication::processEvents();
}

class MemoEditorScreenshotTest : public MemoDialogTest {};

TEST_F(MemoEditorScreenshotTest, NotesEditor) {
    Store(10, true);
    TMemoDialog notes(Context());
    notes.SetDataSet(table_);
    notes.SetCaption("Notes for ANN LEE");
    Run(notes, [](NotesPerson& person) {
        person.Type();
        shell::testing::ExpectWindowLooksRight(person.Window(), "NotesEditor");
        person.ClickCancel(DialogResult::Yes);
    });
}

} // namespace
} // namespace shell
