// Print Forms of 10,000 W-2s, copy B, into PDF: the GDI print dialog's
// Print button (B checked) runs the form print job loop over the W-2
// table of a year database, which fills copy B's form ("W2B") and its
// strip ("W2BBOT") with each W-2's values and places them by the W-2's
// layout by image count, two forms a sheet at 0.5 and 6.0 in, each strip
// directly below its form: 5,000 pages of four images each. Beside it in
// the same run, cairo draws the same 5,000 pages straight onto a PDF
// surface: both images decoded once beforehand, at the same places, with
// the same values worked out beforehand. The counters give both times per
// page and their ratio (job time / direct time; bench/support/
// beside_peer.h); the job should stay within twice the direct drawing.
//
// QY_BENCH_W2_RETURNS sets another count of W-2s (a short run). The year
// database and the PDF files go under $QY_BENCH_DIR (default: the
// system's temporary folder). Qt runs offscreen. Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=W2Pdf.
#include "bench/formkit/pdf_print_run.h"
#include "bench/formkit/plain_job_file.h"
#include "bench/support/bench_count.h"
#include "bench/support/beside_peer.h"
#include "datamodel/table_writers.h"
#include "formkit/description/form_amounts.h"
#include "forms/w2/w2_description.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kW2PdfReturns = 10000;
constexpr std::string_view kW2PdfClient = "BENCH";
constexpr std::string_view kW2PdfCaption = "W-2 Client BENCH";
constexpr std::string_view kW2PdfAmount = "0000000000.00;(000000000.00)";
// Two forms a sheet, 5.5 in apart, each 4.17 in tall with its strip below.
constexpr double kW2PdfLeft = 0.5;
constexpr double kW2PdfTop = 0.5;
constexpr double kW2PdfSlot = 5.5;
constexpr double kW2PdfForm = 4.17;

int W2PdfReturns() {
    return qy_bench::BenchCount("QY_BENCH_W2_RETURNS", kW2PdfReturns);
}

// What copy B shows of one W-2: the W-2's own tokens and the ones every
// form knows.
using W2PdfValues = qy_bench::DirectTokenValues;

W2PdfValues W2PdfValuesOf(platform::TDataSet& table) {
    const auto text = [&table](const char* field) { return table.FieldByName(field).AsString(); };
    const auto amount = [&table](const char* field) {
        return formkit::FormatAmount(formkit::AmountZeroRules{true, false}, kW2PdfAmount,
                                     platform::Currency::FromScaled(table.FieldByName(field).AsCurrency()));
    };
    W2PdfValues values;
    formkit::CommonTokenValues& common = values.Common;
    common.FormName = "W-2";
    common.TINType = "SSN";
    common.TIN = text("TIN");
    common.Counter = table.FieldByName("Counter").AsInteger();
    common.Filer = {"QUILLORY SAMPLE PAYER INC", "1200 COMMERCE PARKWAY SUITE 400", "SPRINGFIELD, IL 62701", "", ""};
    common.ClientTINType = "EIN";
    common.ClientTIN = "371234567";
    const std::string city = text("City") + ", " + text("State") + " " + text("Zip");
    values.Boxes = {
        {"~A", formkit::CommonTokenValue(common, "~RTIN").value_or("")},
        {"~B", formkit::CommonTokenValue(common, "~FTIN").value_or("")},
        {"~C.1", common.Filer[0]},
        {"~C.2", common.Filer[1]},
        {"~C.3", common.Filer[2]},
        {"~C.4", ""},
        {"~C.5", ""},
        {"~D", text("Control")},
        {"~E.1", text("FirstName")},
        {"~E.2", text("LastName")},
        {"~SU", ""},
        {"~F.1", text("Street")},
        {"~F.2", city},
        {"~F.3", ""},
        {"~F.4", ""},
        {"~RE", ""},
        {"~1", amount("Wages")},
        {"~2", amount("Federal")},
        {"~3", amount("SSWages")},
        {"~4", amount("SSTax")},
        {"~5", amount("MDWages")},
        {"~6", amount("MDTax")},
        {"~S1", text("State1")},
        {"~S1WG", amount("State1Wages")},
    };
    return values;
}

