// The font dialog (offscreen): FontChoice and QFont both ways, a font
// shown by the dialog answered unchanged (its colour kept, since the dialog
// has none), and a style a person changes answered with the same colour.
#include "platform/widgets/qt_dialogs.h"
#include "platform/widgets/qt_font_dialog.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QTest>

#include <memory>
#include <optional>

namespace platform::ui {
namespace qt_font_dialog_test {
namespace {

using qytest::AnswerNextModal;

// The fonts the tests use come with the system (fonts-liberation).
FontChoice Font(const char* name, int32_t size, bool bold, bool italic, bool underline, bool strikeOut,
                uint32_t color) {
    return FontChoice{name, size, bold, italic, underline, strikeOut, color};
}

TEST(FontDialog, FontChoiceAndQFontBothWays) {
    const FontChoice cases[] = {
        Font("Liberation Sans", 10, false, false, false, false, 0),
        Font("Liberation Serif", 12, true, false, true, false, 0x000000FF),
        Font("Liberation Mono", 8, false, true, false, true, 0x00FF8000),
        Font("Liberation Sans Narrow", 24, true, true, true, true, 0x00123456),
    };
    for (const FontChoice& font : cases) {
        const QFont qt = QFontOf(font);
        EXPECT_EQ(qt.pointSize(), font.Size) << font.Name;
        EXPECT_EQ(FontChoiceOf(qt, font.Color), font) << font.Name;

        const std::unique_ptr<QFontDialog> dialog = BuildFontDialog(font, nullptr);
        EXPECT_TRUE(dialog->testOption(QFontDialog::DontUseNativeDialog));
        EXPECT_EQ(ChosenFont(*dialog, font), font) << font.Name << ": shown and answered unchanged";
    }
    QFont pixels(QStringLiteral("Liberation Sans"));
    pixels.setPixelSize(13);
    EXPECT_EQ(FontChoiceOf(pixels, 0).Size, 13);
}

// The dialog belongs to the program's active window, so that it stays
// above it; it is the shown common dialog while it is open.
TEST(FontDialog, AskFontAnswersTheChangedStyleWithTheColourKept) {
    QWidget owner;
    QWidget program;
    program.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&program));
    QApplication::setActiveWindow(&program);
    QtDialogs dialogs(&owner);
    const FontChoice initial = Font("Liberation Sans", 10, false, false, false, false, 0x000000FF);
    AnswerNextModal([&](QWidget* w) {
        EXPECT_EQ(dialogs.ShownCommonDialog(), w);
        EXPECT_EQ(w->parentWidget(), &program) << "the active window, not the service's owner";
        // The "Underline" box of the dialog's effects.
        QCheckBox* underline = nullptr;
        for (QCheckBox* box : w->findChildren<QCheckBox*>())
            if (box->text().remove(u'&') == QStringLiteral("Underline")) underline = box;
        ASSERT_NE(underline, nullptr);
        QTest::mouseClick(underline, Qt::LeftButton, {}, QPoint(4, underline->height() / 2));
        static_cast<QDialog*>(w)->accept();
    });
    FontChoice expected = initial;
    expected.Underline = true;
    EXPECT_EQ(dialogs.AskFont(initial), expected);
    EXPECT_EQ(dialogs.ShownCommonDialog(), nullptr);

    AnswerNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.AskFont(initial), std::nullopt);
}

} // namespace
} // namespace qt_font_dialog_test
} // namespace platform::ui
