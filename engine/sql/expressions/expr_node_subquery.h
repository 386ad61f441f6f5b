// TZODExprNodeSelectSubquery: the subquery node that runs its nested query
// (a scalar value, a row, EXISTS, IN, ALL and ANY), and the seam through
// which it does: the statement layer parses and runs the query
// (TZODSubqueryStatementParser, TZODSubqueryStatement); this node decides
// when, checks the result's shape and answers from its rows.
//
// A subquery that names columns of the enclosing query (correlated) is run
// anew at every evaluation, with the enclosing query's operator or cursor
// as its outer side; any other runs once and keeps its result open until
// the node is freed. A subquery inside a query that is itself nested sees
// the columns of every query around it: its outer side is then the levels
// (outer_query_levels.h) of the query it sits in and of that query's own
// outer side, nearest first. Both re-parse the query from the lexer, which
// must stay alive as long as the node.
//
// Errors: 20246 "Subquery must have only one result field, but subquery's
// FieldCount=%d", 20247 "Subquery must have only one row", 20249
// "Subquery must have one row, but it contains 0 rows" (statement_errors
// of the statement layer hold the same codes), and the statement's.
//
// Not thread-safe: one thread evaluates a node at a time.
#pragma once

#include "engine/sql/expressions/subquery_node.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zod {

class TVADAdodi;
class TZODAOColumns;
class TZODCursor;
class TZODExpressionQuery;
class TZODOuterQueryLevels;

inline constexpr int32_t kErrSubqueryResultFields = 20246;
inline constexpr int32_t kErrSubqueryResultTwoRows = 20247;
inline constexpr int32_t kErrSubqueryResultNoRows = 20249;

// One parsed nested query, as the subquery node runs it.
class TZODSubqueryStatement {
public:
    virtual ~TZODSubqueryStatement() = default;
    // Builds and runs the query; `outerOperator` and `outerCursor` (either
    // may be nullptr) give the values of the enclosing query's columns.
    // The result stays readable until the next Execute or the statement's
    // end. Raises the statement's errors.
    virtual void Execute(TZODAOColumns* outerOperator, TZODCursor* outerCursor) = 0;
    // The result: its visible column count, its rows from the first, and a
    // column's value of the current row.
    virtual int32_t ResultFieldCount() = 0;
    virtual void First() = 0;
    virtual bool Eof() = 0;
    virtual void Next() = 0;
    virtual void GetResultValue(TZODVariant& value, int32_t fieldNo) = 0;
    // Builds a tree without running it, leaving for the enclosing query
    // what its own operators cannot take, and answers whether nothing was
    // left; the tree is freed again. An error while building answers False.
    virtual bool IsComputableWith(TZODAOColumns* outerOperator, TZODCursor* outerCursor) = 0;
    // The advanced type and size of the first visible result column of a
    // tree built for the purpose, leaving the conditions on the enclosing
    // query unplaced. Raises the statement's errors.
    virtual uint8_t FirstColumnDataType() = 0;
    virtual int32_t FirstColumnSize() = 0;
};

// Parses nested queries for subquery nodes (the statement layer).
class TZODSubqueryStatementParser {
public:
    virtual ~TZODSubqueryStatementParser() = default;
    // Parses the query starting at `lexer`'s current token (SELECT or "(");
    // the lexer is left after it. Raises the parse errors.
    virtual std::unique_ptr<TZODSubqueryStatement> ParseSubquery(TVADAdodi& lexer, TZODExpressionQuery* query) = 0;
};

class TZODExprNodeSelectSubquery : public TZODExprNodeSubquery {
public:
    // Made while `lexer` stands on the query: parses it once (moving the
    // lexer past it) and decides whether it must be rerun. `parser`,
    // `lexer` and `query` (may be nullptr) are borrowed and outlive the
    // node. Raises the parse errors.
    TZODExprNodeSelectSubquery(bool oneFieldCheck, TVADAdodi& lexer, TZODExpressionQuery* query, bool oneRowCheck,
                               TZODSubqueryStatementParser& parser);
    ~TZODExprNodeSelectSubquery() override;

    const char* ClassName() const override { return "TZODExprNodeSubquery"; }

    // The first column of the first row; NULL for an empty result.
    TZODVariant& GetValue() override;
    // Fills the row values from the first row (NULL for an empty result).
    bool FetchRow() override;
    TZODVariant* GetRowValue(int32_t index) override;
    // Remember where the node is bound: `op` (BindToCursor: `cursor`) is
    // the query the node sits in, `otherOp` and `cursor` (BindToCursor:
    // `op` and `outerCursor`) that query's own outer side.
    void BindToOperators(TZODAOColumns* op, TZODAOColumns* otherOp, TZODCursor* cursor) override;
    void BindToCursor(TZODCursor* cursor, TZODAOColumns* op, TZODCursor* outerCursor) override;
    void SetRecordBuffer(uint8_t* buffer, bool outerSide) override;
    uint8_t GetDataType() override;
    int32_t GetDataSize() override;
    // Whether the query needs nothing of `op`, `otherOp` or `cursor` beyond
    // what it can place itself (built with them as its outer side); `op`
    // is remembered when it does, as the operator whose columns a cursor
    // the node is bound to later holds.
    bool IsComputableIn(TZODAOColumns* op, TZODAOColumns* otherOp, bool flag, TZODCursor* cursor) override;

    bool Exists() override;
    // Whether a row's first column equals `value` (NULL equals NULL). A
    // subquery run once answers a value equal to the last one tested from
    // its cache.
    bool Contains(const TZODVariant& value) override;
    // ALL: every row's first column compares with `value` by `op` (True
    // for an empty result); ANY: some row's does (False for an empty
    // result). A NULL on either side never compares.
    bool CompareQuantified(uint8_t op, uint8_t quantifier, const TZODVariant& value) override;

    bool Rerun() const { return rerun_; }

private:
    template <typename Callback>
    void RunStatement(Callback&& callback);
    std::unique_ptr<TZODSubqueryStatement> ParseAgain();
    // Whether the query this node sits in has an outer side of its own.
    bool Nested() const { return enclosingOperator_ != nullptr || enclosingCursor_ != nullptr; }
    // Appends the enclosing query's outer side to `levels`.
    void AddEnclosingLevels(TZODOuterQueryLevels& levels) const;

    TZODSubqueryStatementParser& parser_;
    TVADAdodi& lexer_;
    TZODExpressionQuery* query_;
    int32_t tokenNo_ = 0;
    TZODAOColumns* outerOperator_ = nullptr;
    TZODCursor* outerCursor_ = nullptr;
    // Bound last to a cursor (outerCursor_) rather than an operator.
    bool boundToCursor_ = false;
    // The operator the node was last found computable in (its placement).
    TZODAOColumns* placedIn_ = nullptr;
    // The outer side of the query the node sits in.
    TZODAOColumns* enclosingOperator_ = nullptr;
    TZODCursor* enclosingCursor_ = nullptr;
    // The levels a nested run reads, kept as long as its statement.
    std::unique_ptr<TZODOuterQueryLevels> levels_;
    uint8_t* recordBuffer_ = nullptr;
    std::unique_ptr<TZODSubqueryStatement> statement_;
    std::vector<TZODVariant> rowValues_;
    TZODVariant lastTested_;
    bool lastResult_ = false;
    bool lastResultValid_ = false;
    bool rerun_ = false;
};

} // namespace zod