void BM_W2PdfCopyBBesideDirectCairo(benchmark::State& state) {
    const formkit::FormDescription& form = forms::w2::kW2Description;
    qy_bench::PdfPrintRun run({
        .Folder = "w2-pdf",
        .DatabaseName = "W2PdfBench",
        .Caption = std::string(kW2PdfCaption),
        .Form = &form,
        .FormName = "W-2",
        .Rows = {.ClientId = std::string(kW2PdfClient),
                 .Count = W2PdfReturns(),
                 .AmountFields = {"Wages", "Federal", "SSWages", "SSTax", "MDWages", "MDTax", "State1Wages"},
                 .Fill =
                     [](zod::TZODTable& table, int index) {
                         // Every W-2 prints: two forms a sheet.
                         table.FieldByName("Void").SetAsBoolean(false);
                         table.FieldByName("TINType").SetAsString("SSN");
                         table.FieldByName("FirstName").SetAsString("EMPLOYEE");
                         table.FieldByName("LastName").SetAsString("NUMBER " + std::to_string(index));
                         table.FieldByName("Control").SetAsString("C-" + std::to_string(index));
                         table.FieldByName("Street").SetAsString(std::to_string(index % 9000 + 1) + " MAIN STREET");
                         table.FieldByName("City").SetAsString("SPRINGFIELD");
                         table.FieldByName("State").SetAsString("IL");
                         table.FieldByName("Zip").SetAsString("62701");
                         table.FieldByName("State1").SetAsString("IL");
                     },
                 .TablePrefix = "T0W2",
                 .Create = datamodel::CreateT0W2Table},
        .Values = [](platform::TDataSet& table) { return formkit::TokenValues(W2PdfValuesOf(table)); },
        .FixedImage = {},
    });
    platform::print::TMetafile formImage;
    platform::print::TMetafile stripImage;
    if (!run.LoadImage("W2B", formImage) || !run.LoadImage("W2BBOT", stripImage)) {
        state.SkipWithError("the copy B images are not in the forms-overlay database");
        return;
    }
    const qy_bench::DirectImage direct(formImage);
    const qy_bench::DirectImage strip(stripImage);
    const std::vector<formkit::TokenValues> values = run.AllValues();
    const std::vector<std::vector<std::string>> texts = qy_bench::DirectTexts(direct, values);
    const std::vector<std::vector<std::string>> stripTexts = qy_bench::DirectTexts(strip, values);
    const int pages = (static_cast<int>(texts.size()) + 1) / 2;
    const std::string jobFile = run.JobFile("B");
    const std::string directFolder = run.File("");

    qy_bench::TimeBesidePeer(
        state, pages,
        [&] {
            std::remove(jobFile.c_str());
            run.PrintCopy(formkit::GdiBox::B);
        },
        [&] {
            qy_bench::DrawDirectPdf(directFolder, texts.size(), [&](cairo_t* cr, std::size_t each) {
                const int slot = static_cast<int>(each % 2);
                const double top = kW2PdfTop + kW2PdfSlot * slot;
                direct.Draw(cr, kW2PdfLeft, top, texts[each]);
                strip.Draw(cr, kW2PdfLeft, top + kW2PdfForm, stripTexts[each]);
                return slot == 1 || each + 1 == texts.size();
            });
        });
    std::error_code error;
    state.counters["pages"] = pages;
    state.counters["job_bytes"] = static_cast<double>(std::filesystem::file_size(jobFile, error));
    state.counters["direct_bytes"] = static_cast<double>(std::filesystem::file_size(run.File("direct.pdf"), error));
}
BENCHMARK(BM_W2PdfCopyBBesideDirectCairo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
