// The printer object: selection, device settings and page geometry.
#include "platform/print/printer.h"

#include "platform/print/printer_errors.h"

#include <algorithm>

namespace platform::print {

Printer::Printer(PrinterList printers) : printers_(std::move(printers)) { SetPrinterIndex(-1); }

void Printer::SetPrinterIndex(int index) {
    if (index == -1) index = printers_.DefaultIndex();
    if (index < 0 || index >= printers_.Count()) throw EPrinterError(0, "Printer index out of range");
    index_ = index;
    deviceMode_ = DeviceMode{};
    deviceMode_.PaperSize = Selected().DefaultPaper;
    ApplySelection();
}

void Printer::Reselect() { ApplySelection(); }

void Printer::Refresh() {
    std::string name = SelectedName();
    printers_.Refresh();
    SetPrinterIndex(printers_.IndexOf(name));
}

void Printer::ApplySelection() {
    const PrinterDescription& printer = Selected();
    // A printer without legal paper prints on the letter paper it holds.
    paperSize_ = deviceMode_.PaperSize == DMPAPER_LEGAL && !printer.LetterOnly ? DMPAPER_LEGAL : DMPAPER_LETTER;
    dotsPerInchX_ = printer.DotsPerInchX;
    dotsPerInchY_ = printer.DotsPerInchY;
    // Letter and legal paper are both 8.5 inches wide; 11 and 14 inches long.
    physicalWidth_ = dotsPerInchX_ * 17 / 2;
    physicalHeight_ = dotsPerInchY_ * (paperSize_ == DMPAPER_LEGAL ? 14 : 11);
    offsetX_ = std::min(printer.OffsetLeft, physicalWidth_ - 1);
    offsetY_ = std::min(printer.OffsetTop, physicalHeight_ - 1);
    pageWidth_ = std::max(1, physicalWidth_ - offsetX_ - printer.MarginRight);
    pageHeight_ = std::max(1, physicalHeight_ - offsetY_ - printer.MarginBottom);
}

} // namespace platform::print
