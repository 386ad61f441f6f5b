// The copy layouts of the GDI print dialog as data: every form the form
// windows print computer-drawn has copies in its description whose boxes
// agree with themselves, and the rows and options that differ from the
// common case (tags, drawn Copy A, the W-2 and its territories, the 1095
// placeholders) give the copies the printed forms need.
#include "formkit/printing/gdi_copy_layouts.h"

#include "datamodel/form_registry.h"
#include "formkit/printing/form_catalog_checks.h"
#include "forms/catalog/program_form_catalog.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {
namespace {

// The form names the form windows pass, typed here apart from the table.
const std::vector<std::string_view> kGclAllForms = {
    "1099-MISC", "1099-NEC", "1099-DIV", "1099-INT", "1099-K",   "1099-OID", "1099-PATR", "1099-A",
    "1099-B",    "1099-C",   "1099-CAP", "1099-G",   "1099-LTC", "1099-SA",  "1099-Q",    "1099-R",
    "1099-S",    "1098",     "1098-C",   "1098-E",   "1098-F",   "1098-T",   "3921",      "3922",
    "5498",      "5498-ESA", "5498-SA",  "W-2",      "W-2C",     "W-2G",     "1095-B",    "1095-C",
};

const GdiBoxState& BoxOf(const GdiCopySetup& setup, GdiBox box) { return setup.Box(box); }

// The description of `form` in the program's catalog.
const FormDescription& DescriptionOf(std::string_view form) {
    const FormDescription* description =
        forms::ProgramFormCatalog().ByType(datamodel::FindFormTypeByName(form));
    if (description == nullptr) throw std::runtime_error("no description of " + std::string(form));
    return *description;
}

// The layout of `form` from its description's copies.
GdiCopySetup Layout(std::string_view form, const GdiLayoutOptions& options) {
    return LayoutCopies(form, GdiCopiesOf(DescriptionOf(form)), options);
}

TEST(GdiCopyLayoutsTest, EveryFormHasALayoutWhoseBoxesAgreeWithThemselves) {
    for (std::string_view form : kGclAllForms) {
        SCOPED_TRACE(std::string(form));
        const GdiCopySetup setup = Layout(form, {});
        ASSERT_TRUE(setup.Known);
        EXPECT_TRUE(BoxOf(setup, GdiBox::A).Enabled);
        EXPECT_TRUE(BoxOf(setup, GdiBox::Summary).Enabled);
        EXPECT_TRUE(BoxOf(setup, GdiBox::B).Enabled) << "every form has a copy B";
        for (GdiBox box : {GdiBox::B, GdiBox::C, GdiBox::D, GdiBox::One, GdiBox::Two, GdiBox::FourUp}) {
            const GdiBoxState& state = BoxOf(setup, box);
            SCOPED_TRACE(state.Caption);
            // A copy with images is offered under a caption of its own; one
            // without is "N/A" and cannot be chosen.
            EXPECT_EQ(state.Enabled, !state.Hint.empty());
            EXPECT_EQ(state.Caption == kGdiNotAvailable, state.Hint.empty());
            EXPECT_FALSE(state.Caption.empty());
            if (!state.Hint.empty()) {
                EXPECT_EQ(state.Hint.back(), '|');
                EXPECT_EQ(state.Hint.find(' '), std::string::npos);
            }
        }
        // The INSTRUCTIONS boxes wait for their copy to be checked.
        for (GdiBox box : {GdiBox::BInstructions, GdiBox::CInstructions, GdiBox::TwoInstructions})
            EXPECT_FALSE(BoxOf(setup, box).Enabled);
        const GdiBoxState& seal = BoxOf(setup, GdiBox::PressureSeal);
        EXPECT_EQ(seal.Visible, form != "W-2C");
        if (seal.Visible) {
            EXPECT_FALSE(seal.Hint.empty());
        }
        // A preprinted Copy A has no images and is red; a drawn one has
        // images, is black and leaves Fed Copy A out.
        const GdiBoxState& a = BoxOf(setup, GdiBox::A);
        EXPECT_EQ(a.Red, a.Hint.empty());
        if (!a.Hint.empty() && form != "W-2") {
            EXPECT_FALSE(setup.FedCopyAVisible);
        }
        EXPECT_EQ(setup.BInstructionsAvailable, !BoxOf(setup, GdiBox::BInstructions).Hint.empty());
    }
}

TEST(GdiCopyLayoutsTest, AFormWithoutCopiesIsNamedWhenItsCopiesAreAskedFor) {
    FormDescription noCopies = DescriptionOf("1099-INT");
    noCopies.printing.gdiCopies = nullptr;
    try {
        GdiCopiesOf(noCopies);
        ADD_FAILURE() << "no error";
    } catch (const EFormCatalogGap& error) {
        EXPECT_EQ(error.Message(), "The description of form 1099-INT has no print dialog copies");
    }
}

struct BoxCase {
    const char* name;
    std::string_view form;
    GdiLayoutOptions options;
    GdiBox box;
    std::string_view caption;
    std::string_view hint;
    bool tag;
    bool enabled;
};

TEST(GdiCopyLayoutsTest, TheCopiesThatDifferFromTheCommonCase) {
    GdiLayoutOptions tagOnCopy2;
    tagOnCopy2.TagOnCopy2 = true;
    GdiLayoutOptions pdf;
    pdf.PdfPrinter = true;
    GdiLayoutOptions notesTagC;
    notesTagC.ClientNotes = "print the w2tagc page";
    GdiLayoutOptions horizontal;
    horizontal.W2FourUpHorizontal = true;
    GdiLayoutOptions guam;
    guam.TerritoryCode = "G";
    GdiLayoutOptions samoaTagC;
    samoaTagC.TerritoryCode = "S";
    samoaTagC.ClientNotes = "W2TAGC";
    const std::vector<BoxCase> cases = {
        {"preprinted A", "1099-MISC", {}, GdiBox::A, "Preprinted 1099-MISC", "", false, true},
        {"3-up of the 1099-MISC", "1099-MISC", {}, GdiBox::FourUp, "&3-UP (B/2/MAIL STUB)",
         "MISB3,MIS23,3UPSTUB,LM3BL|", false, true},
        {"B of the 1099-NEC is tagged", "1099-NEC", {}, GdiBox::B, "Copy &B for Recipient", "NECB|", true, true},
        {"tag on copy 2 of the 1099-NEC", "1099-NEC", tagOnCopy2, GdiBox::BInstructions, "Tag on Copy 2", "NEC2|",
         false, false},
        {"tag on copy 2 of the 1099-MISC", "1099-MISC", tagOnCopy2, GdiBox::BInstructions, "Tag on Copy 2", "MIS2|",
         false, false},
        {"instructions of the 1099-NEC", "1099-NEC", {}, GdiBox::BInstructions, "INSTRUCTIONS", "NECI|", false,
         false},
        {"1099-R copy B has no tag", "1099-R", {}, GdiBox::B, "Copy &B for Recipient's Federal Return", "RB|",
         false, true},
        {"1099-R 4-up has the tag", "1099-R", {}, GdiBox::FourUp, "&4-UP (B-C-2-2)", "R4UP2,R4UP2,R4UPC,R4UPB|",
         true, true},
        {"1099-R copy 2", "1099-R", {}, GdiBox::Two, "Copy &2 for State, City, or Local Return", "R2|", false,
         true},
        {"1098-C copy C carries the tag", "1098-C", {}, GdiBox::C, "Copy &C for Donor's Records", "T98CC|", true,
         true},
        {"1098-C copy B does not", "1098-C", {}, GdiBox::B, "Copy &B for Donor's Federal Return", "T98CB|", false,
         true},
        {"1098-C B instructions print copy C's tag", "1098-C", {}, GdiBox::BInstructions, "Tag on Copy C",
         "T98CC|", false, false},
        {"drawn A of the 1099-CAP", "1099-CAP", {}, GdiBox::A, "Copy &A for IRS", "CAPA|", false, true},
        {"1099-PATR has no D", "1099-PATR", {}, GdiBox::D, "N/A", "", false, false},
        {"1099-PATR has no 1", "1099-PATR", {}, GdiBox::One, "N/A", "", false, false},
        {"1099-PATR has no 2", "1099-PATR", {}, GdiBox::Two, "N/A", "", false, false},
        {"1099-PATR has no 4-up", "1099-PATR", {}, GdiBox::FourUp, "N/A", "", false, false},
        {"1099-LTC D", "1099-LTC", {}, GdiBox::D, "Copy &D for Payer", "LTCD|", false, true},
        {"1098-T pressure seal", "1098-T", {}, GdiBox::PressureSeal, "Pressure Seal", "T98TIPS,T98TB,LTRPSEAL|",
         false, true},
        {"1098 C for recipient", "1098", {}, GdiBox::C, "Copy &C for Recipient", "T98C|", false, true},
        {"1098-F C for filer", "1098-F", {}, GdiBox::C, "Copy &C for Filer", "T98FC|", false, true},
        {"1099-K B", "1099-K", {}, GdiBox::B, "Copy &B for Payee", "KB|", true, true},
        {"W-2 B", "W-2", {}, GdiBox::B, "Copy &B for Employee's Federal Return", "W2B,W2BBOT|", false, true},
        {"W-2 B instructions", "W-2", {}, GdiBox::BInstructions, "INSTRUCTIONS", "W2BI|", false, false},
        {"W-2 tag on copy C from the notes", "W-2", notesTagC, GdiBox::BInstructions, "Tag on Copy C", "W2CTAG|",
         false, false},
        {"W-2 4-up", "W-2", {}, GdiBox::FourUp, "&4-UP (B-C-2-2)", "W24UPB,W24UP2,W24UPC,W24UP2|", true, true},
        {"W-2 horizontal 4-up", "W-2", horizontal, GdiBox::FourUp, "&4-UP (B-C-2-2)",
         "W24UPBH,W24UP2H,W24UP2H,W24UPCH|", true, true},
        {"W-2 horizontal pressure seal", "W-2", horizontal, GdiBox::PressureSeal, "Pressure Seal",
         "W24UPBH,W24UPCH,W24UP2H,W24UP2H,W2PSEAL|", false, true},
        {"W-2 preprinted A", "W-2", {}, GdiBox::A, "Preprinted &W-2", "", false, true},
        {"Guam copy B", "W-2", guam, GdiBox::B, "Copy &B for Employee's Tax Return", "W2GUB,W2GUBBOT|", false,
         true},
        {"Guam copy 1", "W-2", guam, GdiBox::One, "Copy &1 for Dept. of Revenue and Taxation", "W2GU1,W2GU1BOT|",
         false, true},
        {"Guam offers no copy 2", "W-2", guam, GdiBox::Two, "Copy &2 for State, City, or Local Return",
         "W22,W22BOT|", false, false},
        {"Guam offers no 4-up", "W-2", guam, GdiBox::FourUp, "&4-UP (B-C-2-2)", "W24UPB,W24UP2,W24UPC,W24UP2|",
         true, false},
        {"Guam offers no pressure seal", "W-2", guam, GdiBox::PressureSeal, "Pressure Seal",
         "W24UPC,W24UPB,W24UP2,W24UP2,W2PSEAL|", false, false},
        {"Guam summary", "W-2", guam, GdiBox::Summary, "W-3SS (Copy 1)", "W3SSTOP,W3SSMID,W3SSBOT|", false, true},
        {"Samoa tag on copy C", "W-2", samoaTagC, GdiBox::BInstructions, "Tag on Copy C", "W2ASTAGC|", false,
         false},
        {"W-2C A", "W-2C", {}, GdiBox::A, "Copy &A W-2c for SSA", "W2CATOPM,W2CA,W2CABOTM|", false, true},
        {"W-2C C is tagged", "W-2C", {}, GdiBox::C, "Copy &C for Employee's records", "W2CTOP,W2CBODY,W2CCBOTM|",
         true, true},
        {"W-2C has no 4-up", "W-2C", {}, GdiBox::FourUp, "N/A", "", false, false},
        {"W-2C summary", "W-2C", {}, GdiBox::Summary, "&Summary W-3c", "W3C|", false, true},
        {"W-2G A", "W-2G", {}, GdiBox::A, "Copy &A W-2G for IRS", "W2GA|", false, true},
        {"W-2G B without tag", "W-2G", {}, GdiBox::B, "Copy &B for Winner's Federal Return", "W2GB|", false, true},
        {"W-2G C instructions", "W-2G", {}, GdiBox::CInstructions, "INSTRUCTIONS", "W2GI|", false, false},
        {"W-2G 4-up", "W-2G", {}, GdiBox::FourUp, "&4-UP (B-C-2-2)", "W2G4UPB,W2G4UP2,W2G4UP2,W2G4UPC,W2G4UPI|",
         true, true},
        {"1095-B A", "1095-B", {}, GdiBox::A, "Copy for IRS", "*|", false, true},
        {"1095-B B", "1095-B", {}, GdiBox::B, "Copy for Responsible Individual", "*,*|", false, true},
        {"1095-C C", "1095-C", {}, GdiBox::C, "Copy for Employer", "*,*,*|", false, true},
        {"1095-B force part", "1095-B", {}, GdiBox::BInstructions, "Force Part IV", "", false, false},
        {"1095-C force part", "1095-C", {}, GdiBox::BInstructions, "Force Part III", "", false, false},
        {"1095-C D on a printer", "1095-C", {}, GdiBox::D, "N/A", "", false, false},
        {"1095-C D on the PDF printer", "1095-C", pdf, GdiBox::D, "Save to PDF", "*,*,*,*|", true, true},
        {"1095-B summary", "1095-B", {}, GdiBox::Summary, "Transmittal 1094-B", "", false, true},
        {"1095-B pressure seal", "1095-B", {}, GdiBox::PressureSeal, "Pressure Seal", "*,*,*,*,*|", false, true},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GdiCopySetup setup = Layout(c.form, c.options);
        const GdiBoxState& state = setup.Box(c.box);
        EXPECT_EQ(state.Caption, c.caption);
        EXPECT_EQ(state.Hint, c.hint);
        EXPECT_EQ(state.PdfPerRecipient, c.tag);
        EXPECT_EQ(state.Enabled, c.enabled);
    }
}

TEST(GdiCopyLayoutsTest, TheOptionsOfTheFormAroundItsBoxes) {
    const GdiCopySetup cap = Layout("1099-CAP", {});
    EXPECT_FALSE(cap.FedCopyAVisible);
    EXPECT_TRUE(cap.SubstituteCopy);
    EXPECT_TRUE(cap.Box(GdiBox::A).OverlayDisplay);

    const GdiCopySetup misc = Layout("1099-MISC", {});
    EXPECT_TRUE(misc.FedCopyAVisible);
    EXPECT_FALSE(misc.SubstituteCopy);
    EXPECT_TRUE(misc.BInstructionsAvailable);
    EXPECT_FALSE(misc.CInstructionsAvailable);
    EXPECT_EQ(misc.Box(GdiBox::Summary).Caption, "&Summary 1096");
    EXPECT_TRUE(misc.Box(GdiBox::Summary).Red);

    const GdiCopySetup r = Layout("1099-R", {});
    EXPECT_TRUE(r.BInstructionsAvailable && r.CInstructionsAvailable && r.Copy2InstructionsAvailable);

    const GdiCopySetup w2g = Layout("W-2G", {});
    EXPECT_FALSE(w2g.BInstructionsAvailable);
    EXPECT_TRUE(w2g.CInstructionsAvailable);

    GdiLayoutOptions approved;
    approved.SsaApproved = true;
    const GdiCopySetup w2 = Layout("W-2", approved);
    EXPECT_EQ(w2.Box(GdiBox::A).Caption, "Copy &A for SSA");
    EXPECT_EQ(w2.Box(GdiBox::A).Hint, "W2A,W2ATOPM,W2A,W2ABOTM|");
    EXPECT_FALSE(w2.Box(GdiBox::A).Red);
    EXPECT_EQ(w2.Box(GdiBox::Summary).Caption, "&Summary W-3");
    EXPECT_EQ(w2.Box(GdiBox::Summary).Hint, "W3TOP,W3MID,W3BOT|");
    EXPECT_TRUE(w2.SsaApprovedEnabled && w2.SsaApprovedChecked);
    EXPECT_TRUE(w2.FedCopyAVisible);
    EXPECT_TRUE(w2.FedCopyAEnabled) << "disabled by the dialog while approved, not struck out";
    EXPECT_EQ(w2.SuppressTinCaption, "&Truncate Social Security Numbers");
    EXPECT_EQ(w2.FourUpFormat, std::optional<std::string>("< QUAD >"));
    EXPECT_TRUE(w2.InfoCopyHintHidden);

    GdiLayoutOptions horizontal;
    horizontal.W2FourUpHorizontal = true;
    EXPECT_EQ(Layout("W-2", horizontal).FourUpFormat, std::optional<std::string>("< HORZ >"));

    struct Territory {
        std::string_view code;
        std::optional<std::string> group;
        std::string_view copy1;
        std::string_view b;
    };
    for (const Territory& t : std::vector<Territory>{
             {"S", " American Samoa Tax Jurisdiction ", "Copy &1 for Treasurer", "W2ASB,W2ASBBOT|"},
             {"G", " Guam Tax Jurisdiction ", "Copy &1 for Dept. of Revenue and Taxation", "W2GUB,W2GUBBOT|"},
             {"V", " U.S. Virgin Islands Tax Jurisdiction ", "Copy &1 for Bureau of Internal Revenue",
              "W2VIB,W2VIBBOT|"},
             {"N", std::nullopt, "Copy &1 for State, City, or Local", "W2B,W2BBOT|"},
         }) {
        SCOPED_TRACE(std::string(t.code));
        GdiLayoutOptions options;
        options.TerritoryCode = t.code;
        const GdiCopySetup setup = Layout("W-2", options);
        EXPECT_EQ(setup.DesignatedFormsCaption, t.group);
        EXPECT_EQ(setup.Box(GdiBox::One).Caption, t.copy1);
        EXPECT_EQ(setup.Box(GdiBox::B).Hint, t.b);
        EXPECT_EQ(setup.FourUpFormat, std::optional<std::string>(""));
        EXPECT_TRUE(setup.SsaApprovedChecked);
        EXPECT_FALSE(setup.SsaApprovedEnabled);
        EXPECT_TRUE(setup.SsaApprovedStruckOut);
        EXPECT_FALSE(setup.FedCopyAEnabled);
        for (GdiBox box : {GdiBox::A, GdiBox::Two, GdiBox::PressureSeal, GdiBox::FourUp}) {
            EXPECT_FALSE(setup.Box(box).Enabled);
            EXPECT_TRUE(setup.Box(box).StruckOut);
        }
    }

    const GdiCopySetup w2c = Layout("W-2C", {});
    EXPECT_FALSE(w2c.FedCopyAVisible);
    EXPECT_FALSE(w2c.PrintOrderVisible);
    EXPECT_FALSE(w2c.Box(GdiBox::PressureSeal).Visible);

    const GdiCopySetup b1095 = Layout("1095-B", {});
    EXPECT_FALSE(b1095.FedCopyAVisible);
    EXPECT_FALSE(b1095.PrintOrderVisible);
    EXPECT_FALSE(b1095.BInstructionsAvailable);
    EXPECT_FALSE(b1095.CInstructionsAvailable);
    EXPECT_EQ(b1095.Box(GdiBox::BInstructions).HelpContext, kGdiForcePartIVHelpContext);
}

TEST(GdiCopyLayoutsTest, FourUpLabels) {
    const auto label = [](std::string_view form) { return GdiCopiesOf(DescriptionOf(form)).FourUpLabel; };
    EXPECT_EQ(label("1099-MISC"), "3UP");
    EXPECT_EQ(label("1099-NEC"), "3UP");
    EXPECT_EQ(label("W-2G"), "B-C-2-2 Universal Format");
    EXPECT_EQ(label("W-2"), "4UP");
    EXPECT_EQ(label("1099-R"), "4UP");
}

} // namespace
} // namespace formkit
