// INSERT: its grammar and its execution (see sql_insert.h).
#include "engine/sql/statements/sql_insert.h"

#include "engine/foundation/arrays/unique_name.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/sql/access/sql_table.h"
#include "engine/sql/expressions/expr_node_const.h"
#include "engine/sql/processor/sql_query.h"
#include "engine/sql/statements/dml_errors.h"
#include "engine/sql/statements/dml_write_bracket.h"
#include "engine/sql/statements/insert_field_targets.h"
#include "engine/sql/statements/sql_union.h"
#include "engine/sql/statements/statement_context.h"
#include "engine/storage/metadata/record_fields.h"

#include <cstring>
#include <string_view>

namespace zod {

namespace {

constexpr std::string_view kInsertEndedMessage = "Unexpected end of SQL command found at line %d, column %d";
constexpr std::string_view kInsertTableNameMessage = "Table name expected, but '%s' found at line %d, column %d";
constexpr std::string_view kInsertSeparatorMessage =
    "')' or ',' symbol expected, but '%s' found at line %d, column %d";
constexpr std::string_view kInsertTrailingMessage = "End of SQL command expected, but '%s' found at line %d, column %d";

// The SQL name of advanced type `type` (the first of the data-type table).
std::string_view InsertSQLTypeName(uint8_t type) {
    for (const TSQLFieldType& row : SQLFieldTypes())
        if (row.AdvancedType == type) return row.SQLName;
    return "Unknown";
}

// Closes and deletes the temporary copy of INSERT ... SELECT on every path.
class InsertTemporaryCopy {
public:
    explicit InsertTemporaryCopy(TZODSQLTable& table) : table_(table) {}
    ~InsertTemporaryCopy() {
        try {
            table_.DeleteTable();
        } catch (...) {
            // A copy that cannot be deleted goes with the temporary database.
        }
    }
    InsertTemporaryCopy(const InsertTemporaryCopy&) = delete;
    InsertTemporaryCopy& operator=(const InsertTemporaryCopy&) = delete;

private:
    TZODSQLTable& table_;
};

} // namespace

TZODSQLInsert::TZODSQLInsert(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context)
    : TZODSQLCommand(lexer, query), context_(context) {}

TZODSQLInsert::~TZODSQLInsert() = default;

void TZODSQLInsert::NextOrEnd(int32_t endCode) {
    if (!GetNextToken()) RaiseEnded(endCode);
}

void TZODSQLInsert::RaiseEnded(int32_t endCode) {
    // At the last token of the command.
    const int32_t command = Lexer->CurrentCommandNo();
    if (command >= 0 && command < Lexer->CommandCount() && Lexer->Commands(command).TokenCount() > 0) {
        const TToken& last = Lexer->Commands(command).Tokens.back();
        Token.Line = last.Line;
        Token.Column = last.Column;
    }
    RaiseAtPosition(endCode, kInsertEndedMessage);
}

void TZODSQLInsert::CheckEnd() {
    TToken left;
    if (Lexer->GetCurrentToken(left))
        throw EZODException::CreateFmt(kErrInsertTrailingToken, kInsertTrailingMessage, left.Text, left.Line,
                                       left.Column);
}

void TZODSQLInsert::Parse() {
    if (Token.TokenType == ttNone) throw EZODException(kErrInsertBlank, "Blank SQL command");
    NextOrEnd(kErrInsertEndAfterInsert);
    if (!IsKeyword(Token, kwINTO)) RaiseTokenExpected(kErrInsertIntoExpected, "INTO");

    constexpr TTokenTypeSet nameTokens{ttIdentifier, ttString, ttBracketedName, ttKeyword, ttParam};
    NextToken(nameTokens, kErrInsertTableName, kInsertTableNameMessage);
    if (IsKeyword(Token, kwMEMORY)) {
        IntoMemory = true;
        NextToken(nameTokens, kErrInsertMemoryTableName, kInsertTableNameMessage);
    }
    TableName = TokenName(Token);
    NextOrEnd(kErrInsertEndAfterName);
    if (Token.TokenType == ttDot) {
        DatabaseFileName = std::move(TableName);
        NextToken({ttIdentifier, ttString, ttBracketedName, ttParam}, kErrInsertNameAfterDot,
                  kInsertTableNameMessage);
        TableName = TokenName(Token);
        NextOrEnd(kErrInsertEndAfterName);
    }
    if (IsKeyword(Token, kwPASSWORD)) {
        NextToken({ttString, ttParam}, kErrInsertPassword,
                  "Quoted password expected (for PASSWORD \"passwordData\"), but '%s' found at line %d, column %d");
        Password = TokenName(Token);
        NextOrEnd(kErrInsertEndAfterPassword);
    }

    if (Token.TokenType == ttOpenParen) {
        TToken next;
        Lexer->LookAheadToken(next);
        if (IsKeyword(next, kwSELECT)) {
            ParseQuery();
            return;
        }
        for (;;) {
            NextToken({ttIdentifier, ttString, ttBracketedName, ttKeyword}, kErrInsertFieldName,
                      "Field name expected, but '%s' found at line %d, column %d");
            Columns.push_back(Token.Text);
            NextToken({ttCloseParen, ttComma}, kErrInsertColumnSeparator, kInsertSeparatorMessage);
            if (Token.TokenType == ttCloseParen) break;
        }
        NextOrEnd(kErrInsertEndAfterColumns);
    }
    if (IsKeyword(Token, kwVALUES)) {
        ParseValueRows();
        return;
    }
    ParseQuery();
}

void TZODSQLInsert::ParseValueRows() {
    NextToken({ttOpenParen}, kErrInsertOpenParen, "'(' symbol expected, but '%s' found at line %d, column %d");
    for (;;) {
        // A row: "(" value { "," value } ")".
        const TToken rowStart = Token;
        std::vector<std::unique_ptr<TZODExpression>> row;
        for (;;) {
            NextOrEnd(kErrInsertValueEnded);
            const int32_t valueStart = Lexer->GetCurrentTokenNo();
            auto value = std::make_unique<TZODExpression>(&context_);
            value->ParseValueExpression(Query, *Lexer);
            if (value->IsEmpty())
                RaiseAtToken(kErrInsertValueMissing, "Error parsing parameter '%s' at line %d, column %d");
            NoteValueForRunAgain(*value, Token, row.size(), valueStart, Lexer->GetCurrentTokenNo() - valueStart);
            row.push_back(std::move(value));
            if (!GetCurrentToken()) RaiseEnded(kErrInsertValueEnded);
            if (Token.TokenType == ttCloseParen) break;
            if (Token.TokenType != ttComma) RaiseAtToken(kErrInsertValueSeparator, kInsertSeparatorMessage);
        }
        if (!Columns.empty() && row.size() != Columns.size()) {
            throw EZODException::CreateFmt(
                kErrInsertFieldCount,
                "Number of field names does not equal the number of field values: %d <> %d. Found at line %d, "
                "column %d",
                static_cast<int32_t>(Columns.size()), static_cast<int32_t>(row.size()), rowStart.Line,
                rowStart.Column);
        }
        directValues_.emplace_back(row.size(), nullptr);
        ValueRows.push_back(std::move(row));
        // The rows end with the command; another one follows a ",".
        if (!GetNextToken()) {
            canRunAgain_ = valuesAreTokens_ && static_cast<int32_t>(paramCells_.size()) == CommandParamCount();
            if (canRunAgain_ && Query != nullptr) {
                parsedDatabaseName_ = Query->GetDatabaseName();
                parsedSessionName_ = Query->GetSessionName();
            }
            return;
        }
        if (Token.TokenType != ttComma) RaiseAtToken(kErrInsertTrailingToken, kInsertTrailingMessage);
        NextOrEnd(kErrInsertValueEnded);
        if (Token.TokenType != ttOpenParen)
            RaiseAtToken(kErrInsertOpenParen, "'(' symbol expected, but '%s' found at line %d, column %d");
    }
}

void TZODSQLInsert::NoteValueForRunAgain(TZODExpression& value, const TToken& first, size_t column,
                                         int32_t tokenNo, int32_t tokenCount) {
    if (!valuesAreTokens_) return;
    const bool literal = first.TokenType == ttString || first.TokenType == ttInteger ||
                         first.TokenType == ttFloat || IsKeyword(first, kwNULL) || IsKeyword(first, kwTRUE) ||
                         IsKeyword(first, kwFALSE);
    const bool param = first.TokenType == ttParam && first.ParamValue != nullptr;
    if (tokenCount != 1 || (!literal && !param) || dynamic_cast<TZODExprNodeConst*>(value.Root()) == nullptr) {
        valuesAreTokens_ = false;
        return;
    }
    if (param) {
        paramCells_.push_back(TParamValueCell{ValueRows.size(), column, tokenNo, first.ParamValue, {}});
        paramCells_.back().NoteShape(static_cast<TZODExprNodeConst*>(value.Root())->Value);
    }
}

int32_t TZODSQLInsert::CommandParamCount() const {
    const int32_t command = Lexer->CurrentCommandNo();
    if (command < 0 || command >= Lexer->CommandCount()) return -1;
    int32_t count = 0;
    for (const TToken& token : Lexer->Commands(command).Tokens)
        if (token.TokenType == ttParam) ++count;
    return count;
}

bool TZODSQLInsert::RebindParams() {
    if (!canRunAgain_) return false;
    if (Query != nullptr && (Query->GetDatabaseName() != parsedDatabaseName_ ||
                             Query->GetSessionName() != parsedSessionName_))
        return false;
    for (TParamValueCell& cell : paramCells_) {
        // A value of the type the row took directly last time: the row
        // takes it directly again, and nothing about the cell changes.
        if (cell.Direct && cell.Param->DataType() == cell.DirectType && !cell.Param->IsNull()) continue;
        const TParamShape* shape = cell.FindShape(cell.Param->DataType(), cell.Param->IsNull());
        if (shape == nullptr) {
            // A path not parsed yet: parse this one value again.
            if (!ReparseParamCell(cell)) return false;
            continue;
        }
        TZODExpression& expression = *ValueRows[cell.Row][cell.Column];
        TZODVariant& value = static_cast<TZODExprNodeConst*>(expression.Root())->Value;
        if (shape->CopiesValue) {
            // The constant would be the lexer's value, borrowed: the row
            // takes that value itself (the lexer outlives the statement and
            // binds its values again before every run, see sql_insert.h).
            // The constant lets go of what it borrowed on an earlier run.
            if (!cell.Direct) {
                value.Clear(cell.Param->DataType());
                expression.TreeChanged();
                cell.Direct = true;
            }
            cell.DirectType = cell.Param->DataType();
        } else {
            value.Clear(shape->NullType);
            expression.TreeChanged();
            cell.Direct = false;
        }
        directValues_[cell.Row][cell.Column] = cell.Direct ? cell.Param : nullptr;
    }
    return true;
}

const TZODSQLInsert::TParamShape* TZODSQLInsert::TParamValueCell::FindShape(uint8_t dataType, bool isNull) const {
    for (const TParamShape& shape : Shapes)
        if (shape.DataType == dataType && shape.IsNull == isNull) return &shape;
    return nullptr;
}

void TZODSQLInsert::TParamValueCell::NoteShape(const TZODVariant& constant) {
    const uint8_t dataType = Param->DataType();
    const bool isNull = Param->IsNull();
    if (FindShape(dataType, isNull) != nullptr) return;
    TParamShape shape{dataType, isNull, false, bdtUnknown};
    if (isNull && constant.IsNull()) {
        shape.NullType = constant.DataType();
    } else if (!isNull && constant.DataType() == dataType && constant.DataSize() == Param->DataSize() &&
               std::memcmp(constant.Data(), Param->Data(), static_cast<size_t>(constant.DataSize())) == 0) {
        shape.CopiesValue = true;
    } else {
        // A constant made some other way is parsed again each time.
        return;
    }
    Shapes.push_back(shape);
}

bool TZODSQLInsert::ReparseParamCell(TParamValueCell& cell) {
    // As ParseValueRows parses a value, from the value's token.
    if (!Lexer->SetCurrentTokenNo(cell.TokenNo)) return false;
    auto value = std::make_unique<TZODExpression>(&context_);
    try {
        value->ParseValueExpression(Query, *Lexer);
    } catch (const EZODException&) {
        // The full parse raises it where it belongs.
        return false;
    }
    auto* constant = dynamic_cast<TZODExprNodeConst*>(value->Root());
    if (Lexer->GetCurrentTokenNo() != cell.TokenNo + 1 || constant == nullptr) return false;
    cell.NoteShape(constant->Value);
    ValueRows[cell.Row][cell.Column] = std::move(value);
    cell.Direct = false;
    directValues_[cell.Row][cell.Column] = nullptr;
    return true;
}

void TZODSQLInsert::ParseQuery() {
    if (Token.TokenType != ttOpenParen && !IsKeyword(Token, kwSELECT))
        RaiseAtPosition(kErrInsertEndAfterColumns, kInsertEndedMessage);
    queryStart_ = Token;
    Select = TZODSQLCommand::Create<TZODSQLUnion>(*Lexer, Query, context_);
    CheckEnd();
}

void TZODSQLInsert::Execute(TZODSQLQuery* query, bool, bool, bool&, TZODAO*, TZODCursor*) {
    RowsAffected = 0;
    std::unique_ptr<TZODSQLTable> table = MakeDMLTargetTable(context_, query, DatabaseFileName, TableName, IntoMemory);
    // The rows go in without a position of the table's: reading its first
    // record would be wasted.
    table->SkipFirstRecord = true;
    table->Open();
    std::vector<int32_t> fieldNos;
    for (const std::string& name : Columns) fieldNos.push_back(table->FieldByName(name));
    if (Select)
        InsertQueryRows(query, *table, fieldNos);
    else
        InsertValueRows(*table, fieldNos);
    table->Close();
}

void TZODSQLInsert::InsertValueRows(TZODSQLTable& table, const std::vector<int32_t>& fieldNos) {
    TZODDMLWriteBracket bracket(*table.Cursor(), kErrInsertTableLocked);
    // Rows added to ValueRows after the parse have no direct values.
    const std::vector<const TZODVariant*> noDirectValues;
    try {
        for (size_t r = 0; r < ValueRows.size(); ++r) {
            auto& row = ValueRows[r];
            const std::vector<const TZODVariant*>& direct =
                r < directValues_.size() ? directValues_[r] : noDirectValues;
            table.Insert();
            try {
                TZODLocalCursor& cursor = *table.Cursor();
                fieldTargets_.Prepare(cursor);
                for (size_t j = 0; j < row.size(); ++j) {
                    const auto fieldNo = fieldNos.empty() ? static_cast<int32_t>(j) : fieldNos[j];
                    const TZODVariant* value =
                        j < direct.size() && direct[j] != nullptr ? direct[j] : row[j]->GetValue(true);
                    if (value == nullptr)
                        throw EZODException::CreateFmt(kErrInsertValueUndefined,
                                                       "Parameter Value undefined (FieldName='%s', Type='%s')",
                                                       table.FieldName(fieldNo),
                                                       InsertSQLTypeName(table.FieldDataType(fieldNo)));
                    // What SetFieldValue does for a field it writes into the
                    // record buffer, without its look-ups.
                    int32_t tableNo = 0;
                    const TZODFieldDef* target =
                        cursor.RecordBuffer != nullptr ? fieldTargets_.Target(fieldNo, tableNo) : nullptr;
                    if (target != nullptr)
                        WriteRecordField(*target, tableNo, cursor.RecordBuffer, *value);
                    else
                        AssignValueToField(table, fieldNo, value);
                }
                table.Post();
            } catch (...) {
                table.Cancel();
                throw;
            }
            ++RowsAffected;
        }
        bracket.Commit();
    } catch (...) {
        // Outside a transaction the bracket takes every row back.
        if (!bracket.InTransaction()) RowsAffected = 0;
        throw;
    }
}

void TZODSQLInsert::InsertQueryRows(TZODSQLQuery* query, TZODSQLTable& table, const std::vector<int32_t>& fieldNos) {
    bool readOnly = false;
    Select->Execute(query, false, false, readOnly, nullptr, nullptr);
    TZODSQLTable* result = Select->GetResultDataSet();

    // The rows go aside first: the query may read the table it fills.
    TZODSQLTable copy(context_.Catalog());
    copy.SetTemporary(true);
    copy.TableName = MakeUniqueName("TmpTableForInsert");
    if (query != nullptr) {
        copy.SessionName = query->GetSessionName();
        TZODSQLDatabase* database = query->GetDatabase();
        copy.DisableTempFiles = query->GetInMemory() || (database != nullptr && database->GetDisableTempFiles());
    }
    std::string errorText;
    const bool imported = result != nullptr && copy.ImportTable(*result, errorText);
    InsertTemporaryCopy dropCopy(copy);
    if (!imported)
        throw EZODException::CreateFmt(kErrInsertImport, "Error importing table. Cannot copy data due to error: %s",
                                       result == nullptr ? std::string("no result") : errorText);
    // The query's tables are not needed any more.
    Select->OperatorTree.reset();
    if (!fieldNos.empty() && copy.FieldCount() != static_cast<int32_t>(fieldNos.size())) {
        throw EZODException::CreateFmt(
            kErrInsertFieldCount,
            "Number of field names does not equal the number of field values: %d <> %d. Found at line %d, column %d",
            static_cast<int32_t>(fieldNos.size()), copy.FieldCount(), queryStart_.Line, queryStart_.Column);
    }

    TZODDMLWriteBracket bracket(*table.Cursor(), kErrInsertTableLocked);
    try {
        for (copy.First(); !copy.Eof(); copy.Next()) {
            table.Insert();
            try {
                for (int32_t i = 0; i < copy.FieldCount(); ++i)
                    copy.CopyFieldValue(i, false, table, fieldNos.empty() ? i : fieldNos[static_cast<size_t>(i)]);
                table.Post();
            } catch (...) {
                table.Cancel();
                throw;
            }
            ++RowsAffected;
        }
        bracket.Commit();
    } catch (...) {
        if (!bracket.InTransaction()) RowsAffected = 0;
        throw;
    }
}

} // namespace zod
