// Compute FICA on W-2 returns as stored: for the return being edited (the
// window's F6), and for every return of an employer's W-2 table in one
// transaction (Tools > Compute FICA for All Employees), where an error
// rolls every return of the run back and void returns stay untouched.
//
// User-interface thread only (the return table's).
#pragma once

#include <cstdint>
#include <functional>

namespace platform {
class TDataSet;
} // namespace platform

namespace forms::w2 {

// What the employer asks for: the client's W2ComputeFICA and
// W2TypeOfEmployer.
struct FicaEmployer {
    bool computeFica = false;
    char kindOfPayer = 'R';
};

// Whether FICA is computed for `employer` at all: asked for, and the
// employer neither a railroad (X) nor an MQGE employer (Q).
bool FicaOffered(const FicaEmployer& employer);

// Computes boxes 3 to 6 of the current return of `record` and writes the
// boxes whose value changed (box 7 too when the household rule drops it),
// putting a browsing table into edit first only when something changes.
// Nothing when FICA is not offered. Does not post. True when a box changed.
// Raises the data set's errors (a missing W-2 column, an edit refused) and
// platform::ECurrencyOverflow.
bool ApplyFica(platform::TDataSet& record, const FicaEmployer& employer);

// The transaction a run works in (the current-year database's).
class FicaRunTransaction {
public:
    virtual ~FicaRunTransaction() = default;
    virtual void Start() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
};

struct FicaRunResult {
    // The returns walked, and of those the non-void ones computed.
    int32_t walked = 0;
    int32_t computed = 0;
    // The run stopped at the user's request; nothing of it stays.
    bool cancelled = false;
};

// Walks `returns` from its first row to its last inside one transaction:
// each non-void row is put into edit, ApplyFica runs, and the row is
// posted. `onReturn`, when given, is called before each row; false
// cancels the run. The transaction is committed at the end; on
// cancellation or an error (raised again unchanged) a pending edit is
// cancelled and the transaction rolled back. Nothing happens, and nothing
// is walked, when FICA is not offered. The caller keeps the table's
// controls, index and position.
FicaRunResult ComputeFicaForAll(platform::TDataSet& returns, const FicaEmployer& employer,
                                FicaRunTransaction& transaction, const std::function<bool()>& onReturn = {});

} // namespace forms::w2
