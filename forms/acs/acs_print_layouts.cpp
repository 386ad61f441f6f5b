// The print layouts of the 1099-A, 1099-C and 1099-S forms (see
// acs_print_layouts.h).
#include "forms/acs/acs_print_layouts.h"

namespace forms::acs {

using formkit::GdiFormCopies;
using formkit::LaserFormCopies;

// The three-to-a-sheet layouts of the real-estate and debt forms.
const formkit::FormSheetLayout kASheet{.SlotsPerPage = 3,
                                           .First = {0.5, 0.35, 7.3, 3.2},
                                           .Second = {0.5, 0.35, 7.5, 2.9791},
                                           .PressureSeal = {{{0.625, 0.35, 7.5, 2.9791},
                                                             {0.625, 3.8, 7.3, 3.2},
                                                             {0.5, 7.375, 7.3, 3.2}}},
                                           .TypeBoxColumn = 42.0F};
const formkit::FormSheetLayout kCSheet{.SlotsPerPage = 3,
                                           .First = {0.5, 0.35, 7.3, 3.2},
                                           .Second = {0.5, 0.25, 7.5, 3.3},
                                           .PressureSeal = {{{0.5625, 0.3, 7.5, 3.3},
                                                             {0.625, 3.8, 7.3, 3.2},
                                                             {0.5, 7.375, 7.3, 3.2}}},
                                           .TypeBoxColumn = 51.0F};
const formkit::FormSheetLayout kSSheet{.SlotsPerPage = 3,
                                           .First = {0.5, 0.35, 7.3, 3.2},
                                           .Second = {0.5, 0.35, 7.5, 2.9756},
                                           .PressureSeal = {{{0.625, 0.5, 7.5, 2.9756},
                                                             {0.625, 3.8, 7.3, 3.2},
                                                             {0.5, 7.375, 7.3, 3.2}}},
                                           .TypeBoxColumn = 46.5F};

const GdiFormCopies kAGdiCopies{
    .B = {"Copy &B for Borrower", "AB", true},
    .BInstructions = {{}, "AI"},
    .C = {"Copy &C for Lender", "AC"},
    .PressureSeal = {{}, "AI,AB,LTRPSEAL", false, {.pressureSealImages = 3}},
};

const GdiFormCopies kCGdiCopies{
    .B = {"Copy &B for Debtor", "CB", true},
    .BInstructions = {{}, "CI"},
    .C = {"Copy &C for Creditor", "CC"},
    .PressureSeal = {{}, "CI,CB,LTRPSEAL", false, {.pressureSealImages = 3}},
};

const GdiFormCopies kSGdiCopies{
    .B = {"Copy &B for Transferor", "SB", true},
    .BInstructions = {{}, "SI"},
    .C = {"Copy &C for Filer", "SC"},
    .PressureSeal = {{}, "SI,SB,LTRPSEAL", false, {.pressureSealImages = 3}},
};

const LaserFormCopies kALaserCopies{
    .B = {"Copy &B for Borrower", "AB.OVR"},
    .Instructions = {"INSTRUCTIONS", "ABI.OVR"},
    .C = {"Copy &C for Lender", "AC.OVR"},
    .InstructionsAvailable = true,
};

const LaserFormCopies kCLaserCopies{
    .B = {"Copy &B for Debtor", "CB.OVR"},
    .Instructions = {"INSTRUCTIONS", "CBI.OVR"},
    .C = {"Copy &C for Creditor", "CC.OVR"},
    .InstructionsAvailable = true,
};

const LaserFormCopies kSLaserCopies{
    .B = {"Copy &B for Transferor", "SB.OVR"},
    .Instructions = {"INSTRUCTIONS", "SBI.OVR"},
    .C = {"Copy &C for Filer", "SC.OVR"},
    .InstructionsAvailable = true,
};

} // namespace forms::acs
