// Print Forms of 10,000 1099-K returns, copy B, into PDF: the GDI print
// dialog's Print button (B checked) runs the form print job loop over the
// return table of a year database, which fills the copy B image ("KB")
// with each return's values and replays it into the two slots of each
// sheet: 5,000 pages. Beside it in the same run, cairo draws the same
// 5,000 pages straight onto a PDF surface: the image decoded once
// beforehand, at the same places, with the same values worked out
// beforehand. The counters give both times per page and their ratio (job
// time / direct time; bench/support/beside_peer.h); the job should stay
// within twice the direct drawing.
//
// The year database and the PDF files go under $QY_BENCH_DIR (default:
// the system's temporary folder). Qt runs offscreen. Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=KPdf. $QY_BENCH_K_RETURNS
// sets a smaller count for a check run.
#include "bench/formkit/pdf_print_run.h"
#include "bench/support/bench_count.h"
#include "datamodel/table_writers.h"
#include "formkit/description/form_amounts.h"
#include "forms/g_k/g_k_descriptions.h"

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

constexpr int kKPdfReturns = 10000;

// The returns of the run: 10,000, or $QY_BENCH_K_RETURNS for a short check
// run.
int KPdfReturns() {
    return qy_bench::BenchCount("QY_BENCH_K_RETURNS", kKPdfReturns);
}
constexpr std::string_view kKPdfClient = "BENCH";
constexpr std::string_view kKPdfCaption = "1099-K Client BENCH";
constexpr std::string_view kKPdfAmount = "000000000.00;(00000000.00)";
constexpr double kKPdfSlotInches = 5.5;

// What the copy B image shows of one return: the tokens every form knows
// and the 1099-K's own (an electronic payment facilitator's return).
using KPdfValues = qy_bench::DirectTokenValues;

KPdfValues KPdfValuesOf(platform::TDataSet& table) {
    const auto text = [&table](const char* field) { return table.FieldByName(field).AsString(); };
    const auto amount = [&table](const char* field) { return qy_bench::DirectAmount(table, kKPdfAmount, field); };
    const auto tick = [&table](const char* field) { return formkit::CheckBoxText(table.FieldByName(field).AsBoolean()); };
    KPdfValues values = qy_bench::SpringfieldDirectValues(table, "1099-K", "QUILLORY SAMPLE PAYMENTS LLC");
    const int64_t count = table.FieldByName("NumTrx").AsInteger();
    values.Boxes = {
        {"~P", formkit::CheckBoxText(false)},
        {"~E", formkit::CheckBoxText(true)},
        {"~PSENAME", "CLEARING CO"},
        {"~PSEPHONE", "312-555-0100"},
        {"~PC", tick("TypePC")},
        {"~TP", tick("TypeTP")},
        {"~1A", amount("Gross")},
        {"~1B", amount("CardNotPresent")},
        {"~2", text("MCC")},
        {"~3", count == 0 ? std::string() : std::to_string(count)},
        {"~4", amount("Federal")},
        {"~5A", amount("Jan")},
    };
    for (const char* month : {"~5B", "~5C", "~5D", "~5E", "~5F", "~5G", "~5H", "~5I", "~5J", "~5K", "~5L"})
        values.Boxes.emplace(month, "");
    return values;
}

void BM_KPdfCopyBBesideDirectCairo(benchmark::State& state) {
    const formkit::FormDescription& form = forms::g_k::kKDescription;
    qy_bench::PdfPrintRun run({
        .Folder = "k-pdf",
        .DatabaseName = "KPdfBench",
        .Caption = std::string(kKPdfCaption),
        .Form = &form,
        .FormName = "1099-K",
        .Rows = {.ClientId = std::string(kKPdfClient),
                 .Count = KPdfReturns(),
                 .AmountFields = {"Gross", "Jan", "Federal"},
                 .Fill =
                     [](zod::TZODTable& table, int index) {
                         // Every return prints: 10,000 returns, 5,000 sheets.
                         table.FieldByName("Void").SetAsBoolean(false);
                         qy_bench::SetSpringfieldRecipient(table, index);
                         table.FieldByName("TINType").SetAsString("SSN");
                         table.FieldByName("Account").SetAsString("ACCT-" + std::to_string(index));
                         table.FieldByName(index % 2 == 0 ? "TypePC" : "TypeTP").SetAsBoolean(true);
                         table.FieldByName("MCC").SetAsString("5411");
                         table.FieldByName("NumTrx").SetAsInteger(index % 400);
                     },
                 .TablePrefix = "T0MC",
                 .Create = datamodel::CreateT0MCTable},
        .Values = [](platform::TDataSet& table) { return formkit::TokenValues(KPdfValuesOf(table)); },
        .FixedImage = {},
    });
    qy_bench::TimeSlottedCopyBesideDirect(state, run, *form.printing.sheetLayout, "KB", kKPdfSlotInches,
                                          formkit::GdiBox::B, "B");
}
BENCHMARK(BM_KPdfCopyBBesideDirectCairo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
