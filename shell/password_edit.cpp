// The password edit and the text helpers of the password dialogs.
#include "shell/password_edit.h"

#include "platform/text/code_page.h"

#include <QFont>
#include <QLineEdit>

#include <string_view>

namespace shell {

QLineEdit* CreatePasswordEdit(QWidget* parent, int maxLength) {
    auto* edit = new QLineEdit(parent); // owned by `parent`
    edit->setMaxLength(maxLength);
    edit->setEchoMode(QLineEdit::Password);
    QFont font(QStringLiteral("Courier New"), 10);
    font.setBold(true);
    font.setStyleHint(QFont::TypeWriter);
    edit->setFont(font);
    // A "*" for every character, as the program's other windows show
    // hidden text.
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    return edit;
}

bool HasPasswordText(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() > u' ') return true;
    }
    return false;
}

std::string ProgramText(const QString& text) {
    return platform::WideToAnsi(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
}

} // namespace shell
