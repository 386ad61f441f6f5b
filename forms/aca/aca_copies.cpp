// The copies of the GDI print dialog of the 1095-B and 1095-C (see
// aca_frame.h): the number of "*" entries names the copy kind, the
// windows pick their images themselves.
#include "forms/aca/aca_frame.h"

namespace forms::aca {

using formkit::GdiCopyVariant;
using formkit::GdiFormCopies;

const GdiFormCopies k1095BGdiCopies{
    .A = {"Copy for IRS", "*"},
    .B = {"Copy for Responsible Individual", "*,*"},
    .BInstructions = {"Force Part IV", {}},
    .C = {"Copy for Issuer", "*,*,*"},
    .PressureSeal = {"Pressure Seal", "*,*,*,*,*"},
    .Variant = GdiCopyVariant::Coverage,
    .LabelsFromCaptions = true,
    .OffersIncludeId = true,
    .Summary = {"Transmittal 1094-B"},
    .BInstructionsHelp = formkit::kGdiForcePartIVHelpContext,
    .PdfPrinterD = {"Save to PDF", "*,*,*,*", true},
};

const GdiFormCopies k1095CGdiCopies{
    .A = {"Copy for IRS", "*"},
    .B = {"Copy for Employee", "*,*"},
    .BInstructions = {"Force Part III", {}},
    .C = {"Copy for Employer", "*,*,*"},
    .PressureSeal = {"Pressure Seal", "*,*,*,*,*"},
    .Variant = GdiCopyVariant::Coverage,
    .LabelsFromCaptions = true,
    .OffersIncludeId = true,
    .Summary = {"Transmittal 1094-C"},
    .BInstructionsHelp = formkit::kGdiForcePartIIIHelpContext,
    .PdfPrinterD = {"Save to PDF", "*,*,*,*", true},
};

} // namespace forms::aca
