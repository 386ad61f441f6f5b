// What the files of the GDI print dialog (gdi_print_dialog*.cpp) share:
// the look of red and struck-out captions, the copy boxes in the orders
// the rules walk them, and the float format of the offset labels. Not for
// use outside the dialog. User-interface thread.
#pragma once

#include "formkit/printing/gdi_copy_layouts.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <string>

namespace formkit::gdi_internal {

// The single copies, in the order PrepareNextCopy and UncheckPrintedCopy
// take them.
inline constexpr std::array<GdiBox, 6> kSingleCopies{GdiBox::A, GdiBox::B, GdiBox::C,
                                                     GdiBox::D, GdiBox::One, GdiBox::Two};

// Red text (preprinted copies, warnings), else the style's own colour; a
// disabled control keeps the style's disabled colour either way.
inline void SetRedText(QWidget& widget, bool red) {
    QPalette palette = widget.palette();
    const QPalette standard = QApplication::palette(&widget);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(group, role, red ? QColor(Qt::red) : standard.color(group, role));
    }
    widget.setPalette(palette);
}

inline bool HasRedText(const QWidget& widget) {
    return widget.palette().color(QPalette::Active, QPalette::WindowText) == QColor(Qt::red);
}

inline void SetStruckOut(QWidget& widget, bool struck) {
    QFont font = widget.font();
    font.setStrikeOut(struck);
    widget.setFont(font);
}

// `value` in the format "##0.0000;(##0.0000);0.00": four decimals, at
// least one integer digit, negative values in parentheses, 0 as "0.00".
std::string FormatOffset(float value);

// Frame `frame` (0 to 5) of the countdown animation, 32 x 32.
QPixmap AnimationFrameImage(int frame);

} // namespace formkit::gdi_internal
