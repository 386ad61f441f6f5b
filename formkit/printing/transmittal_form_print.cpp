// The transmittal print job (see transmittal_form_print.h).
#include "formkit/printing/transmittal_form_print.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "efile/transmittal_file_check.h"
#include "formkit/window/form_image_replay.h"
#include "formkit/description/transmittal_form_tokens.h"
#include "platform/print/metafile.h"
#include "platform/print/printer.h"
#include "platform/print/printer_description.h"
#include "platform/ui/dialogs.h"
#include "shell/printer_choice.h"

namespace formkit {
namespace {

// Inches, turned into dots by TransmittalImageRect. With the 0.5 margin on the left, 7.5 leaves
// another half inch at the right of paper 8.5 inches wide.
constexpr double kTransmittalImageWidth = 7.5;
constexpr double kTransmittalImageHeight = 9.5;
constexpr double kTransmittalImageMargin = 0.5;

// The chosen printer, selected and turned to portrait.
void SelectTransmittalPrinter(platform::print::Printer& printer, int32_t index) {
    // The printer is chosen before DeviceSettings is read, so the orientation tested and changed
    // below belongs to the chosen printer.
    if (index != printer.PrinterIndex()) printer.SetPrinterIndex(index);
    platform::print::DeviceMode& settings = printer.DeviceSettings();
    if (settings.Orientation != platform::print::DMORIENT_PORTRAIT) {
        settings.Orientation = platform::print::DMORIENT_PORTRAIT;
        // A driver heeds a DEVMODE member only when its bit is set in the Fields mask, so the new
        // orientation needs both lines.
        settings.Fields |= platform::print::DM_ORIENTATION;
        printer.Reselect();
    }
}

} // namespace

platform::print::PrinterCanvas::Rect TransmittalImageRect(int32_t dotsPerInchX, int32_t dotsPerInchY,
                                                          int32_t offsetX, int32_t offsetY,
                                                          const platform::print::PrinterCanvas::Rect& clip) {
    const auto width = static_cast<int32_t>(dotsPerInchX * kTransmittalImageWidth);
    const auto height = static_cast<int32_t>(dotsPerInchY * kTransmittalImageHeight);
    platform::print::PrinterCanvas::Rect rect;
    // The offset is taken off because device coordinates start at the printable area, not at the
    // paper's edge. At 600 dots per inch with an offset of 100, Left is 300 - 100 = 200 and Right
    // is 200 + 4500 = 4700.
    rect.Left = static_cast<int32_t>(dotsPerInchX * kTransmittalImageMargin - offsetX);
    rect.Top = static_cast<int32_t>(dotsPerInchY * kTransmittalImageMargin - offsetY);
    rect.Right = rect.Left + width;
    rect.Bottom = rect.Top + height;
    // Only the far edges are clipped, so Left and Top keep the margin and the rectangle gets
    // smaller: a clip edge of 4650 lowers a Right of 4700 and leaves a width of 4450.
    if (rect.Right > clip.Right) rect.Right = clip.Right;
    if (rect.Bottom > clip.Bottom) rect.Bottom = clip.Bottom;
    return rect;
}

std::string PrintTransmittalForm(const TransmittalPrintServices& services, const efile::TransmittalData& data,
                                 const platform::ui::PrintChoice& choice) {
    platform::print::Printer& printer = services.Printer;
    // Must come first: the PDF test for the file name and the canvas both work on the printer
    // selected here.
    SelectTransmittalPrinter(printer, choice.PrinterIndex);
    const efile::TransmittalKind kind = data.Options.Kind;
    const std::string_view title = efile::TransmittalJobTitle(kind);
    const std::string file = !choice.FileName.empty()
                                 ? choice.FileName
                                 : shell::PrintJobFile(services.Program, shell::IsPdfPrinterSelected(printer), title);
    // Destroyed without EndDoc (an error below) the job leaves no file.
    platform::print::PrinterCanvas canvas(printer, file, title);
    const platform::print::PrinterCanvas::Rect rect =
        TransmittalImageRect(canvas.DotsPerInchX(), canvas.DotsPerInchY(), canvas.PhysicalOffsetX(),
                             canvas.PhysicalOffsetY(), canvas.ClipRect());
    datamodel::TQLDM& module = services.DataModule;
    const FormImageLoader loader = [&module](std::string_view id, platform::print::TMetafile& image) {
        return module.LoadFormOverlay(id, image);
    };
    ReplayFormImage(loader, canvas, TransmittalFormImageId(kind), rect,
                    TransmittalFormTokens(data, services.Program.PrefRealTimeMode));
    // Reached only when the replay returned; an exception from it skips this call and destroys the
    // canvas with the job unfinished.
    canvas.EndDoc();
    return file;
}

} // namespace formkit
