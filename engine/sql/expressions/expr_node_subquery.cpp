// The subquery node that runs its nested query (see expr_node_subquery.h).
#include "engine/sql/expressions/expr_node_subquery.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/value_compare.h"
#include "engine/sql/expressions/expr_node.h"
#include "engine/sql/expressions/outer_query_levels.h"
#include "engine/sql/lexer/sql_lexer.h"
#include "engine/storage/cursor/zod_cursor.h"

namespace zod {

namespace {

// Puts the lexer back where it was when the guard was made.
class SubqueryLexerPosition {
public:
    explicit SubqueryLexerPosition(TVADAdodi& lexer) : lexer_(lexer), saved_(lexer.GetCurrentTokenNo()) {}
    // Restoring in the destructor also covers a parse that throws, so the surrounding statement's
    // parser finds its token again.
    ~SubqueryLexerPosition() { lexer_.SetCurrentTokenNo(saved_); }
    SubqueryLexerPosition(const SubqueryLexerPosition&) = delete;
    SubqueryLexerPosition& operator=(const SubqueryLexerPosition&) = delete;

private:
    TVADAdodi& lexer_;
    int32_t saved_;
};

// Shows `buffer` (when given) as the outer cursor's current record while
// the query runs; the cursor's own record comes back afterwards.
class SubqueryOuterRecord {
public:
    // Without a buffer `cursor_` stays null, which turns both the swap and the restoring into
    // no-ops.
    SubqueryOuterRecord(TZODCursor* cursor, uint8_t* buffer) : cursor_(buffer != nullptr ? cursor : nullptr) {
        if (cursor_ != nullptr) {
            saved_ = cursor_->RecordBuffer;
            cursor_->RecordBuffer = buffer;
        }
    }
    ~SubqueryOuterRecord() {
        if (cursor_ != nullptr) cursor_->RecordBuffer = saved_;
    }
    SubqueryOuterRecord(const SubqueryOuterRecord&) = delete;
    SubqueryOuterRecord& operator=(const SubqueryOuterRecord&) = delete;

private:
    TZODCursor* cursor_;
    uint8_t* saved_ = nullptr;
};

// Whether the raw comparison code `r` of left against right satisfies `op`.
bool SubqueryCompares(uint8_t op, int r) {
    // A comparison code other than less, equal or greater satisfies no operator, not even
    // eoNotEqual.
    switch (op) {
    case eoEqual: return r == crEqual;
    case eoNotEqual: return r == crLess || r == crGreater;
    case eoGreater: return r == crGreater;
    case eoLess: return r == crLess;
    case eoGreaterOrEqual: return r == crGreater || r == crEqual;
    case eoLessOrEqual: return r == crLess || r == crEqual;
    default: return false;
    }
}

} // namespace

TZODExprNodeSelectSubquery::TZODExprNodeSelectSubquery(bool oneFieldCheck, TVADAdodi& lexer,
                                                       TZODExpressionQuery* query, bool oneRowCheck,
                                                       TZODSubqueryStatementParser& parser)
    : TZODExprNodeSubquery(oneFieldCheck, oneRowCheck), parser_(parser), lexer_(lexer), query_(query),
      tokenNo_(lexer.GetCurrentTokenNo()) {
    // The first parse checks the text and moves the lexer past the query.
    std::unique_ptr<TZODSubqueryStatement> statement = parser_.ParseSubquery(lexer_, query_);
    // A query that can be computed with nothing around it gives the same result for each outer
    // record, so it runs once and is kept. One that needs outer columns is parsed and run again on
    // each use.
    rerun_ = !statement->IsComputableWith(nullptr, nullptr);
}

TZODExprNodeSelectSubquery::~TZODExprNodeSelectSubquery() = default;

// Each call builds a new statement from the query's text, starting at the token stored by the
// constructor. The lexer must therefore outlive this node and keep the same tokens.
std::unique_ptr<TZODSubqueryStatement> TZODExprNodeSelectSubquery::ParseAgain() {
    SubqueryLexerPosition position(lexer_);
    lexer_.SetCurrentTokenNo(tokenNo_);
    return parser_.ParseSubquery(lexer_, query_);
}

template <typename Callback>
void TZODExprNodeSelectSubquery::RunStatement(Callback&& callback) {
    // The field and row checks passed when the kept statement was first run, so they are not
    // repeated.
    if (!rerun_ && statement_ != nullptr) {
        callback(*statement_);
        return;
    }
    std::unique_ptr<TZODSubqueryStatement> statement = ParseAgain();
    {
        // The guard's block includes the callback, so rows fetched there still see the outer
        // record. The cursor's own record returns at the end of the block, also after an
        // exception.
        SubqueryOuterRecord record(outerCursor_, recordBuffer_);
        if (Nested()) {
            // The levels are held in a member because the statement is given a pointer to them and
            // goes on being read after Execute, possibly in later calls when it is kept. The
            // query's direct surroundings are added first and the enclosing levels after them.
            levels_ = std::make_unique<TZODOuterQueryLevels>();
            if (boundToCursor_)
                levels_->AddCursor(outerCursor_, placedIn_);
            else
                levels_->AddOperator(outerOperator_);
            AddEnclosingLevels(*levels_);
            statement->Execute(levels_.get(), nullptr);
        } else {
            statement->Execute(outerOperator_, outerCursor_);
        }
        if (OneFieldCheck && statement->ResultFieldCount() != 1)
            throw EZODException::CreateFmt(kErrSubqueryResultFields,
                                           "Subquery must have only one result field, but subquery's FieldCount=%d",
                                           statement->ResultFieldCount());
        if (OneRowCheck) {
            // The check leaves the statement moved past its first row, which is why each callback
            // starts with First.
            statement->First();
            if (statement->Eof())
                throw EZODException(kErrSubqueryResultNoRows, "Subquery must have one row, but it contains 0 rows");
            statement->Next();
            if (!statement->Eof()) throw EZODException(kErrSubqueryResultTwoRows, "Subquery must have only one row");
        }
        callback(*statement);
    }
    // The statement is kept only after the callback has finished. If a check or the callback
    // throws, nothing is stored and the next call starts afresh.
    if (!rerun_) statement_ = std::move(statement);
}

TZODVariant& TZODExprNodeSelectSubquery::GetValue() {
    RunStatement([this](TZODSubqueryStatement& statement) {
        statement.First();
        // An empty result gives NULL here, but only without OneRowCheck, which has already raised
        // in RunStatement for zero rows.
        if (statement.Eof()) {
            Value.SetNull();
            return;
        }
        statement.GetResultValue(Value, 0);
    });
    return Value;
}

bool TZODExprNodeSelectSubquery::FetchRow() {
    RunStatement([this](TZODSubqueryStatement& statement) {
        const int32_t count = statement.ResultFieldCount();
        // The vector is replaced on each call, so pointers handed out earlier by GetRowValue
        // become invalid. It has one entry per result column even when the query returns no row.
        rowValues_ = std::vector<TZODVariant>(static_cast<size_t>(count));
        statement.First();
        if (statement.Eof()) return;
        for (int32_t i = 0; i < count; ++i) statement.GetResultValue(rowValues_[static_cast<size_t>(i)], i);
    });
    return true;
}

TZODVariant* TZODExprNodeSelectSubquery::GetRowValue(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(rowValues_.size())) return nullptr;
    return &rowValues_[static_cast<size_t>(index)];
}

