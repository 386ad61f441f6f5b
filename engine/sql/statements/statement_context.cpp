// The query statements' catalog and expression environment (see
// statement_context.h).
#include "engine/sql/statements/statement_context.h"

#include "engine/sql/access/sql_table.h"
#include "engine/sql/processor/sql_command.h"
#include "engine/sql/processor/sql_query.h"
#include "engine/sql/statements/sql_union.h"
#include "engine/sql/statements/subquery_statement.h"
#include "engine/storage/table/table_data.h"
#include "platform/text/ansi_case.h"

namespace zod {

namespace {

// A table opened read-only for LASTAUTOINC.
class ContextAutoIncTable final : public TZODAutoIncTable {
public:
    explicit ContextAutoIncTable(std::unique_ptr<TZODSQLTable> table) : table_(std::move(table)) {}

    // An unknown name gives type 0, so the negative number that FieldNo returns for it never
    // reaches GetFieldDef.
    uint8_t GetFieldDataType(std::string_view fieldName) override {
        const int32_t fieldNo = FieldNo(fieldName);
        return fieldNo < 0 ? 0 : table_->Cursor()->FieldDefs.GetFieldDef(fieldNo).AdvancedType;
    }
    // The counter comes from the open cursor's table data, asked for on behalf of that cursor's
    // own session; no row is read or positioned for it.
    int64_t GetLastAutoIncValueByName(std::string_view fieldName) override {
        TZODLocalCursor& cursor = *table_->Cursor();
        return cursor.TableData->GetLastAutoIncValue(FieldNo(fieldName), cursor.Session);
    }

private:
    // The stored field number of `fieldName` (ignoring case), or -1.
    int32_t FieldNo(std::string_view fieldName) const {
        const TZODFieldDefs& defs = table_->Cursor()->FieldDefs;
        // A linear scan in definition order: the first name that matches wins, and the index
        // returned is the number the cursor's definitions and the table data are asked with.
        for (int32_t i = 0; i < defs.Count(); ++i)
            if (platform::AnsiSameText(defs.GetFieldDef(i).Name, fieldName)) return i;
        return -1;
    }

    // Owned here, so the table opened for the look-up lives exactly as long as this object; both
    // look-ups go through its cursor and therefore need it open.
    std::unique_ptr<TZODSQLTable> table_;
};

} // namespace

std::unique_ptr<TZODAutoIncTable> TZODSQLStatementContext::OpenAutoIncTable(std::string_view sessionName,
                                                                            std::string_view databaseName,
                                                                            std::string_view tableName,
                                                                            bool inMemory) {
    // The names and flags have to be set before Open, which uses them to find and open the table.
    // If Open raises, the local pointer frees the table and the caller gets the error instead of
    // an object.
    auto table = std::make_unique<TZODSQLTable>(catalog_);
    table->SessionName = std::string(sessionName);
    table->DatabaseName = std::string(databaseName);
    table->TableName = std::string(tableName);
    table->InMemory = inMemory;
    table->ReadOnly = true;
    table->SkipRestructureDefs = true; // read for its counters only
    table->Open();
    return std::make_unique<ContextAutoIncTable>(std::move(table));
}

std::unique_ptr<TZODExprNodeSubquery> TZODSQLStatementContext::CreateSubquery(bool oneFieldCheck, TVADAdodi& lexer,
                                                                              TZODExpressionQuery* query,
                                                                              bool oneRowCheck) {
    // The node receives this context as well as the lexer, because the context is also the parser
    // that turns subquery text into a statement (ParseSubquery).
    return std::make_unique<TZODExprNodeSelectSubquery>(oneFieldCheck, lexer, query, oneRowCheck, *this);
}

std::unique_ptr<TZODSubqueryStatement> TZODSQLStatementContext::ParseSubquery(TVADAdodi& lexer,
                                                                              TZODExpressionQuery* query) {
    // The queries of this layer are TZODSQLQuery objects; another caller's
    // query still parses, without database names.
    auto* sqlQuery = dynamic_cast<TZODSQLQuery*>(query);
    // The cast gives nullptr for a null query as well as for one of another type. The same pointer
    // is used to parse and is then kept by the wrapper for its later runs, so both steps see the
    // same query.
    auto statement = TZODSQLCommand::Create<TZODSQLUnion>(lexer, sqlQuery, *this);
    return std::make_unique<TZODSubqueryUnionStatement>(std::move(statement), sqlQuery);
}

} // namespace zod
