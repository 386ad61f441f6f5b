// The return export's file (see return_export_file.h).
#include "formkit/files/return_export_file.h"

#include "clients/client_export_file.h"
#include "datamodel/comma_text.h"
#include "formkit/files/form_text_file.h"
#include "formkit/files/return_export_line.h"
#include "formkit/description/role_fields.h"
#include "platform/dataset/boolean_field.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"

#include <typeinfo>

namespace formkit {
namespace {

// Writes the chosen fields of a data set's rows as comma text, followed by the client id and form
// name on every line. WriteReturnExport passes WriteLines to WriteFormTextFile, which supplies the
// writer and the totals, and converts the resulting totals for the caller. Void rows are counted
// but left out unless the request includes them.
constexpr std::string_view kClientIdColumn = "ClientID";
constexpr std::string_view kFormIdColumn = "FormID";

ReturnExportTotals ExportTotals(const FormFileTotals& totals) {
    return ReturnExportTotals{totals.Processed, totals.Excluded, totals.Cancelled};
}

void WriteLines(platform::TDataSet& returns, const ReturnExportRequest& request, const ReturnExportStep& step,
                clients::ExportFileWriter& file, FormFileTotals& totals) {
    datamodel::CommaTextLine line;
    if (request.IncludeHeader) {
        for (const std::string& name : request.Fields) line.Add(name);
        line.Add(kClientIdColumn);
        line.Add(kFormIdColumn);
        file.WriteLine(line.Text());
    }
    // Same order as the two names that end the header. The views point into the request, which
    // must outlive `values`.
    const std::string_view trailing[] = {request.ClientId, request.FormName};
    ReturnExportLine values(returns, request.Fields, trailing, request.HideZeroAmounts);
    // Null when no such column is found; then no row is treated as void.
    const platform::TField* voidField = FindRoleField(returns, request.VoidColumn);
    // A flag field reads false when null: one read answers both questions.
    const bool voidIsFlag = voidField != nullptr && typeid(*voidField) == typeid(platform::TBooleanField);

    for (returns.First(); !returns.Eof(); returns.Next()) {
        // Asked before the row is counted, so the step sees only finished rows.
        if (step && !step(ExportTotals(totals))) {
            totals.Cancelled = true;
            return;
        }
        // Any column that is not a plain flag field is tested for null before it is read as
        // Boolean; a null there means not void, and the row is exported.
        if (!request.IncludeVoids && voidField != nullptr && (voidIsFlag || !voidField->IsNull()) &&
            voidField->AsBoolean()) {
            ++totals.Excluded;
            continue;
        }
        ++totals.Processed;
        file.WriteLine(values.Build());
    }
}

} // namespace

ReturnExportTotals WriteReturnExport(platform::TDataSet& returns, const ReturnExportRequest& request,
                                     platform::ui::Dialogs& dialogs, const ReturnExportStep& step) {
    return ExportTotals(WriteFormTextFile(returns, request.FileName, dialogs,
                                          [&](clients::ExportFileWriter& file, FormFileTotals& totals) {
                                              WriteLines(returns, request, step, file, totals);
                                          }));
}

} // namespace formkit
