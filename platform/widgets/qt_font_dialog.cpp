// The font dialog over QFontDialog (see qt_font_dialog.h).
#include "platform/widgets/qt_font_dialog.h"

#include "platform/widgets/qt_text.h"

#include <QFontDialog>

#include <cmath>

namespace platform::ui {

QFont QFontOf(const FontChoice& font) {
    QFont qt(ToQString(font.Name));
    if (font.Size > 0) qt.setPointSize(font.Size);
    qt.setBold(font.Bold);
    qt.setItalic(font.Italic);
    qt.setUnderline(font.Underline);
    qt.setStrikeOut(font.StrikeOut);
    return qt;
}

FontChoice FontChoiceOf(const QFont& font, uint32_t color) {
    FontChoice choice;
    choice.Name = FromQString(font.family());
    choice.Size = font.pointSizeF() > 0 ? static_cast<int32_t>(std::lround(font.pointSizeF())) : font.pixelSize();
    choice.Bold = font.bold();
    choice.Italic = font.italic();
    choice.Underline = font.underline();
    choice.StrikeOut = font.strikeOut();
    choice.Color = color;
    return choice;
}

std::unique_ptr<QFontDialog> BuildFontDialog(const FontChoice& initial, QWidget* owner) {
    auto dialog = std::make_unique<QFontDialog>(owner);
    dialog->setOption(QFontDialog::DontUseNativeDialog, true);
    dialog->setCurrentFont(QFontOf(initial));
    return dialog;
}

FontChoice ChosenFont(const QFontDialog& dialog, const FontChoice& initial) {
    // The current font is the one selected when the dialog was accepted,
    // and can be read from a dialog that was never shown.
    return FontChoiceOf(dialog.currentFont(), initial.Color);
}

} // namespace platform::ui
