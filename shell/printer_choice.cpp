// The print method's printers, the printer-setup confirmation and the
// print jobs' file names (printer_choice.h).
#include "shell/printer_choice.h"

#include "datamodel/program_values.h"
#include "platform/base/exception.h"
#include "platform/print/printer.h"
#include "platform/print/printer_description.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace shell {
namespace {

// What a file name cannot hold.
constexpr std::string_view kPrintJobBadFileChars = "\\/:*?\"<>|";

} // namespace

std::string ReportPrinterOf(const datamodel::ProgramValues& program, std::string_view printMethod) {
    if (printMethod == "L") return program.PrefLaserReportPrinter;
    if (printMethod == "G") return program.PrefGDIReportPrinter;
    if (printMethod == "D") return program.PrefDotReportPrinter;
    return {};
}

void ChoosePrinter(platform::print::Printer& printer, platform::ui::Dialogs& dialogs, std::string_view name) {
    printer.Refresh();
    const int named = name.empty() ? -1 : printer.Printers().IndexOf(name);
    const int index = named >= 0 ? named : printer.Printers().DefaultIndex();
    // The printer already selected keeps the paper its setup chose.
    if (index != printer.PrinterIndex()) printer.SetPrinterIndex(index);

    platform::ui::PrinterSetupRequest request;
    request.Printers = printer.Printers().Captions();
    request.PrinterIndex = printer.PrinterIndex();
    request.PaperSize = printer.DeviceSettings().PaperSize;
    request.Landscape = printer.DeviceSettings().Orientation == platform::print::DMORIENT_LANDSCAPE;
    const std::optional<platform::ui::PrinterSetupChoice> choice = dialogs.AskPrinterSetup(request);
    if (!choice) throw platform::EAbort();
    if (choice->PrinterIndex != printer.PrinterIndex()) printer.SetPrinterIndex(choice->PrinterIndex);
    platform::print::DeviceMode& settings = printer.DeviceSettings();
    settings.PaperSize = choice->PaperSize;
    settings.Orientation = platform::print::DMORIENT_PORTRAIT;
    settings.Fields |= platform::print::DM_PAPERSIZE | platform::print::DM_ORIENTATION;
    printer.Reselect();
}

void SelectReportPrinter(platform::print::Printer& printer, platform::ui::Dialogs& dialogs,
                         const datamodel::ProgramValues& program) {
    ChoosePrinter(printer, dialogs, ReportPrinterOf(program, program.PrintMethod));
}

std::string PrintJobFile(const datamodel::ProgramValues& program, bool pdfPrinter, std::string_view title,
                         int32_t jobNumber) {
    std::string folder = pdfPrinter && !program.PrefPdfOutputFolder.empty() ? program.PrefPdfOutputFolder
                                                                            : program.PdfFolder;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    std::string name(title);
    for (char& c : name) {
        if (kPrintJobBadFileChars.find(c) != std::string_view::npos) c = '_';
    }
    if (jobNumber > 1) name += " " + std::to_string(jobNumber);
    return platform::ui::PathFromQString(platform::ui::ToQString(folder + name + ".pdf"));
}

bool IsPdfPrinterSelected(const platform::print::Printer& printer) {
    return platform::TrimView(printer.SelectedName()) == platform::print::kPdfPrinterName;
}

} // namespace shell
