// TZODProcessSession: transactions of a process database's session (see
// process_session.h).
#include "engine/sql/access/process_session.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/access/access_change_errors.h"
#include "engine/storage/table/table_data.h"

#include <exception>
#include <utility>

namespace zod {

void TZODProcessSession::RequireTransaction() const {
    if (!InTransaction)
        throw EZODException(kErrAccessNotInTransaction,
                            "Database is not within a transaction. Cannot perform operation");
}

void TZODProcessSession::StartTransaction() {
    transactionLog_.Clear();
    TZODBaseSession::StartTransaction();
}

void TZODProcessSession::Commit(bool forceFlush) {
    RequireTransaction();
    if (DatabaseData != nullptr) DatabaseData->Commit(SessionID, forceFlush);
    transactionLog_.Clear();
    InTransaction = false;
}

void TZODProcessSession::Rollback() {
    RequireTransaction();
    // The log leaves the session first: the cursors that play it back work
    // outside the transaction and note nothing.
    TZODMemoryUndoLog log = std::move(transactionLog_);
    transactionLog_.Clear();
    std::exception_ptr failure;
    try {
        if (DatabaseData != nullptr) DatabaseData->Rollback(SessionID);
    } catch (...) {
        failure = std::current_exception();
    }
    InTransaction = false;
    try {
        log.Undo(*this);
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
}

} // namespace zod
