// The copies of the PCL print dialog per form (see laser_copy_layouts.h):
// one table of the forms that follow the common rule, and the four forms
// whose copies differ from it.
#include "formkit/laser_copy_layouts.h"

#include <initializer_list>
#include <utility>

namespace formkit {
namespace {

constexpr std::string_view kLclNotAvailable = "N/A";
constexpr std::string_view kLclStateCopy1 = "Copy &1 for State Tax Department";
constexpr std::string_view kLclStateCopy2 = "Copy &2 for Recipient's State Return";
constexpr std::string_view kLclW2B = "Copy &B for Employee's Federal Return";
constexpr std::string_view kLclW2C = "Copy &C for Employee's records";
constexpr std::string_view kLclW2D = "Copy &D for Employer's records";
constexpr std::string_view kLclCityCopy1 = "Copy &1 for State, City, or Local Tax Department";
constexpr std::string_view kLclW22 = "Copy &2 for Employee's State, City or Local Return";
constexpr std::string_view kLclFourUpBC22 = "&4-UP (Copies B-C-2-2)";

// A form of the common rule.
struct LclRow {
    std::string_view Form;
    std::string_view Code;
    std::string_view BCaption;
    std::string_view CCaption;
    std::string_view DCaption; // "" for none
    bool StateCopies;          // copies 1 and 2 exist
    std::string_view InstructionsFile = {}; // "" for Code + "BI.OVR"
};

constexpr LclRow kLclRows[] = {
    {"1099-MISC", "MIS", "Copy &B for Recipient", "Copy &C for Payer", "", true},
    {"1099-DIV", "DIV", "Copy &B for Recipient", "Copy &C for Payer", "", true},
    {"1099-INT", "INT", "Copy &B for Recipient", "Copy &C for Payer", "", true},
    {"1099-K", "K", "Copy &B for Payee", "Copy &C for Filer or State Copy", "", true},
    {"1099-OID", "OID", "Copy &B for Recipient", "Copy &C for Payer", "", true},
    {"1099-PATR", "PAT", "Copy &B for Recipient", "Copy &C for Payer", "", false},
    {"1099-A", "A", "Copy &B for Borrower", "Copy &C for Lender", "", false},
    {"1099-B", "B", "Copy &B for Recipient", "Copy &C for Payer", "", true},
    {"1099-C", "C", "Copy &B for Debtor", "Copy &C for Creditor", "", false},
    {"1099-CAP", "CAP", "Copy &B for Shareholder", "Copy &C for Corporation", "", false},
    {"1099-G", "G", "Copy &B for Recipient", "Copy &C for Payer", "", true},
    {"1099-LTC", "LTC", "Copy &B for Policyholder", "Copy &C for Insured", "Copy &D for Payer", false},
    {"1099-SA", "SA", "Copy &B for Recipient", "Copy &C for Payer", "", false},
    {"1099-Q", "Q", "Copy &B for Recipient", "Copy &C for Payer", "", false},
    {"1099-S", "S", "Copy &B for Transferor", "Copy &C for Filer", "", false},
    {"1098", "1098", "Copy &B for Payer", "Copy &C for Recipient", "", false},
    {"1098-C", "1098C", "Copy &B for Donor's Federal Return", "Copy &C for Donor", "Copy &D for Donee", false,
     "1098CCI.OVR"},
    {"1098-E", "1098E", "Copy &B for Borrower", "Copy &C for Recipient", "", false},
    {"1098-T", "1098T", "Copy &B for Student", "Copy &C for Filer", "", false},
    {"3921", "3921", "Copy &B for Employee", "Copy &C for Corporation", "Copy &D for Transferor", false},
    {"3922", "3922", "Copy &B for Employee", "Copy &C for Corporation", "", false},
    {"5498", "5498", "Copy &B for Participant", "Copy &C for Trustee", "", false},
    {"5498-ESA", "5498E", "Copy &B for Beneficiary", "Copy &C for Trustee", "", false},
    {"5498-SA", "5498S", "Copy &B for Participant", "Copy &C for Trustee", "", false},
};

class LclBuilder {
public:
    explicit LclBuilder(std::string_view folder) : folder_(folder) { setup_.Known = true; }

