// The set-up the raw print paths of a form window (dot-matrix, PCL) share
// before their dialog shows: the forms printer selected by name without a
// set-up dialog, the dialog's services over the window's, and the client's
// lines the dialog shows.
//
// User-interface thread only.
#pragma once

#include "datamodel/printer_routines.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/printing/raw_print_dialog_parts.h"

#include <string>

namespace platform {
class TDataSet;
} // namespace platform
namespace platform::print {
class Printer;
} // namespace platform::print

namespace formkit {

struct TaxChildServices;

// Printer `name` of `device` selected and its information (GetPrinterInfo
// reports its own errors).
datamodel::TPrinterInfo SelectRawFormPrinter(platform::ui::Dialogs& dialogs, platform::print::Printer& device,
                                             const std::string& name);

// The raw print dialog's services over a form window's `services`.
RawPrintServices RawPrintServicesOf(const TaxChildServices& services);

// The client lines of the raw print dialog from the client's row `client`.
GdiClientInfo RawPrintClientOf(const platform::TDataSet& client);

} // namespace formkit
