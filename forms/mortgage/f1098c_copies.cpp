// The 1098-C's print dialog copies and sheet (see f1098c_copies.h).
#include "forms/mortgage/f1098c_copies.h"

namespace forms::mortgage {

using formkit::Paper;

// A pressure-seal list ending in LEGPSEAL is the legal-size mailer.
const formkit::GdiFormCopies k1098CGdiCopies{
    .A = {{}, "T98CA", false, {.images = formkit::SheetImages::OnePerSheet}},
    .B = {"Copy &B for Donor's Federal Return", "T98CB"},
    .BInstructions = {"Tag on Copy C", "T98CC"},
    .C = {"Copy &C for Donor's Records", "T98CC", true},
    .CInstructions = {{}, "T98CI"},
    .D = {"Copy &D for Donee", "T98CD"},
    .PressureSeal = {{}, "T98CI,T98CB,LEGPSEAL", false, {.paper = Paper::Legal, .pressureSealImages = 3}},
    .DrawnCopyA = true,
    .OffersIncludeId = true,
    .BInstructionsHelp = formkit::kGdiTagOnCopyCHelpContext,
};

const formkit::LaserFormCopies k1098CLaserCopies{
    .B = {"Copy &B for Donor's Federal Return", "1098CB.OVR"},
    .Instructions = {"INSTRUCTIONS", "1098CCI.OVR"},
    .C = {"Copy &C for Donor", "1098CC.OVR"},
    .D = {"Copy &D for Donee", "1098CD.OVR"},
    .InstructionsAvailable = true,
};

// Two forms to a sheet; the second image of a copy (the tag on Copy C or
// the instructions) below the cut line at 5.5 inches; the mailer's
// instructions, Copy B and the legal sheet's seal strip; the 1096's type
// box "X" at column 20.25.
const formkit::FormSheetLayout k1098CSheet{
    .SlotsPerPage = 2,
    .First = {0.5, 0.3, 7.3, 4.7},
    .Second = {0.5, 0.25, 7.3, 4.5},
    .PressureSeal = {{{0.59375, 0.5, 7.3, 4.5}, {0.59375, 5.25, 7.3, 4.7}, {0.5, 11, 7.3, 2.75}}},
    .TypeBoxColumn = 20.25F,
    .OnePerSheet = {0.45, 0.45, 7.3, 7.5138},
};

} // namespace forms::mortgage
