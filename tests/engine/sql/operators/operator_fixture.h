// Fixture of the relational-operator tests: the process databases
// ("MEMORY" and "TEMP"), memory tables made from a table of values, table
// scans over them, select lists and conditions written as SQL text, and
// an operator's result read back as rows of strings, so that a test of an
// operator is a few lines:
//
//   MakeTable("T", {{"ID", adtInteger}, {"Name", adtString, 10}},
//             {{"1", "a"}, {"2", std::nullopt}});
//   auto scan = Scan("T");
//   auto node = std::make_unique<TZODAOTableExpr>(std::move(scan));
//   SelectList(*node, {Col("Name"), Expr("ID * 2", "Twice")});
//   Run(*node);
//   EXPECT_EQ(Rows(*node), (RowTable{{"a", "2"}, {"NULL", "4"}}));
#pragma once

#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/zod_variant.h"
#include "engine/sql/access/process_databases.h"
#include "engine/sql/access/scan_database.h"
#include "engine/sql/access/sql_table.h"
#include "engine/sql/expressions/expression.h"
#include "engine/sql/expressions/select_list_item.h"
#include "engine/sql/lexer/sql_lexer.h"
#include "engine/sql/operators/ao_base.h"
#include "engine/sql/operators/ao_table.h"
#include "engine/storage/table/table_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zod::testing {

// One column of a fixture table.
struct ColumnSpec {
    std::string Name;
    uint8_t Type = adtInteger;
    int32_t Size = 0;
};

// One cell as text; std::nullopt is NULL. Integer, float and logical
// columns take the text's number ("1"/"0" for logical); text, MEMO and
// BLOB columns take the text itself.
using Cell = std::optional<std::string>;
using RowValues = std::vector<Cell>;
// A result row read back: each value's text, "NULL" for NULL.
using RowTable = std::vector<std::vector<std::string>>;

// One select-list entry; an expression entry owns its expression until an
// operator takes it (copies of the entry share that ownership).
struct SelectEntry {
    TZODSelectListItem Item;
    std::shared_ptr<std::unique_ptr<TZODExpression>> Expression;
};

// A plain column, "Name" or "Qualifier.Name", with an optional alias.
inline SelectEntry Col(std::string_view name, std::string alias = "") {
    SelectEntry entry;
    const size_t dot = name.find('.');
    if (dot != std::string_view::npos) {
        entry.Item.TableName = std::string(name.substr(0, dot));
        name = name.substr(dot + 1);
    }
    entry.Item.FieldName = std::string(name);
    entry.Item.Alias = std::move(alias);
    return entry;
}

// "*", or "T.*" when `table` is given.
inline SelectEntry Star(std::string table = "") {
    SelectEntry entry;
    entry.Item.AllFields = true;
    entry.Item.TableName = std::move(table);
    return entry;
}

// Parses `text` as one SQL value expression.
inline std::unique_ptr<TZODExpression> ParseValue(std::string_view text) {
    TVADAdodi lexer(text, false, nullptr);
    lexer.NextCommand();
    auto expression = std::make_unique<TZODExpression>();
    expression->ParseValueExpression(nullptr, lexer);
    return expression;
}

// Parses `text` as one SQL condition.
inline std::unique_ptr<TZODExpression> ParseCondition(std::string_view text) {
    TVADAdodi lexer(text, false, nullptr);
    lexer.NextCommand();
    auto expression = std::make_unique<TZODExpression>();
    expression->ParseCondition(nullptr, lexer);
    return expression;
}

// An expression entry from SQL text with an optional alias.
inline SelectEntry Expr(std::string_view text, std::string alias = "") {
    SelectEntry entry;
    entry.Expression = std::make_shared<std::unique_ptr<TZODExpression>>(ParseValue(text));
    entry.Item.IsExpression = true;
    entry.Item.Alias = std::move(alias);
    return entry;
}

class OperatorTest : public ::testing::Test {
protected:
    // Creates memory table `name` with `columns` and `rows`. Each index of
    // `uniqueIndexes` is a ";"-separated field list of a unique index,
    // each of `indexes` one of a plain index.
    void MakeTable(const std::string& name, const std::vector<ColumnSpec>& columns, const std::vector<RowValues>& rows,
                   const std::vector<std::string>& indexes = {}) {
        TZODSQLTable table(databases_);
        table.InMemory = true;
        table.TableName = name;
        for (const ColumnSpec& column : columns) {
            TZODFieldDef& def = table.FieldDefs().AddFieldDef();
            def.Name = column.Name;
            def.SetDataType(column.Type, column.Size);
        }
        int32_t indexNo = 0;
        for (const std::string& fields : indexes) {
            TZODIndexDef& index = table.IndexDefs().AddIndexDef();
            index.Name = name + "_IDX" + std::to_string(indexNo++);
            TZODStringList names;
            for (size_t start = 0;;) {
                const size_t end = fields.find(';', start);
                names.push_back(fields.substr(start, end == std::string::npos ? std::string::npos : end - start));
                if (end == std::string::npos) break;
                start = end + 1;
            }
            index.AssignColumns(names, TZODStringList(names.size(), "ASC"), TZODStringList(names.size(), "CASE"));
        }
        table.CreateTable();
        table.Open();
        for (const RowValues& row : rows) {
            table.Insert();
            for (size_t i = 0; i < row.size(); ++i) {
                TZODVariant value;
                if (row[i]) SetCell(value, columns[i].Type, *row[i]);
                table.SetFieldValue(value, static_cast<int32_t>(i));
            }
            table.Post();
        }
    }

