// Multi-user walks in record order against another connection's commits:
// a walk copies the records ahead of it under one read lock, and those
// copies must never outlive a change. Another connection (a second process,
// or a second session of the same process) inserts, updates and deletes
// records ahead of, behind and at the walking cursor in the middle of the
// walk; every record the walk then reads is whole (its name and amount
// belong to one version), the changes ahead are seen at once, and the next
// walk sees the committed table. MEMO values read during such walks are
// those stored with each record.
#include "tests/engine/storage/disk/disk_fixture.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zod::testing {
namespace disk_scan_consistency_test {
namespace {

// Enough records for several record pages and more than one read batch.
constexpr int32_t kRecords = 1500;

// A record's two versions: the original and the one the other connection
// writes. Both fields change together, so a record mixing versions shows.
std::string OriginalName(int64_t id) { return "n" + std::to_string(id); }
int32_t OriginalAmount(int64_t id) { return static_cast<int32_t>(id * 10); }
std::string UpdatedName(int64_t id) { return "u" + std::to_string(id); }
int32_t UpdatedAmount(int64_t id) { return static_cast<int32_t>(id * 10 + 7); }

struct Seen {
    int64_t ID;
    std::string Name;
    int32_t Amount;
};

class DiskScanConsistency : public DiskTest {
public:
    // Public: the change table's functions call them.
    // Two connections on one file: `a` walks, `b` changes. With
    // twoProcesses false both sessions belong to one process.
    void Connect(bool twoProcesses) {
        a_ = nullptr;
        b_ = nullptr;
        second_.reset();
        first_.reset();
        if (!created_) CreateDatabase();
        created_ = true;
        first_ = NewProcess();
        sessionA_ = &first_->Connect(true);
        if (twoProcesses) {
            second_ = NewProcess();
            sessionB_ = &second_->Connect(true);
        } else {
            sessionB_ = &first_->Connect(true);
        }
        twoProcesses_ = twoProcesses;
    }
    // A new Filers table `table` of kRecords records (keys 1 .. kRecords,
    // original versions), open for both connections.
    void Fill(const std::string& table) {
        DiskSession& sessionA = *sessionA_;
        first_->CreateFilers(sessionA, table);
        a_ = &first_->Open(sessionA, table);
        b_ = &(twoProcesses_ ? *second_ : *first_).Open(*sessionB_, table);
        // One transaction for the filling: a commit per record would make
        // the test slow without testing more.
        sessionA.StartTransaction();
        for (int64_t id = 1; id <= kRecords; ++id) {
            a_->Prepare();
            a_->Set(fName, Text(OriginalName(id)));
            TZODVariant amount;
            amount.SetAsInteger(OriginalAmount(id));
            a_->Set(fAmount, amount);
            ASSERT_TRUE(a_->Insert());
        }
        sessionA.Commit(false);
    }

    // The record of `id` read whole: one of its two versions.
    static Seen Read(DiskCursor& cursor) {
        Seen seen{IDOf(cursor), NameOf(cursor), AmountOf(cursor)};
        const bool original = seen.Name == OriginalName(seen.ID) && seen.Amount == OriginalAmount(seen.ID);
        const bool updated = seen.Name == UpdatedName(seen.ID) && seen.Amount == UpdatedAmount(seen.ID);
        EXPECT_TRUE(original || updated) << "torn record " << seen.ID << ": " << seen.Name << ", " << seen.Amount;
        return seen;
    }

    // Positions `cursor` on the record of `id` by walking (record order).
    static void FindID(DiskCursor& cursor, int64_t id) {
        cursor.SetToBegin();
        while (cursor.Step(gmNext) == grOK)
            if (IDOf(cursor) == id) return;
        FAIL() << "no record " << id;
    }
    void Update(int64_t id) {
        FindID(*b_, id);
        ASSERT_TRUE(b_->Update([&] {
            b_->Set(fName, Text(UpdatedName(id)));
            TZODVariant amount;
            amount.SetAsInteger(UpdatedAmount(id));
            b_->Set(fAmount, amount);
        }));
    }
    void Delete(int64_t id) {
        FindID(*b_, id);
        ASSERT_TRUE(b_->Delete());
    }
    // A new record (the key drawn by the table); answers its key.
    int64_t Add() {
        b_->Prepare();
        b_->Set(fName, Text("added"));
        EXPECT_TRUE(b_->Insert());
        const int64_t id = IDOf(*b_);
        // Give it the original naming of its key, as every other record.
        EXPECT_TRUE(b_->Update([&] {
            b_->Set(fName, Text(OriginalName(id)));
            TZODVariant amount;
            amount.SetAsInteger(OriginalAmount(id));
            b_->Set(fAmount, amount);
        }));
        return id;
    }

