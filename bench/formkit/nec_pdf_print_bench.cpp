// Print Forms of 9,000 1099-NEC returns, copy B, into PDF: the GDI print
// dialog's Print button (B checked) runs the form print job loop
// (form_print_job.h) over the return table of a year database, which
// fills the copy's form image (the forms-overlay database's "NECB",
// loaded through the data module as the program loads it) with each
// return's values and replays it into the three slots of each sheet of one
// PDF job: 3,000 pages. Beside it in the same run, cairo draws the same
// 3,000 pages straight onto a PDF surface: the image's lines, boxes and
// texts, decoded once beforehand, at the same places in each slot, with
// the same values in place of the tokens, worked out beforehand too; its
// file is finished as the job's is (synced, renamed; plain_job_file.h).
// The counters give both times per page and their ratio (job time /
// direct time; see bench/support/beside_peer.h); the job should stay
// within twice the direct drawing.
//
// The year database and the PDF files go under $QY_BENCH_DIR (default:
// the system's temporary folder). Qt runs offscreen. Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=NecPdf.
#include "bench/formkit/pdf_print_run.h"
#include "bench/formkit/plain_job_file.h"
#include "bench/support/beside_peer.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/data_module.h"
#include "datamodel/printer_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "forms/misc_nec/misc_nec_descriptions.h"
#include "formkit/description/form_amounts.h"
#include "formkit/description/form_image_tokens.h"
#include "formkit/printing/form_print_job.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/printing/return_print_choices.h"
#include "formkit/window/tax_child.h"
#include "platform/clock/clock.h"
#include "platform/dataset/field.h"
#include "platform/print/metafile.h"
#include "platform/print/metafile_reader.h"
#include "platform/print/printer.h"
#include "platform/print/printer_list.h"
#include "platform/settings/settings_store.h"
#include "platform/text/code_page.h"
#include "platform/ui/recording_application.h"
#include "platform/ui/recording_help_viewer.h"
#include "platform/ui/screen_profile.h"
#include "platform/ui/scripted_dialogs.h"
#include "shell/ltc_option_dialog.h"
#include "shell/pdf_options_dialog.h"
#include "tests/datamodel/recording_main_window_services.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>

#include <cairo-pdf.h>
#include <cairo.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace {

constexpr int kNecPdfReturns = 9000;
constexpr std::string_view kNecPdfClient = "BENCH";
constexpr std::string_view kNecPdfCaption = "1099-NEC Client BENCH";
constexpr std::string_view kNecPdfDatabase = "NecPdfBench";
// The image of copy B, whatever the dialog's copy list names.
constexpr std::string_view kNecPdfImage = "NECB";
constexpr std::string_view kNecPdfAmount = "0,000,000.00";
constexpr double kNecPdfSheetInches = 11.0;

// ---- The values of a return ------------------------------------------------

// What the copy B image shows of one return: the tokens every form knows
// and the 1099-NEC boxes.
using NecPdfValues = qy_bench::DirectTokenValues;

// The values of the return at the table's cursor, as a form window's fill
// gathers them.
NecPdfValues NecPdfValuesOf(platform::TDataSet& table) {
    const auto text = [&table](const char* field) { return table.FieldByName(field).AsString(); };
    const auto amount = [&table](const char* field) { return qy_bench::DirectAmount(table, kNecPdfAmount, field); };
    NecPdfValues values = qy_bench::SpringfieldDirectValues(table, "1099-NEC", "QUILLORY SAMPLE PAYER INC");
    values.Common.TruncateTINs = true;
    values.Boxes = {
        {"~1", amount("Nonemployee")},
        {"~2", formkit::CheckBoxText(table.FieldByName("DirectSalesIndicator").AsBoolean())},
        {"~4", amount("Federal")},
        {"~5A", amount("State1IncomeTax")},
        {"~5B", amount("State2IncomeTax")},
        {"~6A", text("State1")},
        {"~6B", text("State2")},
        {"~7A", amount("State1Income")},
        {"~7B", amount("State2Income")},
    };
    return values;
}

void BM_NecPdfCopyBBesideDirectCairo(benchmark::State& state) {
    qy_bench::PdfPrintRun run({
        .Folder = "nec-pdf",
        .DatabaseName = std::string(kNecPdfDatabase),
        .Caption = std::string(kNecPdfCaption),
        .Form = &forms::misc_nec::kNecDescription,
        .FormName = "1099-NEC",
        .Rows = {std::string(kNecPdfClient),
                 kNecPdfReturns,
                 {"Nonemployee", "Federal", "State1Income", "State1IncomeTax"},
                 [](zod::TZODTable& table, int index) {
                     // Every return prints: 9,000 returns, 3,000 sheets.
                     table.FieldByName("Void").SetAsBoolean(false);
                     qy_bench::SetSpringfieldRecipient(table, index);
                     table.FieldByName("TINType").SetAsString(index % 3 == 0 ? "EIN" : "SSN");
                     table.FieldByName("Account").SetAsString("ACCT-" + std::to_string(index));
                     table.FieldByName("State1").SetAsString("IL");
                     table.FieldByName("DirectSalesIndicator").SetAsBoolean(index % 7 == 0);
                 }},
        .Values = [](platform::TDataSet& table) { return formkit::TokenValues(NecPdfValuesOf(table)); },
        .FixedImage = std::string(kNecPdfImage),
    });
    const formkit::FormSheetLayout& layout = *forms::misc_nec::kNecDescription.printing.sheetLayout;
    qy_bench::TimeSlottedCopyBesideDirect(state, run, layout, kNecPdfImage, kNecPdfSheetInches / layout.SlotsPerPage,
                                          formkit::GdiBox::B, "B");
}
BENCHMARK(BM_NecPdfCopyBBesideDirectCairo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
