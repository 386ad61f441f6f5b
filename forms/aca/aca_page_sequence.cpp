// The pages of the 1095-B and 1095-C copies (see aca_print.h), by the copy
// kind of the print dialog (the number of "*" entries of the copy box):
// 1 the IRS copy (landscape; its forms, or its continuation sheets for
// the returns whose rows overflow the form), 2 the recipient's copy (the
// address panel above the form, the continuation on a page of its own
// when the rows overflow or "Force Part" is checked), 3 the filer's copy
// (form and continuation on one page), 4 the PDF copy (the instructions
// below the form, or the continuation there and the instructions on a
// second page) and 5 the pressure-seal mailer (legal paper).
#include "forms/aca/aca_print.h"
#include "forms/aca/aca_print_tokens.h"

namespace forms::aca {
namespace {

using formkit::DetailCopyPages;
using formkit::PageOrientation;
using formkit::PageStep;
constexpr formkit::PageWhen kOverflow = formkit::PageWhen::Overflow;
constexpr formkit::PageWhen kNoOverflow = formkit::PageWhen::NoOverflow;

constexpr formkit::PageImage AcaPageImage(std::string_view id, double width, double height, double left, double top,
                                   uint8_t fill = kAcaFormFill) {
    return {id, {width, height, left, top}, fill};
}

// The address panels.
constexpr formkit::PageImage kAcaTopPanel = AcaPageImage("1095TOP", 7.3, 4.7, 0.5, 0.3, kAcaAddressFill);
constexpr formkit::PageImage kAcaMailerPanel = AcaPageImage("LEGPSEAL95", 7.3, 2.75, 0.5, 10.75, kAcaAddressFill);

// ---- 1095-C: rows overflow the form beyond five.
constexpr PageStep k1095CIrsForms[] = {{AcaPageImage("1095CIRS", 10, 5, 0.5, 0.7333)}};
constexpr PageStep k1095CIrsSheets[] = {{AcaPageImage("1095CCIRS", 10, 7.5, 0.5, 0.35, kAcaContinuationFill)}};
constexpr PageStep k1095CEmployee[] = {
    {kAcaTopPanel},
    {AcaPageImage("1095C", 8, 4.9, 0.25, 5.7)},
    {AcaPageImage("1095CC", 8, 4.8, 0.25, 0.5), kOverflow, true},
};
constexpr PageStep k1095CEmployer[] = {{AcaPageImage("1095C", 8, 4.9, 0.25, 0.5)},
                                       {AcaPageImage("1095CC", 8, 4.8, 0.25, 5.7)}};
constexpr PageStep k1095CPdf[] = {
    {AcaPageImage("1095C", 8, 4.9, 0.25, 0.5)},
    {AcaPageImage("1095CI", 8, 5, 0.25, 5.7, kAcaAddressFill), kNoOverflow},
    {AcaPageImage("1095CC", 8, 4.8, 0.25, 5.7), kOverflow},
    {AcaPageImage("1095CI", 8, 5, 0.25, 0.5, kAcaAddressFill), kOverflow, true},
};
constexpr PageStep k1095CSeal[] = {
    {AcaPageImage("1095C", 7.4, 4.7, 0.52, 0.48)}, {AcaPageImage("1095CC", 7.4, 4.7, 0.52, 5.25)}, {kAcaMailerPanel}};
constexpr DetailCopyPages k1095CCopies[] = {
    {.Kind = 1, .Orientation = PageOrientation::Landscape, .OverflowAbove = 5, .Steps = k1095CIrsForms},
    {.Kind = 1, .Choice = 1, .Orientation = PageOrientation::Landscape, .OverflowAbove = 0, .OnlyOverflow = true,
     .Steps = k1095CIrsSheets},
    {.Kind = 2, .OverflowAbove = 5, .Forceable = true, .Steps = k1095CEmployee},
    {.Kind = 3, .OverflowAbove = 5, .Steps = k1095CEmployer},
    {.Kind = 4, .OverflowAbove = 5, .Steps = k1095CPdf},
    {.Kind = 5, .Sheet = formkit::Paper::Legal, .OverflowAbove = 5, .Steps = k1095CSeal},
};

// ---- 1095-B: rows overflow the form beyond six.
constexpr PageStep k1095BIrsForms[] = {{AcaPageImage("1095BIRS", 10, 7.17, 0.56, 0.5)}};
constexpr PageStep k1095BIrsSheets[] = {{AcaPageImage("1095BCIRS", 10, 7, 0.55, 0.81666)}};
constexpr PageStep k1095BResponsible[] = {
    {kAcaTopPanel},
    {AcaPageImage("1095B", 8, 4.8, 0.25, 5.7)},
    {AcaPageImage("1095BC", 8, 4.8, 0.25, 0.5), kOverflow, true},
};
constexpr PageStep k1095BIssuer[] = {{AcaPageImage("1095B", 8, 4.8, 0.25, 0.5)},
                                     {AcaPageImage("1095BC", 8, 4.8, 0.25, 5.7)}};
constexpr PageStep k1095BPdf[] = {
    {AcaPageImage("1095B", 8, 4.8, 0.25, 0.5)},
    {AcaPageImage("1095BI", 7.8, 4.7, 0.25, 5.7, kAcaAddressFill), kNoOverflow},
    {AcaPageImage("1095BC", 8, 4.8, 0.25, 5.7), kOverflow},
    {AcaPageImage("1095BI", 7.8, 4.7, 0.25, 0.5, kAcaAddressFill), kOverflow, true},
};
constexpr PageStep k1095BSeal[] = {
    {AcaPageImage("1095B", 7.4, 4.5, 0.55625, 0.55)}, {AcaPageImage("1095BC", 7.4, 4.7, 0.55625, 5.25)}, {kAcaMailerPanel}};
constexpr DetailCopyPages k1095BCopies[] = {
    {.Kind = 1, .Orientation = PageOrientation::Landscape, .OverflowAbove = 6, .Steps = k1095BIrsForms},
    {.Kind = 1, .Choice = 1, .Orientation = PageOrientation::Landscape, .OverflowAbove = 6, .OnlyOverflow = true,
     .Steps = k1095BIrsSheets},
    {.Kind = 2, .OverflowAbove = 6, .Forceable = true, .Steps = k1095BResponsible},
    {.Kind = 3, .OverflowAbove = 6, .Steps = k1095BIssuer},
    {.Kind = 4, .OverflowAbove = 6, .Steps = k1095BPdf},
    {.Kind = 5, .Sheet = formkit::Paper::Legal, .OverflowAbove = 6, .Steps = k1095BSeal},
};

} // namespace

const formkit::DetailPrintPages k1095BPages{
    .Copies = k1095BCopies, .RowsOnForm = k1095BRows, .RowNoun = "covered individual"};
const formkit::DetailPrintPages k1095CPages{
    .Copies = k1095CCopies, .RowsOnForm = k1095CRows, .RowNoun = "covered individual"};

} // namespace forms::aca
