// Typing into a form window's box as a person does: the box's editor takes
// the focus, then an edit is typed over from its start, a list is walked to
// the item with the arrow keys, and a check box is clicked when `text`
// ("True" or anything else) asks for the other state.
#pragma once

#include "formkit/window/tax_child.h"
#include "platform/widgets/qt_text.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <string_view>

namespace formkit::testing {

inline void TypeIntoBox(TTaxChild& form, std::string_view field, std::string_view text) {
    QWidget* editor = form.EditorOf(field);
    ASSERT_NE(editor, nullptr) << field;
    editor->setFocus();
    if (auto* check = qobject_cast<QAbstractButton*>(editor)) {
        if (check->isChecked() != (text == "True")) QTest::mouseClick(check, Qt::LeftButton);
        return;
    }
    if (auto* list = qobject_cast<QComboBox*>(editor); list != nullptr && !list->isEditable()) {
        const int target = list->findText(platform::ui::ToQString(text));
        ASSERT_GE(target, 0) << field << ": " << text;
        while (list->currentIndex() < target) QTest::keyClick(list, Qt::Key_Down);
        while (list->currentIndex() > target) QTest::keyClick(list, Qt::Key_Up);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // Selected as by the mouse (Home is the window's First key); a
        // masked box takes its digits from its start.
        edit->setCursorPosition(0);
        if (!edit->text().isEmpty()) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            edit->setCursorPosition(0);
        }
    }
    QTest::keyClicks(editor, platform::ui::ToQString(text));
}

} // namespace formkit::testing
