// The local cursor's record changes on every engine: the result codes it
// leaves (refusals, changes and deletions by another session, temporary
// tables, failures while a record is prepared), the locks of a multi-user
// database file between two sessions of the process, BLOB streams,
// autoincrement values and the auto-commit batch of a statement.
#include "tests/engine/sql/access/local_cursor_test_support.h"

#include "engine/sql/access/local_blob_stream.h"

namespace zod::testing {
namespace {

using LocalCursorChanges = LocalCursorTest;

// Each operation leaves its result in ErrorCode instead of throwing, so the code has to be checked
// after each call. The temporary engine takes the early return: both refusals leave a code of
// their own and the two inserted rows stay counted.
TEST_P(LocalCursorChanges, InsertEditAndDeleteLeaveZeroAndTheRecordID) {
    Make("T", {{"K", adtInteger}, {"S", adtString, 5}});
    TZODLocalCursor& cursor = Open("T");
    ASSERT_EQ(Insert(cursor, {Int(1), Str("a")}), crOK);
    // The new record's ID and the bookmark flag follow the record data.
    TZODRecordID behind;
    std::memcpy(behind.Bytes.data(), cursor.RecordBuffer + cursor.RecordDataSize, behind.Bytes.size());
    EXPECT_EQ(behind, cursor.RecordID);
    EXPECT_EQ(cursor.RecordBuffer[cursor.RecordDataSize + 6], TZODLocalCursor::kInsertedBookmarkFlag);
    ASSERT_EQ(Insert(cursor, {Int(2), Str("b")}), crOK);
    ASSERT_TRUE(Seek(cursor, 1));
    if (IsTemp()) {
        cursor.EditRecord();
        EXPECT_EQ(cursor.ErrorCode, crTemporaryUpdate);
        cursor.DeleteRecord();
        EXPECT_EQ(cursor.ErrorCode, crTemporaryDelete);
        EXPECT_EQ(cursor.GetRecordCount(), 2);
        return;
    }
    ASSERT_EQ(Update(cursor, {Int(1), Str("z")}), crOK);
    EXPECT_EQ(Column(cursor, 1), (std::vector<std::string>{"z", "b"}));
    // The cursor is placed by key again before the delete, so the test does not depend on where
    // reading the whole column left it.
    ASSERT_TRUE(Seek(cursor, 2));
    cursor.DeleteRecord();
    EXPECT_EQ(cursor.ErrorCode, crOK);
    EXPECT_EQ(Column(cursor, 0), (std::vector<std::string>{"1"}));
}

// A duplicate does not end the insert or the edit. The refused record stays in the buffer, and a
// plain PostRecord after new values finishes the job without starting over.
TEST_P(LocalCursorChanges, ADuplicateIsLeftAsAPreparationFailureAndCanBeCorrected) {
    if (IsTemp()) GTEST_SKIP() << "temporary tables check no constraints";
    Make("T", {{"K", adtInteger}, {"S", adtString, 5}}, {"S"});
    TZODLocalCursor& cursor = Open("T");
    ASSERT_EQ(Insert(cursor, {Int(1), Str("a")}), crOK);
    // The keys differ (1 and 2), so only the unique S column can refuse this row: "a" is already
    // stored under key 1.
    ASSERT_EQ(Insert(cursor, {Int(2), Str("a")}), crPrepareFailed);
    EXPECT_NE(cursor.ErrorText.find("Constraint unique 'UX_S' violated. Duplicate found."), std::string::npos)
        << cursor.ErrorText;
    ASSERT_TRUE(cursor.PrepareFailure());
    // The post keeps the failure as an exception and does not throw it. Rethrowing it here shows
    // that the caller can still raise the original error with its number.
    EXPECT_EQ(CursorErrorOf([&] { std::rethrow_exception(cursor.PrepareFailure()); }), 30320);
    EXPECT_EQ(cursor.GetRecordCount(), 1);
    // The record is still the one being inserted: corrected, it posts.
    EXPECT_EQ(Text(cursor, 0), "2");
    SetValues(cursor, {Int(2), Str("b")});
    cursor.PostRecord(true);
    EXPECT_EQ(cursor.ErrorCode, crOK);
    // A successful post must clear both the kept exception and the text, or a caller would see the
    // earlier duplicate as a failure of this record.
    EXPECT_FALSE(cursor.PrepareFailure());
    EXPECT_TRUE(cursor.ErrorText.empty());
    // An update into a duplicate, corrected the same way.
    ASSERT_TRUE(Seek(cursor, 2));
    EXPECT_EQ(Update(cursor, {Int(2), Str("a")}), crPrepareFailed);
    // Only the values are replaced before PostRecord(false): the edit that Update began is still
    // open, so it is not begun a second time.
    SetValues(cursor, {Int(2), Str("c")});
    cursor.PostRecord(false);
    EXPECT_EQ(cursor.ErrorCode, crOK);
    EXPECT_EQ(Column(cursor, 1), (std::vector<std::string>{"a", "c"}));
    EXPECT_FALSE(cursor.CheckConstraints(false));
}

// Both cursors are placed on the same row before one of them changes it, so the other is left
// holding an outdated copy. That copy is what the modified and deleted codes are detected against.
TEST_P(LocalCursorChanges, AChangeByAnotherSessionIsReportedAndTheBufferKeepsTheUsersValues) {
    if (IsTemp()) GTEST_SKIP() << "temporary tables refuse changes";
    Make("T", {{"K", adtInteger}, {"S", adtString, 5}});
    TZODLocalCursor& mine = Open("T");
    ASSERT_EQ(Insert(mine, {Int(1), Str("a")}), crOK);
    ASSERT_EQ(Insert(mine, {Int(2), Str("b")}), crOK);
    TZODLocalCursor& theirs = Open("T", &Other());
    ASSERT_TRUE(Seek(mine, 1));
    ASSERT_TRUE(Seek(theirs, 1));
    ASSERT_EQ(Update(theirs, {Int(1), Str("x")}), crOK);
    // Multi-user sessions see it when editing begins, others when posting.
    const int32_t result = Update(mine, {Int(1), Str("mine")});
    EXPECT_EQ(result, crUpdateModified);
    // On the shared file EditRecord already refuses, so "mine" never reaches the buffer and the
    // value read earlier, "a", remains. On the other engines the value is set first and the post
    // fails, which must not wipe what the user entered.
    EXPECT_EQ(Text(mine, 1), GetParam() == CursorEngine::SharedDisk ? "a" : "mine");
    // A record the other session deleted.
    ASSERT_TRUE(Seek(mine, 2));
    ASSERT_TRUE(Seek(theirs, 2));
    theirs.DeleteRecord();
    ASSERT_EQ(theirs.ErrorCode, crOK);
    EXPECT_EQ(Update(mine, {Int(2), Str("late")}), crUpdateDeleted);
    EXPECT_EQ(Text(mine, 1), GetParam() == CursorEngine::SharedDisk ? "b" : "late");
    // The refused update is cancelled before the delete is tried, so the delete is judged by
    // itself. The row is already gone, hence a code different from the one for a changed row.
    mine.CancelRecord(false);
    mine.DeleteRecord();
    EXPECT_EQ(mine.ErrorCode, crDeleteDeleted);
    // A record changed before this session deletes it.
    ASSERT_TRUE(Seek(mine, 1));
    ASSERT_TRUE(Seek(theirs, 1));
    // This session read the row while S was "x"; the table now holds "y". The delete must
    // therefore be refused, and the row has to survive with the newer value.
    ASSERT_EQ(Update(theirs, {Int(1), Str("y")}), crOK);
    mine.DeleteRecord();
    EXPECT_EQ(mine.ErrorCode, crDeleteModified);
    EXPECT_EQ(Column(theirs, 1), (std::vector<std::string>{"y"}));
}

// The edit is made step by step here, not through Update, because the lock has to be observed
// between EditRecord and PostRecord.
TEST_P(LocalCursorChanges, AnEditedRecordIsLockedForTheOtherSessionOfAMultiUserFile) {
    if (GetParam() != CursorEngine::SharedDisk) GTEST_SKIP() << "only multi-user files lock records";
    Make("T", {{"K", adtInteger}, {"S", adtString, 5}});
    TZODLocalCursor& mine = Open("T");
    ASSERT_EQ(Insert(mine, {Int(1), Str("a")}), crOK);
    TZODLocalCursor& theirs = Open("T", &Other());
    ASSERT_TRUE(Seek(mine, 1));
    ASSERT_TRUE(Seek(theirs, 1));
    mine.EditRecord();
    ASSERT_EQ(mine.ErrorCode, crOK);
    // IsRecordLocked reports a lock held by another session. The session that holds the lock gets
    // false for its own record.
    EXPECT_FALSE(mine.IsRecordLocked());
    EXPECT_TRUE(theirs.IsRecordLocked());
    const uint64_t before = clock_.ElapsedMilliseconds();
    theirs.EditRecord();
    EXPECT_EQ(theirs.ErrorCode, crRecordLocked);
    // The record lock was tried for 1.5 s on the clock, not longer.
    const uint64_t waited = clock_.ElapsedMilliseconds() - before;
    // The bounds leave 100 ms on either side of 1500 ms, so the test does not depend on the exact
    // length of the individual pauses.
    EXPECT_GE(waited, 1400u);
    EXPECT_LE(waited, 1600u);
    theirs.DeleteRecord();
    EXPECT_EQ(theirs.ErrorCode, crRecordLocked);
    // Posted, the record is free again.
    std::memcpy(mine.OldRecordBuffer, mine.RecordBuffer, static_cast<size_t>(mine.RecordBufferSize));
    // The buffer was copied to OldRecordBuffer before this call overwrites it. After SetValues the
    // values as first read would no longer be available to the post.
    SetValues(mine, {Int(1), Str("m")});
    mine.PostRecord(false);
    ASSERT_EQ(mine.ErrorCode, crOK);
    EXPECT_FALSE(theirs.IsRecordLocked());
    // The row is read again so that the buffer holds "m". With the outdated "a" the update would
    // end in crUpdateModified although the lock is gone.
    ASSERT_TRUE(Seek(theirs, 1));
    EXPECT_EQ(Update(theirs, {Int(1), Str("t")}), crOK);
    // A cancelled edit frees it too.
    ASSERT_TRUE(Seek(mine, 1));
    mine.EditRecord();
    ASSERT_EQ(mine.ErrorCode, crOK);
    mine.CancelRecord(false);
    EXPECT_FALSE(theirs.IsRecordLocked());
}

// Posting, deleting and editing each have their own retry budget, and all three end in
// crTableLocked when the other session keeps its lock.
TEST_P(LocalCursorChanges, AnotherSessionsTransactionLockRunsOutTheRetryBudgets) {
    if (GetParam() != CursorEngine::SharedDisk) GTEST_SKIP() << "only multi-user files lock tables";
    Make("T", {{"K", adtInteger}});
    TZODLocalCursor& mine = Open("T");
    ASSERT_EQ(Insert(mine, {Int(1)}), crOK);
    TZODLocalCursor& theirs = Open("T", &Other());
    // A transaction's write lock lets readers through, no writer or editor.
    ASSERT_TRUE(theirs.LockTable(TZODLocalCursor::kTransactionWriteLock, 1, 0, false));
    // The expected wait is one pause fewer than the number of tries, because nothing is awaited
    // after the last attempt: three tries would make two pauses.
    const struct {
        const char* Operation;
        std::function<void()> Call;
        uint64_t Waited; // the pauses between the attempts, on the clock
    } cases[] = {
        {"insert",
         [&] {
             mine.InitRecordBuffer(mine.RecordBuffer, true);
             SetValues(mine, {Int(2)});
             mine.PostRecord(true);
         },
         (TZODLocalCursor::kPostLockTries - 1) * uint64_t{TZODLocalCursor::kPostLockDelayMs}},
        {"delete",
         [&] {
             // The seek lies inside the measured time. It must succeed without waiting, since the
             // write lock admits readers, or the exact comparison below would fail.
             ASSERT_TRUE(Seek(mine, 1));
             mine.DeleteRecord();
         },
         (TZODLocalCursor::kDeleteLockTries - 1) * uint64_t{TZODLocalCursor::kDeleteLockDelayMs}},
    };
    for (const auto& c : cases) {
        const uint64_t before = clock_.ElapsedMilliseconds();
        c.Call();
        EXPECT_EQ(mine.ErrorCode, crTableLocked) << c.Operation;
        EXPECT_EQ(clock_.ElapsedMilliseconds() - before, c.Waited) << c.Operation;
    }
    // Neither refused call left a trace: row 2 was not stored and row 1 was not removed. This also
    // shows that reading still works under the lock.
    EXPECT_EQ(Column(mine, 0), (std::vector<std::string>{"1"}));
    // Editing asks the table layer for its lock, 900 attempts with pauses
    // between half the delay and the delay.
    ASSERT_TRUE(Seek(mine, 1));
    const uint64_t before = clock_.ElapsedMilliseconds();
    mine.EditRecord();
    EXPECT_EQ(mine.ErrorCode, crTableLocked);
    const uint64_t waited = clock_.ElapsedMilliseconds() - before;
    // 900 attempts have 899 pauses between them, so the wait lies between 899 * 50 = 44950 ms and
    // 899 * 100 = 89900 ms.
    EXPECT_GE(waited, 899u * 50u);
    EXPECT_LE(waited, 899u * 100u);
    ASSERT_TRUE(theirs.UnlockTable(TZODLocalCursor::kTransactionWriteLock, false));
    // The same insert that ran out of tries succeeds once the lock is released, so the failed
    // attempts left nothing behind that blocks the session.
    EXPECT_EQ(Insert(mine, {Int(2)}), crOK);
}

TEST_P(LocalCursorChanges, WithoutAMultiUserFileNothingIsLockedOrAwaited) {
    if (GetParam() == CursorEngine::SharedDisk) GTEST_SKIP() << "a multi-user file locks";
    Make("T", {{"K", adtInteger}});
    TZODLocalCursor& cursor = Open("T");
    ASSERT_EQ(Insert(cursor, {Int(1)}), crOK);
    ASSERT_TRUE(Seek(cursor, 1));
    if (!IsTemp()) {
        ASSERT_EQ(Update(cursor, {Int(2)}), crOK);
    }
    EXPECT_FALSE(cursor.IsRecordLocked());
    // No sleep at all means that no lock attempt went into a retry pause, which is stricter than
    // checking that little time has passed.
    EXPECT_EQ(clock_.Sleeps(), 0u);
}

TEST_P(LocalCursorChanges, BlobStreamsOfTheCurrentRecord) {
    Make("T", {{"K", adtInteger}, {"B", adtBlob}, {"M", adtMemo}});
    TZODLocalCursor& cursor = Open("T");
    cursor.InitRecordBuffer(cursor.RecordBuffer, true);
    SetValues(cursor, {Int(1)});
    TZODStream* writer = cursor.OpenBlob(true, false, false, 0, 1);
    ASSERT_NE(writer, nullptr);
    // The last argument is the field number. Field 1 already has an open writing stream, so a
    // second one is refused; the next line asks for field 9 of a table whose fields are 0 to 2.
    EXPECT_EQ(CursorErrorOf([&] { cursor.OpenBlob(true, false, false, 2, 1); }), kErrCursorBlobOpenTwice);
    EXPECT_EQ(CursorErrorOf([&] { cursor.OpenBlob(true, false, false, 0, 9); }), kErrCursorBlobFieldNo);
    // This stream is deliberately left open, so that the post itself has to collect "hello" from
    // it. The memo stream below is closed by hand instead.
    writer->Write("hello", 5);
    // A stream emptied again makes its field NULL.
    TZODStream* memo = cursor.OpenBlob(true, false, false, 2, 2);
    ASSERT_NE(memo, nullptr);
    memo->Write("abc", 3);
    cursor.CloseBlob(2);
    EXPECT_FALSE(IsFieldNull(cursor.RecordBuffer, 2));
    memo = cursor.OpenBlob(true, false, false, 2, 2);
    memo->SetSize(0);
    cursor.CloseBlob(2);
    EXPECT_TRUE(IsFieldNull(cursor.RecordBuffer, 2));
    // Posting stores what the open stream holds.
    cursor.PostRecord(true);
    ASSERT_EQ(cursor.ErrorCode, crOK);
    EXPECT_TRUE(cursor.BLOBStreams->Items.empty());
    ASSERT_TRUE(Seek(cursor, 1));
    // After the seek the NULL flags come from the stored record and no longer from the buffer that
    // was filled for the insert.
    EXPECT_FALSE(IsFieldNull(cursor.RecordBuffer, 1));
    EXPECT_TRUE(IsFieldNull(cursor.RecordBuffer, 2));
    // Two readers at once; neither writes.
    TZODStream* first = cursor.OpenBlob(false, false, true, 1, 1);
    TZODStream* second = cursor.OpenBlob(false, false, true, 1, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    std::string bytes(5, '\0');
    EXPECT_EQ(first->Read(bytes.data(), 5), 5);
    EXPECT_EQ(bytes, "hello");
    EXPECT_EQ(CursorErrorOf([&] { second->Write("x", 1); }), kErrBlobStreamReadOnlyWrite);
    EXPECT_EQ(CursorErrorOf([&] { second->SetSize(0); }), kErrBlobStreamReadOnlySize);
    // The callback holds a reference to this counter, so the counter must live until the stream is
    // closed. It is set on the first stream only, which is why one call is expected although two
    // streams close.
    int closed = 0;
    static_cast<TZODLocalBLOBStream*>(first)->OnClose = [&](TZODLocalBLOBStream&) { ++closed; };
    EXPECT_EQ(CursorErrorOf([&] { cursor.CloseBlob(7); }), kErrCursorCloseBlobFieldNo);
    cursor.FreeBlobs(true);
    // FreeBlobs(true) leaves both readers in the list. CloseBlob(1) then removes every stream of
    // field 1 at once, not just one of them.
    EXPECT_EQ(cursor.BLOBStreams->Items.size(), 2u);
    cursor.CloseBlob(1);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(cursor.BLOBStreams->Items.empty());
    EXPECT_EQ(cursor.ReadBlob(1), "hello");
}

TEST_P(LocalCursorChanges, AutoIncrementValuesAreTheSessionsLast) {
    Make("T", {{"ID", adtAutoInc}, {"S", adtString, 5}});
    TZODLocalCursor& cursor = Open("T");
    // ID is passed as NULL so that the engine assigns it. Three inserts give 1, 2 and 3, and the
    // last value is found in the record buffer after the post.
    for (const char* s : {"a", "b", "c"}) ASSERT_EQ(Insert(cursor, {Null(), Str(s)}), crOK);
    EXPECT_EQ(Text(cursor, 0), "3");
    // The temporary database keeps no values per session.
    EXPECT_EQ(cursor.GetLastAutoIncValue(0), IsTemp() ? 0 : 3);
}

TEST_P(LocalCursorChanges, AnAutoCommitBatchIsCommittedOrDiscardedAsAWhole) {
    if (IsTemp()) GTEST_SKIP() << "temporary tables keep no batch";
    Make("T", {{"K", adtInteger}});
    TZODLocalCursor& cursor = Open("T");
    ASSERT_EQ(Insert(cursor, {Int(1)}), crOK);
    // Row 1 was inserted before the batch began and so must survive the rollback, while rows 2 and
    // 3 vanish together.
    cursor.StartAutoCommit();
    EXPECT_TRUE(cursor.InAutoCommit());
    ASSERT_EQ(Insert(cursor, {Int(2)}), crOK);
    ASSERT_EQ(Insert(cursor, {Int(3)}), crOK);
    cursor.RollbackAutoCommit();
    EXPECT_FALSE(cursor.AutoCommitPending);
    EXPECT_EQ(Column(cursor, 0), (std::vector<std::string>{"1"}));
    cursor.StartAutoCommit();
    ASSERT_EQ(Insert(cursor, {Int(4)}), crOK);
    cursor.CommitAutoCommit();
    EXPECT_FALSE(cursor.InAutoCommit());
    // Seen by the other session's cursor.
    EXPECT_EQ(Column(Open("T", &Other()), 0), (std::vector<std::string>{"1", "4"}));
    // Inside a transaction the batch is the transaction's.
    session_.StartTransaction();
    cursor.StartAutoCommit();
    // StartAutoCommit opens no batch of its own while a transaction is active. Row 5 belongs to
    // the transaction, so the session's Rollback alone removes it.
    EXPECT_FALSE(cursor.InAutoCommit());
    ASSERT_EQ(Insert(cursor, {Int(5)}), crOK);
    session_.Rollback();
    EXPECT_EQ(Column(cursor, 0), (std::vector<std::string>{"1", "4"}));
}

// Each test body runs once per engine and branches or skips by engine. The branches that compare
// with SharedDisk treat every other engine as one without locks, so a new locking engine added
// here needs those conditions extended.
INSTANTIATE_TEST_SUITE_P(Engines, LocalCursorChanges,
                         ::testing::Values(CursorEngine::Memory, CursorEngine::Temp, CursorEngine::Disk,
                                           CursorEngine::SharedDisk),
                         CursorEngineName);

} // namespace
} // namespace zod::testing
