// The forms of a dot-matrix job, the one walk every dot-matrix layout
// shares: each printable return goes to the form's own printing in turn,
// FormsPerPage forms of LinesPerPage lines to a sheet; the rest of the last
// sheet is skipped so that the next job starts on a new one, the job ends,
// and the returns printed are marked once the job reached the printer whole.
//
// User-interface thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

class TDotMatrixDlg;
class TGenericPrinter;
struct RoleColumns;

struct DotMatrixFormsWalk {
  TGenericPrinter &printer; // its job open
  platform::TDataSet &returns;
  const RoleColumns &roles;
  std::function<bool()> matches; // may be empty: every return
  std::function<void(bool printing)> setWindowPrinting; // may be empty
  std::function<std::string()> statusText; // shown as each return prints
  std::function<void()> printOne;          // the current return's form
  std::function<void(std::string_view line)> warning; // may be empty
};

// Prints the forms (WalkPrintableReturns picks the returns), then
// "Total forms printed: <n>" in the dialog. A cancel or a failure drops
// the job and passes on; nothing is marked then.
void PrintDotMatrixForms(TDotMatrixDlg &dialog, const DotMatrixFormsWalk &walk);

} // namespace formkit
