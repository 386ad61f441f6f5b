// The W-2c's copies in the print dialogs (see w2c_print_copies.h).
#include "forms/w2/w2c_print_copies.h"

namespace forms::w2 {

const formkit::GdiFormCopies kW2cGdiCopies{
    .A = {"Copy &A W-2c for SSA", "W2CATOPM,W2CA,W2CABOTM"},
    .B = {"Copy &B for Employee's Federal Return", "W2CTOP,W2CBODY,W2CBBOTM"},
    .C = {"Copy &C for Employee's records", "W2CTOP,W2CBODY,W2CCBOTM", true},
    .D = {"Copy &D for Employer's records", "W2CTOP,W2CBODY,W2CDBOTM"},
    .One = {"Copy &1 for State, City, or Local", "W2CTOP,W2CBODY,W2C1BOTM"},
    .Two = {"Copy &2 for State, City, or Local Return", "W2CTOP,W2CBODY,W2C2BOTM"},
    .Variant = formkit::GdiCopyVariant::WageCorrection,
    .Summary = {"&Summary W-3c", "W3C"},
};

const formkit::LaserFormCopies kW2cLaserCopies{
    .A = {"Copy &A W-2c for SSA", "W2CA.OVR"},
    .B = {"Copy &B for Employee's Federal Return", "W2CB.OVR"},
    .C = {"Copy &C for Employee's records", "W2CC.OVR"},
    .D = {"Copy &D for Employer's records", "W2CD.OVR"},
    .One = {"Copy &1 for State, City, or Local Tax Department", "W2C1.OVR"},
    .Two = {"Copy &2 for Employee's State, City or Local Return", "W2C2.OVR"},
    .Summary = {"&Summary W-3c", "W3C.OVR"},
    .DrawnA = true,
    .DrawnSummary = true,
};

} // namespace forms::w2
