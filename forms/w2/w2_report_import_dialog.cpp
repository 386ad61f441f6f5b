// The EFW2 import options (see w2_report_import_dialog.h).
#include "forms/w2/w2_report_import_dialog.h"

#include <utility>

namespace formkit {

TfmW2REPORT::TfmW2REPORT(ImportDialogServices services, QWidget* parent)
    : TfmRIRIDE(std::move(services), kTexts, parent) {}

} // namespace formkit