    std::unique_ptr<DiskProcess> first_;
    std::unique_ptr<DiskProcess> second_;
    DiskSession* sessionA_ = nullptr;
    DiskSession* sessionB_ = nullptr;
    bool twoProcesses_ = true;
    bool created_ = false;
    DiskCursor* a_ = nullptr;
    DiskCursor* b_ = nullptr;
};

// The walk stops after `stopAfter` records, the other connection makes its
// change and commits it, then the walk goes on to the end. Records are in
// key order in the file (one filling, nothing freed), so "ahead" is a
// higher key.
TEST_P(DiskScanConsistency, ChangesCommittedDuringAWalkAreSeenByItsNextSteps) {
    struct Case {
        const char* Name;
        int64_t StopAfter;
        // The change; answers the keys it updated, deleted and added.
        std::function<void(DiskScanConsistency&, std::set<int64_t>&, std::set<int64_t>&, std::set<int64_t>&)> Change;
    };
    const Case cases[] = {
        {"update just ahead", 100,
         [](DiskScanConsistency& t, auto& updated, auto&, auto&) {
             t.Update(101);
             updated.insert(101);
         }},
        {"update far ahead, beyond one batch", 100,
         [](DiskScanConsistency& t, auto& updated, auto&, auto&) {
             t.Update(900);
             updated.insert(900);
         }},
        {"update behind and ahead", 700,
         [](DiskScanConsistency& t, auto& updated, auto&, auto&) {
             t.Update(650);
             t.Update(702);
             updated.insert({650, 702});
         }},
        {"delete ahead", 300,
         [](DiskScanConsistency& t, auto&, auto& deleted, auto&) {
             t.Delete(301);
             t.Delete(305);
             deleted.insert({301, 305});
         }},
        {"delete the walking record", 400,
         [](DiskScanConsistency& t, auto&, auto& deleted, auto&) {
             t.Delete(400);
             deleted.insert(400);
         }},
        {"delete a page's worth ahead", 10,
         [](DiskScanConsistency& t, auto&, auto& deleted, auto&) {
             for (int64_t id = 20; id < 220; ++id) {
                 t.Delete(id);
                 deleted.insert(id);
             }
         }},
        {"insert into a freed slot behind, then update ahead", 800,
         [](DiskScanConsistency& t, auto& updated, auto& deleted, auto& added) {
             t.Delete(5);
             deleted.insert(5);
             added.insert(t.Add());
             t.Update(801);
             updated.insert(801);
         }},
        {"insert at the end", 1200,
         [](DiskScanConsistency& t, auto&, auto&, auto& added) { added.insert(t.Add()); }},
    };
    for (const bool twoProcesses : {true, false}) {
        Connect(twoProcesses);
        int32_t tableNo = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (twoProcesses ? ", processes" : ", sessions"));
            Fill((twoProcesses ? "FilersP" : "FilersS") + std::to_string(++tableNo));
            if (::testing::Test::HasFatalFailure()) return;

            std::vector<Seen> before;
            a_->SetToBegin();
            while (static_cast<int64_t>(before.size()) < c.StopAfter && a_->Step(gmNext) == grOK)
                before.push_back(Read(*a_));
            ASSERT_EQ(static_cast<int64_t>(before.size()), c.StopAfter);
            const int64_t at = before.back().ID;

            std::set<int64_t> updated;
            std::set<int64_t> deleted;
            std::set<int64_t> added;
            c.Change(*this, updated, deleted, added);

            std::vector<Seen> after;
            while (a_->Step(gmNext) == grOK) after.push_back(Read(*a_));
            std::set<int64_t> afterIDs;
            for (const Seen& seen : after) {
                afterIDs.insert(seen.ID);
                EXPECT_EQ(deleted.count(seen.ID), 0U) << "deleted record " << seen.ID << " read after the commit";
                if (updated.count(seen.ID) != 0) {
                    EXPECT_EQ(seen.Name, UpdatedName(seen.ID)) << "old version read after the commit";
                }
            }
            // Every surviving original record ahead of the walk is read.
            for (int64_t id = at + 1; id <= kRecords; ++id)
                if (deleted.count(id) == 0) {
                    EXPECT_EQ(afterIDs.count(id), 1U) << "record " << id << " missed";
                }

            // The next walk reads the committed table, in both connections.
            for (DiskCursor* cursor : {a_, b_}) {
                std::set<int64_t> ids;
                cursor->SetToBegin();
                while (cursor->Step(gmNext) == grOK) {
                    const Seen seen = Read(*cursor);
                    ids.insert(seen.ID);
                    EXPECT_EQ(seen.Name, updated.count(seen.ID) != 0 ? UpdatedName(seen.ID) : OriginalName(seen.ID));
                }
                std::set<int64_t> expected(added.begin(), added.end());
                for (int64_t id = 1; id <= kRecords; ++id)
                    if (deleted.count(id) == 0) expected.insert(id);
                EXPECT_EQ(ids, expected);
                EXPECT_EQ(RecordCount(*cursor), static_cast<int64_t>(expected.size()));
            }
        }
    }
}

