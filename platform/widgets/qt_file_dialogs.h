// The open, save and folder dialogs of the Qt dialog service: Qt's own
// file dialog (never the desktop's, so that it runs, and is tested, the
// same everywhere), set up from the program's requests, and the answer read
// back from it. The program's filter ("Text files (*.txt)|*.txt|All files
// (*.*)|*.*") becomes Qt's name filters; the default extension is added to
// a typed name without one.
//
// The Build... functions make the dialog without showing it; QtDialogs
// shows it modally and reads the answer with ChosenPath. Qt's
// user-interface thread only; a QApplication must exist.
#pragma once

#include "platform/ui/dialogs.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QFileDialog;
class QWidget;

namespace platform::ui {

// Qt's name filters of the program's `filter`: each "description|patterns"
// pair becomes "description (pattern pattern ...)", the patterns separated
// by spaces instead of ";"; a description that already ends with its
// patterns in parentheses is kept as it is. A trailing ".*" matches a name
// without an extension too, as on the program's platform, where a Linux
// name need not have a dot: "*.*" (every file) becomes "*", "RIRIDE*.*"
// becomes "RIRIDE*", "NAME.*" becomes "NAME NAME.*".
// An empty filter, or a trailing description without patterns, gives no
// filter for it; an empty list shows every file.
QStringList NameFiltersOf(std::string_view filter);

// The open dialog for `request`, owned by `owner` (may be nullptr), not yet
// shown: an existing file only when FileMustExist.
std::unique_ptr<QFileDialog> BuildOpenFileDialog(const FileRequest& request, QWidget* owner);
// The save dialog for `request`: the default extension added to a typed
// name without one, an existing file confirmed before it is chosen when
// OverwritePrompt.
std::unique_ptr<QFileDialog> BuildSaveFileDialog(const FileRequest& request, QWidget* owner);
// The folder dialog for `request`: folders only.
std::unique_ptr<QFileDialog> BuildFolderDialog(const FolderRequest& request, QWidget* owner);

// The file or folder chosen in `dialog` (accepted by the caller): its first
// selected path, with the dialog's default extension when the name has
// none; std::nullopt when nothing is selected.
std::optional<std::string> ChosenPath(const QFileDialog& dialog);

// Every file chosen in `dialog` (accepted by the caller), in the order the
// dialog lists them; empty when nothing is selected.
std::vector<std::string> ChosenPaths(const QFileDialog& dialog);

// The 1-based position of the name filter selected in `dialog` among its
// name filters (1 when it has none). The filter pairs of the request
// count alike, except pairs without patterns, which the dialog leaves out.
int32_t ChosenFilterIndex(const QFileDialog& dialog);

// `path` with ".extension" added when its file name has no extension
// (nothing added when `extension` is empty).
std::string WithDefaultExtension(std::string path, std::string_view extension);

} // namespace platform::ui
