// Fixture of the memory table tests: a "MEMORY" database with one
// registered session, a table of four fields (ID AUTOINC, Name STRING(20),
// Notes MEMO, Data BLOB) whose BLOB settings each test chooses, cursors of
// the table-layer fixture opened on it, and helpers that write and read
// records and BLOB values the way the access layer does.
#pragma once

#include "engine/foundation/core/memory_manager.h"
#include "engine/foundation/types/data_types.h"
#include "engine/storage/memory/memory_database_data.h"
#include "engine/storage/memory/memory_table_data.h"
#include "engine/storage/table/base_session.h"
#include "engine/storage/table/table_blob_stream.h"
#include "tests/engine/storage/table/table_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zod::testing {

// Field numbers of the fixture table.
enum MemoryField : int32_t { mID, mName, mNotes, mData };

// BLOB settings of the fixture table's two BLOB fields.
struct BLOBSettings {
    uint8_t Algorithm = 0;
    uint8_t Level = 0;
    int32_t BlockSize = TZODFieldDef::kDefaultBlobBlockSize;
};

inline void AddMemoryFields(TZODFieldDefs& defs, const BLOBSettings& blobs) {
    auto add = [&](const char* name, uint8_t type, int32_t size) -> TZODFieldDef& {
        TZODFieldDef& def = defs.AddFieldDef();
        def.Name = name;
        def.SetDataType(type, size);
        return def;
    };
    add("ID", adtAutoInc, 0);
    add("Name", adtString, 20);
    for (const auto& [name, type] : {std::pair{"Notes", adtMemo}, std::pair{"Data", adtBlob}}) {
        TZODFieldDef& def = add(name, type, 0);
        def.BlobCompressionAlgorithm = blobs.Algorithm;
        def.BlobCompressionMode = blobs.Level;
        def.BlobBlockSize = blobs.BlockSize;
    }
}

class MemoryTableTest : public ::testing::Test {
protected:
    MemoryTableTest() { database_->RegisterSession(session_); }
    ~MemoryTableTest() override {
        cursors_.clear();
        database_.reset();
    }

    TZODMemoryDatabaseData& Database() { return *database_; }
    TZODBaseSession& Session() { return session_; }

    // A cursor on table `name` of the database, not yet open.
    FixtureCursor& NewCursor(const std::string& name) {
        cursors_.push_back(std::make_unique<FixtureCursor>(*database_, session_, name));
        return *cursors_.back();
    }
    // Creates table `name` with the fixture's fields and opens a cursor on
    // it.
    FixtureCursor& CreateTable(const std::string& name, const BLOBSettings& blobs = {}) {
        FixtureCursor& cursor = NewCursor(name);
        TZODFieldDefs fields;
        AddMemoryFields(fields, blobs);
        TZODIndexDefs indexes;
        TZODConstraintDefs constraints;
        cursor.Create(fields, indexes, constraints);
        cursor.Open();
        return cursor;
    }
    // Another cursor opened on an existing table.
    FixtureCursor& OpenCursor(const std::string& name) {
        FixtureCursor& cursor = NewCursor(name);
        cursor.Open();
        return cursor;
    }
    // Drops the cursor object (closing it).
    void DropCursor(FixtureCursor& cursor) {
        std::erase_if(cursors_, [&](const auto& held) { return held.get() == &cursor; });
    }
    // Frees the database and every table, as the process does at the end.
    void DropDatabase() {
        cursors_.clear();
        database_.reset();
    }

    static TZODMemoryTableData& Table(FixtureCursor& cursor) {
        return static_cast<TZODMemoryTableData&>(*cursor.TableData);
    }
    static int64_t LiveBlocks(FixtureCursor& cursor) { return Table(cursor).BLOBBlocks().LiveCount(); }

    // A new record in the cursor's buffer: ID autoincrement, Name `name`,
    // both BLOB fields NULL.
    static void NewRecord(FixtureCursor& cursor, const std::string& name) {
        cursor.Prepare();
        TZODVariant value;
        value.SetAsString(name);
        cursor.Set(mName, value);
    }
    // Inserts a record named `name`, with BLOB `notes` when given.
    static void InsertRecord(FixtureCursor& cursor, const std::string& name,
                             const std::optional<std::string>& notes = std::nullopt) {
        NewRecord(cursor, name);
        if (notes) WriteBLOB(cursor, mNotes, *notes);
        ASSERT_TRUE(cursor.Insert());
    }
    static std::string NameOf(FixtureCursor& cursor) {
        TZODVariant value;
        cursor.GetFieldValue(value, mName, true);
        return value.GetAsString();
    }
    // The names of the records, read with `cursor` from the start.
    static std::vector<std::string> Names(FixtureCursor& cursor) {
        std::vector<std::string> names;
        cursor.SetToBegin();
        while (cursor.Step(gmNext) == grOK) names.push_back(NameOf(cursor));
        return names;
    }
    // Positions the cursor on the record named `name` (fails the test when
    // there is none).
    static void Find(FixtureCursor& cursor, const std::string& name) {
        cursor.SetToBegin();
        while (cursor.Step(gmNext) == grOK)
            if (NameOf(cursor) == name) return;
        ADD_FAILURE() << "no record named " << name;
    }

    // Replaces BLOB field `fieldNo` of the cursor's buffer by `value`
    // through a stream opened for writing, then closes it.
    static void WriteBLOB(FixtureCursor& cursor, int32_t fieldNo, const std::string& value) {
        std::unique_ptr<TZODTableBLOBStream> stream = cursor.TableData->OpenBLOB(cursor, false, bmWrite, fieldNo);
        if (value.empty()) {
            stream->SetSize(0);
        } else {
            ASSERT_EQ(stream->Write(value.data(), static_cast<int32_t>(value.size())),
                      static_cast<int32_t>(value.size()));
        }
        cursor.TableData->CloseBLOB(cursor, fieldNo, *stream);
    }
    // The value of BLOB field `fieldNo` of the cursor's buffer, read
    // through a stream; nullopt when the field is NULL.
    static std::optional<std::string> ReadBLOB(FixtureCursor& cursor, int32_t fieldNo) {
        std::unique_ptr<TZODTableBLOBStream> stream = cursor.TableData->OpenBLOB(cursor, false, bmRead, fieldNo);
        std::string value(static_cast<size_t>(stream->GetSize()), '\0');
        if (!value.empty()) {
            EXPECT_EQ(stream->Read(value.data(), static_cast<int32_t>(value.size())),
                      static_cast<int32_t>(value.size()));
        }
        if (IsFieldNull(cursor.RecordBuffer, fieldNo)) {
            EXPECT_TRUE(value.empty());
            return std::nullopt;
        }
        return value;
    }
    // Where field `fieldNo`'s handle lies in the cursor's buffer.
    static uint8_t* HandleBytes(FixtureCursor& cursor, int32_t fieldNo) {
        return cursor.RecordBuffer + cursor.FieldDefs.GetFieldDef(fieldNo).MemoryOffset;
    }

private:
    TZODBaseSession session_;
    std::unique_ptr<TZODMemoryDatabaseData> database_ = std::make_unique<TZODMemoryDatabaseData>();
    std::vector<std::unique_ptr<FixtureCursor>> cursors_;
};

} // namespace zod::testing
