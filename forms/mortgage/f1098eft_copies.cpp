// The 1098-E, 1098-F and 1098-T print dialogs' copies (see
// f1098eft_copies.h). Their pressure-seal lists end in LTRPSEAL, the
// letter-size mailer; the 1098-T's mailer carries the student instructions
// page T98TIPS.
#include "forms/mortgage/f1098eft_copies.h"

namespace forms::mortgage {

using formkit::GdiFormCopies;
using formkit::LaserFormCopies;

const GdiFormCopies k1098EGdiCopies{
    .B = {"Copy &B for Borrower", "T98EB", true},
    .BInstructions = {{}, "T98EI"},
    .C = {"Copy &C for Recipient", "T98EC"},
    .PressureSeal = {{}, "T98EI,T98EB,LTRPSEAL", false, {.pressureSealImages = 3}},
};

const GdiFormCopies k1098FGdiCopies{
    .B = {"Copy &B for Payer", "T98FB", true},
    .BInstructions = {{}, "T98FI"},
    .C = {"Copy &C for Filer", "T98FC"},
    .PressureSeal = {{}, "T98FI,T98FB,LTRPSEAL", false, {.pressureSealImages = 3}},
};

const GdiFormCopies k1098TGdiCopies{
    .B = {"Copy &B for Student", "T98TB", true},
    .BInstructions = {{}, "T98TI"},
    .C = {"Copy &C for Filer", "T98TC"},
    .PressureSeal = {{}, "T98TIPS,T98TB,LTRPSEAL", false, {.pressureSealImages = 3}},
};

const LaserFormCopies k1098ELaserCopies{
    .B = {"Copy &B for Borrower", "1098EB.OVR"},
    .Instructions = {"INSTRUCTIONS", "1098EBI.OVR"},
    .C = {"Copy &C for Recipient", "1098EC.OVR"},
    .InstructionsAvailable = true,
};

const LaserFormCopies k1098TLaserCopies{
    .B = {"Copy &B for Student", "1098TB.OVR"},
    .Instructions = {"INSTRUCTIONS", "1098TBI.OVR"},
    .C = {"Copy &C for Filer", "1098TC.OVR"},
    .InstructionsAvailable = true,
};

} // namespace forms::mortgage
