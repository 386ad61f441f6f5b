// The client master list of 10,000 filers generated and written to PDF
// (ReportPrinter::GenerateAll, then RenderPagesToPdf) beside cairo drawing
// the same texts and lines straight onto the pages of another PDF job in
// the same run (see bench/support/beside_peer.h for the counters; the
// ratio is report time / direct time). The report reads every filer from
// the year database, filters its state ids, fits its block on the page and
// measures each text for its alignment and clipping; the direct drawing
// has all of that worked out beforehand and only draws. Counters:
// pages_per_s of the report and peer_pages_per_s of the direct drawing.
//
// The year database and the PDF files go under $QY_BENCH_DIR (default:
// the system's temporary folder); the database is made once per run of
// the benchmark. Run a Release build: build-rel/bench/clients_bench
// --benchmark_filter=ClientMaster.
#include "bench/clients/report_direct_pages.h"
#include "bench/support/beside_peer.h"
#include "bench/support/year_database_fixture.h"
#include "clients/reports/client_master_report.h"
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

namespace {

constexpr int kMasterFilers = 10000;
// A year database with kMasterFilers filers of every kind (two names or
// one, foreign ones, inactive ones, contacts, up to five state ids), and a
// data module over it with its Client, Csid, Country and Transmitter tables
// open.
class MasterListYear {
public:
    MasterListYear() {
        const std::string file = folder_.File("RA2024.zod");
        dataModule_ = qy_bench::ConnectNewYearDatabase(
            file, datamodel::TQLDMCollaborators{program_, mainWindow_, dialogs_, application_, {}, {}});
        const std::string database(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateClientTable(database);
        datamodel::CreateCSIDTable(database);
        datamodel::CreateCountryTable(database);
        datamodel::CreateTransmitterTable(database);
        Fill(database);
        for (zod::TZODTable* table : {&dataModule_->Client(), &dataModule_->Csid(), &dataModule_->Country(),
                                      &dataModule_->Transmitter()})
            table->Open();
        dataModule_->Client().SetIndexName("IX_NAME");
    }
    ~MasterListYear() { dataModule_.reset(); }
    MasterListYear(const MasterListYear&) = delete;
    MasterListYear& operator=(const MasterListYear&) = delete;

    datamodel::TQLDM& DataModule() { return *dataModule_; }
    std::filesystem::path File(const std::string& name) const { return folder_.Path() / name; }

private:
    void Fill(const std::string& database) {
        zod::TZODDatabase& year = dataModule_->ZEVIRezuZaduBase();
        zod::TZODTable transmitter;
        transmitter.SetDatabaseName(database);
        transmitter.SetTableName("Transmitter");
        transmitter.Open();
        transmitter.Append();
        transmitter.FieldByName("TIN").SetAsString("111111111");
        transmitter.FieldByName("Name1").SetAsString("Central Filing Service");
        transmitter.Post();
        zod::TZODTable country;
        country.SetDatabaseName(database);
        country.SetTableName("Country");
        country.Open();
        country.Append();
        country.FieldByName("Country").SetAsString("Canada");
        country.FieldByName("Code").SetAsString("CA");
        country.Post();

        zod::TZODTable client;
        client.SetDatabaseName(database);
        client.SetTableName("Client");
        client.Open();
        zod::TZODTable csid;
        csid.SetDatabaseName(database);
        csid.SetTableName("CSID");
        csid.Open();
        static const char* const kStates[] = {"CA", "IL", "NJ", "NY", "TX"};
        year.StartTransaction();
        for (int i = 0; i < kMasterFilers; ++i) {
            char id[9];
            std::snprintf(id, sizeof id, "C%05d", i);
            const std::string n = std::to_string(i);
            const bool foreign = i % 25 == 0;
            client.Append();
            client.FieldByName("Id").SetAsString(id);
            client.FieldByName("TaxYear").SetAsString("2024");
            client.FieldByName("InActive").SetAsBoolean(i % 17 == 0);
            client.FieldByName("CorrectedReturns").SetAsBoolean(i % 13 == 0);
            client.FieldByName("Name1").SetAsString("Filer Number " + n + " Incorporated");
            if (i % 3 == 0) client.FieldByName("Name2").SetAsString("Attn Accounts Payable " + n);
            client.FieldByName("Street1").SetAsString(n + " Commerce Boulevard");
            if (i % 4 == 0) client.FieldByName("Street2").SetAsString("Suite " + n);
            client.FieldByName("Foreign").SetAsBoolean(foreign);
            if (foreign) {
                client.FieldByName("Street3").SetAsString("Toronto");
                client.FieldByName("MMREFForeignState").SetAsString("ON");
                client.FieldByName("MMREFPostalCode").SetAsString("M5X 1A9");
                client.FieldByName("MMREFCountryCode").SetAsString("CA");
            } else {
                client.FieldByName("City").SetAsString("Springfield");
                client.FieldByName("State").SetAsString("IL");
                client.FieldByName("Zip").SetAsString("62701");
                if (i % 2 == 0) client.FieldByName("ZipExt").SetAsString("1234");
            }
            client.FieldByName("TINType").SetAsString(i % 5 == 0 ? "SSN" : "EIN");
            char tin[10];
            std::snprintf(tin, sizeof tin, "%09d", (i * 7919) % 1000000000);
            client.FieldByName("TIN").SetAsString(tin);
            client.FieldByName("Telephone").SetAsString("(555) 010-" + std::to_string(1000 + i % 9000));
            client.FieldByName("EMail").SetAsString("filer" + n + "@example.com");
            if (i % 2 == 0) client.FieldByName("Contact").SetAsString("Payroll " + n);
            if (i % 3 == 0) client.FieldByName("ContactForQuestions").SetAsString("Info Desk " + n);
            if (i % 5 == 0) {
                client.FieldByName("ACAFirstName").SetAsString("Ann");
                client.FieldByName("ACALastName").SetAsString("Care");
            }
            client.FieldByName("FinalReturn").SetAsBoolean(i % 50 == 0);
            client.Post();
            for (int s = 0; s < i % 6; ++s) {
                csid.Append();
                csid.FieldByName("ClientID").SetAsString(id);
                csid.FieldByName("State").SetAsString(kStates[s]);
                csid.FieldByName("StateID").SetAsString("ST" + n + "-" + std::to_string(s));
                csid.Post();
            }
            if (i % 2000 == 1999) {
                year.Commit(true);
                year.StartTransaction();
            }
        }
        year.Commit(true);
    }

    qy_bench::BenchFolder folder_{"master"};
    datamodel::ProgramValues program_;
    datamodel::RecordingMainWindow mainWindow_;
    platform::ui::ScriptedDialogs dialogs_;
    platform::ui::RecordingApplication application_;
    std::unique_ptr<datamodel::TQLDM> dataModule_;
};



void BM_ClientMasterListBesideDirectCairo(benchmark::State& state) {
    // The year database lives for this benchmark only: the data module's
    // database name is one per process, and the other benchmarks of this
    // program make their own.
    std::unique_ptr<MasterListYear> made;
    try {
        made = std::make_unique<MasterListYear>();
    } catch (const std::exception& error) {
        state.SkipWithError((std::string("year database not made: ") + error.what()).c_str());
        return;
    }
    MasterListYear& year = *made;
    clients::TrptClientMaster master(year.DataModule());
    const report::ReportPrinter::Clock clock{[] { return std::string("12/30/2024"); },
                                             [] { return std::string("10:15:00 AM"); }};
    std::vector<qy_bench::DirectPage> direct;
    {
        std::unique_ptr<report::ReportPrinter> once = master.MakePrinter(clock);
        once->GenerateAll();
        direct = qy_bench::DirectPages(once->Pages());
    }
    const std::string reportFile = year.File("master.pdf").string();
    const std::string directFile = year.File("direct.pdf").string();
    int32_t pages = 0;
    qy_bench::TimeBesidePeer(
        state, 1,
        [&] {
            std::unique_ptr<report::ReportPrinter> printer = master.MakePrinter(clock);
            printer->GenerateAll();
            report::RenderPagesToPdf(printer->Pages(), reportFile, clients::TrptClientMaster::kCaption);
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
BENCHMARK(BM_ClientMasterListBesideDirectCairo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
