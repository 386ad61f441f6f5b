// The client and recipient exports of the client management window: the
// export dialog's set-up and the two handlers that write the files (see
// client_export.h).
#include "clients/client_export.h"

#include "clients/client_export_file.h"
#include "clients/client_export_values.h"
#include "clients/export_options_dialog.h"
#include "clients/export_options_dialog_lists.h"
#include "datamodel/comma_text.h"
#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "platform/files/file_errors.h"

#include <QCheckBox>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <memory>
#include <unordered_map>
#include <utility>

namespace clients {
namespace client_export {
namespace {

constexpr std::string_view kStateCountSql = "SELECT CLIENTID, COUNT(STATEID) AS C FROM CSID GROUP BY CLIENTID";
// Every client's state ids, read once: the client id never becomes part of
// a statement's text, and one pass over CSID serves every client.
constexpr std::string_view kStateIdsSql = "SELECT CLIENTID, STATE, STATEID FROM CSID ORDER BY CLIENTID, STATE";
constexpr std::string_view kRecipientIndex = "RECIPIENT";

// The state ids of the clients, by client id.
class StateIdReader {
public:
    // The largest number of state ids one client has; 0 when none has.
    static int32_t LargestCount() {
        zod::TZODQuery counts;
        counts.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        counts.SetSQL(kStateCountSql);
        counts.Open();
        int32_t largest = 0;
        platform::TField& count = counts.FieldByName("C");
        for (counts.First(); !counts.Eof(); counts.Next()) largest = std::max(largest, count.AsInteger());
        counts.Close();
        return largest;
    }

    // Reads every client's (state, state id) pairs, by state.
    void Read() {
        zod::TZODQuery query;
        query.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        query.SetSQL(kStateIdsSql);
        query.Open();
        platform::TField& clientId = query.FieldByName("CLIENTID");
        platform::TField& state = query.FieldByName("STATE");
        platform::TField& stateId = query.FieldByName("STATEID");
        for (query.First(); !query.Eof(); query.Next()) {
            std::vector<std::string>& values = byClient_[clientId.IsNull() ? std::string() : clientId.AsString()];
            values.push_back(state.IsNull() ? std::string() : state.AsString());
            values.push_back(stateId.IsNull() ? std::string() : stateId.AsString());
        }
        query.Close();
    }

