// The boxes of a form window: one TTaxPanel box per box of the paper form,
// its caption at the top left in small red type and the box's editor inside
// it. The window makes its boxes through these functions only, so that the
// box control can change without touching the window. A box's caption
// colour tells whether its editors are tab stops (red or black) or not
// (maroon or grey).
//
// Qt's user-interface thread only.
#pragma once

#include "platform/ui/dialogs.h"

#include <QColor>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

namespace formkit {

// The caption colours of a box.
inline const QColor kBoxCaptionRed{255, 0, 0};
inline const QColor kBoxCaptionMaroon{128, 0, 0};
inline const QColor kBoxCaptionBlack{0, 0, 0};
inline const QColor kBoxCaptionGrey{128, 128, 128};

// The font a box paints its caption in: `font` in small red Arial.
platform::ui::FontChoice FormBoxCaptionFont(platform::ui::FontChoice font = {});

// Makes an empty box captioned `caption` (red) under `parent`, named
// `objectName`; the caller puts the box's editor into it with
// AddBoxEditor. Owned by `parent`.
QWidget* MakeFormBox(QWidget& parent, std::string_view objectName, std::string_view caption);
// Places `editor` (already a child of `box`) below the caption, filling the
// box's width.
void AddBoxEditor(QWidget& box, QWidget& editor);
// Whether `widget` is a box made by MakeFormBox.
bool IsFormBox(const QWidget& widget);
// The caption of a box; "" for a widget that is no box.
std::string BoxCaption(const QWidget& box);
QColor BoxCaptionColor(const QWidget& box);
void SetBoxCaptionColor(QWidget& box, const QColor& color);
// The editors of a box (its children that can take the focus), in order.
std::vector<QWidget*> BoxEditors(const QWidget& box);

// The caption colour for a box whose editors become tab stops (`tabStop`)
// or not: maroon and red, grey and black trade places; other colours stay.
QColor TabStopCaptionColor(const QColor& current, bool tabStop);

} // namespace formkit
