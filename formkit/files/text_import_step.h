// The text import without a window: the checking pass over a text file in
// a form's layout, and the store of its lines into a return table. The form
// window's File > Import > ASCII Text File... (text_import.h) asks for the
// file and the choices and runs these steps inside its import transaction;
// tests and other callers run them on a table of their own.
//
// Any thread that owns the table.
#pragma once

#include "formkit/description/name_parser.h"
#include "formkit/files/text_import_line.h"
#include "formkit/files/text_import_pass.h"
#include "platform/base/exception.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zod {
class TZODTable;
} // namespace zod

namespace formkit {

struct FormDescription;
struct TextImportLayout;
class RecordView;

// The file of the lines an import kept out for their conflicts, beside the
// file imported; importing it appends every line (no rollup, nothing
// erased).
inline constexpr std::string_view kRejectedLinesFile = "~APPEND~.TXT";

// Whether `fileName` (a path or a name) is the rejected lines' file,
// regardless of case.
bool IsRejectedLinesFile(std::string_view fileName);

// Writes `lines` (each ended CR LF) to kRejectedLinesFile in the folder of
// `importFile` and answers its path; with no lines the file is removed
// instead (none remains after an import without conflicts). Raises
// platform::Exception "Unable to error log = " and the path when the file
// cannot be written.
std::string WriteRejectedLines(const std::string& importFile, const std::vector<std::string>& lines);

// The table refused to be emptied before the store (another user has it
// open); nothing was stored.
class ETextImportEraseFailed : public platform::Exception {
public:
    ETextImportEraseFailed();
};

// The form's text-import layout. Raises platform::Exception for a form
// without one, or with a layout TextImportLayoutFaults finds fault with
// (its first fault in the message).
const TextImportLayout& TextImportLayoutOf(const FormDescription& form, std::string_view formName);

// The form's own check of the lines of its layout in `taxYear`: its
// hooks' CheckImportLine; empty for a form without hooks.
TextImportLineCheck FormTextImportLineCheck(const FormDescription& form, int32_t taxYear);

// The checking pass over `fileName` for the form's layout into `check`:
// the lines, the client's lines and whether lines carry client ids (after
// a refusal, the lines up to the one refused), the form's own line checks
// with them (FormTextImportLineCheck). Raises as CheckTextImportFile (datamodel::EBadImportFile, EBadImportData, the
// file's errors) and as TextImportLayoutOf.
void CheckTextImport(const std::string& fileName, const FormDescription& form, std::string_view formName,
                     std::string_view clientId, int32_t taxYear, TextImportCheck& check);

// What the store writes and where.
struct TextImportStepInputs {
    // The table the returns go to (open).
    zod::TZODTable& Returns;
    const FormDescription& Form;
    std::string FormName;
    // The active client: lines of other clients are skipped with
    // ClientLinesOnly.
    std::string ClientId;
    bool ClientLinesOnly = false;
    // The tax year the layout's years count from.
    int32_t TaxYear = 0;
    // The rollup option's choices.
    bool Rollup = false;
    bool EraseExisting = false;
    // Whether a code is a state of the combined federal/state filing
    // program; empty: none is.
    std::function<bool(std::string_view code)> IsCfspState = {};
    // After each line read and after each return posted; may be empty.
    std::function<void()> LineRead = {};
    std::function<void()> Posted = {};
    // The active client's row for the form's ImportMerge hook; nullptr:
    // none.
    const RecordView* Client = nullptr;
    // A line kept out for its conflicts (TextImportHooks::Rejected); may be
    // empty.
    std::function<void(const std::string& line, const std::vector<std::string>& log)> Rejected = {};
    // The year database's detail table of the client's returns, emptied
    // with them by EraseExisting; empty: none.
    std::string DetailTable = {};
    // The split of a person's full name (TextImportOptions::SplitName);
    // may be empty.
    std::function<void(NameParts&)> SplitName = {};
};

// The store: the table emptied first with EraseExisting (raises
// ETextImportEraseFailed when it cannot be), then every line of `fileName`
// written into it (ImportTextReturns). Errors pass on with what was written
// left to the caller's transaction; raises as TextImportLayoutOf too.
TextImportCounts StoreTextImport(const std::string& fileName, const TextImportStepInputs& inputs);

} // namespace formkit
