// What one field of an SSA layout table holds for given values: its
// condition ("when"), its source evaluated (inputs, sums, counts) and the
// characters the fill rule makes of it. Where the values come from is
// behind SsaValueSource: the expected inputs of a file (the byte-for-byte
// comparison) or the detail records of the file itself (the totals check).
//
// Test-only; any thread.
#pragma once

#include "tests/efile/ssa_expected_records.h"
#include "tests/efile/ssa_layout_table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace efile::testing {

class SsaValueSource {
public:
    virtual ~SsaValueSource() = default;
    // The input called `name`; an empty text when there is none.
    virtual SsaValue Lookup(std::string_view name) const = 0;
    // "sum X": the total of the field whose source is X over the detail
    // records of the current employer where that field is written.
    virtual std::int64_t Sum(std::string_view detailSource) const = 0;
    // "RWCount" (records of that type of the current employer) or
    // "FileRWCount" (of the whole file).
    virtual std::int64_t Count(std::string_view countName) const = 0;
};

// An amount as the layouts write it: whole cents zero-filled to `width`, a
// negative as "-" and width - 1 digits. (Written here apart from the
// program's own formatting routine.)
std::string SsaFormatCents(std::int64_t cents, int width);

// The value of a money source: inputs joined by "+", or "sum " and a detail
// source.
std::int64_t SsaMoneyOf(std::string_view source, const SsaValueSource& values);

// Whether a "when" condition holds ("-" always does).
bool SsaConditionHolds(std::string_view when, const SsaValueSource& values);

// The `width` characters of one field: its fill applied to its source, or
// blanks when its condition does not hold.
std::string SsaFieldText(const SsaLayoutField& field, const SsaValueSource& values);

// The fields of one record that are written, in position order: of fields
// at the same position and width, the first whose condition holds (or, when
// none does, the first of them, which is then blank).
struct SsaPlacedField {
    const SsaLayoutField* field;
    std::string text;
};
std::vector<SsaPlacedField> SsaPlaceRecord(const SsaLayout& layout, std::string_view type,
                                           const SsaValueSource& values);

// Reads a money field back: blanks are 0; digits or "-" and digits are the
// value; anything else is false.
bool SsaParseCents(std::string_view text, std::int64_t& cents);

} // namespace efile::testing
