// The client activity count of 200 clients with returns of every form that
// has a prior-year table in both years (two returns per table, one of them
// void), beside one SELECT COUNT(*) per table run directly on the engine in
// the same run (see bench/support/beside_peer.h for the counters; the
// ratio is count time / statement time). /0 counts void returns too (the
// peer: SELECT COUNT(*) FROM table); /1 leaves them out (the peer adds
// WHERE VOID = FALSE). The count includes making and dropping its memory
// table and adding its rows; the statements only read their one number.
//
// The year databases go under $QY_BENCH_DIR (default: the system's
// temporary folder) and are made once per run of the benchmark (a few
// minutes: 12,800 tables). Run a Release build: build-rel/bench/clients_bench
// --benchmark_filter=ClientActivity. $QY_ACTIVITY_CLIENTS sets another
// number of clients (a quick look; the figure to quote is 200's).
#include "bench/support/beside_peer.h"
#include "bench/support/year_database_fixture.h"
#include "clients/client_activity_count.h"
#include "clients/reports/report_memory_table.h"
#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "datamodel/program_values.h"
#include "datamodel/table_schema.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "platform/ui/recording_application.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/datamodel/recording_main_window_services.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The number of clients: 200, or $QY_ACTIVITY_CLIENTS when set.
int ActivityClientCount() {
    static const int count = [] {
        const char* text = std::getenv("QY_ACTIVITY_CLIENTS");
        const int parsed = text != nullptr ? std::atoi(text) : 0;
        return parsed > 0 ? parsed : 200;
    }();
    return count;
}
constexpr std::string_view kActivityPriorName = "ActivityBenchPrior";

