// Print Forms of 5,000 1095-C employees with six covered individuals
// each, the copy for the employee, into PDF: the GDI print dialog's Print
// button (its second copy checked) runs the form print job loop over the
// employee table of a year database; the 1095-C window's own printer
// loads each employee's covered individuals and fills the images; each
// employee takes two pages, the address panel and the form on the first
// and the continuation sheet (the sixth covered individual) on the
// second: 10,000 pages. Beside it in the same run, cairo draws the same
// 10,000 pages straight onto a PDF surface: the three images decoded once
// beforehand, at the same places, with every text the printer gives them
// worked out beforehand. The counters give both times per page and their
// ratio (job time / direct time; bench/support/beside_peer.h); the job
// should stay within twice the direct drawing.
//
// The year database and the PDF files go under $QY_BENCH_DIR (default:
// the system's temporary folder). Qt runs offscreen. Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=AcaPdf.
// $QY_BENCH_ACA_PRINT_EMPLOYEES sets a smaller count for a check run.
#include "bench/formkit/pdf_print_run.h"
#include "bench/support/bench_count.h"
#include "bench/support/beside_peer.h"
#include "datamodel/data_module.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/printing/detail_page_sequence.h"
#include "formkit/printing/detail_return_printer.h"
#include "formkit/description/form_hooks.h"
#include "formkit/printing/return_print_step.h"
#include "formkit/window/tax_child_services.h"
#include "forms/aca/aca_descriptions.h"
#include "forms/aca/aca_print.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kAcaPrintEmployees = 5000;
constexpr int kCoveredPerEmployee = 6;
constexpr int kEmployeeCopy = 2;
constexpr std::string_view kAcaPrintClient = "BENCH";

int AcaPrintEmployees() {
    return qy_bench::BenchCount("QY_BENCH_ACA_PRINT_EMPLOYEES", kAcaPrintEmployees);
}

// The covered individuals of each employee, appended beside the employee
// as the employees are stored (the same transaction; the table is made
// with the employees').
class CoveredIndividualRows {
public:
    void Append(zod::TZODTable& employees, int index) {
        if (!table_) {
            table_ = std::make_unique<zod::TZODTable>();
            table_->SetDatabaseName(employees.GetDatabaseName());
            table_->SetTableName("T5CD" + std::string(kAcaPrintClient));
            table_->Open();
        }
        const std::string guid = employees.FieldByName("RGuid").AsString();
        for (int k = 0; k < kCoveredPerEmployee; ++k) {
            table_->Append();
            table_->FieldByName("RGuid").SetAsString(guid);
            table_->FieldByName("TINType").SetAsString("SSN");
            table_->FieldByName("TIN").SetAsString(std::to_string(500000000 + index * kCoveredPerEmployee + k));
            table_->FieldByName("FirstName").SetAsString("CHILD" + std::to_string(k + 1));
            table_->FieldByName("LastName").SetAsString("DOE");
            table_->FieldByName("JTD").SetAsBoolean(true);
            table_->Post();
        }
    }
    void Close() { table_.reset(); }

private:
    std::unique_ptr<zod::TZODTable> table_;
};

// The data module's year database beside the run's: the active client's
// row, which the 1095-C images print as the employer, with its ACA
// telephone number.
void OpenEmployerClient(datamodel::TQLDM& module, const datamodel::ProgramValues& program) {
    module.ZEVIRezuZaduBase().SilentMode = true;
    module.ZEVIRezuZaduBase().Password = std::string(datamodel::kCurrentYearPassword);
    const std::filesystem::path file = std::filesystem::path(program.PdfFolder).parent_path() / "employer.zod";
    std::filesystem::remove(file);
    {
        zod::TZODDatabase made;
        made.SetDatabaseName("AcaPdfEmployer");
        made.SetDatabaseFileName(file.string());
        made.Password = std::string(datamodel::kCurrentYearPassword);
        made.MultiUser = true;
        made.SilentMode = true;
        made.CreateDatabase();
    }
    module.SetCurrentYearDatabaseFile(file.string());
    module.ConnectCurrentYearDatabase();
    datamodel::CreateClientTable(datamodel::kCurrentYearDatabaseName);
    zod::TZODTable& client = module.Client();
    client.Open();
    client.Insert();
    client.FieldByName("Id").SetAsString(std::string(kAcaPrintClient));
    client.FieldByName("Name1").SetAsString("QUILLORY SAMPLE EMPLOYER LLC");
    client.FieldByName("Street1").SetAsString("1200 COMMERCE PARKWAY");
    client.FieldByName("TINType").SetAsString("EIN");
    client.FieldByName("TIN").SetAsString("371234567");
    client.FieldByName("City").SetAsString("SPRINGFIELD");
    client.FieldByName("State").SetAsString("IL");
    client.FieldByName("Zip").SetAsString("62701");
    client.FieldByName("ACATelephone").SetAsString("2175550100");
    client.Post();
}

// One image of a page as the direct drawing places it, with its texts.
struct DirectPanel {
    const qy_bench::DirectImage* Image;
    double Left, Top;
    std::vector<std::string> Texts;
};
using DirectPage = std::vector<DirectPanel>;

