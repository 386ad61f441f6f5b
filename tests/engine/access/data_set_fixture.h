// Fixture of the data-set tests: a test-only descendant of TZODDataSet that
// opens a table by name through a local cursor of its database component
// (the table component proper comes later), and a database file with a
// table T of every field kind the tests need, reached through a connected
// multi-user component "Main" of the default session. Lock retries run on
// a manual clock.
#pragma once

#include "engine/access/data_set.h"
#include "tests/engine/access/access_fixture.h"
#include "tests/engine/sql/access/local_cursor_test_support.h"

#include <memory>
#include <string>
#include <vector>

namespace zod::testing {

// A data set over table `TableName` of its database component.
class TestDataSet : public TZODDataSet {
public:
    explicit TestDataSet(std::string tableName = "T") : TableName(std::move(tableName)) {}
    ~TestDataSet() override { Close(); }

    std::string TableName;
    using TZODDataSet::Cursor;
    using TZODDataSet::FindRecord;

protected:
    std::unique_ptr<TZODCursor> CreateHandle() override {
        TZODLocalSession& session = *Database()->LocalSession();
        return std::make_unique<TZODLocalCursor>(*session.DatabaseData, session, TableName);
    }
};

class DataSetTest : public AccessTest {
protected:
    void SetUp() override {
        DatabaseDataList().SetClock(&clock_);
        file_ = File("data.zod");
        CreateFile(file_);
        main_ = Connect("Main", nullptr);
        TZODLocalSession& session = *main_->LocalSession();
        MakeTable(*session.DatabaseData, session, "T",
                  {{"ID", adtInteger},
                   {"NAME", adtString, 20},
                   {"AMOUNT", adtCurrency},
                   {"BORN", adtDate},
                   {"AT", adtTime},
                   {"STAMP", adtDateTime},
                   {"NOTE", adtMemo},
                   {"W", adtWideString, 10}},
                  {"ID"});
    }
    void TearDown() override {
        dataSets_.clear();
        ReleaseConnections();
        DatabaseDataList().SetClock(nullptr);
        AccessTest::TearDown();
    }

    // A connected multi-user component of `session` (default when nullptr).
    TZODDatabase* Connect(const std::string& name, TZODSession* session) {
        return ConnectMultiUser(name, file_, session);
    }

    // An open data set on T of database component `databaseName` in
    // session `sessionName`.
    TestDataSet& Open(const std::string& databaseName = "Main", const std::string& sessionName = {}) {
        auto dataSet = std::make_unique<TestDataSet>();
        dataSet->SetDatabaseName(databaseName);
        dataSet->SetSessionName(sessionName);
        dataSet->Open();
        dataSets_.push_back(std::move(dataSet));
        return *dataSets_.back();
    }

    // Appends records (ID, NAME) through the data set.
    static void AddRows(TZODDataSet& dataSet, const std::vector<std::pair<int, std::string>>& rows) {
        for (const auto& [id, name] : rows) {
            dataSet.Append();
            dataSet.FieldByName("ID").SetAsInteger(id);
            dataSet.FieldByName("NAME").SetAsString(name);
            dataSet.Post();
        }
    }

    // The IDs in data-set order from the first record.
    static std::vector<int> Ids(TZODDataSet& dataSet) {
        std::vector<int> ids;
        dataSet.First();
        while (!dataSet.Eof()) {
            ids.push_back(dataSet.FieldByName("ID").AsInteger());
            dataSet.Next();
        }
        return ids;
    }

    platform::ManualClock clock_;
    std::string file_;
    TZODDatabase* main_ = nullptr;
    std::vector<std::unique_ptr<TestDataSet>> dataSets_;
};

// The engine error code `call` raises; 0 for none, 1 for another exception.
inline int32_t EngineErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const EZODEngineError& error) {
        return error.ErrorCode();
    } catch (...) {
        return 1;
    }
    return 0;
}

} // namespace zod::testing
