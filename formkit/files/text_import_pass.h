// The import pass of a form's text import: the lines of a file that the
// checking pass accepted (text_import_line.h) written into a return table,
// one return per line, or with rollup met with the return already on file
// (or imported earlier in the run) of the same key (the layout's
// TextImportRollup: its amounts added, or the line left out); and the
// detail import, each line a detail row of the return its key column names.
//
// A new return starts from what the table's own insert gives it (the
// caller's hook adds the window's start values); then CORR (G), CORR (C)
// and Void are cleared, the 1096 and e-file indicators set, the apartment
// emptied, and every column of the layout but the amounts stored, empty
// ones included, so that nothing of another recipient (an address the
// window remembers for typing) stays on it. Each amount column is added to
// its field, on a new and on a rolled-up return alike; a non-empty e-mail
// that differs from the stored one replaces it. Then the form's hooks run:
// ImportLine, and ImportMerge, which places the layout's merged columns;
// a line it finds in conflict with its return (a layout that
// rejectsConflicts) is cancelled, counted and handed to
// TextImportHooks::Rejected, and the pass goes on. Last, every value of
// the return meets the rules of its box (import_value_check.h), the
// window's own: a value a box does not take stops the pass naming the
// line and the box. Lines without a key meet their return by the rollup's
// further keys (TextImportRollup::thenBy).
//
// The pass writes; the transaction around it is the caller's. Any error
// (the table's included) passes on with the record being written
// cancelled. Qt's user-interface thread only when the table is a window's.
#pragma once

#include "formkit/description/form_description.h"
#include "formkit/description/name_parser.h"
#include "formkit/description/text_import_layout.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {
struct FormDescription;
class RecordView;
} // namespace formkit

namespace platform {
class TDataSet;
} // namespace platform

namespace zod {
class TZODTable;
} // namespace zod

namespace formkit {

inline constexpr std::string_view kTextImportDefaultIndex = "IX_DEFAULT";
inline constexpr std::string_view kTextImportTinIndex = "IX_TIN";

struct TextImportOptions {
    // Lines meet the first return of their key as the layout's rollup says
    // (a layout without a rollup key appends every line).
    bool Rollup = false;
    // Only the lines whose client column names ClientId are imported.
    bool ClientLinesOnly = false;
    std::string ClientId;
    // The form's columns by role: a new return starts with its correction
    // and void roles cleared (a role the form lacks is left alone).
    RoleColumns Roles = {};
    // The tax year the layout's years count from (a year a new return's
    // amount asks for, TextImportColumn::defaultAfter).
    int32_t TaxYear = 0;
    // The active client's row, handed to the form's ImportMerge hook;
    // nullptr: none.
    const RecordView* Client = nullptr;
    // Handed to the form's ImportMerge hook: splits a person's full name
    // that a line gives without its first or last name, asking the user
    // where the parser cannot settle it; raises to end the import (the
    // line's return not posted). Empty: no one to ask.
    std::function<void(NameParts&)> SplitName = {};
};

struct TextImportHooks {
    // Whether a code is a state of the combined federal/state filing
    // program; empty: none is (the CFSP column is never stored).
    std::function<bool(std::string_view code)> IsCfspState;
    // Right after a new return is inserted, before the layout's values.
    std::function<void(platform::TDataSet& target)> OnNewRecord;
    // Each line read (skipped ones included), before it is written.
    std::function<void()> LineRead;
    // Each return posted.
    std::function<void()> Posted;
    // The form whose hooks' ImportLine (form_hooks.h) runs on each return
    // filled from a line, and whose boxes' rules each of its values then
    // meets (import_value_check.h: a value a box does not take raises
    // EImportValueRefused naming the line), before it is posted; nullptr:
    // none.
    const FormDescription* Form = nullptr;
    // Detail import: a line whose key (empty, or naming no return) leaves it
    // without a return; the line is not imported.
    std::function<void(std::string_view key, const std::vector<std::string>& fields)> Unattached;
    // A line the form's ImportMerge hook found in conflict with its return
    // (a layout that rejectsConflicts): the line as read and the warning-log
    // lines; the line is not imported.
    std::function<void(const std::string& line, const std::vector<std::string>& log)> Rejected;
    // Detail import: each row filled from its line, before it is posted
    // (the detail block's own post step); may be empty.
    std::function<void(platform::TDataSet& row)> BeforeDetailPost;
};

// What the pass did.
struct TextImportCounts {
    int32_t Inserted = 0; // new returns
    int32_t RolledUp = 0;   // lines added into a return of their key
    int32_t Skipped = 0;    // other clients' lines
    int32_t Duplicates = 0; // lines left out: a return of their key was on file
    int32_t Unattached = 0; // detail lines without their return
    int32_t Rejected = 0;   // lines in conflict with their return

    friend bool operator==(const TextImportCounts&, const TextImportCounts&) = default;
};

// Writes the lines of `fileName` into `target` (open) after `layout`. The
// table's index becomes the rollup's index with rollup (options.Rollup and
// a layout with a rollup key), else IX_DEFAULT. An amount column added,
// or a number put into a currency field, beyond the range of an amount
// raises platform::ECurrencyOverflow naming the line, the column and the
// return (import_amounts.h), the line's return not posted.
TextImportCounts ImportTextReturns(const std::string& fileName, zod::TZODTable& target,
                                   const TextImportLayout& layout, const TextImportOptions& options,
                                   const TextImportHooks& hooks);

// Writes the lines of `fileName` after the detail layout `layout` into
// `detail` (open), each line a new row of the return of `master` (open;
// its index becomes the layout's master index) whose key is the line's key
// column: the row gets the return's links, then the columns as on a new
// return (no indicators set), amounts added. A line without its return is
// counted and handed to hooks.Unattached. Raises std::logic_error for a
// layout without a master key column; otherwise as ImportTextReturns.
TextImportCounts ImportTextDetails(const std::string& fileName, zod::TZODTable& master, zod::TZODTable& detail,
                                   const TextImportLayout& layout, const TextImportOptions& options,
                                   const TextImportHooks& hooks);

} // namespace formkit
