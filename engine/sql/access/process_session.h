// TZODProcessSession: the session with which TZODProcessDatabases connects
// to each of its databases. Beyond the engine's base session it runs the
// session's transactions: StartTransaction sets InTransaction; Commit hands
// the session's changes to its database's Commit (SessionID, flush) and
// ends the transaction only when that succeeded; Rollback hands them to the
// database's Rollback and ends the transaction. Commit and Rollback outside
// a transaction raise 20229 "Database is not within a transaction. Cannot
// perform operation".
//
// Tables of "MEMORY" have no pages to discard: while the session is in a
// transaction, the cursors note their record changes in the session's
// transaction log (memory_undo_log.h, answered by TransactionUndoLog),
// which Rollback plays back and Commit forgets (session_transaction.h).
//
// A session is used by one thread at a time; the database it is registered
// with must outlive its transaction.
#pragma once

#include "engine/sql/access/memory_undo_log.h"
#include "engine/storage/table/base_session.h"

namespace zod {

class TZODProcessSession final : public TZODBaseSession {
public:
    const char* ClassName() const override { return "TZODProcessSession"; }

    // Sets InTransaction (it does not check it; the database component
    // refuses a second start).
    void StartTransaction() override;
    // The database's Commit(SessionID, forceFlush); the transaction stays
    // open when it raises.
    void Commit(bool forceFlush) override;
    // Ends the transaction: the database's Rollback(SessionID), then the
    // transaction log is played back. The first error passes on.
    void Rollback() override;

    // The record changes of "MEMORY" tables made in the open transaction.
    TZODMemoryUndoLog& TransactionLog() { return transactionLog_; }
    TZODMemoryUndoLog* TransactionUndoLog() override { return &transactionLog_; }

private:
    TZODMemoryUndoLog transactionLog_;
};

} // namespace zod
