// The form window's side of the import option dialogs: one call per
// question, taking the window (TTaxChild), so that its imports need not
// know where each dialog lives. The roll-forward makes its dialog for the
// one question; the rollup option, the FIRE and EFW2 options and the text
// file's client filter are the program's long-lived dialogs ("fmTwoPass",
// "fmRIRIDE", "fmW2REPORT", "fmASCImportDialog"), handed in the
// window's Dialogs.
//
// Each answers the user's choices, or std::nullopt when the user did not
// go on (the import is then abandoned without a word). Raises
// std::logic_error when the program has no such long-lived dialog (a
// mistake of the program's start). Qt's user-interface thread only.
#pragma once

#include "formkit/window/import_dialog_parts.h"
#include "formkit/files/roll_forward_dialog.h"
#include "formkit/window/two_pass_dialog.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace formkit {

class TTaxChild;

// The dialogs' services over the window's desktop and main window.
ImportDialogServices ImportDialogServicesOf(const TTaxChild& window);

// The roll-forward options of the window's form and client, for the
// prior-year database file `priorDatabaseFile` that holds
// `priorReturnCount` returns of the client.
std::optional<RollForwardChoices> AskRollForwardOptions(TTaxChild& window, std::string_view priorDatabaseFile,
                                                        int64_t priorReturnCount);

// The rollup option of a text or FIRE import into the window (the VIN
// texts and the lock as its form needs them).
std::optional<RollupChoice> AskImportRollupOption(TTaxChild& window);
// The same with the rollup item locked (only appending) or not, whatever
// the form says.
std::optional<RollupChoice> AskImportRollupOption(TTaxChild& window, bool lockRollup);

// The file an electronic import reads.
enum class ElectronicImportFile : uint8_t {
    Fire, // an IRS FIRE file: "A" and "B" records ("fmRIRIDE")
    Efw2, // an SSA EFW2 file: RE and RW records ("fmW2REPORT")
};

// Whether amounts are imported from the file `fileName` that holds
// `firstCount` "A" (RE) and `secondCount` "B" (RW) records.
std::optional<bool> AskElectronicImportOptions(TTaxChild& window, ElectronicImportFile kind,
                                               std::string_view fileName, int64_t firstCount, int64_t secondCount);

// Whether only the active client's lines of a text file are imported:
// `folder` and `fileName` name the file, which holds `totalRecords` lines,
// `clientRecords` of them of the window's client.
std::optional<bool> AskTextImportFilter(TTaxChild& window, std::string_view folder, std::string_view fileName,
                                        int64_t totalRecords, int64_t clientRecords);

} // namespace formkit
