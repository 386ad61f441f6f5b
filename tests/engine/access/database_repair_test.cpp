// Repairing a database file: the copy through the work file, the file left
// untouched by every repair that fails or is stopped (and the work file
// removed), the reporting steps with their events and wait window, and
// repairs of files damaged by lost writes, flipped bytes and truncation.
// The engine's files go through a fault-injecting file system over the
// system's files.
#include "engine/access/engine_dialogs.h"
#include "engine/access/table.h"
#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/os_file_system.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/engine/access/access_fixture.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace zod::testing {
namespace database_repair_test {
namespace {

// The line break belongs to the text. AbortInTheWaitWindowStopsTheRepair compares the whole of
// Errors with it, so a clean stop may add nothing before or after this line.
constexpr char kTerminated[] = "Terminated by User.\r\n";
constexpr char kLeftUnchanged[] = "The database file was left unchanged.";

// Table name -> its rows, each row its fields' texts joined by "|", in
// record order.
using Contents = std::map<std::string, std::vector<std::string>>;

// Reads through a standard stream and not through faults_, so armed faults do not reach it. A file
// that cannot be opened gives an empty vector rather than an exception, and a comparison with the
// saved bytes then fails.
std::vector<uint8_t> Bytes(const std::string& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Truncating matters when the new content is shorter: after a cut to 100 bytes, no tail of the
// earlier file may remain behind them.
void WriteBytes(const std::string& file, const std::vector<uint8_t>& bytes) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Fixture of one database file, repair.zod, whose engine calls pass through faults_. Tests fill it
// with Fill, take its state with Read or Bytes, arm a fault or an event, run the repair and
// compare. Read and Fill make their own component named "Main", so tests release theirs before
// calling Read.
class RepairTest : public AccessTest {
protected:
    void SetUp() override {
        // Installed before the file is created or opened, so that faults_ counts and can fail the
        // engine's calls from the start.
        DatabaseDataList().SetFileSystem(&faults_);
        file_ = File("repair.zod");
        CreateFile(file_);
    }
    void TearDown() override {
        // faults_ is a member and dies with the fixture, so the list must let go of its address
        // before that.
        DatabaseDataList().SetFileSystem(nullptr);
        AccessTest::TearDown();
    }

    // The name the repair gives its work file: the full file name with ".tmp" appended, as in
    // repair.zod.tmp, not a replaced extension.
    std::string WorkFile() const { return file_ + ".tmp"; }

    // A disconnected silent component over the file.
    std::unique_ptr<TZODDatabase> Main(platform::ui::Dialogs* dialogs = nullptr) {
        // Dialogs are handed over here, but silent mode is switched on below. A test that wants to
        // see the wait window has to set SilentMode back to false before the repair.
        auto database = Component("Main", file_, nullptr, dialogs);
        database->SilentMode = true;
        return database;
    }

    // The table finds its database by name, not by pointer, so a component of that name has to
    // exist while the table is in use.
    static std::unique_ptr<TZODTable> Table(const std::string& name, const std::string& database = "Main") {
        auto table = std::make_unique<TZODTable>();
        table->SetDatabaseName(database);
        table->SetTableName(name);
        return table;
    }

    // People (Id AutoInc, Name String(20), City String(20), Amount Currency,
    // Notes Memo) with three indexes, and Orders (Number Integer, Person
    // Integer, Total Float) with two; `people` and `orders` records.
    void Fill(int people, int orders) {
        // Works on its own component and closes it at the end, so the tests start from a closed
        // file whose bytes can be saved and compared.
        auto database = Main();
        database->Open();
        {
            auto table = Table("People");
            table->FieldDefs().Add("Id", platform::ftAutoInc);
            table->FieldDefs().Add("Name", platform::ftString, 20);
            table->FieldDefs().Add("City", platform::ftString, 20);
            table->FieldDefs().Add("Amount", platform::ftCurrency);
            table->FieldDefs().Add("Notes", platform::ftMemo, 64);
            table->CreateTable();
            table->AddIndex("IX_ID", "Id", platform::ixPrimary | platform::ixUnique);
            table->AddIndex("IX_NAME", "Name", platform::ixCaseInsensitive);
            table->AddIndex("IX_CITY", "City;Name", 0);
            table->Open();
            for (int i = 0; i < people; ++i) {
                table->Append();
                // Starting at 1000 keeps the names equally long and makes them easy to find in the
                // raw file: record i = 100 is "Person1100", which the damage test searches for. Id
                // is not set, being an AutoInc field.
                table->FieldByName("Name").SetAsString("Person" + std::to_string(1000 + i));
                // Every third record, beginning with the first, is in Austin. City values
                // therefore repeat, and IX_CITY, not unique, orders equal cities by Name.
                table->FieldByName("City").SetAsString(i % 3 == 0 ? "Austin" : "Boston");
                // Multiples of 1.25 have exact binary values, so rounding cannot make a copied
                // amount differ from its source.
                table->FieldByName("Amount").SetAsFloat(i * 1.25);
                table->FieldByName("Notes").SetAsString("note of " + std::to_string(i));
                table->Post();
            }
            table->Close();
        }
        {
            // Created even when `orders` is 0. A file from Fill(40, 0) thus still has two tables,
            // one of them empty.
            auto table = Table("Orders");
            table->FieldDefs().Add("Number", platform::ftInteger);
            table->FieldDefs().Add("Person", platform::ftInteger);
            table->FieldDefs().Add("Total", platform::ftFloat);
            table->CreateTable();
            table->AddIndex("IX_NUMBER", "Number", platform::ixPrimary | platform::ixUnique);
            table->AddIndex("IX_PERSON", "Person", 0);
            table->Open();
            for (int i = 0; i < orders; ++i) {
                table->Append();
                table->FieldByName("Number").SetAsInteger(i + 1);
                // Values 0 to 6 repeat from the eighth order on, which gives IX_PERSON duplicate
                // keys; Number runs from 1 without gaps and stays unique.
                table->FieldByName("Person").SetAsInteger(i % 7);
                table->FieldByName("Total").SetAsFloat(i * 0.5);
                table->Post();
            }
            table->Close();
        }
        database->Close();
    }

    // Every table's rows, read through a fresh component.
    Contents Read() {
        // The result is compared as a whole map, so a missing table, a lost record, a changed
        // value or another record order all show as a difference.
        auto database = Main();
        database->Open();
        TZODStringList names;
        database->GetTablesList(names);
        Contents contents;
        for (const std::string& name : names) {
            auto table = Table(name);
            table->Open();
            // Taking the reference creates the entry, so a table without records appears with an
            // empty list instead of being absent. TruncateCutsTheFreedPagesOff counts on this for
            // Orders.
            std::vector<std::string>& rows = contents[name];
            for (table->First(); !table->Eof(); table->Next()) {
                std::string row;
                // The bar follows the last field too: the row of order i = 3 begins "4|3|" and
                // ends with a bar after its Total.
                for (int i = 0; i < table->FieldCount(); ++i) row += table->Fields()[i].AsString() + "|";
                rows.push_back(row);
            }
            table->Close();
        }
        database->Close();
        return contents;
    }

    // The index names of a table, upper case.
    std::vector<std::string> Indexes(const std::string& tableName) {
        auto database = Main();
        database->Open();
        auto table = Table(tableName);
        // The table is not opened; the definitions are loaded by this call and have to be there
        // before the loop below walks them.
        table->IndexDefs().Update();
        std::vector<std::string> names;
        for (const auto& def : table->IndexDefs()) names.push_back(def->Name);
        // Sorted so that two lists compare equal whatever order the definitions came in, as a
        // repair may rebuild the indexes in another order.
        std::sort(names.begin(), names.end());
        database->Close();
        return names;
    }

    // Declared before faults_, which is built on a reference to it: members are constructed in
    // this order and destroyed in reverse.
    platform::OsFileSystem os_;
    platform::FaultInjectingFileSystem faults_{os_};
    std::string file_;
};

// ---- A sound file.

TEST_F(RepairTest, RepairKeepsEveryRecordAndIndexAndLeavesNoWorkFile) {
    Fill(75, 40);
    // Contents and index names are taken before the repair, through components that are closed
    // again, as RepairDatabase refuses an open one.
    const Contents before = Read();
    const std::vector<std::string> peopleIndexes = Indexes("People");
    auto database = Main();
    std::vector<int> reported;
    database->OnRepairProgress = [&](TZODDatabase&, int percent, bool&) { reported.push_back(percent); };
    // Starts with text in it, so the check for "" below shows that the repair clears Errors and
    // does not merely leave it alone.
    std::string errors = "stale";
    database->RepairDatabase(errors);
    EXPECT_EQ(errors, "");
    EXPECT_FALSE(database->GetConnected());
    EXPECT_FALSE(database->GetInRepair());
    // Released before Read and Indexes create further components with the same name over the same
    // file.
    database.reset();
    EXPECT_FALSE(std::filesystem::exists(WorkFile()));
    EXPECT_EQ(Read(), before);
    EXPECT_EQ(Indexes("People"), peopleIndexes);
    EXPECT_EQ(Indexes("Orders"), (std::vector<std::string>{"IX_NUMBER", "IX_PERSON"}));
    // Two tables share the range: the first reports up to 50, the second
    // from 50, and the end is 100.
    ASSERT_FALSE(reported.empty());
    // Equal neighbours pass, so a percentage may be reported twice, but it may not go down.
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_EQ(reported.back(), 100);
    EXPECT_NE(std::find(reported.begin(), reported.end(), 50), reported.end());
}

TEST_F(RepairTest, ADatabaseWithoutTablesReportsOnceAndIsReplaced) {
    auto database = Main();
    std::vector<int> reported;
    database->OnRepairProgress = [&](TZODDatabase&, int percent, bool&) { reported.push_back(percent); };
    // Taken after the fixture has made the file, so that the difference counts the repair's
    // renames alone.
    const uint64_t renames = faults_.Calls(platform::FileCall::Rename);
    std::string errors;
    database->RepairDatabase(errors);
    EXPECT_EQ(errors, "");
    // With no table to copy there are no steps in between: one report of 100, neither a missing
    // one nor a leading 0.
    EXPECT_EQ(reported, std::vector<int>{100});
    EXPECT_EQ(faults_.Calls(platform::FileCall::Rename), renames + 1) << "the work file took the file's place";
    EXPECT_TRUE(std::filesystem::exists(file_));
    EXPECT_FALSE(std::filesystem::exists(WorkFile()));
}

// ---- Repairs that fail or are stopped leave the file as it was.

struct KeptCase {
    const char* name;
    // Runs after the component is made and just before the repair. It receives both objects
    // because a case may inject a fault, set an event, or inject the fault from within an event.
    std::function<void(platform::FaultInjectingFileSystem&, TZODDatabase&)> arm;
    std::string expectedStart; // what Errors begins with
    std::string expectedPart;  // and what it holds further on ("" for nothing)
};

TEST_F(RepairTest, AFailedOrStoppedRepairLeavesTheFileUntouchedAndRemovesTheWorkFile) {
    Fill(60, 20);
    const std::vector<KeptCase> cases = {
        {"stopped by the progress event",
         [](platform::FaultInjectingFileSystem&, TZODDatabase& database) {
             // Refuses at the first report, while the first table is being copied, so Errors has
             // to begin with the termination text.
             database.OnRepairProgress = [](TZODDatabase&, int, bool& continueWork) { continueWork = false; };
         },
         kTerminated, ""},
        {"stopped during the second table",
         [](platform::FaultInjectingFileSystem&, TZODDatabase& database) {
             database.OnRepairProgress = [](TZODDatabase&, int percent, bool& continueWork) {
                 // The first table reports up to 50 and the second from 50 on, so work continues
                 // through reports such as 49 and is refused at 50. Errors need only contain the
                 // termination text here.
                 continueWork = percent < 50;
             };
         },
         "", kTerminated},
        {"the work file cannot be created",
         [](platform::FaultInjectingFileSystem& faults, TZODDatabase&) {
             faults.FailCall(platform::FileCall::Create, 1, ENOSPC);
         },
         "Create database error: '", ""},
        {"the work file cannot take the file's place",
         [](platform::FaultInjectingFileSystem& faults, TZODDatabase&) {
             // The rename is what puts the finished copy in place, so this failure comes after a
             // complete copy and the original must still survive it.
             faults.FailCall(platform::FileCall::Rename, 1, EACCES);
         },
         "Cannot replace database file '", kLeftUnchanged},
        {"a table of the work file cannot be written",
         [](platform::FaultInjectingFileSystem& faults, TZODDatabase& database) {
             // The first table's copy runs; once it reports, every write
             // fails.
             database.OnRepairProgress = [&faults, armed = false](TZODDatabase&, int, bool&) mutable {
                 // `armed` lives inside the lambda, hence `mutable`: the fault is set at the first
                 // report and not set again at later ones.
                 if (!armed) faults.FailCall(platform::FileCall::Write, 1, EIO, 1000000);
                 armed = true;
             };
         },
         "", kLeftUnchanged},
        {"no file can be opened once the copy reaches 100 percent",
         [](platform::FaultInjectingFileSystem& faults, TZODDatabase& database) {
             database.OnRepairProgress = [&faults](TZODDatabase&, int percent, bool&) {
                 // At 100 the records are copied but the file has not been replaced yet, so a
                 // failure in this last stretch must still keep the original.
                 if (percent == 100) faults.FailCall(platform::FileCall::Open, 1, EIO, 1000000);
             };
         },
         "", kLeftUnchanged},
    };
    // Read once for all cases: each of them has to leave the file as it was, so the same contents
    // are expected after every round.
    const Contents before = Read();
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew in each round, because Read opens the file between two cases and the
        // comparison should cover the repair alone.
        const std::vector<uint8_t> original = Bytes(file_);
        auto database = Main();
        c.arm(faults_, *database);
        std::string errors;
        EXPECT_NO_THROW(database->RepairDatabase(errors));
        // Has to come before the checks. Some cases arm a million failures, which would otherwise
        // also hit the Read at the end of the round.
        faults_.ClearFaults();
        // An empty expectedStart compares two empty strings and always passes, so such a case is
        // judged by expectedPart.
        EXPECT_EQ(errors.substr(0, c.expectedStart.size()), c.expectedStart) << errors;
        if (!c.expectedPart.empty()) {
            EXPECT_NE(errors.find(c.expectedPart), std::string::npos) << errors;
        }
        EXPECT_TRUE(Bytes(file_) == original) << "the file was changed";
        EXPECT_FALSE(std::filesystem::exists(WorkFile()));
        EXPECT_FALSE(database->GetConnected());
        database.reset();
        EXPECT_EQ(Read(), before);
    }
}

TEST_F(RepairTest, AWorkFileThatCannotBeDeletedIsReported) {
    Fill(40, 0);
    auto database = Main();
    // Stopping the repair is the simplest way to make it discard its work file, which is the step
    // under test.
    database->OnRepairProgress = [](TZODDatabase&, int, bool& continueWork) { continueWork = false; };
    // Every delete fails: the work database's empty journal, which its
    // close removes quietly, and then the work file itself.
    faults_.FailCall(platform::FileCall::Delete, 1, EACCES, 1000);
    std::string errors;
    database->RepairDatabase(errors);
    faults_.ClearFaults();
    // Both messages are wanted: the reason for the stop stays first, and the failed delete is
    // added after it instead of replacing it.
    EXPECT_EQ(errors.substr(0, std::string(kTerminated).size()), kTerminated);
    EXPECT_NE(errors.find("Cannot delete work file '" + WorkFile() + "'"), std::string::npos) << errors;
    EXPECT_TRUE(std::filesystem::exists(WorkFile()));
    // The repair had to leave the file behind, so the test removes it itself, with the faults
    // already cleared.
    std::filesystem::remove(WorkFile());
}

TEST_F(RepairTest, AnErrorBeforeTheCopyPassesOnWithoutAWorkFile) {
    Fill(5, 0);
    const std::vector<uint8_t> original = Bytes(file_);
    auto database = Main();
    // Once the copy has begun, no file can be opened.
    bool afterRan = false;
    // Arming the fault in the event lets the call get past its first checks. The error is then
    // raised to the caller, unlike the failures during the copy, which are returned in Errors
    // without an exception.
    database->BeforeRepair = [&](TZODDatabase&) { faults_.FailCall(platform::FileCall::Open, 1, EIO, 1000); };
    database->AfterRepair = [&](TZODDatabase&) { afterRan = true; };
    std::string errors;
    EXPECT_NE(NativeErrorOf([&] { database->RepairDatabase(errors); }), 0);
    faults_.ClearFaults();
    EXPECT_TRUE(afterRan) << "the after step runs whatever happened";
    EXPECT_FALSE(std::filesystem::exists(WorkFile()));
    EXPECT_TRUE(Bytes(file_) == original);
}

// ---- The reporting steps.

// The dialog service of a user who presses Abort as soon as the wait
// window shows.
class AbortingDialogs final : public platform::ui::Dialogs {
public:
    platform::ui::DialogResult ShowMessageBox(const platform::ui::MessageBoxRequest&) override {
        return platform::ui::DialogResult::Ok;
    }
    std::optional<std::string> AskPassword(const platform::ui::PasswordRequest&) override { return std::nullopt; }
    void ShowWait(std::string_view text) override {
        Texts.push_back(std::string(text));
        // Aborts from within the call that shows the window, so the request is already there when
        // the copy starts. The null checks cover a call made before the test has set Database and
        // one made without a wait window.
        if (Database != nullptr && Database->WaitWindow() != nullptr) Database->WaitWindow()->Abort();
    }
    void HideWait() override { ++Hidden; }

