// The screen print's page: a window's picture stretched onto the printable
// area of the selected printer's paper, its proportions kept and centred,
// written as a one-page PDF job. The program's printers are PDF writers
// (platform/print), so a job is a file; it is written beside its target and
// put in place only when complete, so a failed job leaves no file of its
// own and the target as it was.
//
// Qt's user-interface thread; a QGuiApplication must exist.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <string>
#include <string_view>

namespace platform::print {
class Printer;
} // namespace platform::print

namespace formkit {

// The paper and its printable area, in points (1/72 inch) from the
// paper's top-left corner.
struct PrintPage {
    QSizeF Paper;
    QRectF Printable;
};

// The selected printer's page as of its last selection; `landscape` turns
// it (paper, printable area and offsets swap across and down).
PrintPage SelectedPrinterPage(const platform::print::Printer& printer, bool landscape);

// Where a picture of `image` pixels goes within `area`: as large as fits
// with its proportions kept, centred. An empty picture gets an empty
// rectangle at the centre.
QRectF FitImageInArea(QSizeF image, const QRectF& area);

// Writes `image` onto one page of `page` into the PDF `file` (a path of
// this system) titled `title` (Windows-1252). Raises
// platform::print::EPrintError naming the file when the picture is empty or
// the file cannot be written.
void PrintImagePage(const QImage& image, const PrintPage& page, std::string_view file, std::string_view title);

} // namespace formkit
