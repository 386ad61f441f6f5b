// Name helpers of the expression parser that the DDL statements and the
// condition analysis share: SQL type names and semicolon-separated field
// name lists.
#include "engine/sql/expressions/expression.h"

#include "engine/foundation/types/data_types.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

namespace zod {

uint8_t TypeByName(std::string_view name) {
    const std::string upper = platform::AnsiUpperCase(name);
    for (const TSQLFieldType& row : SQLFieldTypes())
        if (row.SQLName == upper) return row.AdvancedType;
    return 0;
}

void SplitFieldNames(std::string_view text, TZODStringList& list) {
    list.clear();
    while (!text.empty()) {
        const std::size_t separator = text.find(';');
        const std::string_view name = text.substr(0, separator);
        list.push_back(platform::AnsiUpperCase(platform::TrimView(name)));
        if (separator == std::string_view::npos) break;
        text.remove_prefix(separator + 1);
    }
}

} // namespace zod
