// The 1098's print dialog copies (see mortgage_copies.h).
#include "forms/mortgage/mortgage_copies.h"

namespace forms::mortgage {

using formkit::Paper;

// A pressure-seal list ending in LEGPSEAL is the legal-size mailer.
const formkit::GdiFormCopies k1098GdiCopies{
    .B = {"Copy &B for Payer", "T98B", true},
    .BInstructions = {{}, "T98I"},
    .C = {"Copy &C for Recipient", "T98C"},
    .PressureSeal = {{}, "T98I,T98B,LEGPSEAL", false, {.paper = Paper::Legal, .pressureSealImages = 3}},
    .OffersIncludeId = true,
};

const formkit::LaserFormCopies k1098LaserCopies{
    .B = {"Copy &B for Payer", "1098B.OVR"},
    .Instructions = {"INSTRUCTIONS", "1098BI.OVR"},
    .C = {"Copy &C for Recipient", "1098C.OVR"},
    .InstructionsAvailable = true,
};

} // namespace forms::mortgage
