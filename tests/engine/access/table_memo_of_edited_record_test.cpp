// Memo fields of the record being inserted or edited, read while it is
// (directly, in AfterInsert and by calculated fields, which the form window
// computes from the memo after every change): a new record's memo reads
// empty or what was assigned in this insert, an edited record's its stored
// value or the one assigned during the edit; the buffer is never read again
// from the table (which would lose what was typed, or read the record a new
// one was inserted before), and nothing stored changes until Post. Each
// script runs on a table of a multi-user file, a single-user file and the
// in-memory database.
#include "tests/engine/access/table_fixture.h"

#include "platform/dataset/binary_fields.h"
#include "platform/dataset/string_fields.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zod::testing {
namespace table_memo_of_edited_record_test {
namespace {

// Where the tables live.
enum class Place { MultiUserFile, SingleUserFile, Memory };

std::string PlaceName(const ::testing::TestParamInfo<Place>& info) {
    switch (info.param) {
    case Place::MultiUserFile: return "MultiUserFile";
    case Place::SingleUserFile: return "SingleUserFile";
    case Place::Memory: return "Memory";
    }
    return "Unknown";
}

// Stored rows by Id: "Name|Notes" (an empty text for NULL).
using Rows = std::map<std::string, std::string>;

const Rows kStartRows = {{"A1", "Ann|first note"}, {"A2", "Bob|"}, {"A3", "Cy|third note"}};

class MemoOfEditedRecord : public AccessTest, public ::testing::WithParamInterface<Place> {
protected:
    void SetUp() override {
        DatabaseDataList().SetClock(&clock_);
        if (GetParam() == Place::Memory) {
            databaseName_ = "MEMORY";
            return;
        }
        const std::string file = File("memos.zod");
        CreateFile(file);
        auto database = Component("Main", file);
        database->MultiUser = GetParam() == Place::MultiUserFile;
        database->SilentMode = true;
        database->Open();
        components_.push_back(std::move(database));
    }
    void TearDown() override {
        for (auto& table : tables_) table->Close();
        if (GetParam() == Place::Memory) {
            for (const std::string& name : created_) NewTable(name).DeleteTable();
        }
        tables_.clear();
        ReleaseConnections();
        DatabaseDataList().SetClock(nullptr);
        AccessTest::TearDown();
    }

    TZODTable& NewTable(const std::string& name) {
        auto table = std::make_unique<TZODTable>();
        table->SetDatabaseName(databaseName_);
        table->SetTableName(name);
        tables_.push_back(std::move(table));
        return *tables_.back();
    }

    // Creates table `name` (Id String(8), Name String(20), Notes Memo) with
    // a primary key on Id, holding kStartRows.
    void CreateTable(const std::string& name) {
        TZODTable& table = NewTable(name);
        table.FieldDefs().Add("Id", platform::ftString, 8);
        table.FieldDefs().Add("Name", platform::ftString, 20);
        table.FieldDefs().Add("Notes", platform::ftMemo, 128);
        table.CreateTable();
        created_.push_back(name);
        table.AddIndex("IX_ID", "Id", platform::ixPrimary | platform::ixUnique);
        table.Open();
        for (const auto& [id, row] : kStartRows) {
            table.Append();
            table.FieldByName("Id").SetAsString(id);
            const size_t bar = row.find('|');
            table.FieldByName("Name").SetAsString(row.substr(0, bar));
            if (bar + 1 < row.size()) table.FieldByName("Notes").SetAsString(row.substr(bar + 1));
            table.Post();
        }
        table.Close();
    }

