// The copy layouts of the GDI print dialog: for every form type, what each
// copy box of the dialog becomes (caption, the overlay ids of the form
// images that make up the copy, whether the copy may be written to one PDF
// per recipient, INSTRUCTIONS pages) and the few options of the form
// (drawn Copy A, SSA Approved, territory W-2s, the 1095 placeholders).
//
// The table is constant data (GdiFormTable); LayoutCopies turns one row,
// with the options of the run, into the complete state the dialog gives
// its boxes when the form window calls TGDIDlg::SetupForForm. No Qt; pure
// functions, callable from any thread.
#pragma once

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

// One copy box of one row of the table. Overlays: the ids without the
// final "|" ("" no form image: values only on preprinted paper, or for B
// to 4-up no such copy). Caption "" keeps the common caption of the box.
struct GdiCopyEntry {
    std::string_view Caption;
    std::string_view Overlays;
    bool PdfPerRecipient = false; // "tag 1"
};

// One row of the table: a form type and its copies.
struct GdiFormCopies {
    std::string_view FormName;
    GdiCopyEntry A, B, BInstructions, C, CInstructions, D, One, Two, TwoInstructions, FourUp, PressureSeal;
    // Copy A is drawn on blank paper ("Copy &A for IRS" with A's list).
    bool DrawnCopyA = false;
    // What the B INSTRUCTIONS box prints in place of the instructions when
    // the client suppresses them (GdiLayoutOptions::TagOnCopy2); no list:
    // the form has no such tag.
    GdiCopyEntry TagOnCopy2 = {};
};

// The rows of the information returns (1099, 1098, 3921, 3922, 5498
// families), in the order of the table. W-2, W-2C, W-2G, 1095-B and 1095-C
// are laid out by LayoutCopies itself.
std::span<const GdiFormCopies> GdiFormTable();
// The row of `formName` (compared exactly), nullptr when it has none.
const GdiFormCopies* FindGdiFormCopies(std::string_view formName);

// Help contexts of the relabelled INSTRUCTIONS boxes.
inline constexpr int32_t kGdiTagOnCopy2HelpContext = 2330;
inline constexpr int32_t kGdiTagOnCopyCHelpContext = 3760;
inline constexpr int32_t kGdiForcePartIVHelpContext = 4760;
inline constexpr int32_t kGdiForcePartIIIHelpContext = 4750;
inline constexpr int32_t kGdiNoHelpContext = -1;

// Captions and lists shared with the dialog's own click rules.
inline constexpr std::string_view kGdiNotAvailable = "N/A";
inline constexpr std::string_view kGdiInstructionsCaption = "INSTRUCTIONS";
inline constexpr std::string_view kGdiSsaCopyACaption = "Copy &A for SSA";
inline constexpr std::string_view kGdiSsaCopyAList = "W2A,W2ATOPM,W2A,W2ABOTM|";
inline constexpr std::string_view kGdiSsaSummaryList = "W3TOP,W3MID,W3BOT|";
inline constexpr std::string_view kGdiPreprintedW2Caption = "Preprinted &W-2";
inline constexpr std::string_view kGdiSubCopyCaption = "Sub. Copy";
inline constexpr std::string_view kGdiSubCopyHint = "Prints an IRS acceptable substitute 1096|";
inline constexpr std::string_view kGdiLtcPolicyholderList = "LTCBI,LTCB,LTRPSEAL|";
inline constexpr std::string_view kGdiLtcInsuredList = "LTCCI,LTCC,LTRPSEALI|";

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

// The layout of `formName` with `options`: the common defaults, the form's
// row, and for a W-2 with a territory code its territory variant. A name
// without a layout answers Known = false.
GdiCopySetup LayoutCopies(std::string_view formName, const GdiLayoutOptions& options);

// The W-2 SSA Approved rule on boxes A and Summary: approved draws them
// ("Copy &A for SSA" and the W-3 lists, black, overlay display); not
// approved makes them preprinted ("Preprinted &W-2", red, no lists).
void ApplySsaApproved(GdiBoxState& copyA, GdiBoxState& summary, bool approved);

// The overlay hint of `list` (ids without the final "|"): list + "|", or
// "" for an empty list.
std::string GdiOverlayHint(std::string_view list);

// The label of the 4-up copy of `formName`: "3UP" for 1099-MISC and
// 1099-NEC, "B-C-2-2 Universal Format" for W-2G, else "4UP".
std::string_view GdiFourUpLabel(std::string_view formName) noexcept;

// The 1095-B and 1095-C: copy labels are their captions without the first
// five characters.
bool IsGdi1095(std::string_view formName) noexcept;

} // namespace formkit
