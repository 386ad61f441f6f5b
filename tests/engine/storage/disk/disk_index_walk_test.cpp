// Multi-user walks along an index: a walk copies the records that follow it
// in the index's order under one read lock, so it takes file locks once per
// batch of records rather than once per record, and those copies never
// outlive a commit. Another connection (a second process, or a second
// session of the same process) renames records so that they move ahead of
// or behind the walk in the index's order, deletes and inserts records, in
// the middle of the walk; the walk's next steps then read exactly what the
// committed index holds after the record it stands on, every record whole.
// A walk restricted by a range or a filter expression copies only the
// records its steps stop on, and follows a restriction changed mid-walk.
#include "tests/engine/storage/disk/disk_fixture.h"

#include "engine/sql/expressions/expression.h"
#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/memory_file_system.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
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
// A filter expression of `cursor` keeping the names that end in one of
// `digits` (none: no filter).
TZODExpressionPtr LastDigitFilter(TZODCursor& cursor, const std::string& digits) {
    if (digits.empty()) return nullptr;
    std::string text;
    for (const char digit : digits) text += std::string(text.empty() ? "" : " OR ") + "Name LIKE '%" + digit + "'";
    auto filter = std::make_unique<TZODExpression>();
    filter->ParseFilter(&cursor, text, false, false);
    return filter;
}
bool EndsInOneOf(const std::string& name, const std::string& digits) {
    return digits.empty() || digits.find(name.back()) != std::string::npos;
}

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

// A walk along ByName restricted to a range of names and a filter: it stops
// after some records, the other connection commits changes around it, or
// the walk's own range or filter changes; its next steps read exactly the
// committed records after its record that the restriction then keeps.
TEST_P(DiskIndexWalk, ARestrictedWalkReadsWhatItsRestrictionKeepsAfterCommits) {
    struct Restriction {
        std::string digits; // keep names ending in one of these ("": all)
        int32_t first = 0;  // range start (0: none)
        int32_t last = 0;   // range end (0: none)
    };
    struct Case {
        const char* Name;
        Restriction Before;
        int32_t StopAfter;
        std::function<void(DiskIndexWalk&, Restriction&)> Change;
    };
    const Case cases[] = {
        {"a kept record ahead moves behind", {"13579", 0, 0}, 60,
         [](DiskIndexWalk& t, Restriction&) { t.Rename(Named('n', 125), Named('a', 125)); }},
        {"a record far ahead moves into the range's end", {"13579", 100, 1200}, 40,
         [](DiskIndexWalk& t, Restriction&) { t.Rename(Named('n', 1400), Named('n', 1190) + "5"); }},
        {"kept records ahead deleted, one inserted", {"36", 0, 0}, 15,
         [](DiskIndexWalk& t, Restriction&) {
             t.Remove(Named('n', 153));
             t.Remove(Named('n', 156));
             t.Add(Named('n', 160) + "3");
         }},
        {"the filter changes", {"13579", 0, 0}, 100, [](DiskIndexWalk&, Restriction& r) { r.digits = "05"; }},
        {"the range ends sooner", {"", 10, 1400}, 100, [](DiskIndexWalk&, Restriction& r) { r.last = 300; }},
        {"the filter goes", {"7", 0, 0}, 30, [](DiskIndexWalk&, Restriction& r) { r.digits.clear(); }},
    };
    std::vector<uint8_t> start;
    std::vector<uint8_t> end;
    // Puts `r` on the walker: the range on ByName's Name, the filter.
    auto restrict = [&](const Restriction& r) {
        start.assign(static_cast<size_t>(walker_->KeyBufferSize), 0);
        end.assign(static_cast<size_t>(walker_->KeyBufferSize), 0);
        walker_->InitKeyBuffer(start.data());
        walker_->InitKeyBuffer(end.data());
        walker_->SetFieldValue(Text(Named('n', r.first)), fName, start.data(), true);
        walker_->SetFieldValue(Text(Named('n', r.last)), fName, end.data(), true);
        if (r.first != 0 || r.last != 0)
            walker_->SetRange(r.first != 0 ? start.data() : nullptr, r.last != 0 ? end.data() : nullptr, false,
                              false, 0, 0);
        else
            walker_->CancelRange();
        // Replaced without telling the cursor, as a caller may.
        walker_->FilterExpression = LastDigitFilter(*walker_, r.digits);
    };
    auto keeps = [](const Restriction& r, const std::string& name) {
        if (r.first != 0 && name < Named('n', r.first)) return false;
        if (r.last != 0 && name > Named('n', r.last)) return false;
        return EndsInOneOf(name, r.digits);
    };
    for (const bool twoProcesses : {true, false}) {
        Connect(twoProcesses);
        int32_t tableNo = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (twoProcesses ? ", processes" : ", sessions"));
            Fill((twoProcesses ? "RestrictedP" : "RestrictedS") + std::to_string(++tableNo));
            if (::testing::Test::HasFatalFailure()) return;
            Restriction r = c.Before;
            restrict(r);

            std::string at;
            walker_->SetToBegin();
            std::vector<std::string> expected;
            for (const auto& [name, present] : names_)
                if (keeps(r, name)) expected.push_back(name);
            for (int32_t read = 0; read < c.StopAfter; ++read) {
                ASSERT_EQ(walker_->Step(gmNext), grOK);
                at = ReadWhole();
                ASSERT_EQ(at, expected.at(static_cast<size_t>(read)));
            }
            c.Change(*this, r);
            if (::testing::Test::HasFatalFailure()) return;
            restrict(r);
            // A changed restriction must not wait for the walk to re-plan:
            // the walker's settings go in place, as the table layer's do.
            std::vector<std::string> after;
            while (walker_->Step(gmNext) == grOK) after.push_back(ReadWhole());
            std::vector<std::string> kept;
            for (const std::string& name : NamesAfter(at))
                if (keeps(r, name)) kept.push_back(name);
            EXPECT_EQ(after, kept);
        }
        walker_->CancelRange();
        walker_->FilterExpression = nullptr;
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

