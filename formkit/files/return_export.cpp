// File > Export of a form window (see return_export.h).
#include "formkit/files/return_export.h"

#include "clients/export_options_dialog.h"
#include "clients/export_options_dialog_lists.h"
#include "clients/roll_forward/roll_forward_avi.h"
#include "clients/roll_forward/roll_forward_avi_job.h"
#include "formkit/description/form_description.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "quillory/tax_year.h"

#include <QCheckBox>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace formkit {
namespace {

// Runs the export of a form window from dialog to finished file. ExportRecords fills the options
// dialog with lists derived from the form description and the data set's fields, then lays the
// stored lists of the last export over them. When the user begins, the dialog calls back into
// ExportRecordsProc, which stores the lists, turns the dialog's choices into a request and writes
// the file under a progress window. The same default lists also serve the print-and-mail file when
// its form names no columns.
constexpr std::string_view kFileNameSeparator = " ";
constexpr std::string_view kFileNamePrefix = quillory::kJoined<quillory::kYearDatabaseAlias, kFileNameSeparator>;
constexpr std::string_view kProgressCaption = "Exporting...";
// The order here is the order in which these columns are selected by default.
constexpr std::string_view kRecipientColumns[] = {"TIN", "Name1", "Name2", "Street", "Street2", "City", "State", "Zip"};

// Compares without regard to case, so "tin" and "TIN" count as the same column.
bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(),
                       [name](const std::string& held) { return platform::AnsiSameText(held, name); });
}

// Skips names the data set lacks and names already held. It adds the field's own spelling rather
// than the one asked for: "tin" enters the list as "TIN" when the field is so named.
void AddIfField(const platform::TDataSet& returns, std::string_view name, std::vector<std::string>& names) {
    if (const platform::TField* field = returns.FindField(name); field != nullptr && !Contains(names, name))
        names.push_back(field->FieldName());
}

} // namespace

ReturnExportLists ReturnExportDefaultLists(const platform::TDataSet& returns, const FormDescription& form) {
    ReturnExportLists lists;
    // A form with its own selection ends here. A field found in neither of the form's two lists is
    // then not offered at all, unlike below, where all remaining fields become available.
    if (!form.files.exportSelected.empty()) {
        for (const std::string_view name : form.files.exportSelected) AddIfField(returns, name, lists.Selected);
        for (int i = 0; i < returns.FieldCount(); ++i) {
            const std::string& name = returns.Fields()[i].FieldName();
            const bool offered = std::find(form.files.exportAvailable.begin(), form.files.exportAvailable.end(),
                                           name) != form.files.exportAvailable.end();
            if (offered && !Contains(lists.Selected, name)) lists.Available.push_back(name);
        }
        return lists;
    }
    // Sorts a copy, since the form description is constant. The stable sort keeps the
    // description's order for equal numbers: A3, B1, C1 becomes B1, C1, A3.
    std::vector<ImportColumn> columns(form.files.importColumns.begin(), form.files.importColumns.end());
    std::stable_sort(columns.begin(), columns.end(),
                     [](const ImportColumn& a, const ImportColumn& b) { return a.column < b.column; });
    for (const ImportColumn& column : columns) AddIfField(returns, column.field, lists.Selected);
    // Tests the result rather than the form's list, so the fallback also applies when the form has
    // import columns but the data set holds none of them.
    if (lists.Selected.empty()) {
        for (std::string_view name : kRecipientColumns) AddIfField(returns, name, lists.Selected);
        for (std::string_view name : form.totals.summedAmounts) AddIfField(returns, name, lists.Selected);
    }
    for (int i = 0; i < returns.FieldCount(); ++i) {
        const std::string& name = returns.Fields()[i].FieldName();
        if (!Contains(lists.Selected, name)) lists.Available.push_back(name);
    }
    return lists;
}

// The fallback takes the form's default selection, not the lists the user last stored, so a change
// in the export dialog does not alter the mailing columns.
std::vector<std::string> PrintAndMailColumnsOf(const platform::TDataSet& returns, const FormDescription& form) {
    if (form.files.printAndMailColumns.empty()) return ReturnExportDefaultLists(returns, form).Selected;
    std::vector<std::string> columns;
    for (const std::string_view name : form.files.printAndMailColumns) AddIfField(returns, name, columns);
    return columns;
}

