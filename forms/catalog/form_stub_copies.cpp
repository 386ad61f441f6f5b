// The copies of the print dialogs of the forms without a family library
// yet (see form_stub_copies.h): each form's GDI row and, for the forms
// with a PCL path, its PCL row.
#include "forms/catalog/form_stub_copies.h"

namespace forms::catalog {

using formkit::GdiCopyVariant;
using formkit::GdiFormCopies;
using formkit::kGdiTagOnCopyCHelpContext;
using formkit::LaserFormCopies;
using formkit::Paper;
using formkit::SheetImages;

// ---- The GDI print dialog. A pressure-seal list ending in LEGPSEAL is
// the legal-size mailer; the Copy A strips run between drawn Copy A forms.





const GdiFormCopies k1098CGdiCopies{
    .A = {{}, "T98CA"},
    .B = {"Copy &B for Donor's Federal Return", "T98CB"},
    .BInstructions = {"Tag on Copy C", "T98CC"},
    .C = {"Copy &C for Donor's Records", "T98CC", true},
    .CInstructions = {{}, "T98CI"},
    .D = {"Copy &D for Donee", "T98CD"},
    .PressureSeal = {{}, "T98CI,T98CB,LEGPSEAL", false, {.paper = Paper::Legal, .pressureSealImages = 3}},
    .DrawnCopyA = true,
    .OffersIncludeId = true,
    .BInstructionsHelp = kGdiTagOnCopyCHelpContext,
};

// ---- The PCL print dialog.





const LaserFormCopies k1098CLaserCopies{
    .B = {"Copy &B for Donor's Federal Return", "1098CB.OVR"},
    .Instructions = {"INSTRUCTIONS", "1098CCI.OVR"},
    .C = {"Copy &C for Donor", "1098CC.OVR"},
    .D = {"Copy &D for Donee", "1098CD.OVR"},
    .InstructionsAvailable = true,
};

} // namespace forms::catalog
