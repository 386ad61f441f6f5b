// The parts both password dialogs share: the hidden-text edit with its
// fixed-pitch font, the test that a typed password is not only blanks, and
// the conversion of what was typed to the program's text. Qt's
// user-interface thread only.
#pragma once

#include <QString>

#include <string>

class QLineEdit;
class QWidget;

namespace shell {

// A password edit owned by `parent`: at most `maxLength` characters, every
// character shown as "*", "Courier New" bold 10 points.
QLineEdit* CreatePasswordEdit(QWidget* parent, int maxLength);

// True when `text` holds a character above the blank (code 32): the
// password trimmed is not empty.
bool HasPasswordText(const QString& text);

// `text` in the program's Windows-1252 form.
std::string ProgramText(const QString& text);

} // namespace shell
