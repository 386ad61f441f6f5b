// Printing the extension-of-time control report (see
// extension_report_printing.h).
#include "clients/extension_report_printing.h"

#include "clients/extension_control_report.h"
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
#include <random>
#include <string>

namespace clients {
namespace extension_report_printing {
namespace {

// Prints the extension control report from rows held in memory: a printer is chosen, the rows go
// into an in-memory table, and the data module's shared work table is pointed at it so that the
// report generator can read them. ReportTables keeps the borrowed state for the length of the
// print. Its steps must run in the order Create, Fill, PointWorkTable, since each needs what the
// one before left behind. Its destructor gives the work table its own names back on success and on
// an exception alike. A cancelled printer choice ends the job before a table is touched.
constexpr uint32_t kMemoryTableNumbers = 100000000;

uint32_t RandomTableNumber() {
    std::random_device device;
    // Both bounds are inclusive, so the highest number is 99999999 and the result has at most
    // eight digits.
    std::uniform_int_distribution<uint32_t> numbers(0, kMemoryTableNumbers - 1);
    return numbers(device);
}

// The work table pointed at the memory table while the report prints, and
// everything put back afterwards, also when a step fails: the work table
// closed and given its own table and index again, the memory table closed
// and dropped, the cursor restored.
class ReportTables {
public:
    // work_ is declared before workName_ and workIndex_, so it is already bound when they read the
    // table's names through it. Keep the members in that order.
    ReportTables(datamodel::TQLDM& dataModule, datamodel::MainWindowServices& mainWindow, std::string name)
        : work_(dataModule.WorkTable()), mainWindow_(mainWindow), workName_(work_.GetTableName()),
          workIndex_(work_.GetIndexName()) {
        memory_.SetInMemory(true);
        memory_.SetTableName(std::move(name));
        // Comes last because the destructor does not run for a constructor that throws; an error
        // above would otherwise leave the busy cursor on.
        mainWindow_.SetBusyCursor(true);
    }
    ~ReportTables() {
        try {
            // Without PointWorkTable the work table was not changed, so it is left as it is, open
            // or closed.
            if (pointed_) {
                work_.Close();
                work_.SetTableName(workName_);
                work_.SetIndexName(workIndex_);
            }
        } catch (...) {
            // The report has printed or failed already; nothing to tell.
        }
        // A block of its own, so that a failure while restoring the work table does not keep the
        // memory table from being dropped. The work table is closed before this, as it has the
        // same table open.
        try {
            memory_.Close();
            if (created_) memory_.DeleteTable();
        } catch (...) {
        }
        mainWindow_.SetBusyCursor(false);
    }
    ReportTables(const ReportTables&) = delete;
    ReportTables& operator=(const ReportTables&) = delete;

    const std::string& Name() const { return memory_.GetTableName(); }

    void Create() {
        memory_.FieldDefs().Clear();
        memory_.FieldDefs().Add(std::string(TrptExtOfTime::kIdColumn), platform::ftString, TrptExtOfTime::kIdWidth);
        memory_.FieldDefs().Add(std::string(TrptExtOfTime::kNameColumn), platform::ftString,
                                TrptExtOfTime::kNameWidth);
        memory_.FieldDefs().Add(std::string(TrptExtOfTime::kTinColumn), platform::ftString, TrptExtOfTime::kTinWidth);
        memory_.IndexDefs().Clear();
        // The unique key allows an Id only once among the rows. PointWorkTable selects this index,
        // so the report reads the rows by Id and not in the order of the job's list.
        memory_.IndexDefs().Add(std::string(TrptExtOfTime::kIndexName), std::string(TrptExtOfTime::kIdColumn),
                                platform::ixPrimary | platform::ixUnique);
        memory_.CreateTable();
        // Set only once CreateTable has returned; after a failed creation the destructor has no
        // table of its own to delete.
        created_ = true;
    }

