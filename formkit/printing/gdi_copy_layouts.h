// The copy layouts of the GDI print dialog: what each copy box of the
// dialog becomes for a form (caption, the overlay ids of the form images
// that make up the copy, whether the copy may be written to one PDF per
// recipient, the sheet it is printed on, INSTRUCTIONS pages) and the few
// options of the form (drawn Copy A, SSA Approved, territory W-2s, the
// placeholders of the coverage statements).
//
// Each form's row (GdiFormCopies) is constant data defined with the form
// and named by its description (FormPrinting::gdiCopies); LayoutCopies
// turns one row, with the options of the run, into the complete state the
// dialog gives its boxes when the form window calls TGDIDlg::SetupForForm.
// No Qt; pure functions, callable from any thread.
#pragma once

#include "formkit/printing/form_sheet_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace formkit {

// The check boxes of the dialog that stand for copies, in the dialog's
// order. The three INSTRUCTIONS boxes follow the copy they belong to.
enum class GdiBox : uint8_t {
    A,
    B,
    BInstructions,
    C,
    CInstructions,
    D,
    One,
    Two,
    TwoInstructions,
    FourUp,
    PressureSeal,
    Summary,
};
inline constexpr size_t kGdiBoxCount = 12;

// The box's place in per-box arrays.
constexpr size_t GdiBoxIndex(GdiBox box) noexcept { return static_cast<size_t>(box); }

// One copy box of a form's row. Overlays: the ids without the final "|"
// ("" no form image: values only on preprinted paper, or for B to 4-up no
// such copy). Caption "" keeps the common caption of the box.
struct GdiCopyEntry {
    std::string_view Caption = {};
    std::string_view Overlays = {};
    bool PdfPerRecipient = false; // "tag 1"
    // The sheet the copy is printed on.
    CopySheet Sheet = {};
};

// How the dialog lays a form's copies out beyond its boxes.
enum class GdiCopyVariant : uint8_t {
    // An information return: the copies of the row, Copy A preprinted or
    // drawn, the 1096 as summary.
    InformationReturn,
    // A wage statement: SSA Approved, the 4-up formats, the territory
    // variants, the tag on copy C asked for in the client's notes.
    WageStatement,
    // A corrected wage statement: Copy A and the summary drawn, no Fed Copy
    // A, print order or pressure seal.
    WageCorrection,
    // A coverage statement: copies of placeholder images, the "Force Part"
    // box in place of B INSTRUCTIONS, copy D only on the PDF printer.
    Coverage,
};

// The territory copies of a wage statement: the overlay ids of copy X of
// territory prefix P are Stem + P + X, with Stem + P + X + "BOT" after them
// for the copies of two images.
struct GdiTerritoryCopies {
    std::string_view Stem = {};
    // The summary of a territory run (drawn).
    GdiCopyEntry Summary = {};
};

// One form's copies: its row of the dialog.
struct GdiFormCopies {
    GdiCopyEntry A = {}, B = {}, BInstructions = {}, C = {}, CInstructions = {}, D = {}, One = {}, Two = {},
                 TwoInstructions = {}, FourUp = {}, PressureSeal = {};
    // Copy A is drawn on blank paper ("Copy &A for IRS" with A's list).
    bool DrawnCopyA = false;
    // What the B INSTRUCTIONS box prints in place of the instructions when
    // the client suppresses them (GdiLayoutOptions::TagOnCopy2); no list:
    // the form has no such tag.
    GdiCopyEntry TagOnCopy2 = {};
    GdiCopyVariant Variant = GdiCopyVariant::InformationReturn;
    // The copy label of the 4-up copy (the print job's title).
    std::string_view FourUpLabel = "4UP";
    // Copy labels are the box captions without their first five
    // characters.
    bool LabelsFromCaptions = false;
    // The pressure-seal mailer offers "Include ID #".
    bool OffersIncludeId = false;
    // The pressure-seal mailer asks for its addressee first: the lists of
    // the policyholder's and of the insured's mailer; "": it does not ask.
    std::string_view PolicyholderSeal = {};
    std::string_view InsuredSeal = {};
    // The summary box: its caption ("" the 1096's) and, for a drawn
    // summary, its list.
    GdiCopyEntry Summary = {};
    // The truncate box's caption ("" keeps it).
    std::string_view SuppressTinCaption = {};
    // The help context of the B INSTRUCTIONS box when the form relabels
    // it; kGdiNoHelpContext (-1): the box's own.
    int32_t BInstructionsHelp = -1;
    // Wage statements: the other lists of the options of the run.
    GdiCopyEntry FourUpHorizontal = {};
    GdiCopyEntry PressureSealHorizontal = {};
    // The tag on copy C the client's notes ask for ("W2TAGC").
    GdiCopyEntry TagOnCopyC = {};
    // SSA Approved: copy A's caption and list and the summary's list;
    // PreprintedCopyA the caption of copy A when not approved.
    GdiCopyEntry SsaCopyA = {};
    std::string_view SsaSummaryList = {};
    std::string_view PreprintedCopyA = {};
    GdiTerritoryCopies Territory = {};
    // Coverage statements: copy D on the PDF printer.
    GdiCopyEntry PdfPrinterD = {};
};

