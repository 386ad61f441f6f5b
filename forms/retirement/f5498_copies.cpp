// The copies and sheets of the 5498 family (see f5498_copies.h).
#include "forms/retirement/f5498_copies.h"

namespace forms::retirement {

using formkit::GdiFormCopies;
using formkit::LaserFormCopies;
using formkit::Paper;

// ---- The GDI print dialog. Copy A of the 5498 is the preprinted form
// (values only); the pressure-seal list ending in LEGPSEAL is the legal
// mailer. The 5498-ESA and 5498-SA draw Copy A, with the strip between
// two Copy A forms of a sheet.

const GdiFormCopies kF5498GdiCopies{
    .B = {"Copy &B for Participant", "5498B", true},
    .BInstructions = {{}, "5498I"},
    .C = {"Copy &C for Trustee", "5498C"},
    .PressureSeal = {{}, "5498I,5498B,LEGPSEAL", false, {.paper = Paper::Legal, .pressureSealImages = 3}},
    .OffersIncludeId = true,
};

const GdiFormCopies kF5498EsaGdiCopies{
    .A = {{}, "5498ESAA", false, {.strip = "5498EDNC"}},
    .B = {"Copy &B for Beneficiary", "5498ESAB", true},
    .BInstructions = {{}, "5498ESAI"},
    .C = {"Copy &C for Trustee", "5498ESAC"},
    .PressureSeal = {{}, "5498ESAI,5498ESAB,LTRPSEAL", false, {.pressureSealImages = 3}},
    .DrawnCopyA = true,
};

const GdiFormCopies kF5498SaGdiCopies{
    .A = {{}, "5498SAA", false, {.strip = "5498SDNC"}},
    .B = {"Copy &B for Participant", "5498SAB", true},
    .BInstructions = {{}, "5498SAI"},
    .C = {"Copy &C for Trustee", "5498SAC"},
    .PressureSeal = {{}, "5498SAI,5498SAB,LTRPSEAL", false, {.pressureSealImages = 3}},
    .DrawnCopyA = true,
};

// ---- The PCL print dialog.

const LaserFormCopies kF5498LaserCopies{
    .B = {"Copy &B for Participant", "5498B.OVR"},
    .Instructions = {"INSTRUCTIONS", "5498BI.OVR"},
    .C = {"Copy &C for Trustee", "5498C.OVR"},
    .InstructionsAvailable = true,
};

const LaserFormCopies kF5498EsaLaserCopies{
    .B = {"Copy &B for Beneficiary", "5498EB.OVR"},
    .Instructions = {"INSTRUCTIONS", "5498EBI.OVR"},
    .C = {"Copy &C for Trustee", "5498EC.OVR"},
    .InstructionsAvailable = true,
};

const LaserFormCopies kF5498SaLaserCopies{
    .B = {"Copy &B for Participant", "5498SB.OVR"},
    .Instructions = {"INSTRUCTIONS", "5498SBI.OVR"},
    .C = {"Copy &C for Trustee", "5498SC.OVR"},
    .InstructionsAvailable = true,
};

// ---- The sheets.

// Two forms a letter sheet (tops at 0.3 and 5.8 inches); Copy B with its
// instructions below the cut line at 5.5 inches; the mailer's
// instructions, Copy B and mail panel on legal paper.
const formkit::FormSheetLayout kF5498Sheet{.SlotsPerPage = 2,
                                           .First = {0.5, 0.3, 7.3, 4.7},
                                           .Second = {0.5, 0.25, 7.5, 4.5},
                                           .PressureSeal = {{{0.6, 0.6, 7.5, 4.5},
                                                             {0.6, 5.28125, 7.3, 4.7},
                                                             {0.5, 11.03125, 7.3, 2.75}}},
                                           .TypeBoxColumn = 67.75F};

// Three forms a letter sheet; the instructions a little wider; the strip
// on the boundary below a Copy A form.
const formkit::FormSheetLayout kF5498EsaSheet{.SlotsPerPage = 3,
                                              .First = {0.5, 0.35, 7.3, 3.2},
                                              .Second = {0.5, 0.35, 7.5, 3.2},
                                              .PressureSeal = {{{0.625, 0.35, 7.5, 3.2},
                                                                {0.625, 3.8, 7.3, 3.2},
                                                                {0.5, 7.375, 7.3, 3.2}}},
                                              .TypeBoxColumn = 72.25F};
// The 5498-SA's sheet is the 5498-ESA's but for the 1096's type box.
const formkit::FormSheetLayout kF5498SaSheet{.SlotsPerPage = 3,
                                             .First = {0.5, 0.35, 7.3, 3.2},
                                             .Second = {0.5, 0.35, 7.5, 3.2},
                                             .PressureSeal = {{{0.625, 0.35, 7.5, 3.2},
                                                               {0.625, 3.8, 7.3, 3.2},
                                                               {0.5, 7.375, 7.3, 3.2}}},
                                             .TypeBoxColumn = 7.5F};

} // namespace forms::retirement
