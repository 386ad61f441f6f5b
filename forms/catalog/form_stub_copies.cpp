// The copies of the print dialogs of the forms without a family library
// yet (see form_stub_copies.h): each form's GDI row and, for the forms
// with a PCL path, its PCL row.
#include "forms/catalog/form_stub_copies.h"

namespace forms::catalog {

using formkit::GdiCopyVariant;
using formkit::GdiFormCopies;
using formkit::kGdiTagOnCopyCHelpContext;
using formkit::LaserFormCopies;
using formkit::Paper;
using formkit::SheetImages;

// ---- The GDI print dialog. A pressure-seal list ending in LEGPSEAL is
// the legal-size mailer; the Copy A strips run between drawn Copy A forms.






const GdiFormCopies kSaGdiCopies{
    .A = {{}, "SAA", false, {.strip = "SAADNC"}},
    .B = {"Copy &B for Recipient", "SAB", true},
    .BInstructions = {{}, "SAI"},
    .C = {"Copy &C for Payer", "SAC"},
    .PressureSeal = {{}, "SAI,SAB,LTRPSEAL", false, {.pressureSealImages = 3}},
    .DrawnCopyA = true,
};

const GdiFormCopies kQGdiCopies{
    .A = {{}, "QA", false, {.strip = "QADNC"}},
    .B = {"Copy &B for Recipient", "QB", true},
    .BInstructions = {{}, "QI"},
    .C = {"Copy &C for Payer", "QC"},
    .PressureSeal = {{}, "QI,QB,LTRPSEAL", false, {.pressureSealImages = 3}},
    .DrawnCopyA = true,
};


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

const GdiFormCopies k3921GdiCopies{
    .B = {"Copy &B for Employee", "3921B", true},
    .BInstructions = {{}, "3921I"},
    .C = {"Copy &C for Corporation", "3921C"},
    .D = {"Copy &D for Transferor", "3921D"},
    .PressureSeal = {{}, "3921I,3921B,LTRPSEAL", false, {.pressureSealImages = 3}},
};

const GdiFormCopies k3922GdiCopies{
    .B = {"Copy &B for Employee", "3922B", true},
    .BInstructions = {{}, "3922I"},
    .C = {"Copy &C for Corporation", "3922C"},
    .PressureSeal = {{}, "3922I,3922B,LTRPSEAL", false, {.pressureSealImages = 3}},
};

const GdiFormCopies k5498GdiCopies{
    .B = {"Copy &B for Participant", "5498B", true},
    .BInstructions = {{}, "5498I"},
    .C = {"Copy &C for Trustee", "5498C"},
    .PressureSeal = {{}, "5498I,5498B,LEGPSEAL", false, {.paper = Paper::Legal, .pressureSealImages = 3}},
    .OffersIncludeId = true,
};

const GdiFormCopies k5498EsaGdiCopies{
    .A = {{}, "5498ESAA"},
    .B = {"Copy &B for Beneficiary", "5498ESAB", true},
    .BInstructions = {{}, "5498ESAI"},
    .C = {"Copy &C for Trustee", "5498ESAC"},
    .PressureSeal = {{}, "5498ESAI,5498ESAB,LTRPSEAL", false, {.pressureSealImages = 3}},
    .DrawnCopyA = true,
};

const GdiFormCopies k5498SaGdiCopies{
    .A = {{}, "5498SAA"},
    .B = {"Copy &B for Participant", "5498SAB", true},
    .BInstructions = {{}, "5498SAI"},
    .C = {"Copy &C for Trustee", "5498SAC"},
    .PressureSeal = {{}, "5498SAI,5498SAB,LTRPSEAL", false, {.pressureSealImages = 3}},
    .DrawnCopyA = true,
};

const GdiFormCopies kW2gGdiCopies{
    .A = {"Copy &A W-2G for IRS", "W2GA"},
    .B = {"Copy &B for Winner's Federal Return", "W2GB"},
    .C = {"Copy &C for Winner's records", "W2GC"},
    .CInstructions = {{}, "W2GI"},
    .D = {"Copy &D for Payer", "W2GD"},
    .One = {"Copy &1 for State", "W2G1"},
    .Two = {"Copy &2 for Winner's State Return", "W2G2"},
    .FourUp = {"&4-UP (B-C-2-2)", "W2G4UPB,W2G4UP2,W2G4UP2,W2G4UPC,W2G4UPI", true, {.images = SheetImages::TwoByTwo}},
    .PressureSeal = {{}, "W2G4UPB,W2G4UPC,W2G4UP2,W2G4UP2,W2G4UPI,W2GPSEAL", false, {.pressureSealImages = 6}},
    .DrawnCopyA = true,
    .FourUpLabel = "B-C-2-2 Universal Format",
    .OffersIncludeId = true,
};

// ---- The PCL print dialog.






const LaserFormCopies kSaLaserCopies{
    .B = {"Copy &B for Recipient", "SAB.OVR"},
    .Instructions = {"INSTRUCTIONS", "SABI.OVR"},
    .C = {"Copy &C for Payer", "SAC.OVR"},
    .InstructionsAvailable = true,
};

const LaserFormCopies kQLaserCopies{
    .B = {"Copy &B for Recipient", "QB.OVR"},
    .Instructions = {"INSTRUCTIONS", "QBI.OVR"},
    .C = {"Copy &C for Payer", "QC.OVR"},
    .InstructionsAvailable = true,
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

const LaserFormCopies k3921LaserCopies{
    .B = {"Copy &B for Employee", "3921B.OVR"},
    .Instructions = {"INSTRUCTIONS", "3921BI.OVR"},
    .C = {"Copy &C for Corporation", "3921C.OVR"},
    .D = {"Copy &D for Transferor", "3921D.OVR"},
    .InstructionsAvailable = true,
};

const LaserFormCopies k3922LaserCopies{
    .B = {"Copy &B for Employee", "3922B.OVR"},
    .Instructions = {"INSTRUCTIONS", "3922BI.OVR"},
    .C = {"Copy &C for Corporation", "3922C.OVR"},
    .InstructionsAvailable = true,
};

const LaserFormCopies k5498LaserCopies{
    .B = {"Copy &B for Participant", "5498B.OVR"},
    .Instructions = {"INSTRUCTIONS", "5498BI.OVR"},
    .C = {"Copy &C for Trustee", "5498C.OVR"},
    .InstructionsAvailable = true,
};

const LaserFormCopies k5498EsaLaserCopies{
    .B = {"Copy &B for Beneficiary", "5498EB.OVR"},
    .Instructions = {"INSTRUCTIONS", "5498EBI.OVR"},
    .C = {"Copy &C for Trustee", "5498EC.OVR"},
    .InstructionsAvailable = true,
};

const LaserFormCopies k5498SaLaserCopies{
    .B = {"Copy &B for Participant", "5498SB.OVR"},
    .Instructions = {"INSTRUCTIONS", "5498SBI.OVR"},
    .C = {"Copy &C for Trustee", "5498SC.OVR"},
    .InstructionsAvailable = true,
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

} // namespace forms::catalog
