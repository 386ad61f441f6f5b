// Posting the unique record IDs of an XREF file of 50,000 lines into a
// 1095-C return table of 50,000 employees (PostUniqueRecordIds: the table
// read once, each line matched by its TIN's digits, one prepared UPDATE per
// matched return with bound values, one transaction) beside the peer: the
// same 50,000 UPDATEs prepared once, each naming its return by its primary
// key, in one transaction (bench/support/beside_peer.h counters, per line:
// ns, peer_ns and ratio = ours / peer's).
//
// The year database goes under $QY_BENCH_DIR (default: the system's
// temporary folder). Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=UridPosting
#include "bench/support/beside_peer.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "engine/access/database.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "forms/aca/urid_posting.h"
#include "platform/ui/recording_application.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/datamodel/recording_main_window_services.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kUridReturns = 50'000;
constexpr const char* kUridTable = "T5CMC001";

class UridYear {
public:
    UridYear() {
        dataModule_ = qy_bench::ConnectNewYearDatabase(
            folder_.File("RA2024.zod"),
            datamodel::TQLDMCollaborators{program_, mainWindow_, dialogs_, application_, {}, {}});
        dataModule_->EnsureFormTable("T5CM", "C001");
        zod::TZODTable returns;
        returns.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        returns.SetTableName(kUridTable);
        returns.Open();
        zod::TZODDatabase& year = dataModule_->ZEVIRezuZaduBase();
        year.StartTransaction();
        lines_.push_back("\"Unique Record ID\",SSN,First,M,Last,Suffix");
        char tin[16];
        char dashed[16];
        for (int r = 1; r <= kUridReturns; ++r) {
            const int number = 100000000 + r * 7;
            std::snprintf(tin, sizeof tin, "%09d", number);
            std::snprintf(dashed, sizeof dashed, "%03d-%02d-%04d", number / 1000000, number / 10000 % 100,
                          number % 10000);
            returns.Append();
            returns.FieldByName("TIN").SetAsString(tin);
            returns.FieldByName("FirstName").SetAsString("EMPLOYEE");
            returns.FieldByName("LastName").SetAsString("NUMBER" + std::to_string(r));
            returns.FieldByName("Mag").SetAsBoolean(true);
            returns.Post();
            counters_.push_back(returns.FieldByName("Counter").AsInteger());
            const std::string urid = "1094C-24-00012345|1|" + std::to_string(r);
            urids_.push_back(urid);
            lines_.push_back(urid + "," + dashed + ",EMPLOYEE,,NUMBER" + std::to_string(r) + ",");
        }
        year.Commit(true);
        returns.Close();
    }
    ~UridYear() { dataModule_.reset(); }
    UridYear(const UridYear&) = delete;
    UridYear& operator=(const UridYear&) = delete;

    datamodel::TQLDM& DataModule() { return *dataModule_; }
    const std::vector<std::string>& Lines() const { return lines_; }

    // The peer: one UPDATE prepared once, run for each return by its key.
    int64_t PostWithPreparedUpdates() {
        zod::TZODQuery query;
        query.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        query.SetSQL(std::string("UPDATE ") + kUridTable +
                     " SET CORRECTEDRECORDID = :URID, MAG = FALSE, PRINTED = TRUE WHERE COUNTER = :COUNTER");
        query.Prepare();
        int64_t changed = 0;
        dataModule_->StartTransaction();
        for (std::size_t i = 0; i < counters_.size(); ++i) {
            query.ParamByName("URID").SetAsString(urids_[i]);
            query.ParamByName("COUNTER").SetAsInteger(counters_[i]);
            query.ExecSQL();
            changed += query.GetRowsAffected();
        }
        dataModule_->Commit();
        return changed;
    }

private:
    qy_bench::BenchFolder folder_{"urid-posting"};
    datamodel::ProgramValues program_;
    datamodel::RecordingMainWindow mainWindow_;
    platform::ui::ScriptedDialogs dialogs_;
    platform::ui::RecordingApplication application_;
    std::unique_ptr<datamodel::TQLDM> dataModule_;
    std::vector<int32_t> counters_;
    std::vector<std::string> urids_;
    std::vector<std::string> lines_;
};

void UridPostingBesidePreparedUpdates(benchmark::State& state) {
    UridYear year;
    const forms::aca::UridPostingResult check =
        forms::aca::PostUniqueRecordIds(year.DataModule(), kUridTable, 'C', year.Lines());
    if (check.Posted != kUridReturns || !check.Warnings.empty()) {
        state.SkipWithError("posting missed returns");
        return;
    }
    qy_bench::TimeBesidePeer(
        state, kUridReturns,
        [&] {
            benchmark::DoNotOptimize(
                forms::aca::PostUniqueRecordIds(year.DataModule(), kUridTable, 'C', year.Lines()).Posted);
        },
        [&] { benchmark::DoNotOptimize(year.PostWithPreparedUpdates()); });
}
BENCHMARK(UridPostingBesidePreparedUpdates)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
