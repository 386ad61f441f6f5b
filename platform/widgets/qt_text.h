// The one place where the program's text meets Qt's. The program's texts and
// stored values are Windows-1252 bytes; Qt's are UTF-16. Every std::string
// that a widget shows or returns goes through ToQString / FromQString, and
// the Qt targets build with QT_NO_CAST_FROM_ASCII and QT_NO_CAST_TO_ASCII so
// that no other conversion slips in. File names are the exception: on Linux
// they are UTF-8 bytes, so paths handed to or taken from Qt (file dialogs,
// images, fonts) use PathToQString / PathFromQString instead.
// Pure functions; safe from any thread.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace platform::ui {

// The QString of Windows-1252 `windows1252`, one character per byte
// (0x80..0x9F after the 1252 table: 0x80 is the euro sign, 0x93 a left
// double quotation mark...). Never fails.
QString ToQString(std::string_view windows1252);

// The Windows-1252 bytes of `text`. A character that 1252 has no byte for
// becomes one '?' (a surrogate pair, one character, gives one '?'). Never
// fails.
std::string FromQString(const QString& text);

// The QString of a file name held as UTF-8 bytes, as Linux names files.
// A malformed sequence shows as U+FFFD. Never fails.
QString PathToQString(std::string_view utf8Path);

// The UTF-8 bytes of a file name Qt gave (from a file dialog, say). Never
// fails.
std::string PathFromQString(const QString& path);

} // namespace platform::ui
