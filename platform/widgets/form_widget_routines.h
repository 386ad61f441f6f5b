// Keyboard, focus and mouse conveniences that the program's windows share:
// enabling a window's controls, the form-level handling of Enter and of
// filled edits, selecting an edit's text on entry, and moving the mouse
// pointer onto controls. User-interface thread only.
//
// Conventions of this system's widgets, kept as dynamic properties:
//   "tag"        int   the control's tag; 65535 (kAutoReturnTag) on an edit
//                      asks for the automatic move to the next control once
//                      the edit is filled;
//   "dataAware"  bool  a QLineEdit that edits a field of a data set (until
//                      the data-aware controls have classes of their own);
//   "autoSelect" bool  a QLineEdit selects all its text when it gets the
//                      focus from the keyboard or by a click (see
//                      ApplyAutoSelect).
// Memos are QPlainTextEdit and QTextEdit.
#pragma once

#include <QChar>

class QTableView;
class QWidget;

namespace platform::ui {

inline constexpr const char* kTagProperty = "tag";
inline constexpr const char* kDataAwareProperty = "dataAware";
inline constexpr const char* kAutoSelectProperty = "autoSelect";
inline constexpr int kAutoReturnTag = 65535;

// The widget's "tag" property; 0 when it has none.
int WidgetTag(const QWidget* widget);
void SetWidgetTag(QWidget* widget, int tag);

// Sets every child control of `parent` enabled when `disable` is false and
// disabled when it is true, and recursively the controls of each child
// that has controls. `parent` itself and child windows are left alone.
void DisableChildControls(QWidget* parent, bool disable);

// Whether `widget` is enabled of itself, whatever its parents: a box of a
// group that is disabled while a job runs still counts as enabled.
bool EnabledOfItself(const QWidget& widget);

// Makes `grid` a read-only list of records: whole rows, one at a time, no
// row headers, rows as high as its font plus a little, header sections
// not highlighted.
void SetUpRecordGrid(QTableView& grid);

// Moves the focus from the form's focus widget to the next control in the
// form's tab order (enabled, shown within the form, taking Tab focus), as
// the Tab key would. Nothing when the form has no focus widget.
void FocusNextControl(QWidget* form);

// Form-level key handling, called with the character of a key press before
// the focused control sees it. Nothing happens when the form has no focus
// widget or that widget is a memo. Otherwise:
//  1. with `enterIsTab`, a carriage return becomes QChar(0) (the caller
//     then drops the key) and the focus moves to the next control at once;
//  2. else, with `autoReturn` and a key other than backspace, when the
//     focus widget is a QLineEdit tagged kAutoReturnTag whose trimmed text
//     is one character short of its maximum length: a plain edit (maximum
//     length above 0) moves the focus on at once; a data-aware edit posts
//     the move to the form, so that the typed key lands in the edit first.
void HandleFormKeyPress(QWidget* form, QChar& key, bool enterIsTab, bool autoReturn);

// Sets the "autoSelect" property to `value` on every edit, masked edit and
// data-aware edit of the form (QLineEdits that are not part of a spin box
// or combo box) and removes their current selection. From then on such an
// edit, entered from the keyboard (Tab, Shift+Tab, a shortcut, a move of
// the program's), selects all its text when the property is true and
// nothing when it is false. Entered by a click, it selects all its text
// when the click ends, while the property is true and the user did not
// drag a selection of his own; a click into the edit that already has the
// focus places the caret as usual. Focus coming back with its window
// (after a prompt) leaves the caret where it was.
void ApplyAutoSelect(QWidget* form, bool value);

// Only for edit controls (QLineEdit, QPlainTextEdit, QTextEdit): when the
// mouse pointer lies over the edit (strictly inside its width, and within
// one edit height above or below its middle), the pointer moves to the
// middle of the edit's right edge.
void ParkMouseAtEditEnd(QWidget* edit);

// Moves the mouse pointer to the centre of the control (half its width and
// height, rounded toward zero).
void MoveMouseToControl(QWidget* control);

// Moves the mouse pointer to the point (x, y) of the control.
void MoveMouseToPoint(QWidget* control, int x, int y);

// When `window` is not null: posts to it the key press of Alt, the press of
// `key` (a Qt::Key) with Alt held, the release of `key` with Alt held and
// the release of Alt, so that the window acts on Alt + key (menus and
// mnemonics) once the events are processed.
void PostAltKey(QWidget* window, int key);

} // namespace platform::ui
