// TZODProcessSession: transactions of a process database's session (see
// process_session.h).
#include "engine/sql/access/process_session.h"

#include "engine/sql/access/session_transaction.h"

namespace zod {

void TZODProcessSession::StartTransaction() {
    transactionLog_.Clear();
    TZODBaseSession::StartTransaction();
}

void TZODProcessSession::Commit(bool forceFlush) { CommitSessionTransaction(*this, transactionLog_, forceFlush); }

void TZODProcessSession::Rollback() { RollbackSessionTransaction(*this, transactionLog_); }

} // namespace zod
