// Transactions of a database component over tables of the in-memory
// database: the records a transaction changed in a "MEMORY" table come
// back when the component rolls back and stay when it commits (the memory
// engine has no page rollback: the engine session's undo log takes the
// changes back). Also: the cursor's result codes are the engine error's.
#include "tests/engine/access/access_fixture.h"

#include "engine/access/engine_error.h"
#include "engine/sql/access/local_cursor.h"
#include "engine/sql/access/local_cursor_errors.h"
#include "engine/sql/access/memory_undo_log.h"
#include "engine/storage/metadata/record_fields.h"

namespace zod::testing {
namespace local_session_transaction_test {
namespace {

constexpr bool SameCode(TZODCursorResult cursor, TZODEngineErrorCode engine) {
    return static_cast<int32_t>(cursor) == static_cast<int32_t>(engine);
}
static_assert(SameCode(crOK, eecNone) && SameCode(crInsertRefused, eecAddFailed) &&
              SameCode(crUpdateRefused, eecUpdateFailed) && SameCode(crDeleteRefused, eecDeleteFailed) &&
              SameCode(crUpdateModified, eecUpdateModified) && SameCode(crDeleteModified, eecDeleteModified) &&
              SameCode(crUpdateDeleted, eecUpdateDeleted) && SameCode(crDeleteDeleted, eecDeleteDeleted) &&
              SameCode(crPrepareFailed, eecPrepareFailed) && SameCode(crTemporaryUpdate, eecTemporaryUpdate) &&
              SameCode(crTemporaryDelete, eecTemporaryDelete) && SameCode(crRecordLocked, eecRecordLocked) &&
              SameCode(crTableLocked, eecTableLocked));

class MemoryTransactionTest : public AccessTest {
protected:
    void SetUp() override {
        memory_ = Component("MEMORY", "");
        memory_->Open();
        TZODLocalSession& session = *memory_->LocalSession();
        TZODFieldDefs fields;
        TZODFieldDef& def = fields.AddFieldDef();
        def.Name = "K";
        def.SetDataType(adtInteger, 0);
        TZODIndexDefs indexes;
        TZODConstraintDefs constraints;
        TZODLocalCursor(*session.DatabaseData, session, kTable).CreateTable(fields, indexes, constraints);
        cursor_ = std::make_unique<TZODLocalCursor>(*session.DatabaseData, session, kTable);
        cursor_->OpenTable(nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        cursor_->DeleteTable();
        cursor_.reset();
        memory_->Close();
        AccessTest::TearDown();
    }

    void Insert(int32_t key) {
        cursor_->InitRecordBuffer(cursor_->RecordBuffer, true);
        TZODVariant value;
        value.SetAsInteger(key);
        cursor_->SetFieldValue(value, 0, nullptr, false);
        cursor_->PostRecord(true);
        ASSERT_EQ(cursor_->ErrorCode, 0);
    }

    static constexpr const char* kTable = "TransactionTable";
    std::unique_ptr<TZODDatabase> memory_;
    std::unique_ptr<TZODLocalCursor> cursor_;
};

TEST_F(MemoryTransactionTest, RollbackTakesBackTheTransactionsInsertAndCommitKeepsIt) {
    Insert(1);
    memory_->StartTransaction();
    Insert(2);
    ASSERT_NE(memory_->LocalSession()->TransactionUndoLog(), nullptr);
    EXPECT_FALSE(memory_->LocalSession()->TransactionUndoLog()->Empty());
    EXPECT_EQ(cursor_->GetRecordCount(), 2);
    memory_->Rollback();
    EXPECT_EQ(cursor_->GetRecordCount(), 1);
    EXPECT_TRUE(memory_->LocalSession()->TransactionUndoLog()->Empty());
    memory_->StartTransaction();
    Insert(3);
    memory_->Commit(false);
    EXPECT_TRUE(memory_->LocalSession()->TransactionUndoLog()->Empty());
    EXPECT_EQ(cursor_->GetRecordCount(), 2);
}

} // namespace
} // namespace local_session_transaction_test
} // namespace zod::testing
