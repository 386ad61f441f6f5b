// The 1094-C transmittal data of a client (one row of table T94C) and the
// other members of its aggregated ALE group (table ALEGroup), as the
// "1094-C Options" dialog, the 1095-C AIR run and printing read them: the
// client's row found (and made on first use), the checks of Apply, the
// "12 Months" rules of Part III, the monthly information as the AIR file
// and the printed form want it, the ALE members by average employee count,
// and the two text imports read and checked before anything is stored.
// No Qt; the thread that owns the database session.
#pragma once

#include "platform/base/exception.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TDataSet;
} // namespace platform
namespace zod {
class TZODTable;
} // namespace zod

namespace forms::aca {

inline constexpr std::string_view k1094CTable = "T94C";
inline constexpr int kMaxALEMembers = 30;

// One row of the monthly information: row 0 all 12 months, rows 1..12
// January .. December.
struct T1094CMonthlyInformation {
    std::string MECOfferYes;
    std::string MECOfferNo;
    std::string FullTimeCount;
    std::string TotalCount;
    std::string AggregatedGroup;
};
using MonthlyInformation1094C = std::array<T1094CMonthlyInformation, 13>;

// One other member of the aggregated ALE group.
struct TALEMember {
    std::string Name1;
    std::string Name2;
    std::string NameControl;
    std::string EIN;
};

// Opens `table` (the T94C of the year database, index IX_ID) on the
// rows of `clientId` alone (the value bound in a range, never spliced into
// a filter) and makes the client's row, every box unticked and every count
// 0, when there is none. The table is left browsing on that row.
void Open1094CRow(zod::TZODTable& table, std::string_view clientId);

// The monthly information of the T94C row `row`: boxes as `checked` or
// `unchecked`, counts as decimal text; row 0's count 0 is empty, a month's
// 0 is "0"; a month's count is empty when the all-12-months count of its
// column is above 0.
MonthlyInformation1094C Load1094CMonthlyInformation(const platform::TDataSet& row, std::string_view unchecked,
                                                    std::string_view checked);

// The ALE members of `members` (the data module's ALEGroup, on the client's
// rows, largest average employee count first) walked from the first row,
// at most 30; the EIN formatted "12-3456789" or as its nine digits.
std::vector<TALEMember> LoadALEMembers(zod::TZODTable& members, bool formattedEIN);

// What Apply refuses, with the page shown and the box that takes the
// focus.
struct Apply1094CRefusal {
    int Page = 0;
    std::string Caption;
    std::string Text;
    std::string FocusField;
};
// Corrected without the authoritative transmittal, then the authoritative
// transmittal with a total below `computedCount`.
std::optional<Apply1094CRefusal> Check1094CApply(const platform::TDataSet& row, int computedCount);

// The "12 Months" rules, applied while the row is being edited: a ticked
// all-year MEC box clears the twelve monthly Y and N boxes; an all-year
// full-time (or total) count above 0 zeroes the twelve monthly counts; a
// ticked all-year group box clears the monthly ones. `column` is the
// column just left ("FebMECY", "JTDFTC" ...).
void Apply1094CAllMonths(platform::TDataSet& row, std::string_view column);
// A MEC box just ticked clears its partner of the same row (Y and N).
void Clear1094CPartner(platform::TDataSet& row, std::string_view column);

// How the dialog answers an engine error on the client's row: the
// message, whether Retry is offered (a lock), and whether the table is
// opened again (the row deleted) or refreshed (the row changed) after it.
// std::nullopt: the error's own message.
struct T94CConflict {
    std::string_view Text;
    bool Retry = false;
    bool Reopen = false;
    bool Refresh = false;
};
std::optional<T94CConflict> T94CConflictFor(int32_t engineErrorCode);

// ---- Imports.

// A refused import file; what() is the whole message.
class E1094CImport : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// The 72 upper-cased fields of `clientId`'s line of a 1094-C import file
// `fileName`, read up to the first such line. Refuses a line of another
// field count before it ("Bad 1094-C Schema:") and a file without the
// client's line.
std::vector<std::string> Find1094CImportLine(std::span<const std::string> lines, std::string_view clientId,
                                             std::string_view fileName);
// Writes the fields of an import line into the row being edited (the
// Corrected box is not imported). Refuses (E1094CImport, nothing written)
// a count field that is not an integer.
void Take1094CImportFields(platform::TDataSet& row, std::span<const std::string> fields);

struct ALEImportMember {
    std::string Name1;
    std::string Name2;
    std::string NameControl;
    // Nine digits, zero-filled on the left.
    std::string TIN;
    // The average monthly employee count; 1 when the field is no integer.
    int MFTE = 1;
};
// The members of `clientId` in an ALE group import file. Refuses a line
// without exactly 6 fields ("Bad ALE Group Schema:"), a file without the
// client's members and one with more than 30 of them.
std::vector<ALEImportMember> ReadALEImportLines(std::span<const std::string> lines, std::string_view clientId,
                                                std::string_view fileName);

} // namespace forms::aca
