// Names held as the program holds them, in Windows-1252 bytes, through the
// windows that show them: the message pane and the active-client pane, the
// hints of controls, a grid over a data set, the Qt message box and text
// prompt, and a window caption. Each must show the characters the bytes
// stand for (never U+FFFD, never the Latin-1 reading of 0x80..0x9F), and
// what a person types must come back as the same bytes.
#include "tests/shell/main_window_fixture.h"

#include "platform/ui/dialogs.h"
#include "platform/widgets/data_set_table_model.h"
#include "platform/widgets/qt_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/stand_in_dialogs.h"
#include "tests/platform/dataset/vector_data_set.h"
#include "tests/support/qt_modal_answer.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTest>

#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell::testing {
namespace {

using namespace std::string_view_literals;

struct NonAsciiName {
    const char* what;
    std::string_view windows1252; // as stored and passed around
    std::u16string_view shown;    // what a person must see
};

// The first three were the names seen broken; the last holds bytes of
// 0x80..0x9F, where Windows-1252 and Latin-1 part ways.
constexpr NonAsciiName kNonAsciiNames[] = {
    {"N with tilde", "MU\xD1OZ"sv, u"MUÑOZ"},
    {"E with acute", "\xC9LODIE ANDR\xC9"sv, u"ÉLODIE ANDRÉ"},
    {"sharp s", "GRO\xDF" "MANN"sv, u"GROßMANN"},
    {"euro sign and curly quotes", "\x93" "CAF\xC9 \x80" "5\x94"sv, u"\u201CCAFÉ €5\u201D"},
};

// What a QString holds, in a form gtest prints on a failure.
std::u16string NonAsciiShown(const QString& text) { return text.toStdU16String(); }

// Types `text` into `widget` one character at a time, as a keyboard with
// those characters would (QTest::keyClicks only types Latin-1).
void NonAsciiType(QWidget* widget, QStringView text) {
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void NonAsciiEnter(QWidget& widget) {
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&widget, &enter);
}

class NonAsciiTextTest : public MainWindowTest {
protected:
    NonAsciiTextTest() {
        WriteIniForDefaultDatabase();
        StartMainWindow();
    }
    TqlMain& Main() { return *window_; }
};

TEST_F(NonAsciiTextTest, TheStatusPanesShowTheName) {
    for (const NonAsciiName& c : kNonAsciiNames) {
        SCOPED_TRACE(c.what);
        const std::string name(c.windows1252);
        Main().ShowStatusMessage("Printing " + name);
        EXPECT_EQ(NonAsciiShown(Main().MessagesPane().text()), u"Printing " + std::u16string(c.shown));
        // The pane's hint is read back from what it shows: the same bytes.
        NonAsciiEnter(Main().MessagesPane());
        EXPECT_EQ(Hint(Main().MessagesPane()), "Printing " + name + "|");

        program_.ActiveClientID = name;
        Main().ShowClientOnLine();
        EXPECT_EQ(NonAsciiShown(Main().ClientOnLinePane().text()), c.shown);
        EXPECT_EQ(NonAsciiShown(Main().ClientOnLinePane().toolTip()), u"Active Client = " + std::u16string(c.shown));
    }
}

TEST_F(NonAsciiTextTest, HintsShowTheNameInTheBalloonAndOnTheMessagePane) {
    QAction& action = Main().ReallocateDatabaseAction();
    for (const NonAsciiName& c : kNonAsciiNames) {
        SCOPED_TRACE(c.what);
        const std::string name(c.windows1252);
        SetHint(action, "Folder of " + name + "~(moved)|Moves the database of " + name);
        EXPECT_EQ(Hint(action), "Folder of " + name + "~(moved)|Moves the database of " + name);
        EXPECT_EQ(NonAsciiShown(action.toolTip()), u"Folder of " + std::u16string(c.shown) + u"\n(moved)");
        // Hovering the item sends its status tip to the main window, whose
        // message pane shows it.
        action.showStatusText(&Main());
        EXPECT_EQ(NonAsciiShown(Main().MessagesPane().text()), u"Moves the database of " + std::u16string(c.shown));
    }
}

TEST_F(NonAsciiTextTest, AGridShowsTheNameAndStoresWhatIsTyped) {
    platform::testing::VectorDataSet people(
        std::vector<platform::testing::ColumnSpec>{{"Id", platform::ftInteger}, {"Name", platform::ftString, 30}});
    std::vector<std::vector<platform::Variant>> rows;
    for (const NonAsciiName& c : kNonAsciiNames)
        rows.push_back({platform::Variant::FromInteger(static_cast<int>(rows.size()) + 1),
                        platform::Variant::FromString(std::string(c.windows1252))});
    people.Load(rows);
    platform::ui::TDataSetTableModel grid(people, {{"Name", 30, "Nombre Espa\xF1ol", false}}, dialogs_);

    EXPECT_EQ(NonAsciiShown(grid.headerData(0, Qt::Horizontal).toString()), u"Nombre Español");
    ASSERT_EQ(grid.rowCount(), static_cast<int>(std::size(kNonAsciiNames)));
    for (int row = 0; row < grid.rowCount(); ++row) {
        const NonAsciiName& c = kNonAsciiNames[row];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NonAsciiShown(grid.data(grid.index(row, 0)).toString()), c.shown);
    }

