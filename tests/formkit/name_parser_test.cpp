// Tests of the name parser and its dialog: the parsing rules as a table of
// full names in each format (the cleaned full name, the three parts and
// whether the parse can be trusted), the format the upload writers pick
// from a name, and "Quillory Name Parsing Utility" shown modally and used
// as a person does during an import (choosing a format parses the name and
// shows the warning, Accept without a format is refused, Reformat after
// typing, Abort), with a picture of the dialog with its warning.
#include "formkit/window/name_parse_dialog.h"
#include "formkit/description/name_parser.h"

#include "datamodel/message_routines.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace formkit {

// The parts as a failed comparison shows them.
void PrintTo(const NameParts& parts, std::ostream* out) {
    *out << "{full '" << parts.Full << "', first '" << parts.First << "', middle '" << parts.Middle << "', last '"
         << parts.Last << "'}";
}

namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr NameFormat kNone = NameFormat::None;
constexpr NameFormat kFML = NameFormat::FirstMiddleLast;
constexpr NameFormat kLFM = NameFormat::LastFirstMiddle;

// ---- The rules.

struct ParseCase {
    const char* what;
    NameParts given;
    NameFormat format;
    NameParts expected;
    bool trusted;
};

TEST(NameParserTest, SplitsEachFullNameByItsFormat) {
    const std::vector<ParseCase> cases = {
        {"comma form, last first middle", {"SMITH, JOHN A", "", "", ""}, kLFM, {"SMITH JOHN A", "JOHN", "A", "SMITH"},
         true},
        {"four words, first middle last: the last name keeps the rest", {"JOHN A B SMITH", "", "", ""}, kFML,
         {"JOHN A B SMITH", "JOHN", "A", "B SMITH"}, false},
        {"four words, last first middle: scanned from the end", {"SMITH JONES JOHN A", "", "", ""}, kLFM,
         {"SMITH JONES JOHN A", "JOHN", "A", "SMITH JONES"}, false},
        {"one word, first middle last", {"SMITH", "", "", ""}, kFML, {"SMITH", "", "", "SMITH"}, true},
        {"one word, last first middle", {"SMITH", "", "", ""}, kLFM, {"SMITH", "", "", "SMITH"}, true},
        {"a trailing comma is a blank that is counted, then trimmed", {"SMITH,", "", "", ""}, kFML,
         {"SMITH ", "", "", "SMITH"}, true},
        {"two words, first middle last", {"JOHN SMITH", "", "", ""}, kFML, {"JOHN SMITH", "JOHN", "", "SMITH"}, true},
        {"two words, last first middle", {"SMITH JOHN", "", "", ""}, kLFM, {"SMITH JOHN", "JOHN", "", "SMITH"}, true},
        {"three words, first middle last", {"JOHN A SMITH", "", "", ""}, kFML, {"JOHN A SMITH", "JOHN", "A", "SMITH"},
         true},
        {"runs of blanks become one, the ends are trimmed", {"  JOHN   A    SMITH  ", "", "", ""}, kFML,
         {"JOHN A SMITH", "JOHN", "A", "SMITH"}, true},
        {"commas without blanks, a trailing one makes three blanks", {"SMITH,JOHN,A,", "", "", ""}, kLFM,
         {"SMITH JOHN A ", "JOHN", "A", "SMITH"}, false},
        {"a trailing comma after two words, last first middle", {"SMITH JOHN,", "", "", ""}, kLFM,
         {"SMITH JOHN ", "", "JOHN", "SMITH"}, true},
        {"a first and a last name given: not parsed at all", {"JOHN A SMITH", "J", "", "S"}, kFML,
         {"JOHN A SMITH", "J", "", "S"}, true},
        {"only a first name given: parsed, the given parts dropped", {"JOHN A SMITH", "J", "Q", ""}, kFML,
         {"JOHN A SMITH", "JOHN", "A", "SMITH"}, true},
        {"a blank full name: nothing to do", {"   ", "J", "Q", ""}, kFML, {"   ", "J", "Q", ""}, true},
        {"no format chosen: nothing changes", {"SMITH, JOHN", "", "Q", ""}, kNone, {"SMITH, JOHN", "", "Q", ""},
         false},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        NameParts parts = c.given;
        EXPECT_EQ(ParseFullName(parts, c.format), c.trusted);
        EXPECT_EQ(parts, c.expected);
    }
}

