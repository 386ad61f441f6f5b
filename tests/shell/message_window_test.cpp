// The note in the lower left corner, on a fixed 1024 x 768 screen: its
// height against the lines the shown memo really wraps the text to, its
// place above the bottom of the screen, blank texts and a click closing
// it, its colours as a person sees them, and its picture.
#include "shell/message_window.h"

#include "platform/ui/screen_profile.h"
#include "platform/widgets/qt_text.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <string>
#include <vector>

namespace shell::testing {
namespace {

constexpr int kMsgTestScreenHeight = 768;

// The lines the shown memo draws its text on.
int MsgShownLines(QPlainTextEdit& memo) {
    int lines = 0;
    QTextDocument& document = *memo.document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        document.documentLayout()->blockBoundingRect(block); // lays the block out
        lines += block.layout()->lineCount();
    }
    return lines;
}

class MessageWindowTest : public ::testing::Test {
protected:
    // Shows `text` and lets the window settle as a person would see it.
    void Show(const std::string& text) {
        window_.ShowText(text);
        if (window_.isVisible()) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        }
        QCoreApplication::processEvents();
    }

    // The window sits 25 pixels from the left, 75 above the bottom of the
    // screen, and is one line taller than the lines the memo shows.
    void ExpectSizedForShownLines(int expectedLines) {
        const int lineHeight = window_.MemoLineHeight();
        ASSERT_GT(lineHeight, 0);
        const int shown = MsgShownLines(*window_.RzMemo1());
        EXPECT_EQ(shown, expectedLines);
        EXPECT_EQ(window_.height(), lineHeight * (shown + 1));
        EXPECT_EQ(window_.x(), 25);
        EXPECT_EQ(window_.y(), kMsgTestScreenHeight - window_.height() - 75);
        // Every line of the text is inside the memo, none scrolled away.
        EXPECT_EQ(window_.RzMemo1()->verticalScrollBar()->maximum(), 0);
    }

    platform::ui::FixedScreenProbe screen_{platform::ui::ScreenProfile{1024, kMsgTestScreenHeight, 96, true}};
    TfmMsgWindow window_{screen_};
};

TEST_F(MessageWindowTest, IsABorderlessNoteAboveTheOtherWindows) {
    EXPECT_EQ(window_.objectName(), QStringLiteral("fmMsgWindow"));
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("Message Window"));
    EXPECT_TRUE(window_.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window_.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QPlainTextEdit& memo = *window_.RzMemo1();
    EXPECT_TRUE(memo.isReadOnly());
    EXPECT_EQ(memo.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(memo.frameShape(), QFrame::NoFrame);
    EXPECT_FALSE(window_.isVisible());
}

TEST_F(MessageWindowTest, OneLineNoteIsTwoLinesTall) {
    Show("  Enter the months of coverage.  ");
    EXPECT_TRUE(window_.isVisible());
    EXPECT_EQ(window_.Text(), "Enter the months of coverage.");
    EXPECT_EQ(window_.RzMemo1()->toPlainText(), QStringLiteral("Enter the months of coverage."));
    ExpectSizedForShownLines(1);
}

// Texts of growing length, from one line to four: whatever the memo wraps
// a text to, the window is one line taller, so a three-line text gives a
// window four lines tall.
TEST_F(MessageWindowTest, HeightFollowsTheWrappedLines) {
    std::string text = "Covered";
    std::vector<bool> seen(5, false);
    while (!seen[4]) {
        SCOPED_TRACE(text);
        Show(text);
        const int lines = MsgShownLines(*window_.RzMemo1());
        ASSERT_LE(lines, 4);
        seen[lines] = true;
        ExpectSizedForShownLines(lines);
        text += " individuals";
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
}

TEST_F(MessageWindowTest, BlankTextClosesTheNote) {
    for (const std::string blank : {"", "   ", " \t\r\n "}) {
        SCOPED_TRACE("\"" + blank + "\"");
        Show("Enter the months of coverage.");
        ASSERT_TRUE(window_.isVisible());
        Show(blank);
        EXPECT_FALSE(window_.isVisible());
        EXPECT_EQ(window_.Text(), "");
    }
}

TEST_F(MessageWindowTest, ClickOnTheNoteClosesIt) {
    Show("Click here to close this note.");
    ASSERT_TRUE(window_.isVisible());
    QTest::mouseClick(window_.RzMemo1()->viewport(), Qt::LeftButton);
    EXPECT_FALSE(window_.isVisible());
    EXPECT_EQ(window_.Text(), "");
    // The next note shows again.
    Show("A new note.");
    EXPECT_TRUE(window_.isVisible());
}

TEST_F(MessageWindowTest, ShowsCharactersOfTheProgramsCodePage) {
    Show("Caf\xE9 \x93quoted\x94");
    EXPECT_EQ(window_.RzMemo1()->toPlainText(), QString::fromUtf8("Caf\u00E9 \u201Cquoted\u201D"));
}

TEST_F(MessageWindowTest, ScreenshotYellowNoteWithBlackBorder) {
    Show("The months of coverage apply to every covered individual of this return; "
         "enter them once for all twelve months or month by month.");
    ExpectWindowLooksRight(window_, "message_window");
    const QImage picture = window_.grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    const auto colourAt = [&](int x, int y) {
        // The centre of the logical pixel, also at a fractional scale.
        return picture.pixelColor(static_cast<int>((x + 0.5) * ratio), static_cast<int>((y + 0.5) * ratio));
    };
    // The 5-pixel border on each side (inside its edges: a fractional scale
    // blends the pixels where border and memo meet), yellow inside it.
    for (const int edge : {0, 3}) {
        EXPECT_EQ(colourAt(edge, window_.height() / 2), QColor(Qt::black));
        EXPECT_EQ(colourAt(window_.width() - 1 - edge, window_.height() / 2), QColor(Qt::black));
        EXPECT_EQ(colourAt(window_.width() / 2, edge), QColor(Qt::black));
        EXPECT_EQ(colourAt(window_.width() / 2, window_.height() - 1 - edge), QColor(Qt::black));
    }
    EXPECT_EQ(colourAt(6, window_.height() - 7), QColor(Qt::yellow));
}

} // namespace
} // namespace shell::testing