    // Table `name` as the form window opens it: its data fields and a
    // calculated field Seen that shows the memo; AfterInsert reads the
    // memo of the new record too.
    TZODTable& OpenWithCalculatedMemo(const std::string& name) {
        TZODTable& table = NewTable(name);
        table.CreateField<platform::TStringField>("Id", platform::fkData, 8);
        table.CreateField<platform::TStringField>("Name", platform::fkData, 20);
        table.CreateField<platform::TMemoField>("Notes");
        auto& seen = table.CreateField<platform::TStringField>("Seen", platform::fkCalculated, 60);
        table.OnCalcFields = [&seen](platform::TDataSet& dataSet) {
            seen.SetAsString(dataSet.FieldByName("Notes").AsString());
        };
        table.AfterInsert = [this](platform::TDataSet& dataSet) {
            afterInsertReads_.push_back(dataSet.FieldByName("Notes").AsString());
        };
        table.SetIndexName("IX_ID");
        table.Open();
        return table;
    }

    // The stored rows of table `name`, read by a component of its own.
    Rows Stored(const std::string& name) {
        TZODTable& reader = NewTable(name);
        reader.Open();
        Rows rows;
        for (reader.First(); !reader.Eof(); reader.Next())
            rows[reader.FieldByName("Id").AsString()] =
                reader.FieldByName("Name").AsString() + "|" + reader.FieldByName("Notes").AsString();
        reader.Close();
        return rows;
    }

