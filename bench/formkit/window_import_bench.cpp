// The imports' passes as the 1099-NEC form window runs them: inside the
// window's ImportRun (one transaction), into the window's own table, every
// return through the window's entry events (its start values, its unused
// TIN-matching id, the checks before a post, the stamps) and the return
// count shown as the command shows it; beside the same pass into a bare
// table of the same form (no events), in one transaction of the same year
// database, in the same run (bench/support/beside_peer.h counters; ratio =
// window / bare table, the aim at most 2):
//   RirideWindowImportBesideBareTable  the RIRIDE import pass over a FIRE
//                                      file of 20,000 payees;
//   TextWindowImportBesideBareTable    the text import pass over a file of
//                                      20,000 1099-NEC lines.
// The window's table holds 5,000 returns on file before each run, every
// one with its id; each run of either side starts from that (restoring it
// is not timed).
//
// The database and files go under $QY_BENCH_DIR (default: the system's
// temporary folder). Qt runs offscreen. Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=WindowImport.
#include "bench/formkit/bench_fire_file.h"
#include "bench/formkit/offscreen_application.h"
#include "bench/formkit/text_import_peer.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "efile/fire_records_1099_income.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "formkit/import_run.h"
#include "formkit/riride_import.h"
#include "formkit/riride_import_step.h"
#include "formkit/tax_child.h"
#include "formkit/tax_child_services.h"
#include "formkit/text_import.h"
#include "formkit/text_import_step.h"
#include "forms/misc_nec/misc_nec_descriptions.h"
#include "platform/base/currency.h"
#include "platform/clock/clock.h"
#include "platform/dataset/field.h"
#include "platform/http/curl_http_client.h"
#include "platform/launcher/recording_launcher.h"
#include "platform/print/printer.h"
#include "platform/print/printer_list.h"
#include "platform/settings/installed_programs.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/recording_application.h"
#include "platform/ui/recording_help_viewer.h"
#include "platform/ui/screen_profile.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/services.h"
#include "tests/formkit/fake_form_host.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace window_import_bench {
namespace {

constexpr int kImported = 20'000;
constexpr int kOnFile = 5'000;
constexpr const char* kClient = "WINDOW";
constexpr const char* kClientTin = "987654321";
constexpr const char* kBareClient = "BARE";

std::string WindowTable() { return std::string("T0NE") + kClient; }
std::string BareTable() { return std::string("T0NE") + kBareClient; }

// The program's parts a form window runs on, made for one benchmark and
// gone after it: Qt, the desktop services, a host of its own, the data
// module over a new year database with the client and both tables, the
// FIRE file and the text file, then the window.
class WindowImportSetup {
public:
    WindowImportSetup() {
        datamodel::TQLDMCollaborators collaborators{program_, host_, dialogs_, application_, {}, {}};
        dataModule_ = qy_bench::ConnectNewYearDatabase(folder_.File("RA2024.zod"), collaborators);
        const std::string database(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateClientTable(database);
        zod::TZODTable& client = dataModule_->Client();
        client.Open();
        client.Append();
        client.FieldByName("Id").SetAsString(kClient);
        client.FieldByName("TIN").SetAsString(kClientTin);
        client.FieldByName("State").SetAsString("OH");
        client.Post();
        program_.ActiveClientID = kClient;
        datamodel::CreateT0NETable(database, kClient);
        datamodel::CreateT0NETable(database, kBareClient);
        fireFile_ = WriteFireFile();
        textFile_ = folder_.File("NEC.TXT");
        std::ofstream out(textFile_, std::ios::binary);
        for (int i = 0; i < kImported; ++i) out << qy_bench::NecTextImportLine(i) << "\r\n";
        out.close();
        window_ = std::make_unique<formkit::TTaxChild>(
            formkit::TaxChildServices{platform::ui::Services{.dialogs = dialogs_,
                                                             .application = application_,
                                                             .help = help_,
                                                             .http = http_,
                                                             .launcher = launcher_,
                                                             .clock = clock_,
                                                             .screen = screen_,
                                                             .settings = settings_,
                                                             .installedPrograms = installedPrograms_,
                                                             .printer = printer_},
                                      host_, *dataModule_, program_, {}, {}, {}},
            forms::misc_nec::kNecDescription, kClient);
        bare_.SetDatabaseName(database);
        bare_.SetTableName(BareTable());
    }
    ~WindowImportSetup() {
        window_.reset();
        dataModule_.reset();
    }
    WindowImportSetup(const WindowImportSetup&) = delete;
    WindowImportSetup& operator=(const WindowImportSetup&) = delete;

    formkit::TTaxChild& Window() { return *window_; }
    datamodel::TQLDM& DataModule() { return *dataModule_; }
    const std::string& FireFile() const { return fireFile_; }
    const std::string& TextFile() const { return textFile_; }

    // `pass` into the window's table inside its ImportRun, beside `pass`
    // into the bare table in a transaction of its own, timed per run.
    void TimeWindowBesideBare(benchmark::State& state,
                              const std::function<void(zod::TZODTable& returns, bool inWindow)>& pass) {
        using Clock = std::chrono::steady_clock;
        double windowSeconds = 0;
        double bareSeconds = 0;
        for (auto _ : state) {
            ResetTables();
            const Clock::time_point start = Clock::now();
            {
                formkit::ImportRun run(*window_);
                pass(window_->ReturnTable(), true);
                run.Commit();
            }
            const Clock::time_point middle = Clock::now();
            dataModule_->StartTransaction();
            pass(bare_, false);
            dataModule_->Commit();
            const Clock::time_point end = Clock::now();
            windowSeconds += std::chrono::duration<double>(middle - start).count();
            bareSeconds += std::chrono::duration<double>(end - middle).count();
            state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
        }
        const double operations = static_cast<double>(state.iterations()) * kImported;
        state.counters["ns"] = windowSeconds * 1e9 / operations;
        state.counters["peer_ns"] = bareSeconds * 1e9 / operations;
        state.counters["ratio"] = bareSeconds > 0 ? windowSeconds / bareSeconds : 0.0;
        state.counters["imported"] = static_cast<double>(window_->RecordCount() - kOnFile);
        state.counters["bare_imported"] = static_cast<double>(bare_.RecordCount());
    }

private:
    // The FIRE file of the payees.
    std::string WriteFireFile() {
        const std::string folder = folder_.File("irs");
        std::filesystem::create_directories(folder);
        efile::TMag1099NEC writer(efile::MagServices{dialogs_, host_});
        qy_bench::BeginBenchFireFile(writer, folder, {kClientTin, "ACME WIDGETS", false});
        char tin[10];
        for (int payee = 0; payee < kImported; ++payee) {
            std::snprintf(tin, sizeof tin, "%09d", 100'000'000 + payee);
            writer.PayeeTIN = tin;
            writer.PayeeNameControl = "SMIT";
            writer.PayeeName1 = "JOHN SMITH " + std::to_string(payee);
            writer.AccountNumber = tin;
            writer.Amounts[1] = platform::Currency::FromCents(123'456 + payee);
            writer.Amounts[4] = platform::Currency::FromCents(payee % 1000);
            writer.WriteBRecord();
        }
        writer.WriteCRecord();
        writer.WriteFRecord();
        writer.CloseFile();
        return writer.FileName;
    }

    // Both tables as each run starts: the window's with its returns on
    // file (ids 1..kOnFile), the bare one empty.
    void ResetTables() {
        const std::string database(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& returns = window_->ReturnTable();
        returns.Close();
        bare_.Close();
        qy_bench::EmptyBenchTable(database, WindowTable());
        qy_bench::EmptyBenchTable(database, BareTable());
        zod::TZODTable onFile;
        onFile.SetDatabaseName(database);
        onFile.SetTableName(WindowTable());
        onFile.Open();
        dataModule_->StartTransaction();
        char tin[10];
        for (int i = 0; i < kOnFile; ++i) {
            onFile.Append();
            onFile.FieldByName("Id").SetAsString(kClient);
            std::snprintf(tin, sizeof tin, "%09d", 200'000'000 + i);
            onFile.FieldByName("TIN").SetAsString(tin);
            onFile.FieldByName("Name1").SetAsString("ON FILE");
            onFile.FieldByName("BulkTinId").SetAsInteger(i + 1);
            onFile.Post();
        }
        dataModule_->Commit();
        onFile.Close();
        returns.Open();
        bare_.Open();
        host_.ClearCalls();
    }

    qy_bench::OffscreenApplication qt_;
    qy_bench::BenchFolder folder_{"window-import"};
    // The desktop services: nothing is asked of the user.
    platform::ui::ScriptedDialogs dialogs_;
    platform::ui::RecordingApplication application_;
    platform::ui::RecordingHelpViewer help_;
    platform::http::CurlHttpClient http_;
    platform::launcher::RecordingLauncher launcher_;
    platform::ManualClock clock_;
    platform::ui::FixedScreenProbe screen_{platform::ui::ScreenProfile{1024, 768, 96, true}};
    platform::settings::FixedInstalledPrograms installedPrograms_;
    platform::settings::SettingsStore settings_{folder_.File("settings.qys")};
    platform::print::Printer printer_{platform::print::PrinterList(settings_)};
    datamodel::ProgramValues program_;
    formkit::testing::FakeFormHost host_{program_};
    std::unique_ptr<datamodel::TQLDM> dataModule_;
    std::unique_ptr<formkit::TTaxChild> window_;
    zod::TZODTable bare_;
    std::string fireFile_;
    std::string textFile_;
};

void RirideWindowImportBesideBareTable(benchmark::State& state) {
    WindowImportSetup setup;
    formkit::TTaxChild& window = setup.Window();
    setup.TimeWindowBesideBare(state, [&](zod::TZODTable& returns, bool inWindow) {
        formkit::RirideRecordFile file(setup.FireFile());
        formkit::StoreRirideReturns(
            file, formkit::RirideImportInputs{
                      .Returns = returns,
                      .Form = forms::misc_nec::kNecDescription,
                      .Filer = {kClientTin, "NE"},
                      .IncludeAmounts = true,
                      .Posted = inWindow ? std::function<void()>([&window] {
                          window.ShowReturnCountEvery(formkit::kRirideReturnCountInterval, window.RecordCount());
                      })
                                         : std::function<void()>(),
                      .ClientState = "OH",
                  });
    });
}
BENCHMARK(RirideWindowImportBesideBareTable)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void TextWindowImportBesideBareTable(benchmark::State& state) {
    WindowImportSetup setup;
    formkit::TTaxChild& window = setup.Window();
    setup.TimeWindowBesideBare(state, [&](zod::TZODTable& returns, bool inWindow) {
        formkit::StoreTextImport(
            setup.TextFile(),
            formkit::TextImportStepInputs{
                .Returns = returns,
                .Form = forms::misc_nec::kNecDescription,
                .FormName = "1099-NEC",
                .ClientId = inWindow ? kClient : kBareClient,
                .TaxYear = 2024,
                .IsCfspState = [&setup](std::string_view code) { return setup.DataModule().IsCFSPState(code); },
                .Posted = inWindow ? std::function<void()>([&window] {
                    window.ShowReturnCountEvery(formkit::kTextImportReturnCountInterval, window.RecordCount());
                })
                                   : std::function<void()>(),
            });
    });
}
BENCHMARK(TextWindowImportBesideBareTable)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace window_import_bench