    LclBuilder& Box(LaserBox box, std::string_view caption, std::string_view file = {}) {
        LaserBoxLayout& layout = setup_.Boxes[LaserBoxIndex(box)];
        layout.Caption = std::string(caption);
        layout.Hint = file.empty() ? std::string() : std::string(folder_) + "/" + std::string(file) + "|";
        return *this;
    }
    // A and Summary: drawn black, the overlay file shown on a right click.
    LclBuilder& Drawn(LaserBox box) {
        setup_.Boxes[LaserBoxIndex(box)].Red = false;
        setup_.Boxes[LaserBoxIndex(box)].OverlayDisplay = true;
        return *this;
    }
    LaserCopySetup& Setup() { return setup_; }

private:
    std::string_view folder_;
    LaserCopySetup setup_;
};

// What every form starts from: A preprinted, Summary the 1096, the other
// copies not available.
LclBuilder LclCommon(std::string_view form, std::string_view folder) {
    LclBuilder builder(folder);
    for (LaserBox box : {LaserBox::B, LaserBox::C, LaserBox::D, LaserBox::One, LaserBox::Two, LaserBox::FourUp})
        builder.Box(box, kLclNotAvailable);
    builder.Box(LaserBox::Instructions, kLaserDesignCaptions[LaserBoxIndex(LaserBox::Instructions)]);
    builder.Box(LaserBox::A, "Preprinted " + std::string(form));
    builder.Box(LaserBox::Summary, "&Summary 1096");
    builder.Setup().Boxes[LaserBoxIndex(LaserBox::A)].Red = true;
    builder.Setup().Boxes[LaserBoxIndex(LaserBox::Summary)].Red = true;
    return builder;
}

// The copies B, C, D, 1 and 2 of the W-2 and W-2C, with files
// `prefix` + B, C, D, 1, 2 + ".OVR".
void LclW2Copies(LclBuilder& builder, std::string_view prefix) {
    const std::string p(prefix);
    builder.Box(LaserBox::B, kLclW2B, p + "B.OVR")
        .Box(LaserBox::C, kLclW2C, p + "C.OVR")
        .Box(LaserBox::D, kLclW2D, p + "D.OVR")
        .Box(LaserBox::One, kLclCityCopy1, p + "1.OVR")
        .Box(LaserBox::Two, kLclW22, p + "2.OVR");
}

} // namespace

LaserCopySetup LayoutLaserCopies(std::string_view formName, std::string_view overlayFolder) {
    for (const LclRow& row : kLclRows) {
        if (row.Form != formName) continue;
        LclBuilder builder = LclCommon(formName, overlayFolder);
        const std::string code(row.Code);
        builder.Box(LaserBox::B, row.BCaption, code + "B.OVR")
            .Box(LaserBox::Instructions, "INSTRUCTIONS",
                 row.InstructionsFile.empty() ? code + "BI.OVR" : std::string(row.InstructionsFile))
            .Box(LaserBox::C, row.CCaption, code + "C.OVR");
        if (!row.DCaption.empty()) builder.Box(LaserBox::D, row.DCaption, code + "D.OVR");
        if (row.StateCopies) {
            builder.Box(LaserBox::One, kLclStateCopy1, code + "1.OVR")
                .Box(LaserBox::Two, kLclStateCopy2, code + "2.OVR");
        }
        builder.Setup().InstructionsAvailable = true;
        return std::move(builder.Setup());
    }
    if (formName == "1099-R") {
        LclBuilder builder = LclCommon(formName, overlayFolder);
        builder.Box(LaserBox::B, "Copy &B for Recipient's Federal Return", "RB.OVR")
            .Box(LaserBox::C, "Copy &C for Recipient", "RC.OVR")
            .Box(LaserBox::D, "Copy &D for Payer", "RD.OVR")
            .Box(LaserBox::One, kLclCityCopy1, "R1.OVR")
            .Box(LaserBox::Two, "Copy &2 to be filed with State, City or Local Tax Department", "R2.OVR")
            .Box(LaserBox::FourUp, kLclFourUpBC22, "R4UP.OVR");
        builder.Setup().NoPreprintedFourUp = true;
        return std::move(builder.Setup());
    }
    if (formName == "W-2") {
        LclBuilder builder = LclCommon(formName, overlayFolder);
        builder.Box(LaserBox::A, "Copy &A W-2 for SSA");
        LclW2Copies(builder, "W2");
        builder.Box(LaserBox::FourUp, kLclFourUpBC22, "W24UP.OVR").Box(LaserBox::Summary, "&Summary W-3");
        builder.Setup().FedCopyAHidden = true;
        builder.Setup().SuppressTinCaption = "&Truncate Social Security Numbers";
        return std::move(builder.Setup());
    }
    if (formName == "W-2C") {
        LclBuilder builder = LclCommon(formName, overlayFolder);
        builder.Box(LaserBox::A, "Copy &A W-2c for SSA", "W2CA.OVR").Drawn(LaserBox::A);
        LclW2Copies(builder, "W2C");
        builder.Box(LaserBox::Summary, "&Summary W-3c", "W3C.OVR").Drawn(LaserBox::Summary);
        return std::move(builder.Setup());
    }
    if (formName == "W-2G") {
        LclBuilder builder = LclCommon(formName, overlayFolder);
        builder.Box(LaserBox::A, "Copy &A W-2G for IRS", "W2GA.OVR")
            .Drawn(LaserBox::A)
            .Box(LaserBox::B, "Copy &B for Winner's Federal Return", "W2GB.OVR")
            .Box(LaserBox::Instructions, "INSTRUCTIONS", "W2GCI.OVR")
            .Box(LaserBox::C, "Copy &C for Winner's records", "W2GC.OVR")
            .Box(LaserBox::D, "Copy &D for Payer", "W2GD.OVR")
            .Box(LaserBox::One, kLclStateCopy1, "W2G1.OVR")
            .Box(LaserBox::Two, "Copy &2 for Winner's State Return", "W2G2.OVR");
        builder.Setup().FedCopyAHidden = true;
        builder.Setup().InstructionsAvailable = true;
        return std::move(builder.Setup());
    }
    return {};
}

} // namespace formkit
