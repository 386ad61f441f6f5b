// The 3921 and 3922 print dialogs' copies (see stock_copies.h).
#include "forms/stockoption/stock_copies.h"

namespace forms::stockoption {

const formkit::GdiFormCopies k3921GdiCopies{
    .B = {"Copy &B for Employee", "3921B", true},
    .BInstructions = {{}, "3921I"},
    .C = {"Copy &C for Corporation", "3921C"},
    .D = {"Copy &D for Transferor", "3921D"},
    .PressureSeal = {{}, "3921I,3921B,LTRPSEAL", false, {.pressureSealImages = 3}},
};

const formkit::GdiFormCopies k3922GdiCopies{
    .B = {"Copy &B for Employee", "3922B", true},
    .BInstructions = {{}, "3922I"},
    .C = {"Copy &C for Corporation", "3922C"},
    .PressureSeal = {{}, "3922I,3922B,LTRPSEAL", false, {.pressureSealImages = 3}},
};

const formkit::LaserFormCopies k3921LaserCopies{
    .B = {"Copy &B for Employee", "3921B.OVR"},
    .Instructions = {"INSTRUCTIONS", "3921BI.OVR"},
    .C = {"Copy &C for Corporation", "3921C.OVR"},
    .D = {"Copy &D for Transferor", "3921D.OVR"},
    .InstructionsAvailable = true,
};

const formkit::LaserFormCopies k3922LaserCopies{
    .B = {"Copy &B for Employee", "3922B.OVR"},
    .Instructions = {"INSTRUCTIONS", "3922BI.OVR"},
    .C = {"Copy &C for Corporation", "3922C.OVR"},
    .InstructionsAvailable = true,
};

} // namespace forms::stockoption
