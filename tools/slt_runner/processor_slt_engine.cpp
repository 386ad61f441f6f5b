// The sqllogictest engine over the SQL processor (see processor_slt_engine.h).
#include "tools/slt_runner/processor_slt_engine.h"

#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/zod_variant.h"
#include "engine/storage/cursor/zod_cursor.h"
#include "tools/slt_runner/slt_type_mapping.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>

namespace slt {

namespace {

SltValue ToSltValue(const zod::TZODVariant& value) {
    if (value.IsNull()) return SltValue::Null();
    switch (value.DataType()) {
    case zod::bdtShortInt:
    case zod::bdtSmallInt:
    case zod::bdtInteger:
    case zod::bdtLargeInt:
    case zod::bdtByte:
    case zod::bdtWord:
    case zod::bdtCardinal: return SltValue::Int(value.GetAsLargeInt());
    case zod::bdtSingle:
    case zod::bdtFloat:
    case zod::bdtExtended:
    case zod::bdtCurrency: return SltValue::Real(value.GetAsDouble());
    default: return SltValue::Text(value.GetAsString());
    }
}

// The next word of `sql` from `at` on, upper-cased; `at` moves past it. A
// word ends at a blank or "(".
std::string SltNextWord(std::string_view sql, std::size_t& at) {
    while (at < sql.size() && std::isspace(static_cast<unsigned char>(sql[at]))) ++at;
    const std::size_t begin = at;
    while (at < sql.size() && !std::isspace(static_cast<unsigned char>(sql[at])) && sql[at] != '(') ++at;
    return std::string(sql.substr(begin, at - begin));
}

std::string SltUpper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// The table name of a CREATE TABLE statement as written, or "".
std::string CreatedTableName(std::string_view sql) {
    std::size_t at = 0;
    if (SltUpper(SltNextWord(sql, at)) != "CREATE" || SltUpper(SltNextWord(sql, at)) != "TABLE") return {};
    std::string name = SltNextWord(sql, at);
    if (SltUpper(name) == "IF") {  // IF NOT EXISTS
        SltNextWord(sql, at);
        SltNextWord(sql, at);
        name = SltNextWord(sql, at);
    }
    return name;
}

} // namespace

ProcessorSltEngine::~ProcessorSltEngine() {
    for (const std::string& table : createdTables_) Execute("DROP TABLE " + table);
}

ProcessorSltEngine::ProcessorSltEngine(const zod::TZODSQLStatementFactory& factory) : processor_(&query_, factory) {
    processor_.InMemory = true;
}

SltOutcome ProcessorSltEngine::Execute(std::string_view sql) {
    try {
        processor_.SetSQLText(MapCreateTableTypes(sql));
        processor_.ExecSQL();
        if (std::string table = CreatedTableName(sql); !table.empty()) createdTables_.push_back(std::move(table));
        return {};
    } catch (const std::exception& e) {
        return {false, e.what()};
    }
}

SltQueryResult ProcessorSltEngine::Query(std::string_view sql) {
    SltQueryResult result;
    try {
        processor_.SetSQLText(sql);
        zod::TZODCursor* cursor = processor_.Execute();
        if (cursor == nullptr) return {false, "the statement returned no result set", {}};
        const int32_t columns = cursor->VisibleFieldDefs.Count();
        while (cursor->GetRecord(1) == 0) {
            SltRow row;
            row.reserve(static_cast<std::size_t>(columns));
            for (int32_t i = 0; i < columns; ++i) {
                zod::TZODVariant value;
                cursor->GetFieldValue(value, i, false);
                row.push_back(ToSltValue(value));
            }
            result.rows.push_back(std::move(row));
        }
    } catch (const std::exception& e) {
        return {false, e.what(), {}};
    }
    return result;
}

} // namespace slt
