// Disk tables keep their storage (files, managers, definitions) after the
// last cursor closes. These tests change a table's structure between two
// opens of another connection (a second process: its own database object on
// the file; or a second session of the same process) and of the same
// connection, and check that the next open sees the table as the file holds
// it: the right fields, indexes and records, or the table gone.
#include "tests/engine/storage/disk/disk_fixture.h"

#include "engine/storage/disk/disk_table_errors.h"
#include "tests/support/engine_error.h"

#include <functional>
#include <string>
#include <vector>

namespace zod::testing {
namespace disk_table_kept_storage_test {
namespace {

// Where the structure change comes from.
// SingleUser: the reader's own session, the process holding the file
// single-user.
enum class Changer { OtherProcess, OtherSession, SameSession, SingleUser };

std::string ChangerName(Changer changer) {
    switch (changer) {
    case Changer::OtherProcess:
        return "other process";
    case Changer::OtherSession:
        return "other session";
    case Changer::SameSession:
        return "same session";
    case Changer::SingleUser:
        return "single-user";
    }
    return "?";
}

std::vector<std::string> FieldNames(const TZODCursor& cursor) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < cursor.FieldDefs.Count(); ++i) names.push_back(cursor.FieldDefs.GetFieldDef(i).Name);
    return names;
}

std::vector<std::string> IndexNames(const TZODCursor& cursor) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < cursor.IndexDefs.Count(); ++i) names.push_back(cursor.IndexDefs.GetItem(i).Name);
    return names;
}

const std::vector<std::string> kFilerFieldNames{"ID", "Name", "Amount", "Notes"};

// What the reader expects after a change.
struct Expected {
    std::vector<std::string> Fields; // empty: the open fails with 30396
    std::vector<std::string> Indexes;
    std::vector<std::string> Names;
};

struct ChangeCase {
    const char* Name;
    std::function<void(DiskProcess&, DiskSession&)> Change;
    Expected After;
};

class DiskKeptStorage : public DiskTest {
protected:
    // The reader's process, and the changer's (the reader's own for a
    // session of the same process).
    std::unique_ptr<DiskProcess> readerProcess_;
    std::unique_ptr<DiskProcess> otherProcess_;
    DiskSession* reader_ = nullptr;
    DiskSession* changer_ = nullptr;

    void Connect(Changer changer) {
        CreateDatabase();
        readerProcess_ = NewProcess();
        reader_ = &readerProcess_->Connect(changer != Changer::SingleUser);
        if (changer == Changer::OtherProcess) {
            otherProcess_ = NewProcess();
            changer_ = &otherProcess_->Connect(true);
        } else if (changer == Changer::OtherSession) {
            changer_ = &readerProcess_->Connect(true);
        } else {
            changer_ = reader_;
        }
    }
    DiskProcess& ChangerProcess() { return otherProcess_ ? *otherProcess_ : *readerProcess_; }

    // Opens `table` for `session` of `process`, runs `work` on the cursor
    // and closes it again; with `park` the table object is then handed to
    // the database as the access layer's cursor does.
    static void WithCursor(DiskProcess& process, DiskSession& session, const std::string& table,
                           const std::function<void(DiskCursor&)>& work, bool park = false) {
        DiskCursor& cursor = process.Open(session, table);
        TZODTableData* data = cursor.TableData;
        work(cursor);
        process.Drop(cursor);
        if (park) static_cast<TZODDiskTableData*>(data)->FreeIfUnused();
    }

    // Creates `table` with the given fields (the first an autoincrement
    // key) and the PK index, and inserts a record per name (text fields get
    // the name).
    static void CreateTable(DiskProcess& process, DiskSession& session, const std::string& table,
                            const std::vector<std::pair<std::string, uint8_t>>& fields,
                            const std::vector<std::string>& names) {
        TZODFieldDefs fieldDefs;
        for (const auto& [name, type] : fields) AddField(fieldDefs, name.c_str(), type, type == adtString ? 20 : 0);
        TZODIndexDefs indexes;
        TZODIndexDef& primary = indexes.AddIndexDef();
        primary.Name = "PK";
        primary.Primary = true;
        primary.Columns.emplace_back().FieldName = fields.front().first;
        TZODConstraintDefs constraints;
        process.Create(session, table, fieldDefs, indexes, constraints);
        WithCursor(process, session, table, [&](DiskCursor& cursor) {
            for (const std::string& name : names) {
                cursor.Prepare();
                for (int32_t i = 1; i < static_cast<int32_t>(fields.size()); ++i)
                    if (fields[static_cast<size_t>(i)].second == adtString) cursor.Set(i, Text(name));
                ASSERT_TRUE(cursor.Insert());
            }
        });
    }

