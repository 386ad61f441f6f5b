// Multi-user walks along an index: a walk copies the records that follow it
// in the index's order under one read lock, so it takes file locks once per
// batch of records rather than once per record, and those copies never
// outlive a commit. Another connection (a second process, or a second
// session of the same process) renames records so that they move ahead of
// or behind the walk in the index's order, deletes and inserts records, in
// the middle of the walk; the walk's next steps then read exactly what the
// committed index holds after the record it stands on, every record whole.
#include "tests/engine/storage/disk/disk_fixture.h"

#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/memory_file_system.h"

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zod::testing {
namespace disk_index_walk_test {
namespace {

// Enough records for several index and record pages and more than one
// read batch.
constexpr int32_t kRecords = 1500;
constexpr char kByName[] = "ByName";

// The name of record `number` with `prefix`: names with "a" sort before
// every original ("n") name, names with "z" after all of them.
std::string Named(char prefix, int32_t number) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%05d", prefix, number);
    return text;
}
// Each name has its own amount, so that a record mixing two versions shows.
int32_t AmountFor(const std::string& name) { return std::stoi(name.substr(1)) * 10 + (name[0] - 'a'); }

class DiskIndexWalk : public DiskTest {
public:
    // Two connections on one file: `walker_` walks, `changer_` changes.
    // With twoProcesses false both sessions belong to one process.
    void Connect(bool twoProcesses) {
        walker_ = nullptr;
        changer_ = nullptr;
        second_.reset();
        first_.reset();
        if (!created_) CreateDatabase();
        created_ = true;
        first_ = NewProcess();
        walkerSession_ = &first_->Connect(true);
        changerProcess_ = first_.get();
        if (twoProcesses) {
            second_ = NewProcess();
            changerProcess_ = second_.get();
        }
        changerSession_ = &changerProcess_->Connect(true);
    }
    // A new Filers table `table` of kRecords records named n00001 ..,
    // stored from the last name to the first (so that the index's order is
    // not the record order), open for both connections; the walker walks
    // along ByName.
    void Fill(const std::string& table) {
        first_->CreateFilers(*walkerSession_, table);
        walker_ = &first_->Open(*walkerSession_, table);
        changer_ = &changerProcess_->Open(*changerSession_, table);
        names_.clear();
        walkerSession_->StartTransaction();
        for (int32_t i = kRecords; i >= 1; --i) {
            const std::string name = Named('n', i);
            Insert(*walker_, name, AmountFor(name));
            names_[name] = true;
        }
        walkerSession_->Commit(false);
        walker_->UseIndex(kByName);
    }

    void Rename(const std::string& from, const std::string& to) {
        Find(*changer_, from);
        ASSERT_TRUE(changer_->Update([&] {
            changer_->Set(fName, Text(to));
            TZODVariant amount;
            amount.SetAsInteger(AmountFor(to));
            changer_->Set(fAmount, amount);
        }));
        names_.erase(from);
        names_[to] = true;
    }
    void Remove(const std::string& name) {
        Find(*changer_, name);
        ASSERT_TRUE(changer_->Delete());
        names_.erase(name);
    }
    void Add(const std::string& name) {
        Insert(*changer_, name, AmountFor(name));
        names_[name] = true;
    }

    // The name of the walker's record, checked whole.
    std::string ReadWhole() {
        const std::string name = NameOf(*walker_);
        EXPECT_EQ(AmountOf(*walker_), AmountFor(name)) << "torn record " << name;
        return name;
    }
    // The committed names after `name` in the index's order.
    std::vector<std::string> NamesAfter(const std::string& name) const {
        std::vector<std::string> after;
        for (auto it = names_.upper_bound(name); it != names_.end(); ++it) after.push_back(it->first);
        return after;
    }

    std::unique_ptr<DiskProcess> first_;
    std::unique_ptr<DiskProcess> second_;
    DiskProcess* changerProcess_ = nullptr;
    DiskSession* walkerSession_ = nullptr;
    DiskSession* changerSession_ = nullptr;
    bool created_ = false;
    DiskCursor* walker_ = nullptr;
    DiskCursor* changer_ = nullptr;
    // The committed names (the index's order).
    std::map<std::string, bool> names_;
};

// The walk stops after `StopAfter` records (n00001 .. n<StopAfter>), the
// other connection makes its change and commits it, then the walk goes on
// to the end and reads exactly the committed names after its record.
TEST_P(DiskIndexWalk, CommitsDuringAWalkShowInItsNextSteps) {
    struct Case {
        const char* Name;
        int32_t StopAfter;
        std::function<void(DiskIndexWalk&)> Change;
    };
    const Case cases[] = {
        {"a record just ahead moves behind", 100, [](DiskIndexWalk& t) { t.Rename(Named('n', 101), Named('a', 101)); }},
        {"a record behind moves ahead", 100, [](DiskIndexWalk& t) { t.Rename(Named('n', 50), Named('z', 50)); }},
        {"a record far ahead, beyond one batch, moves to the end", 100,
         [](DiskIndexWalk& t) { t.Rename(Named('n', 900), Named('z', 900)); }},
        {"records ahead deleted", 300,
         [](DiskIndexWalk& t) {
             t.Remove(Named('n', 301));
             t.Remove(Named('n', 305));
         }},
        {"the walking record deleted", 400, [](DiskIndexWalk& t) { t.Remove(Named('n', 400)); }},
        {"a page's worth ahead deleted", 10,
         [](DiskIndexWalk& t) {
             for (int32_t i = 20; i < 220; ++i) t.Remove(Named('n', i));
         }},
        {"records inserted just ahead and behind", 700,
         [](DiskIndexWalk& t) {
             t.Add(Named('n', 700) + "b");
             t.Add(Named('n', 5) + "b");
         }},
    };
    for (const bool twoProcesses : {true, false}) {
        Connect(twoProcesses);
        int32_t tableNo = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (twoProcesses ? ", processes" : ", sessions"));
            Fill((twoProcesses ? "FilersP" : "FilersS") + std::to_string(++tableNo));
            if (::testing::Test::HasFatalFailure()) return;

            std::string at;
            walker_->SetToBegin();
            for (int32_t read = 0; read < c.StopAfter; ++read) {
                ASSERT_EQ(walker_->Step(gmNext), grOK);
                at = ReadWhole();
                ASSERT_EQ(at, Named('n', read + 1));
            }
            c.Change(*this);
            if (::testing::Test::HasFatalFailure()) return;

            std::vector<std::string> after;
            while (walker_->Step(gmNext) == grOK) after.push_back(ReadWhole());
            EXPECT_EQ(after, NamesAfter(at));
        }
    }
}