    // A new closed data set on memory table `name`.
    std::unique_ptr<TZODSQLTable> MemoryTable(const std::string& name) {
        auto table = std::make_unique<TZODSQLTable>(databases_);
        table->InMemory = true;
        table->TableName = name;
        return table;
    }

    // A table scan of memory table `name` (opened by the operator).
    std::unique_ptr<TZODAOTable> Scan(const std::string& name, const std::string& alias = "") {
        return std::make_unique<TZODAOTable>(name, MemoryTable(name), &database_, alias);
    }

    // Applies `entries` as `op`'s select list; the operator takes the
    // expressions it turns into columns.
    static void SelectList(TZODAO& op, std::vector<SelectEntry> entries, bool distinct = false) {
        std::vector<TZODSelectListItem> items;
        for (SelectEntry& entry : entries) {
            items.push_back(entry.Item);
            if (entry.Expression != nullptr) items.back().Expression = entry.Expression->get();
        }
        try {
            op.SetSelectList(items, distinct);
        } catch (...) {
            ReleaseTaken(entries, items);
            throw;
        }
        ReleaseTaken(entries, items);
    }

    // Opens the tree as the SQL layer does: leaves, locks, the root, unlock.
    static void Run(TZODAO& root) {
        ASSERT_TRUE(root.OpenTables());
        ASSERT_TRUE(root.LockTables());
        try {
            root.Open(true, nullptr, nullptr);
        } catch (...) {
            root.UnlockTables();
            throw;
        }
        EXPECT_TRUE(root.UnlockTables());
    }

    // The shown fields' names of `table`.
    static std::vector<std::string> ColumnNames(TZODSQLTable& table) {
        std::vector<std::string> names;
        for (int32_t i = 0; i < table.FieldCount(); ++i) names.push_back(table.FieldName(i));
        return names;
    }
    // Every record of `table` from the first, shown fields in order.
    static RowTable ReadRows(TZODSQLTable& table) {
        RowTable rows;
        for (table.First(); !table.Eof(); table.Next()) {
            std::vector<std::string> row;
            for (int32_t i = 0; i < table.FieldCount(); ++i) {
                TZODVariant value;
                table.GetFieldValue(value, i, false);
                row.push_back(CellText(value));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }
    // The result set of an opened root.
    static RowTable Rows(TZODAO& root) { return ReadRows(*root.ResultTable); }
    // The same rows sorted, for results whose order is not defined.
    static RowTable SortedRows(TZODAO& root) {
        RowTable rows = Rows(root);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    static std::vector<std::string> Columns(TZODAO& root) { return ColumnNames(*root.ResultTable); }
    // The rows read through the operator's row source and its visible
    // columns (GetFieldValue), as operators above it read them.
    static RowTable OperatorRows(TZODAO& op) {
        RowTable rows;
        for (op.First(); !op.Eof(); op.Next()) {
            std::vector<std::string> row;
            for (int32_t p = 0; p < op.VisibleFields.Count(); ++p) {
                TZODVariant value;
                op.GetFieldValue(value, op.VisibleFields[p], false);
                row.push_back(CellText(value));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    static std::string CellText(const TZODVariant& value) {
        if (value.IsNull()) return "NULL";
        return value.GetAsString();
    }

    // How many tables "TEMP" holds.
    int32_t TempTableCount() {
        TZODStringList names;
        databases_.Temporary().GetTablesList(names);
        return static_cast<int32_t>(names.size());
    }
    // The table object of memory table `name`.
    TZODTableData* MemoryTableData(const std::string& name) {
        for (const auto& table : databases_.Memory().TableDatas)
            if (table->TableName == name) return table.get();
        return nullptr;
    }

    TZODProcessDatabases& Databases() { return databases_; }
    TZODScanDatabase& Database() { return database_; }

private:
    static void SetCell(TZODVariant& value, uint8_t type, const std::string& text) {
        const uint8_t base = AdvancedTypeToBaseType(type);
        if (IsNumericBaseType(base) && base != bdtFloat && base != bdtSingle && base != bdtCurrency &&
            base != bdtExtended) {
            value.SetAsLargeInt(std::stoll(text));
        } else if (IsNumericBaseType(base)) {
            value.SetAsDouble(std::stod(text));
        } else if (base == bdtLogical) {
            value.SetAsBoolean(text == "1");
        } else {
            value.SetAsString(text);
        }
    }
    // Entries whose expression the operator took no longer own it.
    static void ReleaseTaken(std::vector<SelectEntry>& entries, const std::vector<TZODSelectListItem>& items) {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].Expression != nullptr && items[i].Expression == nullptr)
                static_cast<void>(entries[i].Expression->release());
    }

    TZODProcessDatabases databases_;
    TZODScanDatabase database_;
};

} // namespace zod::testing
