// The copies of the 1099-R print dialogs (see r_copies.h).
#include "forms/retirement/r_copies.h"

namespace forms::retirement {

using formkit::GdiFormCopies;
using formkit::LaserFormCopies;
using formkit::SheetImages;

const GdiFormCopies kRGdiCopies{
    .B = {"Copy &B for Recipient's Federal Return", "RB"},
    .BInstructions = {{}, "RBI"},
    .C = {"Copy &C for Recipient", "RC"},
    .CInstructions = {{}, "RCI"},
    .D = {"Copy &D for Payer", "RD"},
    .One = {"Copy &1 for State, City, or Local", "R1"},
    .Two = {"Copy &2 for State, City, or Local Return", "R2"},
    .TwoInstructions = {{}, "R2I"},
    .FourUp = {"&4-UP (B-C-2-2)", "R4UP2,R4UP2,R4UPC,R4UPB", true, {.images = SheetImages::TwoByTwo}},
    .PressureSeal = {{}, "R4UPC,R4UPB,R4UP2,R4UP2,RPSEAL", false, {.paper = formkit::Paper::Legal, .pressureSealImages = 5}},
    .OffersIncludeId = true,
};

const LaserFormCopies kRLaserCopies{
    .B = {"Copy &B for Recipient's Federal Return", "RB.OVR"},
    .C = {"Copy &C for Recipient", "RC.OVR"},
    .D = {"Copy &D for Payer", "RD.OVR"},
    .One = {"Copy &1 for State, City, or Local Tax Department", "R1.OVR"},
    .Two = {"Copy &2 to be filed with State, City or Local Tax Department", "R2.OVR"},
    .FourUp = {"&4-UP (Copies B-C-2-2)", "R4UP.OVR"},
    .NoPreprintedFourUp = true,
};

} // namespace forms::retirement
