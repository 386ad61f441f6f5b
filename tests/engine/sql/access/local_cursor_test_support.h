// Fixture of the local cursor tests: one database of the engine under test
// ("MEMORY", "TEMP" or a database file on an in-memory file system, single-
// or multi-user) with a session, tables made through the cursor itself, and
// helpers that write and read records through a cursor's record buffer.
// Lock waits of the database file sleep on a manual clock and cost no time.
//
//   Make("T", {{"K", adtInteger}, {"S", adtString, 10}}, {"S"});  // unique S
//   auto cursor = Open("T");
//   Insert(*cursor, {Int(1), Str("a")});
//   EXPECT_EQ(cursor->ErrorCode, 0);
#pragma once

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/zod_variant.h"
#include "engine/sql/access/local_cursor.h"
#include "engine/sql/access/local_cursor_errors.h"
#include "engine/sql/access/process_session.h"
#include "engine/sql/expressions/default_value_parser.h"
#include "engine/storage/disk/disk_database_data.h"
#include "engine/storage/metadata/constraint_defs.h"
#include "engine/storage/memory/memory_database_data.h"
#include "engine/storage/metadata/record_fields.h"
#include "engine/storage/temporary/temporary_database_data.h"
#include "platform/clock/clock.h"
#include "platform/files/memory_file_system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zod::testing {

enum class CursorEngine { Memory, Temp, Disk, SharedDisk };

inline std::string CursorEngineName(const ::testing::TestParamInfo<CursorEngine>& info) {
    switch (info.param) {
    case CursorEngine::Memory: return "Memory";
    case CursorEngine::Temp: return "Temp";
    case CursorEngine::Disk: return "Disk";
    default: return "SharedDisk";
    }
}

struct CursorColumn {
    std::string Name;
    uint8_t Type = adtInteger;
    int32_t Size = 0;
};

// A value for a field: NULL, an integer or a text.
struct CursorValue {
    enum class Kind : uint8_t { Null, Integer, Text } Type = Kind::Null;
    int32_t Number = 0;
    std::string Chars;
};

inline CursorValue Null() { return {}; }
inline CursorValue Int(int32_t value) { return {CursorValue::Kind::Integer, value, {}}; }
inline CursorValue Str(const std::string& value) { return {CursorValue::Kind::Text, 0, value}; }

// The native code of the engine error `call` raises; 0 for none, -1 for
// another exception.
inline int32_t CursorErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const EZODException& error) {
        return error.NativeError();
    } catch (...) {
        return -1;
    }
    return 0;
}

// ---- Records through a cursor's record buffer.

inline void SetValues(TZODLocalCursor& cursor, const std::vector<CursorValue>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        const auto fieldNo = static_cast<int32_t>(i);
        TZODVariant value;
        switch (values[i].Type) {
        case CursorValue::Kind::Null: SetFieldNull(cursor.RecordBuffer, fieldNo, true); continue;
        case CursorValue::Kind::Integer: value.SetAsInteger(values[i].Number); break;
        case CursorValue::Kind::Text: value.SetAsString(values[i].Chars); break;
        }
        cursor.SetFieldValue(value, fieldNo, nullptr, false);
    }
}
// Posts a new record with `values` (visible field order); answers the
// cursor's result code.
inline int32_t Insert(TZODLocalCursor& cursor, const std::vector<CursorValue>& values) {
    cursor.InsertRecord();
    cursor.InitRecordBuffer(cursor.RecordBuffer, true);
    SetValues(cursor, values);
    cursor.PostRecord(true);
    return cursor.ErrorCode;
}
// The text of visible field `fieldNo` of the record buffer ("NULL").
inline std::string Text(TZODLocalCursor& cursor, int32_t fieldNo) {
    TZODVariant value;
    cursor.GetFieldValue(value, fieldNo, false);
    return value.IsNull() ? "NULL" : value.GetAsString();
}
// Visible field `fieldNo` of every record in the cursor's order.
inline std::vector<std::string> Column(TZODLocalCursor& cursor, int32_t fieldNo) {
    std::vector<std::string> values;
    cursor.SetToBegin();
    while (cursor.GetRecord(gmNext) == grOK) values.push_back(Text(cursor, fieldNo));
    return values;
}
// Positions the cursor on the first record whose field 0 is `key`.
inline bool Seek(TZODLocalCursor& cursor, int32_t key) {
    cursor.SetToBegin();
    while (cursor.GetRecord(gmNext) == grOK)
        if (Text(cursor, 0) == std::to_string(key)) return true;
    return false;
}
// Edits the current record of `cursor` into `values` and posts it, as
// a data set does; answers the first result code that is not 0.
inline int32_t Update(TZODLocalCursor& cursor, const std::vector<CursorValue>& values) {
    cursor.EditRecord();
    if (cursor.ErrorCode != 0) return cursor.ErrorCode;
    std::memcpy(cursor.OldRecordBuffer, cursor.RecordBuffer, static_cast<size_t>(cursor.RecordBufferSize));
    SetValues(cursor, values);
    cursor.PostRecord(false);
    return cursor.ErrorCode;
}

