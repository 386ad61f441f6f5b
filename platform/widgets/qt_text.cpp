// The conversions between the program's text and Qt's (see qt_text.h).
#include "platform/widgets/qt_text.h"

#include "platform/text/code_page.h"

#include <QByteArray>

namespace platform::ui {

QString ToQString(std::string_view windows1252) {
    QString text(static_cast<qsizetype>(windows1252.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : windows1252) *out++ = QChar(AnsiCharToWide(c));
    return text;
}

std::string FromQString(const QString& text) {
    return WideToAnsi(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.constData()), static_cast<size_t>(text.size())));
}

QString PathToQString(std::string_view utf8Path) {
    return QString::fromUtf8(utf8Path.data(), static_cast<qsizetype>(utf8Path.size()));
}

std::string PathFromQString(const QString& path) {
    const QByteArray utf8 = path.toUtf8();
    return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

} // namespace platform::ui
