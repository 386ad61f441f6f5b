// The bulk indicator commands of the form windows' Tools menu, and the SQL
// that each turns into: every return row carries the Boolean indicators
// MAG (shown as "Efile") and SUMMARY (counted on the transmittal form:
// 1096, 1094, W-3 or W-3c), and the form's columns by role its printed and
// VOID columns and its two correction columns (PRINTED, VOID, CORRECTEDG
// and CORRECTEDC on the 1099 tables; the names are written upper-cased),
// and each command sets or clears one of them on many returns at once with
// one UPDATE statement. This file holds the commands' range-dialog titles
// and the statement builders; indicator_commands.h asks and runs them.
//
// The builders are pure and safe from any thread. Each answers the empty
// text when the client id is empty: a window without a client runs
// nothing; so does a command on a role the form lacks (a printed or VOID
// column, or either correction column). Boolean literals are written "True" and "False" (the corrected
// statements "TRUE" and "FALSE"), exactly as the statements below show. A
// range is the range dialog's condition: empty, or " AND (" ... ")", which
// is appended unchanged after the WHERE clause.
#pragma once

#include "formkit/description/form_description.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace formkit {

// The commands, one per Tools menu item.
enum class IndicatorCommand : uint8_t {
    ClearPrinted,
    SetPrinted,
    ClearVoid,
    SetVoid,
    ClearCorrected,
    SetCorrectedG,
    SetCorrectedC,
    ClearEfile,
    SetEfile,
    Clear1096,
    Set1096,
    Clear1094,
    Set1094,
    ClearW3,
    SetW3,
    ClearW3C,
    SetW3C,
};

// The return table a statement updates: the form's table prefix and the
// client's id (the table is the two joined), and the form's columns by
// role.
struct ReturnTable {
    std::string_view Prefix;
    std::string_view ClientId;
    RoleColumns Roles;
};

// The range dialog's title of `command` in the window captioned
// `caption`, e.g. "Set "Print" Indicators (" + caption + ")". The titles
// differ in their quoting and letter case from command to command.
std::string IndicatorCommandTitle(IndicatorCommand command, std::string_view caption);

// "UPDATE T SET PRINTED=V WHERE PRINTED=not-V" + range (PRINTED the
// form's printed column), V being "True" for `value` and "False"
// otherwise.
std::string BuildPrintedUpdate(ReturnTable table, bool value, std::string_view range);
// The same on the VOID column, MAG and SUMMARY.
std::string BuildVoidUpdate(ReturnTable table, bool value, std::string_view range);
std::string BuildEfileUpdate(ReturnTable table, bool value, std::string_view range);
std::string BuildSummaryUpdate(ReturnTable table, bool value, std::string_view range);
// Clears both corrected flags on the rows where either is set.
std::string BuildClearCorrectedUpdate(ReturnTable table, std::string_view range);
// `kind`, trimmed, "G" sets CORRECTEDG on the rows whose CORRECTEDC is
// FALSE, "C" the other way round; any other kind (letter case counts:
// " g " is none) answers the empty text.
std::string BuildCorrectedUpdate(ReturnTable table, std::string_view kind, std::string_view range);
// VOID set to `value` on every row whose VOID differs, without a range.
std::string BuildVoidAllUpdate(ReturnTable table, bool value);
// VOID set on the rows that match `condition` (a filter's SQL condition).
std::string BuildVoidWhereUpdate(ReturnTable table, std::string_view condition);

// The statement of `command` over `range`: Print, Void, Efile with their
// builders, the 1096, 1094, W-3 and W-3C commands with
// BuildSummaryUpdate, Clear Corrected with BuildClearCorrectedUpdate,
// CORR(G) and CORR(C) with BuildCorrectedUpdate ("G" / "C").
std::string BuildIndicatorUpdate(IndicatorCommand command, ReturnTable table, std::string_view range);

} // namespace formkit