// The copy entry of `box` in `row` (Summary: the row's summary entry).
const GdiCopyEntry& GdiEntryOf(const GdiFormCopies& row, GdiBox box) noexcept;

// Help contexts of the relabelled INSTRUCTIONS boxes.
inline constexpr int32_t kGdiTagOnCopy2HelpContext = 2330;
inline constexpr int32_t kGdiTagOnCopyCHelpContext = 3760;
inline constexpr int32_t kGdiForcePartIVHelpContext = 4760;
inline constexpr int32_t kGdiForcePartIIIHelpContext = 4750;
inline constexpr int32_t kGdiNoHelpContext = -1;

// Captions and lists shared with the dialog's own click rules.
inline constexpr std::string_view kGdiNotAvailable = "N/A";
inline constexpr std::string_view kGdiInstructionsCaption = "INSTRUCTIONS";
inline constexpr std::string_view kGdiSubCopyCaption = "Sub. Copy";
inline constexpr std::string_view kGdiSubCopyHint = "Prints an IRS acceptable substitute 1096|";

// What one box of the dialog shows after the set-up.
struct GdiBoxState {
    std::string Caption;
    // The overlay ids separated by commas and ended by "|"; "" none.
    std::string Hint;
    // May be written to one PDF per recipient.
    bool PdfPerRecipient = false;
    bool Visible = true;
    bool Enabled = true;
    // The caption is drawn in red (preprinted copies), else black.
    bool Red = false;
    bool StruckOut = false;
    // A right click shows the box's overlay ids.
    bool OverlayDisplay = false;
    int32_t HelpContext = kGdiNoHelpContext;

    friend bool operator==(const GdiBoxState&, const GdiBoxState&) = default;
};

// The options of the run that change the layout.
struct GdiLayoutOptions {
    // The client suppresses the instructions: the B INSTRUCTIONS box of a
    // form whose row has a TagOnCopy2 entry prints that tag.
    bool TagOnCopy2 = false;
    // PrefW24UPH: the horizontal W-2 4-up format.
    bool W2FourUpHorizontal = false;
    // PrefSSAApproved: W-2 Copy A and W-3 drawn on blank paper.
    bool SsaApproved = false;
    // W-2 territory code as TGDIDlg::SetTerritoryCode kept it ("" none).
    std::string_view TerritoryCode;
    // The active client's notes ("W2TAGC" in them, in any case, makes the
    // W-2 B INSTRUCTIONS box the tag on copy C).
    std::string_view ClientNotes;
    // The dialog's printer is the PDF printer (1095 "Save to PDF").
    bool PdfPrinter = false;
};

// The complete state SetupForForm gives the dialog.
struct GdiCopySetup {
    // Whether the form has a layout; false leaves every box as it was.
    bool Known = false;
    std::array<GdiBoxState, kGdiBoxCount> Boxes{};
    bool FedCopyAVisible = true;
    // false: unchecked, disabled and struck out for good (territories);
    // SSA Approved disables it by its own rule.
    bool FedCopyAEnabled = true;
    bool PrintOrderVisible = true;
    bool BInstructionsAvailable = false;
    bool CInstructionsAvailable = false;
    bool Copy2InstructionsAvailable = false;
    // The summary's second box reads "Sub. Copy".
    bool SubstituteCopy = false;
    // SSA Approved: offered (enabled, hint shown), checked, struck out.
    bool SsaApprovedEnabled = false;
    bool SsaApprovedChecked = false;
    bool SsaApprovedStruckOut = false;
    // Info Copy disabled with its hint hidden (W-2, W-2C).
    bool InfoCopyHintHidden = false;
    // The truncate box's caption and help context (W-2); "" keeps it.
    std::string SuppressTinCaption;
    int32_t SuppressTinHelpContext = kGdiNoHelpContext;
    // lb4upformat's text when the form sets it, with its hint shown.
    std::optional<std::string> FourUpFormat;
    // The " Designated Forms " group's caption when the form sets it.
    std::optional<std::string> DesignatedFormsCaption;

    const GdiBoxState& Box(GdiBox box) const noexcept { return Boxes[GdiBoxIndex(box)]; }
    GdiBoxState& Box(GdiBox box) noexcept { return Boxes[GdiBoxIndex(box)]; }
};

// The layout of form `formName` (which names the preprinted Copy A) with
// its row `copies` and `options`: the common defaults, the row, and for a
// wage statement with a territory code its territory variant. Always
// Known.
GdiCopySetup LayoutCopies(std::string_view formName, const GdiFormCopies& copies, const GdiLayoutOptions& options);

// The SSA Approved rule of a wage statement `copies` on boxes A and
// Summary: approved draws them (the row's SsaCopyA and SsaSummaryList,
// black, overlay display); not approved makes them preprinted (the row's
// PreprintedCopyA, red, no lists).
void ApplySsaApproved(const GdiFormCopies& copies, GdiBoxState& copyA, GdiBoxState& summary, bool approved);

// The overlay hint of `list` (ids without the final "|"): list + "|", or
// "" for an empty list.
std::string GdiOverlayHint(std::string_view list);

} // namespace formkit