TEST(NameParserTest, UploadWritersPickTheFormatFromTheComma) {
    EXPECT_EQ(NameFormatOf("SMITH, JOHN A"), kLFM);
    EXPECT_EQ(NameFormatOf("JOHN A SMITH"), kFML);
    const NameParts comma = SplitPersonName("SMITH, JOHN A");
    EXPECT_EQ((std::vector<std::string>{comma.First, comma.Middle, comma.Last}),
              (std::vector<std::string>{"JOHN", "A", "SMITH"}));
    // An untrusted parse still gives its parts.
    const NameParts four = SplitPersonName("MARY ANN DE LA CRUZ");
    EXPECT_EQ((std::vector<std::string>{four.First, four.Middle, four.Last}),
              (std::vector<std::string>{"MARY", "ANN", "DE LA CRUZ"}));
}

// ---- The dialog.

class NameParseDialogTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_NO_THROW(dialogs_.Verify()); }

    // Shows the dialog modally, runs `answer` in it once it is up, and
    // answers ShowModal's result; a dialog left open fails the test.
    int32_t ShowAnswered(const std::function<void()>& answer) {
        bool answered = false;
        qytest::AnswerNextModal([&](QWidget* shown) {
            answered = true;
            EXPECT_EQ(shown, &dialog_);
            answer();
            if (dialog_.isVisible()) {
                ADD_FAILURE() << "the answer left the dialog open";
                dialog_.reject();
            }
        });
        const int32_t result = dialog_.ShowModal();
        EXPECT_TRUE(answered);
        return result;
    }
    std::vector<std::string> Parts() const {
        return {dialog_.GetFullName(), dialog_.GetFirstName(), dialog_.GetMiddleName(), dialog_.GetLastName()};
    }
    static void Click(QAbstractButton& button) {
        QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    }
    static void Retype(QLineEdit& edit, const char* text) {
        edit.setFocus();
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_Delete);
        QTest::keyClicks(&edit, QString::fromLatin1(text));
    }
    void ExpectFormatRequired() {
        dialogs_.ExpectMessageBox(TfmParse::kFormatRequired, "Warning", DialogButtons::Ok, DialogIcon::Warning,
                                  DialogResult::Ok);
    }

    platform::ui::ScriptedDialogs dialogs_;
    TfmParse dialog_{dialogs_};
};

TEST_F(NameParseDialogTest, ControlsCaptionsAndHints) {
    EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Quillory Name Parsing Utility"));
    EXPECT_EQ(dialog_.objectName(), QStringLiteral("fmParse"));
    EXPECT_EQ(dialog_.FormatGroup().title(), QStringLiteral(" Name format "));
    EXPECT_EQ(dialog_.FormatButton(kFML).text(), QStringLiteral("First Middle Last"));
    EXPECT_EQ(dialog_.FormatButton(kLFM).text(), QStringLiteral("Last First Middle"));
    EXPECT_EQ(dialog_.AcceptButton().text(), QStringLiteral("Accept"));
    EXPECT_EQ(dialog_.AbortButton().text(), QStringLiteral("Abort"));
    EXPECT_EQ(dialog_.ReformatButton().text(), QStringLiteral("Reformat"));
    EXPECT_EQ(shell::Hint(dialog_.FullNameEdit()), "Name to be parsed...|");
    EXPECT_EQ(shell::Hint(dialog_.FormatGroup()), "Name format to be assumed during this import session|");
    EXPECT_EQ(shell::Hint(dialog_.AbortButton()), "Terminates this import session|");
    EXPECT_TRUE(dialog_.WarningMemo().isReadOnly());
    const std::string memo = platform::ui::FromQString(dialog_.WarningMemo().toPlainText());
    EXPECT_EQ(memo.rfind(TfmParse::kWarningLine1, 0), 0u) << memo;
    EXPECT_EQ(std::count(memo.begin(), memo.end(), '\n'), 2);
}

