// Posting the result codes of a bulk TIN matching response of 100,000 rows
// (PostBulkTinResults: each account checked against the form registry and
// table Client, one UPDATE per row with bound values, one transaction)
// beside the same UPDATE statements, prepared once per return table with
// their parameters and run in one transaction, in the same run (counters
// of bench/support/beside_peer.h, per row: ns, peer_ns and ratio = ours /
// peer's). The returns are 1099-NEC returns of 50 clients, 2,000 each; the
// rows name each return once, in table order as a request file lists them,
// with the codes 0 to 8 in turn (code 5 rows are left alone by both).
// Real-time mode is off: its RECIPIENT statement is the same on both sides.
//
// The year database goes under $QY_BENCH_DIR (default: the system's
// temporary folder) and is made once per run. Run a Release build:
// build-rel/bench/datamodel_bench --benchmark_filter=BulkTinPosting
#include "bench/support/beside_peer.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/bulk_tin_posting.h"
#include "datamodel/bulk_tin_response_file.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "platform/ui/recording_application.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/datamodel/recording_main_window_services.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPostingClients = 50;
constexpr int kPostingReturnsPerClient = 2000;
constexpr int kPostingRows = kPostingClients * kPostingReturnsPerClient;

std::string PostingClientId(int client) {
    char id[16];
    std::snprintf(id, sizeof id, "C%03d", client);
    return id;
}

// The year database with the clients and their returns, a data module over
// it, and the response rows naming every return.
class PostingYear {
public:
    PostingYear() {
        const std::string file = folder_.File("RA2024.zod");
        dataModule_ = qy_bench::ConnectNewYearDatabase(
            file, datamodel::TQLDMCollaborators{program_, mainWindow_, dialogs_, application_, {}, {}});
        const std::string database(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateClientTable(database);
        zod::TZODDatabase& year = dataModule_->ZEVIRezuZaduBase();
        zod::TZODTable client;
        client.SetDatabaseName(database);
        client.SetTableName("Client");
        client.Open();
        int bulkTinId = 0;
        for (int c = 0; c < kPostingClients; ++c) {
            const std::string id = PostingClientId(c);
            client.Append();
            client.FieldByName("Id").SetAsString(id);
            client.FieldByName("Name1").SetAsString("FILER " + id);
            client.Post();
            datamodel::CreateT0NETable(database, id);
            zod::TZODTable returns;
            returns.SetDatabaseName(database);
            returns.SetTableName("T0NE" + id);
            returns.Open();
            year.StartTransaction();
            for (int r = 0; r < kPostingReturnsPerClient; ++r) {
                ++bulkTinId;
                const bool ein = bulkTinId % 7 == 0;
                char tin[16];
                std::snprintf(tin, sizeof tin, "%09d", static_cast<int>((bulkTinId * 7919LL) % 1000000000));
                returns.Append();
                returns.FieldByName("BulkTinId").SetAsInteger(bulkTinId);
                returns.FieldByName("TINType").SetAsString(ein ? "EIN" : "SSN");
                returns.FieldByName("TIN").SetAsString(tin);
                returns.FieldByName("Name1").SetAsString("RECIPIENT " + std::to_string(bulkTinId));
                returns.Post();
                rows_.push_back({bulkTinId, "RECIPIENT " + std::to_string(bulkTinId), "T0NE", id, bulkTinId,
                                 ein ? "1" : "2", tin, std::to_string(bulkTinId % 9)});
            }
            year.Commit(true);
            returns.Close();
        }
        client.Close();
    }
    ~PostingYear() { dataModule_.reset(); }
    PostingYear(const PostingYear&) = delete;
    PostingYear& operator=(const PostingYear&) = delete;

    datamodel::TQLDM& DataModule() { return *dataModule_; }
    const std::vector<datamodel::BulkTinPostingRow>& Rows() const { return rows_; }

private:
    qy_bench::BenchFolder folder_{"bulk-tin-posting"};
    datamodel::ProgramValues program_;
    datamodel::RecordingMainWindow mainWindow_;
    platform::ui::ScriptedDialogs dialogs_;
    platform::ui::RecordingApplication application_;
    std::unique_ptr<datamodel::TQLDM> dataModule_;
    std::vector<datamodel::BulkTinPostingRow> rows_;
};

// The peer: one prepared UPDATE per return table, the values set as
// parameters, every row but code 5 run in one transaction.
int64_t PostWithPreparedUpdates(datamodel::TQLDM& dataModule,
                                const std::vector<datamodel::BulkTinPostingRow>& rows) {
    std::map<std::string, std::unique_ptr<zod::TZODQuery>> statements;
    int64_t changed = 0;
    dataModule.StartTransaction();
    for (const datamodel::BulkTinPostingRow& row : rows) {
        if (row.ResultCode == "5") continue;
        const std::string table = row.FormId + row.ClientId;
        std::unique_ptr<zod::TZODQuery>& query = statements[table];
        if (!query) {
            query = std::make_unique<zod::TZODQuery>();
            query->SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
            query->SetSQL("UPDATE \"" + table +
                          "\" SET BULKTINRESULT = :CODE WHERE BULKTINID = :ID AND TRIM(TINTYPE) = :TINTYPE AND "
                          "TRIM(TIN) = :TIN");
            query->Prepare();
        }
        query->ParamByName("CODE").SetAsString(row.ResultCode);
        query->ParamByName("ID").SetAsInteger(row.BulkTinId);
        query->ParamByName("TINTYPE").SetAsString(std::string(datamodel::BulkTinTypeOfTin(row.TinType)));
        query->ParamByName("TIN").SetAsString(row.Tin);
        query->ExecSQL();
        changed += query->GetRowsAffected();
    }
    dataModule.Commit();
    return changed;
}

void BulkTinPostingBesidePreparedUpdates(benchmark::State& state) {
    PostingYear year;
    const std::vector<datamodel::BulkTinPostingRow>& rows = year.Rows();
    const datamodel::BulkTinPostingResult check = datamodel::PostBulkTinResults(year.DataModule(), rows, false);
    if (!check.Failures.empty() || check.NoReturnFound != 0) {
        state.SkipWithError("posting missed returns");
        return;
    }
    qy_bench::TimeBesidePeer(
        state, kPostingRows,
        [&] { benchmark::DoNotOptimize(datamodel::PostBulkTinResults(year.DataModule(), rows, false).Posted); },
        [&] { benchmark::DoNotOptimize(PostWithPreparedUpdates(year.DataModule(), rows)); });
    state.counters["posted"] = check.Posted;
}
BENCHMARK(BulkTinPostingBesidePreparedUpdates)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