    static void DropTable(DiskProcess& process, DiskSession& session, const std::string& table) {
        DiskCursor& deleter = process.NewCursor(session, table);
        process.Database().GetTableData(deleter)->DeleteTable(&deleter, false);
        process.Drop(deleter);
    }

    // The names (field 1) of the table's records, in record order.
    std::vector<std::string> ReadNames(DiskProcess& process, DiskSession& session, const std::string& table,
                                       bool park = false) {
        std::vector<std::string> names;
        WithCursor(process, session, table, [&](DiskCursor& cursor) { names = Names(cursor); }, park);
        return names;
    }

    // Every structure change the reader must notice, and what it then
    // sees.
    static std::vector<ChangeCase> StructureChanges();
};

std::vector<ChangeCase> DiskKeptStorage::StructureChanges() {
    const auto filerFieldsPlus = [](const char* extra) {
        std::vector<std::pair<std::string, uint8_t>> fields{
            {"ID", adtAutoInc}, {"Name", adtString}, {"Amount", adtInteger}, {"Notes", adtMemo}};
        if (extra != nullptr) fields.emplace_back(extra, adtString);
        return fields;
    };
    return {
        {"nothing but a record",
         [](DiskProcess& process, DiskSession& session) {
             DiskCursor& cursor = process.Open(session, "T");
             Insert(cursor, "C", 3);
             process.Drop(cursor);
         },
         {kFilerFieldNames, {"PK", "ByName"}, {"A", "B", "C"}}},
        {"drop",
         [](DiskProcess& process, DiskSession& session) { DropTable(process, session, "T"); },
         {{}, {}, {}}},
        {"re-create with other columns",
         [](DiskProcess& process, DiskSession& session) {
             DropTable(process, session, "T");
             CreateTable(process, session, "T", {{"Key", adtAutoInc}, {"Code", adtString}, {"Qty", adtInteger}},
                         {"X"});
         },
         {{"Key", "Code", "Qty"}, {"PK"}, {"X"}}},
        {"column added (table rebuilt)",
         [=](DiskProcess& process, DiskSession& session) {
             DropTable(process, session, "T");
             CreateTable(process, session, "T", filerFieldsPlus("Extra"), {"A", "B", "D"});
         },
         {{"ID", "Name", "Amount", "Notes", "Extra"}, {"PK"}, {"A", "B", "D"}}},
        {"column dropped (table rebuilt)",
         [](DiskProcess& process, DiskSession& session) {
             DropTable(process, session, "T");
             CreateTable(process, session, "T", {{"ID", adtAutoInc}, {"Name", adtString}}, {"B"});
         },
         {{"ID", "Name"}, {"PK"}, {"B"}}},
        {"column renamed",
         [](DiskProcess& process, DiskSession& session) {
             DiskCursor& cursor = process.Open(session, "T");
             cursor.TableData->RenameField("Amount", "Total");
             process.Drop(cursor);
         },
         {{"ID", "Name", "Total", "Notes"}, {"PK", "ByName"}, {"A", "B"}}},
        {"index added",
         [](DiskProcess& process, DiskSession& session) {
             DiskCursor& cursor = process.Open(session, "T");
             TZODIndexDef byAmount;
             byAmount.Name = "ByAmount";
             byAmount.Columns.emplace_back().FieldName = "Amount";
             cursor.TableData->AddIndex(byAmount, &cursor);
             process.Drop(cursor);
         },
         {kFilerFieldNames, {"PK", "ByName", "ByAmount"}, {"A", "B"}}},
        {"index dropped",
         [](DiskProcess& process, DiskSession& session) {
             DiskCursor& cursor = process.Open(session, "T");
             const TZODIndexDefs& indexes = cursor.TableData->IndexManager->IndexDefs;
             cursor.TableData->DeleteIndex(indexes.GetItem(indexes.IndexOfName("ByName")).ObjectID, &cursor);
             process.Drop(cursor);
         },
         {kFilerFieldNames, {"PK"}, {"A", "B"}}},
        {"renamed away",
         [](DiskProcess& process, DiskSession& session) {
             DiskCursor& renamer = process.NewCursor(session, "T");
             process.Database().GetTableData(renamer)->RenameTable("U", &renamer);
             process.Drop(renamer);
         },
         {{}, {}, {}}},
        {"renamed away, another table renamed to the name",
         [](DiskProcess& process, DiskSession& session) {
             CreateTable(process, session, "Other", {{"No", adtAutoInc}, {"Label", adtString}}, {"O1", "O2", "O3"});
             DiskCursor& renamer = process.NewCursor(session, "T");
             process.Database().GetTableData(renamer)->RenameTable("U", &renamer);
             process.Drop(renamer);
             DiskCursor& other = process.NewCursor(session, "Other");
             process.Database().GetTableData(other)->RenameTable("T", &other);
             process.Drop(other);
         },
         {{"No", "Label"}, {"PK"}, {"O1", "O2", "O3"}}},
    };
}