    void Fill(const std::vector<ExtensionReportRow>& rows) {
        memory_.Open();
        for (const ExtensionReportRow& row : rows) {
            memory_.Append();
            memory_.FieldByName(TrptExtOfTime::kIdColumn).SetAsString(row.Id);
            memory_.FieldByName(TrptExtOfTime::kNameColumn).SetAsString(row.Name);
            memory_.FieldByName(TrptExtOfTime::kTinColumn).SetAsString(row.Tin);
            memory_.Post();
        }
        // Closed here because the work table opens the table itself. The rows stay until
        // DeleteTable. An empty list leaves a table without rows.
        memory_.Close();
    }

    zod::TZODTable& PointWorkTable() {
        // Set before the first change, so that the destructor restores the names even when a later
        // step, such as Open, throws.
        pointed_ = true;
        work_.Close();
        work_.SetTableName(memory_.GetTableName());
        work_.SetIndexName(TrptExtOfTime::kIndexName);
        work_.Open();
        return work_;
    }

private:
    zod::TZODTable& work_;
    datamodel::MainWindowServices& mainWindow_;
    const std::string workName_;
    const std::string workIndex_;
    zod::TZODTable memory_;
    bool created_ = false;
    bool pointed_ = false;
};

} // namespace
} // namespace extension_report_printing

std::string ExtensionMemoryTableName(uint32_t number) {
    // The remainder keeps a supplied number within eight digits: 123 gives "00000123E", and
    // 100000007 leaves 7 and gives "00000007E".
    return datamodel::PadLeftZeros(8, std::to_string(number % extension_report_printing::kMemoryTableNumbers)) + "E";
}

bool PrintExtensionControlReport(const ExtensionOfTimeServices& services, const ExtensionReportJob& job) {
    platform::print::Printer& printer = services.Printer;
    // 1-2. The report printer of the print method (the default printer when
    //      it is not installed), as the printer setup confirms it.
    try {
        shell::ChoosePrinter(printer, services.Dialogs,
                             shell::ReportPrinterOf(services.Program, services.Program.PrintMethod));
    } catch (const platform::EAbort&) {
        return false;
    }

    // 3-5. The rows in a memory table of their own, shown by the work table.
    namespace printing = extension_report_printing;
    const uint32_t number = services.MemoryTableNumber ? services.MemoryTableNumber() : printing::RandomTableNumber();
    // Declared before the report and the generator, so it is destroyed after them: the work table
    // is put back only when the generator that points to it is gone.
    printing::ReportTables tables(services.DataModule, services.MainWindow, ExtensionMemoryTableName(number));
    try {
        tables.Create();
    } catch (const platform::EAbort&) {
        throw;
    } catch (const std::exception& error) {
        datamodel::ErrorAbort(services.Dialogs,
                              std::string(kExtensionMemoryTableError) + tables.Name() + "\r\n\r\n" + error.what());
    }
    tables.Fill(job.Rows);
    zod::TZODTable& work = tables.PointWorkTable();

    // 6. The report's values.
    TrptExtOfTime report;
    report.SetFileName(platform::ui::FromQString(platform::ui::PathToQString(datamodel::TrimStr(job.FileName))));
    // The count comes from the job itself and is not taken from the number of rows.
    report.SetRecordCount(std::to_string(job.RecordCount));
    report.ClearDocuments();
    for (const std::string& caption : job.Documents) report.AddDocument(caption);
    report.SetPrinterIndex(printer.PrinterIndex());
    report.SetTransmitter(job.Tcc, job.TransmitterName);

    // 7. Printed directly, without a preview, on the printer chosen.
    if (report.PrinterIndex() != printer.PrinterIndex()) printer.SetPrinterIndex(report.PrinterIndex());
    report::ReportPrinter generator(report.Definition(), &work, services.ReportClock);
    // Reads the rows through the work table, which must stay open and pointed at the memory table
    // until this returns.
    generator.GenerateAll();
    const std::string title(TrptExtOfTime::kTitle);
    report::RenderPagesToPdf(generator.Pages(),
                             shell::PrintJobFile(services.Program, shell::IsPdfPrinterSelected(printer), title), title);
    // Reached only after the pages were rendered. False is returned just for a cancelled printer
    // choice; other failures leave as exceptions.
    services.MainWindow.ShowTrayMessage(kExtensionReportPrintingTray, printer.SelectedName());
    return true;
}

} // namespace clients
