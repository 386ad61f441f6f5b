// Columns read and written in groups: the previously reported and corrected
// pairs of a correction form, exchanged by its swap command, and the column
// map that fills a return from a row of a second table (a correction
// started from the return first filed). The values travel as ColumnValue
// lists, so that what a map or a swap makes can be checked without a table
// and written into one by WriteColumns.
//
// Constant maps; the functions run on any thread over their arguments,
// WriteColumns on the thread that owns the data set.
#pragma once

#include "formkit/description/form_hooks.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

// What a column holds, as a RecordView reads it.
enum class ColumnValueKind : uint8_t { Text, Flag, Amount };

// The previously reported and the corrected column of one box.
struct ColumnPair {
    std::string_view previous;
    std::string_view corrected;
    ColumnValueKind kind = ColumnValueKind::Amount;
};

// One column of the second table (`source`) that fills one column of the
// return (`target`). An Amount entry with `addSource` set adds that second
// source column to the first (a box the first table keeps in two parts).
struct ColumnCopy {
    std::string_view source;
    std::string_view target;
    ColumnValueKind kind = ColumnValueKind::Text;
    std::string_view addSource = {};
};

// A value bound for one column: the member of its kind counts.
struct ColumnValue {
    std::string_view field;
    ColumnValueKind kind = ColumnValueKind::Text;
    std::string text = {};
    bool flag = false;
    int64_t amount = 0;

    bool operator==(const ColumnValue&) const = default;
};

// The values `map` makes of `source`, one per entry in the map's order.
// Texts are taken as stored; WriteColumns cuts them to the target width.
std::vector<ColumnValue> CopiedColumns(const RecordView& source, std::span<const ColumnCopy> map);

// The values that exchange each pair of `pairs` in `record`: per pair the
// corrected value bound for the previous column and the previous value for
// the corrected one (both read before either is written).
std::vector<ColumnValue> SwappedColumns(const RecordView& record, std::span<const ColumnPair> pairs);

// Writes `values` into the current row of `record`, which is being edited
// or inserted; a text longer than its column is cut to the column's size.
// Raises the data set's error for a column it lacks.
void WriteColumns(platform::TDataSet& record, std::span<const ColumnValue> values);

} // namespace formkit