    // An edit in the grid reaches the field as 1252 bytes.
    grid.SetEditingAllowed(true);
    for (int row = 0; row < grid.rowCount(); ++row) {
        const NonAsciiName& c = kNonAsciiNames[row];
        SCOPED_TRACE(c.what);
        const QString typed = QString::fromStdU16String(u"Sr. " + std::u16string(c.shown));
        ASSERT_TRUE(grid.setData(grid.index(row, 0), typed, Qt::EditRole));
        EXPECT_EQ(people.FieldByName("Name").AsString(), "Sr. " + std::string(c.windows1252));
        EXPECT_EQ(NonAsciiShown(grid.data(grid.index(row, 0)).toString()), NonAsciiShown(typed));
    }
}

TEST_F(NonAsciiTextTest, TheQtMessageBoxShowsTheNameInTextAndCaption) {
    platform::ui::QtDialogs qtDialogs(&Main());
    for (const NonAsciiName& c : kNonAsciiNames) {
        SCOPED_TRACE(c.what);
        platform::ui::MessageBoxRequest request;
        request.Text = "Delete the return of " + std::string(c.windows1252) + "?\r\nIt cannot be undone.";
        request.Caption = std::string(c.windows1252);
        request.Buttons = platform::ui::DialogButtons::YesNo;
        request.Icon = platform::ui::DialogIcon::Question;
        std::u16string text;
        std::u16string caption;
        qytest::AnswerNextModal([&](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            text = NonAsciiShown(box->text());
            caption = NonAsciiShown(box->windowTitle());
            box->button(QMessageBox::No)->click();
        });
        EXPECT_EQ(qtDialogs.ShowMessageBox(request), platform::ui::DialogResult::No);
        EXPECT_EQ(text, u"Delete the return of " + std::u16string(c.shown) + u"?\nIt cannot be undone.");
        EXPECT_EQ(caption, c.shown);
    }
}

TEST_F(NonAsciiTextTest, TheQtTextPromptShowsTheNameAndReturnsWhatIsTyped) {
    platform::ui::QtDialogs qtDialogs(&Main());
    for (const NonAsciiName& c : kNonAsciiNames) {
        SCOPED_TRACE(c.what);
        const std::string name(c.windows1252);
        std::u16string prompt;
        std::u16string shownDefault;
        qytest::AnswerNextModal([&](QWidget* w) {
            auto* dialog = static_cast<QInputDialog*>(w);
            prompt = NonAsciiShown(dialog->labelText());
            shownDefault = NonAsciiShown(dialog->textValue());
            auto* edit = dialog->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            edit->selectAll();
            NonAsciiType(edit, c.shown);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        const std::optional<std::string> answer =
            qtDialogs.AskText({"Rename " + name, "New name for " + name + ":", name});
        EXPECT_EQ(prompt, u"New name for " + std::u16string(c.shown) + u":");
        EXPECT_EQ(shownDefault, c.shown);
        EXPECT_EQ(answer, std::optional<std::string>(name));
    }
}

TEST_F(NonAsciiTextTest, AWindowCaptionShowsTheName) {
    for (const NonAsciiName& c : kNonAsciiNames) {
        SCOPED_TRACE(c.what);
        const StandInDialog window(AutoCreatedForm{"TfmRecipient", c.windows1252, AutoFormKind::StandIn}, &Main());
        EXPECT_EQ(NonAsciiShown(window.windowTitle()), c.shown);
    }
}

} // namespace
} // namespace shell::testing
