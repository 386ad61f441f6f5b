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

const GdiFormCopies k3921GdiCopies{
    .B = {"Copy &B for Employee", "3921B", true},
    .BInstructions = {{}, "3921I"},
    .C = {"Copy &C for Corporation", "3921C"},
    .D = {"Copy &D for Transferor", "3921D"},
    .PressureSeal = {{}, "3921I,3921B,LTRPSEAL", false, {.pressureSealImages = 3}},
};

const GdiFormCopies k3922GdiCopies{
    .B = {"Copy &B for Employee", "3922B", true},
    .BInstructions = {{}, "3922I"},
    .C = {"Copy &C for Corporation", "3922C"},
    .PressureSeal = {{}, "3922I,3922B,LTRPSEAL", false, {.pressureSealImages = 3}},
};

// ---- The PCL print dialog.





const LaserFormCopies k1098CLaserCopies{
    .B = {"Copy &B for Donor's Federal Return", "1098CB.OVR"},
    .Instructions = {"INSTRUCTIONS", "1098CCI.OVR"},
    .C = {"Copy &C for Donor", "1098CC.OVR"},
    .D = {"Copy &D for Donee", "1098CD.OVR"},
    .InstructionsAvailable = true,
};

const LaserFormCopies k3921LaserCopies{
    .B = {"Copy &B for Employee", "3921B.OVR"},
    .Instructions = {"INSTRUCTIONS", "3921BI.OVR"},
    .C = {"Copy &C for Corporation", "3921C.OVR"},
    .D = {"Copy &D for Transferor", "3921D.OVR"},
    .InstructionsAvailable = true,
};

const LaserFormCopies k3922LaserCopies{
    .B = {"Copy &B for Employee", "3922B.OVR"},
    .Instructions = {"INSTRUCTIONS", "3922BI.OVR"},
    .C = {"Copy &C for Corporation", "3922C.OVR"},
    .InstructionsAvailable = true,
};

} // namespace forms::catalog
