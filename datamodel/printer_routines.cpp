// Printer helpers over the process-wide printer object.
#include "datamodel/printer_routines.h"

#include "datamodel/message_routines.h"
#include "platform/print/printer.h"
#include "platform/print/printer_errors.h"

#include <optional>

namespace datamodel {
namespace {

using platform::print::EPrinterError;

// The text the system gives for a failed printer call: "(Error <n>) " and
// the system's message.
std::string PrinterErrorText(const EPrinterError& error) {
    return "(Error " + std::to_string(error.ErrorCode()) + ") " + error.Message();
}

} // namespace

void GetPrinterInfo(platform::ui::Dialogs& dialogs, platform::print::Printer& printer, std::string_view printerName,
                    TPrinterInfo& info) {
    printer.SetPrinterIndex(printer.Printers().IndexOf(printerName));
    const std::string device = printer.SelectedName();

    std::optional<platform::print::PrinterConnection> connection;
    try {
        connection.emplace(printer.Printers().Open(device));
    } catch (const EPrinterError& error) {
        ErrorAbort(dialogs, PrinterErrorText(error) + " (Zelm.GetPrinterInfo)");
    }
    platform::print::PrinterDescription description;
    try {
        description = connection->ReadDescription();
    } catch (const EPrinterError& error) {
        ErrorAbort(dialogs, PrinterErrorText(error) + " (GetPrinter)");
    }

    info.PrinterIndex = printer.PrinterIndex();
    info.ServerName = description.ServerName.empty() ? "LOCAL" : description.ServerName;
    info.ShareName = description.ShareName;
    info.Comment = description.Comment;
    info.Location = description.Location;
    info.PrinterName = description.Name;
    info.DriverName = description.DriverName;
    info.PortName = description.PortName;
    info.IsDefault = (description.Attributes & platform::print::kPrinterAttributeDefault) != 0;
    info.IsShared = (description.Attributes & platform::print::kPrinterAttributeShared) != 0;
    info.IsQueued = (description.Attributes & platform::print::kPrinterAttributeQueued) != 0;
    info.IsDirect = (description.Attributes & platform::print::kPrinterAttributeDirect) != 0;
}

std::string GetCurrentPrinterName(platform::print::Printer& printer) {
    try {
        if (printer.PrinterIndex() < 0 || printer.PrinterIndex() >= printer.Printers().Count()) return {};
        return printer.SelectedName();
    } catch (...) {
        return {};
    }
}

void SetPaperSize(platform::print::Printer& printer, int32_t size) {
    int16_t paper;
    if (size == 0) paper = platform::print::DMPAPER_LEGAL;
    else if (size == 1) paper = platform::print::DMPAPER_LETTER;
    else return;
    platform::print::DeviceMode& mode = printer.DeviceSettings();
    mode.PaperSize = paper;
    mode.Fields |= platform::print::DM_PAPERSIZE;
    printer.Reselect();
}

} // namespace datamodel
