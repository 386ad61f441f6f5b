// The print-and-mail file of a form window: the returns of one client and
// one form that are neither void nor printed, for an outside mailing
// service. Comma text (datamodel/comma_text.h), lines ended by CR LF.
//
//   header (optional)  "FormType", "FilerName1", "FilerName2",
//                      "FilerStreet1", "FilerStreet2", "FilerForeign",
//                      "FilerStreet3", "FilerCity", "FilerState",
//                      "FilerZip", "FilerZipExt", "FilerTelephone",
//                      "FilerTaxpayerID", the form's own filer columns
//                      ("PayerRTN" for 1099-INT; "PSEStatus", "EPFStatus"
//                      for 1099-K; "TaxYear" for 1098-F), then the
//                      window's column names
//   per return         the form name, the filer's values
//                      (PrintAndMailFilerValues), the window's columns:
//
//   column type                   value
//   string                        trimmed, upper-cased
//   small integer, integer, word  decimal integer
//   Boolean                       "X" or empty
//   float                         shortest general decimal text; "0.00"
//                                 when unreadable
//   currency                      "1,234.50" (thousands separators, two
//                                 decimals), empty for 0 while zero amounts
//                                 are suppressed (PrefSuppressZero) unless
//                                 the return is a CORR (G) correction
//                                 (PrintCorrected); "0.00" when unreadable
//   date, date-time               "mm/dd/yyyy" when not 0, else empty
//   any other type, unknown name  "?"
//
// The 1095 variant (WritePrintAndMailFileACA): header "FormType" and the
// column names; per return, for 1095-B a line of the return's own
// columns, then for both forms one line per covered individual (detail
// row) with the same columns read from the detail row, its float and
// currency columns written as "?".
//
// The file is named after the type-of-return code: code zero-filled to 3 +
// "_" + PrintMailFilePrefix + ".txt", in the PMAIL folder.
//
// User-interface thread (the data sets'); the functions keep no state.
#pragma once

// It declares platform::TDataSet and platform::ui::Dialogs as well.
#include "formkit/description/form_description.h"
#include "formkit/files/form_text_file.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace datamodel {
struct ProgramValues;
} // namespace datamodel
namespace platform {
class TField;
} // namespace platform

namespace formkit {

// The filer columns of every header line, before the form's own.
std::span<const std::string_view> PrintAndMailFilerColumns();

// The header line's values: "FormType", the filer columns and the headers
// of the form's client columns (`form`), then `columns`.
std::vector<std::string> PrintAndMailHeader(const PrintAndMailChoices& form, std::span<const std::string> columns);

// The filer's values that follow the form name on every line, from the
// current row of `client` (the Client table): names and streets
// upper-cased, "X" for a foreign filer, the place upper-cased,
// `telephone`, the TIN formatted (without dashes when `suppressDashes`),
// then the values of the form's client columns (`form`). A column the
// client table lacks gives an empty value.
std::vector<std::string> PrintAndMailFilerValues(const platform::TDataSet& client, const PrintAndMailChoices& form,
                                                 std::string_view telephone, bool suppressDashes);

// The print-and-mail value of `field` on its data set's current row (see
// the top of the file); `program` gives PrefSuppressZero and
// PrintCorrected. Never raises for a value that cannot be read.
std::string PrintAndMailValueText(const platform::TField& field, const datamodel::ProgramValues& program);

// The name of a form's print-and-mail file: `returnTypeCode` zero-filled
// to 3 + "_" + PrintMailFilePrefix + ".txt".
std::string PrintAndMailFileName(const datamodel::ProgramValues& program, std::string_view returnTypeCode);

// What a print-and-mail run writes.
struct PrintAndMailRequest {
    std::string FileName;
    bool WithHeader = true;
    std::vector<std::string> Columns;
    std::string FormName;
    // The form's choices (its description's printAndMail).
    PrintAndMailChoices Form = {};
    // The values after the form name (PrintAndMailFilerValues); not used by
    // the 1095 variant.
    std::vector<std::string> FilerValues;
    // The form's columns by role: a return whose void or printed role is
    // set is left out (a role the form lacks leaves nobody out).
    RoleColumns Roles;
    // The value of a column its data set lacks (a window's calculated
    // column: a formatted SSN, a sponsor's name) on the current row of
    // `rows`; empty: such a column writes "?".
    std::function<std::string(const platform::TDataSet& rows, std::string_view column)> Calculated = {};
};

// Writes the print-and-mail file of `returns` (an open data set) as
// `request` asks (form_text_file.h: the old file stays after a cancel or a
// write failure, which shows "Unable to write record. Disk may be full" and
// raises the silent platform::EAbort). Void and printed returns (by the
// request's Roles) are left out and counted as excluded.
FormFileTotals WritePrintAndMailFile(platform::TDataSet& returns, const PrintAndMailRequest& request,
                                     const datamodel::ProgramValues& program, platform::ui::Dialogs& dialogs,
                                     const FormFileStep& step = {});

// The 1095 variant: `details` shows every covered individual of every
// return (detached from its master); a detail row belongs to the return
// with the same "RGuid". Detail rows of one return are written in the
// order `details` shows them.
FormFileTotals WritePrintAndMailFileACA(platform::TDataSet& returns, platform::TDataSet& details,
                                        const PrintAndMailRequest& request, const datamodel::ProgramValues& program,
                                        platform::ui::Dialogs& dialogs, const FormFileStep& step = {});

} // namespace formkit
