// Printer: the program's printer object. It owns the list of installed
// printers, keeps one of them selected (the default printer at first), with
// that printer's device settings, and answers the page geometry of the
// selection: resolution, paper size, printable area and its offsets, all in
// device dots.
//
// Selecting a printer (SetPrinterIndex) starts its device settings from
// the printer's defaults; changing the device settings has no effect on
// the geometry until the printer is re-selected (Reselect), which keeps
// the settings as they stand. Paper codes other than letter and legal are
// laid out as letter, and so is legal on a printer that takes no legal
// paper (LetterOnly).
//
// One thread (the user-interface thread).
#pragma once

#include "platform/print/printer_list.h"

#include <string>

namespace platform::print {

class Printer {
public:
    // Takes the list and selects its default printer.
    explicit Printer(PrinterList printers);

    PrinterList& Printers() noexcept { return printers_; }
    const PrinterList& Printers() const noexcept { return printers_; }

    // The selected printer's index in Printers(); always a valid index.
    int PrinterIndex() const noexcept { return index_; }
    // Selects printer `index`; -1 selects the default printer. Raises
    // EPrinterError (code 0) "Printer index out of range" for any other
    // index outside the list.
    void SetPrinterIndex(int index);
    // The selected printer's description and name.
    const PrinterDescription& Selected() const { return printers_.At(index_); }
    const std::string& SelectedName() const { return Selected().Name; }

    // The device settings of the selection, open to change; they take
    // effect at the next Reselect.
    DeviceMode& DeviceSettings() noexcept { return deviceMode_; }
    const DeviceMode& DeviceSettings() const noexcept { return deviceMode_; }
    // Selects the same printer again with the device settings as they
    // stand.
    void Reselect();

    // Reads the list again and selects the printer of the same name, or the
    // default printer when it is gone.
    void Refresh();

    // Geometry of the selection, as of the last selection.
    int32_t DotsPerInchX() const noexcept { return dotsPerInchX_; }
    int32_t DotsPerInchY() const noexcept { return dotsPerInchY_; }
    int16_t PaperSize() const noexcept { return paperSize_; } // DMPAPER_...
    int32_t PhysicalWidth() const noexcept { return physicalWidth_; }   // whole paper
    int32_t PhysicalHeight() const noexcept { return physicalHeight_; }
    int32_t PhysicalOffsetX() const noexcept { return offsetX_; } // printable area's corner
    int32_t PhysicalOffsetY() const noexcept { return offsetY_; }
    int32_t PageWidth() const noexcept { return pageWidth_; } // printable area, at least 1
    int32_t PageHeight() const noexcept { return pageHeight_; }

private:
    void ApplySelection();

    PrinterList printers_;
    int index_ = 0;
    DeviceMode deviceMode_;
    int32_t dotsPerInchX_ = 0;
    int32_t dotsPerInchY_ = 0;
    int16_t paperSize_ = DMPAPER_LETTER;
    int32_t physicalWidth_ = 0;
    int32_t physicalHeight_ = 0;
    int32_t offsetX_ = 0;
    int32_t offsetY_ = 0;
    int32_t pageWidth_ = 0;
    int32_t pageHeight_ = 0;
};

} // namespace platform::print
