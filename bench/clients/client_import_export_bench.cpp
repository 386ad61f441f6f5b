// The client text import and the client export, each beside a peer doing
// the same work by the shortest way in the same run (the counters as in
// bench/support/beside_peer.h: ns and peer_ns per filer, ratio = ours /
// peer's):
//   - ClientImportBesideInserts: "Import Text File..." of a file of 10,000
//     filers with two state ids each (both passes, the progress window,
//     each filer posted on its own as the import does) beside the same
//     Client and CSID rows inserted by INSERT statements with parameters,
//     prepared once, through the engine, each row committed on its own too;
//   - ClientExportBesideFwrite/1 and /0: the client export of those 10,000
//     filers with the default fields, with their state ids appended (/1) or
//     not (/0), written beside its target and renamed over it, beside plain
//     fwrite of the same bytes to a file of its own.
// The tables are emptied before each timed import, outside the timing. The
// prompts are answered by a dialog service that says Yes to each (and No
// to the state ids of /0).
//
// The year database and the files go under $QY_BENCH_DIR (default: the
// system's temporary folder). Run a Release build: build-rel/bench/clients_bench
// --benchmark_filter='ClientImport|ClientExport' (the import takes about a
// minute per timed run: every filer is its own commit).
#include "bench/support/year_database_fixture.h"
#include "clients/client_export.h"
#include "clients/client_export_values.h"
#include "clients/client_import_record.h"
#include "clients/client_text_import.h"
#include "clients/export_options_dialog.h"
#include "clients/roll_forward/roll_forward_avi.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "datamodel/text_routines.h"
#include "engine/access/database.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "platform/dataset/params.h"
#include "platform/clock/clock.h"
#include "platform/http/curl_http_client.h"
#include "platform/launcher/recording_launcher.h"
#include "platform/print/printer.h"
#include "platform/print/printer_list.h"
#include "platform/settings/installed_programs.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/recording_help_viewer.h"
#include "platform/ui/screen_profile.h"
#include "platform/ui/services.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/recording_application.h"
#include "shell/warning_log_window.h"
#include "tests/datamodel/recording_main_window_services.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kImportFilers = 10000;

// One QApplication for the windows of the import and the export dialog.
QApplication& BenchApplication() {
    static int argc = 1;
    static char name[] = "clients_bench";
    static char* argv[] = {name, nullptr};
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    (void)offscreen;
    return application;
}

// Answers Yes (or OK) to every box and `file` to the open dialog.
class YesDialogs final : public platform::ui::Dialogs {
public:
    std::string file;
    // The answer to "Do you want to append State IDs to this export?".
    bool appendStateIds = true;
    platform::ui::DialogResult ShowMessageBox(const platform::ui::MessageBoxRequest& request) override {
        if (!appendStateIds && request.Text.starts_with(clients::kAppendStateIdsQuestion))
            return platform::ui::DialogResult::No;
        return platform::ui::HasButton(request.Buttons, platform::ui::DialogResult::Yes)
                   ? platform::ui::DialogResult::Yes
                   : platform::ui::DialogResult::Ok;
    }
    std::optional<std::string> AskPassword(const platform::ui::PasswordRequest&) override { return std::nullopt; }
    void ShowWait(std::string_view) override {}
    void HideWait() override {}
    std::optional<std::string> AskOpenFile(const platform::ui::FileRequest&) override { return file; }
};