void TZODExprNodeSelectSubquery::AddEnclosingLevels(TZODOuterQueryLevels& levels) const {
    levels.AddOperator(enclosingOperator_);
    levels.AddCursor(enclosingCursor_, nullptr);
}

// Binding only records where outer names may be found; they are used when the query runs, so these
// objects must still exist then. A kept result is not dropped, as it does not depend on them.
void TZODExprNodeSelectSubquery::BindToOperators(TZODAOColumns* op, TZODAOColumns* otherOp, TZODCursor* cursor) {
    outerOperator_ = op;
    boundToCursor_ = false;
    enclosingOperator_ = otherOp;
    enclosingCursor_ = cursor;
}

void TZODExprNodeSelectSubquery::BindToCursor(TZODCursor* cursor, TZODAOColumns* op, TZODCursor* outerCursor) {
    outerCursor_ = cursor;
    // This is the buffer at the time of binding. If the record to be tested lies elsewhere later,
    // SetRecordBuffer has to be called before the next run.
    recordBuffer_ = cursor != nullptr ? cursor->RecordBuffer : nullptr;
    boundToCursor_ = true;
    enclosingOperator_ = op;
    enclosingCursor_ = outerCursor;
}

void TZODExprNodeSelectSubquery::SetRecordBuffer(uint8_t* buffer, bool) { recordBuffer_ = buffer; }

