// The printer helpers of the program: the description of one printer
// (TPrinterInfo, GetPrinterInfo), the name of the selected printer, and the
// paper size of the selected printer. They work on the printer object the
// caller hands in (platform/print/printer.h). User-interface thread only.
#pragma once

#include "platform/ui/services.h"

#include <cstdint>
#include <string>
#include <string_view>


namespace datamodel {

// The description of one printer, filled by GetPrinterInfo.
struct TPrinterInfo {
    int32_t PrinterIndex = 0;  // index in the printer object's list
    std::string ServerName;    // "LOCAL" when the printer has no server
    std::string ShareName;
    std::string Comment;
    std::string Location;      // the printer's own location (see GetPrinterInfo)
    std::string PrinterName;
    std::string DriverName;
    std::string PortName;
    bool IsDefault = false;    // attribute bit 4
    bool IsShared = false;     // attribute bit 8
    bool IsQueued = false;     // attribute bit 1
    bool IsDirect = false;     // attribute bit 2: printing without spooling
    int32_t Reserved = 0;      // never filled by GetPrinterInfo
};

// Selects the printer named `printerName` (without regard to case; no match
// selects the default printer) in the printer object and fills `info` from
// the printer's description as the spooler gives it now. This system runs
// on the "WINNT" branch of the platform names, so Location is the printer's
// configured location (never replaced by the comment).
// Failures end the operation through ErrorAbort (message_routines.h) over
// `dialogs`, with
// the error text "(Error <n>) <system text>" followed by
// " (Zelm.GetPrinterInfo)" when the printer cannot be opened (it was
// removed since the list was read), or " (GetPrinter)" when its description
// cannot be read; `info` is then left as it was up to that point.
void GetPrinterInfo(platform::ui::Dialogs& dialogs, platform::print::Printer& printer, std::string_view printerName,
                    TPrinterInfo& info);

// The name of the printer selected in the printer object; empty when none
// is selected or the printer list cannot be read. Never raises.
std::string GetCurrentPrinterName(platform::print::Printer& printer);

// On the selected printer's device settings: `size` 0 sets legal paper,
// 1 letter paper, each with DM_PAPERSIZE in the field mask, and the printer
// is re-selected so that the change takes effect; any other value changes
// nothing.
void SetPaperSize(platform::print::Printer& printer, int32_t size);

} // namespace datamodel
