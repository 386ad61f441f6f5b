// TZODSQLInsert: INSERT INTO [MEMORY] [file "."] table [PASSWORD 'text']
// [(columns)] followed by VALUES (row) {, (row)}, or by a query (SELECT,
// UNION ..., with or without parentheses).
//
// Grammar errors (EZODException, "at line %d, column %d"; codes in
// dml_errors.h): 30204 blank; 30205 nothing after INSERT; 30206 INTO
// expected; 30207 / 30208 / 30493 table name (after INTO, after MEMORY,
// after "."); 30209 nothing after the name; 30210 / 30211 password;
// 2156 column name; 30212 "')' or ',' symbol expected" in the column
// list; 30213 nothing after the column list, or neither VALUES nor a query
// there; 30214 "(" expected before a row; 30203 the command ends where a
// value or row is due; 30357 a value is missing; 30791 a value is followed
// by neither "," nor ")"; 30792 a token after the rows or the query; 20259
// a row whose value count differs from the column list's length.
//
// Execution: the table is opened (in memory when MEMORY was given or the
// query works in memory). Outside a transaction of the table's session the
// statement runs inside a write bracket (dml_write_bracket.h: 20224 "Table
// is locked"), so that it writes all its rows or none: an error after some
// rows were written rolls them back. Inside a transaction the rows belong
// to the transaction (rows written before an error stay in it).
//   VALUES: each row in turn; value j goes to the field named by column j,
//   or to field j without a column list; the other fields keep their
//   defaults. A value is stored as TZODSQLTable::SetFieldValue stores it;
//   for the fields it writes into the record buffer, the statement keeps
//   where they lie between runs (insert_field_targets.h). A value that
//   cannot be stored raises the table's errors (for no value 30356
//   "Parameter Value undefined (FieldName='%s', Type='%s')").
//   Query: the query runs first and its rows are copied aside into a
//   temporary table "TmpTableForInsert" + GUID (30796 when that fails), so
//   that INSERT INTO t SELECT * FROM t doubles t; then each row goes in,
//   field i into the field named by column i, or field i.
// RowsAffected is the number of rows written.
//
// Running again: an INSERT ... VALUES whose every value is one literal or
// one parameter token, with no parameter elsewhere, finds its table only
// when it runs and keeps nothing between runs, so it CanRunAgain; its
// RebindParams gives the constants parsed from parameters the lexer's new
// values where a value has a type and NULL state that a parse of this
// value has seen before (the parse would take the same path): a copy of
// the value becomes the value itself, borrowed (the lexer outlives the
// statement and is bound again before each run), a NULL the same NULL; it
// parses again just the value of a parameter of a type and NULL state not
// seen yet; the query's database and session names must be those of the
// parse. A value that is the parameter's value itself is not copied into
// its constant on such runs: the row takes the lexer's value directly (the
// constant is left a NULL until a run needs it again).
//
// Owns its expressions and query. The lexer, the query and the context are
// borrowed. One thread.
#pragma once

#include "engine/sql/expressions/expression.h"
#include "engine/sql/processor/sql_command.h"
#include "engine/sql/statements/insert_field_targets.h"

#include <memory>
#include <string>
#include <vector>

namespace zod {

class TZODSQLStatementContext;
class TZODSQLUnion;

class TZODSQLInsert : public TZODSQLCommand {
public:
    // Made on INSERT.
    TZODSQLInsert(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context);
    ~TZODSQLInsert() override;

    const char* ClassName() const override { return "TZODSQLInsert"; }
    void Parse() override;
    bool CanRunAgain() const override { return canRunAgain_; }
    bool RebindParams() override;
    void Execute(TZODSQLQuery* query, bool isRoot, bool requestLive, bool& readOnlyResult, TZODAO* outerOperator,
                 TZODCursor* outerCursor) override;

    std::string TableName;
    std::string DatabaseFileName;
    std::string Password;
    // Empty when no column list was given.
    TZODStringList Columns;
    std::vector<std::vector<std::unique_ptr<TZODExpression>>> ValueRows;
    // The query of INSERT ... SELECT (nullptr for VALUES).
    std::unique_ptr<TZODSQLUnion> Select;

private:
    // Moves to the next token; past the end of the command raises `endCode`
    // "Unexpected end of SQL command found at line %d, column %d".
    void NextOrEnd(int32_t endCode);
    // Raises `endCode` (as above) at the last token of the command.
    [[noreturn]] void RaiseEnded(int32_t endCode);
    void ParseValueRows();
    void ParseQuery();
    // Raises 30792 when a token follows the current one's place.
    void CheckEnd();

    void InsertValueRows(TZODSQLTable& table, const std::vector<int32_t>& fieldNos);
    void InsertQueryRows(TZODSQLQuery* query, TZODSQLTable& table, const std::vector<int32_t>& fieldNos);

    // Notes how the value just parsed into `value` (column `column` of the
    // row being read) from `tokenCount` tokens from token number `tokenNo`
    // on, the first `first`, can run again.
    void NoteValueForRunAgain(TZODExpression& value, const TToken& first, size_t column, int32_t tokenNo,
                              int32_t tokenCount);
    // The number of parameter tokens of the current command.
    int32_t CommandParamCount() const;

    TZODSQLStatementContext& context_;
    // The first token of the query of INSERT ... SELECT.
    TToken queryStart_;

    // What parsing a parameter's value gave for one type and NULL state of
    // the value: a constant holding a copy of the value, or a NULL
    // constant of type NullType.
    struct TParamShape {
        uint8_t DataType;
        bool IsNull;
        bool CopiesValue;
        uint8_t NullType;
    };
    // A value that is one parameter token: its place in ValueRows, its
    // token number, the lexer's value for the token, and the shapes its
    // parses gave so far (the parse takes its path by the value's type and
    // NULL state only, so a shape seen once holds for every value alike).
    struct TParamValueCell {
        size_t Row;
        size_t Column;
        int32_t TokenNo;
        const TZODVariant* Param;
        std::vector<TParamShape> Shapes;
        // This run's value is *Param itself (the constant is not kept).
        bool Direct = false;
        // While Direct: the type of the value taken directly (a value of a
        // shape that copies it, so never NULL).
        uint8_t DirectType = 0;

        const TParamShape* FindShape(uint8_t dataType, bool isNull) const;
        // Notes the shape of `constant`, parsed from Param as it is now.
        void NoteShape(const TZODVariant& constant);
    };
    std::vector<TParamValueCell> paramCells_;
    // Shaped as ValueRows: the value a cell takes directly on this run
    // (its parameter's), or nullptr when its expression gives it.
    std::vector<std::vector<const TZODVariant*>> directValues_;
    // Parses the value of a parameter cell again from its token; false when
    // it does not give a constant of one token (the caller parses anew).
    bool ReparseParamCell(TParamValueCell& cell);
    // Every value so far is one literal or parameter token.
    bool valuesAreTokens_ = true;
    // Where the VALUES rows' values go in the record buffer, kept between
    // runs while the table's field definitions stay the same.
    TZODInsertFieldTargets fieldTargets_;
    bool canRunAgain_ = false;
    std::string parsedDatabaseName_;
    std::string parsedSessionName_;
};

} // namespace zod
