// The imports' passes as a form window runs them: inside the window's
// ImportRun (one transaction), into the window's own table, every return
// through the window's entry events (its start values, its unused
// TIN-matching id, the checks before a post, the stamps) and the return
// count shown as the command shows it; beside the same pass into a bare
// table of the same form (no events), in one transaction of the same year
// database, in the same run (counters ns and peer_ns a return, ratio =
// window / bare table, the aim at most 2):
//   RirideWindowImportBesideBareTable  the 1099-NEC window's RIRIDE import
//                                      pass over a FIRE file of 20,000
//                                      payees;
//   TextWindowImportBesideBareTable    the 1099-NEC window's text import
//                                      pass over a file of 20,000 lines;
//   Efw2WindowImportBesideBareTable    the W-2 window's EFW2 import pass
//                                      (wages and withholding included)
//                                      over an SSA wage file of 20,000
//                                      employees, each with a state line;
//   Aca1095CWindowTextImportBesideBareTable
//                                      the 1095-C window's text import pass
//                                      over a file of 20,000 employees.
// The window's table holds 5,000 returns on file before each run; each
// run of either side starts from that (restoring it is not timed).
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
#include "formkit/description/form_description.h"
#include "formkit/files/import_run.h"
#include "formkit/files/riride_import.h"
#include "formkit/files/riride_import_step.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_services.h"
#include "formkit/files/text_import.h"
#include "formkit/files/text_import_step.h"
#include "forms/w2/efw2_import.h"
#include "forms/aca/aca_descriptions.h"
#include "forms/misc_nec/misc_nec_descriptions.h"
#include "forms/w2/w2_description.h"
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
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace window_import_bench {
namespace {

constexpr int kImported = 20'000;
constexpr int kOnFile = 5'000;
constexpr const char* kClient = "WINDOW";
constexpr const char* kClientTin = "987654321";
constexpr const char* kBareClient = "BARE";

// The form a benchmark's window shows: its description, the prefix of its
// tables' names, the tables its window opens for a client, and the boxes
// of return `i` on file.
struct WindowImportForm {
    const formkit::FormDescription& form;
    std::string_view tablePrefix;
    void (*createTables)(std::string_view database, std::string_view client);
    void (*onFileReturn)(zod::TZODTable& returns, int i);
};

void CreateNecTables(std::string_view database, std::string_view client) {
    datamodel::CreateT0NETable(database, client);
}
void NecOnFile(zod::TZODTable& returns, int i) {
    char tin[12];
    std::snprintf(tin, sizeof tin, "%09d", 200'000'000 + i);
    returns.FieldByName("TIN").SetAsString(tin);
    returns.FieldByName("Name1").SetAsString("ON FILE");
    returns.FieldByName("BulkTinId").SetAsInteger(i + 1);
}
const WindowImportForm kNec{forms::misc_nec::kNecDescription, "T0NE", CreateNecTables, NecOnFile};

void CreateW2Tables(std::string_view database, std::string_view client) {
    datamodel::CreateT0W2Table(database, client);
}
void W2OnFile(zod::TZODTable& returns, int i) {
    char tin[12];
    std::snprintf(tin, sizeof tin, "%09d", 200'000'000 + i);
    returns.FieldByName("TIN").SetAsString(tin);
    returns.FieldByName("FirstName").SetAsString("ON");
    returns.FieldByName("LastName").SetAsString("FILE");
}
const WindowImportForm kW2{forms::w2::kW2Description, "T0W2", CreateW2Tables, W2OnFile};

void Create1095CTables(std::string_view database, std::string_view client) {
    datamodel::CreateT5CMTable(database, client);
    datamodel::CreateT5CDTable(database, client);
}
void Aca1095COnFile(zod::TZODTable& returns, int i) {
    char tin[12];
    std::snprintf(tin, sizeof tin, "%09d", 200'000'000 + i);
    returns.FieldByName("TIN").SetAsString(tin);
    returns.FieldByName("FirstName").SetAsString("ON");
    returns.FieldByName("LastName").SetAsString("FILE");
}
const WindowImportForm k1095C{forms::aca::k1095CDescription, "T5CM", Create1095CTables, Aca1095COnFile};

// The program's parts a form window runs on, made for one benchmark and
// gone after it: Qt, the desktop services, a host of its own, the data
// module over a new year database with the client and both tables of the
// form, then the form's window.
class WindowImportSetup {
public:
    explicit WindowImportSetup(const WindowImportForm& form) : form_(form) {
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
        form_.createTables(database, kClient);
        form_.createTables(database, kBareClient);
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
            form_.form, kClient);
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
    // The path of `name` in the benchmark's folder.
    std::string File(std::string_view name) const { return folder_.File(name); }

    // The FIRE file of kImported 1099-NEC payees.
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
    std::string WindowTable() const { return std::string(form_.tablePrefix) + kClient; }
    std::string BareTable() const { return std::string(form_.tablePrefix) + kBareClient; }

    // Both tables as each run starts: the window's with its returns on
    // file, the bare one empty.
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
        for (int i = 0; i < kOnFile; ++i) {
            onFile.Append();
            onFile.FieldByName("Id").SetAsString(kClient);
            form_.onFileReturn(onFile, i);
            onFile.Post();
        }
        dataModule_->Commit();
        onFile.Close();
        returns.Open();
        bare_.Open();
        host_.ClearCalls();
    }

    const WindowImportForm& form_;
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
};

// A text file of `lines` lines, line `i` from `lineOf`, each ended CR LF.
std::string WriteLines(const WindowImportSetup& setup, std::string_view name, std::string (*lineOf)(int)) {
    const std::string file = setup.File(name);
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < kImported; ++i) out << lineOf(i) << "\r\n";
    return file;
}

