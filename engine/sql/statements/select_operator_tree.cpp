// The operator tree of one SELECT (see sql_select.h): its source (stored
// tables, derived tables, joins), the computed columns, the placement of
// WHERE and HAVING, the select list, ORDER BY and TOP.
#include "engine/sql/statements/sql_select.h"

#include "engine/foundation/arrays/integer_array.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/access/sql_table.h"
#include "engine/sql/expressions/expression.h"
#include "engine/sql/operators/ao_sql_top_row_count.h"
#include "engine/sql/operators/ao_table.h"
#include "engine/sql/operators/ao_table_expr.h"
#include "engine/sql/operators/operator_errors.h"
#include "engine/sql/processor/sql_query.h"
#include "engine/sql/statements/select_operator_tree_internal.h"
#include "engine/sql/statements/select_result_tree.h"
#include "engine/sql/statements/sql_union.h"
#include "engine/sql/statements/statement_context.h"
#include "engine/sql/statements/statement_errors.h"
#include "platform/text/ansi_case.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace zod {

namespace {

// Whether `text` reads completely as a decimal integer; its value in `n`.
bool SelectOrderNumber(const std::string& text, int32_t& n) {
    // Only digits count as a position, so "2" gives 2, while "-1", "2a" and an empty text are left
    // to be looked up as names.
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    n = static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
    return true;
}

} // namespace

std::unique_ptr<TZODSQLResultTree> TZODSQLSelect::BuildOperatorTree(TZODSQLQuery* queryInfo, bool requestLive,
                                                                    bool allowUnplaced, TZODCursor* outerCursor,
                                                                    TZODAO* outerOperator) {
    // A derived table calls BuildOperators itself, because its bare operators become an input of
    // the outer tree. The result tree is wrapped around the outermost operators only.
    return std::make_unique<TZODSelectResultTree>(
        BuildOperators(queryInfo, requestLive, allowUnplaced, outerCursor, outerOperator));
}

bool TZODSQLSelect::IsComputable() {
    // The answer holds once BuildOperators has run: placing a condition takes its parts out of the
    // expression, so a condition that is not empty here has a part no operator took. Before a
    // build, an unplaced WHERE gives false as well.
    if (DerivedNotComputable) return false;
    if (WhereCondition != nullptr && !WhereCondition->IsEmpty()) return false;
    if (HavingCondition != nullptr && !HavingCondition->IsEmpty()) return false;
    return true;
}

std::vector<TZODSelectListItem> TZODSQLSelect::ItemsForOperator() {
    std::vector<TZODSelectListItem> items = SelectList;
    // The pointers are lent: SelectExpressions still owns the expressions, and both lists must
    // match index by index. An operator that takes one clears the pointer in its item, which
    // ReleaseTaken reads afterwards, so each list made here for an operator has to go through
    // ReleaseTaken.
    for (size_t i = 0; i < items.size(); ++i) items[i].Expression = SelectExpressions[i].get();
    return items;
}

void TZODSQLSelect::ReleaseTaken(const std::vector<TZODSelectListItem>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        // A cleared pointer beside an expression still held here means the operator took it.
        // Without the release both would delete it.
        if (items[i].Expression == nullptr && SelectExpressions[i] != nullptr) {
            // The operator owns it now.
            static_cast<void>(SelectExpressions[i].release());
        }
        // Changes the operator made to the item are kept, but the lent pointer is not: the next
        // ItemsForOperator call fills it anew, with nullptr for an expression already given away.
        SelectList[i] = items[i];
        SelectList[i].Expression = nullptr;
    }
}

void TZODSQLSelect::ApplySelectList(TZODAO& op, bool distinct) {
    if (SelectAll) {
        op.SetSelectList({}, distinct);
        return;
    }
    std::vector<TZODSelectListItem> items = ItemsForOperator();
    try {
        op.SetSelectList(items, distinct);
    } catch (...) {
        // The operator may have taken some expressions before it failed, so ownership is settled
        // before the error goes on.
        ReleaseTaken(items);
        throw;
    }
    ReleaseTaken(items);
}

