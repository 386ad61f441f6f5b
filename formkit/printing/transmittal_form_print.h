// The print job of a transmittal: the image of the file's kind ("F4804"
// for an IRS FIRE file, "F4804SSA" for an EFW2 or EFW2C file) replayed on
// one portrait page of the printer the viewer's print dialog chose, sized
// 7.5 x 9.5 inches and placed half an inch in from the paper's top-left
// corner, its tokens filled from the transmittal (transmittal_form_tokens.h).
//
// Qt's user-interface thread only (the printer and the data module).
#pragma once

#include "efile/transmittal_options.h"
#include "platform/print/printer_canvas.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace datamodel {
class TQLDM;
struct ProgramValues;
} // namespace datamodel
namespace platform::print {
class Printer;
} // namespace platform::print
namespace platform::ui {
class Dialogs;
struct PrintChoice;
} // namespace platform::ui

namespace formkit {

// What printing a transmittal needs of the program: the dialog service
// (errors), the printers, the program's values (PrefRealTimeMode and the
// PDF folders) and the data module that loads the form images. Every
// reference must outlive the use.
struct TransmittalPrintServices {
    platform::ui::Dialogs& Dialogs;
    platform::print::Printer& Printer;
    const datamodel::ProgramValues& Program;
    datamodel::TQLDM& DataModule;
};

// The image's rectangle in device pixels: width trunc(7.5 x dotsPerInchX),
// height trunc(9.5 x dotsPerInchY), left trunc(0.5 x dotsPerInchX -
// offsetX), top trunc(0.5 x dotsPerInchY - offsetY); right and bottom are
// lowered to `clip`'s when they lie beyond it.
platform::print::PrinterCanvas::Rect TransmittalImageRect(int32_t dotsPerInchX, int32_t dotsPerInchY,
                                                          int32_t offsetX, int32_t offsetY,
                                                          const platform::print::PrinterCanvas::Rect& clip);

// Prints the transmittal of `data` on the printer of `choice` (selected
// first when it is not the selected one; portrait) into choice.FileName,
// or the program's job file named after the title when that is empty;
// answers the file written. A missing or damaged image raises
// EFormImageError, a printer failure its own error; the job is then
// dropped (no file is left) and the error passes to the caller.
std::string PrintTransmittalForm(const TransmittalPrintServices& services, const efile::TransmittalData& data,
                                 const platform::ui::PrintChoice& choice);

} // namespace formkit
