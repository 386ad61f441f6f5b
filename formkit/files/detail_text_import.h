// The text import of a form's detail rows (FormDataFiles::detailTextImport):
// each line of a comma-separated file a new detail row of the return its
// key column names (found by the layout's master index, which compares
// without regard to case), with the checks, questions and messages of the
// returns' text import (text_import.h):
//   1. the window's warning log emptied and closed; the open dialog with
//      the layout's title;
//   2. the checking pass (message 1010 names the layout's fileKind);
//   3. "Filtering Option" when lines carry client ids, the confirmation,
//      and "Rollup Option" with rollup locked (every line appended; only
//      "Erase existing records" to choose);
//   4. in one transaction (import_run.h): the detail rows of every return
//      of the client erased first when asked, then the lines stored. A line
//      whose key names no return, or that has none, is not imported and is
//      warned about in the log (each text once); an error anywhere rolls
//      the whole run back, the erase included;
//   5. the log shown (not modal) when it holds warnings; the window's grid
//      read again.
//
// Qt's user-interface thread only.
#pragma once

#include "formkit/files/text_import_pass.h"

#include <string>
#include <string_view>
#include <vector>

namespace formkit {

class TTaxChild;
struct TextImportLayout;

// The warning of a detail line that is not imported: the layout's
// unknownKeyWarning with `key` and `clientId` when the key is not empty,
// else its noKeyWarning with the texts of its noKeyColumns of `fields`.
std::string DetailImportWarning(const TextImportLayout& layout, std::string_view key,
                                const std::vector<std::string>& fields, std::string_view clientId);

// Runs the command on `window` (see the top of the file). Ends with the
// silent platform::EAbort after a message the user has seen; other errors
// pass on after everything was rolled back.
void ImportDetailTextFile(TTaxChild& window);

} // namespace formkit
