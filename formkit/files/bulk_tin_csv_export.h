// The export of a bulk TIN response list as comma-delimited text: a first
// line of column titles, then one line per visible row of the data set in
// its current order (its filter applies), every value in double quotes
// (a quote inside doubled), lines ended by CR LF. The file is written
// through the temporary-file writer, so a failure leaves an older file
// whole; the data set ends on the row it stood on.
//
// User-interface thread (the data set's).
#pragma once

#include "platform/widgets/data_set_table_model.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

// One exported value: `value` in double quotes, its quotes doubled.
std::string BulkTinCsvValue(std::string_view value);

// Writes the titles and the display texts of `columns` of every visible row
// of `dataSet` to `path`; answers the number of rows written. Raises
// platform::EInOutError naming the file when it cannot be written.
int32_t WriteBulkTinCsv(platform::TDataSet& dataSet, std::span<const platform::ui::TDataSetColumn> columns,
                        const std::string& path);

} // namespace formkit