// Both years: ActivityClientCount() filers, each with a table of every
// form with a prior-year prefix in each year, and the data module over them with the
// prior year connected.
class ActivityYears {
public:
    ActivityYears() {
        const std::string file = folder_.File("RA2024.zod");
        program_.PriorYearDatabaseFile = folder_.File("RA2023.zod");
        dataModule_ = qy_bench::ConnectNewYearDatabase(
            file, datamodel::TQLDMCollaborators{program_, mainWindow_, dialogs_, application_, {}, {}});
        const std::string current(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateClientTable(current);
        FillClients(current);
        FillReturns(current);
        {
            zod::TZODDatabase prior;
            prior.SetDatabaseName(std::string(kActivityPriorName));
            prior.SetDatabaseFileName(program_.PriorYearDatabaseFile);
            prior.Password = std::string(datamodel::kPriorYearPassword);
            prior.SilentMode = true;
            prior.CreateDatabase();
            prior.Open();
            FillReturns(std::string(kActivityPriorName));
            prior.Close();
        }
        zod::TZODDatabase& priorYear = dataModule_->DOVUYearDataBase();
        priorYear.SetDatabaseFileName(program_.PriorYearDatabaseFile);
        priorYear.Password = std::string(datamodel::kPriorYearPassword);
        priorYear.SilentMode = true;
        priorYear.Open();
        for (const datamodel::TFormTypeInfo& form : datamodel::FormTypes)
            if (!form.PriorYearPrefix.empty()) prefixes_.emplace_back(form.TablePrefix);
    }
    ~ActivityYears() { dataModule_.reset(); }
    ActivityYears(const ActivityYears&) = delete;
    ActivityYears& operator=(const ActivityYears&) = delete;

    datamodel::TQLDM& DataModule() { return *dataModule_; }
    datamodel::MainWindowServices& MainWindow() { return mainWindow_; }
    platform::ui::Dialogs& Dialogs() { return dialogs_; }
    const std::vector<std::string>& Prefixes() const { return prefixes_; }
    static std::string ClientId(int i) {
        std::string digits = std::to_string(i % 10000);
        return "C" + std::string(4 - digits.size(), '0') + digits;
    }

private:
    void FillClients(const std::string& database) {
        zod::TZODTable client;
        client.SetDatabaseName(database);
        client.SetTableName("Client");
        client.Open();
        for (int i = 0; i < ActivityClientCount(); ++i) {
            client.Append();
            client.FieldByName("Id").SetAsString(ClientId(i));
            client.FieldByName("Name1").SetAsString("Filer Number " + std::to_string(i));
            client.FieldByName("TINType").SetAsString("EIN");
            char tin[10];
            std::snprintf(tin, sizeof tin, "%09d", (i * 7919) % 1000000000);
            client.FieldByName("TIN").SetAsString(tin);
            client.FieldByName("TaxYear").SetAsString("2024");
            client.Post();
        }
        client.Close();
    }

    static void FillReturns(const std::string& database) {
        for (const datamodel::TFormTypeInfo& form : datamodel::FormTypes) {
            if (form.PriorYearPrefix.empty()) continue;
            const datamodel::TableSchema* schema = datamodel::FindTableSchema(form.TablePrefix);
            if (schema == nullptr) throw std::logic_error("no schema for " + std::string(form.TablePrefix));
            for (int i = 0; i < ActivityClientCount(); ++i) {
                const std::string id = ClientId(i);
                datamodel::CreateTableFromSchema(*schema, database, id);
                zod::TZODTable table;
                table.SetDatabaseName(database);
                table.SetTableName(std::string(form.TablePrefix) + id);
                table.Open();
                for (int r = 0; r < 2; ++r) {
                    table.Append();
                    table.FieldByName("Void").SetAsBoolean(r == 1);
                    table.Post();
                }
                table.Close();
            }
        }
    }

    qy_bench::BenchFolder folder_{"activity"};
    datamodel::ProgramValues program_;
    datamodel::RecordingMainWindow mainWindow_;
    platform::ui::ScriptedDialogs dialogs_;
    platform::ui::RecordingApplication application_;
    std::unique_ptr<datamodel::TQLDM> dataModule_;
    std::vector<std::string> prefixes_;
};

ActivityYears& Years() {
    static ActivityYears years;
    return years;
}

// One statement's count.
int64_t ActivityPeerCount(const std::string& databaseName, const std::string& sql) {
    zod::TZODQuery query;
    query.SetDatabaseName(databaseName);
    query.SetSQL(sql);
    query.Open();
    const int64_t count = query.FieldByName("R").AsInteger();
    query.Close();
    return count;
}

void BM_ClientActivityBesideCountStatements(benchmark::State& state) {
    ActivityYears& years = Years();
    const bool excludeVoids = state.range(0) != 0;
    datamodel::TQLDM& dataModule = years.DataModule();
    zod::TZODTable clients;
    clients.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    clients.SetTableName("Client");
    clients.SetIndexName("CLIENT");
    clients.Open();
    const std::string where = excludeVoids ? " WHERE VOID = FALSE" : "";
    int64_t rows = 0;
    int64_t total = 0;
    qy_bench::TimeBesidePeer(
        state, 1,
        [&] {
            clients::ReportMemoryTable tables(dataModule, clients::ReportMemoryTableName(1, 'C'));
            clients::DefineActivityMemoryTable(tables.Memory());
            tables.Create(years.Dialogs(), "Error creating memory table ");
            tables.Memory().Open();
            clients::CountClientActivity(
                clients::ActivityCountServices{dataModule, years.MainWindow(), years.Dialogs()}, clients,
                tables.Memory(), excludeVoids);
            rows = tables.Memory().RecordCount();
            benchmark::DoNotOptimize(rows);
        },
        [&] {
            total = 0;
            for (int i = 0; i < ActivityClientCount(); ++i) {
                const std::string id = ActivityYears::ClientId(i);
                for (const std::string& prefix : years.Prefixes()) {
                    total += ActivityPeerCount(std::string(datamodel::kPriorYearDatabaseName),
                                               "SELECT COUNT(*) AS R FROM \"" + prefix + id + "\"" + where);
                    total += ActivityPeerCount(std::string(datamodel::kCurrentYearDatabaseName),
                                               "SELECT COUNT(*) AS R FROM \"" + prefix + id + "\"" + where);
                }
            }
            benchmark::DoNotOptimize(total);
        });
    clients.Close();
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["tables"] =
        static_cast<double>(ActivityClientCount()) * 2 * static_cast<double>(years.Prefixes().size());
}
BENCHMARK(BM_ClientActivityBesideCountStatements)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