TEST_F(NameParseDialogTest, ChoosingTheFormatParsesAndShowsTheWarning) {
    dialog_.ClearNames();
    dialog_.SetFullName("SMITH, JOHN A");
    dialog_.SetSuffix("JR");
    // No format yet: the import must ask.
    EXPECT_FALSE(dialog_.ParseFullName());
    EXPECT_EQ(Parts(), (std::vector<std::string>{"SMITH, JOHN A", "", "", ""}));

    const int32_t result = ShowAnswered([&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog_));
        EXPECT_EQ(QApplication::focusWidget(), &dialog_.AcceptButton());
        EXPECT_FALSE(dialog_.WarningMemo().isVisible());
        Click(dialog_.FormatButton(kLFM));
        EXPECT_TRUE(dialog_.WarningMemo().isVisible());
        EXPECT_EQ(Parts(), (std::vector<std::string>{"SMITH JOHN A", "JOHN", "A", "SMITH"}));
        shell::testing::ExpectWindowLooksRight(dialog_, "name_parsing_utility");
        Click(dialog_.AcceptButton());
    });
    EXPECT_EQ(result, datamodel::mrOk);
    EXPECT_EQ(dialog_.Format(), kLFM);
    EXPECT_EQ(dialog_.GetSuffix(), "JR");
    // Showing beeps once.
    EXPECT_EQ(dialogs_.Beeps().size(), 1u);

    // The next line of the same import keeps the format: no dialog needed.
    dialog_.SetFullName("JONES, MARY");
    dialog_.SetFirstName("");
    dialog_.SetMiddleName("");
    dialog_.SetLastName("");
    EXPECT_TRUE(dialog_.ParseFullName());
    EXPECT_EQ(Parts(), (std::vector<std::string>{"JONES MARY", "MARY", "", "JONES"}));
    // A new import starts without one.
    dialog_.ClearNames();
    EXPECT_EQ(dialog_.Format(), kNone);
    EXPECT_EQ(Parts(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_FALSE(dialog_.WarningMemo().isVisibleTo(&dialog_));
}

TEST_F(NameParseDialogTest, AcceptWithoutAFormatIsRefusedUntilOneIsChosen) {
    dialog_.ClearNames();
    dialog_.SetFullName("JOHN A B SMITH");
    ExpectFormatRequired(); // Accept
    ExpectFormatRequired(); // Reformat, which acts as Accept
    const int32_t result = ShowAnswered([&] {
        Click(dialog_.AcceptButton());
        EXPECT_TRUE(dialog_.isVisible());
        EXPECT_TRUE(dialog_.FormatHighlighted());
        Click(dialog_.ReformatButton());
        EXPECT_TRUE(dialog_.isVisible());
        Click(dialog_.FormatButton(kFML));
        EXPECT_FALSE(dialog_.FormatHighlighted());
        EXPECT_EQ(Parts(), (std::vector<std::string>{"JOHN A B SMITH", "JOHN", "A", "B SMITH"}));
        // The user corrects the parts before accepting them.
        Retype(dialog_.MiddleNameEdit(), "A B");
        Retype(dialog_.LastNameEdit(), "SMITH ");
        QTest::keyClick(&dialog_, Qt::Key_Return);
    });
    EXPECT_EQ(result, datamodel::mrOk);
    EXPECT_EQ(Parts(), (std::vector<std::string>{"JOHN A B SMITH", "JOHN", "A B", "SMITH"}));
}

TEST_F(NameParseDialogTest, ReformatParsesTheRetypedFullName) {
    dialog_.ClearNames();
    dialog_.SetFullName("SMITH JOHN");
    const int32_t result = ShowAnswered([&] {
        Click(dialog_.FormatButton(kFML));
        EXPECT_EQ(Parts(), (std::vector<std::string>{"SMITH JOHN", "SMITH", "", "JOHN"}));
        Retype(dialog_.FullNameEdit(), "JOHN Q  PUBLIC");
        Click(dialog_.ReformatButton());
        EXPECT_EQ(Parts(), (std::vector<std::string>{"JOHN Q PUBLIC", "JOHN", "Q", "PUBLIC"}));
        Click(dialog_.FormatButton(kLFM));
        EXPECT_EQ(Parts(), (std::vector<std::string>{"JOHN Q PUBLIC", "Q", "PUBLIC", "JOHN"}));
        Click(dialog_.AbortButton());
    });
    EXPECT_EQ(result, datamodel::mrAbort);
}

TEST_F(NameParseDialogTest, ClosingOtherwiseIsNeitherAcceptNorAbort) {
    dialog_.ClearNames();
    dialog_.SetFullName("SMITH");
    const int32_t result = ShowAnswered([&] { QTest::keyClick(&dialog_, Qt::Key_Escape); });
    EXPECT_EQ(result, datamodel::mrCancel);
}

} // namespace
} // namespace formkit