    // Adds the (state, state id) pairs of `clientId`, by state, to `line`,
    // then empty pairs up to `pairs`.
    void AddStateIds(const std::string& clientId, int32_t pairs, datamodel::CommaTextLine& line) const {
        size_t added = 0;
        if (const auto found = byClient_.find(clientId); found != byClient_.end()) {
            for (const std::string& value : found->second) line.Add(value);
            added = found->second.size() / 2;
        }
        for (; added < static_cast<size_t>(pairs); ++added) {
            line.Add({});
            line.Add({});
        }
    }

private:
    std::unordered_map<std::string, std::vector<std::string>> byClient_;
};

// The header line: the field names, then "ST1", "ID1", ... up to `pairs`.
std::string HeaderLine(const std::vector<std::string>& fields, int32_t pairs) {
    datamodel::CommaTextLine line;
    for (const std::string& name : fields) line.Add(name);
    for (int32_t pair = 1; pair <= pairs; ++pair) {
        line.Add("ST" + std::to_string(pair));
        line.Add("ID" + std::to_string(pair));
    }
    return std::string(line.Text());
}

// The values of `fields` of the current row of `table`.
void AddValues(const platform::TDataSet& table, const std::vector<platform::TField*>& fields,
               const std::vector<std::string>& names, ExportValueKinds kinds, datamodel::CommaTextLine& line) {
    for (size_t i = 0; i < fields.size(); ++i)
        line.Add(fields[i] != nullptr ? ExportValueText(*fields[i], kinds) : ExportValueText(table, names[i], kinds));
}

// The field objects of `names` in `table`; null for a name it lacks.
std::vector<platform::TField*> FieldsOf(const platform::TDataSet& table, const std::vector<std::string>& names) {
    std::vector<platform::TField*> fields;
    fields.reserve(names.size());
    for (const std::string& name : names) fields.push_back(table.FindField(name));
    return fields;
}

// Runs `write` over the file: a failed write or commit shows "Unable to
// write record. Disk may be full." and raises the silent abort; the file's
// old contents stay in either case.
template <typename Write>
void WriteExportFile(platform::ui::Dialogs& dialogs, const std::string& fileName, Write&& write) {
    ExportFileWriter file(fileName);
    try {
        write(file);
        file.Commit();
    } catch (const platform::EInOutError& error) {
        if (!file.IsFailureOfThisFile(error)) throw;
        datamodel::ErrorAbort(dialogs, kExportWriteFailed);
    }
}

// The dialog of one export, set up with its defaults and its stored lists.
std::unique_ptr<TfmExportOptions> MakeDialog(const ClientExportServices& services, std::string_view title,
                                             std::string_view fileName, std::string_view listName,
                                             const ExportFieldLists& defaults, ExportHandler handler) {
    auto dialog = std::make_unique<TfmExportOptions>(
        ExportOptionsServices{services.Dialogs, services.MainWindow, services.Program, services.ShowHelp},
        services.Parent);
    if (services.Parent != nullptr) dialog->setWindowIcon(services.Parent->windowIcon());
    dialog->SetTitle(title);
    dialog->SetFileName(fileName);
    dialog->IncludeVoids().setEnabled(false);
    dialog->IncludeHeader().setChecked(true);
    dialog->SetOnExport(std::move(handler));
    dialog->SetAvailableItems(defaults.Available);
    dialog->SetSelectedItems(defaults.Selected);
    dialog->SaveDefaultLists();
    LoadExportFieldLists(services.Settings, listName, *dialog);
    return dialog;
}

} // namespace
} // namespace client_export

void ExportClients(const ClientExportServices& services) {
    if (!services.ClientTable.Active()) return;
    const ExportFieldLists defaults =
        ExportFieldsByTag(services.ClientTable, ClientExportSelectedTags(), ClientExportAvailableTags());
    std::unique_ptr<TfmExportOptions> dialog = client_export::MakeDialog(
        services, kClientExportTitle, kClientExportFileName, kClientExportListName, defaults,
        [&services](TfmExportOptions& shown, const std::string& fileName, bool includeHeader,
                    const std::vector<std::string>& fields) {
            WriteClientExport(services, shown, fileName, includeHeader, fields);
        });
    dialog->ShowModal();
}

void ExportRecipients(const ClientExportServices& services) {
    if (!services.RecipientTable.Active()) services.RecipientTable.Open();
    const ExportFieldLists defaults =
        ExportFieldsByTag(services.RecipientTable, RecipientExportSelectedTags(), RecipientExportAvailableTags());
    std::unique_ptr<TfmExportOptions> dialog = client_export::MakeDialog(
        services, kRecipientExportTitle, kRecipientExportFileName, kRecipientExportListName, defaults,
        [&services](TfmExportOptions& shown, const std::string& fileName, bool includeHeader,
                    const std::vector<std::string>& fields) {
            WriteRecipientExport(services, shown, fileName, includeHeader, fields);
        });
    dialog->ShowModal();
}

void WriteClientExport(const ClientExportServices& services, TfmExportOptions& dialog, const std::string& fileName,
                       bool includeHeader, const std::vector<std::string>& fields) {
    zod::TZODTable& table = services.ClientTable;
    if (!table.Active()) return;
    StoreExportFieldLists(services.Settings, kClientExportListName, dialog);

    const int32_t largest = client_export::StateIdReader::LargestCount();
    const bool appendStateIds = largest > 0 && datamodel::AskYesNo(services.Dialogs, kAppendStateIdsQuestion);
    const int32_t pairs = appendStateIds ? largest : 0;
    client_export::StateIdReader stateIds;
    if (appendStateIds) stateIds.Read();

    platform::TBookmark bookmark = table.GetBookmark();
    table.DisableControls();
    const auto restore = [&table, &bookmark] {
        if (!bookmark.empty() && table.Active() && table.BookmarkValid(bookmark)) table.GotoBookmark(bookmark);
        table.EnableControls();
    };
    try {
        table.Refresh();
        client_export::WriteExportFile(services.Dialogs, fileName, [&](ExportFileWriter& file) {
            if (includeHeader) file.WriteLine(client_export::HeaderLine(fields, pairs));
            const std::vector<platform::TField*> columns = client_export::FieldsOf(table, fields);
            platform::TField* id = table.FindField("Id");
            datamodel::CommaTextLine line;
            for (table.First(); !table.Eof(); table.Next()) {
                line.Clear();
                client_export::AddValues(table, columns, fields, ExportValueKinds::Client, line);
                if (appendStateIds) stateIds.AddStateIds(id != nullptr ? id->AsString() : std::string(), pairs, line);
                file.WriteLine(line.Text());
            }
        });
    } catch (...) {
        try {
            restore();
        } catch (const std::exception&) {
            // The export's own failure is the one to report.
        }
        throw;
    }
    restore();
}

void WriteRecipientExport(const ClientExportServices& services, TfmExportOptions& dialog,
                          const std::string& fileName, bool includeHeader, const std::vector<std::string>& fields) {
    zod::TZODTable& table = services.RecipientTable;
    table.Close();
    table.SetIndexName(client_export::kRecipientIndex);
    table.Open();
    StoreExportFieldLists(services.Settings, kRecipientExportListName, dialog);

    client_export::WriteExportFile(services.Dialogs, fileName, [&](ExportFileWriter& file) {
        if (includeHeader) file.WriteLine(client_export::HeaderLine(fields, 0));
        const std::vector<platform::TField*> columns = client_export::FieldsOf(table, fields);
        datamodel::CommaTextLine line;
        for (table.First(); !table.Eof(); table.Next()) {
            line.Clear();
            client_export::AddValues(table, columns, fields, ExportValueKinds::Recipient, line);
            file.WriteLine(line.Text());
        }
    });
}

} // namespace clients
