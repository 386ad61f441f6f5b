// The font dialog of the Qt dialog service: Qt's own QFontDialog (never the
// desktop's), and the conversion between the program's FontChoice and
// QFont. The dialog has no colour of its own: the colour the request
// starts with is answered unchanged.
//
// BuildFontDialog makes the dialog without showing it; QtDialogs shows it
// modally and reads the answer with ChosenFont. Qt's user-interface thread
// only; a QApplication must exist.
#pragma once

#include "platform/ui/dialogs.h"

#include <QFont>

#include <cstdint>
#include <memory>

class QFontDialog;
class QWidget;

namespace platform::ui {

// The QFont of `font`: family, point size, bold, italic, underline and
// strike-out (the colour is not a font's).
QFont QFontOf(const FontChoice& font);
// The FontChoice of `font` with `color`; the size is the point size
// rounded (a font sized in pixels gives its pixel size).
FontChoice FontChoiceOf(const QFont& font, uint32_t color);

// The font dialog starting at `initial`, owned by `owner` (may be
// nullptr), not yet shown.
std::unique_ptr<QFontDialog> BuildFontDialog(const FontChoice& initial, QWidget* owner);
// The font selected in `dialog`, with the colour of `initial`.
FontChoice ChosenFont(const QFontDialog& dialog, const FontChoice& initial);

} // namespace platform::ui
