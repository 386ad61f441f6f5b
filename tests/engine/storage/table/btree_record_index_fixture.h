// Fixture of the record index tests: a table of the table-layer fixture
// (ID INTEGER, Name STRING(40), Code STRING(10), Amount INTEGER, Pad
// STRING(300)) with the indexes a test asks for, rows posted through a
// cursor of the table layer, and a model of every row by record ID. The
// model orders rows the way an index must (NULL first, or last in a
// descending column; NO_CASE columns by their upper-case form; full values
// even where the index keeps only a prefix; equal keys by record ID), so
// that tests compare the tree with a sorted vector instead of hand-listed
// expectations.
//
// Names and codes are made of letters and digits only, names upper-case, so
// that the engine's collation orders them as plain strings.
#pragma once

#include "engine/storage/btree/btree_page.h"
#include "engine/storage/table/btree_record_index.h"
#include "tests/engine/storage/table/table_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace zod::testing {

// Field numbers of the index test table.
enum IndexField : int32_t { ixID, ixName, ixCode, ixAmount, ixPad };

// One row; an empty optional is NULL.
struct IndexRow {
    std::optional<int32_t> id = {};
    std::optional<std::string> name = {};
    std::optional<std::string> code = {};
    std::optional<int32_t> amount = {};
    std::optional<std::string> pad = {};
};

// One index column: field, MaxIndexedSize (above the field size: never
// truncated), DESC, NO_CASE.
struct ColumnShape {
    IndexField field;
    int32_t maxIndexedSize = 1000;
    bool descending = false;
    bool caseInsensitive = false;
};

struct IndexShape {
    std::string name;
    std::vector<ColumnShape> columns;
    bool unique = false;
};

// The model's order of two optional values, NULL first.
template <typename T>
int CompareModelValues(const std::optional<T>& a, const std::optional<T>& b) {
    if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
    return *a < *b ? -1 : (*b < *a ? 1 : 0);
}