// Walks that start anew, step back or move by key between steps forward
// read what the table holds at that moment: a later commit of the other
// connection shows in each of them.
TEST_P(DiskScanConsistency, RepositionedCursorsReadTheCommittedRecord) {
    for (const bool twoProcesses : {true, false}) {
        SCOPED_TRACE(twoProcesses ? "processes" : "sessions");
        Connect(twoProcesses);
        const std::string table = twoProcesses ? "FilersP" : "FilersS";
        Fill(table);
        if (::testing::Test::HasFatalFailure()) return;

        // Fill the batch from record 50, change 52, then come back to 51
        // by stepping back and go forward again.
        FindID(*a_, 50);
        ASSERT_EQ(a_->Step(gmNext), grOK);
        EXPECT_EQ(IDOf(*a_), 51);
        Update(52);
        ASSERT_EQ(a_->Step(gmPrior), grOK);
        EXPECT_EQ(IDOf(*a_), 50);
        ASSERT_EQ(a_->Step(gmNext), grOK);
        ASSERT_EQ(a_->Step(gmNext), grOK);
        EXPECT_EQ(Read(*a_).Name, UpdatedName(52));

        // The current record re-read after the other connection updated it.
        Update(53);
        ASSERT_EQ(a_->Step(gmCurrent), grOK);
        EXPECT_EQ(IDOf(*a_), 52);
        ASSERT_EQ(a_->Step(gmNext), grOK);
        EXPECT_EQ(Read(*a_).Name, UpdatedName(53));

        // A second cursor of the walking connection, in step with the
        // first: both see a change made between their steps.
        DiskCursor& other = first_->Open(*sessionA_, table);
        FindID(other, 53);
        Update(54);
        ASSERT_EQ(a_->Step(gmNext), grOK);
        ASSERT_EQ(other.Step(gmNext), grOK);
        EXPECT_EQ(Read(*a_).Name, UpdatedName(54));
        EXPECT_EQ(Read(other).Name, UpdatedName(54));

        // A search by key, then the other connection's change of the record
        // found, deleting it, or nothing, then the read of the current
        // record.
        struct KeyCase {
            const char* Name;
            int64_t ID;
            std::function<void()> Change;
            uint8_t Result;
            const char* ExpectedName;
        };
        const std::string updated = UpdatedName(60);
        const std::string original = OriginalName(61);
        const KeyCase keyCases[] = {
            {"updated after the search", 60, [&] { Update(60); }, grOK, updated.c_str()},
            {"deleted after the search", 62, [&] { Delete(62); }, grNotFound, nullptr},
            {"unchanged", 61, [] {}, grOK, original.c_str()},
        };
        a_->UseIndex("PK");
        for (const KeyCase& k : keyCases) {
            SCOPED_TRACE(k.Name);
            std::vector<uint8_t> key(static_cast<size_t>(a_->KeyBufferSize));
            a_->InitKeyBuffer(key.data());
            TZODVariant value;
            value.SetAsLargeInt(k.ID);
            a_->SetFieldValue(value, fID, key.data(), true);
            a_->KeyBuffer = key.data();
            ASSERT_TRUE(a_->TableData->FindKey(*a_, ctEqual));
            a_->KeyBuffer = nullptr;
            k.Change();
            ASSERT_EQ(a_->Step(gmCurrent), k.Result);
            if (k.ExpectedName != nullptr) {
                EXPECT_EQ(Read(*a_).Name, k.ExpectedName);
            }
        }
        a_->UseIndex("");
    }
}

