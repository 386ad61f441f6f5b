// Fixture of the query-statement tests: the process databases, the
// statements' context, a query working in "MEMORY", and a processor whose
// factory makes every statement of the engine (queries, data changes, DDL),
// so that a test is SQL text in and rows out:
//
//   Run("CREATE TABLE t(a INTEGER, b VARCHAR(10))");
//   Run("INSERT INTO t VALUES (1, 'x'), (2, NULL)");
//   EXPECT_EQ(Sorted("SELECT b, a FROM t"), (Rows{{"NULL", "2"}, {"x", "1"}}));
//
// Values read back are their text, "NULL" for NULL. Errors are checked by
// native code and message text (ExpectError).
#pragma once

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/zod_variant.h"
#include "engine/storage/metadata/record_fields.h"
#include "engine/sql/access/process_databases.h"
#include "engine/sql/lexer/sql_params.h"
#include "engine/sql/processor/sql_processor.h"
#include "engine/sql/processor/sql_query.h"
#include "engine/sql/processor/sql_statement_factory.h"
#include "engine/sql/statements/sql_statements_factory.h"
#include "engine/sql/statements/sql_union.h"
#include "engine/sql/statements/statement_context.h"
#include "engine/storage/cursor/zod_cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zod::testing {

using Rows = std::vector<std::vector<std::string>>;

// The query the statements run for: its database (by default "MEMORY"),
// whether it works in memory, and its database component (transactions;
// none by default).
struct TestSQLQuery : TZODSQLQuery {
    std::string GetDatabaseName() const override { return DatabaseName; }
    std::string GetSessionName() const override { return {}; }
    bool GetInMemory() const override { return InMemory; }
    bool GetRequestLive() const override { return false; }
    TZODSQLDatabase* GetDatabase() override { return Database; }

    std::string DatabaseName = "MEMORY";
    bool InMemory = true;
    TZODSQLDatabase* Database = nullptr;
};
using StatementMemoryQuery = TestSQLQuery;

// Visible field `fieldNo` of the cursor's record as text, "NULL" for NULL;
// MEMO and BLOB fields read through the cursor's BLOB stream.
inline std::string CursorCellText(TZODCursor& cursor, int32_t fieldNo) {
    const TZODFieldDef& def = cursor.VisibleFieldDefs.GetFieldDef(fieldNo);
    const int32_t tableNo = def.TableFieldNo;
    if (IsBlobBaseType(cursor.FieldDefs.GetFieldDef(tableNo).BaseType)) {
        if (IsFieldNull(cursor.RecordBuffer, tableNo)) return "NULL";
        std::string bytes;
        cursor.ReadBlobField(cursor.RecordBuffer, tableNo, bytes);
        return bytes;
    }
    TZODVariant value;
    cursor.GetFieldValue(value, fieldNo, false);
    return value.IsNull() ? std::string("NULL") : value.GetAsString();
}

// Every record of a result cursor from its position on, in order (no rows
// for no cursor).
inline Rows ReadCursorRows(TZODCursor* cursor) {
    Rows rows;
    if (cursor == nullptr) return rows;
    const int32_t columns = cursor->VisibleFieldDefs.Count();
    while (cursor->GetRecord(1) == 0) {
        std::vector<std::string> row;
        for (int32_t i = 0; i < columns; ++i) row.push_back(CursorCellText(*cursor, i));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Executes the processor's statement (its text and parameters set) and
// answers what it gave as one line: "written N", the result's column names,
// every row in order, or the error's native code and message.
inline std::string ExecuteAsLine(TVORUDEDezuvazod& processor) {
    try {
        TZODCursor* cursor = processor.Execute();
        std::string out = "written " + std::to_string(processor.RowsAffected);
        if (cursor != nullptr) {
            out += " columns";
            for (int32_t i = 0; i < cursor->VisibleFieldDefs.Count(); ++i)
                out += " " + cursor->VisibleFieldDefs.GetFieldDef(i).Name;
        }
        for (const auto& row : ReadCursorRows(cursor)) {
            out += " [";
            for (const std::string& cell : row) out += cell + ";";
            out += "]";
        }
        return out;
    } catch (const EZODException& e) {
        return "error " + std::to_string(e.NativeError()) + " " + e.what();
    } catch (const EListError& e) {
        return std::string("list error ") + e.what();
    }
}

using StatementTestFactory = TZODSQLStatementsFactory;

class StatementTest : public ::testing::Test {
protected:
    // Runs a script.
    void Run(std::string_view sql) {
        processor_.SetSQLText(sql);
        processor_.ExecSQL();
    }
    // Runs a query and reads its result in order.
    Rows Query(std::string_view sql) {
        processor_.SetSQLText(sql);
        return ReadCursorRows(processor_.Execute());
    }
    Rows Sorted(std::string_view sql) {
        Rows rows = Query(sql);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // The result's column names, in order.
    std::vector<std::string> ColumnNames(std::string_view sql) {
        processor_.SetSQLText(sql);
        TZODCursor* cursor = processor_.Execute();
        std::vector<std::string> names;
        for (int32_t i = 0; cursor != nullptr && i < cursor->VisibleFieldDefs.Count(); ++i)
            names.push_back(cursor->VisibleFieldDefs.GetFieldDef(i).Name);
        return names;
    }
    // Runs `sql` as a query and expects an engine error with `code` whose
    // message contains `text`.
    void ExpectError(std::string_view sql, int32_t code, std::string_view text) {
        try {
            Query(sql);
            ADD_FAILURE() << "no error for: " << sql;
        } catch (const EZODException& e) {
            EXPECT_EQ(e.NativeError(), code) << sql << "\n" << e.what();
            EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << sql << "\n" << e.what();
        }
    }

    TZODProcessDatabases databases_;
    TZODSQLStatementContext context_{databases_};
    StatementTestFactory factory_{context_};
    StatementMemoryQuery query_;
    TZODLocalSQLProcessor processor_{&query_, factory_};
};

} // namespace zod::testing
