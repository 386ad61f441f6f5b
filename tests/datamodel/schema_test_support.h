// Helpers of the schema tests: the column names of an index's ";"-joined
// list, and a column's position in a table.
#pragma once

#include "datamodel/table_schema.h"
#include "platform/text/ansi_case.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace datamodel::testing {

inline std::vector<std::string> SplitIndexColumns(std::string_view columns) {
    std::vector<std::string> names;
    size_t start = 0;
    while (true) {
        const size_t end = columns.find(';', start);
        names.emplace_back(columns.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return names;
        start = end + 1;
    }
}

// 1-based position of a column (any letter case), 0 when missing.
inline size_t ColumnPosition(const TableSchema& schema, std::string_view name) {
    for (size_t i = 0; i < schema.Columns.size(); ++i)
        if (platform::AnsiSameText(schema.Columns[i].Name, name)) return i + 1;
    return 0;
}

} // namespace datamodel::testing
