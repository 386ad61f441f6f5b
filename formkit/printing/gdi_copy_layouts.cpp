// The copy layouts of the GDI print dialog (see gdi_copy_layouts.h): a
// form's row applied to the common boxes, and the variants whose options
// change the row's lists (wage statements, corrected wage statements,
// coverage statements).
#include "formkit/printing/gdi_copy_layouts.h"

#include <algorithm>
#include <array>
#include <string>

namespace formkit {
namespace {

// The common captions of the boxes, before a form changes them.
std::string_view GclDefaultCaption(GdiBox box) {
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

// These three boxes are left out of kGclListedCopies, so GclEnableByLists neither enables them nor
// gives them "N/A"; callers test for them where the rule for an ordinary copy would be wrong.
bool GclIsInstructions(GdiBox box) {
    return box == GdiBox::BInstructions || box == GdiBox::CInstructions || box == GdiBox::TwoInstructions;
}

// The boxes a form's copies decide, B to 4-up: enabled by their lists.
constexpr std::array<GdiBox, 6> kGclListedCopies{GdiBox::B, GdiBox::C, GdiBox::D, GdiBox::One, GdiBox::Two,
                                                  GdiBox::FourUp};

// Overwrites caption, hint and PdfPerRecipient together, even with empty values, so nothing of an
// earlier entry survives in them. Colour, visibility, enabling and help context stay as they were
// and are the caller's to set.
void GclSet(GdiBoxState& state, std::string_view caption, std::string_view list, bool tag = false) {
    state.Caption = std::string(caption);
    state.Hint = GdiOverlayHint(list);
    state.PdfPerRecipient = tag;
}

// Common to all forms: preprinted A, "&Summary 1096", Pressure Seal shown,
// the INSTRUCTIONS boxes waiting for their copy.
GdiCopySetup GclCommon(std::string_view formName) {
    GdiCopySetup setup;
    setup.Known = true;
    // The cast relies on the GdiBox enumerators running from 0 without gaps and on kGdiBoxCount
    // matching them; a new box needs both changed.
    for (size_t i = 0; i < kGdiBoxCount; ++i) {
        const auto box = static_cast<GdiBox>(i);
        setup.Boxes[i].Caption = std::string(GclDefaultCaption(box));
        if (GclIsInstructions(box)) setup.Boxes[i].Enabled = false;
    }
    GdiBoxState& a = setup.Box(GdiBox::A);
    a.Caption = "Preprinted " + std::string(formName);
    a.Red = true;
    GdiBoxState& summary = setup.Box(GdiBox::Summary);
    summary.Caption = "&Summary 1096";
    summary.Red = true;
    return setup;
}

// The copy boxes B to 4-up: "N/A" disabled without a list, else enabled.
void GclEnableByLists(GdiCopySetup& setup) {
    for (GdiBox box : kGclListedCopies) {
        GdiBoxState& state = setup.Box(box);
        // The hint stands for the list here, so every hint must be set before this call. A box
        // with a caption but no list keeps its caption and is only disabled; "N/A" appears when
        // both are empty.
        state.Enabled = !state.Hint.empty();
        if (state.Hint.empty() && state.Caption.empty()) state.Caption = std::string(kGdiNotAvailable);
    }
    // Copy A and the summary may be preprinted and have no list, so an empty hint must not disable
    // them. A variant that wants either one off has to do it after this call.
    setup.Box(GdiBox::A).Enabled = true;
    setup.Box(GdiBox::Summary).Enabled = true;
}

// Turns the preprinted Copy A of GclCommon into a drawn one: the red is undone, the list becomes
// visible on a right click, and the Fed Copy A choice disappears.
void GclDrawnCopyA(GdiCopySetup& setup, std::string_view caption, std::string_view list) {
    setup.FedCopyAVisible = false;
    GdiBoxState& a = setup.Box(GdiBox::A);
    GclSet(a, caption.empty() ? std::string_view("Copy &A for IRS") : caption, list);
    a.Red = false;
    a.OverlayDisplay = true;
    setup.SubstituteCopy = true;
}

// Lays the row over the defaults of GclCommon. Steps that replace a box's content come after the
// plain copies, and enabling comes last because it reads the final hints.
void GclApplyRow(GdiCopySetup& setup, const GdiFormCopies& row, bool tagOnCopy2) {
    const auto apply = [&setup](GdiBox box, const GdiCopyEntry& entry) {
        GdiBoxState& state = setup.Box(box);
        // A row caption wins; a list without a caption keeps the common one. With neither, the
        // caption is cleared so that GclEnableByLists can write "N/A": an empty D entry ends as a
        // disabled "N/A", while a D entry with only the list "X1" stays "Copy &D" with the hint
        // "X1|". INSTRUCTIONS boxes keep their caption, since nothing would refill it.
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
    // The apply step may have changed or cleared this caption, and GclEnableByLists does not cover
    // the box, so the common caption is put back whatever the row says.
    setup.Box(GdiBox::PressureSeal).Caption = std::string(GclDefaultCaption(GdiBox::PressureSeal));
    // Without DrawnCopyA the row's A entry is not used, and the box keeps the preprinted state
    // from GclCommon.
    if (row.DrawnCopyA) GclDrawnCopyA(setup, row.A.Caption, row.A.Overlays);
    if (row.BInstructionsHelp != kGdiNoHelpContext) setup.Box(GdiBox::BInstructions).HelpContext = row.BInstructionsHelp;
    // Runs after the B INSTRUCTIONS entry and its help context so that the tag replaces both.
    // GclSet's default also turns PdfPerRecipient off for the box.
    if (tagOnCopy2 && !row.TagOnCopy2.Overlays.empty()) {
        GdiBoxState& tag = setup.Box(GdiBox::BInstructions);
        GclSet(tag, row.TagOnCopy2.Caption, row.TagOnCopy2.Overlays);
        tag.HelpContext = kGdiTagOnCopy2HelpContext;
    }
    GclEnableByLists(setup);
}

// Derived from the finished hints, so it must follow the variant's set-up, including any territory
// lists.
void GclInstructionsAvailability(GdiCopySetup& setup) {
    setup.BInstructionsAvailable = !setup.Box(GdiBox::BInstructions).Hint.empty();
    setup.CInstructionsAvailable = !setup.Box(GdiBox::CInstructions).Hint.empty();
    setup.Copy2InstructionsAvailable = !setup.Box(GdiBox::TwoInstructions).Hint.empty();
}

// Only ASCII letters are raised, independent of locale, and the tag is found anywhere in the text:
// "see w2tagc" matches. Empty notes never match.
bool GclNotesTagCopyC(std::string_view notes) {
    std::string upper(notes);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return upper.find("W2TAGC") != std::string::npos;
}

// The prefix of territory `code` for the overlay ids, its jurisdiction
// name and copy 1 caption ("" for N and P).
struct GclTerritory {
    std::string_view Prefix;
    std::string_view Name;
    std::string_view Copy1;
};

// The match is case-sensitive. Any other code yields three empty strings, which the caller takes
// as no prefix and no change of captions.
GclTerritory GclTerritoryOf(char code) {
    switch (code) {
    case 'S': return {"AS", "American Samoa", "Copy &1 for Treasurer"};
    case 'G': return {"GU", "Guam", "Copy &1 for Dept. of Revenue and Taxation"};
    case 'V': return {"VI", "U.S. Virgin Islands", "Copy &1 for Bureau of Internal Revenue"};
    default: return {};
    }
}

// With stem "X", prefix "GU" and copy "B" this gives "XGUB,XGUBBOT" when withBottom is set, else
// "XGUB". The final "|" is left to GdiOverlayHint.
std::string GclTerritoryList(std::string_view stem, std::string_view prefix, std::string_view copy, bool withBottom) {
    const std::string id = std::string(stem) + std::string(prefix) + std::string(copy);
    return withBottom ? id + "," + id + "BOT" : id;
}

void GclSetEntry(GdiBoxState& state, const GdiCopyEntry& entry) {
    GclSet(state, entry.Caption, entry.Overlays, entry.PdfPerRecipient);
}

// A copy drawn on blank paper in black, its list shown on a right click.
void GclDrawn(GdiBoxState& state, const GdiCopyEntry& entry) {
    GclSetEntry(state, entry);
    state.Red = false;
    state.OverlayDisplay = true;
}

// Works in two passes: the row with the options of the run, then, if there is a territory code,
// changes on top of that result. The territory part relies on running last, because it overrides
// enabling and the SSA Approved state set before it.
void GclWageStatement(GdiCopySetup& setup, const GdiFormCopies& row, const GdiLayoutOptions& options) {
    const bool tagC = GclNotesTagCopyC(options.ClientNotes);
    setup.SuppressTinCaption = std::string(row.SuppressTinCaption);
    setup.SuppressTinHelpContext = 0;
    setup.FourUpFormat = options.W2FourUpHorizontal ? "< HORZ >" : "< QUAD >";
    for (GdiBox box : {GdiBox::B, GdiBox::C, GdiBox::CInstructions, GdiBox::D, GdiBox::One, GdiBox::Two,
                       GdiBox::TwoInstructions})
        GclSetEntry(setup.Box(box), GdiEntryOf(row, box));
    // The tag asked for in the notes takes the place of the B INSTRUCTIONS page, in this box, not
    // in copy C's.
    GclSetEntry(setup.Box(GdiBox::BInstructions), tagC ? row.TagOnCopyC : row.BInstructions);
    GclSetEntry(setup.Box(GdiBox::FourUp), options.W2FourUpHorizontal ? row.FourUpHorizontal : row.FourUp);
    // Only the caption is taken from the row here; the summary's list and colour come from
    // ApplySsaApproved below.
    setup.Box(GdiBox::Summary).Caption = std::string(row.Summary.Caption);
    GclSetEntry(setup.Box(GdiBox::PressureSeal),
                options.W2FourUpHorizontal ? row.PressureSealHorizontal : row.PressureSeal);
    setup.SsaApprovedEnabled = true;
    setup.SsaApprovedChecked = options.SsaApproved;
    setup.InfoCopyHintHidden = true;
    GclEnableByLists(setup);
    ApplySsaApproved(row, setup.Box(GdiBox::A), setup.Box(GdiBox::Summary), options.SsaApproved);
    if (options.TerritoryCode.empty()) return;

    // Only the first character counts; the return above guarantees there is one.
    const GclTerritory territory = GclTerritoryOf(options.TerritoryCode.front());
    const std::string_view stem = row.Territory.Stem;
    const std::string_view x = territory.Prefix;
    // An empty string, not std::nullopt: the form still sets the label, to blank, since the 4-up
    // copy is switched off below.
    setup.FourUpFormat = std::string();
    if (!territory.Name.empty()) {
        setup.DesignatedFormsCaption = " " + std::string(territory.Name) + " Tax Jurisdiction ";
        setup.Box(GdiBox::One).Caption = std::string(territory.Copy1);
    }
    GdiBoxState& b = setup.Box(GdiBox::B);
    b.Caption = "Copy &B for Employee's Tax Return";
    // Only the hint is replaced for most boxes from here on, so captions and PdfPerRecipient
    // remain those of the row. An empty prefix simply leaves the territory letters out of the ids.
    b.Hint = GdiOverlayHint(GclTerritoryList(stem, x, "B", true));
    setup.Box(GdiBox::BInstructions).Hint = GdiOverlayHint(tagC ? GclTerritoryList(stem, x, "TAGC", false)
                                                                : GclTerritoryList(stem, x, "BI", false));
    setup.Box(GdiBox::C).Hint = GdiOverlayHint(GclTerritoryList(stem, x, "C", true));
    setup.Box(GdiBox::CInstructions).Hint = GdiOverlayHint(GclTerritoryList(stem, x, "CI", false));
    setup.Box(GdiBox::D).Hint = GdiOverlayHint(GclTerritoryList(stem, x, "D", true));
    setup.Box(GdiBox::One).Hint = GdiOverlayHint(GclTerritoryList(stem, x, "1", true));
    // Has to come after GclEnableByLists, which would enable A again and, where they have lists,
    // Two and 4-up.
    for (GdiBox box : {GdiBox::A, GdiBox::Two, GdiBox::PressureSeal, GdiBox::FourUp}) {
        setup.Box(box).Enabled = false;
        setup.Box(box).StruckOut = true;
    }
    setup.FedCopyAEnabled = false;
    // Shown as checked but locked, whatever the option says; the option has already shaped box A,
    // which is disabled here.
    setup.SsaApprovedChecked = true;
    setup.SsaApprovedEnabled = false;
    setup.SsaApprovedStruckOut = true;
    // Replaces the caption, hint and colour that the SSA Approved rule gave the summary, so the
    // territory summary is drawn with either setting.
    GclDrawn(setup.Box(GdiBox::Summary), row.Territory.Summary);
}

// The INSTRUCTIONS boxes are not touched, so they keep the empty hints and disabled state of
// GclCommon and are later reported as not available.
void GclWageCorrection(GdiCopySetup& setup, const GdiFormCopies& row) {
    setup.FedCopyAVisible = false;
    setup.PrintOrderVisible = false;
    GclDrawn(setup.Box(GdiBox::A), row.A);
    for (GdiBox box : {GdiBox::B, GdiBox::C, GdiBox::D, GdiBox::One, GdiBox::Two})
        GclSetEntry(setup.Box(box), GdiEntryOf(row, box));
    // The empty list makes GclEnableByLists disable the box; the row's own 4-up entry is not
    // consulted.
    GclSet(setup.Box(GdiBox::FourUp), kGdiNotAvailable, {});
    GclDrawn(setup.Box(GdiBox::Summary), row.Summary);
    setup.InfoCopyHintHidden = true;
    // GclEnableByLists does not cover this box, so hiding and disabling it before that call holds.
    setup.Box(GdiBox::PressureSeal).Visible = false;
    setup.Box(GdiBox::PressureSeal).Enabled = false;
    GclEnableByLists(setup);
}

void GclCoverage(GdiCopySetup& setup, const GdiFormCopies& row, bool pdfPrinter) {
    setup.FedCopyAVisible = false;
    setup.PrintOrderVisible = false;
    GclDrawn(setup.Box(GdiBox::A), row.A);
    GclSetEntry(setup.Box(GdiBox::B), row.B);
    GdiBoxState& force = setup.Box(GdiBox::BInstructions);
    GclSetEntry(force, row.BInstructions);
    // Needs no test for kGdiNoHelpContext, because that value is also the box's default.
    force.HelpContext = row.BInstructionsHelp;
    GclSetEntry(setup.Box(GdiBox::C), row.C);
    // On any other printer the box is cleared to "N/A", and its empty hint then disables it.
    if (pdfPrinter) {
        GclSetEntry(setup.Box(GdiBox::D), row.PdfPrinterD);
    } else {
        GclSet(setup.Box(GdiBox::D), kGdiNotAvailable, {});
    }
    for (GdiBox box : {GdiBox::One, GdiBox::Two, GdiBox::FourUp}) GclSet(setup.Box(box), kGdiNotAvailable, {});
    GdiBoxState& summary = setup.Box(GdiBox::Summary);
    // Only the caption and colour change; the hint stays empty, so a list in the row's summary
    // entry has no effect here.
    summary.Caption = std::string(row.Summary.Caption);
    summary.Red = false;
    GclSetEntry(setup.Box(GdiBox::PressureSeal), row.PressureSeal);
    GclEnableByLists(setup);
}

} // namespace

// Returns a reference into `row`, so the row must outlive its use. A value outside the enumeration
// falls back to copy A's entry.
const GdiCopyEntry& GdiEntryOf(const GdiFormCopies& row, GdiBox box) noexcept {
    switch (box) {
    case GdiBox::A: return row.A;
    case GdiBox::B: return row.B;
    case GdiBox::BInstructions: return row.BInstructions;
    case GdiBox::C: return row.C;
    case GdiBox::CInstructions: return row.CInstructions;
    case GdiBox::D: return row.D;
    case GdiBox::One: return row.One;
    case GdiBox::Two: return row.Two;
    case GdiBox::TwoInstructions: return row.TwoInstructions;
    case GdiBox::FourUp: return row.FourUp;
    case GdiBox::PressureSeal: return row.PressureSeal;
    case GdiBox::Summary: return row.Summary;
    }
    return row.A;
}

std::string GdiOverlayHint(std::string_view list) {
    // An empty list must stay empty rather than become "|", because enabling and the INSTRUCTIONS
    // availability both test the hint for emptiness. "X1,X2" becomes "X1,X2|".
    if (list.empty()) return {};
    return std::string(list) + "|";
}

// Each branch sets the same fields of both boxes, so the rule can be applied again in either
// direction without leftovers. The summary's caption, and whether the boxes are enabled, are left
// alone.
void ApplySsaApproved(const GdiFormCopies& copies, GdiBoxState& copyA, GdiBoxState& summary, bool approved) {
    if (approved) {
        copyA.Caption = std::string(copies.SsaCopyA.Caption);
        copyA.Hint = GdiOverlayHint(copies.SsaCopyA.Overlays);
        summary.Hint = GdiOverlayHint(copies.SsaSummaryList);
    } else {
        copyA.Caption = std::string(copies.PreprintedCopyA);
        copyA.Hint.clear();
        summary.Hint.clear();
    }
    copyA.Red = !approved;
    copyA.OverlayDisplay = approved;
    summary.Red = !approved;
    summary.OverlayDisplay = approved;
}

GdiCopySetup LayoutCopies(std::string_view formName, const GdiFormCopies& copies, const GdiLayoutOptions& options) {
    // Every call starts from fresh defaults, so nothing carries over from a form laid out before.
    // Each variant then changes only what differs.
    GdiCopySetup setup = GclCommon(formName);
    switch (copies.Variant) {
    case GdiCopyVariant::InformationReturn: GclApplyRow(setup, copies, options.TagOnCopy2); break;
    case GdiCopyVariant::WageStatement: GclWageStatement(setup, copies, options); break;
    case GdiCopyVariant::WageCorrection: GclWageCorrection(setup, copies); break;
    case GdiCopyVariant::Coverage: GclCoverage(setup, copies, options.PdfPrinter); break;
    }
    GclInstructionsAvailability(setup);
    return setup;
}

} // namespace formkit
