// Verify, the per-form backup, Totals and the FIRE run of a client of
// 50,000 1099-NEC returns as the form window runs them (a cursor of the
// run's own, the progress window stepped once per record and drawn, with
// events let through behind its input gate, at its pace) beside the bare
// work with no step, in the same run (see
// bench/support/beside_peer.h for the counters):
//   VerifyWindowStepBesideBareWalk   Verify's checks over the returns with
//                                    its long-operation window stepped
//                                    per record,
//                                    beside the same checks unstepped;
//   BackupWindowStepBesideBareWalk   the backup file written under the
//                                    progress window of clients/ (with its
//                                    Cancel polled at every record),
//                                    beside the same file written unstepped;
//   TotalsWindowStepBesideOneSelectSum
//                                    Totals' sums over the run's cursor with
//                                    its long-operation window (Cancel)
//                                    stepped per record, beside one SELECT
//                                    of the count and the sums of the same
//                                    boxes;
//   FireRunWindowStepBesideBareWalk  the FIRE walk and writer (T, A, the B
//                                    records, C, K, F) over the run's cursor
//                                    with the e-file run's long-operation
//                                    window stepped per return, beside the
//                                    same walk unstepped over the table.
// The ratio is what the window's progress costs on top of the work; a
// step that drew and let events through at every record made it several
// times the walk. Each also reports longest_gap_ms, the longest time the
// job left the event loop's events waiting (bench/formkit/
// event_loop_gaps.h; aim below 250 ms).
//
// Every return is e-filed, so that the FIRE run reports all but the void
// ones. The database goes under $QY_BENCH_DIR (default: the system's temporary
// folder) and is made once per run. Qt runs offscreen. Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=WindowStep.
#include "bench/formkit/event_loop_gaps.h"
#include "bench/formkit/offscreen_application.h"
#include "bench/support/beside_peer.h"
#include "bench/support/year_database_fixture.h"
#include "clients/roll_forward/roll_forward_avi.h"
#include "clients/roll_forward/roll_forward_avi_job.h"
#include "datamodel/main_window_services.h"
#include "efile/fire_writer.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "formkit/efile/efile_return_walk.h"
#include "formkit/files/form_backup_file.h"
#include "formkit/description/form_totals.h"
#include "formkit/description/form_verify.h"
#include "formkit/window/job_cursor.h"
#include "formkit/window/meter_pace.h"
#include "formkit/files/paced_progress_steps.h"
#include "formkit/window/table_return_source.h"
#include "forms/misc_nec/misc_nec_descriptions.h"
#include "platform/clock/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/long_operation.h"
#include "tests/datamodel/recording_main_window_services.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kPacedReturns = 50000;
constexpr const char* kPacedDatabase = "PacedRunBenchYear";
constexpr const char* kPacedTable = "T0NEPACED";

// The year database with the returns of client "PACED": the backup
// bench's recipients, one in 50 void.
qy_bench::BenchYearDatabase& PacedShared() {
    static qy_bench::BenchYearDatabase year("paced-run", kPacedDatabase);
    static const bool filled = [] {
        qy_bench::StoreNecReturns(year, {"PACED", kPacedReturns, {"Nonemployee", "Federal", "State1Income"},
                                         [](zod::TZODTable& table, int i) {
                                             table.FieldByName("TINType").SetAsString(i % 3 == 0 ? "SSN" : "EIN");
                                             table.FieldByName("Mag").SetAsBoolean(true);
                                             qy_bench::SetSpringfieldRecipient(table, i);
                                         }});
        return true;
    }();
    (void)filled;
    return year;
}

// The run's cursor over the returns, as the window's run opens it.
void OpenPacedTable(zod::TZODTable& table) {
    table.SetDatabaseName(kPacedDatabase);
    table.SetTableName(kPacedTable);
    table.SetReadOnly(true);
    table.Open();
}

formkit::VerifyClient PacedClient() {
    formkit::VerifyClient client;
    client.Id = "PACED";
    client.TIN = "371234567";
    client.Name1 = "QUILLORY SAMPLE PAYER INC";
    client.Street1 = "1200 COMMERCE PARKWAY";
    client.City = "SPRINGFIELD";
    client.State = "IL";
    client.Zip = "62701";
    return client;
}