// The text import pass as the window's command runs it (text_import.cpp),
// its client lines only and no rollup.
void TimeTextImport(WindowImportSetup& setup, benchmark::State& state, const std::string& file) {
    formkit::TTaxChild& window = setup.Window();
    setup.TimeWindowBesideBare(state, [&](zod::TZODTable& returns, bool inWindow) {
        formkit::StoreTextImport(
            file, formkit::TextImportStepInputs{
                      .Returns = returns,
                      .Form = window.Description(),
                      .FormName = window.FormName(),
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

void RirideWindowImportBesideBareTable(benchmark::State& state) {
    WindowImportSetup setup(kNec);
    formkit::TTaxChild& window = setup.Window();
    const std::string fireFile = setup.WriteFireFile();
    setup.TimeWindowBesideBare(state, [&](zod::TZODTable& returns, bool inWindow) {
        formkit::RirideRecordFile file(fireFile);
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
    WindowImportSetup setup(kNec);
    TimeTextImport(setup, state, WriteLines(setup, "NEC.TXT", qy_bench::NecTextImportLine));
}
BENCHMARK(TextWindowImportBesideBareTable)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A 512-character EFW2 record of `type` with `fields` (1-based position,
// text) placed.
std::string Efw2Record(std::string_view type, std::initializer_list<std::pair<int, std::string>> fields) {
    std::string record(512, ' ');
    record.replace(0, type.size(), type);
    for (const auto& [at, text] : fields) record.replace(static_cast<std::size_t>(at - 1), text.size(), text);
    return record;
}
// Cents as eleven digits.
std::string Efw2Cents(int64_t cents) {
    char digits[12];
    std::snprintf(digits, sizeof digits, "%011lld", static_cast<long long>(cents));
    return digits;
}

// The SSA wage file: the client's employer and kImported employees, each
// an RW record with wages and withholding, an RO record and one RS state
// line.
std::string WriteEfw2File(const WindowImportSetup& setup) {
    const std::string file = setup.File("W2REPORT.TXT");
    std::ofstream out(file, std::ios::binary);
    out << Efw2Record("RA", {}) << "\r\n";
    out << Efw2Record("RE", {{3, "2024"}, {7, " "}, {8, kClientTin}}) << "\r\n";
    char ssn[12];
    for (int i = 0; i < kImported; ++i) {
        std::snprintf(ssn, sizeof ssn, "%09d", 400'000'000 + i);
        const int64_t wages = 3'000'000 + i;
        out << Efw2Record("RW", {{3, ssn},
                                 {12, "JANE"},
                                 {27, "Q"},
                                 {42, "ROE" + std::to_string(i)},
                                 {88, std::to_string(1 + i % 9000) + " MAIN ST"},
                                 {110, "SPRINGFIELD"},
                                 {132, "OH"},
                                 {134, "45501"},
                                 {188, Efw2Cents(wages)},
                                 {199, Efw2Cents(wages / 10)},
                                 {210, Efw2Cents(wages)},
                                 {221, Efw2Cents(wages * 62 / 1000)},
                                 {232, Efw2Cents(wages)},
                                 {243, Efw2Cents(wages * 145 / 10000)},
                                 {287, Efw2Cents(i % 5 == 0 ? 100'000 : 0)}})
            << "\r\n";
        out << Efw2Record("RO", {{12, Efw2Cents(i % 7 == 0 ? 1200 : 0)}}) << "\r\n";
        out << Efw2Record("RS", {{3, "39"}, {274, "39"}, {276, Efw2Cents(wages)}, {287, Efw2Cents(wages / 40)}})
            << "\r\n";
    }
    out << Efw2Record("RT", {}) << "\r\n" << Efw2Record("RU", {}) << "\r\n" << Efw2Record("RF", {}) << "\r\n";
    return file;
}

void Efw2WindowImportBesideBareTable(benchmark::State& state) {
    WindowImportSetup setup(kW2);
    formkit::TTaxChild& window = setup.Window();
    const std::string efw2File = WriteEfw2File(setup);
    setup.TimeWindowBesideBare(state, [&](zod::TZODTable& returns, bool inWindow) {
        formkit::StoreEfw2Returns(efw2File, formkit::Efw2ImportInputs{
                                                .Returns = returns,
                                                .Form = forms::w2::kW2Description,
                                                .Filer = {kClientTin, ""},
                                                .IncludeAmounts = true,
                                                .TaxJurisdiction = "",
                                                .Warn = [](std::string_view) {},
                                                .Posted = inWindow ? std::function<void()>([&window] {
                                                    window.ShowReturnCountEvery(formkit::kEfw2ImportCountInterval,
                                                                                window.RecordCount());
                                                })
                                                                   : std::function<void()>(),
                                            });
    });
}
BENCHMARK(Efw2WindowImportBesideBareTable)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Line `i` of the 1095-C employees' file: the employee varied by i, an
// offer for all 12 months or one a month, a ZIP code on one line in 5.
std::string Aca1095CLine(int i) {
    std::vector<std::string> fields(79);
    fields[0] = "E-" + std::to_string(i);
    fields[1] = "C" + std::to_string(i);
    fields[3] = "EMPLOYEE";
    fields[5] = "NUMBER " + std::to_string(i);
    fields[7] = "NUMB";
    fields[8] = std::to_string(100000000 + (i * 7919) % 800000000);
    fields[9] = std::to_string(1 + i % 9000) + " MAIN ST";
    fields[11] = "SPRINGFIELD";
    fields[12] = "IL";
    fields[13] = "62701";
    fields[21] = std::to_string(20 + i % 45);
    fields[22] = std::to_string(1 + i % 12);
    for (int group = 0; group < 13; ++group) {
        const bool all = i % 2 == 0;
        const bool used = all ? group == 0 : group > 0;
        fields[static_cast<size_t>(24 + 4 * group)] = used ? (i % 4 < 2 ? "1E" : "1B") : "";
        fields[static_cast<size_t>(25 + 4 * group)] =
            used ? std::to_string(50 + i % 400) + "." + std::to_string(10 + i % 90) : "0";
        fields[static_cast<size_t>(26 + 4 * group)] = used ? "2C" : "";
        fields[static_cast<size_t>(27 + 4 * group)] = used && i % 5 == 0 ? "6270" : "";
    }
    fields[78] = "ACME";
    std::string line;
    for (size_t f = 0; f < fields.size(); ++f) line += (f == 0 ? "" : ",") + fields[f];
    return line;
}

void Aca1095CWindowTextImportBesideBareTable(benchmark::State& state) {
    WindowImportSetup setup(k1095C);
    TimeTextImport(setup, state, WriteLines(setup, "EMPLOYEES.TXT", Aca1095CLine));
}
BENCHMARK(Aca1095CWindowTextImportBesideBareTable)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace window_import_bench
