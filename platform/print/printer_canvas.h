// PrinterCanvas: one print job on the selected printer, drawn in the
// printer's device pixels the way the printing code reckons them on a
// printer's device context, and written as a PDF through PrintDocument.
//
// Geometry comes from the printer's selection when the job begins: dots per
// inch, the paper, the printable area and its offsets on the paper. When
// the selection's device settings ask for landscape (DeviceMode's
// Orientation is DMORIENT_LANDSCAPE), the page is turned: the paper's long
// side runs across, and the resolutions, sizes and offsets of the two axes
// change places. The PDF page is the whole paper; device pixels count from
// the printable area's top-left corner, so pixel (0, 0) lies
// (PhysicalOffsetX, PhysicalOffsetY) pixels from the paper's corner.
//
// Drawing follows the device context's rules: a pixel (x, y) covers the
// square from (x, y) to (x + 1, y + 1), so a one-pixel line or outline runs
// through the centres of the pixels it names; a rectangle's outline lies
// inside (left, top, right, bottom) and its fill covers it. Text is drawn
// in black at a reference point placed by the text alignment flags.
//
// The job writes its file only at EndDoc; a canvas destroyed without
// EndDoc (an error, a cancel) leaves no file and the target as it was.
//
// One thread (the one that prints).
#pragma once

#include "platform/print/page_rect.h"
#include "platform/print/print_document.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::print {

class Printer;

// Text alignment flags, combined with "|": one horizontal and one vertical.
inline constexpr uint32_t TA_LEFT = 0;
inline constexpr uint32_t TA_RIGHT = 2;
inline constexpr uint32_t TA_CENTER = 6;
inline constexpr uint32_t TA_TOP = 0;
inline constexpr uint32_t TA_BOTTOM = 8;
inline constexpr uint32_t TA_BASELINE = 24;

class PrinterCanvas {
public:
    // Begins a job titled `title` that writes `file` (a PDF) with the
    // geometry of `printer`'s selection (dots per inch, paper, printable
    // area and its offsets; landscape when the device settings say so).
    // The first page begins at once. Raises EPrintError when the file's
    // temporary file cannot be made beside it (missing or read-only folder).
    // `existing` says what EndDoc does with a file of that name
    // (PrintDocument's rule).
    PrinterCanvas(const Printer& printer, std::string file, std::string_view title,
                  ExistingFile existing = ExistingFile::Replace);
    // Without EndDoc: no file is left (PrintDocument's rule).
    ~PrinterCanvas();
    PrinterCanvas(const PrinterCanvas&) = delete;
    PrinterCanvas& operator=(const PrinterCanvas&) = delete;

    // Resolution in device pixels per inch, across and down the page.
    int32_t DotsPerInchX() const;
    int32_t DotsPerInchY() const;
    // The printable area in device pixels.
    int32_t PageWidth() const;
    int32_t PageHeight() const;
    // The printable area's corner on the paper, in device pixels.
    int32_t PhysicalOffsetX() const;
    int32_t PhysicalOffsetY() const;
    bool Landscape() const;

    // Device pixels count from the printable area's top-left corner (as on
    // Windows); Right and Bottom lie just outside.
    struct Rect {
        int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    };
    // (0, 0, PageWidth, PageHeight).
    Rect ClipRect() const;

    // Ends the current page and begins the next.
    void NewPage();
    // Pages begun (1 after construction).
    int32_t PageCount() const;
    // Finishes the file and puts it in place. Raises EPrintError when it
    // cannot be written; the target is then as it was. Drawing after EndDoc
    // changes nothing.
    void EndDoc();
    // The file the job writes; after EndDoc the one really written.
    const std::string& File() const noexcept;

    // Font in points, as PrintDocument's CanvasFont ("Courier New" 10 at
    // first).
    void SetFont(const CanvasFont& font);
    const CanvasFont& Font() const;
    // Text alignment: TA_LEFT, TA_RIGHT or TA_CENTER combined with TA_TOP,
    // TA_BOTTOM or TA_BASELINE (TA_LEFT | TA_TOP at first). Other bits are
    // kept but change nothing.
    void SetTextAlign(uint32_t flags);
    uint32_t TextAlign() const;
    // Draws `text` (Windows-1252) in the current font with its reference
    // point at device pixel (x, y): the alignment says which end (left,
    // right, middle) and which height (top of the character cell, bottom of
    // it, base line) the point marks.
    void TextOut(int32_t x, int32_t y, std::string_view text);
    // The text's advance width and the font's character cell height
    // (ascent + descent), in device pixels, rounded.
    int32_t TextWidth(std::string_view text);
    int32_t TextHeight(std::string_view text);
    // The current font's descent below the base line in device pixels.
    int32_t FontDescent();

    // Pen and brush: colour as 0xRRGGBB; the pen's width in device pixels
    // (0 draws as 1). A null pen draws no outline (and no lines); a null
    // brush no fill. At first: a black pen 1 wide and a white brush.
    void SetPen(uint32_t rgb, int32_t width = 1);
    void SetNullPen();
    void SetBrush(uint32_t rgb);
    void SetNullBrush();
    // Fills the rectangle with the brush and outlines it with the pen
    // inside its edges.
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Moves the current position; LineTo draws with the pen from it to
    // (x, y), which becomes the current position.
    void MoveTo(int32_t x, int32_t y);
    void LineTo(int32_t x, int32_t y);

    // The job's document, for the metafile player.
    PrintDocument& Document();
    // The page rectangle, in points from the paper's corner, that the
    // device-pixel rectangle covers.
    PageRect ToPoints(const Rect& devicePixels) const;

private:
    double PointX(double devicePixelX) const;
    double PointY(double devicePixelY) const;
    void StrokeLine(double x1, double y1, double x2, double y2);

    int32_t dotsPerInchX_ = 0;
    int32_t dotsPerInchY_ = 0;
    int32_t pageWidth_ = 0;
    int32_t pageHeight_ = 0;
    int32_t offsetX_ = 0;
    int32_t offsetY_ = 0;
    bool landscape_ = false;
    CanvasFont font_;
    uint32_t textAlign_ = 0;
    bool penNull_ = false;
    uint32_t penColor_ = 0;
    int32_t penWidth_ = 1;
    bool brushNull_ = false;
    uint32_t brushColor_ = 0xFFFFFF;
    int32_t penX_ = 0;
    int32_t penY_ = 0;
    bool ended_ = false;
    std::unique_ptr<PrintDocument> document_;
};

} // namespace platform::print
