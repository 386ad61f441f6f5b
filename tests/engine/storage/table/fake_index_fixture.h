// Fixture of the constraint manager and record bitmap tests: the table
// fixture's memory-backed table and database, with an index manager whose
// index objects are fakes. A fake index answers the key tests
// (IsKeyFree, IsKeyFreeForUpdate) and its key-path radix as the test sets
// them, records every key test it was asked, accepts the key upkeep of
// record changes and refuses everything else.
#pragma once

#include "tests/engine/storage/table/table_fixture.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zod::testing {

// What a test decides and observes of the fake indexes of its tables.
struct FakeIndexControl {
    struct Answers {
        bool KeyFree = true;
        bool KeyFreeForUpdate = true;
    };
    // One key test an index was asked.
    struct KeyTest {
        std::string Index;
        bool ForUpdate = false;
        int32_t SessionID = 0;
        const uint8_t* Buffer = nullptr;
        const uint8_t* OldBuffer = nullptr;
    };

    // Answers by index name; an index not listed has free keys.
    std::map<std::string, Answers> ByIndex;
    // GetKeyPathRadix of every index, unless listed in RadixByIndex.
    int32_t Radix = 10;
    std::map<std::string, int32_t> RadixByIndex;
    std::vector<KeyTest> KeyTests;
};

class FakeIndex : public TZODIndex {
public:
    FakeIndex(TZODBaseIndexManager& manager, FakeIndexControl& control) : TZODIndex(manager), control_(control) {}

    // Key upkeep of record changes and index storage: nothing to keep.
    void DropIndex(int32_t) override {}
    void EmptyIndex(int32_t) override {}
    void RebuildIndex(TZODCursor&) override {}
    void InsertKey(TZODCursor&) override {}
    void DeleteKey(TZODCursor&) override {}
    void UpdateKey(TZODCursor&, bool) override {}

    bool IsKeyFree(int32_t sessionID, const uint8_t* buffer) override {
        control_.KeyTests.push_back({IndexDef.Name, false, sessionID, buffer, nullptr});
        return Answers().KeyFree;
    }
    bool IsKeyFreeForUpdate(int32_t sessionID, const uint8_t* oldBuffer, const uint8_t* newBuffer) override {
        control_.KeyTests.push_back({IndexDef.Name, true, sessionID, newBuffer, oldBuffer});
        return Answers().KeyFreeForUpdate;
    }
    int32_t GetKeyPathRadix() override {
        const auto it = control_.RadixByIndex.find(IndexDef.Name);
        return it == control_.RadixByIndex.end() ? control_.Radix : it->second;
    }

    // Not used by these tests.
    void GetRecord(int32_t, TZODNavigation&, TZODIndexPositionCache*, int32_t) override { Refuse(); }
    void GetRecordNearKey(int32_t, TZODNavigation&, TZODIndexPositionCache*, int32_t) override { Refuse(); }
    std::unique_ptr<TZODKeyPath> CreateKeyPath() override { Refuse(); }
    bool FindRecordPosition(int32_t, const TZODRecordID&, const uint8_t*, TZODKeyPath&) override { Refuse(); }
    int CompareKeyPaths(const TZODKeyPath*, const TZODKeyPath*) override { Refuse(); }
    int64_t GetRecNo(int32_t, const TZODRecordID&, const uint8_t*) override { Refuse(); }
    void SetRecNo(int32_t, TZODRecordID&, int64_t) override { Refuse(); }
    void ApplyDistinct(int32_t, TZODRecordBitmap*, int32_t) override { Refuse(); }
    std::unique_ptr<TZODIndexScanPosition> CreateScanPosition() override { Refuse(); }
    bool ScanStep(int32_t, bool, bool, const TZODScanSearchCondition*, const TZODScanSearchCondition*,
                  const uint8_t*, TZODRecordID&, TZODIndexScanPosition*) override {
        Refuse();
    }
    int CompareRecordKeys(const uint8_t*, const uint8_t*, int32_t) override { Refuse(); }
    int GetConditionBound(const TZODScanSearchCondition&) const override { Refuse(); }
    int64_t EstimateRecordCount(int32_t, const TZODScanSearchCondition*, int64_t,
                                const TZODScanSearchCondition*) override {
        Refuse();
    }
    void GetRecordIDByKeyPath(int32_t, const TZODKeyPath&, TZODRecordID&) override { Refuse(); }

private:
    [[noreturn]] static void Refuse() { throw std::logic_error("the fake index does not do that"); }
    FakeIndexControl::Answers Answers() const {
        const auto it = control_.ByIndex.find(IndexDef.Name);
        return it == control_.ByIndex.end() ? FakeIndexControl::Answers{} : it->second;
    }

    FakeIndexControl& control_;
};

class FakeIndexManager : public TZODBaseIndexManager {
public:
    FakeIndexManager(TZODTableData& table, TZODPageManager* pages, FakeIndexControl& control)
        : TZODBaseIndexManager(table, pages), control_(control) {}

protected:
    std::unique_ptr<TZODIndex> NewIndexObject() override { return std::make_unique<FakeIndex>(*this, control_); }

private:
    FakeIndexControl& control_;
};

class FakeIndexTableData : public FixtureTableData {
public:
    FakeIndexTableData(TZODDatabaseData& database, std::string name, FakeIndexControl& control)
        : FixtureTableData(database, std::move(name)), control_(control) {}

    void CreateIndexManager(TZODIndexDefs& indexDefs) override {
        IndexManager = std::make_unique<FakeIndexManager>(*this, PageManager, control_);
        TZODTableData::CreateIndexManager(indexDefs);
    }

private:
    FakeIndexControl& control_;
};

// A fixture database whose tables have fake indexes; `control` (not owned)
// must outlive the database.
class FakeIndexDatabaseData : public FixtureDatabaseData {
public:
    explicit FakeIndexDatabaseData(FakeIndexControl& control) : control_(control) {}

    TZODTableData* CreateTableData(TZODCursor& cursor) override {
        return AddTableData(std::make_unique<FakeIndexTableData>(*this, cursor.TableName, control_));
    }

private:
    FakeIndexControl& control_;
};

// Helpers to describe a table.
inline void AddTestField(TZODFieldDefs& fields, const std::string& name, uint8_t advancedType, int32_t size = 0) {
    TZODFieldDef& def = fields.AddFieldDef();
    def.Name = name;
    def.SetDataType(advancedType, size);
}

inline TZODIndexDef& AddTestIndex(TZODIndexDefs& indexes, const std::string& name,
                                  const std::vector<std::string>& fieldNames, bool unique, bool primary) {
    TZODIndexDef& def = indexes.AddIndexDef();
    def.Name = name;
    def.Unique = unique;
    def.Primary = primary;
    for (const std::string& fieldName : fieldNames) {
        TZODIndexColumn column;
        column.FieldName = fieldName;
        def.Columns.push_back(column);
    }
    return def;
}

} // namespace zod::testing
