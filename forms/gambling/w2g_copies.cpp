// The copies of the W-2G print dialogs (see w2g_copies.h).
#include "forms/gambling/w2g_copies.h"

namespace forms::gambling {

using formkit::GdiFormCopies;
using formkit::LaserFormCopies;
using formkit::SheetImages;

const GdiFormCopies kW2gGdiCopies{
    // An odd last return of Copy A shares its sheet with a blank form.
    .A = {"Copy &A W-2G for IRS", "W2GA", false, {.trailingBlank = true}},
    .B = {"Copy &B for Winner's Federal Return", "W2GB"},
    .C = {"Copy &C for Winner's records", "W2GC"},
    .CInstructions = {{}, "W2GI"},
    .D = {"Copy &D for Payer", "W2GD"},
    .One = {"Copy &1 for State", "W2G1"},
    .Two = {"Copy &2 for Winner's State Return", "W2G2"},
    .FourUp = {"&4-UP (B-C-2-2)", "W2G4UPB,W2G4UP2,W2G4UP2,W2G4UPC,W2G4UPI", true, {.images = SheetImages::TwoByTwo}},
    .PressureSeal = {{}, "W2G4UPB,W2G4UPC,W2G4UP2,W2G4UP2,W2G4UPI,W2GPSEAL", false, {.paper = formkit::Paper::Legal, .pressureSealImages = 6}},
    .DrawnCopyA = true,
    .FourUpLabel = "B-C-2-2 Universal Format",
    .OffersIncludeId = true,
};

const LaserFormCopies kW2gLaserCopies{
    .A = {"Copy &A W-2G for IRS", "W2GA.OVR"},
    .B = {"Copy &B for Winner's Federal Return", "W2GB.OVR"},
    .Instructions = {"INSTRUCTIONS", "W2GCI.OVR"},
    .C = {"Copy &C for Winner's records", "W2GC.OVR"},
    .D = {"Copy &D for Payer", "W2GD.OVR"},
    .One = {"Copy &1 for State Tax Department", "W2G1.OVR"},
    .Two = {"Copy &2 for Winner's State Return", "W2G2.OVR"},
    .DrawnA = true,
    .InstructionsAvailable = true,
    .FedCopyAHidden = true,
};

} // namespace forms::gambling
