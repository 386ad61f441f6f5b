// The prior-year hint of a form window: once per window, after its table
// opened, the window looks for a table of the same name in the prior-year
// database; when that holds returns while the window's table is empty, the
// main window's message pane tells the user to roll them forward
// ("Select 'Import' on the 'File' menu to roll forward 2023": bold black
// on the window colour, blinking, the mouse pointer moved onto it), and
// when prior-year returns exist the sound "ding.wav" of the resources
// folder plays (through the launcher, without waiting; nothing when the
// file is missing).
//
// The window keeps the two flags of the check (RollForwardHintState).
// Qt's user-interface thread only.
#pragma once

#include <string>
#include <string_view>

namespace zod {
class TZODTable;
} // namespace zod

namespace formkit {

class TTaxChild;

// TTaxChild.RollForwardChecked and TTaxChild.RollForwardDataExists.
struct RollForwardHintState {
    bool Checked = false;
    bool DataExists = false;
};

inline constexpr std::string_view kRollForwardHintPrefix = "Select 'Import' on the 'File' menu to roll forward ";
inline constexpr std::string_view kRollForwardSoundFile = "ding.wav";
// The object name of the message pane's blink timer while the hint shows.
inline constexpr std::string_view kRollForwardBlinkName = "RollForwardHintBlink";
inline constexpr int kRollForwardBlinkMilliseconds = 500;

// The hint: the prefix + the last four characters of the prior-year alias.
std::string RollForwardHintText();

// CheckRollForwardData: nothing after the first call for `state`; else
// reads whether the prior-year table named like `table` has rows (the
// prior-year database disconnected before and after; any error counts as
// no rows), shows the hint when it has and `table` has none, and plays the
// sound when it has.
void CheckRollForwardData(TTaxChild& window, RollForwardHintState& state, zod::TZODTable& table);

// ShowRollForwardHint: state.DataExists := `show`; shows the hint in the
// main window's message pane, or clears the pane.
void ShowRollForwardHint(TTaxChild& window, RollForwardHintState& state, bool show);

} // namespace formkit