inline std::optional<std::string> UpperCase(std::optional<std::string> s) {
    if (s) {
        for (char& c : *s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

// The model's comparison of two rows over the first `columns` columns of
// `shape` (all for -1), without record IDs.
inline int CompareModelRows(const IndexShape& shape, const IndexRow& a, const IndexRow& b, int32_t columns = -1) {
    const auto count = columns < 0 ? shape.columns.size() : static_cast<std::size_t>(columns);
    for (std::size_t i = 0; i < count && i < shape.columns.size(); ++i) {
        const ColumnShape& column = shape.columns[i];
        int c = 0;
        switch (column.field) {
        case ixID: c = CompareModelValues(a.id, b.id); break;
        case ixName: c = CompareModelValues(a.name, b.name); break;
        case ixCode:
            c = column.caseInsensitive ? CompareModelValues(UpperCase(a.code), UpperCase(b.code))
                                       : CompareModelValues(a.code, b.code);
            break;
        case ixAmount: c = CompareModelValues(a.amount, b.amount); break;
        case ixPad: c = CompareModelValues(a.pad, b.pad); break;
        }
        if (c != 0) return column.descending ? -c : c;
    }
    return 0;
}

inline int CompareIDs(const TZODRecordID& a, const TZODRecordID& b) { return TZODCursor::CompareRecordIDs(a, b); }

class IndexTable {
public:
    static constexpr const char* kTableName = "ITEMS";

    IndexTable() { database_.RegisterSession(session_); }
    ~IndexTable() {
        cursor_.reset();
        other_.reset();
        database_.UnregisterSession(session_);
    }
    IndexTable(const IndexTable&) = delete;
    IndexTable& operator=(const IndexTable&) = delete;

    // Creates the table with `shapes` and opens the cursor (and a second
    // one for changes made "elsewhere").
    void Create(const std::vector<IndexShape>& shapes) {
        shapes_ = shapes;
        TZODFieldDefs fields;
        AddField(fields, "ID", adtInteger, 0);
        AddField(fields, "Name", adtString, 40);
        AddField(fields, "Code", adtString, 10);
        AddField(fields, "Amount", adtInteger, 0);
        AddField(fields, "Pad", adtString, 300);
        TZODIndexDefs indexes;
        for (const IndexShape& shape : shapes) FillIndexDef(indexes.AddIndexDef(), shape);
        TZODConstraintDefs constraints;
        cursor_ = std::make_unique<FixtureCursor>(database_, session_, kTableName);
        cursor_->Create(fields, indexes, constraints);
        cursor_->Open();
        other_ = std::make_unique<FixtureCursor>(database_, session_, kTableName);
        other_->Open();
    }

    static void FillIndexDef(TZODIndexDef& def, const IndexShape& shape) {
        static const char* const names[] = {"ID", "Name", "Code", "Amount", "Pad"};
        def.Name = shape.name;
        def.Unique = shape.unique;
        for (const ColumnShape& c : shape.columns) {
            TZODIndexColumn& column = def.Columns.emplace_back();
            column.FieldName = names[c.field];
            column.MaxIndexedSize = c.maxIndexedSize;
            column.Descending = c.descending;
            column.CaseInsensitive = c.caseInsensitive;
        }
    }

    FixtureCursor& Cursor() { return *cursor_; }
    FixtureCursor& Other() { return *other_; }
    FixtureTableData& Table() { return static_cast<FixtureTableData&>(*cursor_->TableData); }
    TZODBaseSession& Session() { return session_; }
    int32_t SessionID() const { return session_.SessionID; }

    const IndexShape& Shape(const std::string& name) const {
        return *std::find_if(shapes_.begin(), shapes_.end(), [&](const IndexShape& s) { return s.name == name; });
    }
    int32_t IndexID(const std::string& name) {
        return Table().IndexManager->IndexDefs.FindByName(name)->ObjectID;
    }
    TZODBTreeRecordIndex& Index(const std::string& name) {
        return dynamic_cast<TZODBTreeRecordIndex&>(Table().IndexManager->GetIndex(IndexID(name)));
    }

    // Writes `row` into `buffer` (the cursor's record layout).
    void Write(const IndexRow& row, uint8_t* buffer) {
        cursor_->InitRecordBuffer(buffer, false);
        auto put = [&](int32_t fieldNo, bool present, auto set) {
            if (!present) return;
            TZODVariant v;
            set(v);
            cursor_->SetFieldValue(v, fieldNo, buffer, true);
        };
        put(ixID, row.id.has_value(), [&](TZODVariant& v) { v.SetAsInteger(*row.id); });
        put(ixName, row.name.has_value(), [&](TZODVariant& v) { v.SetAsString(*row.name); });
        put(ixCode, row.code.has_value(), [&](TZODVariant& v) { v.SetAsString(*row.code); });
        put(ixAmount, row.amount.has_value(), [&](TZODVariant& v) { v.SetAsInteger(*row.amount); });
        put(ixPad, row.pad.has_value(), [&](TZODVariant& v) { v.SetAsString(*row.pad); });
    }
    std::vector<uint8_t> Buffer(const IndexRow& row) {
        std::vector<uint8_t> buffer(static_cast<std::size_t>(cursor_->RecordBufferSize), 0);
        Write(row, buffer.data());
        return buffer;
    }

    // Posts `row` through the cursor; answers its record ID.
    TZODRecordID Insert(const IndexRow& row) {
        Write(row, cursor_->RecordBuffer);
        EXPECT_TRUE(cursor_->Insert());
        rows_[cursor_->RecordID.PageNo()] = {cursor_->RecordID, row};
        return cursor_->RecordID;
    }
    // Puts `cursor` on record `id` with its image in the buffer.
    void Position(FixtureCursor& cursor, const TZODRecordID& id) {
        cursor.RecordID = id;
        cursor.IsBOF = cursor.IsEOF = false;
        ASSERT_EQ(cursor.Step(gmCurrent), grOK);
    }
    // Deletes record `id` through `cursor` (the main one by default).
    void Delete(const TZODRecordID& id, FixtureCursor* cursor = nullptr) {
        FixtureCursor& c = cursor != nullptr ? *cursor : *cursor_;
        Position(c, id);
        EXPECT_TRUE(c.Delete());
        rows_.erase(id.PageNo());
    }
    // Rewrites record `id` with `row` through the cursor.
    void Update(const TZODRecordID& id, const IndexRow& row) {
        Position(*cursor_, id);
        EXPECT_TRUE(cursor_->Update([&] { Write(row, cursor_->RecordBuffer); }));
        rows_[id.PageNo()].row = row;
    }

    const IndexRow& Row(const TZODRecordID& id) const { return rows_.at(id.PageNo()).row; }
    std::vector<TZODRecordID> IDs() const {
        std::vector<TZODRecordID> ids;
        for (const auto& [slot, entry] : rows_) ids.push_back(entry.id);
        return ids;
    }

    // The record IDs in the order index `name` must give.
    std::vector<TZODRecordID> ModelOrder(const std::string& name) const {
        const IndexShape& shape = Shape(name);
        std::vector<TZODRecordID> ids = IDs();
        std::sort(ids.begin(), ids.end(), [&](const TZODRecordID& a, const TZODRecordID& b) {
            const int c = CompareModelRows(shape, Row(a), Row(b));
            return c != 0 ? c < 0 : CompareIDs(a, b) < 0;
        });
        return ids;
    }

    // The record IDs of the index's leaves from the first entry on.
    std::vector<TZODRecordID> IndexOrder(const std::string& name) {
        TZODBTreeRecordIndex& index = Index(name);
        std::vector<TZODRecordID> ids;
        TZODKeyPath path;
        if (!index.First(SessionID(), path)) return ids;
        do {
            TZODRecordID id;
            index.GetRecordIDAtPath(SessionID(), path, id);
            ids.push_back(id);
        } while (index.Next(SessionID(), path));
        return ids;
    }

    // The ID field of a record image.
    std::optional<int32_t> IDOf(const uint8_t* buffer) const {
        if (IsFieldNull(buffer, ixID)) return std::nullopt;
        int32_t id = 0;
        std::memcpy(&id, buffer + cursor_->FieldDefs.GetFieldDef(ixID).MemoryOffset, sizeof id);
        return id;
    }

    // The records a cursor of the table layer reaches along index `name`
    // with next from BOF (prior from EOF).
    std::vector<TZODRecordID> CursorSteps(const std::string& name, bool forward) {
        FixtureCursor& cursor = *cursor_;
        cursor.UseIndex(name);
        if (forward)
            cursor.SetToBegin();
        else
            cursor.SetToEnd();
        std::vector<TZODRecordID> ids;
        while (cursor.Step(forward ? gmNext : gmPrior) == grOK && ids.size() <= rows_.size()) {
            EXPECT_EQ(IDOf(cursor.RecordBuffer), Row(cursor.RecordID).id);
            ids.push_back(cursor.RecordID);
        }
        cursor.UseIndex("");
        return ids;
    }

    // Adds an index to the table holding rows (filled from them).
    int32_t AddIndex(const IndexShape& shape) {
        shapes_.push_back(shape);
        TZODIndexDef def;
        FillIndexDef(def, shape);
        TZODDatabaseLock lock(*cursor_->DatabaseData);
        return Table().AddIndex(def, cursor_.get());
    }

    // The tree's own integrity check from the root.
    void CheckIntegrity(const std::string& name) {
        TZODBTreeRecordIndex& index = Index(name);
        TZODBTreePage root(Table().IndexManager->GetPageManager(index.IndexDef), &index.KeyRef());
        root.Open(SessionID(), index.IndexDef.RootPageNo);
        TZODKeyPath path;
        root.CheckIntegrity(SessionID(), path);
    }

    // Levels of the tree (the length of a path to its first entry).
    int32_t Depth(const std::string& name) {
        TZODKeyPath path;
        return Index(name).First(SessionID(), path) ? path.Count() : 0;
    }

private:
    static void AddField(TZODFieldDefs& fields, const char* name, uint8_t type, int32_t size) {
        TZODFieldDef& def = fields.AddFieldDef();
        def.Name = name;
        def.SetDataType(type, size);
    }

    struct Entry {
        TZODRecordID id;
        IndexRow row;
    };

    FixtureDatabaseData database_;
    TZODBaseSession session_;
    std::unique_ptr<FixtureCursor> cursor_;
    std::unique_ptr<FixtureCursor> other_;
    std::vector<IndexShape> shapes_;
    std::map<int32_t, Entry> rows_; // by record slot
};

inline std::string EngineMessage(const char* text, int32_t code) {
    return std::string(text) + " - Native error: " + std::to_string(code);
}

// Compares two orders of record IDs and names the first place they differ.
inline void ExpectSameOrder(const std::vector<TZODRecordID>& actual, const std::vector<TZODRecordID>& expected,
                            const char* what) {
    EXPECT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size() && i < expected.size(); ++i) {
        if (actual[i] == expected[i]) continue;
        ADD_FAILURE() << what << ": position " << i << " holds slot " << actual[i].PageNo() << ", expected slot "
                      << expected[i].PageNo();
        return;
    }
}

inline std::string RandomText(std::mt19937& rng, const char* alphabet, int32_t minLength, int32_t maxLength) {
    const auto letters = static_cast<int32_t>(std::strlen(alphabet));
    std::string text(static_cast<std::size_t>(std::uniform_int_distribution<int32_t>(minLength, maxLength)(rng)), ' ');
    for (char& c : text) c = alphabet[std::uniform_int_distribution<int32_t>(0, letters - 1)(rng)];
    return text;
}

// Rows with many equal amounts (0 .. 39), codes that differ only in case,
// names that share the prefix "PREFIX" (six letters, so that a prefix of 6
// is full) and NULLs in every column.
inline IndexRow RandomRow(std::mt19937& rng, int32_t id) {
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
    IndexRow row;
    row.id = id;
    if (!chance(8)) row.name = chance(60) ? "PREFIX" + RandomText(rng, "ABC", 0, 5) : RandomText(rng, "ABCXYZ19", 1, 8);
    if (!chance(8)) row.code = RandomText(rng, "aAbBcC", 1, 3);
    if (!chance(5)) row.amount = std::uniform_int_distribution<int32_t>(0, 39)(rng);
    if (chance(30)) row.pad = "P" + RandomText(rng, "0123", 1, 2);
    return row;
}

} // namespace zod::testing