// The prefix already ends in a space: client "C1" and form "1099-NEC" give "RA2024 C1 1099-NEC".
// No extension is added.
std::string ReturnExportFileName(std::string_view clientId, std::string_view formName) {
    std::string name(kFileNamePrefix);
    name.append(clientId).append(" ").append(formName);
    return name;
}

void ExportRecords(const ReturnExportServices& services) {
    if (!services.Returns.Active()) return;
    auto dialog = std::make_unique<clients::TfmExportOptions>(
        clients::ExportOptionsServices{services.Dialogs, services.MainWindow, services.Program, services.ShowHelp},
        services.Parent);
    if (services.Parent != nullptr) dialog->setWindowIcon(services.Parent->windowIcon());
    dialog->SetTitle(services.Caption);
    dialog->SetFileName(ReturnExportFileName(services.ClientId, services.FormName));
    dialog->SetAvailableItems({});
    dialog->SetSelectedItems({});
    dialog->IncludeVoids().setEnabled(true);
    dialog->IncludeHeader().setChecked(true);
    // The handler holds a reference to `services` and runs while the dialog is shown, which is why
    // the services must outlive this call.
    dialog->SetOnExport([&services](clients::TfmExportOptions& shown, const std::string& fileName,
                                    bool includeHeader, const std::vector<std::string>& fields) {
        ExportRecordsProc(services, shown, fileName, includeHeader, fields);
    });
    const ReturnExportLists defaults = ReturnExportDefaultLists(services.Returns, services.Form);
    dialog->SetAvailableItems(defaults.Available);
    dialog->SetSelectedItems(defaults.Selected);
    // Must come after the form's lists are set and before the stored ones are loaded; otherwise
    // the last export's lists would be saved as the defaults.
    dialog->SaveDefaultLists();
    clients::LoadExportFieldLists(services.Settings, services.FormName, *dialog);
    // The dialog is destroyed when this function returns, so a Show function must not keep the
    // reference.
    if (services.Show)
        services.Show(*dialog);
    else
        dialog->ShowModal();
}

void ExportRecordsProc(const ReturnExportServices& services, clients::TfmExportOptions& dialog,
                       const std::string& fileName, bool includeHeader, const std::vector<std::string>& fields) {
    if (!services.Returns.Active()) return;
    // Done before the file is written, so the user's choice of fields is kept even when the run is
    // cancelled or fails.
    clients::StoreExportFieldLists(services.Settings, services.FormName, dialog);

    ReturnExportRequest request;
    request.FileName = fileName;
    request.IncludeHeader = includeHeader;
    request.Fields = fields;
    request.IncludeVoids = dialog.GetIncludeVoids();
    request.VoidColumn = std::string(services.Form.roles.voided);
    request.HideZeroAmounts = dialog.GetHideZeroAmounts();
    request.ClientId = services.ClientId;
    request.FormName = services.FormName;

    // Declared before the job, which refers to it, so that it is destroyed after the job.
    clients::TRollForwardAvi progress(services.Dialogs, services.Parent);
    clients::ProgressJob job(progress, clients::RollForwardKind::Export, kProgressCaption,
                             services.Returns.RecordCount());
    const ReturnExportTotals totals =
        WriteReturnExport(services.Returns, request, services.Dialogs, [&job](const ReturnExportTotals& sofar) {
            // Asked first, so a cancelled run stops without touching the counts. Exported and
            // excluded rows both advance the bar, as its total is the record count: 40 exported
            // and 2 excluded make 42 parts.
            if (!job.NextRecord()) return false;
            job.Window().SetImportedCount(sofar.Exported);
            job.Window().SetExcludedCount(sofar.Excluded);
            job.Window().SetPartsComplete(sofar.Exported + sofar.Excluded);
            return true;
        });
    // The step runs before each row and so never shows the last one: with ten rows its final call
    // reports nine. The exact totals are set here, before the job finishes.
    progress.SetImportedCount(totals.Exported);
    progress.SetExcludedCount(totals.Excluded);
    job.Finish();
    // A cancelled run wrote nothing: the dialog must not report a file.
    if (totals.Cancelled) throw platform::EAbort();
}

} // namespace formkit