// A change the walking connection makes itself, through another cursor,
// shows in the walk's next step.
TEST_P(DiskScanConsistency, OwnChangesThroughAnotherCursorShowInTheWalk) {
    Connect(true);
    Fill("Filers");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    DiskCursor& editor = first_->Open(*sessionA_, "Filers");
    FindID(*a_, 10);
    FindID(editor, 12);
    ASSERT_TRUE(editor.Update([&] {
        editor.Set(fName, Text(UpdatedName(12)));
        TZODVariant amount;
        amount.SetAsInteger(UpdatedAmount(12));
        editor.Set(fAmount, amount);
    }));
    FindID(editor, 11);
    ASSERT_TRUE(editor.Delete());
    ASSERT_EQ(a_->Step(gmNext), grOK);
    const Seen seen = Read(*a_);
    EXPECT_EQ(seen.ID, 12);
    EXPECT_EQ(seen.Name, UpdatedName(12));
}

INSTANTIATE_TEST_SUITE_P(Files, DiskScanConsistency,
                         ::testing::Values(FileSystemKind::Memory, FileSystemKind::Os), FileSystemName);

// ---- MEMO values read by walks

class DiskMemoWalk : public DiskTest {};

// Records with MEMO values of every size class (none, empty, short, one
// page and more) read the same values in single-user and multi-user walks,
// also after another connection rewrote some of them between two walks.
TEST_P(DiskMemoWalk, WalksReadEveryRecordsOwnMemo) {
    CreateDatabase();
    auto first = NewProcess();
    auto second = NewProcess();
    DiskSession& writer = first->Connect(true);
    first->CreateFilers(writer, "Filers");
    DiskCursor& a = first->Open(writer, "Filers");
    std::map<std::string, std::optional<std::string>> model;
    const std::optional<std::string> sizes[] = {std::nullopt, std::string(), std::string("short"),
                                                std::string(3000, 'p'), std::string(20000, 'l')};
    for (int32_t i = 0; i < 200; ++i) {
        const std::string name = "m" + std::to_string(i);
        std::optional<std::string> notes = sizes[i % 5];
        if (notes && !notes->empty()) (*notes)[0] = static_cast<char>('a' + i % 26);
        Insert(a, name, i, notes);
        model[name] = notes ? notes : std::nullopt;
    }
    // An empty MEMO written reads back as an empty value or none; compare
    // the bytes.
    auto same = [](const std::optional<std::string>& got, const std::optional<std::string>& want) {
        return got.value_or("") == want.value_or("");
    };
    auto walkAndCheck = [&](DiskCursor& cursor) {
        int32_t count = 0;
        cursor.SetToBegin();
        while (cursor.Step(gmNext) == grOK) {
            const std::string name = NameOf(cursor);
            ASSERT_EQ(model.count(name), 1U) << name;
            EXPECT_TRUE(same(ReadNotes(cursor), model[name])) << name;
            ++count;
        }
        EXPECT_EQ(count, static_cast<int32_t>(model.size()));
    };
    walkAndCheck(a);
    DiskSession& other = second->Connect(true);
    DiskCursor& b = second->Open(other, "Filers");
    walkAndCheck(b);
    for (const char* name : {"m3", "m4", "m150"}) {
        Find(b, name);
        const std::string text(static_cast<size_t>(4000 + name[1]), 'r');
        ASSERT_TRUE(b.Update([&] { WriteNotes(b, text); }));
        model[name] = text;
    }
    walkAndCheck(a);
    walkAndCheck(b);
    // The same file single-user.
    first.reset();
    second.reset();
    auto alone = NewProcess();
    DiskSession& only = alone->Connect(false, true);
    walkAndCheck(alone->Open(only, "Filers"));
}

INSTANTIATE_TEST_SUITE_P(Files, DiskMemoWalk, ::testing::Values(FileSystemKind::Memory, FileSystemKind::Os),
                         FileSystemName);

} // namespace
} // namespace disk_scan_consistency_test
} // namespace zod::testing
