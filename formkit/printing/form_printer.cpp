// The forms and report printer choice and the values drawn on preprinted
// forms (form_printer.h).
#include "formkit/printing/form_printer.h"

#include "datamodel/main_window_services.h"
#include "datamodel/program_values.h"
#include "formkit/description/form_amounts.h"
#include "formkit/window/tax_child.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/print/printer.h"
#include "platform/print/printer_canvas.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "shell/printer_choice.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace formkit {
namespace {

// The status line's red (a colour reference: blue, green, red bytes).
constexpr uint32_t kFormPrinterClipColor = 255;

// Rounds to the nearest integer, halves to the even neighbour.
int32_t FormPrinterRound(double value) {
    // nearbyint follows the thread's current rounding mode, so the mode is set first and the
    // caller's is put back afterwards: 2.5 gives 2 and 3.5 gives 4. The cast needs a result that
    // fits 32 bits.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(mode);
    return static_cast<int32_t>(rounded);
}

} // namespace

// Matches the one-letter codes exactly, case included; an unknown or empty method gives an empty
// printer name.
std::string FormPrinterOf(const datamodel::ProgramValues& program, std::string_view printMethod) {
    if (printMethod == "L") return program.PrefLaserFormPrinter;
    if (printMethod == "G") return program.PrefGDIFormPrinter;
    if (printMethod == "D") return program.PrefDotFormPrinter;
    return {};
}

// The printer is chosen before its resolution and offsets are read, since they belong to the
// selected device. Both nudges restart at zero, so a caller sets its own after this call; FormSlot
// and SlotHeight are left as they were.
void SetupFormPrinter(platform::print::Printer& printer, platform::ui::Dialogs& dialogs,
                      const datamodel::ProgramValues& program, TaxChildFields& fields) {
    shell::ChoosePrinter(printer, dialogs, FormPrinterOf(program, program.PrintMethod));
    fields.PixelsPerInchX = printer.DotsPerInchX();
    fields.PixelsPerInchY = printer.DotsPerInchY();
    fields.PhysicalOffsetX = printer.PhysicalOffsetX();
    fields.PhysicalOffsetY = printer.PhysicalOffsetY();
    fields.RowNudge = 0;
    fields.ColNudge = 0;
}

TextPlacement PlaceTextAt(const TaxChildFields& fields, const datamodel::ProgramValues& program, float column,
                          float line, int32_t clipBottom, int32_t descent) {
    // Inches, held in single precision as the form positions are.
    const float down = static_cast<float>((static_cast<double>(line) + fields.RowNudge) / 6.0 +
                                          (fields.SlotHeight + program.PrefVReg / 100.0) * fields.FormSlot);
    const float across = static_cast<float>((static_cast<double>(column) + fields.ColNudge - 1.0) / 10.0);
    TextPlacement placement;
    placement.X = FormPrinterRound(static_cast<double>(fields.PixelsPerInchX) * across) - fields.PhysicalOffsetX;
    const int32_t y0 = FormPrinterRound(static_cast<double>(fields.PixelsPerInchY) * down) - fields.PhysicalOffsetY;
    // Pixels by which the text's bottom edge passes the clip bottom; zero when it fits.
    int32_t below = std::max<int32_t>(0, y0 - clipBottom);
    // An overrun larger than the descent is raised only until the descent hangs over the edge.
    // With y0 6350, clip bottom 6300 and descent 20, 50 becomes 31 and Y ends at 6319. A smaller
    // overrun is raised in full.
    if (below > descent && program.PrefAdjustClipping) below = below - descent + 1;
    if (below > 0) {
        // A vertical resolution of zero would divide by zero, so the message then reports 0
        // inches.
        const double inches = fields.PixelsPerInchY != 0 ? static_cast<double>(below) / fields.PixelsPerInchY : 0.0;
        const std::string amount = platform::Format("%3.3f inch", inches);
        if (program.PrefAdjustClipping) {
            placement.Status = "Clip adjustment " + amount;
        } else {
            placement.Status = "Data clipped " + amount;
            // Without adjustment the overrun is only reported: Y stays at y0 and Raised is 0.
            below = 0;
        }
    }
    placement.Raised = below;
    placement.Y = y0 - below;
    return placement;
}

FormPrinter::FormPrinter(platform::print::PrinterCanvas& canvas, TaxChildFields& fields,
                         const datamodel::ProgramValues& program, datamodel::MainWindowServices& status)
    : canvas_(canvas), fields_(fields), program_(program), status_(status) {}

void FormPrinter::SetPrinterFont(int32_t size) {
    platform::print::CanvasFont font;
    font.Family = "Courier New";
    font.Size = size;
    font.Bold = false;
    font.Italic = false;
    canvas_.SetFont(font);
}

void FormPrinter::SetRowNudge(float lines) { fields_.RowNudge = lines; }
void FormPrinter::SetColNudge(float columns) { fields_.ColNudge = columns; }
// Each whole slot moves text down by SlotHeight plus PrefVReg hundredths of an inch: with 5.5 and
// 4, slot 1 starts 5.54 inches lower.
void FormPrinter::SetFormSlot(float slot) { fields_.FormSlot = slot; }
void FormPrinter::SetSlotHeight(double inches) { fields_.SlotHeight = inches; }

// Blank text returns before the canvas or the status line is touched.
void FormPrinter::PrintTextAt(std::string_view text, float column, float line) {
    if (platform::TrimView(text).empty()) return;
    // PlaceTextAt measures the overrun from Y as the text's bottom edge, so the alignment must be
    // in place before drawing.
    if (canvas_.TextAlign() != platform::print::TA_BOTTOM) canvas_.SetTextAlign(platform::print::TA_BOTTOM);
    int32_t descent = 0;
    try {
        descent = canvas_.FontDescent();
    } catch (const platform::Exception&) {
        descent = 0; // metrics that cannot be read count as no descent
    }
    const TextPlacement placement = PlaceTextAt(fields_, program_, column, line, canvas_.ClipRect().Bottom, descent);
    if (!placement.Status.empty()) {
        status_.ShowStatusMessage(placement.Status);
        status_.SetMessageColor(kFormPrinterClipColor);
    }
    canvas_.SetNullBrush();
    canvas_.SetNullPen();
    // Only the weight changes; family and size stay as SetPrinterFont left them, and the canvas
    // font remains bold afterwards.
    platform::print::CanvasFont font = canvas_.Font();
    font.Bold = true;
    canvas_.SetFont(font);
    canvas_.TextOut(placement.X, placement.Y, text);
}

void FormPrinter::PrintAmountAt(std::string_view format, platform::Currency amount, float column, float line) {
    // An amount that formats to nothing prints nothing.
    const std::string text = FormatAmount(program_, format, amount);
    if (text.empty()) return;
    PrintTextAt(text, column, line);
}

void FormPrinter::PrintAmountAtEx(std::string_view format, bool showZero, platform::Currency amount, float column,
                                  float line) {
    const std::string text = FormatAmountEx(program_, format, showZero, amount);
    if (text.empty()) return;
    PrintTextAt(text, column, line);
}

} // namespace formkit
