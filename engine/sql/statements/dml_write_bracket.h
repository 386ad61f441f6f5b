// What the data-changing statements (INSERT, UPDATE, DELETE) share: the
// table they write, how a typed value goes into one of its fields, and the
// bracket around a statement's changes.
//
// TZODDMLWriteBracket, for the lifetime of one attempt at a statement's
// changes, holds the table cursor's lock (the database's critical section)
// and, unless the cursor's session is in a transaction:
//   - the table's write lock (type 4): up to 1125 attempts of one try each,
//     80 ms apart (slept on the platform clock with the cursor's lock left
//     meanwhile); when none succeeds, `lockedCode` "Table is locked";
//   - one try at the transaction-write lock (type 3);
//   - the cursor's auto-commit batch (StartAutoCommit).
// Commit() commits the batch; a bracket left without Commit() rolls the
// batch back (the table is then as before the statement). The locks taken
// are released at the end in every case. Inside a transaction the bracket
// takes no table lock and opens no batch: the changes belong to the
// transaction.
//
// One thread; the table must stay open while the bracket lives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zod {

class TZODLocalCursor;
class TZODSQLQuery;
class TZODSQLStatementContext;
class TZODSQLTable;
class TZODVariant;

// The write lock's attempts and the pause between them; the attempts of a
// whole UPDATE and the pause between them.
inline constexpr int32_t kDMLWriteLockAttempts = 1125;
inline constexpr uint32_t kDMLWriteLockDelayMs = 80;
inline constexpr int32_t kDMLUpdateAttempts = 15;
inline constexpr uint32_t kDMLUpdateRetryDelayMs = 100;

// The table lock types the statements take.
inline constexpr uint8_t kDMLTransactionWriteLock = 3;
inline constexpr uint8_t kDMLWriteLock = 4;

// A closed table `tableName` for a statement: in `databaseFileName` when one
// was given, else in the query's database and session; in memory when
// `inMemory` or the query works in memory.
std::unique_ptr<TZODSQLTable> MakeDMLTargetTable(TZODSQLStatementContext& context, TZODSQLQuery* query,
                                              const std::string& databaseFileName, const std::string& tableName,
                                              bool inMemory);

// Stores `value` in shown field `fieldNo` of the record `table` inserts or
// edits: no value (nullptr) raises 30359 "Value is Null"; a NULL value
// clears the field; any other value is converted to the field's type.
void AssignValueToField(TZODSQLTable& table, int32_t fieldNo, const TZODVariant* value);

class TZODDMLWriteBracket {
public:
    // Takes the lock, the table locks and opens the batch (see the top).
    // Raises `lockedCode` "Table is locked" when the write lock is never
    // granted (nothing is held then).
    TZODDMLWriteBracket(TZODLocalCursor& cursor, int32_t lockedCode);
    // Rolls back an open batch (its errors are dropped: the statement's own
    // error is on its way), releases the table locks and the cursor's lock.
    ~TZODDMLWriteBracket();
    TZODDMLWriteBracket(const TZODDMLWriteBracket&) = delete;
    TZODDMLWriteBracket& operator=(const TZODDMLWriteBracket&) = delete;

    // Whether the session was in a transaction (no locks, no batch).
    bool InTransaction() const { return inTransaction_; }
    // Commits the batch. Raises the commit's errors (the batch stays open
    // and is rolled back when the bracket ends).
    void Commit();

private:
    void Release() noexcept;

    TZODLocalCursor& cursor_;
    bool inTransaction_ = false;
    bool writeLock_ = false;
    bool transactionWriteLock_ = false;
    bool batchOpen_ = false;
};

} // namespace zod
