// The printer services of the form windows: choosing the forms printer
// and the report printer of the print method, and FormPrinter, which
// draws a form's values on preprinted paper at columns (tenths of an inch,
// from 1) and lines (sixths of an inch, from 0) of a form slot, with the
// window's nudges and the printing preferences.
//
// User-interface thread only (the printer dialog and the status line).
#pragma once

#include "platform/base/currency.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace datamodel {
class MainWindowServices;
struct ProgramValues;
} // namespace datamodel

namespace platform::print {
class Printer;
class PrinterCanvas;
} // namespace platform::print

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace formkit {

struct TaxChildFields;

// The forms printer of a print method: "L" PrefLaserFormPrinter, "G"
// PrefGDIFormPrinter, "D" PrefDotFormPrinter; empty (the default printer)
// for any other.
std::string FormPrinterOf(const datamodel::ProgramValues& program, std::string_view printMethod);

// Chooses the forms printer of PrintMethod: the printer list is read
// again and that printer preselected (the default printer when it is not in
// the list), then the printer-setup dialog asks; Cancel raises the silent
// platform::EAbort. The choice is selected in portrait, and its resolution
// and physical offsets go into `fields` (PixelsPerInchX/Y,
// PhysicalOffsetX/Y) with both nudges 0.
void SetupFormPrinter(platform::print::Printer& printer, platform::ui::Dialogs& dialogs,
                      const datamodel::ProgramValues& program, TaxChildFields& fields);
// Where PrintTextAt puts a value: the device pixel of its bottom-left
// corner, the pixels it was raised by, and the status line text (empty
// when nothing was clipped).
struct TextPlacement {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Raised = 0;
    std::string Status;
};

// The placement of a value at `column` and `line` (see FormPrinter::
// PrintTextAt) for the geometry and nudges of `fields`, PrefVReg and
// PrefAdjustClipping of `program`, a clipping rectangle whose bottom is
// `clipBottom` and a font whose descent is `descent` pixels.
TextPlacement PlaceTextAt(const TaxChildFields& fields, const datamodel::ProgramValues& program, float column,
                          float line, int32_t clipBottom, int32_t descent);

class FormPrinter {
public:
    // Draws on `canvas` with the geometry and nudges of `fields`; clip
    // reports go to `status`. Each reference must outlive the object.
    FormPrinter(platform::print::PrinterCanvas& canvas, TaxChildFields& fields,
                const datamodel::ProgramValues& program, datamodel::MainWindowServices& status);

    // The canvas font becomes "Courier New", `size` points, regular.
    void SetPrinterFont(int32_t size);
    // Store.
    void SetRowNudge(float lines);
    void SetColNudge(float columns);
    void SetFormSlot(float slot);
    void SetSlotHeight(double inches);

    // Draws `text` (nothing when it is blank) bold, its bottom on the
    // line: Ly = (line + RowNudge) / 6 + (SlotHeight + PrefVReg / 100) x
    // FormSlot inches and Cx = (column + ColNudge - 1) / 10 inches, both
    // single precision, then rounded to device pixels (halves to even) less
    // the physical offsets. A value below the clipping rectangle is raised
    // into it with PrefAdjustClipping ("Clip adjustment 0.010 inch" on the
    // status line; by the overshoot, less the font's descent + 1 when it
    // exceeds the descent), else drawn where it is ("Data clipped ...");
    // either report turns the status line red.
    void PrintTextAt(std::string_view text, float column, float line);
    // The amount through FormatAmount / FormatAmountEx (form_amounts.h),
    // drawn with PrintTextAt; nothing for a suppressed zero.
    void PrintAmountAt(std::string_view format, platform::Currency amount, float column, float line);
    void PrintAmountAtEx(std::string_view format, bool showZero, platform::Currency amount, float column,
                         float line);

    platform::print::PrinterCanvas& Canvas() noexcept { return canvas_; }

private:
    platform::print::PrinterCanvas& canvas_;
    TaxChildFields& fields_;
    const datamodel::ProgramValues& program_;
    datamodel::MainWindowServices& status_;
};

} // namespace formkit
