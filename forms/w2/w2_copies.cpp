// The copies of the W-2's print dialogs (see w2_copies.h).
#include "forms/w2/w2_copies.h"

namespace forms::w2 {

using formkit::GdiCopyVariant;
using formkit::GdiFormCopies;
using formkit::LaserFormCopies;
using formkit::SheetImages;

// The second value of an entry lists its images separated by commas, and the number of names has
// to agree with the options beside it: the 4-UP lists hold four names for TwoByTwo, the
// pressure-seal lists five for pressureSealImages = 5. A name may repeat, as W24UP2 does where
// Copy 2 appears twice. The order differs between the upright and horizontal lists, B-2-C-2
// against B-2-2-C for 4-UP, so one can't be copied from the other by adding an H. Designated
// initializers must stay in the order GdiFormCopies declares its members.
const GdiFormCopies kW2GdiCopies{
    // Copy A's list comes with SSA Approved; on its last sheet an empty
    // form fills the half a single form leaves.
    .A = {{}, {}, false, {.trailingBlank = true}},
    .B = {"Copy &B for Employee's Federal Return", "W2B,W2BBOT"},
    .BInstructions = {formkit::kGdiInstructionsCaption, "W2BI"},
    .C = {"Copy &C for Employee's records", "W2C,W2CBOT"},
    .CInstructions = {formkit::kGdiInstructionsCaption, "W2CI"},
    .D = {"Copy &D for Employer's records", "W2D,W2DBOT"},
    .One = {"Copy &1 for State, City, or Local", "W21,W21BOT"},
    .Two = {"Copy &2 for State, City, or Local Return", "W22,W22BOT"},
    .TwoInstructions = {formkit::kGdiInstructionsCaption, "W22I"},
    .FourUp = {"&4-UP (B-C-2-2)", "W24UPB,W24UP2,W24UPC,W24UP2", true, {.images = SheetImages::TwoByTwo}},
    // The pressure-seal mailers print on legal paper.
    .PressureSeal = {"Pressure Seal", "W24UPC,W24UPB,W24UP2,W24UP2,W2PSEAL", false,
                     {.paper = formkit::Paper::Legal, .pressureSealImages = 5}},
    .Variant = GdiCopyVariant::WageStatement,
    .OffersIncludeId = true,
    .Summary = {"&Summary W-3"},
    .SuppressTinCaption = "&Truncate Social Security Numbers",
    .FourUpHorizontal = {"&4-UP (B-C-2-2)", "W24UPBH,W24UP2H,W24UP2H,W24UPCH", true,
                         {.images = SheetImages::TwoByTwo}},
    .PressureSealHorizontal = {"Pressure Seal", "W24UPBH,W24UPCH,W24UP2H,W24UP2H,W2PSEAL", false,
                               {.paper = formkit::Paper::Legal, .pressureSealImages = 5}},
    .TagOnCopyC = {"Tag on Copy C", "W2CTAG"},
    .SsaCopyA = {"Copy &A for SSA", "W2A,W2ATOPM,W2A,W2ABOTM"},
    .SsaSummaryList = "W3TOP,W3MID,W3BOT",
    .PreprintedCopyA = "Preprinted &W-2",
    .Territory = {"W2", {"W-3SS (Copy 1)", "W3SSTOP,W3SSMID,W3SSBOT"}},
};

// Each copy here names at most one overlay, so 4-UP takes a single W24UP.OVR where the GDI table
// lists four images. Copy A and the W-3 summary name none. The letters and digits after the
// ampersands differ across the captions, which keeps each keyboard shortcut unambiguous.
const LaserFormCopies kW2LaserCopies{
    .A = {"Copy &A W-2 for SSA", {}},
    .B = {"Copy &B for Employee's Federal Return", "W2B.OVR"},
    .C = {"Copy &C for Employee's records", "W2C.OVR"},
    .D = {"Copy &D for Employer's records", "W2D.OVR"},
    .One = {"Copy &1 for State, City, or Local Tax Department", "W21.OVR"},
    .Two = {"Copy &2 for Employee's State, City or Local Return", "W22.OVR"},
    .FourUp = {"&4-UP (Copies B-C-2-2)", "W24UP.OVR"},
    .Summary = {"&Summary W-3", {}},
    .FedCopyAHidden = true,
    .SuppressTinCaption = "&Truncate Social Security Numbers",
};

} // namespace forms::w2