// The reader opens and closes the table (its storage stays), the change
// happens, the reader opens again: it sees the table as changed. Every
// change from another process, another session of the reader's process and
// the reader's own session (multi-user and single-user), with the table object kept by the table and
// parked in the database.
TEST_P(DiskKeptStorage, StructureChangesBetweenOpensAreSeen) {
    for (const Changer changer :
         {Changer::OtherProcess, Changer::OtherSession, Changer::SameSession, Changer::SingleUser}) {
        for (const bool park : {false, true}) {
            for (const ChangeCase& change : StructureChanges()) {
                SCOPED_TRACE(ChangerName(changer) + (park ? ", parked: " : ", kept: ") + change.Name);
                Connect(changer);
                readerProcess_->CreateFilers(*reader_, "T");
                WithCursor(*readerProcess_, *reader_, "T", [&](DiskCursor& cursor) {
                    Insert(cursor, "A", 1);
                    Insert(cursor, "B", 2);
                });
                EXPECT_EQ(ReadNames(*readerProcess_, *reader_, "T", park), (std::vector<std::string>{"A", "B"}));
                // The storage outlived the cursor (so that the change below
                // meets kept storage).
                if (park) {
                    EXPECT_EQ(readerProcess_->Database().ParkedTableCount(), 1U);
                } else {
                    ASSERT_EQ(readerProcess_->Database().TableDatas.size(), 1U);
                    EXPECT_TRUE(static_cast<TZODDiskTableData&>(*readerProcess_->Database().TableDatas.front())
                                    .KeptStorageCurrent());
                }

                change.Change(ChangerProcess(), *changer_);

                if (change.After.Fields.empty()) {
                    EXPECT_EQ(EngineErrorCode([&] { readerProcess_->Open(*reader_, "T"); }), 30396);
                } else {
                    // Twice: the storage read anew is kept in turn.
                    for (int round = 0; round < 2; ++round) {
                        WithCursor(
                            *readerProcess_, *reader_, "T",
                            [&](DiskCursor& cursor) {
                                EXPECT_EQ(FieldNames(cursor), change.After.Fields);
                                EXPECT_EQ(IndexNames(cursor), change.After.Indexes);
                                EXPECT_EQ(Names(cursor), change.After.Names);
                                EXPECT_EQ(RecordCount(cursor), static_cast<int64_t>(change.After.Names.size()));
                            },
                            park);
                    }
                }
                otherProcess_.reset();
                readerProcess_.reset();
            }
        }
    }
}

// A table renamed away by another process is found under its new name by
// the reader, with its records; the old name is gone.
TEST_P(DiskKeptStorage, TableRenamedByAnotherProcessIsFoundUnderItsNewName) {
    Connect(Changer::OtherProcess);
    readerProcess_->CreateFilers(*reader_, "T");
    WithCursor(*readerProcess_, *reader_, "T", [&](DiskCursor& cursor) { Insert(cursor, "A", 1); });
    EXPECT_EQ(ReadNames(*readerProcess_, *reader_, "T"), std::vector<std::string>{"A"});
    DiskCursor& renamer = otherProcess_->NewCursor(*changer_, "T");
    otherProcess_->Database().GetTableData(renamer)->RenameTable("U", &renamer);
    otherProcess_->Drop(renamer);
    EXPECT_EQ(EngineErrorCode([&] { readerProcess_->Open(*reader_, "T"); }), 30396);
    EXPECT_EQ(ReadNames(*readerProcess_, *reader_, "U"), std::vector<std::string>{"A"});
}

