// Opening the form window's search dialog (Locate, F5) on a client of
// 98,000 1099-NEC returns, the window standing on a return in the middle:
// the dialog made over the window's table (its own cursor on the name
// index, the grid filled) and shown until its first paint, beside a bare
// scan of the same table in the same order reading the grid's columns of
// every return, in the same run. Counters: ms and peer_ms per opening,
// their ratio, and longest_gap_ms, the longest time the event loop waited
// while the dialog opened (bench/formkit/event_loop_gaps.h; the aim is
// below 250 ms).
//
// The database goes under $QY_BENCH_DIR (default: the system's temporary
// folder). Qt runs offscreen. Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=LocateOpen.
#include "bench/formkit/event_loop_gaps.h"
#include "bench/formkit/offscreen_application.h"
#include "bench/support/bench_count.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/window/locate_return_dialog.h"
#include "forms/misc_nec/misc_nec_descriptions.h"
#include "platform/dataset/field.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/data_set_table_model.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace locate_open_bench {
namespace {

constexpr const char* kDatabase = "LocateOpenBenchYear";
constexpr const char* kClient = "BIG";

// The returns: QY_BENCH_LOCATE_RETURNS when set (a short run), else 98,000.
int Returns() {
    return qy_bench::BenchCount("QY_BENCH_LOCATE_RETURNS", 98'000);
}

qy_bench::BenchYearDatabase& TheYear() {
    static qy_bench::BenchYearDatabase year("locate-open", kDatabase);
    static const bool filled = [] {
        qy_bench::StoreNecReturns(year, {kClient, Returns(), {}, [](zod::TZODTable& table, int i) {
                                             qy_bench::SetSpringfieldRecipient(table, i);
                                             table.FieldByName("TINType").SetAsString(i % 2 == 0 ? "SSN" : "EIN");
                                             table.FieldByName("Account")
                                                 .SetAsString("ACCT" + std::to_string(i));
                                         }});
        return true;
    }();
    (void)filled;
    return year;
}

void LocateOpenBesideBareScan(benchmark::State& state) {
    qy_bench::OffscreenApplication qt;
    qy_bench::BenchYearDatabase& year = TheYear();
    const formkit::FormDescription& form = forms::misc_nec::kNecDescription;
    zod::TZODTable returns;
    returns.SetDatabaseName(year.Name());
    returns.SetTableName(std::string("T0NE") + kClient);
    returns.Open();
    const std::vector<platform::ui::TDataSetColumn> columns =
        formkit::LocateColumns(form.window.locateGrid, form.roles,
                               [&returns](std::string_view field) { return returns.FindField(field) != nullptr; });
    const int32_t middle = Returns() / 2;
    platform::ui::ScriptedDialogs dialogs;

    using Clock = std::chrono::steady_clock;
    double openSeconds = 0;
    double peerSeconds = 0;
    double longestGap = 0;
    int64_t rows = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        {
            qy_bench::EventLoopGaps gaps;
            formkit::TLocateReturnDialog dialog(returns, form.window.locateGrid, form.roles, "", middle, dialogs);
            dialog.show();
            QCoreApplication::processEvents();
            longestGap = std::max(longestGap, gaps.LongestMilliseconds());
            rows = dialog.Model().rowCount();
            dialog.hide();
        }
        const Clock::time_point middleTime = Clock::now();
        {
            zod::TZODTable bare;
            bare.SetDatabaseName(year.Name());
            bare.SetTableName(std::string("T0NE") + kClient);
            bare.SetIndexName(formkit::TLocateReturnDialog::kDefaultIndex);
            bare.Open();
            std::vector<platform::TField*> fields;
            for (const platform::ui::TDataSetColumn& column : columns) fields.push_back(&bare.FieldByName(column.FieldName));
            int64_t seen = 0;
            for (bare.First(); !bare.Eof(); bare.Next())
                for (platform::TField* field : fields) seen += static_cast<int64_t>(field->AsString().size());
            benchmark::DoNotOptimize(seen);
        }
        const Clock::time_point end = Clock::now();
        openSeconds += std::chrono::duration<double>(middleTime - start).count();
        peerSeconds += std::chrono::duration<double>(end - middleTime).count();
        state.SetIterationTime(std::chrono::duration<double>(middleTime - start).count());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ms"] = openSeconds * 1e3 / runs;
    state.counters["peer_ms"] = peerSeconds * 1e3 / runs;
    state.counters["ratio"] = peerSeconds > 0 ? openSeconds / peerSeconds : 0.0;
    state.counters["longest_gap_ms"] = longestGap;
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(LocateOpenBesideBareScan)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace locate_open_bench
