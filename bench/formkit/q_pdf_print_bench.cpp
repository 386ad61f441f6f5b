// Print Forms of 9,000 1099-Q returns, copy A, into PDF: the GDI print
// dialog's Print button (A checked) runs the form print job loop over the
// return table of a year database, which fills the Copy A image ("QA")
// with each return's values and replays it into the three slots of each
// sheet, with the strip ("QADNC") under the first and second form: 3,000
// pages of five images each. Beside it in the same run, cairo draws the
// same 3,000 pages straight onto a PDF surface: both images decoded once
// beforehand, at the same places, with the same values worked out
// beforehand. The counters give both times per page and their ratio (job
// time / direct time; bench/support/beside_peer.h); the job should stay
// within twice the direct drawing, which it does only when a copy's images
// are loaded once for the run rather than once a panel.
//
// The year database and the PDF files go under $QY_BENCH_DIR (default:
// the system's temporary folder). Qt runs offscreen. Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=QPdf.
#include "bench/formkit/pdf_print_run.h"
#include "bench/formkit/plain_job_file.h"
#include "bench/support/beside_peer.h"
#include "datamodel/table_writers.h"
#include "formkit/description/form_amounts.h"
#include "forms/retirement/retirement_descriptions.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kQPdfReturns = 9000;
constexpr std::string_view kQPdfClient = "BENCH";
constexpr std::string_view kQPdfCaption = "1099-Q Client BENCH";
constexpr std::string_view kQPdfAmount = "00000000.00;(0000000.00)";
constexpr double kQPdfSlotInches = 11.0 / 3.0;

// What the Copy A image shows of one return: the tokens every form knows
// and the 1099-Q's own.
using QPdfValues = qy_bench::DirectTokenValues;

QPdfValues QPdfValuesOf(platform::TDataSet& table) {
    const auto text = [&table](const char* field) { return table.FieldByName(field).AsString(); };
    const auto amount = [&table](const char* field) { return qy_bench::DirectAmount(table, kQPdfAmount, field); };
    const auto tick = [&table](const char* field) { return formkit::CheckBoxText(table.FieldByName(field).AsBoolean()); };
    QPdfValues values = qy_bench::SpringfieldDirectValues(table, "1099-Q", "QUILLORY SAMPLE PAYER INC");
    // Copy A names the recipient in its own boxes.
    values.Common.Recipient = {};
    values.Boxes = {
        {"~Y", "24"},
        {"~S.1", text("Name1")},
        {"~S.2", text("Name2")},
        {"~S.3", text("Street")},
        {"~S.4", text("City") + ", " + text("State") + " " + text("Zip")},
        {"~1", amount("Box1")},
        {"~2", amount("Box2")},
        {"~3", amount("Box3")},
        {"~4", tick("Box4")},
        {"~5.1", tick("Box5P")},
        {"~5.2", tick("Box5S")},
        {"~5.3", tick("Box5C")},
        {"~6", tick("Box6")},
        {"~FMV", ""},
        {"~DCODE", ""},
    };
    return values;
}

void BM_QPdfCopyABesideDirectCairo(benchmark::State& state) {
    const formkit::FormDescription& form = forms::retirement::kQDescription;
    qy_bench::PdfPrintRun run({
        .Folder = "q-pdf",
        .DatabaseName = "QPdfBench",
        .Caption = std::string(kQPdfCaption),
        .Form = &form,
        .FormName = "1099-Q",
        .Rows = {.ClientId = std::string(kQPdfClient),
                 .Count = kQPdfReturns,
                 .AmountFields = {"Box1", "Box2", "Box3"},
                 .Fill =
                     [](zod::TZODTable& table, int index) {
                         // Every return prints: 9,000 returns, 3,000 sheets.
                         table.FieldByName("Void").SetAsBoolean(false);
                         qy_bench::SetSpringfieldRecipient(table, index);
                         table.FieldByName("TINType").SetAsString("SSN");
                         table.FieldByName("Account").SetAsString("ACCT-" + std::to_string(index));
                         table.FieldByName("Box4").SetAsBoolean(index % 5 == 0);
                         table.FieldByName(index % 2 == 0 ? "Box5P" : "Box5S").SetAsBoolean(true);
                         table.FieldByName("Box6").SetAsBoolean(false);
                     },
                 .TablePrefix = "T00Q",
                 .Create = datamodel::CreateT00QTable},
        .Values = [](platform::TDataSet& table) { return formkit::TokenValues(QPdfValuesOf(table)); },
        .FixedImage = {},
    });
    platform::print::TMetafile formImage;
    platform::print::TMetafile stripImage;
    if (!run.LoadImage("QA", formImage) || !run.LoadImage("QADNC", stripImage)) {
        state.SkipWithError("the Copy A images are not in the forms-overlay database");
        return;
    }
    const qy_bench::DirectImage direct(formImage);
    const qy_bench::DirectImage strip(stripImage);
    const std::vector<formkit::TokenValues> values = run.AllValues();
    const std::vector<std::vector<std::string>> texts = qy_bench::DirectTexts(direct, values);
    const std::vector<std::string> stripTexts = qy_bench::DirectTexts(strip, {values.front()}).front();
    const formkit::FormSheetLayout& layout = *form.printing.sheetLayout;
    const int slotCount = layout.SlotsPerPage;
    const int pages = (static_cast<int>(texts.size()) + slotCount - 1) / slotCount;
    const std::string jobFile = run.JobFile("A");
    const std::string directFolder = run.File("");

    qy_bench::TimeBesidePeer(
        state, pages,
        [&] {
            std::remove(jobFile.c_str());
            run.PrintCopy(formkit::GdiBox::A);
        },
        [&] {
            qy_bench::DrawDirectPdf(directFolder, texts.size(), [&](cairo_t* cr, std::size_t each) {
                const int slot = static_cast<int>(each % static_cast<size_t>(slotCount));
                direct.Draw(cr, layout.First.X, kQPdfSlotInches * slot + layout.First.Y, texts[each]);
                const bool last = slot == slotCount - 1 || each + 1 == texts.size();
                if (!last) strip.Draw(cr, layout.Strip.X, kQPdfSlotInches * (slot + 1) - layout.Strip.Y, stripTexts);
                return last;
            });
        });
    std::error_code error;
    state.counters["pages"] = pages;
    state.counters["job_bytes"] = static_cast<double>(std::filesystem::file_size(jobFile, error));
    state.counters["direct_bytes"] = static_cast<double>(std::filesystem::file_size(run.File("direct.pdf"), error));
}
BENCHMARK(BM_QPdfCopyABesideDirectCairo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