// A Filers table of kRecords records named n00001 .. (each with its
// AmountFor), stored last name first, on a file shared by two processes
// whose file locks are counted; `Cursor()` reads it multi-user.
class LockCountedFilers {
public:
    LockCountedFilers() {
        {
            TZODDiskDatabaseData database(kPath, files_, clock_);
            database.CreateDatabase();
        }
        process_ = std::make_unique<DiskProcess>(files_, kPath, clock_);
        other_ = std::make_unique<DiskProcess>(files_, kPath, clock_);
        other_->Connect(true);
    }
    // Makes and fills the table (a fatal failure when an insert fails).
    void Fill() {
        DiskSession& session = process_->Connect(true);
        process_->CreateFilers(session, "Filers");
        cursor_ = &process_->Open(session, "Filers");
        session.StartTransaction();
        for (int32_t i = kRecords; i >= 1; --i) {
            cursor_->Prepare();
            TZODVariant value;
            value.SetAsString(Named('n', i));
            cursor_->Set(fName, value);
            value.SetAsInteger(AmountFor(Named('n', i)));
            cursor_->Set(fAmount, value);
            ASSERT_TRUE(cursor_->Insert());
        }
        session.Commit(false);
    }
    DiskCursor& Cursor() { return *cursor_; }
    uint64_t Locks() { return files_.Calls(platform::FileCall::Lock); }

private:
    static constexpr const char* kPath = "/db/walks.zdb";
    platform::MemoryFileSystem memory_;
    platform::FaultInjectingFileSystem files_{memory_};
    platform::ManualClock clock_;
    platform::ScopedClock scoped_{clock_};
    std::unique_ptr<DiskProcess> process_;
    std::unique_ptr<DiskProcess> other_;
    DiskCursor* cursor_ = nullptr;
};

// A multi-user walk over the whole table, in record order and along each
// index, takes file locks once per batch of records: far fewer than one
// per record.
TEST(DiskIndexWalkLocks, AWalkTakesItsReadLockOncePerBatchInEveryOrder) {
    LockCountedFilers filers;
    ASSERT_NO_FATAL_FAILURE(filers.Fill());
    DiskCursor& cursor = filers.Cursor();

    for (const char* order : {"", "PK", kByName}) {
        SCOPED_TRACE(*order == '\0' ? "record order" : order);
        cursor.UseIndex(order);
        int32_t read = 0;
        const uint64_t before = filers.Locks();
        cursor.SetToBegin();
        while (cursor.Step(gmNext) == grOK) ++read;
        const uint64_t locks = filers.Locks() - before;
        EXPECT_EQ(read, kRecords);
        EXPECT_LT(locks * 20, static_cast<uint64_t>(kRecords)) << locks << " file locks";
    }
}

// A multi-user walk along an index restricted by a range, a filter
// expression or both also takes file locks once per batch of the records
// it stops on, and stops on exactly those.
TEST(DiskIndexWalkLocks, ARestrictedWalkTakesItsReadLockOncePerBatch) {
    LockCountedFilers filers;
    ASSERT_NO_FATAL_FAILURE(filers.Fill());
    DiskCursor& cursor = filers.Cursor();
    cursor.UseIndex(kByName);
    std::vector<uint8_t> start(static_cast<size_t>(cursor.KeyBufferSize));
    std::vector<uint8_t> end(static_cast<size_t>(cursor.KeyBufferSize));
    cursor.InitKeyBuffer(start.data());
    cursor.InitKeyBuffer(end.data());
    TZODVariant name;
    name.SetAsString(Named('n', 101));
    cursor.SetFieldValue(name, fName, start.data(), true);
    name.SetAsString(Named('n', 1400));
    cursor.SetFieldValue(name, fName, end.data(), true);

    struct Case {
        const char* Name;
        bool Ranged;
        const char* Digits;
    };
    for (const Case& c : {Case{"range", true, ""}, Case{"filter", false, "13579"}, Case{"range and filter", true, "24"}}) {
        SCOPED_TRACE(c.Name);
        if (c.Ranged)
            cursor.SetRange(start.data(), end.data(), false, false, 0, 0);
        else
            cursor.CancelRange();
        cursor.FilterExpression = LastDigitFilter(cursor, c.Digits);
        cursor.ClearBitmap();
        std::vector<int32_t> expected;
        for (int32_t i = c.Ranged ? 101 : 1; i <= (c.Ranged ? 1400 : kRecords); ++i)
            if (EndsInOneOf(Named('n', i), c.Digits)) expected.push_back(i);
        std::vector<int32_t> read;
        const uint64_t before = filers.Locks();
        cursor.SetToBegin();
        while (cursor.Step(gmNext) == grOK) {
            TZODVariant value;
            cursor.GetFieldValue(value, fName, true);
            read.push_back(std::stoi(value.GetAsString().substr(1)));
        }
        const uint64_t locks = filers.Locks() - before;
        EXPECT_EQ(read, expected);
        for (size_t i = 0; i < std::min(read.size(), expected.size()); ++i)
            if (read[i] != expected[i]) {
                ADD_FAILURE() << "first difference at " << i << ": " << read[i] << " for " << expected[i];
                break;
            }
        EXPECT_EQ(read.size(), expected.size());
        EXPECT_LT(locks * 20, expected.size()) << locks << " file locks";
    }
    cursor.CancelRange();
    cursor.FilterExpression = nullptr;
}

} // namespace
} // namespace disk_index_walk_test
} // namespace zod::testing