// The long-operation window as the form window's runs step it: one more
// record per step; when its pace is due the bar is drawn and pending
// events run behind its input gate.
std::function<void()> PacedWindowStep(platform::ui::LongOperation& progress, int32_t& parts) {
    return [&progress, &parts] { progress.Step(++parts, kPacedReturns); };
}

void VerifyWindowStepBesideBareWalk(benchmark::State& state) {
    qy_bench::OffscreenApplication qt;
    PacedShared();
    zod::TZODTable table;
    OpenPacedTable(table);
    const std::vector<std::string_view> columns = {"Nonemployee", "Federal", "State1Income"};
    const formkit::VerifyClient client = PacedClient();
    // Verify's progress window, stepped as the window's Verify steps it.
    platform::ui::HeadlessDialogs prompts;
    platform::ui::LongOperation progress(nullptr, platform::CurrentClock(), prompts, "Verifying");
    int64_t lines = 0;
    double longestGap = 0;
    const formkit::VerifyWarningSink sink = [&lines](std::string_view) { ++lines; };
    int32_t read = 0;
    qy_bench::TimeBesidePeer(
        state, kPacedReturns,
        [&] {
            const qy_bench::EventLoopGaps gaps;
            read = 0;
            formkit::TableReturnSource returns(table, "Void", PacedWindowStep(progress, read));
            formkit::VerifyAll(forms::misc_nec::kNecDescription, client, returns, columns, sink);
            longestGap = std::max(longestGap, gaps.LongestMilliseconds());
        },
        [&] {
            formkit::TableReturnSource returns(table, "Void");
            formkit::VerifyAll(forms::misc_nec::kNecDescription, client, returns, columns, sink);
        });
    state.counters["read"] = read;
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["longest_gap_ms"] = longestGap;
}
BENCHMARK(VerifyWindowStepBesideBareWalk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BackupWindowStepBesideBareWalk(benchmark::State& state) {
    qy_bench::OffscreenApplication qt;
    qy_bench::BenchYearDatabase& year = PacedShared();
    zod::TZODTable table;
    OpenPacedTable(table);
    platform::ui::ScriptedDialogs dialogs;
    const std::vector<std::string> columns = formkit::BackupColumns(table);
    const std::string file = year.File("RA2024_PACED_1099-NEC.0NE");
    const std::string bareFile = year.File("bare.0NE");
    clients::TRollForwardAvi window(dialogs);
    int32_t written = 0;
    double longestGap = 0;
    qy_bench::TimeBesidePeer(
        state, kPacedReturns,
        [&] {
            const qy_bench::EventLoopGaps gaps;
            clients::ProgressJob job(window, clients::RollForwardKind::ClientBackup, {}, table.RecordCount());
            formkit::MeterPace pace(platform::CurrentClock());
            written = formkit::WriteBackupFile(table, file, columns, "Void", dialogs,
                                               formkit::PacedFileStep(job, pace))
                          .Processed;
            longestGap = std::max(longestGap, gaps.LongestMilliseconds());
            // The job ends its display quietly (no closing box).
        },
        [&] { formkit::WriteBackupFile(table, bareFile, columns, "Void", dialogs); });
    state.counters["written"] = written;
    state.counters["longest_gap_ms"] = longestGap;
}
BENCHMARK(BackupWindowStepBesideBareWalk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);


void TotalsWindowStepBesideOneSelectSum(benchmark::State& state) {
    qy_bench::OffscreenApplication qt;
    PacedShared();
    zod::TZODTable window;
    OpenPacedTable(window);
    platform::ui::HeadlessDialogs prompts;
    platform::ui::LongOperation progress(nullptr, platform::CurrentClock(), prompts, "Computing totals");
    int32_t counted = 0;
    int64_t selected = 0;
    double longestGap = 0;
    const std::string sql = std::string("SELECT COUNT(*) AS R, SUM(Nonemployee) AS N, SUM(Federal) AS F, "
                                        "SUM(State1Income) AS S FROM ") +
                            kPacedTable + " WHERE Void=False";
    qy_bench::TimeBesidePeer(
        state, kPacedReturns,
        [&] {
            const qy_bench::EventLoopGaps gaps;
            const std::unique_ptr<zod::TZODTable> rows = formkit::OpenJobCursor(window);
            int32_t parts = 0;
            formkit::TableReturnSource returns(*rows, "Void", PacedWindowStep(progress, parts));
            const formkit::FormTotals totals = formkit::ComputeTotals(forms::misc_nec::kNecDescription, returns, false);
            counted = totals.formCount;
            benchmark::DoNotOptimize(totals.totalReported);
            longestGap = std::max(longestGap, gaps.LongestMilliseconds());
        },
        [&] {
            zod::TZODQuery query;
            query.SetDatabaseName(kPacedDatabase);
            query.SetSQL(sql);
            query.Open();
            selected = query.FieldByName("R").AsInteger();
            const int64_t sum = query.FieldByName("N").AsCurrency();
            benchmark::DoNotOptimize(sum);
            query.Close();
        });
    state.counters["counted"] = counted;
    state.counters["selected"] = static_cast<double>(selected);
    state.counters["longest_gap_ms"] = longestGap;
}
BENCHMARK(TotalsWindowStepBesideOneSelectSum)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The FIRE walk and writer over `returns` into `folder`, `each` run for
// every return walked.
void PacedFireWalk(zod::TZODTable& returns, const std::string& folder, const std::function<void()>& each) {
    platform::ui::ScriptedDialogs dialogs;
    datamodel::RecordingMainWindow mainWindow;
    const formkit::FormDescription& nec = forms::misc_nec::kNecDescription;
    const std::unique_ptr<formkit::FireFormWriter> made =
        formkit::FireFormWriter::Make(nec.returnTypeCode, efile::MagServices{dialogs, mainWindow});
    efile::TMagBase& writer = made->Writer();
    writer.EfileFormName = "1099-NEC";
    writer.ClientId = "PACED";
    writer.SetFileName(folder);
    writer.Open();
    writer.PaymentYear = "2024";
    writer.TransmitterTIN = "123456789";
    writer.TransmitterControlCode = "12ABC";
    writer.TransmitterName = "HARBOR FILING";
    writer.CompanyName = "HARBOR FILING";
    writer.PayerPaymentYear = "2024";
    writer.PayerTIN = "371234567";
    writer.PayerName1 = "QUILLORY SAMPLE PAYER INC";
    writer.WriteARecord();
    formkit::EfileWalkSettings settings;
    settings.TaxYear = "2024";
    settings.TaxYearNumber = 2024;
    settings.ClientTINType = "EIN";
    formkit::EfileReturnWalk walk(nec, returns, *made, dialogs, std::move(settings));
    walk.Run(each, [&writer] { writer.WriteBRecord(); });
    writer.WriteCRecord();
    writer.WriteKRecords();
    writer.WriteFRecord();
    writer.CloseFile();
    benchmark::DoNotOptimize(writer.TotalPayees);
}

void FireRunWindowStepBesideBareWalk(benchmark::State& state) {
    qy_bench::OffscreenApplication qt;
    qy_bench::BenchYearDatabase& year = PacedShared();
    zod::TZODTable window;
    OpenPacedTable(window);
    platform::ui::HeadlessDialogs prompts;
    platform::ui::LongOperation progress(nullptr, platform::CurrentClock(), prompts, "Electronic Reporting");
    const std::filesystem::path folder = year.File("fire");
    std::filesystem::create_directories(folder / "window");
    std::filesystem::create_directories(folder / "bare");
    int32_t parts = 0;
    double longestGap = 0;
    qy_bench::TimeBesidePeer(
        state, kPacedReturns,
        [&] {
            const qy_bench::EventLoopGaps gaps;
            const std::unique_ptr<zod::TZODTable> rows = formkit::OpenJobCursor(window);
            parts = 0;
            PacedFireWalk(*rows, (folder / "window").string(), PacedWindowStep(progress, parts));
            longestGap = std::max(longestGap, gaps.LongestMilliseconds());
        },
        [&] { PacedFireWalk(window, (folder / "bare").string(), {}); });
    state.counters["walked"] = parts;
    state.counters["longest_gap_ms"] = longestGap;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder / "window" / "RIRIDE"));
}
BENCHMARK(FireRunWindowStepBesideBareWalk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
