// TfmW2REPORT: "W2REPORT (EFW2) Import Options", the FIRE import options
// dialog (TfmRIRIDE) relabelled for the W-2 window's import of an SSA EFW2
// file: the counts are its RE and RW records, and the box says whether
// wages and withholding are imported too. It behaves as TfmRIRIDE in every
// other way (AskRirideOptions asks it).
//
// The program makes it once at start ("fmW2REPORT") and keeps it. Qt's
// user-interface thread only; the services must outlive the dialog.
#pragma once

#include "formkit/files/riride_import_dialog.h"

namespace formkit {

class TfmW2REPORT final : public TfmRIRIDE {
public:
    static constexpr ElectronicImportTexts kTexts = {
        .ObjectName = kEfw2ImportDialogName,
        .Caption = "W2REPORT (EFW2) Import Options",
        .ARecordsCaption = "Total \"RE\" Records:",
        .BRecordsCaption = "Total \"RW\" Records:",
        .FileCaption = "W2REPORT File Specification:",
        .Explanation = {"General employee information (name, address, SSN, etc.) will be  ",
                        "imported.  Wages and withholding will not be imported unless the",
                        "\"Include wages and withholding\" indicator below is checked."},
        .IncludeCaption = "Include wages and withholding ",
    };

    explicit TfmW2REPORT(ImportDialogServices services, QWidget* parent = nullptr);
};

} // namespace formkit
