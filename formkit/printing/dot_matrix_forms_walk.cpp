// The walk of a dot-matrix job's forms (dot_matrix_forms_walk.h).
#include "formkit/printing/dot_matrix_forms_walk.h"

#include "formkit/printing/dot_matrix_job.h"
#include "formkit/printing/dot_matrix_print_dialog.h"
#include "formkit/printing/generic_printer.h"
#include "formkit/printing/raw_print_job_parts.h"
#include "platform/dataset/data_set.h"

#include <QApplication>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <vector>

namespace formkit {

void PrintDotMatrixForms(TDotMatrixDlg &dialog,
                         const DotMatrixFormsWalk &walk) {
  TGenericPrinter &printer = walk.printer;
  platform::TDataSet &returns = walk.returns;
  int32_t slot = 0;
  int32_t count = 0;
  // The returns printed, marked once the job reached the printer whole.
  std::vector<platform::TBookmark> printedReturns;
  std::exception_ptr failure;
  {
    RawJobBusy busy(dialog, walk.setWindowPrinting);
    ReturnControlsOff controls(returns);
    try {
      WalkPrintableReturns(dialog, returns, walk.roles, walk.matches, [&] {
        dialog.SetStatusText(walk.statusText());
        walk.printOne();
        slot = (slot + 1) % std::max(1, printer.FormsPerPage);
        ++count;
        if (dialog.MarkPrintedChecked())
          printedReturns.push_back(returns.GetBookmark());
      });
      QApplication::beep();
      dialog.SetStatusText(std::string(kDotTotalPrinted) +
                           std::to_string(count));
    } catch (...) {
      failure = std::current_exception();
    }
    // The rest of the last sheet; then the job ends, or is dropped
    // after a cancel or error.
    try {
      if (failure == nullptr) {
        const int32_t forms = std::max(1, printer.FormsPerPage);
        printer.SkipLines(((forms - slot) % forms) * printer.LinesPerPage);
      }
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure != nullptr)
      printer.AbortJob();
  }
  if (failure != nullptr)
    std::rethrow_exception(failure);
  printer.EndJob();
  MarkPrintedReturns(returns, printedReturns, walk.roles.printed, walk.warning);
}

} // namespace formkit