// Stepping back, re-reading the current record and switching the order in
// the middle of a walk along the index read what the table holds then.
TEST_P(DiskIndexWalk, StepsOtherThanForwardReadTheCommittedTable) {
    Connect(true);
    Fill("Filers");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    walker_->SetToBegin();
    for (int32_t read = 0; read < 50; ++read) ASSERT_EQ(walker_->Step(gmNext), grOK);
    ASSERT_EQ(ReadWhole(), Named('n', 50));

    // The record ahead renamed and moved to the end; a step back and two
    // forward pass over it.
    Rename(Named('n', 51), Named('z', 51));
    ASSERT_EQ(walker_->Step(gmPrior), grOK);
    EXPECT_EQ(ReadWhole(), Named('n', 49));
    ASSERT_EQ(walker_->Step(gmNext), grOK);
    ASSERT_EQ(walker_->Step(gmNext), grOK);
    EXPECT_EQ(ReadWhole(), Named('n', 52));

    // The current record renamed in place (same place in the order): its
    // re-read shows the new version.
    Rename(Named('n', 52), Named('n', 52) + "x");
    ASSERT_EQ(walker_->Step(gmCurrent), grOK);
    EXPECT_EQ(ReadWhole(), Named('n', 52) + "x");
    ASSERT_EQ(walker_->Step(gmNext), grOK);
    EXPECT_EQ(ReadWhole(), Named('n', 53));

    // One step in record order (the records are stored last name first),
    // then along the index again: no step is served in the order the
    // records ahead were not copied in.
    walker_->UseIndex("");
    ASSERT_EQ(walker_->Step(gmNext), grOK);
    EXPECT_EQ(ReadWhole(), Named('n', 52) + "x");
    walker_->UseIndex(kByName);
    ASSERT_EQ(walker_->Step(gmNext), grOK);
    const std::string here = ReadWhole();
    EXPECT_EQ(here, Named('n', 53));
    std::vector<std::string> after;
    while (walker_->Step(gmNext) == grOK) after.push_back(ReadWhole());
    EXPECT_EQ(after, NamesAfter(here));
}

INSTANTIATE_TEST_SUITE_P(Files, DiskIndexWalk, ::testing::Values(FileSystemKind::Memory, FileSystemKind::Os),
                         FileSystemName);

// A multi-user walk over the whole table, in record order and along each
// index, takes file locks once per batch of records: far fewer than one
// per record.
TEST(DiskIndexWalkLocks, AWalkTakesItsReadLockOncePerBatchInEveryOrder) {
    platform::MemoryFileSystem memory;
    platform::FaultInjectingFileSystem files(memory);
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    const std::string path = "/db/walks.zdb";
    {
        TZODDiskDatabaseData database(path, files, clock);
        database.CreateDatabase();
    }
    DiskProcess process(files, path, clock);
    DiskProcess other(files, path, clock);
    DiskSession& session = process.Connect(true);
    other.Connect(true);
    process.CreateFilers(session, "Filers");
    DiskCursor& cursor = process.Open(session, "Filers");
    session.StartTransaction();
    for (int32_t i = kRecords; i >= 1; --i) {
        cursor.Prepare();
        TZODVariant value;
        value.SetAsString(Named('n', i));
        cursor.Set(fName, value);
        value.SetAsInteger(i);
        cursor.Set(fAmount, value);
        ASSERT_TRUE(cursor.Insert());
    }
    session.Commit(false);

    for (const char* order : {"", "PK", kByName}) {
        SCOPED_TRACE(*order == '\0' ? "record order" : order);
        cursor.UseIndex(order);
        int32_t read = 0;
        const uint64_t before = files.Calls(platform::FileCall::Lock);
        cursor.SetToBegin();
        while (cursor.Step(gmNext) == grOK) ++read;
        const uint64_t locks = files.Calls(platform::FileCall::Lock) - before;
        EXPECT_EQ(read, kRecords);
        EXPECT_LT(locks * 20, static_cast<uint64_t>(kRecords)) << locks << " file locks";
    }
}

} // namespace
} // namespace disk_index_walk_test
} // namespace zod::testing
