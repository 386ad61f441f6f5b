// The 1098 text import's own checks and steps beyond its columns' kinds
// (form_1098_text_import.h): in the checking pass, the period occupied
// (columns 16 and 17) must be dates of the tax year with the end no earlier
// than the start; on each new return, an empty period is the whole tax
// year, an empty number of properties is one, and an acquisition date
// outside the tax year is dropped.
//
// Pure functions and one record's columns; any thread (the record's own).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace forms::mortgage {

inline constexpr std::string_view kDateOccupiedNotInYear = "Date occupied, %s, is not in the %s calendar year.";
inline constexpr std::string_view kOccupancyPeriodStart = "Occupancy period ";

// Raises datamodel::EBadImportData for a line (its 41 columns, after the
// TIN rules) whose period occupied is refused: a column 16 or 17 that is
// no date (the conversion's message), or a date outside `taxYear`
// (kDateOccupiedNotInYear with the date as rewritten, "MM/DD/YYYY", and the
// year), or an end before its start ("Occupancy period <from> to <to>?",
// an empty column as the whole year's bound, named by its empty text).
void Check1098ImportLine(std::span<const std::string> fields, int32_t taxYear);

// Whether the acquisition column (38) is kept: empty, or a date of
// `taxYear`.
bool Keeps1098Acquisition(std::string_view column, int32_t taxYear);

// A new return written from `fields`: an empty column 16 or 17 leaves the
// first or last day of `taxYear`, an empty column 35 one property, and an
// acquisition outside `taxYear` no date.
void Complete1098ImportedReturn(platform::TDataSet& record, std::span<const std::string> fields, int32_t taxYear);

} // namespace forms::mortgage
