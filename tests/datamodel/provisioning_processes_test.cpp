// Provisioning of return tables by several processes on one year database
// file: a writer never replaces a table another process made (and filled),
// two processes provisioning one client at the same moment both end with
// the one table and every row, and a file provisioned for a whole client
// reads back complete in another process.
//
// Children are forked while the parent holds no storage object of the file;
// they report through their pipe and never touch the test framework.
#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "datamodel/program_values.h"
#include "datamodel/table_schema.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/database_data_list.h"
#include "engine/access/table.h"
#include "platform/dataset/index_defs.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/engine/storage/disk/process_runner.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace datamodel::testing {
namespace {

using zod::testing::ChildEnd;
using zod::testing::ForkedChild;
using zod::testing::StartGate;
using zod::testing::YieldingClock;

using ProvisioningReport = std::function<void(const std::string&)>;

class ProvisioningProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = folder_.File("RA2024.zod");
        zod::TZODDatabase creator;
        creator.SetDatabaseName("Creator");
        creator.SetDatabaseFileName(file_);
        creator.CreateDatabase();
    }

    // A data module connected to the file, in the calling process.
    std::unique_ptr<TQLDM> Connect() {
        auto dm = std::make_unique<TQLDM>(TQLDMCollaborators{program_, mainWindow_, dialogs_, application_, {}, {}});
        dm->ZEVIRezuZaduBase().SilentMode = true;
        dm->SetCurrentYearDatabaseFile(file_);
        dm->ConnectCurrentYearDatabase();
        return dm;
    }

    // Appends a row with Name1 = `name` to the year database's `tableName`.
    static void AppendRow(const std::string& tableName, const std::string& name) {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(kCurrentYearDatabaseName));
        table.SetTableName(tableName);
        table.Open();
        table.Append();
        table.FieldByName("Name1").SetAsString(name);
        table.Post();
        table.Close();
    }

    // The Name1 values of `tableName` in key order, joined by ",".
    static std::string Names(const std::string& tableName) {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(kCurrentYearDatabaseName));
        table.SetTableName(tableName);
        table.Open();
        std::string names;
        for (table.First(); !table.Eof(); table.Next()) {
            if (!names.empty()) names += ",";
            names += table.FieldByName("Name1").AsString();
        }
        table.Close();
        return names;
    }

    static void ExpectSucceeded(const ChildEnd& end) {
        EXPECT_TRUE(end.Exited) << end.Report;
        EXPECT_EQ(end.ExitCode, 0) << end.Report;
    }

    platform::testing::TempDir folder_;
    std::string file_;
    // The data module's services: no window and no prompt in these runs.
    ProgramValues program_;
    RecordingMainWindow mainWindow_;
    platform::ui::HeadlessDialogs dialogs_;
    platform::ui::HeadlessApplication application_;
};

// A process that found the table missing runs the writer after another
// process created the table and posted a row: the writer leaves table and
// row alone and says it created nothing.
TEST_F(ProvisioningProcesses, AWriterLeavesTheTableAnotherProcessMade) {
    StartGate gate;
    ForkedChild child([&](const ProvisioningReport& report) {
        gate.WaitInChild();
        YieldingClock clock;
        zod::DatabaseDataList().SetClock(&clock);
        std::unique_ptr<TQLDM> dm = Connect();
        const bool created =
            CreateTableFromSchema(*FindTableSchema("T0NE"), dm->ZEVIRezuZaduBase().GetDatabaseName(), "C0042");
        CreateT0NETable(dm->ZEVIRezuZaduBase().GetDatabaseName(), "C0042");
        report(std::string(created ? "created " : "kept ") + Names("T0NEC0042"));
        return 0;
    });
    ASSERT_TRUE(child.Started());
    {
        std::unique_ptr<TQLDM> dm = Connect();
        ASSERT_TRUE(dm->EnsureFormTable("T0NE", "C0042"));
        AppendRow("T0NEC0042", "FIRST");
        gate.Open();
        const ChildEnd end = child.Wait();
        ExpectSucceeded(end);
        EXPECT_EQ(end.Report, "kept FIRST");
        EXPECT_EQ(Names("T0NEC0042"), "FIRST");
    }
}

// Two processes provision the same clients at the same moment, each posting
// a row right after its EnsureFormTable. Whichever creates a table, the
// other uses it: every table ends with both rows.
TEST_F(ProvisioningProcesses, TwoProcessesProvisioningOneClientKeepEachOthersRows) {
    constexpr int kClients = 12;
    auto client = [](int i) { return "C" + std::to_string(1000 + i); };
    StartGate gate;
    auto provision = [&](const std::string& tag) {
        return [&, tag](const ProvisioningReport& report) {
            gate.WaitInChild();
            // The engine's own clock: the other process holds the tables
            // lock across its file syncs, longer than a yielding clock's
            // retries last.
            std::unique_ptr<TQLDM> dm = Connect();
            for (int i = 0; i < kClients; ++i) {
                if (!dm->EnsureFormTable("T0NE", client(i))) return 1;
                AppendRow("T0NE" + client(i), tag);
            }
            report("done");
            return 0;
        };
    };
    ForkedChild first(provision("A"));
    ForkedChild second(provision("B"));
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(second.Started());
    gate.Open();
    const ChildEnd firstEnd = first.Wait();
    const ChildEnd secondEnd = second.Wait();
    ExpectSucceeded(firstEnd);
    ExpectSucceeded(secondEnd);

    std::unique_ptr<TQLDM> dm = Connect();
    zod::TZODStringList tables;
    dm->ZEVIRezuZaduBase().GetTablesList(tables);
    EXPECT_EQ(tables.size(), static_cast<size_t>(kClients));
    for (int i = 0; i < kClients; ++i) {
        const std::string names = Names("T0NE" + client(i));
        EXPECT_TRUE(names == "A,B" || names == "B,A") << client(i) << ": " << names;
    }
}

