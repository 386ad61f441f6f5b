// TZODAOTableExpr: the pass-through operator that gives its input a column
// list of its own: computed select-list columns, the columns a grouping
// needs, or a DISTINCT over one table. It materialises its input, applying
// its select list, condition, DISTINCT, ORDER BY and TOP; an ORDER BY for
// which the stored table below has no index is done here instead of
// building an index on the stored table. Not thread-safe.
#pragma once

#include "engine/sql/operators/ao_base.h"
#include "engine/storage/metadata/string_list.h"

#include <memory>

namespace zod {

class TZODAOTable;

class TZODAOTableExpr : public TZODAO {
public:
    // Passes `input`'s visible columns through (all of them when it has no
    // select list; hidden ones skipped under a select list).
    explicit TZODAOTableExpr(std::unique_ptr<TZODAO> input);

    void DoFirst() override;
    void DoNext() override;
    bool DoEof() override;
    int64_t DoRecordCount() override;

    // Takes ORDER BY from a table-scan input that has no index for it, then
    // the base Open.
    void Open(bool isRoot, TZODAOColumns* outerOperator, TZODCursor* outerCursor) override;
    // The base TOP; when it took the limit, the input is asked to stop
    // after the rows this node needs (this node skips the first rows).
    void SetTopRowCount(int32_t firstRow, int32_t rowCount) override;

    // When `input` has ORDER BY names, no IndexName, and its table has no
    // index for them, moves its three order lists into the out lists and
    // answers True; else False. Raises 30715 "Nil pointer occured" when the
    // input has no result table.
    static bool TakeOrderFrom(TZODAOTable& input, std::unique_ptr<TZODStringList>& orderFields,
                              std::unique_ptr<TZODStringList>& orderDirections,
                              std::unique_ptr<TZODStringList>& orderCase);

protected:
    // A stored-table input has just been opened: its table stands on its
    // first row (each step of opening it, the index, the filter, ends with
    // First), so the first DoFirst of the materialisation that follows
    // need not seek it again.
    void AfterInputsOpened() override;

private:
    // Set by AfterInputsOpened, cleared by the first DoFirst or DoNext.
    bool inputAtFirst_ = false;
};

} // namespace zod
