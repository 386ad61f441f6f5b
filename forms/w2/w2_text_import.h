// The text-import layouts of the W-2 (65 columns, lines of one employee
// rolled up into one W-2) and the W-2c (100 columns, each line a new W-2c),
// and the column numbers the W-2's merge reads (w2_text_import_merge.cpp).
//
// Constant data; any thread.
#pragma once

#include "formkit/description/text_import_layout.h"

#include <cstddef>

namespace forms::w2 {

extern const formkit::TextImportLayout kW2TextImport;
extern const formkit::TextImportLayout kW2cTextImport;

// The W-2 line's columns the merge reads, 0-based.
namespace w2_import_columns {
inline constexpr size_t kFirstName = 1; // then the middle name, the last name and the suffix
inline constexpr size_t kLastName = 3;
inline constexpr size_t kFullName = 5;
inline constexpr size_t kStreet = 6;   // then Street2, City, State, Zip, ZipExt, DeliveryPoint
inline constexpr size_t kForeign = 13; // then ForeignState, ForeignPostalCode, CountryCode
inline constexpr size_t kBox12 = 30;   // four code and amount pairs
inline constexpr size_t kBox13 = 38;   // statutory employee, retirement plan, third-party sick pay
inline constexpr size_t kBox14 = 41;   // four lines
inline constexpr size_t kStateLine1 = 45; // state, wages, tax, local wages, local tax, locality, type
inline constexpr size_t kStateLine2 = 52;
inline constexpr size_t kNsf = 60;
} // namespace w2_import_columns

} // namespace forms::w2
