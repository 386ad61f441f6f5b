// The end of a session's transaction when the session also keeps an undo
// log of its in-memory tables (memory_undo_log.h): the one implementation
// that every session with such a log (the SQL engine's process session, the
// access layer's local session) runs for Commit and Rollback.
//
// CommitSessionTransaction: the database's Commit(SessionID, forceFlush),
// then the log is forgotten and InTransaction cleared; when the database
// raises, the transaction (and its log) stay open.
// RollbackSessionTransaction: the log leaves the session first (the
// cursors that play it back work outside the transaction and note
// nothing), the database's Rollback(SessionID) runs, InTransaction is
// cleared, then the log is played back; the first error passes on after
// both have run.
// Both raise 20229 "Database is not within a transaction. Cannot perform
// operation" when the session is not in a transaction (nothing happens
// then). A session without database skips the database's part.
#pragma once

namespace zod {

class TZODBaseSession;
class TZODMemoryUndoLog;

void CommitSessionTransaction(TZODBaseSession& session, TZODMemoryUndoLog& log, bool forceFlush);
void RollbackSessionTransaction(TZODBaseSession& session, TZODMemoryUndoLog& log);

} // namespace zod