// A year database with empty Client and CSID tables, the data module over
// it, the windows of the import, and the import file of kImportFilers
// lines.
class ImportExportYear {
public:
    ImportExportYear() {
        BenchApplication();
        const std::string file = folder_.File("RA2024.zod");
        dataModule_ = qy_bench::ConnectNewYearDatabase(
            file, datamodel::TQLDMCollaborators{program_, mainWindow_, dialogs_, application_, {}, {}});
        const std::string database(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateClientTable(database);
        datamodel::CreateCSIDTable(database);
        datamodel::CreateRecipientTable(database);
        dataModule_->Client().Open();
        dataModule_->Csid().Open();
        list_.SetDatabaseName(database);
        list_.SetTableName("Client");
        list_.SetIndexName("CLIENT");
        list_.Open();
        store_ = std::make_unique<platform::settings::SettingsStore>(folder_.File("settings.qys"));
        printer_ = std::make_unique<platform::print::Printer>(platform::print::PrinterList(*store_));
        const platform::ui::Services services{.dialogs = dialogs_,
                                              .application = application_,
                                              .help = help_,
                                              .http = http_,
                                              .launcher = launcher_,
                                              .clock = clock_,
                                              .screen = screen_,
                                              .settings = *store_,
                                              .installedPrograms = installedPrograms_,
                                              .printer = *printer_};
        log_ = std::make_unique<shell::TfmErrorLog>(services, folder_.File("PDF"));
        progress_ = std::make_unique<clients::TRollForwardAvi>(dialogs_);
        importFile_ = folder_.File("CLIENTS.TXT");
        WriteImportFile();
        dialogs_.file = importFile_;
    }
    ~ImportExportYear() {
        progress_.reset();
        log_.reset();
        list_.Close();
        dataModule_.reset();
    }
    ImportExportYear(const ImportExportYear&) = delete;
    ImportExportYear& operator=(const ImportExportYear&) = delete;

    datamodel::TQLDM& DataModule() { return *dataModule_; }
    const std::string& ImportFile() const { return importFile_; }
    std::string File(const std::string& name) const { return folder_.File(name); }

    // Deletes every filer and state id.
    void Empty() {
        for (const char* sql : {"DELETE FROM CSID", "DELETE FROM Client"}) {
            zod::TZODQuery query;
            query.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
            query.SetSQL(sql);
            query.ExecSQL();
        }
        dataModule_->Client().Refresh();
        dataModule_->Csid().Refresh();
    }

    // "Import Text File..." of the import file.
    clients::ClientImportCounts Import() {
        program_.PrefTextDirectory = folder_.Path().string();
        clients::ClientTextImport import(clients::ClientImportServices{
            *dataModule_, program_, mainWindow_, dialogs_, *progress_, *log_, list_, {}, {}, {}});
        import.Run();
        return import.Counts();
    }

    clients::ClientExportServices ExportServices() {
        return clients::ClientExportServices{*dataModule_, program_, mainWindow_,
                                             dialogs_,     *store_,  list_,
                                             dataModule_->Recipient(), nullptr, {}};
    }
    // The client export's handler on `file` with the default fields, the
    // state ids appended or not.
    void Export(const std::string& file, bool appendStateIds) {
        dialogs_.appendStateIds = appendStateIds;
        clients::TfmExportOptions dialog(clients::ExportOptionsServices{dialogs_, mainWindow_, program_});
        const clients::ExportFieldLists fields = clients::ExportFieldsByTag(
            list_, clients::ClientExportSelectedTags(), clients::ClientExportAvailableTags());
        clients::WriteClientExport(ExportServices(), dialog, file, true, fields.Selected);
    }

private:
    void WriteImportFile() {
        std::ofstream out(importFile_, std::ios::binary);
        static const char* const kStates[] = {"CA", "IL", "NJ", "NY", "TX"};
        for (int i = 0; i < kImportFilers; ++i) {
            char id[9];
            std::snprintf(id, sizeof id, "C%05d", i);
            char tin[10];
            std::snprintf(tin, sizeof tin, "%09d", (i * 7919) % 1000000000);
            const std::string n = std::to_string(i);
            std::vector<std::string> fields(clients::kClientImportFieldCount);
            fields[0] = id;
            fields[1] = "\"Filer Number " + n + ", Incorporated\"";
            fields[3] = n + " Commerce Boulevard";
            fields[5] = "Springfield";
            fields[6] = "IL";
            fields[7] = "62701-1234";
            fields[15] = i % 3 == 0 ? "X" : "";
            fields[16] = i % 7 == 0 ? "X" : "";
            fields[19] = i % 5 == 0 ? "SSN" : "EIN";
            fields[20] = tin;
            fields[24] = "555-010-" + std::to_string(1000 + i % 9000);
            fields[25] = "Payroll " + n;
            fields[27] = "filer" + n + "@example.com";
            fields[35] = kStates[i % 5];
            fields[36] = "ST" + n + "-1";
            fields[37] = kStates[(i + 1) % 5];
            fields[38] = "ST" + n + "-2";
            std::string line;
            for (size_t f = 0; f < fields.size(); ++f) {
                if (f > 0) line += ',';
                line += fields[f];
            }
            out << line << "\r\n";
        }
    }

    qy_bench::BenchFolder folder_{"import-export"};
    datamodel::ProgramValues program_;
    datamodel::RecordingMainWindow mainWindow_;
    YesDialogs dialogs_;
    platform::ui::RecordingApplication application_;
    platform::ui::RecordingHelpViewer help_;
    platform::http::CurlHttpClient http_;
    platform::launcher::RecordingLauncher launcher_;
    platform::ManualClock clock_;
    platform::ui::FixedScreenProbe screen_{platform::ui::ScreenProfile{1024, 768, 96, true}};
    platform::settings::FixedInstalledPrograms installedPrograms_;
    std::unique_ptr<platform::settings::SettingsStore> store_;
    std::unique_ptr<platform::print::Printer> printer_;
    std::unique_ptr<datamodel::TQLDM> dataModule_;
    zod::TZODTable list_;
    std::unique_ptr<shell::TfmErrorLog> log_;
    std::unique_ptr<clients::TRollForwardAvi> progress_;
    std::string importFile_;
};

// The year of the benchmark that runs; each benchmark releases it at its
// end, so that the program's one year database name is free for the other
// benchmarks of this program.
std::unique_ptr<ImportExportYear> sharedYear;

ImportExportYear& Shared() {
    if (sharedYear == nullptr) sharedYear = std::make_unique<ImportExportYear>();
    return *sharedYear;
}

struct ReleaseSharedAtEnd {
    ~ReleaseSharedAtEnd() { sharedYear.reset(); }
};

// The stored values of every Client row and the CSID rows as the import
// leaves them, for the peer to insert.
struct CapturedRows {
    // Column names and types of the Client values that are not null.
    std::vector<std::string> columns;
    std::vector<platform::TFieldType> types;
    std::vector<std::vector<platform::Variant>> clients;
    struct StateId {
        std::string clientId, state, stateId;
    };
    std::vector<StateId> stateIds;
};

CapturedRows Capture() {
    CapturedRows rows;
    zod::TZODTable client;
    client.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    client.SetTableName("Client");
    client.Open();
    client.First();
    for (const auto& field : client.Fields())
        if (!field->IsNull()) {
            rows.columns.push_back(field->FieldName());
            rows.types.push_back(field->DataType());
        }
    for (; !client.Eof(); client.Next()) {
        std::vector<platform::Variant> values;
        values.reserve(rows.columns.size());
        for (const std::string& column : rows.columns) values.push_back(client.FieldByName(column).AsVariant());
        rows.clients.push_back(std::move(values));
    }
    zod::TZODTable csid;
    csid.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    csid.SetTableName("CSID");
    csid.Open();
    for (csid.First(); !csid.Eof(); csid.Next())
        rows.stateIds.push_back({csid.FieldByName("ClientID").AsString(), csid.FieldByName("State").AsString(),
                                 csid.FieldByName("StateID").AsString()});
    return rows;
}

// The peer of the import: the captured rows through INSERT statements with
// parameters, prepared once, each row its own commit.
void InsertRows(const CapturedRows& rows) {
    std::string sql = "INSERT INTO Client (";
    std::string values = ") VALUES (";
    for (size_t i = 0; i < rows.columns.size(); ++i) {
        sql += (i > 0 ? "," : "") + rows.columns[i];
        values += (i > 0 ? ",:P" : ":P") + std::to_string(i);
    }
    zod::TZODQuery client;
    client.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    client.SetSQL(sql + values + ")");
    client.Prepare();
    std::vector<platform::TParam*> params;
    for (size_t i = 0; i < rows.columns.size(); ++i) {
        params.push_back(&client.ParamByName("P" + std::to_string(i)));
        params.back()->SetDataType(rows.types[i]);
    }
    for (const std::vector<platform::Variant>& row : rows.clients) {
        for (size_t i = 0; i < row.size(); ++i) params[i]->SetValue(row[i]);
        client.ExecSQL();
    }
    zod::TZODQuery csid;
    csid.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    csid.SetSQL("INSERT INTO CSID (ClientID, State, StateID, StateIndicator) VALUES (:ID, :ST, :SID, TRUE)");
    csid.Prepare();
    platform::TParam& id = csid.ParamByName("ID");
    platform::TParam& state = csid.ParamByName("ST");
    platform::TParam& stateId = csid.ParamByName("SID");
    for (const CapturedRows::StateId& row : rows.stateIds) {
        id.SetAsString(row.clientId);
        state.SetAsString(row.state);
        stateId.SetAsString(row.stateId);
        csid.ExecSQL();
    }
}

// Times `ours` and `peer` once per iteration, `prepare` before each of them
// outside the timing; the counters of beside_peer.h, per record.
void TimeBesidePeerPrepared(benchmark::State& state, int64_t records, const std::function<void()>& prepare,
                            const std::function<void()>& ours, const std::function<void()>& peer) {
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0;
    double peerSeconds = 0;
    for (auto _ : state) {
        prepare();
        const Clock::time_point start = Clock::now();
        ours();
        const double oursCall = std::chrono::duration<double>(Clock::now() - start).count();
        prepare();
        const Clock::time_point peerStart = Clock::now();
        peer();
        peerSeconds += std::chrono::duration<double>(Clock::now() - peerStart).count();
        oursSeconds += oursCall;
        state.SetIterationTime(oursCall);
    }
    const double operations = static_cast<double>(state.iterations()) * static_cast<double>(records);
    state.counters["ns"] = oursSeconds * 1e9 / operations;
    state.counters["peer_ns"] = peerSeconds * 1e9 / operations;
    state.counters["ratio"] = peerSeconds > 0 ? oursSeconds / peerSeconds : 0.0;
    state.SetItemsProcessed(static_cast<int64_t>(operations));
}

void ClientImportBesideInserts(benchmark::State& state) {
    const ReleaseSharedAtEnd release;
    ImportExportYear& year = Shared();
    year.Empty();
    if (year.Import().Imported != kImportFilers) {
        state.SkipWithError("the import did not take every filer");
        return;
    }
    const CapturedRows rows = Capture();
    TimeBesidePeerPrepared(
        state, kImportFilers, [&] { year.Empty(); },
        [&] { benchmark::DoNotOptimize(year.Import()); }, [&] { InsertRows(rows); });
    state.counters["rows"] = static_cast<double>(rows.clients.size() + rows.stateIds.size());
}
BENCHMARK(ClientImportBesideInserts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void ClientExportBesideFwrite(benchmark::State& state) {
    const ReleaseSharedAtEnd release;
    const bool appendStateIds = state.range(0) != 0;
    ImportExportYear& year = Shared();
    year.Empty();
    // The filers, imported in one transaction (not timed).
    year.DataModule().StartTransaction();
    const clients::ClientImportCounts counts = year.Import();
    year.DataModule().Commit();
    if (counts.Imported != kImportFilers) {
        state.SkipWithError("the import did not take every filer");
        return;
    }
    const std::string target = year.File("RA2024 Client Master.csv");
    year.Export(target, appendStateIds);
    std::ifstream in(target, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string peerFile = year.File("fwrite.csv");
    TimeBesidePeerPrepared(
        state, kImportFilers, [] {}, [&] { year.Export(target, appendStateIds); },
        [&] {
            std::FILE* out = std::fopen(peerFile.c_str(), "wb");
            if (out == nullptr) return;
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fclose(out);
        });
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
// Argument: 1 with the state ids appended, 0 without.
BENCHMARK(ClientExportBesideFwrite)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
