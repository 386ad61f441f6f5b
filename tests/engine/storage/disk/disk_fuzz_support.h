// What the disk engine's fuzz harnesses share (database_file_fuzz_harness.h,
// commit_journal_fuzz_harness.h, first_writes_fuzz_harness.h): the database
// file they work on in a memory file system, an open database in one
// session (single-user or multi-user), the walk that lists the tables and reads every table
// along the record order and every index with its BLOB values, the writes
// a session makes first, and the small databases the engine's own writers
// make as seeds.
//
// Every walk and write is bounded (tables, steps, BLOB bytes), so that a
// damaged but finite structure cannot make a run take long; what is left
// unbounded is the engine's own work on one step. Engine errors
// (EZODException) and file errors (platform::EInOutError) are results;
// any other exception is reported as a problem.
// Not thread-safe: one run at a time.
#pragma once

#include "engine/foundation/compression/compression_dispatch.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/storage/disk/disk_database_data.h"
#include "engine/storage/disk/disk_table_data.h"
#include "engine/storage/metadata/record_fields.h"
#include "engine/storage/table/table_blob_stream.h"
#include "platform/clock/clock.h"
#include "platform/files/file_errors.h"
#include "platform/files/memory_file_system.h"
#include "tests/engine/storage/disk/disk_fixture.h"
#include "tests/support/fuzz_input.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zod::testing {

namespace disk_fuzz {

inline const std::string kDatabasePath = "/fuzz/quillory.zdb";
// Encrypted seeds use this password; every run opens with it (a plain file
// ignores it).
inline const TZODPassword kPassword{"Fuzz-2024", 4};
// Small pages keep the seeds small; the walks are bounded by these.
constexpr int32_t kSeedPageSize = 512;
constexpr int32_t kSeedMaxConnections = 4;
constexpr size_t kMaxTables = 6;
constexpr int kMaxSteps = 120;
constexpr int64_t kMaxBLOBBytes = 256 * 1024;

// Replaces the file `path` of `files` by `bytes`.
inline void PutFile(platform::MemoryFileSystem& files, const std::string& path, std::span<const uint8_t> bytes) {
    std::unique_ptr<platform::File> file = files.Create(path);
    if (!bytes.empty()) file->WriteAt(bytes.data(), static_cast<int32_t>(bytes.size()), 0);
    file->Close();
}

// The size of the file `path` of `files`.
inline int64_t FileSize(platform::MemoryFileSystem& files, const std::string& path) {
    std::unique_ptr<platform::File> file = files.Open(path, platform::FileAccess::Read, platform::FileShare::ReadWrite);
    const int64_t size = file->GetSize();
    file->Close();
    return size;
}

// Runs `work`; "" when it ended normally or with an engine or file error,
// else what else came out of it.
inline std::string Guard(const std::function<void()>& work) {
    try {
        work();
    } catch (const EZODException&) {
    } catch (const platform::EInOutError&) {
    } catch (const std::exception& e) {
        return std::string("unexpected exception: ") + e.what();
    } catch (...) {
        return "unexpected exception of an unknown type";
    }
    return {};
}

// One process's database on the file, with a manual clock (lock waits cost
// nothing) and one session, single-user unless asked otherwise,
// registered by Connect and unregistered when the object goes.
class FuzzDatabase {
public:
    FuzzDatabase(platform::FileSystem& files, const std::string& path, bool readOnly = false, bool multiUser = false)
        : database_(path, files, clock_), session_(multiUser, false) {
        database_.Password = kPassword;
        database_.ReadOnly = readOnly;
    }
    ~FuzzDatabase() {
        try {
            if (connected_) database_.UnregisterSession(session_);
        } catch (const EZODException&) {
        } catch (const platform::EInOutError&) {
        }
    }
    FuzzDatabase(const FuzzDatabase&) = delete;
    FuzzDatabase& operator=(const FuzzDatabase&) = delete;

