// tbBulkTin: the in-memory table of the engine's "MEMORY" database that holds
// the lines of one bulk TIN matching response while its window is open. It
// is made anew for each file under a random name (a number below
// 100,000,000 as 8 digits, then "B") and dropped with this object.
//
// Stored fields, in order: COUNTER AutoInc (line order), TINTYPE String(1),
// TIN String(9), RECIPIENT String(40), CLIENTID String(8), FORMID
// String(4), BULKTINID Integer, RESULTCODE String(1). Calculated fields:
// Description (the result text), TypeOfTIN ("EIN", "SSN", "N/A") and
// FormDesc (the registry's form name of FORMID). Indexes: IX_PRIMARY on
// COUNTER (primary, unique); IX_CLIENTID, IX_RECIPIENT, IX_RESULTCODE and
// IX_TIN, case-insensitive (names and fields below).
//
// The window, its report, its W-9 printing and its export all read the
// table through Table(); posting reads it through BulkTinPostingRows
// (bulk_tin_posting.h). User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace zod {
class TZODTable;
} // namespace zod

namespace datamodel {

inline constexpr std::string_view kBulkTinIndexPrimary = "IX_PRIMARY";       // COUNTER
inline constexpr std::string_view kBulkTinIndexClientId = "IX_CLIENTID";     // CLIENTID;FORMID;RECIPIENT
inline constexpr std::string_view kBulkTinIndexRecipient = "IX_RECIPIENT";   // RECIPIENT;TIN;RESULTCODE
inline constexpr std::string_view kBulkTinIndexResultCode = "IX_RESULTCODE"; // RESULTCODE;RECIPIENT
inline constexpr std::string_view kBulkTinIndexTin = "IX_TIN";               // TIN;RESULTCODE
// The filter in force while IRS matches are suppressed.
inline constexpr std::string_view kBulkTinMatchesFilter = "RESULTCODE<>0";

// The table's name for the random number `number` (taken below
// 100,000,000): "00004711B" for 4711.
std::string BulkTinTableName(uint32_t number);

// Fills Description, TypeOfTIN and FormDesc of the row `dataSet` stands on
// (the table's OnCalcFields).
void BulkTinCalcFields(platform::TDataSet& dataSet);

class BulkTinResponseTable {
public:
    // Creates the table under a random name no table of "MEMORY" has yet
    // and opens it on IX_TIN, empty. The engine's errors pass on.
    BulkTinResponseTable();
    // Closes and drops the table; never raises.
    ~BulkTinResponseTable();
    BulkTinResponseTable(const BulkTinResponseTable&) = delete;
    BulkTinResponseTable& operator=(const BulkTinResponseTable&) = delete;

    // The random table name shown to the user.
    const std::string& Name() const noexcept { return name_; }
    // The open table.
    zod::TZODTable& Table() noexcept { return *table_; }

    // Appends one row per line (lines as CheckBulkTinResponseLine found
    // them good: trimmed, one trailing ";" dropped, split by
    // ParseBulkTinResponseLine) and goes to the first row of the current
    // index.
    void Load(std::span<const std::string> lines);

    // Turns the filter kBulkTinMatchesFilter on or off.
    void SetSuppressMatches(bool suppress);
    bool SuppressMatches() const noexcept;

    // The rows the table shows (with the filter when on).
    int32_t VisibleRowCount();

private:
    std::string name_;
    std::unique_ptr<zod::TZODTable> table_;
};

} // namespace datamodel
