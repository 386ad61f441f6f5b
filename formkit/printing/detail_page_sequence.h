// The pages one return prints on one copy of a form whose returns carry
// detail rows (the covered individuals of a coverage statement): each copy
// kind of the form's print dialog (the number of entries of its copy box's
// list), and for a copy that offers a second choice that choice, has its
// steps, each an image placed on the page and taken always, only when the
// return's rows overflow the form (a continuation page), or only when they
// do not. A step may start a new page before its image. The copy's "Force"
// box adds the continuation as an overflow would; a copy may print a return
// only when its rows overflow (continuation sheets alone), and prints
// nothing for the others, taking no page.
//
// The form's description holds the steps as data; the print job loop
// (form_print_job.h) asks for the pages of each return and plays them.
//
// Constant data and pure functions; any thread.
#pragma once

#include "formkit/printing/form_image_placement.h"
#include "formkit/printing/form_sheet_layout.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace formkit {

// One image of a page: its overlay id, its box (size and top-left corner
// in inches from the paper's edge, before the nudges) and the fill its
// tokens take (the form's own numbering of its token routines).
struct PageImage {
    std::string_view OverlayId;
    ImagePlacement Placement;
    uint8_t Fill = 0;

    friend constexpr bool operator==(const PageImage&, const PageImage&) = default;
};

// When a step is taken, by the return's detail rows.
enum class PageWhen : uint8_t {
    Always,
    Overflow,   // the rows overflow the form, or the copy is forced
    NoOverflow, // the rows fit and the copy is not forced
};

struct PageStep {
    PageImage Image;
    PageWhen When = PageWhen::Always;
    // A new page starts before the image.
    bool NewPage = false;
};

enum class PageOrientation : uint8_t { Portrait, Landscape };

// The pages of one copy kind.
struct DetailCopyPages {
    int32_t Kind = 0;
    // The copy's choice (a copy that asks which of two to print; 0 the
    // first).
    int32_t Choice = 0;
    PageOrientation Orientation = PageOrientation::Portrait;
    Paper Sheet = Paper::Letter;
    // The rows overflow when there are more than this many.
    int32_t OverflowAbove = 0;
    // The copy's "Force" box counts as an overflow.
    bool Forceable = false;
    // Without overflow the return prints nothing on this copy.
    bool OnlyOverflow = false;
    std::span<const PageStep> Steps = {};
};

// What a form prints of its detail rows: its copies' pages, and the rows
// its images have room for (further rows are left off, with a warning).
struct DetailPrintPages {
    std::span<const DetailCopyPages> Copies = {};
    int32_t RowsOnForm = 0;
    // What one row is (the warning log's word).
    std::string_view RowNoun = "detail row";
};

// The images of one return's pages, page by page.
using ReturnPages = std::vector<std::vector<PageImage>>;

// The copy of `kind` and `choice` among `pages`; nullptr: none.
const DetailCopyPages* FindDetailCopy(const DetailPrintPages& pages, int32_t kind, int32_t choice = 0) noexcept;

// Whether a return of `rows` detail rows overflows `copy` (`forced`: the
// "Force" box is checked, which counts on a forceable copy only).
bool DetailRowsOverflow(const DetailCopyPages& copy, int32_t rows, bool forced) noexcept;

// The pages a return of `rows` detail rows prints on `copy`; none when it
// prints nothing there. A step that starts a new page on the first page
// starts none.
ReturnPages DetailPagesOf(const DetailCopyPages& copy, int32_t rows, bool forced);

} // namespace formkit