    void Connect() {
        database_.RegisterSession(session_);
        connected_ = true;
    }
    TZODDiskDatabaseData& Database() { return database_; }
    DiskSession& Session() { return session_; }

private:
    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_{clock_};
    TZODDiskDatabaseData database_;
    DiskSession session_;
    bool connected_ = false;
};

inline bool IsBLOBField(const TZODFieldDef& def) { return IsBlobBaseType(def.BaseType); }

// Reads the current record's fields, BLOB values through their streams (at
// most kMaxBLOBBytes of each).
inline void ReadRecord(DiskCursor& cursor) {
    for (int32_t fieldNo = 0; fieldNo < cursor.FieldDefs.Count(); ++fieldNo) {
        if (!IsBLOBField(cursor.FieldDefs.GetFieldDef(fieldNo))) {
            TZODVariant value;
            cursor.GetFieldValue(value, fieldNo, true);
            continue;
        }
        if (IsFieldNull(cursor.RecordBuffer, fieldNo)) continue;
        std::unique_ptr<TZODTableBLOBStream> stream = cursor.TableData->OpenBLOB(cursor, false, bmRead, fieldNo);
        std::vector<uint8_t> chunk(4096);
        const int64_t size = std::min(stream->GetSize(), kMaxBLOBBytes);
        for (int64_t done = 0; done < size;) {
            const int32_t got = stream->Read(chunk.data(), static_cast<int32_t>(std::min<int64_t>(4096, size - done)));
            if (got <= 0) break;
            done += got;
        }
    }
}

// Walks the table along the record order and every index, both ways, reading
// each record; every walk fails on its own.
inline std::string ReadTable(DiskCursor& cursor) {
    std::vector<std::string> orders = {""};
    for (int32_t i = 0; i < cursor.IndexDefs.Count(); ++i) orders.push_back(cursor.IndexDefs.GetItem(i).Name);
    std::string problem = Guard([&] { (void)cursor.TableData->InternalGetRecordCount(cursor); });
    for (const std::string& order : orders) {
        for (const uint8_t mode : {gmNext, gmPrior}) {
            if (!problem.empty()) return problem;
            problem = Guard([&] {
                cursor.UseIndex(order);
                if (mode == gmNext) cursor.SetToBegin(); else cursor.SetToEnd();
                for (int step = 0; step < kMaxSteps && cursor.Step(mode) == grOK; ++step) ReadRecord(cursor);
            });
        }
    }
    return problem;
}

// Closes the cursor; one whose close failed counts as closed (its
// destructor must not try again).
inline std::string CloseCursor(DiskCursor& cursor) {
    const std::string problem = Guard([&] { cursor.Close(); });
    cursor.Opened = false;
    return problem;
}

// Opens every table the table list names (at most kMaxTables) and reads it.
inline std::string ReadEverything(FuzzDatabase& db) {
    TZODStringList tables;
    std::string problem = Guard([&] { db.Database().GetTablesList(tables); });
    for (size_t i = 0; i < tables.size() && i < kMaxTables && problem.empty(); ++i) {
        DiskCursor cursor(db.Database(), db.Session(), tables[i]);
        problem = Guard([&] { cursor.Open(); });
        if (problem.empty() && cursor.Opened) problem = ReadTable(cursor);
        if (problem.empty()) problem = CloseCursor(cursor);
    }
    return problem;
}

// Fills the record buffer's fields from `seed`: a number as text for
// ordinary fields, a few hundred bytes through the stream for BLOB fields;
// a field that refuses the value (a type it does not convert from) keeps
// what it held.
inline void FillRecord(DiskCursor& cursor, bool newRecord, int seed) {
    for (int32_t fieldNo = 0; fieldNo < cursor.FieldDefs.Count(); ++fieldNo) {
        const TZODFieldDef& def = cursor.FieldDefs.GetFieldDef(fieldNo);
        try {
            if (IsBLOBField(def)) {
                std::unique_ptr<TZODTableBLOBStream> stream =
                    cursor.TableData->OpenBLOB(cursor, newRecord, bmWrite, fieldNo);
                const std::string text(static_cast<size_t>(600 + seed * 37), static_cast<char>('a' + seed % 26));
                stream->Write(text.data(), static_cast<int32_t>(text.size()));
                cursor.TableData->CloseBLOB(cursor, fieldNo, *stream);
            } else {
                TZODVariant value;
                value.SetAsString(std::to_string(10 + seed));
                cursor.Set(fieldNo, value);
            }
        } catch (const EZODException&) {
        }
    }
}

// The first writes of a session on the first tables: an insert, an update
// of the first record and a delete of the last, in one transaction that is
// committed (or rolled back when the commit fails).
inline std::string WriteFirstChanges(FuzzDatabase& db) {
    TZODStringList tables;
    std::string problem = Guard([&] { db.Database().GetTablesList(tables); });
    for (size_t i = 0; i < tables.size() && i < 2 && problem.empty(); ++i) {
        DiskCursor cursor(db.Database(), db.Session(), tables[i]);
        problem = Guard([&] { cursor.Open(); });
        if (!problem.empty()) break;
        if (!cursor.Opened) continue;
        db.Session().StartTransaction();
        problem = Guard([&] {
            cursor.Prepare();
            FillRecord(cursor, true, static_cast<int>(i));
            cursor.Insert();
        });
        if (problem.empty()) problem = Guard([&] {
            cursor.UseIndex("");
            cursor.SetToBegin();
            if (cursor.Step(gmNext) == grOK) cursor.Update([&] { FillRecord(cursor, false, 5); });
        });
        if (problem.empty()) problem = Guard([&] {
            cursor.UseIndex("");
            cursor.SetToEnd();
            if (cursor.Step(gmPrior) == grOK) cursor.Delete();
        });
        if (problem.empty()) problem = CloseCursor(cursor);
        bool committed = false;
        if (problem.empty()) problem = Guard([&] {
            db.Session().Commit(true);
            committed = true;
        });
        if (problem.empty() && !committed) problem = Guard([&] { db.Session().Rollback(); });
    }
    return problem;
}

// ---- Seeds: small databases made by the engine's own writers.

// The Filers table of disk_fixture.h, and a table of returns whose scans are
// BLOBs stored compressed.
inline void AddSeedTables(DiskProcess& process, DiskSession& session, bool withReturns) {
    process.CreateFilers(session, "Filers");
    if (!withReturns) return;
    TZODFieldDefs fields;
    AddField(fields, "ID", adtAutoInc);
    AddField(fields, "Form", adtString, 8);
    AddField(fields, "Year", adtSmallInt);
    AddField(fields, "Filed", adtDate);
    AddField(fields, "Scan", adtBlob);
    fields.GetFieldDef(4).BlobCompressionAlgorithm = caZlib;
    fields.GetFieldDef(4).BlobCompressionMode = 6;
    TZODIndexDefs indexes;
    TZODIndexDef& primary = indexes.AddIndexDef();
    primary.Name = "PK";
    primary.Primary = true;
    primary.Columns.emplace_back().FieldName = "ID";
    TZODIndexDef& byForm = indexes.AddIndexDef();
    byForm.Name = "ByFormYear";
    byForm.Columns.emplace_back().FieldName = "Form";
    byForm.Columns.emplace_back().FieldName = "Year";
    TZODConstraintDefs constraints;
    process.Create(session, "Returns", fields, indexes, constraints);
}

inline void InsertSeedRecords(DiskProcess& process, DiskSession& session, const std::string& table, int count,
                              int blobEvery) {
    DiskCursor& cursor = process.Open(session, table);
    for (int i = 0; i < count; ++i) {
        cursor.Prepare();
        for (int32_t fieldNo = 0; fieldNo < cursor.FieldDefs.Count(); ++fieldNo) {
            const TZODFieldDef& def = cursor.FieldDefs.GetFieldDef(fieldNo);
            if (def.AdvancedType == adtAutoInc) continue;
            if (IsBLOBField(def)) {
                if (blobEvery == 0 || i % blobEvery != 0) continue;
                std::unique_ptr<TZODTableBLOBStream> stream =
                    cursor.TableData->OpenBLOB(cursor, true, bmWrite, fieldNo);
                std::string text;
                for (int k = 0; text.size() < static_cast<size_t>(300 + i * 150); ++k)
                    text += "line " + std::to_string(k) + " of record " + std::to_string(i) + "; ";
                stream->Write(text.data(), static_cast<int32_t>(text.size()));
                cursor.TableData->CloseBLOB(cursor, fieldNo, *stream);
                continue;
            }
            TZODVariant value;
            if (def.AdvancedType == adtDate) value.SetAsDate(738000 + i);
            else if (def.AdvancedType == adtString) value.SetAsString("N" + std::to_string((i * 7) % 23));
            else value.SetAsInteger(2000 + i);
            cursor.Set(fieldNo, value);
        }
        cursor.Insert();
    }
    process.Drop(cursor);
}

// Makes a database file through the engine in `files` at `path`: no tables,
// or the seed tables with records (and some deleted again), plain or
// encrypted.
struct SeedShape {
    bool tables = true;
    bool withReturns = false;
    int records = 4;
    bool deleteSome = false;
    bool encrypted = false;
};

inline void MakeSeedDatabase(platform::MemoryFileSystem& files, const std::string& path, const SeedShape& shape) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    {
        TZODDiskDatabaseData creator(path, files, clock);
        creator.PageSize = kSeedPageSize;
        creator.MaxConnections = kSeedMaxConnections;
        if (shape.encrypted) creator.Password = kPassword;
        creator.CreateDatabase();
    }
    if (!shape.tables) return;
    DiskProcess process(files, path, clock);
    process.Database().Password = kPassword;
    DiskSession& session = process.Connect(false);
    AddSeedTables(process, session, shape.withReturns);
    InsertSeedRecords(process, session, "Filers", shape.records, 2);
    if (shape.withReturns) InsertSeedRecords(process, session, "Returns", shape.records * 2, 3);
    if (shape.deleteSome) {
        DiskCursor& cursor = process.Open(session, "Filers");
        cursor.SetToBegin();
        for (int i = 0; cursor.Step(gmNext) == grOK; ++i)
            if (i % 2 == 0) cursor.Delete();
        process.Drop(cursor);
    }
}

inline std::vector<SeedShape> SeedShapes() {
    return {
        {.tables = false},
        {.records = 4},
        {.withReturns = true, .records = 12},
        {.records = 16, .deleteSome = true},
        {.records = 3, .encrypted = true},
    };
}

inline FuzzInput SeedDatabase(const SeedShape& shape) {
    platform::MemoryFileSystem files;
    MakeSeedDatabase(files, kDatabasePath, shape);
    return files.Contents(kDatabasePath);
}

} // namespace disk_fuzz

} // namespace zod::testing
