// Table components of a database file while another connection holds a
// lock of the file that the work needs, as another process does for the
// length of its commit, and while the file's calls fail.
//
// Real processes: a child holds the header lock while the parent reads a
// large MEMO value, deletes a table, or creates a table in the place of an
// existing one. Held for 2 s, the work waits for it and succeeds; held past
// the retry budget (the parent's lock waits on a clock that only pretends
// to sleep), the work fails with 20236 "Database is locked" and leaves the
// file byte for byte as it was, the table with its fields and rows.
//
// A replacement (CreateTable over an existing table) reaches the file whole
// or not at all: with the object identifier lock, which only its creation
// half needs, or the header lock held past the budget, and with the Nth
// read, write or sync of the file failing, for each N until it gets
// through untouched, a replacement that raised left the old table with its
// fields and rows as this process goes on and as the next one finds the
// file; one that succeeded left the new, empty table.
#include "tests/engine/access/table_fixture.h"

#include "engine/storage/disk/disk_page_manager.h"
#include "engine/storage/disk/disk_page_manager_errors.h"
#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/os_file_system.h"
#include "tests/engine/storage/disk/process_runner.h"

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>

#include <unistd.h>

namespace zod::testing {
namespace table_lock_wait_test {
namespace {

// Name, City and Notes of a People row.
struct Person {
    std::string Name;
    std::string City;
    std::string Notes;
    bool operator==(const Person&) const = default;
};

const std::vector<Person>& StartPeople() {
    static const std::vector<Person> people = {
        {"Dora", "Boston", std::string(20000, 'D')}, // pages of its own
        {"alan", "Austin", "short"},
        {"Carl", "boston", ""},
    };
    return people;
}

const std::vector<std::string> kPeopleFields = {"Id", "Counter", "Name", "City", "Amount", "Notes"};

std::vector<uint8_t> Bytes(const std::string& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& file, const std::vector<uint8_t>& bytes) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The word a child sends the parent once it holds its lock. The parent's
// wait ends with the word or with the child's end, whichever comes first.
class HeldSignal {
public:
    HeldSignal() {
        if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
    }
    ~HeldSignal() {
        CloseEnd(0);
        CloseEnd(1);
    }
    HeldSignal(const HeldSignal&) = delete;
    HeldSignal& operator=(const HeldSignal&) = delete;

    bool Valid() const { return fds_[0] >= 0; }
    // In the child.
    void Send() {
        const char byte = 1;
        while (::write(fds_[1], &byte, 1) < 0 && errno == EINTR) {
        }
    }
    // In the parent: true once the word came, false when the child ended
    // without it.
    bool Await() {
        CloseEnd(1);
        char byte = 0;
        ssize_t n = 0;
        while ((n = ::read(fds_[0], &byte, 1)) < 0 && errno == EINTR) {
        }
        return n == 1;
    }

private:
    void CloseEnd(int end) {
        if (fds_[end] >= 0) ::close(fds_[end]);
        fds_[end] = -1;
    }
    int fds_[2] = {-1, -1};
};

class TableLockWait : public TableTest {
protected:
    // People as CreatePeople makes it, holding StartPeople.
    void MakePeople(const std::string& tableName) {
        CreatePeople(tableName);
        TZODTable& table = Table(tableName);
        table.Open();
        for (const Person& person : StartPeople()) {
            table.Append();
            table.FieldByName("Name").SetAsString(person.Name);
            table.FieldByName("City").SetAsString(person.City);
            table.FieldByName("Notes").SetAsString(person.Notes);
            table.Post();
        }
        table.Close();
    }
    // The field names and rows (in record order) a new component finds.
    std::pair<std::vector<std::string>, std::vector<Person>> Contents(const std::string& tableName) {
        TZODTable& table = Table(tableName);
        table.Open();
        std::vector<std::string> fields;
        for (int32_t i = 0; i < table.FieldCount(); ++i) fields.push_back(table.Fields()[i].FieldName());
        std::vector<Person> rows;
        for (table.First(); !table.Eof(); table.Next())
            rows.push_back({Current(table, "Name"), Current(table, "City"), Current(table, "Notes")});
        table.Close();
        return {fields, rows};
    }
    // Replaces the table by one with the single field Other; answers the
    // native code of the error raised, 0 for none.
    int32_t Replace(const std::string& tableName) {
        TZODTable& writer = Table(tableName);
        writer.FieldDefs().Add("Other", platform::ftInteger);
        return NativeErrorOf([&] { writer.CreateTable(); });
    }

    // What a table holds after the work: the People it started with, the
    // replacement (the field Other, no rows), or nothing.
    enum class Left : uint8_t { Old, New, None };

