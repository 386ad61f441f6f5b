// The bulk TIN response report and the response window's "&Print" (see
// bulk_tin_results_report.h).
#include "formkit/files/bulk_tin_results_report.h"

#include "clients/reports/client_master_report_header.h"
#include "clients/reports/report_preview.h"
#include "datamodel/bulk_tin_response_table.h"
#include "datamodel/main_window_services.h"
#include "datamodel/printer_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/files/bulk_tin_printing.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/print/printer.h"
#include "platform/print/printer_list.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "report/current_row.h"
#include "report/report_context.h"
#include "shell/printer_choice.h"

#include <array>
#include <utility>

namespace formkit {
namespace {

// Each band height must hold its elements: the last header line ends at 42 + 12 = 54 of 56, the
// captions end at 2 + 12 = 14 of 16, and a detail cell takes the full 12 of its row.
constexpr double kBulkTinReportHeaderHeight = 56.0;
constexpr double kBulkTinReportColumnHeight = 16.0;
constexpr double kBulkTinReportRowHeight = 12.0;

// The columns: left edge and width, points inside the margins.
struct BulkTinReportColumn {
    std::string_view Name;
    std::string_view Caption;
    double Left;
    double Width;
};
// Definition picks these entries by position for the detail cells, so a reordering here must be
// matched there. Neighbours keep a gap of 2 points: Recipient runs from 60 to 250 and Tin starts
// at 252. The last column ends at 406 + 134 = 540.
constexpr std::array<BulkTinReportColumn, 6> kBulkTinReportColumns = {{
    {"ClientId", " Client ID ", 0, 58},
    {"Recipient", "Recipient's Name", 60, 190},
    {"Tin", "TIN", 252, 62},
    {"FormDesc", "Tax Form", 316, 56},
    {"TypeOfTin", "Type", 374, 30},
    {"Response", "Response", 406, 134},
}};

// Pairs an index name of the response table with the sentence the report header prints for that
// order.
struct BulkTinOrderLine {
    std::string_view Index;
    std::string_view Line;
};
// The index names must be in upper case, because OrderLineOf raises only its argument before
// comparing.
constexpr std::array<BulkTinOrderLine, 5> kBulkTinOrderLines = {{
    {datamodel::kBulkTinIndexClientId, "Sorted by Client ID"},
    {datamodel::kBulkTinIndexPrimary, "Listed in Natural Order"},
    {datamodel::kBulkTinIndexRecipient, "Sorted by Recipient's Name"},
    {datamodel::kBulkTinIndexTin, "Sorted by Taxpayer ID (TIN)"},
    {datamodel::kBulkTinIndexResultCode, "Sorted by Response Code"},
}};

// Reads a column of the current row as trimmed text. A missing field and a null one both give an
// empty string, so callers can compare the result without checking for null.
std::string BulkTinReportField(report::ReportContext& context, std::string_view column) {
    const platform::TField* field = report::CurrentField(context, column);
    return field != nullptr && !field->IsNull() ? platform::TrimStr(field->AsString()) : std::string();
}

// One report running at a time in a main window: a second "&Print" while
// the preview of the first is still open does nothing.
constexpr std::string_view kBulkTinReportRun = "Bulk TIN results";

// The report printer of the print method selected, without asking.
void SelectBulkTinReportPrinter(platform::print::Printer& printer, platform::ui::Dialogs& dialogs,
                                const datamodel::ProgramValues& program) {
    printer.Refresh();
    const std::string name = shell::ReportPrinterOf(program, program.PrintMethod);
    // An empty name skips the lookup and counts as not found. Both cases then fall back to the
    // default printer on the next line.
    const int named = name.empty() ? -1 : printer.Printers().IndexOf(name);
    const int index = named >= 0 ? named : printer.Printers().DefaultIndex();
    if (index != printer.PrinterIndex()) printer.SetPrinterIndex(index);
    datamodel::TPrinterInfo info;
    datamodel::GetPrinterInfo(dialogs, printer, datamodel::GetCurrentPrinterName(printer), info);
}

} // namespace

TrptBulkTinResults::TrptBulkTinResults(platform::TDataSet& responses, std::string sourceFile)
    : responses_(responses), sourceFile_(std::move(sourceFile)) {}

// Trims and upper-cases the name, then searches the table of order lines. An unknown or empty
// index name gives an empty view, which prints as a blank line. The views returned point at
// literals, so they stay valid after the call.
std::string_view TrptBulkTinResults::OrderLineOf(std::string_view indexName) {
    const std::string upper = platform::AnsiUpperCase(platform::TrimStr(indexName));
    for (const BulkTinOrderLine& order : kBulkTinOrderLines)
        if (order.Index == upper) return order.Line;
    return {};
}

// Prints the TIN in full for nine zeros, for type EIN and for result codes 1 to 4; otherwise five
// asterisks and the last four characters. With type SSN and code 0, "123456789" becomes
// "*****6789". The comparisons are exact, so the arguments must come trimmed, as
// BulkTinReportField delivers them.
std::string TrptBulkTinResults::TinText(std::string_view tin, std::string_view typeOfTin,
                                        std::string_view resultCode) {
    const bool shown = tin == "000000000" || typeOfTin == "EIN" || resultCode == "1" || resultCode == "2" ||
                       resultCode == "3" || resultCode == "4";
    if (shown) return std::string(tin);
    // The size test keeps substr from starting before the text: a TIN of four characters or fewer
    // follows the asterisks whole, and an empty one gives the asterisks alone.
    return "*****" + std::string(tin.size() > 4 ? tin.substr(tin.size() - 4) : tin);
}

// A TIN of nine zeros takes the fixed bad-TIN text, whatever description the row carries.
std::string TrptBulkTinResults::ResponseText(std::string_view tin, std::string_view description) {
    return std::string(tin == "000000000" ? kBadTin : description);
}

// Builds the page header, the column captions and the detail band. Two header texts capture this,
// so the report object must outlive the definition and any printer made from it.
report::ReportDefinition TrptBulkTinResults::Definition() const {
    using clients::ClientReportFont;
    using clients::ClientReportLabel;
    using clients::ClientReportText;
    report::ReportDefinition definition;
    definition.Title = std::string(kCaption);
    definition.Page = clients::ClientReportPage();
    definition.PrintIfEmpty = true;

    report::ReportBand header = report::MakeBand("PageHeader", report::BandKind::PageHeader,
                                                 kBulkTinReportHeaderHeight);
    clients::AddClientReportDateAndPage(header, "DateTime", "PageNumber");
    header.Elements.push_back(ClientReportLabel("Title", kTitle, 120, 0, 300, 14, ClientReportFont(11, true),
                                                report::TextAlign::Center));
    header.Elements.push_back(ClientReportLabel("SourceFile", std::string(kSourcePrefix) + sourceFile_, 0, 16,
                                                clients::kClientReportBodyWidth, 12, ClientReportFont(9),
                                                report::TextAlign::Center));
    // The text is chosen when the element is evaluated, so it follows the filtered flag at that
    // moment, while the source file name above is fixed when the definition is built.
    header.Elements.push_back(ClientReportText(
        "Listing", 0, 29, clients::kClientReportBodyWidth, 12,
        [this](report::ReportContext&) { return std::string(filtered_ ? kSuppressedLine : kCompleteLine); },
        ClientReportFont(9, true), report::TextAlign::Center));
    header.Elements.push_back(ClientReportText(
        "Order", 0, 42, clients::kClientReportBodyWidth, 12,
        [this](report::ReportContext&) {
            // Only a TZODTable can tell its index here; with another kind of data set the order
            // line stays blank.
            const auto* table = dynamic_cast<const zod::TZODTable*>(&responses_);
            return std::string(table != nullptr ? OrderLineOf(table->GetIndexName()) : std::string_view());
        },
        ClientReportFont(9), report::TextAlign::Center));
    definition.Bands.push_back(std::move(header));

    report::ReportBand columns = report::MakeBand("ColumnHeader", report::BandKind::ColumnHeader,
                                                  kBulkTinReportColumnHeight);
    report::ReportFont captionFont = ClientReportFont(8, true);
    captionFont.Underline = true;
    // The suffix keeps the caption elements' names apart from the detail cells, which use the bare
    // column name: "TinCaption" above "Tin".
    for (const BulkTinReportColumn& column : kBulkTinReportColumns)
        columns.Elements.push_back(ClientReportLabel(std::string(column.Name) + "Caption", column.Caption,
                                                     column.Left, 2, column.Width, 12, captionFont));
    definition.Bands.push_back(std::move(columns));

    report::ReportBand detail = report::MakeBand("Detail", report::BandKind::Detail, kBulkTinReportRowHeight);
    // Adds one cell at its column's left edge and width, so values line up under their captions.
    // It holds detail by reference, so all cells must be added before the band is moved into the
    // definition.
    const auto cell = [&detail](const BulkTinReportColumn& column,
                                std::function<std::string(report::ReportContext&)> text) {
        detail.Elements.push_back(ClientReportText(std::string(column.Name), column.Left, 0, column.Width,
                                                   kBulkTinReportRowHeight, std::move(text), ClientReportFont(8)));
    };
    cell(kBulkTinReportColumns[0], [](report::ReportContext& c) { return BulkTinReportField(c, "CLIENTID"); });
    cell(kBulkTinReportColumns[1], [](report::ReportContext& c) { return BulkTinReportField(c, "RECIPIENT"); });
    // Type and result code are read from the same row as the TIN, since they decide whether it is
    // masked.
    cell(kBulkTinReportColumns[2], [](report::ReportContext& c) {
        return TinText(BulkTinReportField(c, "TIN"), BulkTinReportField(c, "TypeOfTIN"),
                       BulkTinReportField(c, "RESULTCODE"));
    });
    cell(kBulkTinReportColumns[3], [](report::ReportContext& c) { return BulkTinReportField(c, "FormDesc"); });
    cell(kBulkTinReportColumns[4], [](report::ReportContext& c) { return BulkTinReportField(c, "TypeOfTIN"); });
    cell(kBulkTinReportColumns[5], [](report::ReportContext& c) {
        return ResponseText(BulkTinReportField(c, "TIN"), BulkTinReportField(c, "Description"));
    });
    definition.Bands.push_back(std::move(detail));
    return definition;
}

// The definition is built afresh on each call, but its texts still refer to this object, which
// must therefore live as long as the printer.
std::unique_ptr<report::ReportPrinter> TrptBulkTinResults::MakePrinter(report::ReportPrinter::Clock clock) const {
    return std::make_unique<report::ReportPrinter>(Definition(), &responses_, std::move(clock));
}

// Runs the preview over the window's own response table, not a copy, and then puts the table back
// on the row the user had selected.
void PreviewBulkTinResults(const BulkTinPrintContext& context, const clients::ReportPreviewServices& preview) {
    context.MainWindow.ShowTrayMessage({}, {});
    datamodel::RunningRuns& runs = context.MainWindow.Runs();
    if (runs.IsRunning(kBulkTinReportRun)) return;
    // The mark comes after the check, or this run would find itself already running. As a local
    // object it lasts until the function is left, by return or by exception.
    const datamodel::RunningRuns::Mark busy(runs, std::string(kBulkTinReportRun));
    SelectBulkTinReportPrinter(preview.Printer, preview.Dialogs, preview.Program);
    zod::TZODTable& table = context.Responses.Table();
    // An empty table has no row to remember; the empty bookmark then turns backOnRow into a no-op.
    const platform::TBookmark row = table.IsEmpty() ? platform::TBookmark{} : table.GetBookmark();
    const auto backOnRow = [&table, &row] {
        // The bookmark is tested again because its row may no longer be reachable once the preview
        // has ended.
        if (!row.empty() && table.BookmarkValid(row)) table.GotoBookmark(row);
    };
    try {
        TrptBulkTinResults rpt(table, context.SourceFile);
        // Within the definition the flag only selects the wording of the listing line; the rows
        // printed are those the table itself yields.
        rpt.SetFiltered(context.SuppressMatches);
        // Declared after rpt, so the printer is destroyed first and its texts never refer to a
        // dead report.
        const std::unique_ptr<report::ReportPrinter> printer = rpt.MakePrinter();
        clients::RunPreview(preview, *printer, context.Window);
    } catch (...) {
        // A failed preview restores the row as well, before the error goes on to the caller.
        backOnRow();
        throw;
    }
    backOnRow();
}

} // namespace formkit
