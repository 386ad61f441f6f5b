// The recipient master of 10,000 recipients (Complete layout, in name
// order) generated and written to PDF (ReportPrinter::GenerateAll, then
// RenderPagesToPdf) beside cairo drawing the same texts and lines straight
// onto the pages of another PDF job in the same run (see
// bench/support/beside_peer.h for the counters; the ratio is report time /
// direct time). The report reads every recipient from the year database,
// builds its address block, formats its taxpayer id and measures each text
// for its clipping; the direct drawing has all of that worked out
// beforehand and only draws. Counters: pages_per_s of the report and
// peer_pages_per_s of the direct drawing.
//
// The year database and the PDF files go under $QY_BENCH_DIR (default:
// the system's temporary folder). Run a Release build:
// build-rel/bench/clients_bench --benchmark_filter=RecipientMaster.
#include "bench/clients/report_direct_pages.h"
#include "bench/support/beside_peer.h"
#include "bench/support/year_database_fixture.h"
#include "clients/reports/recipient_master_report.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "platform/print/print_document.h"
#include "platform/ui/recording_application.h"
#include "platform/ui/scripted_dialogs.h"
#include "report/page_renderer.h"
#include "report/report_printer.h"
#include "tests/datamodel/recording_main_window_services.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace recipient_master_bench {
namespace {

constexpr int kRecipients = 10000;
// A year database with kRecipients payees (second names, second streets
// and foreign payees among them) in its Recipient table, and a data module
// over it with that table open in name order.
class RecipientYear {
public:
    RecipientYear() {
        const std::string file = folder_.File("RA2024.zod");
        dataModule_ = qy_bench::ConnectNewYearDatabase(
            file, datamodel::TQLDMCollaborators{program_, mainWindow_, dialogs_, application_, {}, {}});
        const std::string database(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateRecipientTable(database);
        Fill(database);
        dataModule_->Recipient().Open();
        dataModule_->Recipient().SetIndexName("IX_NAME1");
    }
    ~RecipientYear() { dataModule_.reset(); }
    RecipientYear(const RecipientYear&) = delete;
    RecipientYear& operator=(const RecipientYear&) = delete;

    datamodel::TQLDM& DataModule() { return *dataModule_; }
    std::filesystem::path File(const std::string& name) const { return folder_.Path() / name; }

private:
    void Fill(const std::string& database) {
        zod::TZODDatabase& year = dataModule_->ZEVIRezuZaduBase();
        zod::TZODTable recipients;
        recipients.SetDatabaseName(database);
        recipients.SetTableName("Recipient");
        recipients.Open();
        year.StartTransaction();
        for (int i = 0; i < kRecipients; ++i) {
            const std::string n = std::to_string(i);
            const bool foreign = i % 25 == 0;
            char tin[10];
            std::snprintf(tin, sizeof tin, "%09d", 100000000 + i);
            recipients.Append();
            recipients.FieldByName("TIN").SetAsString(tin);
            recipients.FieldByName("TINType").SetAsString(i % 3 == 0 ? "EIN" : "SSN");
            recipients.FieldByName("Name1").SetAsString("Recipient Number " + n);
            if (i % 3 == 0) recipients.FieldByName("Name2").SetAsString("Attn Accounts Payable " + n);
            recipients.FieldByName("Street").SetAsString(n + " Commerce Boulevard");
            if (i % 4 == 0) recipients.FieldByName("Street2").SetAsString("Suite " + n);
            recipients.FieldByName("Foreign").SetAsBoolean(foreign);
            if (foreign) {
                recipients.FieldByName("Street3").SetAsString("Toronto ON M5X 1A9");
            } else {
                recipients.FieldByName("City").SetAsString("Springfield");
                recipients.FieldByName("State").SetAsString("IL");
                recipients.FieldByName("Zip").SetAsString("62701");
                if (i % 2 == 0) recipients.FieldByName("ZipExt").SetAsString("1234");
            }
            recipients.FieldByName("Email").SetAsString("payee" + n + "@example.com");
            recipients.Post();
            if (i % 2000 == 1999) {
                year.Commit(true);
                year.StartTransaction();
            }
        }
        year.Commit(true);
    }

    qy_bench::BenchFolder folder_{"recipients"};
    datamodel::ProgramValues program_;
    datamodel::RecordingMainWindow mainWindow_;
    platform::ui::ScriptedDialogs dialogs_;
    platform::ui::RecordingApplication application_;
    std::unique_ptr<datamodel::TQLDM> dataModule_;
};


void BM_RecipientMasterBesideDirectCairo(benchmark::State& state) {
    std::unique_ptr<RecipientYear> made;
    try {
        made = std::make_unique<RecipientYear>();
    } catch (const std::exception& error) {
        state.SkipWithError((std::string("year database not made: ") + error.what()).c_str());
        return;
    }
    RecipientYear& year = *made;
    clients::TrptRecipientMaster master(year.DataModule());
    master.SetLayout(2);
    const report::ReportPrinter::Clock clock{[] { return std::string("12/30/2024"); },
                                             [] { return std::string("10:15:00 AM"); }};
    std::vector<qy_bench::DirectPage> direct;
    {
        std::unique_ptr<report::ReportPrinter> once = master.MakePrinter(clock);
        once->GenerateAll();
        direct = qy_bench::DirectPages(once->Pages());
    }
    const std::string reportFile = year.File("recipients.pdf").string();
    const std::string directFile = year.File("recipients_direct.pdf").string();
    int32_t pages = 0;
    qy_bench::TimeBesidePeer(
        state, 1,
        [&] {
            std::unique_ptr<report::ReportPrinter> printer = master.MakePrinter(clock);
            printer->GenerateAll();
            report::RenderPagesToPdf(printer->Pages(), reportFile, clients::TrptRecipientMaster::kCaption);
            pages = printer->PageCount();
            benchmark::DoNotOptimize(pages);
        },
        [&] {
            qy_bench::DrawDirectPages(direct, directFile);
        });
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] = pages * 1e9 / state.counters["ns"];
    state.counters["peer_pages_per_s"] = pages * 1e9 / state.counters["peer_ns"];
    std::error_code ignored;
    std::filesystem::remove(reportFile, ignored);
    std::filesystem::remove(directFile, ignored);
}
BENCHMARK(BM_RecipientMasterBesideDirectCairo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace recipient_master_bench