// ---- A whole client provisioned, read back by another process.

// One line per table: name, column count, index count, key index ("none"
// for a table without one).
std::string ProvisioningStructureLine(const std::string& tableName, int columns, int indexes, const std::string& key) {
    return tableName + " " + std::to_string(columns) + " " + std::to_string(indexes) + " " + key + "\n";
}

// The tables EnsureFormTable makes for `suffix` over every form with a
// table: each form's own and its companions, with the structure their
// schemas give.
std::vector<std::pair<std::string, const TableSchema*>>
ProvisioningExpectedTables(const std::vector<std::string>& suffixes) {
    std::vector<std::pair<std::string, const TableSchema*>> tables;
    auto add = [&](std::string_view schemaName, std::string_view suffix) {
        const TableSchema* schema = FindTableSchema(schemaName);
        const std::string name = schema->TableName(suffix);
        for (const auto& held : tables)
            if (held.first == name) return;
        tables.emplace_back(name, schema);
    };
    for (const std::string& suffix : suffixes) {
        for (const TFormTypeInfo& form : FormTypes) {
            if (form.TablePrefix.empty()) continue;
            if (form.TablePrefix == "TW2C") add("TW3C", suffix);
            if (form.TablePrefix == "T5BM") add("T5BD", suffix);
            if (form.TablePrefix == "T5CM") {
                add("T94C", suffix);
                add("T5CD", suffix);
            }
            add(form.TablePrefix, suffix);
        }
    }
    return tables;
}

std::string ProvisioningSchemaKey(const TableSchema& schema) {
    for (const IndexDef& index : schema.Indexes)
        if (index.Kind == IndexKind::Primary) return index.Name;
    return "none";
}

TEST_F(ProvisioningProcesses, AProvisionedClientReadsBackCompleteInAnotherProcess) {
    const std::vector<std::string> suffixes{"C0042", ""};
    const auto expectedTables = ProvisioningExpectedTables(suffixes);
    // 32 forms with a table, two detail tables per suffix, TW3C and T94C.
    ASSERT_EQ(expectedTables.size(), 70u);
    std::string expected = std::to_string(expectedTables.size()) + " tables\n";
    for (const auto& [name, schema] : expectedTables)
        expected += ProvisioningStructureLine(name, static_cast<int>(schema->Columns.size()),
                                  static_cast<int>(schema->Indexes.size()), ProvisioningSchemaKey(*schema));

    StartGate gate;
    ForkedChild reader([&](const ProvisioningReport& report) {
        gate.WaitInChild();
        YieldingClock clock;
        zod::DatabaseDataList().SetClock(&clock);
        std::unique_ptr<TQLDM> dm = Connect();
        zod::TZODStringList present;
        dm->ZEVIRezuZaduBase().GetTablesList(present);
        std::string lines = std::to_string(present.size()) + " tables\n";
        for (const auto& entry : expectedTables) {
            const std::string& name = entry.first;
            if (!dm->ZEVIRezuZaduBase().TableExists(name)) {
                lines += name + " missing\n";
                continue;
            }
            zod::TZODTable table;
            table.SetDatabaseName(std::string(kCurrentYearDatabaseName));
            table.SetTableName(name);
            table.FieldDefs().Update();
            table.IndexDefs().Update();
            std::string key = "none";
            for (int i = 0; i < table.IndexDefs().Count(); ++i)
                if ((table.IndexDefs()[i].Options & platform::ixPrimary) != 0) key = table.IndexDefs()[i].Name;
            lines += ProvisioningStructureLine(name, table.FieldDefs().Count(), table.IndexDefs().Count(), key);
        }
        report(lines);
        return 0;
    });
    ASSERT_TRUE(reader.Started());
    {
        std::unique_ptr<TQLDM> dm = Connect();
        for (const std::string& suffix : suffixes) {
            for (const TFormTypeInfo& form : FormTypes) {
                if (form.TablePrefix.empty()) continue;
                EXPECT_TRUE(dm->EnsureFormTable(form.TablePrefix, suffix)) << form.TablePrefix << suffix;
            }
        }
        dm->ZEVIRezuZaduBase().Close();
    }
    gate.Open();
    const ChildEnd end = reader.Wait();
    ExpectSucceeded(end);
    EXPECT_EQ(end.Report, expected);
}

} // namespace
} // namespace datamodel::testing
