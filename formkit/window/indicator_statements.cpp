// The range-dialog titles of the indicator commands and the UPDATE
// statements they run.
#include "formkit/window/indicator_statements.h"

#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <string>

namespace formkit {

namespace indicator_statements {
namespace {

// What a command changes.
enum class Indicator : uint8_t { Printed, Void, Efile, Summary, ClearCorrected, CorrectedG, CorrectedC };

// One row feeds both the dialog title and the choice of builder, so the two cannot drift apart.
// Value is read for the four targets named below; the correction builders write fixed literals and
// ignore it.
struct CommandRow {
    IndicatorCommand Command;
    // The range dialog's title before " (" + caption + ")".
    std::string_view Title;
    Indicator Target;
    // The value set (Printed, Void, Efile, Summary).
    bool Value;
};

// Rows are found by Command, not by position, so their order is free. The eight 1096, 1094, W-3
// and W-3C rows differ only in their titles: for the same value they yield the same statement on
// SUMMARY.
constexpr CommandRow kCommandRows[] = {
    {IndicatorCommand::ClearPrinted, "Clear \"Print\" Indicators", Indicator::Printed, false},
    {IndicatorCommand::SetPrinted, "Set \"Print\" Indicators", Indicator::Printed, true},
    {IndicatorCommand::ClearVoid, "Clear \"Void\" Indicators", Indicator::Void, false},
    {IndicatorCommand::SetVoid, "Set \"Void\" Indicators", Indicator::Void, true},
    {IndicatorCommand::ClearCorrected, "Clear \"Corrected\" Indicators", Indicator::ClearCorrected, false},
    {IndicatorCommand::SetCorrectedG, "Set CORR(G) Indicators", Indicator::CorrectedG, true},
    {IndicatorCommand::SetCorrectedC, "Set CORR(C) Indicators", Indicator::CorrectedC, true},
    {IndicatorCommand::ClearEfile, "Clear \"Efile\" Indicators", Indicator::Efile, false},
    {IndicatorCommand::SetEfile, "Set \"EFile\" Indicators", Indicator::Efile, true},
    {IndicatorCommand::Clear1096, "Clear \"1096\" Indicators", Indicator::Summary, false},
    {IndicatorCommand::Set1096, "Set \"1096\" Indicators", Indicator::Summary, true},
    {IndicatorCommand::Clear1094, "Clear \"1094\" Indicators", Indicator::Summary, false},
    {IndicatorCommand::Set1094, "Set \"1094\" Indicators", Indicator::Summary, true},
    {IndicatorCommand::ClearW3, "Clear \"W-3\" Indicators", Indicator::Summary, false},
    {IndicatorCommand::SetW3, "Set \"W-3\" Indicators", Indicator::Summary, true},
    {IndicatorCommand::ClearW3C, "Clear \"W-3C\" Indicators", Indicator::Summary, false},
    {IndicatorCommand::SetW3C, "Set \"W-3C\" Indicators", Indicator::Summary, true},
};

const CommandRow& RowOf(IndicatorCommand command) {
    for (const CommandRow& row : kCommandRows)
        if (row.Command == command) return row;
    // An enumerator added without a row would get the title and the statement of ClearPrinted, so
    // the enumeration and the table must grow together.
    return kCommandRows[0]; // every enumerator has a row
}

std::string_view BoolText(bool value) { return value ? "True" : "False"; }

// Prefix and id are joined without a separator: "AB" and "12" give "AB12".
std::string TableName(ReturnTable table) { return std::string(table.Prefix) + std::string(table.ClientId); }

// "UPDATE T SET C=V WHERE C=not-V" + range; nothing for a column the
// form lacks.
std::string FlagUpdate(ReturnTable table, std::string_view column, bool value, std::string_view range) {
    // The empty text is the signal for nothing to run; callers test for it instead of getting an
    // error.
    if (table.ClientId.empty() || column.empty()) return {};
    std::string sql = "UPDATE " + TableName(table) + " SET ";
    sql.append(column).append("=").append(BoolText(value));
    // Testing for the opposite value keeps rows that already hold the wanted one out of the
    // update. For table AB12, column VOID, true and the range " AND (X=1)" the text is UPDATE AB12
    // SET VOID=True WHERE VOID=False AND (X=1).
    sql.append(" WHERE ").append(column).append("=").append(BoolText(!value));
    // The range brings its own leading " AND ", so it can only follow a finished condition; it is
    // neither checked nor quoted here.
    sql.append(range);
    return sql;
}

// A role's column as the statements name it: upper-cased; empty for a
// role the form lacks.
std::string RoleColumn(std::string_view column) { return platform::AnsiUpperCase(column); }

} // namespace
} // namespace indicator_statements

std::string IndicatorCommandTitle(IndicatorCommand command, std::string_view caption) {
    std::string title(indicator_statements::RowOf(command).Title);
    title.append(" (").append(caption).append(")");
    return title;
}

std::string BuildPrintedUpdate(ReturnTable table, bool value, std::string_view range) {
    // A form without a printed column has an empty role name, which stays empty in upper case and
    // makes FlagUpdate answer the empty text.
    return indicator_statements::FlagUpdate(table, indicator_statements::RoleColumn(table.Roles.printed), value,
                                            range);
}

std::string BuildVoidUpdate(ReturnTable table, bool value, std::string_view range) {
    return indicator_statements::FlagUpdate(table, indicator_statements::RoleColumn(table.Roles.voided), value,
                                            range);
}

std::string BuildEfileUpdate(ReturnTable table, bool value, std::string_view range) {
    // MAG is a fixed name and not a role, so only an empty client id can leave this statement
    // empty.
    return indicator_statements::FlagUpdate(table, "MAG", value, range);
}

std::string BuildSummaryUpdate(ReturnTable table, bool value, std::string_view range) {
    return indicator_statements::FlagUpdate(table, "SUMMARY", value, range);
}

std::string BuildClearCorrectedUpdate(ReturnTable table, std::string_view range) {
    if (table.ClientId.empty() || !HasCorrections(table.Roles)) return {};
    const std::string g = indicator_statements::RoleColumn(table.Roles.correctedG);
    const std::string c = indicator_statements::RoleColumn(table.Roles.correctedC);
    // The parentheses matter once a range follows. AND binds tighter than OR, so without them the
    // range would limit only the second test, and rows outside it with the first flag set would be
    // cleared too.
    std::string sql = "UPDATE " + indicator_statements::TableName(table) + " SET " + g + "=FALSE, " + c +
                      "=FALSE WHERE (" + g + "<>FALSE OR " + c + "<>FALSE)";
    sql.append(range);
    return sql;
}

std::string BuildCorrectedUpdate(ReturnTable table, std::string_view kind, std::string_view range) {
    if (table.ClientId.empty() || !HasCorrections(table.Roles)) return {};
    // Trimmed, but compared with its letter case.
    const std::string trimmed = platform::TrimStr(kind);
    const std::string g = indicator_statements::RoleColumn(table.Roles.correctedG);
    const std::string c = indicator_statements::RoleColumn(table.Roles.correctedC);
    // Both are views into g and c above, which must stay alive until the statement has been put
    // together.
    std::string_view set;
    std::string_view tested;
    // The flag that is set and the flag that is tested are opposite ones, so a row already marked
    // C is not marked G as well. With the columns CORRECTEDG and CORRECTEDC, "G" gives SET
    // CORRECTEDG=TRUE WHERE CORRECTEDC=FALSE. Rows that already carry the G flag match too and are
    // written again with the same value.
    if (trimmed == "G") {
        set = g;
        tested = c;
    } else if (trimmed == "C") {
        set = c;
        tested = g;
    } else {
        return {};
    }
    std::string sql = "UPDATE " + indicator_statements::TableName(table) + " SET ";
    sql.append(set).append("=TRUE WHERE ").append(tested).append("=FALSE").append(range);
    return sql;
}

std::string BuildVoidAllUpdate(ReturnTable table, bool value) {
    // The empty range leaves the opposite-value test as the whole WHERE clause, so the update
    // reaches the entire table.
    return indicator_statements::FlagUpdate(table, indicator_statements::RoleColumn(table.Roles.voided), value, {});
}

std::string BuildVoidWhereUpdate(ReturnTable table, std::string_view condition) {
    if (table.ClientId.empty() || table.Roles.voided.empty()) return {};
    // The condition is the whole WHERE clause here: there is no test of the old value, so matching
    // rows that are already void are written again. It comes without a leading AND, unlike a
    // range, and must not be empty, since the text would then end in "WHERE ()".
    std::string sql = "UPDATE " + indicator_statements::TableName(table) + " SET " +
                      indicator_statements::RoleColumn(table.Roles.voided) + "=TRUE WHERE (";
    sql.append(condition).append(")");
    return sql;
}

std::string BuildIndicatorUpdate(IndicatorCommand command, ReturnTable table, std::string_view range) {
    using indicator_statements::Indicator;
    const indicator_statements::CommandRow& row = indicator_statements::RowOf(command);
    // The switch has no default, which lets a compiler warn when a new Indicator is not handled.
    switch (row.Target) {
    case Indicator::Printed: return BuildPrintedUpdate(table, row.Value, range);
    case Indicator::Void: return BuildVoidUpdate(table, row.Value, range);
    case Indicator::Efile: return BuildEfileUpdate(table, row.Value, range);
    case Indicator::Summary: return BuildSummaryUpdate(table, row.Value, range);
    case Indicator::ClearCorrected: return BuildClearCorrectedUpdate(table, range);
    case Indicator::CorrectedG: return BuildCorrectedUpdate(table, "G", range);
    case Indicator::CorrectedC: return BuildCorrectedUpdate(table, "C", range);
    }
    // Reached only with a target outside the enumeration; the empty text then runs nothing.
    return {};
}

} // namespace formkit
