// TZODTemporaryRecordManager: records written one after another and read
// back in both directions, from memory and from the temporary file past a
// lowered memory limit (and the write buffer that sits in front of it);
// navigation at the edges; update and delete refused; the in-memory flag
// never making a file; the file gone after EmptyTable, destruction and a
// failing disk; and the engine errors.
#include "engine/storage/temporary/temporary_record_manager.h"

#include "engine/storage/temporary/temporary_errors.h"
#include "tests/engine/storage/temporary/temporary_test_support.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zod::testing {
namespace {

constexpr int32_t kRecordSize = 12;

// Record `n`: its number in the first 8 bytes, a pattern after.
std::vector<uint8_t> Record(int64_t n) {
    std::vector<uint8_t> record(kRecordSize, static_cast<uint8_t>(0xA0 + n % 16));
    std::memcpy(record.data(), &n, sizeof n);
    return record;
}

// Reads record `n` through GetRecord (mode current).
std::vector<uint8_t> Current(TZODTemporaryRecordManager& records, int64_t n) {
    std::vector<uint8_t> buffer(kRecordSize);
    TZODNavigation navigation;
    navigation.RecordID = TZODTemporaryRecordManager::MakeRecordID(n);
    navigation.Buffer = buffer.data();
    records.GetRecord(0, navigation);
    EXPECT_EQ(navigation.Result, nrFound) << "record " << n;
    return buffer;
}

void Insert(TZODTemporaryRecordManager& records, int64_t count) {
    for (int64_t n = records.RecordCount; count-- > 0; ++n) {
        TZODRecordID id;
        ASSERT_TRUE(records.InsertRecord(0, Record(n).data(), id));
        ASSERT_EQ(TZODTemporaryRecordManager::RecordNo(id), n);
    }
}

// The record numbers a walk from BOF (forward) or EOF (backward) meets.
std::vector<int64_t> Walk(TZODTemporaryRecordManager& records, bool forward) {
    std::vector<int64_t> seen;
    std::vector<uint8_t> buffer(kRecordSize);
    TZODNavigation navigation;
    navigation.Mode = forward ? nmNext : nmPrior;
    navigation.IsBOF = forward;
    navigation.IsEOF = !forward;
    navigation.Buffer = buffer.data();
    for (;;) {
        records.GetRecord(0, navigation);
        if (navigation.Result != nrFound) break;
        const int64_t n = TZODTemporaryRecordManager::RecordNo(navigation.RecordID);
        EXPECT_EQ(buffer, Record(n));
        seen.push_back(n);
    }
    EXPECT_EQ(navigation.Result, forward ? nrEOF : nrBOF);
    return seen;
}

std::vector<int64_t> Numbers(int64_t from, int64_t to, int64_t step) {
    std::vector<int64_t> numbers;
    for (int64_t n = from; step > 0 ? n < to : n > to; n += step) numbers.push_back(n);
    return numbers;
}

// A record manager whose temporary file fails while the switch says so.
class BreakableRecords : public TZODTemporaryRecordManager {
public:
    BreakableRecords(int32_t memoryLimit, std::shared_ptr<FailureSwitch> failures)
        : TZODTemporaryRecordManager(kRecordSize, false, 2, 10, memoryLimit), failures_(std::move(failures)) {}

protected:
    std::unique_ptr<TZODStream> NewTemporaryFile() override { return std::make_unique<FailingFile>(failures_); }

private:
    std::shared_ptr<FailureSwitch> failures_;
};

TEST(TemporaryRecordManager, RecordIDIsThe48BitInsertionNumber) {
    const int64_t n = (int64_t{1} << 47) + 0x123456789A;
    const TZODRecordID id = TZODTemporaryRecordManager::MakeRecordID(n);
    EXPECT_EQ(id.Bytes[0], 0x9A);
    EXPECT_EQ(id.Bytes[5], 0x80);
    EXPECT_EQ(TZODTemporaryRecordManager::RecordNo(id), n);
}

// Where the records live, for memory limits around the record count; the
// content and both walking directions must not depend on it.
struct Placement {
    const char* Name;
    int32_t MemoryLimit;
    bool InMemory;
    int64_t Records;
    int32_t ExpectedInMemory;
    bool ExpectFile;
};

class TemporaryRecordPlacement : public ::testing::TestWithParam<Placement> {};

INSTANTIATE_TEST_SUITE_P(
    Limits, TemporaryRecordPlacement,
    ::testing::Values(Placement{"AllInMemory", 100, false, 40, 40, false},
                      Placement{"ExactlyAtLimit", 40, false, 40, 40, false},
                      Placement{"OnePastLimit", 39, false, 40, 39, true},
                      Placement{"MostInFile", 5, false, 40, 5, true},
                      Placement{"AllInFile", 0, false, 40, 0, true},
                      Placement{"InMemoryIgnoresLimit", 5, true, 40, 40, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_P(TemporaryRecordPlacement, RecordsReadBackInBothDirections) {
    const Placement& p = GetParam();
    TemporaryFiles files;
    {
        TZODTemporaryRecordManager records(kRecordSize, p.InMemory, 3, 10, p.MemoryLimit);
        Insert(records, p.Records);
        EXPECT_EQ(records.RecordCount, p.Records);
        EXPECT_EQ(records.MemoryCount(), p.ExpectedInMemory);
        EXPECT_EQ(records.HasFile(), p.ExpectFile);
        EXPECT_EQ(files.ZODFileCount(), p.ExpectFile ? 1 : 0);
        EXPECT_EQ(Walk(records, true), Numbers(0, p.Records, 1));
        EXPECT_EQ(Walk(records, false), Numbers(p.Records - 1, -1, -1));
        // Random access across the memory / file boundary.
        for (const int64_t n : {p.Records - 1, int64_t{0}, int64_t{p.ExpectedInMemory}, int64_t{17}})
            if (n < p.Records) {
                EXPECT_EQ(Current(records, n), Record(n));
            }
    }
    EXPECT_EQ(files.ZODFileCount(), 0);
}

TEST(TemporaryRecordManager, FirstFileRecordWaitsInTheWriteBufferUntilRead) {
    TemporaryFiles files;
    TZODTemporaryRecordManager records(kRecordSize, false, 4, 10, 4);
    Insert(records, 4);
    EXPECT_FALSE(records.HasFile());
    Insert(records, 1);
    // Record 4 is the first file record, at offset 0, still buffered.
    ASSERT_TRUE(records.HasFile());
    EXPECT_EQ(records.WriteBufferCount(), 1);
    EXPECT_EQ(Current(records, 4), Record(4));
    EXPECT_EQ(records.WriteBufferCount(), 0);
    // Each further record pushes the one before it out.
    Insert(records, 2);
    EXPECT_EQ(records.WriteBufferCount(), 1);
    EXPECT_EQ(Current(records, 5), Record(5));
    EXPECT_EQ(Current(records, 6), Record(6));
}

TEST(TemporaryRecordManager, NavigationAtTheEdges) {
    TZODTemporaryRecordManager records(kRecordSize, false, 4, 10, 2);
    TZODNavigation navigation;
    navigation.Mode = nmNext;
    navigation.IsBOF = true;
    records.GetRecord(0, navigation);
    EXPECT_EQ(navigation.Result, nrEOF) << "an empty table";

    Insert(records, 3);
    struct Case {
        uint8_t Mode;
        bool BOF, EOF_;
        int64_t From;
        uint8_t Result;
        int64_t To;
    };
    const Case cases[] = {
        {nmCurrent, true, false, 0, nrRecordNotFound, -1}, {nmPrior, true, false, 0, nrBOF, -1},
        {nmNext, true, false, 0, nrFound, 0},              {nmCurrent, false, true, 0, nrRecordNotFound, -1},
        {nmNext, false, true, 0, nrEOF, -1},               {nmPrior, false, true, 0, nrFound, 2},
        {nmCurrent, false, false, 1, nrFound, 1},          {nmCurrent, false, false, 3, nrRecordNotFound, -1},
        {nmNext, false, false, 2, nrEOF, -1},              {nmPrior, false, false, 0, nrBOF, -1},
        {nmPrior, false, false, 9, nrFound, 2},            {7, false, false, 1, nrRecordNotFound, -1},
    };
    for (const Case& c : cases) {
        TZODNavigation nav;
        nav.Mode = c.Mode;
        nav.IsBOF = c.BOF;
        nav.IsEOF = c.EOF_;
        nav.RecordID = TZODTemporaryRecordManager::MakeRecordID(c.From);
        records.GetRecord(0, nav);
        EXPECT_EQ(nav.Result, c.Result) << "mode " << int{c.Mode} << " from " << c.From;
        if (c.To >= 0) {
            EXPECT_EQ(TZODTemporaryRecordManager::RecordNo(nav.RecordID), c.To);
        }
        // Result 3 leaves the flags as they came.
        EXPECT_EQ(nav.IsBOF, c.Result == nrRecordNotFound ? c.BOF : c.Result == nrBOF);
        EXPECT_EQ(nav.IsEOF, c.Result == nrRecordNotFound ? c.EOF_ : c.Result == nrEOF);
    }
}

TEST(TemporaryRecordManager, UpdateAndDeleteAreRefusedWithoutChange) {
    TZODTemporaryRecordManager records(kRecordSize, false, 4, 10, 1);
    Insert(records, 3);
    const int32_t counter = records.ChangeCounter;
    TZODRecordID id = TZODTemporaryRecordManager::MakeRecordID(1);
    EXPECT_FALSE(records.UpdateRecord(0, Record(9).data(), id));
    EXPECT_FALSE(records.DeleteRecord(0, id));
    EXPECT_EQ(records.RecordCount, 3);
    EXPECT_EQ(records.ChangeCounter, counter);
    EXPECT_EQ(Current(records, 1), Record(1));
}

TEST(TemporaryRecordManager, CountsOrdersAndApproximatePositions) {
    TZODTemporaryRecordManager records(kRecordSize, false, 4, 10, 2);
    Insert(records, 3);
    const auto id = TZODTemporaryRecordManager::MakeRecordID;
    EXPECT_EQ(records.CompareRecordIDs(id(2), id(1)), 1);
    EXPECT_EQ(records.CompareRecordIDs(id(1), id(2)), -1);
    EXPECT_EQ(records.CompareRecordIDs(id(2), id(2)), 0);
    EXPECT_EQ(records.GetApproxRecNo(0, id(2)), 3);
    EXPECT_EQ(records.GetApproxRecNo(0, id(3)), -1);
    EXPECT_EQ(records.ChangeCounter, 3);
}

TEST(TemporaryRecordManager, EmptyTableRemovesTheFileAndStartsAgain) {
    TemporaryFiles files;
    TZODTemporaryRecordManager records(kRecordSize, false, 4, 10, 2);
    Insert(records, 5);
    ASSERT_EQ(files.ZODFileCount(), 1);
    records.EmptyTable(kNoParticularSession);
    EXPECT_EQ(files.ZODFileCount(), 0);
    EXPECT_EQ(records.RecordCount, 0);
    EXPECT_EQ(records.MemoryCount(), 0);
    Insert(records, 4);
    EXPECT_EQ(Walk(records, true), Numbers(0, 4, 1));
}

TEST(TemporaryRecordManager, InMemoryNeverMakesAFile) {
    TemporaryFiles files;
    // No usable temporary folder: any attempt at a file would fail.
    ::setenv("TMPDIR", (files.Path() / "absent").c_str(), 1);
    TZODTemporaryRecordManager records(kRecordSize, true, 1, 10, 0);
    Insert(records, 3000);
    EXPECT_FALSE(records.HasFile());
    EXPECT_EQ(Current(records, 2999), Record(2999));
}

TEST(TemporaryRecordManager, NoTemporaryFolderMakesTheInsertFail) {
    TemporaryFiles files;
    ::setenv("TMPDIR", (files.Path() / "absent").c_str(), 1);
    TZODTemporaryRecordManager records(kRecordSize, false, 4, 10, 2);
    Insert(records, 2);
    TZODRecordID id;
    EXPECT_FALSE(records.InsertRecord(0, Record(2).data(), id));
    EXPECT_EQ(records.RecordCount, 2);
    EXPECT_FALSE(records.HasFile());
}

TEST(TemporaryRecordManager, AFailingDiskFailsInsertsAndReadsAndLeavesNoFile) {
    TemporaryFiles files;
    auto failures = std::make_shared<FailureSwitch>();
    {
        BreakableRecords records(2, failures);
        Insert(records, 4);
        ASSERT_EQ(files.ZODFileCount(), 1);

        // The next insert has to write record 3 out first.
        failures->FailWrites = true;
        TZODRecordID id;
        EXPECT_FALSE(records.InsertRecord(0, Record(4).data(), id));
        EXPECT_EQ(records.RecordCount, 4);
        // Record 3 still waits and is not lost: it goes out once the disk
        // works again.
        EXPECT_EQ(records.WriteBufferCount(), 1);
        EXPECT_EQ(EngineError(kErrTemporaryRecordRead, [&] { Current(records, 3); }),
                  "Error retrieving record - Native error: 10127");
        failures->FailWrites = false;
        EXPECT_EQ(Current(records, 3), Record(3));

        failures->FailReads = true;
        EXPECT_EQ(EngineErrorCode([&] { Current(records, 2); }), kErrTemporaryRecordRead);
        // Memory records do not touch the file.
        EXPECT_EQ(Current(records, 1), Record(1));
    }
    EXPECT_EQ(files.ZODFileCount(), 0);
}

TEST(TemporaryRecordManager, FileRemovedWhenAnExceptionUnwindsPastTheOwner) {
    TemporaryFiles files;
    EXPECT_THROW(
        {
            TZODTemporaryRecordManager records(kRecordSize, false, 4, 10, 1);
            Insert(records, 3);
            ASSERT_EQ(files.ZODFileCount(), 1);
            throw std::runtime_error("work abandoned");
        },
        std::runtime_error);
    EXPECT_EQ(files.ZODFileCount(), 0);
}

// The memory block starts small and grows by GrowBy or doubles: every
// growth keeps the records already stored, and a result of a few rows never
// holds GrowBy slots.
TEST(TemporaryRecordManager, MemoryBlockGrowthKeepsEveryRecord) {
    struct Case {
        int32_t GrowBy;
        int64_t Records;
        int32_t ExpectedCapacity;
    };
    const Case cases[] = {
        {1000, 1, 8},       {1000, 8, 8},     {1000, 9, 1008},  {1000, 1008, 1008},
        {1000, 1009, 2016}, {3, 1, 3},        {3, 4, 6},        {3, 7, 12},
        {1, 1, 1},          {1, 2, 2},        {1, 5, 8},        {20, 30, 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "GrowBy " << c.GrowBy << ", records " << c.Records);
        TZODTemporaryRecordManager records(kRecordSize, true, c.GrowBy, 10, 0);
        Insert(records, c.Records);
        EXPECT_EQ(records.MemoryCount(), c.Records);
        EXPECT_EQ(records.MemoryCapacity(), c.ExpectedCapacity);
        EXPECT_EQ(Walk(records, true), Numbers(0, c.Records, 1));
    }
}

TEST(TemporaryRecordManager, ConstructionArguments) {
    EXPECT_EQ(EngineError(kErrTemporaryRecordSize, [] { TZODTemporaryRecordManager(0, false, 1, 1, 1); }),
              "Invalid record size = 0 - Native error: 10124");
    const TZODTemporaryRecordManager records(kRecordSize, false, 0, 0, -1);
    EXPECT_EQ(records.WriteBufferRecords(), 1);
    EXPECT_EQ(records.GrowBy(), 1);
    // From free memory: a tenth of it, in records, and never a 2 GiB block.
    EXPECT_GE(records.MemoryLimit(), 0);
    EXPECT_LE(int64_t{records.MemoryLimit()} * kRecordSize, int64_t{INT32_MAX});
    EXPECT_EQ(records.MemoryCount(), 0);
    EXPECT_FALSE(records.HasFile());
}

} // namespace
} // namespace zod::testing
