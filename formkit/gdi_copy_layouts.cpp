// The copy layouts of the GDI print dialog (see gdi_copy_layouts.h): the
// table of the information returns, and the W-2, W-2C and 1095 layouts
// worked out in code because their options change them.
#include "formkit/gdi_copy_layouts.h"

#include <algorithm>
#include <array>
#include <string>

namespace formkit {
namespace {

using Entry = GdiCopyEntry;

constexpr std::string_view kGclCopy1 = "Copy &1 for State";
constexpr std::string_view kGclCopy2 = "Copy &2 for Recipient's State Return";
constexpr std::string_view kGclTagOnCopy2 = "Tag on Copy 2";
// These two captions serve the 1099-R row of the table as well as the W-2 and W-2C layouts, so a
// change of wording shows on all three forms.
constexpr std::string_view kGclStateLocal1 = "Copy &1 for State, City, or Local";
constexpr std::string_view kGclStateLocal2 = "Copy &2 for State, City, or Local Return";
constexpr std::string_view kGclFourUp = "&4-UP (B-C-2-2)";
constexpr std::string_view kGclRecipientB = "Copy &B for Recipient";
constexpr std::string_view kGclPayerC = "Copy &C for Payer";

// The information returns. Captions of B to 4-up and the lists; a caption
// left empty with an empty list is "N/A".
constexpr std::array<GdiFormCopies, 28> kGclForms{{
    {"1099-MISC", {}, {kGclRecipientB, "MISB", true}, {{}, "MISI"}, {kGclPayerC, "MISC"}, {}, {},
     {kGclCopy1, "MIS1"}, {kGclCopy2, "MIS2"}, {}, {"&3-UP (B/2/MAIL STUB)", "MISB3,MIS23,3UPSTUB,LM3BL"},
     {{}, "MISB3,MIS23,LTRPSEALMN"}, false, {kGclTagOnCopy2, "MIS2"}},
    {"1099-NEC", {}, {kGclRecipientB, "NECB", true}, {{}, "NECI"}, {kGclPayerC, "NECC"}, {}, {},
     {kGclCopy1, "NEC1"}, {kGclCopy2, "NEC2"}, {}, {"&3-UP (B/2/MAIL STUB)", "NECB,NEC2,3UPSTUB,NECLM3BL"},
     {{}, "NECB,NEC2,LTRPSEALMN"}, false, {kGclTagOnCopy2, "NEC2"}},
    {"1099-DIV", {}, {kGclRecipientB, "DIVB", true}, {{}, "DIVI"}, {kGclPayerC, "DIVC"}, {}, {},
     {kGclCopy1, "DIV1"}, {kGclCopy2, "DIV2"}, {}, {}, {{}, "DIVI,DIVB,LEGPSEAL"}},
    {"1099-INT", {}, {kGclRecipientB, "INTB", true}, {{}, "INTI"}, {kGclPayerC, "INTC"}, {}, {},
     {kGclCopy1, "INT1"}, {kGclCopy2, "INT2"}, {}, {}, {{}, "INTI,INTB,LEGPSEAL"}},
    {"1099-K", {}, {"Copy &B for Payee", "KB", true}, {{}, "KI"}, {"Copy &C for Filer or State Copy", "KC"}, {},
     {}, {kGclCopy1, "K1"}, {kGclCopy2, "K2"}, {}, {}, {{}, "KI,KB,LEGPSEAL"}},
    {"1099-OID", {}, {kGclRecipientB, "OIDB", true}, {{}, "OIDI"}, {kGclPayerC, "OIDC"}, {}, {},
     {kGclCopy1, "OID1"}, {kGclCopy2, "OID2"}, {}, {}, {{}, "OIDI,OIDB,LEGPSEAL"}},
    {"1099-PATR", {}, {kGclRecipientB, "PATB", true}, {{}, "PATI"}, {kGclPayerC, "PATC"}, {}, {}, {}, {}, {}, {},
     {{}, "PATI,PATB,LTRPSEAL"}},
    {"1099-A", {}, {"Copy &B for Borrower", "AB", true}, {{}, "AI"}, {"Copy &C for Lender", "AC"}, {}, {}, {}, {},
     {}, {}, {{}, "AI,AB,LTRPSEAL"}},
    {"1099-B", {}, {kGclRecipientB, "BB", true}, {{}, "BI"}, {kGclPayerC, "BC"}, {}, {}, {kGclCopy1, "B1"},
     {kGclCopy2, "B2"}, {}, {}, {{}, "BI,BB,LEGPSEAL"}},
    {"1099-C", {}, {"Copy &B for Debtor", "CB", true}, {{}, "CI"}, {"Copy &C for Creditor", "CC"}, {}, {}, {}, {},
     {}, {}, {{}, "CI,CB,LTRPSEAL"}},
    {"1099-CAP", {{}, "CAPA"}, {"Copy &B for Shareholder", "CAPB", true}, {{}, "CAPI"},
     {"Copy &C for Corporation", "CAPC"}, {}, {}, {}, {}, {}, {}, {{}, "CAPI,CAPB,LTRPSEAL"}, true},
    {"1099-G", {}, {kGclRecipientB, "GB", true}, {{}, "GI"}, {kGclPayerC, "GC"}, {}, {}, {kGclCopy1, "G1"},
     {kGclCopy2, "G2"}, {}, {}, {{}, "GI,GB,LTRPSEAL"}},
    {"1099-LTC", {{}, "LTCA"}, {"Copy &B for Policyholder", "LTCB", true}, {{}, "LTCBI"},
     {"Copy &C for Insured", "LTCC"}, {{}, "LTCCI"}, {"Copy &D for Payer", "LTCD"}, {}, {}, {}, {},
     {{}, "LTCBI,LTCB,LTRPSEAL"}, true},
    {"1099-SA", {{}, "SAA"}, {kGclRecipientB, "SAB", true}, {{}, "SAI"}, {kGclPayerC, "SAC"}, {}, {}, {}, {}, {},
     {}, {{}, "SAI,SAB,LTRPSEAL"}, true},
    {"1099-Q", {{}, "QA"}, {kGclRecipientB, "QB", true}, {{}, "QI"}, {kGclPayerC, "QC"}, {}, {}, {}, {}, {}, {},
     {{}, "QI,QB,LTRPSEAL"}, true},
    {"1099-R", {}, {"Copy &B for Recipient's Federal Return", "RB"}, {{}, "RBI"}, {"Copy &C for Recipient", "RC"},
     {{}, "RCI"}, {"Copy &D for Payer", "RD"}, {kGclStateLocal1, "R1"}, {kGclStateLocal2, "R2"}, {{}, "R2I"},
     {kGclFourUp, "R4UP2,R4UP2,R4UPC,R4UPB", true}, {{}, "R4UPC,R4UPB,R4UP2,R4UP2,RPSEAL"}},
    {"1099-S", {}, {"Copy &B for Transferor", "SB", true}, {{}, "SI"}, {"Copy &C for Filer", "SC"}, {}, {}, {}, {},
     {}, {}, {{}, "SI,SB,LTRPSEAL"}},
    {"1098", {}, {"Copy &B for Payer", "T98B", true}, {{}, "T98I"}, {"Copy &C for Recipient", "T98C"}, {}, {}, {},
     {}, {}, {}, {{}, "T98I,T98B,LEGPSEAL"}},
    {"1098-C", {{}, "T98CA"}, {"Copy &B for Donor's Federal Return", "T98CB"}, {"Tag on Copy C", "T98CC"},
     {"Copy &C for Donor's Records", "T98CC", true}, {{}, "T98CI"}, {"Copy &D for Donee", "T98CD"}, {}, {}, {}, {},
     {{}, "T98CI,T98CB,LEGPSEAL"}, true},
    {"1098-E", {}, {"Copy &B for Borrower", "T98EB", true}, {{}, "T98EI"}, {"Copy &C for Recipient", "T98EC"}, {},
     {}, {}, {}, {}, {}, {{}, "T98EI,T98EB,LTRPSEAL"}},
    {"1098-F", {}, {"Copy &B for Payer", "T98FB", true}, {{}, "T98FI"}, {"Copy &C for Filer", "T98FC"}, {}, {}, {},
     {}, {}, {}, {{}, "T98FI,T98FB,LTRPSEAL"}},
    {"1098-T", {}, {"Copy &B for Student", "T98TB", true}, {{}, "T98TI"}, {"Copy &C for Filer", "T98TC"}, {}, {},
     {}, {}, {}, {}, {{}, "T98TIPS,T98TB,LTRPSEAL"}},
    {"3921", {}, {"Copy &B for Employee", "3921B", true}, {{}, "3921I"}, {"Copy &C for Corporation", "3921C"}, {},
     {"Copy &D for Transferor", "3921D"}, {}, {}, {}, {}, {{}, "3921I,3921B,LTRPSEAL"}},
    {"3922", {}, {"Copy &B for Employee", "3922B", true}, {{}, "3922I"}, {"Copy &C for Corporation", "3922C"}, {},
     {}, {}, {}, {}, {}, {{}, "3922I,3922B,LTRPSEAL"}},
    {"5498", {}, {"Copy &B for Participant", "5498B", true}, {{}, "5498I"}, {"Copy &C for Trustee", "5498C"}, {},
     {}, {}, {}, {}, {}, {{}, "5498I,5498B,LEGPSEAL"}},
    {"5498-ESA", {{}, "5498ESAA"}, {"Copy &B for Beneficiary", "5498ESAB", true}, {{}, "5498ESAI"},
     {"Copy &C for Trustee", "5498ESAC"}, {}, {}, {}, {}, {}, {}, {{}, "5498ESAI,5498ESAB,LTRPSEAL"}, true},
    {"5498-SA", {{}, "5498SAA"}, {"Copy &B for Participant", "5498SAB", true}, {{}, "5498SAI"},
     {"Copy &C for Trustee", "5498SAC"}, {}, {}, {}, {}, {}, {}, {{}, "5498SAI,5498SAB,LTRPSEAL"}, true},
    {"W-2G", {"Copy &A W-2G for IRS", "W2GA"}, {"Copy &B for Winner's Federal Return", "W2GB"}, {},
     {"Copy &C for Winner's records", "W2GC"}, {{}, "W2GI"}, {"Copy &D for Payer", "W2GD"}, {kGclCopy1, "W2G1"},
     {"Copy &2 for Winner's State Return", "W2G2"}, {}, {kGclFourUp, "W2G4UPB,W2G4UP2,W2G4UP2,W2G4UPC,W2G4UPI", true},
     {{}, "W2G4UPB,W2G4UPC,W2G4UP2,W2G4UP2,W2G4UPI,W2GPSEAL"}, true},
}};

// The common captions of the boxes, before a form changes them.
std::string_view GclDefaultCaption(GdiBox box) {
    // There is no default label, so a compiler that checks enum switches can report a box added
    // without a caption; a value outside the enumerators falls through to the empty caption at the
    // end.
    switch (box) {
    case GdiBox::A: return "Copy &A";
    case GdiBox::B: return "Copy &B";
    case GdiBox::C: return "Copy &C";
    case GdiBox::D: return "Copy &D";
    case GdiBox::One: return "Copy &1";
    case GdiBox::Two: return "Copy &2";
    case GdiBox::FourUp: return "&4-UP";
    case GdiBox::PressureSeal: return "Pressure Seal";
    case GdiBox::Summary: return "&Summary";
    case GdiBox::BInstructions:
    case GdiBox::CInstructions:
    case GdiBox::TwoInstructions: return kGdiInstructionsCaption;
    }
    return {};
}

// These boxes get special treatment twice: GclCommon disables them, and GclApplyRow keeps their
// caption even when the form has no list for them. GclEnableByLists passes them over, so they
// leave this code disabled whether or not they have a list.
bool GclIsInstructions(GdiBox box) {
    return box == GdiBox::BInstructions || box == GdiBox::CInstructions || box == GdiBox::TwoInstructions;
}

// The boxes a form's copies decide, B to 4-up: enabled by their lists.
constexpr std::array<GdiBox, 6> kGclListedCopies{GdiBox::B, GdiBox::C, GdiBox::D, GdiBox::One, GdiBox::Two,
                                                  GdiBox::FourUp};

// Replaces caption, hint and the per-recipient flag together; leaving out tag therefore clears a
// flag set earlier. Enabled, Red and OverlayDisplay stay as they were. An empty list gives an
// empty hint, which GclEnableByLists takes to mean that the form lacks this copy.
void GclSet(GdiBoxState& state, std::string_view caption, std::string_view list, bool tag = false) {
    state.Caption = std::string(caption);
    state.Hint = GdiOverlayHint(list);
    state.PdfPerRecipient = tag;
}

// Common to all forms: preprinted A, "&Summary 1096", Pressure Seal shown,
// the INSTRUCTIONS boxes waiting for their copy.
GdiCopySetup GclCommon(std::string_view formName) {
    // Known is set here because each layout starts from this function; for a name without a
    // layout, LayoutCopies returns a setup that never passed through it.
    GdiCopySetup setup;
    setup.Known = true;
    // The loop index is cast to the box and also used as its place in Boxes, so the enumerators
    // have to run from 0 to kGdiBoxCount - 1 without gaps.
    for (size_t i = 0; i < kGdiBoxCount; ++i) {
        const auto box = static_cast<GdiBox>(i);
        setup.Boxes[i].Caption = std::string(GclDefaultCaption(box));
        if (GclIsInstructions(box)) setup.Boxes[i].Enabled = false;
    }
    GdiBoxState& a = setup.Box(GdiBox::A);
    // For 1099-INT this reads "Preprinted 1099-INT". It survives for table rows without a drawn
    // copy A; GclDrawnCopyA and the W-2, W-2C and 1095 layouts put their own caption over it.
    a.Caption = "Preprinted " + std::string(formName);
    a.Red = true;
    GdiBoxState& summary = setup.Box(GdiBox::Summary);
    summary.Caption = "&Summary 1096";
    summary.Red = true;
    return setup;
}

// The copy boxes B to 4-up: "N/A" disabled without a list, else enabled.
void GclEnableByLists(GdiCopySetup& setup) {
    // Must run after the captions and hints of these boxes are final, since it derives Enabled
    // from them and overwrites any earlier value.
    for (GdiBox box : kGclListedCopies) {
        GdiBoxState& state = setup.Box(box);
        // The hint decides, not the caption. For 1099-INT, copy D has no entry, so GclApplyRow
        // left both its caption and hint empty: the box is disabled here and then labelled as not
        // available. A box with a caption but no list is disabled too, but keeps its caption.
        state.Enabled = !state.Hint.empty();
        if (state.Hint.empty() && state.Caption.empty()) state.Caption = std::string(kGdiNotAvailable);
    }
    // Copy A and the summary are enabled even with an empty hint, because a preprinted form has no
    // overlay list. A layout that wants copy A disabled has to do so after this call, as GclW2
    // does for territories.
    setup.Box(GdiBox::A).Enabled = true;
    setup.Box(GdiBox::Summary).Enabled = true;
}

// Turns the preprinted copy A of GclCommon into one drawn by the program: it loses the red mark
// and gains an overlay list. An empty caption selects the general wording; in the table only W-2G
// brings its own.
void GclDrawnCopyA(GdiCopySetup& setup, std::string_view caption, std::string_view list) {
    setup.FedCopyAVisible = false;
    GdiBoxState& a = setup.Box(GdiBox::A);
    GclSet(a, caption.empty() ? std::string_view("Copy &A for IRS") : caption, list);
    a.Red = false;
    a.OverlayDisplay = true;
    setup.SubstituteCopy = true;
}

// Lays a table row over the captions of GclCommon. The order counts: the plain entries come first,
// then the copy A and tag changes that replace some of them, and the enabling last, because it
// reads the finished hints.
void GclApplyRow(GdiCopySetup& setup, const GdiFormCopies& row, bool tagOnCopy2) {
    const auto apply = [&setup](GdiBox box, const GdiCopyEntry& entry) {
        GdiBoxState& state = setup.Box(box);
        // There are three cases. A caption in the row wins. A list without a caption keeps the
        // common caption, as for the 1099-INT instructions with "INTI". With neither, the caption
        // is cleared, except on an instructions box, which keeps its common one.
        if (!entry.Caption.empty()) {
            state.Caption = std::string(entry.Caption);
        } else if (entry.Overlays.empty() && !GclIsInstructions(box)) {
            state.Caption.clear(); // "N/A" unless a list gives the copy
        }
        state.Hint = GdiOverlayHint(entry.Overlays);
        state.PdfPerRecipient = entry.PdfPerRecipient;
    };
    apply(GdiBox::B, row.B);
    apply(GdiBox::BInstructions, row.BInstructions);
    apply(GdiBox::C, row.C);
    apply(GdiBox::CInstructions, row.CInstructions);
    apply(GdiBox::D, row.D);
    apply(GdiBox::One, row.One);
    apply(GdiBox::Two, row.Two);
    apply(GdiBox::TwoInstructions, row.TwoInstructions);
    apply(GdiBox::FourUp, row.FourUp);
    apply(GdiBox::PressureSeal, row.PressureSeal);
    // Puts the common caption back whatever the row did to it. Pressure Seal is not among
    // kGclListedCopies, so a caption cleared by an empty entry would otherwise stay blank instead
    // of becoming the not-available text.
    setup.Box(GdiBox::PressureSeal).Caption = std::string(GclDefaultCaption(GdiBox::PressureSeal));
    if (row.DrawnCopyA) GclDrawnCopyA(setup, row.A.Caption, row.A.Overlays);
    // The tag box is recognised by its caption text, which the 1098-C row carries; rewording that
    // row without changing this comparison would lose the help context.
    if (row.BInstructions.Caption == "Tag on Copy C") {
        setup.Box(GdiBox::BInstructions).HelpContext = kGdiTagOnCopyCHelpContext;
    }
    // The tag takes over the box of the copy B instructions, so it has to come after the row's
    // entries. For 1099-MISC the hint changes from "MISI|" to "MIS2|". Rows without a tag list,
    // which is every row but 1099-MISC and 1099-NEC, ignore the option.
    if (tagOnCopy2 && !row.TagOnCopy2.Overlays.empty()) {
        GdiBoxState& tag = setup.Box(GdiBox::BInstructions);
        GclSet(tag, row.TagOnCopy2.Caption, row.TagOnCopy2.Overlays);
        tag.HelpContext = kGdiTagOnCopy2HelpContext;
    }
    GclEnableByLists(setup);
}

// Reads the finished hints, so it has to follow the whole layout. For 1099-INT the hint "INTI|"
// makes the first flag true, while the other two boxes have no list and give false. A tag that
// took over the copy B instructions box counts as available too.
void GclInstructionsAvailability(GdiCopySetup& setup) {
    setup.BInstructionsAvailable = !setup.Box(GdiBox::BInstructions).Hint.empty();
    setup.CInstructionsAvailable = !setup.Box(GdiBox::CInstructions).Hint.empty();
    setup.Copy2InstructionsAvailable = !setup.Box(GdiBox::TwoInstructions).Hint.empty();
}

// The mark may stand anywhere in the notes, in any mix of case and even inside a longer word. Only
// the letters a to z are raised, so the result does not depend on the locale and other bytes pass
// through unchanged.
bool GclNotesTagCopyC(std::string_view notes) {
    std::string upper(notes);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return upper.find("W2TAGC") != std::string::npos;
}

// The W-2 prefix of territory `code` and its jurisdiction name and copy 1
// caption ("" for N and P).
struct GclTerritory {
    // Goes between "W2" and the copy's letters in the overlay ids built by GclW2List.
    std::string_view Prefix;
    std::string_view Name;
    std::string_view Copy1;
};

// Codes match in upper case only. Any other code returns three empty views: GclW2 then builds the
// lists without a prefix and keeps the ordinary copy 1 caption, but still applies its territory
// restrictions.
GclTerritory GclTerritoryOf(char code) {
    switch (code) {
    case 'S': return {"AS", "American Samoa", "Copy &1 for Treasurer"};
    case 'G': return {"GU", "Guam", "Copy &1 for Dept. of Revenue and Taxation"};
    case 'V': return {"VI", "U.S. Virgin Islands", "Copy &1 for Bureau of Internal Revenue"};
    default: return {};
    }
}

// For prefix "GU" and copy "B" with the bottom half this gives "W2GUB,W2GUBBOT"; with an empty
// prefix it gives "W2B,W2BBOT". Instructions and tags are asked for without the bottom half and
// yield a single id.
std::string GclW2List(std::string_view prefix, std::string_view copy, bool withBottom) {
    std::string list = "W2" + std::string(prefix) + std::string(copy);
    if (withBottom) list += ",W2" + std::string(prefix) + std::string(copy) + "BOT";
    return list;
}

// Works in two passes: first the full federal layout, then, when a territory code is given,
// changes on top of it. A change to the first pass therefore also reaches territories wherever the
// second does not overwrite it.
void GclW2(GdiCopySetup& setup, const GdiLayoutOptions& options) {
    const bool tagC = GclNotesTagCopyC(options.ClientNotes);
    setup.SuppressTinCaption = "&Truncate Social Security Numbers";
    setup.SuppressTinHelpContext = 0;
    setup.FourUpFormat = options.W2FourUpHorizontal ? "< HORZ >" : "< QUAD >";
    GclSet(setup.Box(GdiBox::B), "Copy &B for Employee's Federal Return", GclW2List({}, "B", true));
    // The client's tag request takes over the copy B instructions box, so the dialog offers one or
    // the other. The territory pass replaces only the hint and relies on the caption chosen here.
    if (tagC) {
        GclSet(setup.Box(GdiBox::BInstructions), "Tag on Copy C", "W2CTAG");
    } else {
        GclSet(setup.Box(GdiBox::BInstructions), kGdiInstructionsCaption, "W2BI");
    }
    GclSet(setup.Box(GdiBox::C), "Copy &C for Employee's records", GclW2List({}, "C", true));
    GclSet(setup.Box(GdiBox::CInstructions), kGdiInstructionsCaption, "W2CI");
    GclSet(setup.Box(GdiBox::D), "Copy &D for Employer's records", GclW2List({}, "D", true));
    GclSet(setup.Box(GdiBox::One), kGclStateLocal1, GclW2List({}, "1", true));
    GclSet(setup.Box(GdiBox::Two), kGclStateLocal2, GclW2List({}, "2", true));
    GclSet(setup.Box(GdiBox::TwoInstructions), kGdiInstructionsCaption, "W22I");
    // The two formats differ in the order of the copies and not just in the ids: B, 2, 2, C for
    // the horizontal sheet, B, 2, C, 2 for the other. Keep this choice in step with FourUpFormat
    // above and the Pressure Seal list below.
    GclSet(setup.Box(GdiBox::FourUp), kGclFourUp,
           options.W2FourUpHorizontal ? "W24UPBH,W24UP2H,W24UP2H,W24UPCH" : "W24UPB,W24UP2,W24UPC,W24UP2", true);
    setup.Box(GdiBox::Summary).Caption = "&Summary W-3";
    GclSet(setup.Box(GdiBox::PressureSeal), "Pressure Seal",
           options.W2FourUpHorizontal ? "W24UPBH,W24UPCH,W24UP2H,W24UP2H,W2PSEAL"
                                      : "W24UPC,W24UPB,W24UP2,W24UP2,W2PSEAL");
    setup.SsaApprovedEnabled = true;
    setup.SsaApprovedChecked = options.SsaApproved;
    setup.InfoCopyHintHidden = true;
    GclEnableByLists(setup);
    // Replaces the caption and hint of copy A and the hint of the summary. It may follow
    // GclEnableByLists because those two boxes are enabled there without regard to their hints.
    ApplySsaApproved(setup.Box(GdiBox::A), setup.Box(GdiBox::Summary), options.SsaApproved);
    // Ends the federal case and also guards the call of front() below, which must not be made on
    // an empty string. Only the first character of the code is used.
    if (options.TerritoryCode.empty()) return;

    const GclTerritory territory = GclTerritoryOf(options.TerritoryCode.front());
    const std::string_view x = territory.Prefix;
    // The 4-up box is disabled further down, so no format is named for it.
    setup.FourUpFormat = std::string();
    if (!territory.Name.empty()) {
        setup.DesignatedFormsCaption = " " + std::string(territory.Name) + " Tax Jurisdiction ";
        setup.Box(GdiBox::One).Caption = std::string(territory.Copy1);
    }
    GdiBoxState& b = setup.Box(GdiBox::B);
    b.Caption = "Copy &B for Employee's Tax Return";
    b.Hint = GdiOverlayHint(GclW2List(x, "B", true));
    // With code V the hint becomes "W2VITAGC|" when the tag is requested and "W2VIBI|" otherwise.
    setup.Box(GdiBox::BInstructions).Hint = GdiOverlayHint(tagC ? GclW2List(x, "TAGC", false)
                                                                : GclW2List(x, "BI", false));
    setup.Box(GdiBox::C).Hint = GdiOverlayHint(GclW2List(x, "C", true));
    setup.Box(GdiBox::CInstructions).Hint = GdiOverlayHint(GclW2List(x, "CI", false));
    setup.Box(GdiBox::D).Hint = GdiOverlayHint(GclW2List(x, "D", true));
    setup.Box(GdiBox::One).Hint = GdiOverlayHint(GclW2List(x, "1", true));
    // This has to come after GclEnableByLists, which would switch these boxes on again: copy 2 and
    // 4-up still hold their federal lists, and copy A is enabled there in any case.
    for (GdiBox box : {GdiBox::A, GdiBox::Two, GdiBox::PressureSeal, GdiBox::FourUp}) {
        setup.Box(box).Enabled = false;
        setup.Box(box).StruckOut = true;
    }
    setup.FedCopyAEnabled = false;
    // The choice is fixed as checked and locked for a territory, whatever options.SsaApproved
    // holds.
    setup.SsaApprovedChecked = true;
    setup.SsaApprovedEnabled = false;
    setup.SsaApprovedStruckOut = true;
    // ApplySsaApproved may have left the summary red and without overlay display, depending on the
    // option, so both flags are set again here. The box itself stays enabled, unlike copy A.
    GdiBoxState& summary = setup.Box(GdiBox::Summary);
    GclSet(summary, "W-3SS (Copy 1)", "W3SSTOP,W3SSMID,W3SSBOT");
    summary.Red = false;
    summary.OverlayDisplay = true;
}

// Copies B, C, D, 1 and 2 share the ids W2CTOP and W2CBODY and differ in the third, the bottom
// part, such as W2CBBOTM for B. A new copy here needs its own bottom id.
void GclW2C(GdiCopySetup& setup) {
    setup.FedCopyAVisible = false;
    setup.PrintOrderVisible = false;
    GdiBoxState& a = setup.Box(GdiBox::A);
    GclSet(a, "Copy &A W-2c for SSA", "W2CATOPM,W2CA,W2CABOTM");
    a.Red = false;
    a.OverlayDisplay = true;
    GclSet(setup.Box(GdiBox::B), "Copy &B for Employee's Federal Return", "W2CTOP,W2CBODY,W2CBBOTM");
    GclSet(setup.Box(GdiBox::C), "Copy &C for Employee's records", "W2CTOP,W2CBODY,W2CCBOTM", true);
    GclSet(setup.Box(GdiBox::D), "Copy &D for Employer's records", "W2CTOP,W2CBODY,W2CDBOTM");
    GclSet(setup.Box(GdiBox::One), kGclStateLocal1, "W2CTOP,W2CBODY,W2C1BOTM");
    GclSet(setup.Box(GdiBox::Two), kGclStateLocal2, "W2CTOP,W2CBODY,W2C2BOTM");
    GclSet(setup.Box(GdiBox::FourUp), kGdiNotAvailable, {});
    GdiBoxState& summary = setup.Box(GdiBox::Summary);
    GclSet(summary, "&Summary W-3c", "W3C");
    summary.Red = false;
    summary.OverlayDisplay = true;
    setup.InfoCopyHintHidden = true;
    // GclEnableByLists does not touch Pressure Seal, so disabling it before that call holds.
    setup.Box(GdiBox::PressureSeal).Visible = false;
    setup.Box(GdiBox::PressureSeal).Enabled = false;
    GclEnableByLists(setup);
}

// The lists name no overlays here: the hints differ by their number of stars alone, from one for
// copy A to five for Pressure Seal. A star also makes a hint non-empty, which is what lets
// GclEnableByLists enable copies B and C.
void Gcl1095(GdiCopySetup& setup, bool employer, bool pdfPrinter) {
    setup.FedCopyAVisible = false;
    setup.PrintOrderVisible = false;
    GdiBoxState& a = setup.Box(GdiBox::A);
    GclSet(a, "Copy for IRS", "*");
    a.Red = false;
    a.OverlayDisplay = true;
    GclSet(setup.Box(GdiBox::B), employer ? "Copy for Employee" : "Copy for Responsible Individual", "*,*");
    GdiBoxState& force = setup.Box(GdiBox::BInstructions);
    // The copy B instructions box is reused for an option instead of a copy. Its list stays empty,
    // so GclInstructionsAvailability reports no instructions for it, and it keeps the disabled
    // state from GclCommon.
    GclSet(force, employer ? "Force Part III" : "Force Part IV", {});
    force.HelpContext = employer ? kGdiForcePartIIIHelpContext : kGdiForcePartIVHelpContext;
    GclSet(setup.Box(GdiBox::C), employer ? "Copy for Employer" : "Copy for Issuer", "*,*,*");
    // Copy D doubles as the PDF choice. Without a PDF printer its list is empty and
    // GclEnableByLists disables it.
    if (pdfPrinter) {
        GclSet(setup.Box(GdiBox::D), "Save to PDF", "*,*,*,*", true);
    } else {
        GclSet(setup.Box(GdiBox::D), kGdiNotAvailable, {});
    }
    for (GdiBox box : {GdiBox::One, GdiBox::Two, GdiBox::FourUp}) GclSet(setup.Box(box), kGdiNotAvailable, {});
    GdiBoxState& summary = setup.Box(GdiBox::Summary);
    summary.Caption = employer ? "Transmittal 1094-C" : "Transmittal 1094-B";
    summary.Red = false;
    GclSet(setup.Box(GdiBox::PressureSeal), "Pressure Seal", "*,*,*,*,*");
    GclEnableByLists(setup);
}

} // namespace

// The span views constant data that lasts as long as the program, so it may be kept. W-2, W-2C and
// the 1095 forms are not in it, because their layouts are built in code.
std::span<const GdiFormCopies> GdiFormTable() { return kGclForms; }

// The name must match exactly, case and hyphens included. The result points into the constant
// table and needs no release; it is null for a name without a row, which includes the forms laid
// out in code.
const GdiFormCopies* FindGdiFormCopies(std::string_view formName) {
    const auto it = std::find_if(kGclForms.begin(), kGclForms.end(),
                                 [formName](const GdiFormCopies& row) { return row.FormName == formName; });
    return it == kGclForms.end() ? nullptr : &*it;
}

// "INTB" becomes "INTB|", while an empty list stays empty and does not become a lone bar.
// GclEnableByLists and GclInstructionsAvailability depend on this, since they take an empty hint
// to mean no copy.
std::string GdiOverlayHint(std::string_view list) {
    if (list.empty()) return {};
    return std::string(list) + "|";
}

// Either branch writes the same set of members, apart from copy A's caption and the flags below
// nothing else changes, so it can be called again with the other value without leaving traces of
// the first. The summary's caption is not touched.
void ApplySsaApproved(GdiBoxState& copyA, GdiBoxState& summary, bool approved) {
    if (approved) {
        copyA.Caption = std::string(kGdiSsaCopyACaption);
        copyA.Hint = std::string(kGdiSsaCopyAList);
        summary.Hint = std::string(kGdiSsaSummaryList);
    } else {
        copyA.Caption = std::string(kGdiPreprintedW2Caption);
        copyA.Hint.clear();
        summary.Hint.clear();
    }
    // On both boxes Red and OverlayDisplay are opposites: the form is either preprinted or drawn
    // from overlays.
    copyA.Red = !approved;
    copyA.OverlayDisplay = approved;
    summary.Red = !approved;
    summary.OverlayDisplay = approved;
}

// Names are compared exactly, and any name not listed gets "4UP", even a form without a 4-up copy.
// The views refer to string literals and stay valid.
std::string_view GdiFourUpLabel(std::string_view formName) noexcept {
    if (formName == "1099-MISC" || formName == "1099-NEC") return "3UP";
    if (formName == "W-2G") return "B-C-2-2 Universal Format";
    return "4UP";
}

bool IsGdi1095(std::string_view formName) noexcept { return formName == "1095-B" || formName == "1095-C"; }

// The forms built in code are tested by name first and the table is searched last. Each branch
// begins with GclCommon, because the layout functions change its result and do not fill every box
// themselves.
GdiCopySetup LayoutCopies(std::string_view formName, const GdiLayoutOptions& options) {
    GdiCopySetup setup;
    if (formName == "W-2") {
        setup = GclCommon(formName);
        GclW2(setup, options);
    } else if (formName == "W-2C") {
        setup = GclCommon(formName);
        GclW2C(setup);
    } else if (IsGdi1095(formName)) {
        setup = GclCommon(formName);
        Gcl1095(setup, formName == "1095-C", options.PdfPrinter);
    } else if (const GdiFormCopies* row = FindGdiFormCopies(formName)) {
        setup = GclCommon(formName);
        GclApplyRow(setup, *row, options.TagOnCopy2);
    } else {
        // An unlisted form gets the default setup as it is, without the common captions or the
        // availability step.
        return setup;
    }
    // Comes last because it reads the hints that the chosen layout has just written.
    GclInstructionsAvailability(setup);
    return setup;
}

} // namespace formkit