void TZODSQLSelect::CheckAmbiguousColumns(TZODAO& op) const {
    if (SelectAll) return;
    // For "SELECT b FROM t1, t2" with a column b in both tables the look-up finds two and raises.
    // A name that is not found at all passes here, as only a count above 1 is an error.
    for (const TZODSelectListItem& item : SelectList) {
        if (item.IsExpression || item.AllFields) continue;
        TZODIntegerArray found(0, 10, 100);
        if (op.FindFields(item.FieldName, item.TableName, false, true, &found, false) > 1)
            throw EZODException::CreateFmt(kErrSelectColumnAmbiguous, "Ambiguous field reference to '%s'",
                                           item.FieldName);
    }
}

bool TZODSQLSelect::HasGrouping() {
    // An aggregate groups even without GROUP BY: "SELECT COUNT(*) FROM t" makes one group of all
    // rows. The expressions must be asked before an operator takes them, since a taken one is
    // nullptr and no longer counts.
    if (GroupByList.Count() > 0) return true;
    if (SelectAll) return false;
    for (auto& expression : SelectExpressions)
        if (expression != nullptr && expression->HasAggregate()) return true;
    return false;
}

bool TZODSQLSelect::NeedsComputedColumns() {
    for (size_t i = 0; i < SelectList.size(); ++i) {
        const TZODSelectListItem& item = SelectList[i];
        TZODExpression* expression = SelectExpressions[i].get();
        if (!item.IsExpression || expression == nullptr) continue;
        // A plain column is read as it is and an aggregate is left to the grouping operator. So a
        // + 1 needs a computed column, as does a column marked as a duplicate, while a and SUM(a)
        // do not.
        if ((!expression->IsField() || item.IsDuplicate) && !expression->HasAggregate()) return true;
    }
    return false;
}

std::unique_ptr<TZODAO> TZODSQLSelect::BuildReference(TZODTableReference& reference, bool allowUnplaced,
                                                      TZODCursor* outerCursor, TZODAO* outerOperator) {
    switch (reference.Kind) {
    case TZODTableReference::kStoredTable: {
        auto table = std::make_unique<TZODSQLTable>(context_.Catalog());
        table->TableName = reference.TableName;
        // A query reads its tables and never restructures them.
        table->SkipRestructureDefs = true;
        table->InMemory = reference.InMemory || (QueryInfo != nullptr && QueryInfo->GetInMemory());
        if (QueryInfo != nullptr) {
            // A database named with the table wins over the query's own. Without a query there is
            // nothing to fall back on, and the reference's name is used even when empty.
            table->DatabaseName = reference.DatabaseFileName.empty() ? QueryInfo->GetDatabaseName()
                                                                     : reference.DatabaseFileName;
            table->SessionName = QueryInfo->GetSessionName();
        } else {
            table->DatabaseName = reference.DatabaseFileName;
        }
        // A table given an alias is known by the alias alone: a correlated
        // subquery over "t1 AS x" must read t1.b from the outer t1.
        const std::string& known = reference.Alias.empty() ? reference.TableName : reference.Alias;
        return std::make_unique<TZODAOTable>(known, std::move(table), nullptr, reference.Alias);
    }
    case TZODTableReference::kDerivedTable: {
        // Passing requestLive as true keeps plainScan false in the inner build, so a simple scan
        // is not given the extra TZODAOTableExpr that BuildOperators puts on top of a result.
        std::unique_ptr<TZODAO> op =
            reference.Subquery->BuildOperators(QueryInfo, true, allowUnplaced, outerCursor, outerOperator);
        if (op != nullptr) {
            // The inner SELECT can only be asked after its build. One derived table with an
            // unplaced condition makes the whole statement not computable, whatever the later ones
            // answer.
            DerivedNotComputable = DerivedNotComputable || !reference.Subquery->IsComputable();
            op->TableAlias = reference.Alias;
        }
        return op;
    }
    default: return BuildJoin(reference, allowUnplaced, outerCursor, outerOperator);
    }
}

std::unique_ptr<TZODAO> TZODSQLSelect::BuildJoin(TZODTableReference& reference, bool allowUnplaced,
                                                 TZODCursor* outerCursor, TZODAO* outerOperator) {
    // Both inputs must exist before the join is made, because its keys are found by looking
    // columns up in them.
    std::unique_ptr<TZODAO> left = BuildReference(*reference.Left, allowUnplaced, outerCursor, outerOperator);
    std::unique_ptr<TZODAO> right = BuildReference(*reference.Right, allowUnplaced, outerCursor, outerOperator);
    return BuildJoinOperator(reference, std::move(left), std::move(right), WhereCondition.get());
}

