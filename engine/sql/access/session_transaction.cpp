// Commit and rollback of a session's transaction with its in-memory undo
// log (see session_transaction.h).
#include "engine/sql/access/session_transaction.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/access/access_change_errors.h"
#include "engine/sql/access/memory_undo_log.h"
#include "engine/storage/table/base_session.h"
#include "engine/storage/table/table_data.h"

#include <exception>
#include <utility>

namespace zod {

namespace {

// Ends a session's transaction in two places: the database object and the undo log of in-memory
// tables. Both functions check InTransaction before touching anything. Commit lets the database go
// first, so an error there skips the clearing of log and flag; rollback attempts both parts
// whatever fails.
void RequireSessionTransaction(const TZODBaseSession& session) {
    if (!session.InTransaction)
        throw EZODException(kErrAccessNotInTransaction,
                            "Database is not within a transaction. Cannot perform operation");
}

} // namespace

void CommitSessionTransaction(TZODBaseSession& session, TZODMemoryUndoLog& log, bool forceFlush) {
    RequireSessionTransaction(session);
    if (session.DatabaseData != nullptr) session.DatabaseData->Commit(session.SessionID, forceFlush);
    log.Clear();
    session.InTransaction = false;
}

void RollbackSessionTransaction(TZODBaseSession& session, TZODMemoryUndoLog& log) {
    RequireSessionTransaction(session);
    // The log is taken out by move, and Clear then leaves the session's log empty whatever the
    // move left in it.
    TZODMemoryUndoLog undo = std::move(log);
    log.Clear();
    std::exception_ptr failure;
    try {
        if (session.DatabaseData != nullptr) session.DatabaseData->Rollback(session.SessionID);
    } catch (...) {
        failure = std::current_exception();
    }
    session.InTransaction = false;
    try {
        undo.Undo(session);
    } catch (...) {
        // If both steps raise, the database's error is kept and the playback's error is dropped.
        if (!failure) failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
}

} // namespace zod
