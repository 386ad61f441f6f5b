// The table header record of disk tables, byte for byte against images
// worked out by hand, its refusals, and opening with repair a table whose
// header disagrees with its record pages.
#include "tests/engine/storage/disk/disk_fixture.h"

#include "engine/storage/disk/disk_record_manager.h"
#include "engine/storage/disk/disk_table_errors.h"
#include "engine/storage/disk/internal_transacted_file.h"
#include "tests/support/engine_error.h"

namespace zod::testing {
namespace disk_table_header_test {
namespace {

class DiskTableHeader : public DiskTest {
protected:
    void SetUp() override {
        CreateDatabase();
        process_ = NewProcess();
        session_ = &process_->Connect(false);
    }
    void TearDown() override { process_.reset(); }
    void Reopen() {
        process_.reset();
        process_ = NewProcess();
        session_ = &process_->Connect(false);
    }
    DiskProcess& Process() { return *process_; }
    DiskSession& Session() { return *session_; }

    // Ledger: ID AUTOINC, Name STRING(10), Big AUTOINCLARGEINT counting
    // from 1000 in steps of 5.
    void CreateLedger() {
        TZODFieldDefs fields;
        AddField(fields, "ID", adtAutoInc);
        AddField(fields, "Name", adtString, 10);
        AddField(fields, "Big", adtAutoIncLargeInt);
        fields.GetFieldDef(2).AutoincInitialValue = 1000;
        fields.GetFieldDef(2).AutoincIncrement = 5;
        TZODIndexDefs indexes;
        TZODConstraintDefs constraints;
        Process().Create(Session(), "Ledger", fields, indexes, constraints);
    }
    void InsertLedger(DiskCursor& cursor, const std::string& name) {
        cursor.Prepare();
        cursor.Set(1, Text(name));
        ASSERT_TRUE(cursor.Insert());
    }
    // The stored header record of the cursor's table.
    static std::vector<uint8_t> StoredHeader(DiskCursor& cursor) {
        TZODInternalDBTransactedAccessFile& file = *cursor.Disk().HeaderFile;
        std::vector<uint8_t> bytes(static_cast<size_t>(file.GetSize(0, true).UncompressedSize));
        file.ReadFile(0, bytes, true);
        return bytes;
    }

private:
    std::unique_ptr<DiskProcess> process_;
    DiskSession* session_ = nullptr;
};

TEST_P(DiskTableHeader, RecordLayoutIsExact) {
    CreateLedger();
    DiskCursor& cursor = Process().Open(Session(), "Ledger");
    // A new table: three counters (the Big field starts at its initial
    // value), change counter 0, no records.
    const std::vector<uint8_t> fresh = {
        0x03, 0x00, 0x00, 0x00,                         // n = 3 fields
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // ID
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // Name (no counter)
        0xE8, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // Big = 1000
        0x00, 0x00, 0x00, 0x00,                         // ChangeCounter
        0x00, 0x00, 0x00, 0x00,                         // RecordCount
    };
    EXPECT_EQ(StoredHeader(cursor), fresh);

    InsertLedger(cursor, "one");
    InsertLedger(cursor, "two");
    const std::vector<uint8_t> twoRecords = {
        0x03, 0x00, 0x00, 0x00,                         // n = 3 fields
        0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // ID = 2
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // Name
        0xF2, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // Big = 1010
        0x02, 0x00, 0x00, 0x00,                         // ChangeCounter = 2
        0x02, 0x00, 0x00, 0x00,                         // RecordCount = 2
    };
    EXPECT_EQ(StoredHeader(cursor), twoRecords);
    EXPECT_EQ(cursor.Disk().BuildTableHeader(), twoRecords);
    EXPECT_EQ(cursor.Disk().LastChangeCount, 2);
}

// RecordCount keeps its low 32 bits and reads back sign-extended.
TEST_P(DiskTableHeader, RecordCountKeepsItsLow32Bits) {
    struct Case {
        int64_t Count;
        uint8_t Stored[4];
        int64_t ReadBack;
    };
    const Case cases[] = {
        {5, {0x05, 0x00, 0x00, 0x00}, 5},
        {int64_t{0x100000005}, {0x05, 0x00, 0x00, 0x00}, 5},
        {int64_t{0xFFFFFFFF}, {0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {int64_t{0x80000000}, {0x00, 0x00, 0x00, 0x80}, INT32_MIN},
    };
    CreateLedger();
    DiskCursor& cursor = Process().Open(Session(), "Ledger");
    TZODDiskTableData& table = cursor.Disk();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Count);
        table.RecordManager->RecordCount = c.Count;
        table.WriteTableHeader(0);
        const std::vector<uint8_t> stored = StoredHeader(cursor);
        ASSERT_EQ(stored.size(), 36U);
        EXPECT_EQ(std::vector<uint8_t>(stored.end() - 4, stored.end()), std::vector<uint8_t>(c.Stored, c.Stored + 4));
        table.RecordManager->RecordCount = 0;
        table.ReadTableHeader(0);
        EXPECT_EQ(table.RecordManager->RecordCount, c.ReadBack);
    }
    table.CancelChanges(0, false);
}

TEST_P(DiskTableHeader, TooLongAndMissingHeadersAreRefused) {
    CreateLedger();
    DiskCursor& cursor = Process().Open(Session(), "Ledger");
    TZODDiskTableData& table = cursor.Disk();
    InsertLedger(cursor, "one");
    const std::vector<uint8_t> before = StoredHeader(cursor);
    // 3 fields give a buffer of 128 bytes; 15 counters need 4 + 120 + 8.
    table.FieldManager->LastAutoIncValues.assign(15, 7);
    EXPECT_EQ(EngineErrorCode([&] { table.WriteTableHeader(0); }), kErrDiskTableHeaderTooLong);
    EXPECT_EQ(StoredHeader(cursor), before);
    table.FieldManager->LastAutoIncValues.assign(14, 7);
    EXPECT_EQ(EngineErrorCode([&] { table.WriteTableHeader(0); }), 0);
    table.CancelChanges(0, false);

    TZODDiskTableData closed(Process().Database(), "Ledger");
    EXPECT_EQ(EngineErrorCode([&] { closed.ReadTableHeader(0); }), kErrDiskTableNoHeaderFile);
}

// A header that says 10 records over pages that hold 9: without the repair
// option the header is believed; with it the page index is rebuilt from the
// pages and 9 is stored.
TEST_P(DiskTableHeader, OpenWithRepairRebuildsFromThePages) {
    CreateLedger();
    {
        DiskCursor& cursor = Process().Open(Session(), "Ledger");
        for (int i = 0; i < 9; ++i) InsertLedger(cursor, "r" + std::to_string(i));
        TZODDiskTableData& table = cursor.Disk();
        table.RecordManager->RecordCount = 10;
        table.WriteTableHeader(0);
        table.ApplyChanges(0, false);
        Process().Drop(cursor);
    }
    Reopen();
    {
        DiskCursor& cursor = Process().Open(Session(), "Ledger");
        EXPECT_EQ(RecordCount(cursor), 10);
        Process().Drop(cursor);
    }
    DiskCursor& repairing = Process().NewCursor(Session(), "Ledger");
    repairing.RepairMode = true;
    repairing.Open();
    EXPECT_EQ(RecordCount(repairing), 9);
    const std::vector<uint8_t> header = StoredHeader(repairing);
    ASSERT_EQ(header.size(), 36U);
    EXPECT_EQ(std::vector<uint8_t>(header.end() - 4, header.end()), (std::vector<uint8_t>{0x09, 0x00, 0x00, 0x00}));
    int count = 0;
    repairing.SetToBegin();
    while (repairing.Step(gmNext) == grOK) ++count;
    EXPECT_EQ(count, 9);
    Process().Drop(repairing);
    // The repair was stored: a plain open now sees 9.
    Reopen();
    DiskCursor& cursor = Process().Open(Session(), "Ledger");
    EXPECT_EQ(RecordCount(cursor), 9);
}

INSTANTIATE_TEST_SUITE_P(Files, DiskTableHeader, ::testing::Values(FileSystemKind::Memory, FileSystemKind::Os),
                         FileSystemName);

} // namespace
} // namespace disk_table_header_test
} // namespace zod::testing
