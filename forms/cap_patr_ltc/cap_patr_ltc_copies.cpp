// The copies of the print dialogs of the 1099-CAP, 1099-PATR and 1099-LTC
// (see cap_patr_ltc_copies.h): each form's GDI row and its PCL row.
#include "forms/cap_patr_ltc/cap_patr_ltc_copies.h"

namespace forms::cap_patr_ltc {

using formkit::GdiFormCopies;
using formkit::LaserFormCopies;

// ---- The GDI print dialog; the Copy A strips run between drawn Copy A
// forms.

const GdiFormCopies kPatrGdiCopies{
    .B = {"Copy &B for Recipient", "PATB", true},
    .BInstructions = {{}, "PATI"},
    .C = {"Copy &C for Payer", "PATC"},
    .PressureSeal = {{}, "PATI,PATB,LTRPSEAL", false, {.pressureSealImages = 3}},
};

const GdiFormCopies kCapGdiCopies{
    .A = {{}, "CAPA", false, {.strip = "CAPADNC"}},
    .B = {"Copy &B for Shareholder", "CAPB", true},
    .BInstructions = {{}, "CAPI"},
    .C = {"Copy &C for Corporation", "CAPC"},
    .PressureSeal = {{}, "CAPI,CAPB,LTRPSEAL", false, {.pressureSealImages = 3}},
    .DrawnCopyA = true,
};

const GdiFormCopies kLtcGdiCopies{
    .A = {{}, "LTCA", false, {.strip = "LTCADNC"}},
    .B = {"Copy &B for Policyholder", "LTCB", true},
    .BInstructions = {{}, "LTCBI"},
    .C = {"Copy &C for Insured", "LTCC"},
    .CInstructions = {{}, "LTCCI"},
    .D = {"Copy &D for Payer", "LTCD"},
    .PressureSeal = {{}, "LTCBI,LTCB,LTRPSEAL", false, {.pressureSealImages = 3}},
    .DrawnCopyA = true,
    .PolicyholderSeal = "LTCBI,LTCB,LTRPSEAL|",
    .InsuredSeal = "LTCCI,LTCC,LTRPSEALI|",
};

// ---- The PCL print dialog.

const LaserFormCopies kPatrLaserCopies{
    .B = {"Copy &B for Recipient", "PATB.OVR"},
    .Instructions = {"INSTRUCTIONS", "PATBI.OVR"},
    .C = {"Copy &C for Payer", "PATC.OVR"},
    .InstructionsAvailable = true,
};

const LaserFormCopies kCapLaserCopies{
    .B = {"Copy &B for Shareholder", "CAPB.OVR"},
    .Instructions = {"INSTRUCTIONS", "CAPBI.OVR"},
    .C = {"Copy &C for Corporation", "CAPC.OVR"},
    .InstructionsAvailable = true,
};

const LaserFormCopies kLtcLaserCopies{
    .B = {"Copy &B for Policyholder", "LTCB.OVR"},
    .Instructions = {"INSTRUCTIONS", "LTCBI.OVR"},
    .C = {"Copy &C for Insured", "LTCC.OVR"},
    .D = {"Copy &D for Payer", "LTCD.OVR"},
    .InstructionsAvailable = true,
};

} // namespace forms::cap_patr_ltc
