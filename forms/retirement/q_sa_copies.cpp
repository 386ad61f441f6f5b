// The copies and sheets of the 1099-Q and 1099-SA (see q_sa_copies.h).
#include "forms/retirement/q_sa_copies.h"

namespace forms::retirement {

using formkit::GdiFormCopies;
using formkit::LaserFormCopies;

// The 1099-Q: the mailer's instructions page a little higher and wider
// than the form below it.
const formkit::FormSheetLayout kQSheet{.SlotsPerPage = 3,
                                       .First = {0.5, 0.35, 7.3, 3.2},
                                       .Second = {0.5, 0.35, 7.5, 3.2638},
                                       .PressureSeal = {{{0.625, 0.3, 7.5, 3.2638},
                                                         {0.5625, 3.7, 7.3, 3.2},
                                                         {0.5, 7.375, 7.3, 3.2}}},
                                       .TypeBoxColumn = 33.5F};

const formkit::FormSheetLayout kSaSheet{.SlotsPerPage = 3,
                                        .First = {0.5, 0.35, 7.3, 3.2},
                                        .Second = {0.5, 0.35, 7.5, 3.2},
                                        .PressureSeal = {{{0.6, 0.35, 7.5, 3.2},
                                                          {0.6, 3.8, 7.3, 3.2},
                                                          {0.5, 7.375, 7.3, 3.2}}},
                                        .TypeBoxColumn = 51.0F};

const GdiFormCopies kQGdiCopies{
    .A = {{}, "QA", false, {.strip = "QADNC"}},
    .B = {"Copy &B for Recipient", "QB", true},
    .BInstructions = {{}, "QI"},
    .C = {"Copy &C for Payer", "QC"},
    .PressureSeal = {{}, "QI,QB,LTRPSEAL", false, {.pressureSealImages = 3}},
    .DrawnCopyA = true,
};

const GdiFormCopies kSaGdiCopies{
    .A = {{}, "SAA", false, {.strip = "SAADNC"}},
    .B = {"Copy &B for Recipient", "SAB", true},
    .BInstructions = {{}, "SAI"},
    .C = {"Copy &C for Payer", "SAC"},
    .PressureSeal = {{}, "SAI,SAB,LTRPSEAL", false, {.pressureSealImages = 3}},
    .DrawnCopyA = true,
};

const LaserFormCopies kQLaserCopies{
    .B = {"Copy &B for Recipient", "QB.OVR"},
    .Instructions = {"INSTRUCTIONS", "QBI.OVR"},
    .C = {"Copy &C for Payer", "QC.OVR"},
    .InstructionsAvailable = true,
};

const LaserFormCopies kSaLaserCopies{
    .B = {"Copy &B for Recipient", "SAB.OVR"},
    .Instructions = {"INSTRUCTIONS", "SABI.OVR"},
    .C = {"Copy &C for Payer", "SAC.OVR"},
    .InstructionsAvailable = true,
};

} // namespace forms::retirement
