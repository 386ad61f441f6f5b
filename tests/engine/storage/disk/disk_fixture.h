// Fixture of the disk table and disk database tests: a database file on a
// MemoryFileSystem or in a real temporary folder (OsFileSystem), a manual
// clock so that lock waits cost no time, "processes" (each its own
// TZODDiskDatabaseData on the one file, whose file handles conflict as two
// processes' do), sessions that commit and roll back through their
// database, and cursors that open tables the way the access layer's cursor
// does (the repair option copied into the table, BLOB values released
// before a buffer goes). The "Filers" table has an autoincrement key, a
// name, an amount and a MEMO, a primary index on the key and an index on the
// name.
#pragma once

#include "engine/foundation/types/data_types.h"
#include "engine/storage/disk/disk_database_data.h"
#include "engine/storage/disk/disk_table_data.h"
#include "engine/storage/metadata/record_fields.h"
#include "engine/storage/table/base_session.h"
#include "engine/storage/table/table_blob_stream.h"
#include "platform/clock/clock.h"
#include "platform/files/memory_file_system.h"
#include "platform/files/os_file_system.h"
#include "tests/engine/storage/table/table_fixture.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zod::testing {

enum class FileSystemKind { Memory, Os };

inline std::string FileSystemName(const ::testing::TestParamInfo<FileSystemKind>& info) {
    return info.param == FileSystemKind::Memory ? "MemoryFiles" : "OsFiles";
}

// A session of the access layer as far as the engine uses it.
class DiskSession : public TZODBaseSession {
public:
    DiskSession(bool multiUser, bool exclusive) {
        MultiUser = multiUser;
        Exclusive = exclusive;
    }
    const char* ClassName() const override { return "DiskSession"; }
    void Commit(bool forceFlush) override {
        DatabaseData->Commit(SessionID, forceFlush);
        InTransaction = false;
    }
    void Rollback() override {
        DatabaseData->Rollback(SessionID);
        InTransaction = false;
    }
};

// A cursor of the access layer over a disk table.
class DiskCursor : public FixtureCursor {
public:
    using FixtureCursor::FixtureCursor;
    ~DiskCursor() override { Close(); }

    // Makes (or finds) the table object, hands it the repair option and
    // opens the table.
    void Open() {
        TZODDatabaseLock lock(*DatabaseData);
        DatabaseData->GetTableData(*this)->OpenFlag = RepairMode ? 1 : 0;
        FixtureCursor::Open();
    }
    // Releases the BLOB values the record buffer holds, then disconnects.
    void Close() {
        if (Opened && TableData != nullptr && RecordBuffer != nullptr) TableData->FreeRecordBLOBs(RecordBuffer);
        FixtureCursor::Close();
    }
    void FreeRecordBuffer(uint8_t*& buffer) override {
        if (buffer != nullptr && TableData != nullptr) TableData->FreeRecordBLOBs(buffer);
        TZODCursor::FreeRecordBuffer(buffer);
    }
    TZODDiskTableData& Disk() const { return static_cast<TZODDiskTableData&>(*TableData); }
};

// Field numbers of the Filers table.
enum FilerField : int32_t { fID, fName, fAmount, fNotes };

inline void AddFilerFields(TZODFieldDefs& fields) {
    AddField(fields, "ID", adtAutoInc);
    AddField(fields, "Name", adtString, 20);
    AddField(fields, "Amount", adtInteger);
    AddField(fields, "Notes", adtMemo);
}

inline void AddFilerIndexes(TZODIndexDefs& indexes) {
    TZODIndexDef& primary = indexes.AddIndexDef();
    primary.Name = "PK";
    primary.Primary = true;
    primary.Columns.emplace_back().FieldName = "ID";
    TZODIndexDef& byName = indexes.AddIndexDef();
    byName.Name = "ByName";
    byName.Columns.emplace_back().FieldName = "Name";
}

// One process: its database object on the file, its sessions and cursors.
class DiskProcess {
public:
    DiskProcess(platform::FileSystem& files, const std::string& path, platform::Clock& clock)
        : database_(std::make_unique<TZODDiskDatabaseData>(path, files, clock)) {}
    ~DiskProcess() { End(); }
    DiskProcess(const DiskProcess&) = delete;
    DiskProcess& operator=(const DiskProcess&) = delete;

    TZODDiskDatabaseData& Database() { return *database_; }