    platform::ManualClock clock_;
    std::string databaseName_ = "Main";
    std::vector<std::unique_ptr<TZODTable>> tables_;
    std::vector<std::string> created_;
    std::vector<std::string> afterInsertReads_;
};

void GoTo(TZODTable& table, const std::string& id) {
    ASSERT_TRUE(table.Locate("Id", std::vector<platform::Variant>{Text(id)}, {})) << id;
}

void WalkToTheEnd(TZODTable& table) {
    for (table.First(); !table.Eof(); table.Next()) {
    }
}

// One script: what it does up to the moment of reading, what the record
// then shows, and whether it is posted or cancelled.
struct Script {
    const char* name;
    std::function<void(TZODTable&)> start;
    std::string name_;         // Name while editing
    std::string notes;         // Notes while editing (direct and calculated)
    bool post;
    Rows changes;              // stored rows changed by the post
    int inserts;               // AfterInsert calls
};

const Script kScripts[] = {
    {"append reads empty",
     [](TZODTable& t) { t.Append(); },
     "", "", false, {}, 1},
    {"append after walking to the end reads empty",
     [](TZODTable& t) {
         WalkToTheEnd(t);
         t.Append();
         t.FieldByName("Id").SetAsString("A4");
         t.FieldByName("Name").SetAsString("Dee");
     },
     "Dee", "", true, {{"A4", "Dee|"}}, 1},
    {"insert before a record with a memo reads empty, not that record",
     [](TZODTable& t) {
         GoTo(t, "A3");
         t.Insert();
         t.FieldByName("Id").SetAsString("A0");
         t.FieldByName("Name").SetAsString("New");
     },
     "New", "", true, {{"A0", "New|"}}, 1},
    {"memo assigned in an append is read back and posted",
     [](TZODTable& t) {
         WalkToTheEnd(t);
         t.Append();
         t.FieldByName("Id").SetAsString("A4");
         t.FieldByName("Name").SetAsString("Dee");
         t.FieldByName("Notes").SetAsString("fresh note");
     },
     "Dee", "fresh note", true, {{"A4", "Dee|fresh note"}}, 1},
    {"memo assigned in an insert is read back and cancelled",
     [](TZODTable& t) {
         GoTo(t, "A1");
         t.Insert();
         t.FieldByName("Notes").SetAsString("dropped note");
         t.FieldByName("Name").SetAsString("Gone");
     },
     "Gone", "dropped note", false, {}, 1},
    {"edit reads the stored memo and keeps what was typed",
     [](TZODTable& t) {
         GoTo(t, "A1");
         t.Edit();
         t.FieldByName("Name").SetAsString("Anne");
     },
     "Anne", "first note", true, {{"A1", "Anne|first note"}}, 0},
    {"memo assigned in an edit is read back and posted",
     [](TZODTable& t) {
         GoTo(t, "A2");
         t.Edit();
         t.FieldByName("Notes").SetAsString("later note");
         t.FieldByName("Name").SetAsString("Rob");
     },
     "Rob", "later note", true, {{"A2", "Rob|later note"}}, 0},
    {"memo replaced in an edit and cancelled keeps the stored one",
     [](TZODTable& t) {
         GoTo(t, "A3");
         t.Edit();
         t.FieldByName("Notes").SetAsString("not kept");
     },
     "Cy", "not kept", false, {}, 0},
    {"memo cleared in an edit",
     [](TZODTable& t) {
         GoTo(t, "A3");
         t.Edit();
         t.FieldByName("Notes").SetAsString("");
     },
     "Cy", "", true, {{"A3", "Cy|"}}, 0},
};

TEST_P(MemoOfEditedRecord, ReadsWhatTheRecordHoldsAndStoresOnlyAtPost) {
    int n = 0;
    for (const Script& script : kScripts) {
        SCOPED_TRACE(script.name);
        const std::string name = "P" + std::to_string(++n);
        CreateTable(name);
        afterInsertReads_.clear();
        TZODTable& table = OpenWithCalculatedMemo(name);

        EXPECT_EQ(EngineMessageOf([&] { script.start(table); }), "");
        ASSERT_TRUE(table.State() == platform::dsInsert || table.State() == platform::dsEdit);
        EXPECT_EQ(table.FieldByName("Name").AsString(), script.name_);
        EXPECT_EQ(table.FieldByName("Notes").AsString(), script.notes);
        EXPECT_EQ(table.FieldByName("Seen").AsString(), script.notes);
        EXPECT_EQ(afterInsertReads_, std::vector<std::string>(static_cast<size_t>(script.inserts), ""));
        EXPECT_EQ(Stored(name), kStartRows) << "stored before Post or Cancel";

        EXPECT_EQ(EngineMessageOf([&] { script.post ? table.Post() : table.Cancel(); }), "");
        EXPECT_EQ(table.State(), platform::dsBrowse);
        Rows expected = kStartRows;
        for (const auto& [id, row] : script.changes) expected[id] = row;
        EXPECT_EQ(Stored(name), expected);
        // The current record shows what is stored for it.
        const std::string& row = expected[table.FieldByName("Id").AsString()];
        EXPECT_EQ(table.FieldByName("Notes").AsString(), row.substr(row.find('|') + 1));
        EXPECT_EQ(table.FieldByName("Seen").AsString(), table.FieldByName("Notes").AsString());
        table.Close();
    }
}

// A memo assigned in an insert is read back while inserting, through the
// engine value too, and again after Post from the stored record.
TEST_P(MemoOfEditedRecord, MemoOfAnAppendBeforeAndAfterPost) {
    CreateTable("People");
    TZODTable& table = OpenWithCalculatedMemo("People");
    WalkToTheEnd(table);
    table.Append();
    table.FieldByName("Id").SetAsString("A9");
    table.FieldByName("Notes").SetAsString("a note of the new record");
    TZODVariant value;
    table.GetFieldValue(value, 2, false);
    EXPECT_EQ(value.GetAsString(), "a note of the new record");
    table.Post();
    EXPECT_EQ(table.FieldByName("Id").AsString(), "A9");
    EXPECT_EQ(table.FieldByName("Notes").AsString(), "a note of the new record");
    EXPECT_EQ(table.FieldByName("Seen").AsString(), "a note of the new record");
    table.Close();
    table.Open();
    GoTo(table, "A9");
    EXPECT_EQ(table.FieldByName("Notes").AsString(), "a note of the new record");
    EXPECT_EQ(Stored("People").at("A9"), "|a note of the new record");
}

INSTANTIATE_TEST_SUITE_P(Places, MemoOfEditedRecord,
                         ::testing::Values(Place::MultiUserFile, Place::SingleUserFile, Place::Memory), PlaceName);

} // namespace
} // namespace table_memo_of_edited_record_test
} // namespace zod::testing
