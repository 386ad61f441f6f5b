// Typing a text longer than a box's line, as a clerk does, into the boxes
// of several lines: the 1099-S's box 3 (the property's address, two boxes
// of two lines) and the 3921's box 6 (the corporation, four boxes of one
// line). Every line of a box shows; typing past the end of a line carries
// the word being typed on to the next line, which takes the focus; the
// last line full refuses a further key with a beep and a word beside the
// box. Nothing typed is dropped in silence, and what is saved is
// what was typed. Pictures of both windows are kept.
#include "tests/formkit/tax_child_fixture.h"

#include "forms/stockoption/box6_lines.h"
#include "platform/widgets/qt_text.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace box_lines_window_test {
namespace {

constexpr int kForm1099S = 14;
constexpr int kForm3921 = 22;

class BoxLinesWindowTest : public TaxChildTest {
protected:
    TTaxChild& Choose(int formType) {
        Start();
        OpenStateLists();
        TTaxChild* form = Open(formType);
        if (form == nullptr) throw std::logic_error("the window did not open");
        QApplication::setActiveWindow(window_.get());
        QApplication::processEvents();
        QTest::mouseClick(&Button("sbNewRecipient"), Qt::LeftButton);
        QApplication::processEvents();
        return *form;
    }
    static QLineEdit& Line(TTaxChild& form, std::string_view field) {
        auto* line = qobject_cast<QLineEdit*>(form.EditorOf(field));
        if (line == nullptr) throw std::logic_error("no line " + std::string(field));
        return *line;
    }
    // Types `text` key by key where the focus is, as a person does.
    static void Keys(std::string_view text) {
        for (const char c : text) {
            QTest::keyClicks(QApplication::focusWidget(), QString(QLatin1Char(c)));
            QApplication::processEvents();
        }
    }
    static std::string Shown(TTaxChild& form, std::string_view field) {
        return platform::ui::FromQString(Line(form, field).text());
    }
    // Every line of the boxes is shown whole, inside its box; `under` are
    // lines under another line of their box, not under its caption.
    static void ExpectLinesShown(TTaxChild& form, std::initializer_list<std::string_view> fields,
                                 std::initializer_list<std::string_view> under = {}) {
        for (std::string_view field : fields) {
            SCOPED_TRACE(field);
            QLineEdit& line = Line(form, field);
            EXPECT_TRUE(line.isVisible());
            EXPECT_GE(line.height(), line.fontMetrics().height()) << "the line is squeezed out of sight";
            EXPECT_TRUE(line.parentWidget()->rect().contains(line.geometry())) << "the line leaves its box";
            // An empty line without the focus still shows something of
            // itself (a blank line on a white box is not there for the eye).
            if (std::find(under.begin(), under.end(), field) != under.end() && line.text().isEmpty() &&
                !line.hasFocus()) {
                const QImage picture = line.grab().toImage();
                const QRgb background = picture.pixel(0, 0);
                bool marked = false;
                for (int y = 0; y < picture.height() && !marked; ++y)
                    for (int x = 0; x < picture.width() && !marked; ++x) marked = picture.pixel(x, y) != background;
                EXPECT_TRUE(marked) << "the empty line cannot be seen";
            }
        }
    }
};

// The 1099-S's box 3: the address typed in one go runs on from line 1 to
// line 2 at a word's start, and is saved as typed.
TEST_F(BoxLinesWindowTest, TheAddressOfA1099SRunsOnToTheNextLineOfBox3) {
    TTaxChild& form = Choose(kForm1099S);
    ExpectLinesShown(form, {"Description1", "Description2", "Description3", "Description4"},
                     {"Description2", "Description4"});
    Line(form, "Description1").setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    Keys("77 LAKE SHORE DR, CHICAGO IL 60611");
    EXPECT_EQ(Shown(form, "Description1"), "77 LAKE SHORE DR, CHICAGO");
    EXPECT_EQ(Shown(form, "Description2"), "IL 60611");
    EXPECT_EQ(QApplication::focusWidget(), &Line(form, "Description2"));
    EXPECT_TRUE(dialogs_.Beeps().empty());
    shell::testing::ExpectWindowLooksRight(form, "box_lines_1099s_box3");
    const platform::TDataSet& returns = form.GetDataSet();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(returns.FieldByName("Description1").AsString(), "77 LAKE SHORE DR, CHICAGO");
    EXPECT_EQ(returns.FieldByName("Description2").AsString(), "IL 60611");
}

// The 3921's box 6: the corporation's name and EIN typed in one go keep
// the EIN whole on line 2, and the FIRE text of the box carries it all;
// the last line full refuses a further key, with a beep and a word.
TEST_F(BoxLinesWindowTest, The3921sCorporationKeepsItsEinWholeAndAFullBoxSaysSo) {
    TTaxChild& form = Choose(kForm3921);
    ExpectLinesShown(form, {"Other1", "Other2", "Other3", "Other4"});
    Line(form, "Other1").setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    Keys("PARENT HOLDINGS INC 36-7654321");
    EXPECT_EQ(Shown(form, "Other1"), "PARENT HOLDINGS INC");
    EXPECT_EQ(Shown(form, "Other2"), "36-7654321");
    EXPECT_EQ(QApplication::focusWidget(), &Line(form, "Other2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const platform::TDataSet& returns = form.GetDataSet();
    const std::array<std::string, 4> stored = {returns.FieldByName("Other1").AsString(),
                                               returns.FieldByName("Other2").AsString(),
                                               returns.FieldByName("Other3").AsString(),
                                               returns.FieldByName("Other4").AsString()};
    EXPECT_EQ(forms::stockoption::Box6FireText(stored), "PARENT HOLDINGS INC 36-7654321");

    // The last line takes as many characters as its column holds, then
    // refuses the next key where it can be seen.
    QLineEdit& last = Line(form, "Other4");
    last.setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    const std::string full(static_cast<std::size_t>(last.maxLength()), 'X');
    Keys(full);
    EXPECT_TRUE(dialogs_.Beeps().empty());
    Keys("Y");
    EXPECT_EQ(Shown(form, "Other4"), full);
    EXPECT_EQ(dialogs_.Beeps().size(), 1U);
    EXPECT_EQ(platform::ui::FromQString(QToolTip::text()), "Box \"6 (line 4)\" is full: it takes no more characters.");
    EXPECT_EQ(QApplication::focusWidget(), &last);
    shell::testing::ExpectWindowLooksRight(form, "box_lines_3921_box6");
}

} // namespace
} // namespace box_lines_window_test
} // namespace formkit::testing
