// The return export's file (see return_export_file.h).
#include "formkit/return_export_file.h"

#include "clients/client_export_file.h"
#include "datamodel/comma_text.h"
#include "datamodel/message_routines.h"
#include "formkit/data_set_position_keeper.h"
#include "formkit/return_export_values.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/files/file_errors.h"

namespace formkit {
namespace {

constexpr std::string_view kClientIdColumn = "ClientID";
constexpr std::string_view kFormIdColumn = "FormID";
constexpr std::string_view kVoidField = "Void";
constexpr std::string_view kUnknownField = "?";

void WriteLines(platform::TDataSet& returns, const ReturnExportRequest& request, const ReturnExportStep& step,
                clients::ExportFileWriter& file, ReturnExportTotals& totals) {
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
    const platform::TField* voidField = returns.FindField(kVoidField);

    for (returns.First(); !returns.Eof(); returns.Next()) {
        if (step && !step(totals)) {
            totals.Cancelled = true;
            return;
        }
        if (!request.IncludeVoids && voidField != nullptr && !voidField->IsNull() && voidField->AsBoolean()) {
            ++totals.Excluded;
            continue;
        }
        ++totals.Exported;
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
    ReturnExportTotals totals;
    bool writeFailed = false;
    {
        DataSetPositionKeeper keeper(returns);
        clients::ExportFileWriter file(request.FileName);
        try {
            WriteLines(returns, request, step, file, totals);
            if (!totals.Cancelled) file.Commit();
        } catch (const platform::EInOutError& error) {
            if (!file.IsFailureOfThisFile(error)) throw;
            writeFailed = true;
        }
    }
    if (writeFailed) datamodel::ErrorAbort(dialogs, kReturnExportWriteFailed);
    return totals;
}

} // namespace formkit
