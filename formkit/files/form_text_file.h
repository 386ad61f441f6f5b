// The common run of the text files a form window writes row by row from a
// data set (the per-form backup, the detail backup of the 1095 windows,
// the print-and-mail files): the data set's position and controls kept
// (data_set_position_keeper.h), the file written beside its target and put
// in its place only when every line is written (clients::ExportFileWriter,
// lines ended by CR LF), and the error box of a file that cannot be written.
// A run that is cancelled, or that cannot write, leaves an existing target
// byte for byte as it was and no temporary file behind.
//
// User-interface thread (the data set's).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace clients {
class ExportFileWriter;
} // namespace clients

namespace platform {
class TDataSet;
} // namespace platform

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace formkit {

// How a run went: rows written, rows left out, and whether the user
// cancelled it (nothing was then written).
struct FormFileTotals {
    int32_t Processed = 0;
    int32_t Excluded = 0;
    bool Cancelled = false;
};

// Called before each row with the totals so far; answers whether the run
// goes on (false: cancel).
using FormFileStep = std::function<bool(const FormFileTotals& sofar)>;

// Writes the lines of one run into `file`, counting into `totals`; sets
// totals.Cancelled and returns when the step answers false.
using FormFileLines = std::function<void(clients::ExportFileWriter& file, FormFileTotals& totals)>;

// Runs `lines` over `rows` (an open data set) into `fileName` (see the top
// of the file). A file that cannot be written shows "Unable to write record.
// Disk may be full" through `dialogs` and raises the silent
// platform::EAbort; other errors (of reading the rows) pass on. Either way
// the data set is back on its row with its controls enabled.
FormFileTotals WriteFormTextFile(platform::TDataSet& rows, const std::string& fileName,
                                 platform::ui::Dialogs& dialogs, const FormFileLines& lines);

// Whether the void role `voidColumn` of `rows` is set on the current row;
// false for a form without the role (empty) or a data set without the
// column.
bool IsVoidRow(const platform::TDataSet& rows, std::string_view voidColumn);

} // namespace formkit
