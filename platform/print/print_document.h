// PrintDocument: one print job drawn with cairo. A PDF job writes one PDF
// file with one page per NewPage; a PNG job writes each page as a picture
// for review ("name-1.png", "name-2.png" ... beside the file named). The
// file is written to a temporary file beside the target and renamed over
// it by Finish; a job destroyed without Finish (an error, a cancel) leaves
// no file of its own and the target as it was.
//
// Coordinates and sizes are in points (1/72 inch) from the page's top-left
// corner; texts are Windows-1252, as the program holds them. Fonts are
// chosen by family through fontconfig ("Courier New" and "Arial" find
// their metric-compatible Liberation fonts).
//
// One thread per job.
#pragma once

#include "platform/base/exception.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

extern "C" {
typedef struct _cairo cairo_t;
}

namespace platform::print {

// Raised when a job cannot be written (the folder is missing or not
// writable, the disk is full); the message names the file.
class EPrintError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

enum class DocumentKind : uint8_t { Pdf, Png };

// What a PDF job does with a file of its name found at Finish: replaces
// it, or keeps it and takes the next free numbered name ("a (2).pdf"; see
// platform::MoveToFreeName), which no other job, of this process or
// another, can take at the same time. PNG jobs always replace.
enum class ExistingFile : uint8_t { Replace, Keep };

// Paper in points; letter by default.
struct PageSize {
    double Width = 612.0;
    double Height = 792.0;
};

struct CanvasFont {
    std::string Family = "Courier New";
    double Size = 10.0; // points
    bool Bold = false;
    bool Italic = false;
};

// Ascent and descent above and below the base line, and the distance
// between two base lines, in points.
struct FontMetrics {
    double Ascent = 0;
    double Descent = 0;
    double LineHeight = 0;
};

class PrintDocument {
public:
    // Starts a job for `file` (a path of this system) titled `title` (the
    // PDF's title; PNG jobs ignore it). A PNG job renders at
    // `dotsPerInch`. The first page begins at once.
    PrintDocument(DocumentKind kind, std::string file, std::string_view title, PageSize size = {},
                  double dotsPerInch = 96.0, ExistingFile existing = ExistingFile::Replace);
    ~PrintDocument();
    PrintDocument(const PrintDocument&) = delete;
    PrintDocument& operator=(const PrintDocument&) = delete;

    const PageSize& Size() const noexcept;
    // Ends the current page and begins the next.
    void NewPage();
    // Pages begun so far (1 after construction).
    int32_t PageCount() const noexcept;

    // Text with its base line's left end at x, baseline.
    void DrawText(double x, double baseline, std::string_view text, const CanvasFont& font);
    double TextWidth(std::string_view text, const CanvasFont& font);
    FontMetrics Metrics(const CanvasFont& font);
    void DrawLine(double x1, double y1, double x2, double y2, double width = 1.0);
    void DrawRectangle(double x, double y, double width, double height, double lineWidth = 1.0,
                       bool filled = false);
    // The colour (0xRRGGBB) of the text, lines and rectangles drawn from
    // now on, on this page and the next; black at first.
    void SetColor(uint32_t rgb);

    // The cairo context of the current page, for the platform's own drawers
    // (the form-image player): user space in points from the page's top-left
    // corner, black ink. A drawer leaves the context's state as it found it
    // (cairo_save / cairo_restore). Valid until the next NewPage or Finish.
    cairo_t* Context() noexcept;

    // Ends the last page and puts the file (PNG: the files) in place.
    // Raises EPrintError when it cannot be written.
    void Finish();
    // The file the job writes: the one named at the start, and after
    // Finish the one really written (another name when an existing file
    // was kept).
    const std::string& File() const noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The file a PNG job writes for page `page` (1-based) of a job for `file`:
// the name with "-" + page before its extension ("log.png" -> "log-1.png").
std::string PngPageFile(std::string_view file, int32_t page);

} // namespace platform::print
