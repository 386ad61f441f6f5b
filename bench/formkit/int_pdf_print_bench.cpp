// Print Forms of 10,000 1099-INT returns, copy B, into PDF: the GDI print
// dialog's Print button (B checked) runs the form print job loop over the
// return table of a year database, which fills the copy B image ("INTB")
// with each return's values and replays it into the two slots of each
// letter sheet: 5,000 pages. Beside it in the same run, cairo draws the
// same 5,000 pages straight onto a PDF surface: the image decoded once
// beforehand, at the same places, with the same values worked out
// beforehand. The counters give both times per page and their ratio (job
// time / direct time; bench/support/beside_peer.h); the job should stay
// within twice the direct drawing.
//
// The year database and the PDF files go under $QY_BENCH_DIR (default:
// the system's temporary folder). Qt runs offscreen. Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=IntPdf.
// $QY_BENCH_INT_RETURNS sets a smaller count for a check run.
#include "bench/formkit/pdf_print_run.h"
#include "bench/support/bench_count.h"
#include "datamodel/table_writers.h"
#include "formkit/description/form_amounts.h"
#include "forms/investment/investment_descriptions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kIntPdfReturns = 10000;

// The returns of the run: 10,000, or $QY_BENCH_INT_RETURNS for a short
// check run.
int IntPdfReturns() {
    return qy_bench::BenchCount("QY_BENCH_INT_RETURNS", kIntPdfReturns);
}
constexpr std::string_view kIntPdfClient = "BENCH";
constexpr std::string_view kIntPdfCaption = "1099-INT Client BENCH";
// The 8-digit amount picture of the interest form.
constexpr std::string_view kIntPdfAmount = "00000000.00;(0000000.00)";
constexpr double kIntPdfSlotInches = 5.5;

// What the copy B image shows of one return: the tokens every form knows
// and the 1099-INT's own boxes.
using IntPdfValues = qy_bench::DirectTokenValues;

IntPdfValues IntPdfValuesOf(platform::TDataSet& table) {
    const auto text = [&table](const char* field) { return table.FieldByName(field).AsString(); };
    const auto amount = [&table](const char* field) { return qy_bench::DirectAmount(table, kIntPdfAmount, field); };
    IntPdfValues values = qy_bench::SpringfieldDirectValues(table, "1099-INT", "QUILLORY SAMPLE SAVINGS BANK");
    values.Boxes = {
        {"~RTN", "071000013"},
        {"~FFI", formkit::CheckBoxText(false)},
        {"~1", amount("InterestIncome")},
        {"~4", amount("Federal")},
        {"~8", amount("TaxExempt")},
        {"~15A", text("State1")},
        {"~17A", amount("State1Tax")},
    };
    for (const char* empty : {"~2", "~3", "~5", "~6", "~7", "~9", "~10", "~11", "~12", "~13", "~14", "~16A", "~15B",
                              "~16B", "~17B"})
        values.Boxes.emplace(empty, "");
    return values;
}

void BM_IntPdfCopyBBesideDirectCairo(benchmark::State& state) {
    const formkit::FormDescription& form = forms::investment::kIntDescription;
    qy_bench::PdfPrintRun run({
        .Folder = "int-pdf",
        .DatabaseName = "IntPdfBench",
        .Caption = std::string(kIntPdfCaption),
        .Form = &form,
        .FormName = "1099-INT",
        .Rows = {.ClientId = std::string(kIntPdfClient),
                 .Count = IntPdfReturns(),
                 .AmountFields = {"InterestIncome", "Federal", "TaxExempt", "State1Tax"},
                 .Fill =
                     [](zod::TZODTable& table, int index) {
                         // Every return prints: 10,000 returns, 5,000 sheets.
                         table.FieldByName("Void").SetAsBoolean(false);
                         qy_bench::SetSpringfieldRecipient(table, index);
                         table.FieldByName("TINType").SetAsString("SSN");
                         table.FieldByName("Account").SetAsString("ACCT-" + std::to_string(index));
                         table.FieldByName("State1").SetAsString("IL");
                     },
                 .TablePrefix = "T006",
                 .Create = datamodel::CreateT006Table},
        .Values = [](platform::TDataSet& table) { return formkit::TokenValues(IntPdfValuesOf(table)); },
        .FixedImage = {},
    });
    qy_bench::TimeSlottedCopyBesideDirect(state, run, *form.printing.sheetLayout, "INTB", kIntPdfSlotInches,
                                          formkit::GdiBox::B, "B");
}
BENCHMARK(BM_IntPdfCopyBBesideDirectCairo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
