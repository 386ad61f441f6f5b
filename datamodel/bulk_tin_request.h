// The IRS bulk TIN matching request file (IRS Publication 2108A) and the
// missing-TIN file of the same shape: which return tables take part, which
// returns each mode selects, the line of one return, the duplicate and
// invalid-TIN rules, and the run that writes the whole file.
//
// File layout: text lines, each ended by CR LF, upper case, fields joined by
// ";", no header or trailer line:
//   1  TIN type  "1" for TinType "EIN", "2" for "SSN", "3" otherwise
//   2  TIN       the trimmed TIN zero-filled on the left to 9 characters
//                (the rightmost 9 kept when longer): 4711 -> 000004711
//   3  Name      Name1 trimmed, every character other than A-Z, a-z, 0-9,
//                blank, "&" and "-" made a blank, runs of blanks made one,
//                trimmed again: "O'BRIEN  JOHN" -> "O BRIEN JOHN"
//   4  Account   BULKTINID as 7 digits, then the table name (the 4-character
//                form prefix and the client id): 0004711T00AACME01
//   5  "1"       missing-TIN mode only (the result code of a missing TIN)
// At most kBulkTinMaxLines lines; a run that selects nothing writes no file.
//
// No Qt. The run uses the data module's work query on the user-interface
// thread; the pure routines are safe from any thread.
#pragma once

#include "datamodel/bulk_tin_seen_texts.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zod {
class TZODDatabase;
class TZODQuery;
} // namespace zod

namespace datamodel {

class MainWindowServices;

enum class BulkTinFileMode : uint8_t {
    Request,   // BULKTIN[-id].TXT: returns never tested or answered with code 5
    MissingTin // MISSING_TIN[-id].TXT: returns without a usable TIN, ";1" added
};

// The most lines one file holds.
inline constexpr int32_t kBulkTinMaxLines = 100000;

// The WHERE clause (with "WHERE") that selects the returns of `mode`.
std::string_view BulkTinSelectionCondition(BulkTinFileMode mode);
// The count and the read statement of table `tableName` (double-quoted in
// the text; a double quote inside the name is doubled).
std::string BulkTinCountStatement(std::string_view tableName, BulkTinFileMode mode);
std::string BulkTinReadStatement(std::string_view tableName, BulkTinFileMode mode);

// The tables that take part, sorted case-insensitively: from `tableNames`
// (the database's list) those longer than 4 characters whose first 4 are
// the TablePrefix of a form with TIN matching and, when `clientId` is not
// empty, whose rest is that client id (letter case aside).
std::vector<std::string> BulkTinRequestTables(std::span<const std::string> tableNames, std::string_view clientId);

// The file of `mode` in `folder`: "BULKTIN" or "MISSING_TIN", "-" + the
// client id when one is given, ".TXT".
std::string BulkTinRequestFileName(BulkTinFileMode mode, std::string_view clientId);
std::string BulkTinRequestFilePath(std::string_view folder, BulkTinFileMode mode, std::string_view clientId);

// Field 1 for `tinType`; field 4 for `bulkTinId` in table `tableName`.
char BulkTinTypeCode(std::string_view tinType);
std::string BulkTinAccountField(int32_t bulkTinId, std::string_view tableName);

// One return as read from its table.
struct BulkTinReturn {
    bool Void = false;
    std::string_view TinType;
    std::string_view Tin;
    std::string_view Name1;
    int32_t BulkTinId = 0;
};

// What became of one return.
enum class BulkTinLineOutcome : uint8_t {
    Written, // its line was appended
    Refused, // request mode: an invalid TIN, or a TIN or a name already sent
    NoLine   // void, or no name is left after cleaning: nothing sent, not counted
};

// The lines of one file, return by return. In request mode a return is
// refused when its padded TIN is invalid (IsInvalidTIN), or its TIN or its
// name key (Name1 trimmed, upper-cased, invalid characters blanked) belongs
// to a line already written; a refused return adds 1 to Skipped(). TIN and
// name key are remembered only for written lines, so a refusal never blocks
// a later return. Missing-TIN mode refuses nothing.
class BulkTinRequestLines {
public:
    explicit BulkTinRequestLines(BulkTinFileMode mode) : mode_(mode) {}

    // Room for `lines` remembered TINs and names.
    void Reserve(size_t lines);

    // Appends the upper-cased line of `row` (CR LF ended) to `out` when it
    // is written.
    BulkTinLineOutcome Add(const BulkTinReturn& row, std::string_view tableName, std::string& out);

    int32_t Written() const noexcept { return written_; }
    int32_t Skipped() const noexcept { return skipped_; }

private:
    BulkTinFileMode mode_;
    // The TINs and the name keys written.
    BulkTinSeenTexts tins_;
    BulkTinSeenTexts names_;
    std::string nameKey_;
    std::string nameField_;
    int32_t written_ = 0;
    int32_t skipped_ = 0;
};

struct BulkTinRequestOptions {
    BulkTinFileMode Mode = BulkTinFileMode::Request;
    // Upper-cased, trimmed; empty: every client.
    std::string ClientId;
    // The existing folder that receives the file.
    std::string Folder;
};

struct BulkTinRequestResult {
    // The full path of the file (written or not).
    std::string FilePath;
    int32_t LinesWritten = 0;
    // Request mode: returns refused as duplicates or for an invalid TIN.
    int32_t Skipped = 0;
    // Tables whose returns could not be read (in full): their statement
    // failed; the others were written.
    std::vector<std::string> FailedTables;
    // The last failure's text of each failed table, in the same order.
    std::vector<std::string> FailureTexts;
};

// Writes the file of `options` from the tables of `database` through
// `query` (the data module's work query; its SQL is replaced). Returns are
// read table by table, in table order and the order the query returns them,
// until kBulkTinMaxLines lines are written. `meter`, when given, is started
// with the sum of the tables' counts (cut to kBulkTinMaxLines) when it is
// positive and advanced with the returns read (in steps of a thousandth of
// the total, and to the total at its end); the caller hides it.
//
// The file goes through the temporary-file writer: with at least one line it
// replaces the old file of that name at the end; with none no file is made
// and an older file of that name stays as it was. A table whose read
// statement fails (when opened or while its rows are read) is left out from
// that row on and named in FailedTables, and the run goes on; a failing
// count only leaves the table out of the meter's total. Raises the file layer's EInOutError when
// the file cannot be written (the old file then stays whole) and what the
// table list raises.
BulkTinRequestResult WriteBulkTinRequestFile(zod::TZODDatabase& database, zod::TZODQuery& query,
                                             const BulkTinRequestOptions& options, MainWindowServices* meter);

} // namespace datamodel
