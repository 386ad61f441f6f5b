// The 1099-NEC register of 10,000 returns generated and rendered to a PDF
// file, beside cairo drawing the same texts, lines and frames at the same
// places straight into a PDF through the print document, in the same run. The counters give
// both times per return and their ratio (register time / direct drawing
// time; see bench/support/beside_peer.h). The register reads every return
// through the data set and lays out the bands, then draws; it should stay
// within twice the direct drawing.
//
// The database goes under $QY_BENCH_DIR (default: the system's temporary
// folder) and is made once per run. Run a Release build:
// build-rel/bench/formkit_bench.
#include "bench/support/beside_peer.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/reports/register_report.h"
#include "forms/catalog/program_form_catalog.h"
#include "platform/dataset/field.h"
#include "platform/print/print_document.h"
#include "report/generated_page.h"
#include "report/page_renderer.h"
#include "report/report_printer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <variant>

namespace {

constexpr int kRegisterReturns = 10000;
constexpr const char* kRegisterDatabase = "RegisterBenchYear";
constexpr const char* kRegisterTable = "T0NEBENCH";

// A year database file with client "BENCH" and its 1099-NEC return table
// of kRegisterReturns complete domestic returns, one in 50 void.
qy_bench::BenchYearDatabase& RegisterShared() {
    static qy_bench::BenchYearDatabase year("register", kRegisterDatabase);
    static const bool filled = [] {
        datamodel::CreateClientTable(kRegisterDatabase);
        zod::TZODTable client;
        client.SetDatabaseName(kRegisterDatabase);
        client.SetTableName("Client");
        client.Open();
        client.Append();
        client.FieldByName("Id").SetAsString("BENCH");
        client.FieldByName("Name1").SetAsString("BENCH PAYROLL");
        client.FieldByName("TINType").SetAsString("EIN");
        client.FieldByName("TIN").SetAsString("987654321");
        client.FieldByName("TaxYear").SetAsString("2024");
        client.Post();
        qy_bench::StoreNecReturns(year, {"BENCH", kRegisterReturns, {}, [](zod::TZODTable& table, int i) {
                                             table.FieldByName("TINType").SetAsString(i % 2 == 0 ? "SSN" : "EIN");
                                             table.FieldByName("NameControl").SetAsString("RECI");
                                             table.FieldByName("Name1").SetAsString("RECIPIENT " + std::to_string(i));
                                             table.FieldByName("Street").SetAsString(std::to_string(i) + " MAIN ST");
                                             table.FieldByName("City").SetAsString("SACRAMENTO");
                                             table.FieldByName("State").SetAsString("CA");
                                             table.FieldByName("Zip").SetAsString("95814");
                                             table.FieldByName("Account").SetAsString("A-" + std::to_string(i));
                                         }});
        return true;
    }();
    (void)filled;
    return year;
}

void BM_NecRegisterBesideDirectDrawing(benchmark::State& state) {
    qy_bench::BenchYearDatabase& shared = RegisterShared();
    zod::TZODTable clients;
    clients.SetDatabaseName(kRegisterDatabase);
    clients.SetTableName("Client");
    clients.Open();
    zod::TZODTable returns;
    returns.SetDatabaseName(kRegisterDatabase);
    returns.SetTableName(kRegisterTable);
    returns.Open();
    datamodel::ProgramValues program;
    program.ActiveClientID = "BENCH";
    formkit::Trpt1099Register reportForm(clients, program, returns, "1099-NEC Register Listing",
                                        *forms::ProgramFormCatalog().ByType(1));

    // The peer's input: the pages of one generation, drawn as plain texts.
    const std::unique_ptr<report::ReportPrinter> sample = reportForm.MakePrinter();
    sample->GenerateAll();
    const std::vector<report::GeneratedPage> pages = sample->Pages();

    const std::string registerFile = shared.File("register.pdf");
    const std::string directFile = shared.File("direct.pdf");
    int32_t pageCount = 0;
    qy_bench::TimeBesidePeer(
        state, kRegisterReturns,
        [&] {
            const std::unique_ptr<report::ReportPrinter> printer = reportForm.MakePrinter();
            printer->GenerateAll();
            pageCount = printer->PageCount();
            report::RenderPagesToPdf(printer->Pages(), registerFile, reportForm.Title());
        },
        [&] {
            platform::print::PrintDocument document(platform::print::DocumentKind::Pdf, directFile, "direct");
            bool first = true;
            for (const report::GeneratedPage& page : pages) {
                if (!first) document.NewPage();
                first = false;
                for (const report::PagePrimitive& item : page.Items) {
                    if (const auto* line = std::get_if<report::LinePrimitive>(&item)) {
                        document.DrawLine(line->X1, line->Y1, line->X2, line->Y2, line->Width);
                        continue;
                    }
                    if (const auto* frame = std::get_if<report::FramePrimitive>(&item)) {
                        document.DrawRectangle(frame->Left, frame->Top, frame->Width, frame->Height, frame->PenWidth);
                        continue;
                    }
                    const auto* text = std::get_if<report::TextPrimitive>(&item);
                    platform::print::CanvasFont font;
                    font.Family = text->Font.Family;
                    font.Size = text->Font.Size;
                    font.Bold = text->Font.Bold;
                    document.DrawText(text->Left, text->Top + text->Font.Size, text->Text, font);
                }
            }
            document.Finish();
        });
    // The floor of a report is the direct drawing of its pages: the peer.
    state.counters["floor_ratio"] = state.counters["ratio"];
    state.counters["pages"] = pageCount;
    state.counters["hash"] = static_cast<double>(reportForm.TINHash());
}
BENCHMARK(BM_NecRegisterBesideDirectDrawing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
