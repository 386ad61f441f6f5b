// The return export's file (see return_export_file.h).
#include "formkit/return_export_file.h"

#include "clients/client_export_file.h"
#include "datamodel/comma_text.h"
#include "formkit/form_text_file.h"
#include "formkit/return_export_values.h"
#include "formkit/role_fields.h"
#include "platform/dataset/boolean_field.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"

#include <typeinfo>

namespace formkit {
namespace {

constexpr std::string_view kClientIdColumn = "ClientID";
constexpr std::string_view kFormIdColumn = "FormID";
constexpr std::string_view kUnknownField = "?";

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
    std::vector<const platform::TField*> columns;
    columns.reserve(request.Fields.size());
    for (const std::string& name : request.Fields) columns.push_back(returns.FindField(name));
    const platform::TField* voidField = FindRoleField(returns, request.VoidColumn);
    // A flag field reads false when null: one read answers both questions.
    const bool voidIsFlag = voidField != nullptr && typeid(*voidField) == typeid(platform::TBooleanField);

    for (returns.First(); !returns.Eof(); returns.Next()) {
        if (step && !step(ExportTotals(totals))) {
            totals.Cancelled = true;
            return;
        }
        if (!request.IncludeVoids && voidField != nullptr && (voidIsFlag || !voidField->IsNull()) &&
            voidField->AsBoolean()) {
            ++totals.Excluded;
            continue;
        }
        ++totals.Processed;
        line.Clear();
        for (const platform::TField* column : columns)
            line.Add(column != nullptr ? ReturnExportValueText(*column, request.HideZeroAmounts)
                                       : std::string(kUnknownField));
        line.Add(request.ClientId);
        line.Add(request.FormName);
        file.WriteLine(line.Text());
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