std::unique_ptr<TZODAO> TZODSQLSelect::BuildSource(bool allowUnplaced, TZODCursor* outerCursor,
                                                   TZODAO* outerOperator) {
    // FromList must hold at least one reference, since BuildCommaJoins starts from the first item
    // without a test.
    std::vector<std::unique_ptr<TZODAO>> items;
    for (const auto& reference : FromList)
        items.push_back(BuildReference(*reference, allowUnplaced, outerCursor, outerOperator));
    return BuildCommaJoins(std::move(items), WhereCondition.get());
}

std::unique_ptr<TZODAO> TZODSQLSelect::BuildOperators(TZODSQLQuery* queryInfo, bool requestLive,
                                                      bool allowUnplaced, TZODCursor* outerCursor,
                                                      TZODAO* outerOperator) {
    // BuildReference reads QueryInfo and sets DerivedNotComputable, so both are prepared before
    // the source is built; otherwise the answer of an earlier build would stick.
    QueryInfo = queryInfo;
    DerivedNotComputable = false;
    std::unique_ptr<TZODAO> source = BuildSource(allowUnplaced, outerCursor, outerOperator);
    const bool grouping = HasGrouping();
    if (grouping || source->IsTableScan) {
        if (NeedsComputedColumns()) {
            if (grouping) {
                // Grouping needs the computed columns below it only when GROUP BY names one by its
                // alias, as in "SELECT a + 1 AS x, COUNT(*) FROM t GROUP BY x". The added operator
                // then carries the select list, so that x exists as a column when the groups are
                // formed.
                bool aliasGrouped = false;
                for (size_t i = 0; i < SelectList.size(); ++i) {
                    const TZODSelectListItem& item = SelectList[i];
                    if (!item.IsExpression || SelectExpressions[i] == nullptr || item.Alias.empty()) continue;
                    for (const TZODSelectListItem& group : GroupByList.Items())
                        if (platform::AnsiSameText(item.Alias, group.FieldName)) aliasGrouped = true;
                }
                if (aliasGrouped) {
                    source = std::make_unique<TZODAOTableExpr>(std::move(source));
                    ApplySelectList(*source, false);
                }
            } else {
                source = std::make_unique<TZODAOTableExpr>(std::move(source));
            }
        }
    }
    // WHERE is placed first while the source is still below any grouping, so that it filters rows
    // and not groups. What finds no place stays in WhereCondition for a second try once the select
    // list is set, and only then is a remainder an error.
    if (WhereCondition != nullptr)
        WhereCondition->DistributeToJoins(source.get(), outerOperator, false, true, outerCursor);
    TZODAO* groupingOperator = nullptr;
    if (grouping) {
        std::vector<TZODSelectListItem> items = ItemsForOperator();
        try {
            source = BuildGroupOperator(std::move(source), items, GroupByList);
        } catch (...) {
            // The grouping operator's constructor frees what it took; the
            // rest of the list goes with the statement.
            ReleaseTaken(items);
            throw;
        }
        ReleaseTaken(items);
        // The source may be wrapped below, yet HAVING also has to be placed in the grouping
        // operator itself. The plain pointer stays good because the wrapper owns what it wraps.
        groupingOperator = source.get();
    }
    // A source that already carries a select list, as a derived table's operator can, keeps it;
    // this SELECT's own list goes to a new operator on top.
    if (source->HasSelectList) source = std::make_unique<TZODAOTableExpr>(std::move(source));
    // This is decided before the source gains more operators. For "SELECT DISTINCT a FROM t" that
    // is not live, the scan gets no DISTINCT and the operator added at the end does it; with TOP
    // 10 plainScan is false, so DISTINCT is applied here, beneath the row limit.
    const bool plainScan = !requestLive && source->IsTableScan && TopRowCount < 0;
    CheckAmbiguousColumns(*source);
    ApplySelectList(*source, Distinct && !plainScan);
    if (grouping && HavingCondition != nullptr) {
        // The first call offers HAVING to the tree with the select list set, the second offers
        // what is left to the grouping operator. With allowUnplaced a remainder is no error, and
        // IsComputable then reports it.
        HavingCondition->DistributeToJoins(source.get(), outerOperator, true, false, outerCursor);
        HavingCondition->DistributeToJoins(groupingOperator, outerOperator, true, true, outerCursor);
        if (!allowUnplaced && !HavingCondition->IsEmpty())
            throw EZODException(kErrHavingNotApplicable, "'Having' condition is not applicable");
    }
    // The select list must be set by now, because positions count its visible columns, and TOP
    // must not be there yet, so that it cuts the sorted rows.
    ApplyOrderBy(*source, SortSpecifications);
    if (WhereCondition != nullptr) {
        WhereCondition->DistributeToJoins(source.get(), outerOperator, false, true, outerCursor);
        if (!allowUnplaced && !WhereCondition->IsEmpty())
            throw EZODException(kErrSearchNotApplicable, "Search condition is not applicable");
    }
    // TOP 0 is a limit too; a negative count means that there is none.
    if (TopRowCount >= 0) {
        source = std::make_unique<TZODAOSQLTopRowCount>(std::move(source));
        source->SetTopRowCount(TopFirstRow, TopRowCount);
    }
    if (plainScan) {
        // TZODSQLUnion::IsKeepableTree looks for this shape, a TZODAOTableExpr directly over the
        // table, when a tree is to be run again. The list carries no expression pointers, as
        // ReleaseTaken cleared them.
        source = std::make_unique<TZODAOTableExpr>(std::move(source));
        std::vector<TZODSelectListItem> items = SelectAll ? std::vector<TZODSelectListItem>() : SelectList;
        source->SetSelectList(items, Distinct);
    }
    return source;
}

