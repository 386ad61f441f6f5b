// TZODAOSQLTopRowCount: the pass-through operator that carries TOP n[,m].
// It materialises its input keeping, of the rows the input gives in their
// order, those from the first-row-th on, at most row-count of them. The
// limit is also handed down so that inputs without DISTINCT and ORDER BY
// stop early; they are asked for the first rows plus the row count, and
// only this node skips the first rows. Not thread-safe.
#pragma once

#include "engine/sql/operators/ao_base.h"

#include <memory>

namespace zod {

class TZODAOSQLTopRowCount : public TZODAO {
public:
    // Passes `input`'s visible columns through (all of them when it has no
    // select list).
    explicit TZODAOSQLTopRowCount(std::unique_ptr<TZODAO> input);

    void DoFirst() override;
    void DoNext() override;
    bool DoEof() override;
    int64_t DoRecordCount() override;

    // The base TOP, then the input is asked for the rows up to the last
    // one this node keeps.
    void SetTopRowCount(int32_t firstRow, int32_t rowCount) override;
};

} // namespace zod
