// The copies the PCL print dialog (TLaserDlg) offers for a form: each copy
// box's caption and overlay file, which copies exist, and the few flags
// that differ by form. A form's row (LaserFormCopies) is constant data
// defined with the form and named by its description
// (FormPrinting::laserCopies). Overlay files lie in the program's
// FORMS/<tax year> folder; a copy without an overlay prints values only on
// preprinted paper (A and Summary), or does not exist (B to 4-up).
//
// Plain data and functions, no Qt; any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace formkit {

// The copy boxes of the dialog, in the order the rules walk them.
enum class LaserBox : uint8_t { A, B, Instructions, C, D, One, Two, FourUp, Summary };
inline constexpr size_t kLaserBoxCount = 9;

constexpr size_t LaserBoxIndex(LaserBox box) noexcept { return static_cast<size_t>(box); }

// The captions the boxes have before a form is set up.
inline constexpr std::array<std::string_view, kLaserBoxCount> kLaserDesignCaptions{
    "Copy &A", "Copy &B", "INSTRUCTIONS", "Copy &C", "Copy &D", "Copy &1", "Copy &2", "&4-UP", "&Summary"};

// One copy box of a form's row: its caption ("" keeps the common one:
// "Preprinted " + the form's name for A, the 1096 for Summary, "N/A" for
// B to 4-up) and its overlay file name ("" none).
struct LaserCopyEntry {
    std::string_view Caption = {};
    std::string_view File = {};
};

// One form's copies: its row of the dialog.
struct LaserFormCopies {
    LaserCopyEntry A = {}, B = {}, Instructions = {}, C = {}, D = {}, One = {}, Two = {}, FourUp = {}, Summary = {};
    // A and Summary drawn black, the overlay file shown on a right click.
    bool DrawnA = false;
    bool DrawnSummary = false;
    // Copy B has an INSTRUCTIONS overlay.
    bool InstructionsAvailable = false;
    // The 4-up sheet has no preprinted variant.
    bool NoPreprintedFourUp = false;
    // Fed Copy A hidden and unchecked.
    bool FedCopyAHidden = false;
    // The truncation box's caption; "" keeps the one it has.
    std::string_view SuppressTinCaption = {};
};

struct LaserBoxLayout {
    std::string Caption;
    // The overlay file's full path followed by "|"; "" for none.
    std::string Hint;
    // Drawn in red (a preprinted copy), else black.
    bool Red = false;
    // A right click shows the overlay file.
    bool OverlayDisplay = false;
};

struct LaserCopySetup {
    // False: the form has no row; nothing changes.
    bool Known = false;
    std::array<LaserBoxLayout, kLaserBoxCount> Boxes{};
    // Copy B has an INSTRUCTIONS overlay.
    bool InstructionsAvailable = false;
    // The 4-up sheet has no preprinted variant.
    bool NoPreprintedFourUp = false;
    // Fed Copy A hidden and unchecked.
    bool FedCopyAHidden = false;
    // The truncation box's caption; "" keeps the one it has.
    std::string SuppressTinCaption;
};

// The layout of form `formName` (which names the preprinted Copy A) from
// its row `copies`, its overlay paths in `overlayFolder` (no trailing
// separator). Always Known.
LaserCopySetup LayoutLaserCopies(std::string_view formName, const LaserFormCopies& copies,
                                 std::string_view overlayFolder);

} // namespace formkit