// Changes of the reader's own session that a rollback or a failed step
// undoes leave no trace in the storage kept for the next open.
TEST_P(DiskKeptStorage, RolledBackChangesAreNotKept) {
    for (const bool multiUser : {true, false}) {
        SCOPED_TRACE(multiUser ? "multi-user" : "single-user");
        CreateDatabase();
        std::unique_ptr<DiskProcess> process = NewProcess();
        DiskSession& session = process->Connect(multiUser);
        process->CreateFilers(session, "T");
        WithCursor(*process, session, "T", [&](DiskCursor& cursor) { Insert(cursor, "A", 1); });

        // An index added inside a transaction that rolls back.
        session.StartTransaction();
        WithCursor(*process, session, "T", [&](DiskCursor& cursor) {
            TZODIndexDef byAmount;
            byAmount.Name = "ByAmount";
            byAmount.Columns.emplace_back().FieldName = "Amount";
            cursor.TableData->AddIndex(byAmount, &cursor);
            Insert(cursor, "B", 2);
            EXPECT_EQ(RecordCount(cursor), 2);
        });
        WithCursor(*process, session, "T", [&](DiskCursor& cursor) {
            EXPECT_EQ(IndexNames(cursor), (std::vector<std::string>{"PK", "ByName", "ByAmount"}));
        });
        session.Rollback();
        WithCursor(*process, session, "T", [&](DiskCursor& cursor) {
            EXPECT_EQ(IndexNames(cursor), (std::vector<std::string>{"PK", "ByName"}));
            EXPECT_EQ(Names(cursor), std::vector<std::string>{"A"});
            EXPECT_EQ(RecordCount(cursor), 1);
            // The autoincrement value drawn by the cancelled insert is not
            // kept either.
            Insert(cursor, "C", 3);
            EXPECT_EQ(IDOf(cursor), 2);
        });

        // Records inserted inside a transaction that rolls back, the
        // table parked in between.
        session.StartTransaction();
        WithCursor(*process, session, "T", [&](DiskCursor& cursor) { Insert(cursor, "D", 4); }, true);
        session.Rollback();
        EXPECT_EQ(ReadNames(*process, session, "T", true), (std::vector<std::string>{"A", "C"}));
        WithCursor(*process, session, "T", [&](DiskCursor& cursor) { EXPECT_EQ(RecordCount(cursor), 2); });
    }
}

// What a cursor asks of the storage that kept storage may not give it: a
// cursor with another BLOB place, a repair, a closed and reopened database,
// an emptied table.
TEST_P(DiskKeptStorage, KeptStorageIsOpenedAnewWhenItDoesNotFit) {
    CreateDatabase();
    std::unique_ptr<DiskProcess> process = NewProcess();
    DiskSession& session = process->Connect(false);
    process->CreateFilers(session, "T");
    WithCursor(*process, session, "T", [&](DiskCursor& cursor) { Insert(cursor, "A", 1, std::string("memo")); });

    {
        DiskCursor& cursor = process->NewCursor(session, "T");
        cursor.NoTempFiles = true;
        cursor.Open();
        EXPECT_TRUE(cursor.TableData->InMemoryBLOBs);
        Find(cursor, "A");
        EXPECT_EQ(ReadNotes(cursor), "memo");
        process->Drop(cursor);
    }
    WithCursor(*process, session, "T", [&](DiskCursor& cursor) {
        EXPECT_FALSE(cursor.TableData->InMemoryBLOBs);
        Find(cursor, "A");
        EXPECT_EQ(ReadNotes(cursor), "memo");
    });
    {
        DiskCursor& cursor = process->NewCursor(session, "T");
        cursor.RepairMode = true;
        cursor.Open();
        EXPECT_EQ(Names(cursor), std::vector<std::string>{"A"});
        process->Drop(cursor);
    }

    // Parked, then the database closes with its last session and opens
    // again: the parked object goes with the file.
    EXPECT_EQ(ReadNames(*process, session, "T", true), std::vector<std::string>{"A"});
    EXPECT_EQ(process->Database().ParkedTableCount(), 1U);
    process->Disconnect(session);
    EXPECT_EQ(process->Database().ParkedTableCount(), 0U);
    DiskSession& again = process->Connect(false);
    EXPECT_EQ(ReadNames(*process, again, "T", true), std::vector<std::string>{"A"});

    DiskCursor& emptier = process->NewCursor(again, "T");
    process->Database().GetTableData(emptier)->EmptyTable(&emptier);
    process->Drop(emptier);
    WithCursor(*process, again, "T", [&](DiskCursor& cursor) {
        EXPECT_EQ(RecordCount(cursor), 0);
        Insert(cursor, "B", 2);
        EXPECT_EQ(IDOf(cursor), 1);
    });
    EXPECT_EQ(ReadNames(*process, again, "T"), std::vector<std::string>{"B"});
}

INSTANTIATE_TEST_SUITE_P(Files, DiskKeptStorage, ::testing::Values(FileSystemKind::Memory, FileSystemKind::Os),
                         FileSystemName);

} // namespace
} // namespace disk_table_kept_storage_test
} // namespace zod::testing
