// The 3921 aggregate employee statements of 10,000 employees with three
// exercises each, on a year database file, into one PDF file (the single
// file for all employees), beside cairo drawing the same texts at the same
// places straight into a PDF through the print document, measured in the
// same run. The run lists the employees, reads each one's returns through
// its own cursor by TIN, lays out the statement and draws it; the pause
// between employees is off. It should stay within twice the direct
// drawing. The counters give both times per employee and their ratio (see
// bench/support/beside_peer.h).
//
// The database goes under $QY_BENCH_DIR (default: the system's temporary
// folder) and is made once per run. Run a Release build:
// build-rel/bench/stockoption_bench.
#include "bench/support/bench_count.h"
#include "bench/support/beside_peer.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_writers.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "forms/stockoption/aggregate_run.h"
#include "forms/stockoption/stock_hooks.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/print/print_document.h"
#include "report/generated_page.h"
#include "report/page_renderer.h"
#include "report/report_printer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

namespace {

// $QY_BENCH_EMPLOYEES overrides the count (a quick check of the program).
int Employees() {
    static const int count = qy_bench::BenchCount("QY_BENCH_EMPLOYEES", 10000);
    return count;
}
constexpr int kExercisesEach = 3;
constexpr const char* kDatabase = "BenchStockOption";
constexpr const char* kTable = "T00NBENCH";

class StockYear {
public:
    StockYear() : year_("stockoption", kDatabase) {
        datamodel::CreateT00NTable(kDatabase, "BENCH");
        zod::TZODTable table;
        table.SetDatabaseName(kDatabase);
        table.SetTableName(kTable);
        table.Open();
        year_.Database().StartTransaction();
        for (int i = 0; i < Employees(); ++i) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%09d", 100000000 + (i * 7919) % 800000000);
            for (int e = 0; e < kExercisesEach; ++e) {
                table.Append();
                table.FieldByName("Id").SetAsString("BENCH");
                table.FieldByName("TINType").SetAsString("SSN");
                table.FieldByName("TIN").SetAsString(digits);
                table.FieldByName("Name1").SetAsString("EMPLOYEE NUMBER " + std::to_string(i));
                table.FieldByName("NameControl").SetAsString("EMPL");
                table.FieldByName("Street").SetAsString(std::to_string(i) + " MAIN ST");
                table.FieldByName("City").SetAsString("SACRAMENTO");
                table.FieldByName("State").SetAsString("CA");
                table.FieldByName("Zip").SetAsString("95814");
                table.FieldByName("Account").SetAsString("A" + std::to_string(i * kExercisesEach + e));
                table.FieldByName("OptionGranted").SetAsDateTime(platform::EncodeDate(2015 + e, 1 + i % 12, 1));
                table.FieldByName("OptionExercised").SetAsDateTime(platform::EncodeDate(2024, 6, 1));
                table.FieldByName("SharePrice").SetAsCurrency(int64_t{100000} + i % 1000);
                table.FieldByName("FMV").SetAsCurrency(int64_t{250000} + i % 1000);
                table.FieldByName("SharesTransferred").SetAsFloat(10.5 * (e + 1));
                table.FieldByName("Other1").SetAsString("ZETA HOLDINGS INC");
                table.Post();
            }
            if (i % 2000 == 1999) {
                year_.Database().Commit(true);
                year_.Database().StartTransaction();
            }
        }
        year_.Database().Commit(true);
    }
    qy_bench::BenchYearDatabase& Year() { return year_; }

private:
    qy_bench::BenchYearDatabase year_;
};

StockYear& Shared() {
    static StockYear year;
    return year;
}

// Every employee's statement into `pages`, the pause off.
void Statements(std::vector<report::GeneratedPage>& pages) {
    zod::TZODQuery lookups;
    zod::TZODQuery statement;
    lookups.SetDatabaseName(kDatabase);
    statement.SetDatabaseName(kDatabase);
    forms::stockoption::StatementHeader filer;
    filer.filer = {"BENCH CORP", "9 FACTORY RD", "DAYTON OH 45402", "", ""};
    filer.filerTin = std::string(forms::stockoption::kStatementFilerTinCaption) + "98-7654321";
    filer.taxYear = "2024";
    const forms::stockoption::AggregateRunServices services{
        .lookups = lookups,
        .statement = statement,
        .table = kTable,
        .noun = "employee",
        .barcode = {},
        .print =
            [&pages](const forms::stockoption::AggregateEmployee&, report::ReportPrinter& printer) {
                pages.insert(pages.end(), printer.Pages().begin(), printer.Pages().end());
            },
        .cancelled = {},
        .pause = {},
        .step = {},
    };
    forms::stockoption::PrintAggregateStatements(forms::stockoption::k3921Form, {}, filer, services);
}

void BM_AggregateStatementsBesideDirectDrawing(benchmark::State& state) {
    qy_bench::BenchYearDatabase& shared = Shared().Year();
    // The peer's input: the pages of one run, drawn as plain texts.
    std::vector<report::GeneratedPage> sample;
    Statements(sample);
    const std::string runFile = shared.File("aggregate_3921.pdf");
    const std::string directFile = shared.File("aggregate_direct.pdf");
    std::size_t pageCount = 0;
    qy_bench::TimeBesidePeer(
        state, Employees(),
        [&] {
            std::vector<report::GeneratedPage> pages;
            Statements(pages);
            pageCount = pages.size();
            report::RenderPagesToPdf(pages, runFile, "3921 Aggregate");
        },
        [&] {
            platform::print::PrintDocument document(platform::print::DocumentKind::Pdf, directFile, "direct");
            bool first = true;
            for (const report::GeneratedPage& page : sample) {
                if (!first) document.NewPage();
                first = false;
                for (const report::PagePrimitive& item : page.Items) {
                    const auto* text = std::get_if<report::TextPrimitive>(&item);
                    if (text == nullptr) continue;
                    platform::print::CanvasFont font;
                    font.Family = text->Font.Family;
                    font.Size = text->Font.Size;
                    font.Bold = text->Font.Bold;
                    document.DrawText(text->Left, text->Top + text->Font.Size, text->Text, font);
                }
            }
            document.Finish();
        });
    state.counters["pages"] = static_cast<double>(pageCount);
}
BENCHMARK(BM_AggregateStatementsBesideDirectDrawing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