// The type comes from a fresh parse, so asking for it does not run the query.
uint8_t TZODExprNodeSelectSubquery::GetDataType() { return ParseAgain()->FirstColumnDataType(); }

int32_t TZODExprNodeSelectSubquery::GetDataSize() { return ParseAgain()->FirstColumnSize(); }

bool TZODExprNodeSelectSubquery::IsComputableIn(TZODAOColumns* op, TZODAOColumns* otherOp, bool, TZODCursor* cursor) {
    bool computable = false;
    if (otherOp == nullptr) {
        computable = ParseAgain()->IsComputableWith(op, cursor);
    } else {
        // The query sits in a nested query: it may name the columns of
        // any query around it.
        TZODOuterQueryLevels levels;
        levels.AddOperator(op);
        levels.AddOperator(otherOp);
        levels.AddCursor(cursor, nullptr);
        computable = ParseAgain()->IsComputableWith(&levels, nullptr);
    }
    // RunStatement passes `placedIn_` along with the outer cursor when the node is nested, so this
    // call belongs before the run. A negative answer leaves the earlier operator in place.
    if (computable) placedIn_ = op;
    return computable;
}

bool TZODExprNodeSelectSubquery::Exists() {
    bool found = false;
    RunStatement([&found](TZODSubqueryStatement& statement) {
        statement.First();
        found = !statement.Eof();
    });
    return found;
}

bool TZODExprNodeSelectSubquery::Contains(const TZODVariant& value) {
    // Equal values tested one after another reuse the last answer without scanning the rows. That
    // holds only for a query independent of the outer record, hence the test of `rerun_`.
    if (!rerun_ && lastResultValid_ && lastTested_.Compare(value, false, false, false) == 0) return lastResult_;
    bool found = false;
    RunStatement([&](TZODSubqueryStatement& statement) {
        TZODVariant row;
        // The scan ends at the first match, so a value found early does not cost a pass over the
        // whole result.
        for (statement.First(); !statement.Eof() && !found; statement.Next()) {
            statement.GetResultValue(row, 0);
            found = value.Compare(row, false, false, false) == 0;
        }
    });
    if (!rerun_) {
        lastTested_.Assign(value, true);
        lastResult_ = found;
        lastResultValid_ = true;
    }
    return found;
}

// Without rows the starting values stand: ALL is true and any other quantifier is false. For 4 >
// over the rows 3 and 5, the first row sets `any` and the second clears `all`, so ANY holds and
// ALL does not.
bool TZODExprNodeSelectSubquery::CompareQuantified(uint8_t op, uint8_t quantifier, const TZODVariant& value) {
    constexpr uint8_t kAll = 1;
    bool all = true;
    bool any = false;
    RunStatement([&](TZODSubqueryStatement& statement) {
        TZODVariant row;
        for (statement.First(); !statement.Eof(); statement.Next()) {
            statement.GetResultValue(row, 0);
            if (SubqueryCompares(op, value.Compare(row, true, false, false)))
                any = true;
            else
                all = false;
        }
    });
    return quantifier == kAll ? all : any;
}

} // namespace zod