void BM_AcaPdfEmployeeCopyBesideDirectCairo(benchmark::State& state) {
    const formkit::FormDescription& form = forms::aca::k1095CDescription;
    CoveredIndividualRows covered;
    qy_bench::PdfPrintRun run({
        .Folder = "aca-pdf",
        .DatabaseName = "AcaPdfBench",
        .Caption = "1095-C Client BENCH",
        .Form = &form,
        .FormName = "1095-C",
        .Rows = {.ClientId = std::string(kAcaPrintClient),
                 .Count = AcaPrintEmployees(),
                 .AmountFields = {},
                 .Fill =
                     [&covered](zod::TZODTable& table, int index) {
                         table.FieldByName("Void").SetAsBoolean(false);
                         table.FieldByName("RGuid").SetAsString("G" + std::to_string(1000000 + index));
                         table.FieldByName("TINType").SetAsString("SSN");
                         table.FieldByName("FirstName").SetAsString("EMPLOYEE");
                         table.FieldByName("LastName").SetAsString(index % 10 == 0 ? "SMITH, JR." : "DOE");
                         table.FieldByName("Street").SetAsString(std::to_string(index) + " MAIN ST");
                         table.FieldByName("City").SetAsString("SPRINGFIELD");
                         table.FieldByName("State").SetAsString("IL");
                         table.FieldByName("Zip").SetAsString("62701");
                         table.FieldByName("JTDC").SetAsString("1E");
                         table.FieldByName("JTDP").SetAsCurrency(static_cast<int64_t>(index % 50000) * 100);
                         table.FieldByName("JTDH").SetAsString("2C");
                         covered.Append(table, index);
                     },
                 .TablePrefix = "T5CM",
                 .Create =
                     [](std::string_view database, std::string_view client) {
                         datamodel::CreateT5CMTable(database, client);
                         datamodel::CreateT5CDTable(database, client);
                     }},
        .Values = [](platform::TDataSet&) { return formkit::TokenValues(); },
        .FixedImage = {},
        .Detail =
            [](const formkit::DetailPrintContext& context) {
                OpenEmployerClient(context.Module, context.Program);
                return forms::aca::MakeAcaReturnPrinter(context, false);
            },
    });
    covered.Close();
    formkit::DetailReturnPrinter& printer = *run.Detail();
    // The dialog's choices as the job sees them: TINs in full, no ids.
    const formkit::ReturnPrintPlan plan;
    const formkit::PlannedPrintChoices choices(plan);
    const formkit::DetailCopyPages& copy = *formkit::FindDetailCopy(*form.printing.detailPages, kEmployeeCopy);

    // The images, decoded once, and every page with its texts.
    std::map<std::string, std::unique_ptr<qy_bench::DirectImage>, std::less<>> images;
    std::vector<DirectPage> pages;
    platform::TDataSet& returns = run.Returns();
    for (returns.First(); !returns.Eof(); returns.Next()) {
        const formkit::DetailPrintReturn loaded = printer.Load(choices, kEmployeeCopy);
        for (const std::vector<formkit::PageImage>& page : formkit::DetailPagesOf(copy, loaded.Rows, false)) {
            DirectPage& direct = pages.emplace_back();
            for (const formkit::PageImage& image : page) {
                auto found = images.find(image.OverlayId);
                if (found == images.end()) {
                    platform::print::TMetafile metafile;
                    if (!run.LoadImage(image.OverlayId, metafile)) {
                        state.SkipWithError("a 1095-C image is not in the forms-overlay database");
                        return;
                    }
                    found = images
                                .emplace(std::string(image.OverlayId),
                                         std::make_unique<qy_bench::DirectImage>(metafile))
                                .first;
                }
                std::vector<std::vector<std::string>> texts =
                    qy_bench::DirectTexts(*found->second, {printer.Tokens(choices, image.Fill)});
                direct.push_back({found->second.get(), image.Placement.Left, image.Placement.Top,
                                  std::move(texts.front())});
            }
        }
    }
    const std::string jobFile = run.JobFile("for Employee");
    const std::string directFolder = run.File("");

    qy_bench::TimeBesidePeer(
        state, static_cast<int64_t>(pages.size()),
        [&] {
            std::remove(jobFile.c_str());
            run.PrintCopy(formkit::GdiBox::B);
        },
        [&] {
            qy_bench::DrawDirectPdf(directFolder, pages.size(), [&](cairo_t* cr, std::size_t each) {
                for (const DirectPanel& panel : pages[each]) panel.Image->Draw(cr, panel.Left, panel.Top, panel.Texts);
                return true;
            });
        });
    std::error_code error;
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["job_bytes"] = static_cast<double>(std::filesystem::file_size(jobFile, error));
    state.counters["direct_bytes"] = static_cast<double>(std::filesystem::file_size(run.File("direct.pdf"), error));
}
BENCHMARK(BM_AcaPdfEmployeeCopyBesideDirectCairo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