// Creates table `name` of `database` through a cursor of `session`: the
// columns, a unique index "UX_<field>" (with its key constraint) per name
// of `unique`, a plain "IX_<field>" per name of `indexed`.
inline void MakeTable(TZODDatabaseData& database, TZODBaseSession& session, const std::string& name,
                      const std::vector<CursorColumn>& columns, const std::vector<std::string>& unique = {},
                      const std::vector<std::string>& indexed = {}, bool temporary = false) {
    TZODFieldDefs fields;
    for (const CursorColumn& column : columns) {
        TZODFieldDef& def = fields.AddFieldDef();
        def.Name = column.Name;
        def.SetDataType(column.Type, column.Size);
    }
    TZODIndexDefs indexes;
    TZODConstraintDefs constraints;
    auto addIndex = [&](const std::string& field, bool isUnique) {
        TZODIndexDef& index = indexes.AddIndexDef();
        index.Name = (isUnique ? "UX_" : "IX_") + field;
        index.AssignColumns({field}, {"ASC"}, {"CASE"});
        index.Unique = isUnique;
    };
    for (const std::string& field : unique) addIndex(field, true);
    for (const std::string& field : indexed) addIndex(field, false);
    for (int32_t i = 0; i < indexes.Count(); ++i) AddIndexConstraint(indexes.GetItem(i), constraints);
    TZODLocalCursor cursor(database, session, name);
    cursor.Temporary = temporary;
    cursor.CreateTable(fields, indexes, constraints);
}

class LocalCursorTest : public ::testing::TestWithParam<CursorEngine> {
protected:
    static constexpr const char* kPath = "/db/cursor.zdb";

    LocalCursorTest() {
        switch (GetParam()) {
        case CursorEngine::Memory: database_ = std::make_unique<TZODMemoryDatabaseData>(); break;
        case CursorEngine::Temp: database_ = std::make_unique<TZODTemporaryDatabaseData>(); break;
        default: {
            {
                TZODDiskDatabaseData creator(kPath, files_, clock_);
                creator.MaxConnections = 8;
                creator.CreateDatabase();
            }
            database_ = std::make_unique<TZODDiskDatabaseData>(kPath, files_, clock_);
        }
        }
        database_->DefaultExpressionParser = &parser_;
        session_.MultiUser = GetParam() == CursorEngine::SharedDisk;
        database_->RegisterSession(session_);
    }
    ~LocalCursorTest() override {
        cursors_.clear();
        if (other_) database_->UnregisterSession(*other_);
        database_->UnregisterSession(session_);
    }

    bool IsDisk() const { return GetParam() == CursorEngine::Disk || GetParam() == CursorEngine::SharedDisk; }
    bool IsTemp() const { return GetParam() == CursorEngine::Temp; }

    // A second multi-user session of the process on the same database.
    TZODProcessSession& Other() {
        if (!other_) {
            other_ = std::make_unique<TZODProcessSession>();
            other_->MultiUser = session_.MultiUser;
            database_->RegisterSession(*other_);
        }
        return *other_;
    }

    void Make(const std::string& name, const std::vector<CursorColumn>& columns,
              const std::vector<std::string>& unique = {}, const std::vector<std::string>& indexed = {}) {
        MakeTable(*database_, session_, name, columns, unique, indexed, IsTemp());
    }

    // An open cursor on `name` in `session` (the fixture's when nullptr).
    TZODLocalCursor& Open(const std::string& name, TZODBaseSession* session = nullptr) {
        auto cursor = std::make_unique<TZODLocalCursor>(*database_, session ? *session : session_, name);
        cursor->Temporary = IsTemp();
        cursor->OpenTable(nullptr, nullptr, nullptr);
        cursors_.push_back(std::move(cursor));
        return *cursors_.back();
    }

    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_{clock_};
    platform::MemoryFileSystem files_;
    TZODDefaultValueParser parser_;
    std::unique_ptr<TZODDatabaseData> database_;
    TZODProcessSession session_;
    std::unique_ptr<TZODProcessSession> other_;
    std::vector<std::unique_ptr<TZODLocalCursor>> cursors_;
};

} // namespace zod::testing