    // A new session, registered (its errors pass on; the session is then
    // dropped).
    DiskSession& Connect(bool multiUser, bool exclusive = false) {
        auto session = std::make_unique<DiskSession>(multiUser, exclusive);
        database_->RegisterSession(*session);
        sessions_.push_back(std::move(session));
        return *sessions_.back();
    }
    // Closes the session's cursors and unregisters it (its errors pass
    // on; the session is dropped all the same).
    void Disconnect(DiskSession& session) {
        std::erase_if(cursors_, [&](const auto& cursor) { return cursor->Session == &session; });
        auto it = std::find_if(sessions_.begin(), sessions_.end(), [&](const auto& held) { return held.get() == &session; });
        if (it == sessions_.end()) return;
        std::unique_ptr<DiskSession> gone = std::move(*it);
        sessions_.erase(it);
        database_->UnregisterSession(*gone);
    }
    // A cursor of the session on `table`, not open.
    DiskCursor& NewCursor(DiskSession& session, const std::string& table) {
        cursors_.push_back(std::make_unique<DiskCursor>(*database_, session, table));
        return *cursors_.back();
    }
    DiskCursor& Open(DiskSession& session, const std::string& table, bool exclusive = false) {
        DiskCursor& cursor = NewCursor(session, table);
        cursor.Exclusive = exclusive;
        cursor.Open();
        return cursor;
    }
    void Drop(DiskCursor& cursor) {
        std::erase_if(cursors_, [&](const auto& held) { return held.get() == &cursor; });
    }
    // Creates the Filers table (or another field and index list) as
    // `table`.
    void CreateFilers(DiskSession& session, const std::string& table) {
        TZODFieldDefs fields;
        AddFilerFields(fields);
        TZODIndexDefs indexes;
        AddFilerIndexes(indexes);
        TZODConstraintDefs constraints;
        Create(session, table, fields, indexes, constraints);
    }
    void Create(DiskSession& session, const std::string& table, TZODFieldDefs& fields, TZODIndexDefs& indexes,
                TZODConstraintDefs& constraints) {
        DiskCursor& cursor = NewCursor(session, table);
        try {
            cursor.Create(fields, indexes, constraints);
        } catch (...) {
            Drop(cursor);
            throw;
        }
        Drop(cursor);
    }
    // Closes every cursor and unregisters every session, as a process
    // that ends.
    void End() {
        cursors_.clear();
        while (!sessions_.empty()) {
            try {
                database_->UnregisterSession(*sessions_.back());
            } catch (...) {
                ADD_FAILURE() << "UnregisterSession raised";
            }
            sessions_.pop_back();
        }
    }

private:
    std::unique_ptr<TZODDiskDatabaseData> database_;
    std::vector<std::unique_ptr<DiskSession>> sessions_;
    std::vector<std::unique_ptr<DiskCursor>> cursors_;
};

class DiskTest : public ::testing::TestWithParam<FileSystemKind> {
protected:
    DiskTest() {
        if (GetParam() == FileSystemKind::Memory) {
            files_ = std::make_unique<platform::MemoryFileSystem>();
            path_ = "/db/quillory.zdb";
        } else {
            files_ = std::make_unique<platform::OsFileSystem>();
            path_ = dir_.File("quillory.zdb");
        }
    }

    platform::FileSystem& Files() { return *files_; }
    const std::string& Path() const { return path_; }
    platform::ManualClock& Clock() { return clock_; }

    // Creates the database file.
    void CreateDatabase(int32_t maxConnections = 8) {
        TZODDiskDatabaseData database(path_, *files_, clock_);
        database.MaxConnections = maxConnections;
        database.CreateDatabase();
    }
    std::unique_ptr<DiskProcess> NewProcess() { return std::make_unique<DiskProcess>(*files_, path_, clock_); }

    // ---- Records of the Filers table.

    static void Insert(DiskCursor& cursor, const std::string& name, int32_t amount,
                       const std::optional<std::string>& notes = std::nullopt) {
        cursor.Prepare();
        cursor.Set(fName, Text(name));
        TZODVariant value;
        value.SetAsInteger(amount);
        cursor.Set(fAmount, value);
        if (notes) WriteNotes(cursor, *notes);
        ASSERT_TRUE(cursor.Insert());
    }
    static TZODVariant Text(const std::string& text) {
        TZODVariant value;
        value.SetAsString(text);
        return value;
    }
    static std::string NameOf(DiskCursor& cursor) {
        TZODVariant value;
        cursor.GetFieldValue(value, fName, true);
        return value.GetAsString();
    }
    static int64_t IDOf(DiskCursor& cursor) {
        TZODVariant value;
        cursor.GetFieldValue(value, fID, true);
        return value.GetAsLargeInt();
    }
    static int32_t AmountOf(DiskCursor& cursor) {
        TZODVariant value;
        cursor.GetFieldValue(value, fAmount, true);
        return value.GetAsInteger();
    }
    // The names of the records in the cursor's order.
    static std::vector<std::string> Names(DiskCursor& cursor) {
        std::vector<std::string> names;
        cursor.SetToBegin();
        while (cursor.Step(gmNext) == grOK) names.push_back(NameOf(cursor));
        return names;
    }
    static std::vector<int64_t> IDs(DiskCursor& cursor) {
        std::vector<int64_t> ids;
        cursor.SetToBegin();
        while (cursor.Step(gmNext) == grOK) ids.push_back(IDOf(cursor));
        return ids;
    }
    static void Find(DiskCursor& cursor, const std::string& name) {
        cursor.SetToBegin();
        while (cursor.Step(gmNext) == grOK)
            if (NameOf(cursor) == name) return;
        ADD_FAILURE() << "no record named " << name;
    }
    static void WriteNotes(DiskCursor& cursor, const std::string& text) {
        std::unique_ptr<TZODTableBLOBStream> stream = cursor.TableData->OpenBLOB(cursor, true, bmWrite, fNotes);
        if (!text.empty()) {
            ASSERT_EQ(stream->Write(text.data(), static_cast<int32_t>(text.size())),
                      static_cast<int32_t>(text.size()));
        }
        cursor.TableData->CloseBLOB(cursor, fNotes, *stream);
    }
    static std::optional<std::string> ReadNotes(DiskCursor& cursor) {
        if (IsFieldNull(cursor.RecordBuffer, fNotes)) return std::nullopt;
        std::unique_ptr<TZODTableBLOBStream> stream = cursor.TableData->OpenBLOB(cursor, false, bmRead, fNotes);
        std::string text(static_cast<size_t>(stream->GetSize()), '\0');
        if (!text.empty()) {
            EXPECT_EQ(stream->Read(text.data(), static_cast<int32_t>(text.size())),
                      static_cast<int32_t>(text.size()));
        }
        return text;
    }
    static int64_t RecordCount(DiskCursor& cursor) { return cursor.TableData->InternalGetRecordCount(cursor); }

private:
    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_{clock_};
    platform::testing::TempDir dir_;
    std::unique_ptr<platform::FileSystem> files_;
    std::string path_;
};

} // namespace zod::testing
