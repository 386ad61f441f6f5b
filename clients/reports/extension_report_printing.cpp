// Printing the extension-of-time control report (see
// extension_report_printing.h).
#include "clients/reports/extension_report_printing.h"

#include "clients/reports/extension_control_report.h"
#include "clients/reports/report_memory_table.h"
#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/print/printer.h"
#include "platform/widgets/qt_text.h"
#include "report/page_renderer.h"
#include "report/report_printer.h"
#include "shell/printer_choice.h"

#include <exception>
#include <string>

namespace clients {
namespace extension_report_printing {
namespace {

// The hourglass while the report is made.
class BusyCursor {
public:
    // Sets the cursor for the object's lifetime, so an early return or an exception in the
    // printing clears it just as a normal end does.
    explicit BusyCursor(datamodel::MainWindowServices& mainWindow) : mainWindow_(mainWindow) {
        mainWindow_.SetBusyCursor(true);
    }
    ~BusyCursor() { mainWindow_.SetBusyCursor(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    datamodel::MainWindowServices& mainWindow_;
};

// The report's rows: its table defined, made and filled.
void FillReportTable(ReportMemoryTable& tables, platform::ui::Dialogs& dialogs,
                     const std::vector<ExtensionReportRow>& rows) {
    zod::TZODTable& memory = tables.Memory();
    // The definitions must be complete before Create, which makes the table from them. Clearing
    // both lists first leaves exactly these three columns and one index.
    memory.FieldDefs().Clear();
    memory.FieldDefs().Add(std::string(TrptExtOfTime::kIdColumn), platform::ftString, TrptExtOfTime::kIdWidth);
    memory.FieldDefs().Add(std::string(TrptExtOfTime::kNameColumn), platform::ftString, TrptExtOfTime::kNameWidth);
    memory.FieldDefs().Add(std::string(TrptExtOfTime::kTinColumn), platform::ftString, TrptExtOfTime::kTinWidth);
    memory.IndexDefs().Clear();
    // The index is primary and unique on ID, so the rows must not share an Id. It also sets the
    // print order: rows come out by ID, whatever their order in the job.
    memory.IndexDefs().Add(std::string(TrptExtOfTime::kIndexName), std::string(TrptExtOfTime::kIdColumn),
                           platform::ixPrimary | platform::ixUnique);
    tables.Create(dialogs, kExtensionMemoryTableError);
    memory.Open();
    for (const ExtensionReportRow& row : rows) {
        memory.Append();
        memory.FieldByName(TrptExtOfTime::kIdColumn).SetAsString(row.Id);
        memory.FieldByName(TrptExtOfTime::kNameColumn).SetAsString(row.Name);
        memory.FieldByName(TrptExtOfTime::kTinColumn).SetAsString(row.Tin);
        memory.Post();
    }
    // The filled table is closed here because the report reads it through the work table, which
    // opens it again by name.
    memory.Close();
}

} // namespace
} // namespace extension_report_printing

// Number 4711 gives "00004711E".
std::string ExtensionMemoryTableName(uint32_t number) { return ReportMemoryTableName(number, 'E'); }

bool PrintExtensionControlReport(const ExtensionOfTimeServices& services, const ExtensionReportJob& job) {
    platform::print::Printer& printer = services.Printer;
    // 1-2. The report printer of the print method (the default printer when
    //      it is not installed), as the printer setup confirms it.
    try {
        // The printer is chosen before the cursor or a table is touched, so a cancelled setup
        // leaves nothing to undo. Only an abort raised here becomes false; one from creating the
        // memory table lies outside this try and passes to the caller.
        shell::ChoosePrinter(printer, services.Dialogs,
                             shell::ReportPrinterOf(services.Program, services.Program.PrintMethod));
    } catch (const platform::EAbort&) {
        return false;
    }

    // 3-5. The rows in a memory table of their own, shown by the work table.
    namespace printing = extension_report_printing;
    // The number source is optional: when it is empty, a random number names the table.
    const uint32_t number = services.MemoryTableNumber ? services.MemoryTableNumber() : RandomReportTableNumber();
    // Declared before the tables, so it is destroyed after them: the hourglass stays until the
    // work table is restored and the memory table dropped.
    const printing::BusyCursor hourglass(services.MainWindow);
    ReportMemoryTable tables(services.DataModule, ExtensionMemoryTableName(number));
    printing::FillReportTable(tables, services.Dialogs, job.Rows);
    // The generator reads its rows through this reference, so all generating must be done before
    // `tables` leaves scope and points the work table back.
    zod::TZODTable& work = tables.PointWorkTable(TrptExtOfTime::kIndexName);

    // 6. The report's values.
    TrptExtOfTime report;
    // The report takes Windows-1252 text and knows no Qt, so the path is trimmed and converted
    // here.
    report.SetFileName(platform::ui::FromQString(platform::ui::PathToQString(datamodel::TrimStr(job.FileName))));
    report.SetRecordCount(std::to_string(job.RecordCount));
    report.ClearDocuments();
    for (const std::string& caption : job.Documents) report.AddDocument(caption);
    report.SetPrinterIndex(printer.PrinterIndex());
    report.SetTransmitter(job.Tcc, job.TransmitterName);

    // 7. Printed directly, without a preview, on the printer chosen.
    if (report.PrinterIndex() != printer.PrinterIndex()) printer.SetPrinterIndex(report.PrinterIndex());
    // Definition() lays out the values set so far, so it has to come after the setters above.
    report::ReportPrinter generator(report.Definition(), &work, services.ReportClock);
    generator.GenerateAll();
    const std::string title(TrptExtOfTime::kTitle);
    report::RenderPagesToPdf(generator.Pages(),
                             shell::PrintJobFile(services.Program, shell::IsPdfPrinterSelected(printer), title), title);
    // Reached only when the PDF was drawn without an exception, so a failed print shows no tray
    // message.
    services.MainWindow.ShowTrayMessage(kExtensionReportPrintingTray, printer.SelectedName());
    return true;
}

} // namespace clients
