// The form window's Tools > Filtering command: the filter dialog set up on
// the window's return table, the notice the user confirms, and the two
// statements (clear every VOID indicator when asked, then void the returns
// that meet every condition) run in one transaction through the window's
// IndicatorCommands.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

struct FormWindowContext;
class IndicatorCommands;
class TfmFilterDialog;

// The notice confirmed before a filter run: "All VOID indicators will be
// cleared!" when `resetVoids`, "Filtered records will be marked VOID!"
// when `hasConditions`, both on two lines (CR LF) when both hold, else "".
std::string FilterNotice(bool resetVoids, bool hasConditions);

// Runs Tools > Filtering of the window described by `context` whose return
// table is `returns` (open, holding `returnCount` returns): `dialog` is
// captioned with the window's caption + " Filtering Constraints", reset,
// given the currency fields of `returns` and shown modally. On "&Begin"
// ConfirmProceed(FilterNotice(...)); on Yes the long operation is
// announced ("Applying filter...", from 10,000 returns), the message timer
// stopped, and `commands` runs BuildVoidAllUpdate(False) (when the dialog's
// "Clear VOID Indicators" is checked) and BuildVoidWhereUpdate with the
// dialog's filter text in one transaction. Then, also after an error: the
// timer restarted and the tray balloon hidden. Answers false when the user
// cancelled, true when committed; the engine's error passes on after the
// rollback, no return changed.
bool RunFilterCommand(FormWindowContext& context, IndicatorCommands& commands, TfmFilterDialog& dialog,
                      const platform::TDataSet& returns, int32_t returnCount);

} // namespace formkit
