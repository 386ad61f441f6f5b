// WriteReturnExport: the file File > Export writes from a form window's
// returns. One comma-text line per return (datamodel/comma_text.h), lines
// ended by CR LF:
//   - with a header, first the chosen field names, then "ClientID" and
//     "FormID";
//   - per return, the chosen fields' values in the chosen order
//     (return_export_values.h; a name the table lacks writes "?"), then the
//     client id and the form's name, built in one buffer
//     (return_export_line.h).
// A return whose void role (the request's VoidColumn) is set is left out,
// and counted as excluded, unless voids are included.
//
// The file is written by the form windows' common run of text files
// (form_text_file.h): beside its target, taking the target's place only
// when every line is written (clients::ExportFileWriter); an export that
// is cancelled, or that cannot write ("Unable to write record. Disk may be
// full"), leaves an existing file byte for byte as it was.
//
// User-interface thread (the data set's).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TDataSet;
} // namespace platform

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace formkit {

// The error box of a file that cannot be written.
inline constexpr std::string_view kReturnExportWriteFailed = "Unable to write record. Disk may be full";

// What the export writes, as the export dialog chose it.
struct ReturnExportRequest {
    std::string FileName;
    bool IncludeHeader = true;
    std::vector<std::string> Fields;
    bool IncludeVoids = false;
    // The form's void role; empty: the form has none and no return is
    // left out as void.
    std::string VoidColumn;
    bool HideZeroAmounts = false;
    // The last two values of every line.
    std::string ClientId;
    std::string FormName;
};

// How the run went.
struct ReturnExportTotals {
    int32_t Exported = 0;
    int32_t Excluded = 0;
    // The step answered false: nothing was written.
    bool Cancelled = false;
};

// Called before each return with the totals so far; answers whether the
// run goes on (false: cancel).
using ReturnExportStep = std::function<bool(const ReturnExportTotals& sofar)>;

// Writes every return of `returns` (an open data set) as `request` asks.
// The data set's controls are disabled for the run and it returns to its
// current record afterwards, also after a failure. A file that cannot be
// written shows kReturnExportWriteFailed through `dialogs` and raises the
// silent platform::EAbort; other errors (of reading the returns) pass on.
// Answers the totals; after a cancel the target is unchanged.
ReturnExportTotals WriteReturnExport(platform::TDataSet& returns, const ReturnExportRequest& request,
                                     platform::ui::Dialogs& dialogs, const ReturnExportStep& step = {});

} // namespace formkit