    // Checks the table as this process goes on, then as the next
    // connection finds it (which leaves only "Main" connected).
    void ExpectLeft(const std::string& tableName, Left left) {
        for (const bool reconnected : {false, true}) {
            SCOPED_TRACE(reconnected ? "as the next connection finds it" : "as this process goes on");
            if (reconnected) {
                tables_.clear();
                ReleaseConnections();
                main_ = Connect("Main", nullptr);
            }
            const bool exists = Table(tableName).GetExists();
            EXPECT_EQ(exists, left != Left::None);
            if (!exists) continue;
            const auto [fields, rows] = Contents(tableName);
            if (left == Left::Old) {
                EXPECT_EQ(fields, kPeopleFields);
                EXPECT_TRUE(rows == StartPeople()) << "the rows differ";
            } else {
                EXPECT_EQ(fields, std::vector<std::string>{"Other"});
                EXPECT_TRUE(rows.empty());
            }
        }
    }
};

// ---- Another process holding the header lock.

// The holding child: waits at `gate`, opens the file as a connection of
// its own, takes the header lock, tells the parent, and lets go after
// `holdMs`, or (0) once the parent opens `release`.
int HoldHeader(const std::string& file, StartGate& gate, HeldSignal& held, uint32_t holdMs, StartGate& release) {
    gate.WaitInChild();
    platform::OsFileSystem files;
    platform::Clock& clock = platform::SystemClock();
    TZODDiskPageManager pages(files, clock);
    bool multiUser = true;
    bool needsRepair = false;
    bool readOnly = false;
    pages.Open(file, TZODPassword{}, multiUser, false, needsRepair, readOnly);
    if (!pages.LockHeader()) return 2;
    held.Send();
    if (holdMs > 0)
        clock.Sleep(holdMs);
    else
        release.WaitInChild();
    pages.UnlockHeader();
    pages.Close();
    return 0;
}

enum class Work : uint8_t { ReadLargeMemo, DeleteTable, ReplaceTable };

TEST_F(TableLockWait, WorkWaitsForAnotherProcessHoldingTheHeaderLock) {
    constexpr uint32_t kPastTheBudget = 0; // held until the parent's work ended
    struct Case {
        const char* Name;
        Work What;
        uint32_t HoldMs;
        int32_t Error;
    };
    const Case cases[] = {
        {"large MEMO read, held 2 s", Work::ReadLargeMemo, 2000, 0},
        {"large MEMO read, held past the budget", Work::ReadLargeMemo, kPastTheBudget, kErrDiskPageCountLocked},
        {"deletion, held 2 s", Work::DeleteTable, 2000, 0},
        {"deletion, held past the budget", Work::DeleteTable, kPastTheBudget, kErrDiskPageCountLocked},
        {"replacement, held 2 s", Work::ReplaceTable, 2000, 0},
        {"replacement, held past the budget", Work::ReplaceTable, kPastTheBudget, kErrDiskPageCountLocked},
    };
    // A clock whose sleeps only pretend: the retry budget runs out at once.
    YieldingClock impatient;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string tableName = "People" + std::to_string(n++);
        MakePeople(tableName);
        // Nothing of the file is open in the parent when the child is made.
        tables_.clear();
        ReleaseConnections();
        StartGate gate;
        StartGate release;
        HeldSignal held;
        ASSERT_TRUE(gate.Valid() && release.Valid() && held.Valid());
        ForkedChild holder([&](const auto&) { return HoldHeader(file_, gate, held, c.HoldMs, release); });
        ASSERT_TRUE(holder.Started());

        DatabaseDataList().SetClock(c.HoldMs > 0 ? &platform::SystemClock() : &impatient);
        main_ = Connect("Main", nullptr);
        TZODTable& reader = Table(tableName);
        if (c.What == Work::ReadLargeMemo) {
            reader.Open();
            reader.First();
        }
        const std::vector<uint8_t> before = Bytes(file_);
        gate.Open();
        ASSERT_TRUE(held.Await()) << holder.Wait().Report;

        std::string read;
        int32_t error = 0;
        switch (c.What) {
        case Work::ReadLargeMemo:
            error = NativeErrorOf([&] { read = Current(reader, "Notes"); });
            break;
        case Work::DeleteTable:
            error = NativeErrorOf([&] { Table(tableName).DeleteTable(); });
            break;
        case Work::ReplaceTable:
            error = Replace(tableName);
            break;
        }
        release.Open();
        const ChildEnd end = holder.Wait();
        EXPECT_TRUE(end.Exited && end.ExitCode == 0) << "holder: " << end.ExitCode << " " << end.Report;
        EXPECT_EQ(error, c.Error);
        if (error != 0) {
            EXPECT_TRUE(Bytes(file_) == before) << "the failed work changed the file";
        }
        if (c.What == Work::ReadLargeMemo && error == 0) {
            EXPECT_TRUE(read == StartPeople().front().Notes) << "the value read differs";
        }
        reader.Close();
        Left left = Left::Old;
        if (error == 0 && c.What == Work::DeleteTable) left = Left::None;
        if (error == 0 && c.What == Work::ReplaceTable) left = Left::New;
        ExpectLeft(tableName, left);
        DatabaseDataList().SetClock(&clock_);
        tables_.clear();
        ReleaseConnections();
        main_ = Connect("Main", nullptr);
    }
}

// ---- A replacement that fails.

enum class HeldLock : uint8_t { ObjectID, Header };

TEST_F(TableLockWait, AReplacementThatCannotHaveItsLocksKeepsTheOldTable) {
    struct Case {
        const char* Name;
        HeldLock Held;
        int32_t Error;
    };
    const Case cases[] = {
        // Only the creation draws an object identifier: the deletion is
        // done by then.
        {"object identifier lock", HeldLock::ObjectID, kErrObjectIDLocked},
        {"header lock", HeldLock::Header, kErrDiskPageCountLocked},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string tableName = "People" + std::to_string(n++);
        MakePeople(tableName);
        // Another connection of the file, with a handle of its own.
        platform::OsFileSystem files;
        TZODDiskPageManager holder(files, clock_);
        bool multiUser = true;
        bool needsRepair = false;
        bool readOnly = false;
        holder.Open(file_, TZODPassword{}, multiUser, false, needsRepair, readOnly);
        ASSERT_TRUE(c.Held == HeldLock::ObjectID ? holder.LockObjectID() : holder.LockHeader());

        EXPECT_EQ(Replace(tableName), c.Error);
        if (c.Held == HeldLock::ObjectID)
            holder.UnlockObjectID();
        else
            holder.UnlockHeader();
        holder.Close();

        ExpectLeft(tableName, Left::Old);
        // Once the lock is free the replacement goes through.
        EXPECT_EQ(Replace(tableName), 0);
        ExpectLeft(tableName, Left::New);
    }
}

TEST_F(TableLockWait, AReplacementFailingAtAnyCallKeepsTheOldTable) {
    struct FailedCall {
        const char* Name;
        platform::FileCall Call;
        uint64_t Times; // the failing call and the calls of its kind after it
    };
    const FailedCall calls[] = {
        // A read and its second attempt: the replacement goes on after the
        // failure as far as it would.
        {"read", platform::FileCall::Read, 2},
        // One write or sync: a failed commit can undo itself at once.
        {"write", platform::FileCall::Write, 1},
        {"sync", platform::FileCall::Sync, 1},
    };
    MakePeople("People");
    tables_.clear();
    ReleaseConnections();
    const std::vector<uint8_t> start = Bytes(file_);
    platform::OsFileSystem os;
    platform::FaultInjectingFileSystem files(os);
    DatabaseDataList().SetFileSystem(&files);
    // Whatever ends the test, the components go before the file system.
    struct Restore {
        std::function<void()> Run;
        ~Restore() { Run(); }
    } restore{[this] {
        tables_.clear();
        ReleaseConnections();
        DatabaseDataList().SetFileSystem(nullptr);
    }};
    for (const FailedCall& failed : calls) {
        int failures = 0;
        for (uint64_t nth = 1;; ++nth) {
            SCOPED_TRACE(std::string(failed.Name) + " " + std::to_string(nth));
            WriteBytes(file_, start);
            main_ = Connect("Main", nullptr);
            const uint64_t callsBefore = files.Calls(failed.Call);
            files.FailCall(failed.Call, nth, EIO, failed.Times);
            const int32_t error = Replace("People");
            const bool fired = files.Calls(failed.Call) - callsBefore >= nth;
            files.ClearFaults();
            ExpectLeft("People", error != 0 ? Left::Old : Left::New);
            tables_.clear();
            ReleaseConnections();
            if (error != 0) ++failures;
            // Calls whose failure is harmless (cleaning up after the commit)
            // may fail under a replacement that succeeds.
            if (!fired) break;
            ASSERT_LT(nth, 2000u) << "the replacement never gets through";
        }
        EXPECT_GT(failures, 0) << "no " << failed.Name << " of the replacement failed";
    }
}

} // namespace
} // namespace table_lock_wait_test
} // namespace zod::testing
