// The screen print's page: geometry of the selected printer, the fitting of
// the picture and the PDF job.
#include "formkit/window/window_image_print.h"

#include "platform/print/print_document.h"
#include "platform/print/printer.h"
#include "platform/widgets/qt_text.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <string>
#include <utility>

namespace formkit {

namespace {

// Prints a picture as a one-page PDF, working in points throughout. SelectedPrinterPage converts
// the printer's dots into a PrintPage, which the caller passes to PrintImagePage; that fits the
// picture with FitImageInArea, draws it and commits the file. Failures it detects are raised as
// EPrintError before the target is replaced.
constexpr double kWindowPrintPointsPerInch = 72.0;

[[noreturn]] void RaiseWindowPrintError(std::string_view file, const QString& reason) {
    throw platform::print::EPrintError("Cannot write file \"" + std::string(file) + "\". " +
                                       platform::ui::FromQString(reason));
}

} // namespace

PrintPage SelectedPrinterPage(const platform::print::Printer& printer, bool landscape) {
    // Each axis has its own scale because the two resolutions may differ. At 600 dots per inch,
    // 5100 dots become 5100 * 72 / 600 = 612 points.
    double pointsX = kWindowPrintPointsPerInch / printer.DotsPerInchX();
    double pointsY = kWindowPrintPointsPerInch / printer.DotsPerInchY();
    double paperWidth = printer.PhysicalWidth() * pointsX;
    double paperHeight = printer.PhysicalHeight() * pointsY;
    double offsetX = printer.PhysicalOffsetX() * pointsX;
    double offsetY = printer.PhysicalOffsetY() * pointsY;
    double pageWidth = printer.PageWidth() * pointsX;
    double pageHeight = printer.PageHeight() * pointsY;
    // Swapped only after conversion, so that each length was scaled by the resolution of its own
    // axis.
    if (landscape) {
        std::swap(paperWidth, paperHeight);
        std::swap(offsetX, offsetY);
        std::swap(pageWidth, pageHeight);
    }
    return PrintPage{QSizeF(paperWidth, paperHeight), QRectF(offsetX, offsetY, pageWidth, pageHeight)};
}

QRectF FitImageInArea(QSizeF image, const QRectF& area) {
    if (image.isEmpty()) return QRectF(area.center(), QSizeF(0, 0));
    // Small pictures are enlarged too. A 1000 x 500 picture in a 540 x 720 area becomes 540 x 270,
    // with 225 points free above and below.
    const QSizeF size = image.scaled(area.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(0, 0), size);
    target.moveCenter(area.center());
    return target;
}

void PrintImagePage(const QImage& image, const PrintPage& page, std::string_view file, std::string_view title) {
    if (image.isNull()) RaiseWindowPrintError(file, QStringLiteral("There is no picture to print."));
    QSaveFile out(platform::ui::PathToQString(file));
    if (!out.open(QIODevice::WriteOnly)) RaiseWindowPrintError(file, out.errorString());
    {
        QPdfWriter writer(&out);
        writer.setTitle(platform::ui::ToQString(title));
        writer.setCreator(QStringLiteral("Quillory"));
        // At 72 dots per inch one painter unit is one point, so page.Printable serves as drawing
        // coordinates unchanged.
        writer.setResolution(static_cast<int>(kWindowPrintPointsPerInch));
        // Portrait even for a landscape page, whose sides are already swapped in page.Paper. Zero
        // margins put the origin at the paper's corner, from which Printable is measured.
        writer.setPageLayout(QPageLayout(QPageSize(page.Paper, QPageSize::Point), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        QPainter painter;
        if (!painter.begin(&writer)) {
            out.cancelWriting();
            RaiseWindowPrintError(file, QStringLiteral("The page could not be started."));
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(FitImageInArea(QSizeF(image.size()), page.Printable), image);
        painter.end();
    }
    // The block above has ended the painter and the writer, so the PDF is complete before it
    // replaces the target.
    if (!out.commit()) RaiseWindowPrintError(file, out.errorString());
}

} // namespace formkit