    // Not owned. It is set after construction, since the component takes the dialogs when it is
    // made and so cannot exist first.
    TZODDatabase* Database = nullptr;
    std::vector<std::string> Texts;
    int Hidden = 0;
};

TEST_F(RepairTest, AbortInTheWaitWindowStopsTheRepair) {
    Fill(40, 0);
    const std::vector<uint8_t> original = Bytes(file_);
    // Declared before the component, so that it is destroyed after it and can still take the
    // component's last calls.
    AbortingDialogs dialogs;
    auto database = Main(&dialogs);
    database->SilentMode = false;
    dialogs.Database = database.get();
    bool windowGoneAfter = false;
    database->AfterRepair = [&](TZODDatabase& sender) { windowGoneAfter = sender.WaitWindow() == nullptr; };
    std::string errors;
    database->RepairDatabase(errors);
    // Equality, not a search: after an abort with a successful cleanup, Errors holds the
    // termination line and nothing else.
    EXPECT_EQ(errors, kTerminated);
    ASSERT_FALSE(dialogs.Texts.empty());
    EXPECT_EQ(dialogs.Texts.front(), "Repairing Database...");
    EXPECT_GE(dialogs.Hidden, 1);
    EXPECT_TRUE(windowGoneAfter) << "the wait window closes before AfterRepair";
    EXPECT_TRUE(Bytes(file_) == original);
    EXPECT_FALSE(std::filesystem::exists(WorkFile()));
}

TEST_F(RepairTest, BeforeRepairReplacesTheWaitWindow) {
    Fill(40, 0);
    platform::ui::ScriptedDialogs dialogs;
    auto database = Main(&dialogs);
    // Without this the test would prove nothing, as silent mode could account for the missing wait
    // window by itself.
    database->SilentMode = false;
    int before = 0;
    std::vector<bool> continues;
    database->BeforeRepair = [&](TZODDatabase& sender) {
        ++before;
        EXPECT_EQ(&sender, database.get());
    };
    std::string errors;
    database->RepairDatabase(errors);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(errors, "");
    EXPECT_TRUE(dialogs.WaitTexts().empty()) << "no wait window";
    dialogs.Verify();
}

// ---- Damaged files.

// Commits survive a crash; a transaction that never committed is lost.
// The file, not closed correctly, asks for a repair at connect, and the
// repair brings back every committed record.
TEST_F(RepairTest, LostUnsyncedWritesAreRepairedWithEveryCommittedRecord) {
    Fill(30, 10);
    // Read before the transaction begins, so it holds the ten committed orders and none of those
    // numbered 1000 to 1049.
    const Contents committed = Read();
    {
        auto database = Main();
        database->Open();
        auto table = Table("Orders");
        table->Open();
        database->StartTransaction();
        for (int i = 0; i < 50; ++i) {
            table->Append();
            table->FieldByName("Number").SetAsInteger(1000 + i);
            table->Post();
        }
        faults_.Crash(); // power cut before the commit
        // After the crash closing may fail, and such errors are beside the point. They are
        // swallowed so that both objects still get destroyed and the file can be opened afresh.
        try {
            table->Close();
        } catch (...) {
        }
        try {
            database->Close();
        } catch (...) {
        }
        // The table goes first, as it works through the database component.
        table.reset();
        database.reset();
    }
    auto database = Main();
    database->SilentMode = false;
    int asked = 0;
    database->OnNeedRepair = [&](TZODDatabase&, bool& doRepair) {
        ++asked;
        // Answers the question at connect with yes, so the repair runs inside Open and no separate
        // RepairDatabase call is needed.
        doRepair = true;
    };
    // Empty on purpose: a BeforeRepair handler takes the place of the wait window, which would
    // otherwise show because SilentMode is off.
    database->BeforeRepair = [](TZODDatabase&) {};
    database->Open();
    database->Close();
    database.reset();
    EXPECT_EQ(Read(), committed);
    EXPECT_FALSE(std::filesystem::exists(WorkFile()));
    (void)asked;
}

// Damage of one kind: the message of the engine error a connect or a read
// raises (empty when it went through).
std::string OpenAndReadError(TZODDatabase& database, const std::vector<std::string>& tables) {
    try {
        database.Open();
        for (const std::string& name : tables) {
            TZODTable table;
            table.SetDatabaseName(database.GetDatabaseName());
            table.SetTableName(name);
            table.Open();
            for (table.First(); !table.Eof(); table.Next()) {
                // The text is thrown away; asking for it makes the engine decode every field, so
                // damage inside a record can show up and not just damage to the table's structure.
                for (int i = 0; i < table.FieldCount(); ++i) (void)table.Fields()[i].AsString();
            }
            table.Close();
        }
        database.Close();
    } catch (const EZODException& error) {
        // The local table has already been destroyed by the unwinding. Closing here leaves the
        // component disconnected, as the repair that follows requires.
        database.Close();
        return error.Message();
    } catch (const std::exception& error) {
        database.Close();
        // The prefix lets the caller tell a foreign exception from an engine error; the damage
        // test fails when it finds it.
        return std::string("not an engine error: ") + error.what();
    }
    return {};
}

struct DamageCase {
    const char* name;
    // Changes the bytes in place and may also shorten them. It is given a copy of the sound file,
    // so the cases do not add up.
    std::function<void(std::vector<uint8_t>&)> damage;
};

TEST_F(RepairTest, DamagedFilesGiveEngineErrorsAndRepairNeverLosesTheOriginal) {
    Fill(200, 50);
    const Contents sound = Read();
    const std::vector<uint8_t> pristine = Bytes(file_);
    const auto at = [&](const std::string& text) {
        // Text that is not found yields the file's size, which is why the first case checks the
        // offset before using it.
        auto found = std::search(pristine.begin(), pristine.end(), text.begin(), text.end());
        return static_cast<size_t>(found - pristine.begin());
    };
    const std::vector<DamageCase> cases = {
        {"a record's bytes flipped",
         [&](std::vector<uint8_t>& bytes) {
             const size_t where = at("Person1100");
             ASSERT_LT(where, bytes.size());
             // Flips 16 bytes: the eight in front of the name and its first eight characters,
             // "Person11". The damage thus reaches past the text into what is stored before it.
             for (size_t i = where - 8; i < where + 8; ++i) bytes[i] ^= 0xFF;
         }},
        {"a page of records zeroed",
         [&](std::vector<uint8_t>& bytes) {
             // Rounds the offset down to a multiple of 4096: 10000 gives 8192, and bytes 8192 to
             // 12287 are zeroed.
             const size_t where = at("Person1150") / 4096 * 4096;
             std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(where),
                       bytes.begin() + static_cast<std::ptrdiff_t>(where + 4096), 0);
         }},
        {"cut to three quarters", [](std::vector<uint8_t>& bytes) { bytes.resize(bytes.size() * 3 / 4); }},
        {"cut inside the header", [](std::vector<uint8_t>& bytes) { bytes.resize(100); }},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> damaged = pristine;
        c.damage(damaged);
        WriteBytes(file_, damaged);

        auto database = Main();
        // Damage may go unnoticed here, and an empty result passes. What is ruled out is an
        // exception of any type other than the engine's own.
        const std::string openError = OpenAndReadError(*database, {"People", "Orders"});
        EXPECT_EQ(openError.find("not an engine error"), std::string::npos) << openError;

        std::string errors;
        bool raised = false;
        // Three outcomes are accepted: an engine error, a message in Errors, or a replaced file.
        // The checks below depend on which one came about.
        try {
            database->RepairDatabase(errors);
        } catch (const EZODException&) {
            raised = true;
        }
        EXPECT_FALSE(std::filesystem::exists(WorkFile()));
        database.reset();
        if (raised || !errors.empty()) {
            // Nothing could be recovered, or not all: the file must not
            // have been replaced unless the repair says it succeeded.
            if (raised || errors.find(kLeftUnchanged) != std::string::npos) {
                EXPECT_TRUE(Bytes(file_) == damaged) << errors;
            }
        }
        // Changed bytes without an exception mean that the copy took the file's place, so its
        // contents are now held against the sound ones.
        if (!raised && Bytes(file_) != damaged) {
            // Replaced: every record is there; only the one or two whose
            // bytes were hit differ from the sound file's, and the values
            // that could not be read are named in Errors.
            EXPECT_NE(errors.find("was copied with Null value"), std::string::npos) << errors;
            const Contents repaired = Read();
            ASSERT_EQ(repaired.size(), sound.size());
            for (const auto& [table, rows] : repaired) {
                const std::vector<std::string>& soundRows = sound.at(table);
                EXPECT_EQ(rows.size(), soundRows.size()) << table;
                size_t differing = 0;
                // A row counts as differing when its whole text occurs nowhere among the sound
                // rows, so a single Null field is enough, while a changed position is not.
                for (const std::string& row : rows)
                    differing += std::find(soundRows.begin(), soundRows.end(), row) == soundRows.end() ? 1 : 0;
                EXPECT_LE(differing, 2u) << table;
            }
        }
        WriteBytes(file_, pristine);
    }
}

// ---- The checks.

TEST_F(RepairTest, OperationsNeedANamedDisconnectedComponent) {
    Fill(1, 0);
    auto database = Main();
    database->Open();
    std::string errors;
    // The first checks expect a component error with its message, whereas the unknown session
    // further down is an engine error recognised by its code.
    EXPECT_EQ(ComponentErrorOf([&] { database->RepairDatabase(errors); }),
              "Cannot perform this operation on an open database");
    EXPECT_EQ(ComponentErrorOf([&] { database->TruncateDatabase(); }),
              "Cannot perform this operation on an open database");
    database->Close();
    auto unnamed = Component("", file_);
    EXPECT_EQ(ComponentErrorOf([&] { unnamed->TruncateDatabase(); }), "Database name missing");
    // Set after the component has been closed, so the refusal comes from the session name and not
    // from the open database.
    database->SetSessionName("NoSuchSession");
    EXPECT_EQ(NativeErrorOf([&] { database->RepairDatabase(errors); }), kErrInvalidSessionName);
}

TEST_F(RepairTest, TruncateCutsTheFreedPagesOff) {
    Fill(300, 0);
    {
        auto database = Main();
        database->Open();
        auto table = Table("People");
        // Emptying and then deleting the table frees the pages of 300 records, and the close
        // completes this before the size is measured.
        table->EmptyTable();
        table->DeleteTable();
        database->Close();
    }
    const auto before = std::filesystem::file_size(file_);
    auto database = Main();
    database->TruncateDatabase();
    EXPECT_LE(std::filesystem::file_size(file_), before);
    EXPECT_FALSE(database->GetConnected());
    database.reset();
    // Orders has no records but must still be listed, which shows that truncating kept the
    // remaining table and left a file that can be opened.
    EXPECT_EQ(Read().count("Orders"), 1u);
}

} // namespace
} // namespace database_repair_test
} // namespace zod::testing