void TZODSQLSelect::ApplyOrderBy(TZODAO& op, const std::vector<TZODSortSpecification>& sort) {
    if (sort.empty()) return;
    std::string fields;
    std::string descending;
    for (const TZODSortSpecification& item : sort) {
        const std::string& name = item.ColumnName;
        int32_t n = 0;
        int32_t fieldNo = -1;
        if (item.Qualifier.empty() && SelectOrderNumber(name, n) && n != -1) {
            // A position names one output column: the n-th visible one, or
            // without a select list (a set operation) the operator's own
            // n-th column. Its name is not looked up again, as other
            // columns may share it.
            if (op.VisibleFields.Count() == 0 && n >= 1 && n <= op.FieldCount()) {
                // Positions count from 1 and columns from 0, so ORDER BY 2 gives column 1.
                fieldNo = n - 1;
            } else {
                // Without a select list the count is 0, so a position outside the operator's own
                // columns also ends in this error.
                if (n < 1 || n > op.VisibleFields.Count())
                    throw EZODException::CreateFmt(kErrAOOrderByFieldNo,
                                                   "Invalid field number in ORDER BY clause: %d", n);
                // The visible list holds column numbers: with 4 and 0 in it, ORDER BY 2 sorts by
                // column 0.
                fieldNo = op.VisibleFields[n - 1];
            }
        } else {
            // The first look-up only judges ambiguity. The second, with wider flags, chooses the
            // column and takes the first match, so several matches found only there are no error.
            TZODIntegerArray shown(0, 10, 100);
            if (op.FindFields(name, item.Qualifier, true, true, &shown, false) > 1)
                throw EZODException::CreateFmt(kErrOrderColumnAmbiguous, "Ambiguous field reference to '%s'", name);
            TZODIntegerArray found(0, 10, 100);
            if (op.FindFields(name, item.Qualifier, false, false, &found, !op.IsGrouping()) == 0)
                throw EZODException::CreateFmt(kErrOrderColumnNotFound, "Column '%s' from ORDER BY clause not found",
                                               name);
            fieldNo = found[0];
        }
        // The operator takes its sort columns as text, so the column's own name is passed in place
        // of the position or name written. "ORDER BY a DESC, b" gives "a;b" as fields and "a" as
        // descending, which repeats the descending ones only.
        const std::string own = op.GetFieldName(fieldNo, true);
        if (!fields.empty()) fields += ";";
        fields += own;
        if (item.Descending) {
            if (!descending.empty()) descending += ";";
            descending += own;
        }
    }
    op.SetOrderBy(fields, descending, "");
}

} // namespace zod
