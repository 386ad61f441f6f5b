// The import of another client's returns (see other_client_import.h): the
// client choice, the checks and the confirmation, and the copy in one
// transaction.
#include "formkit/files/other_client_import.h"

#include "clients/roll_forward/roll_forward_avi.h"
#include "clients/roll_forward/roll_forward_avi_job.h"
#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/files/detail_rows.h"
#include "formkit/description/form_description.h"
#include "formkit/window/form_host.h"
#include "formkit/window/form_passwords.h"
#include "formkit/files/import_run.h"
#include "formkit/files/import_value_check.h"
#include "formkit/description/return_field_copy.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/wait_cursor.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"

#include <array>
#include <map>
#include <utility>

namespace formkit {
namespace {

// Copies another client's non-void returns into the window's table. OtherClientChoice offers the
// other clients; the row it stands on supplies the source id, password and detail tables.
// ImportOtherClientReturns then checks the password, opens and counts the source through a filter,
// and asks for confirmation, all before anything is written. ImportCopyRows does the writing
// inside one ImportRun: returns first, because posting them builds the map of old to new GUIDs by
// which the detail rows find their masters, then the details, then the commit.
constexpr std::string_view kClientTableName = "Client";
constexpr std::string_view kClientIndexName = "CLIENT";
constexpr int32_t kImportReturnCountInterval = 100;

// Never carried by an import: the record number is the target's own, and
// the GUID is new (a detail row's RGuid is its master's new one).
constexpr std::array<std::string_view, 2> kImportSkippedFields = {"Counter", "RGuid"};

std::vector<platform::ui::TDataSetColumn> ClientChoiceColumns() {
    return {{"Id", 12, "Client ID", false}, {"Name1", 32, "Name", false},   {"TIN", 9, "Taxpayer ID", false},
            {"TINType", 4, "TIN", false},   {"TaxYear", 5, "Year", false}, {"CorrectedReturns", 5, "Corrected", true}};
}

// A column the table lacks reads as empty text instead of raising, so callers can ask for columns
// that not every form has.
std::string ImportFieldText(const platform::TDataSet& dataSet, std::string_view name) {
    const platform::TField* field = dataSet.FindField(name);
    return field != nullptr ? field->AsString() : std::string();
}

// A missing or null column reads as false, so a return whose void flag was never filled in counts
// as not void and is imported.
bool ImportFieldFlag(const platform::TDataSet& dataSet, std::string_view name) {
    const platform::TField* field = dataSet.FindField(name);
    return field != nullptr && !field->IsNull() && field->AsBoolean();
}

// Rows of `table` as its filter shows them.
int32_t ImportCountRows(zod::TZODTable& table) {
    int32_t count = 0;
    // Walking the table counts just the rows the filter accepts, so the number agrees with what
    // the copy loop will visit.
    for (table.First(); !table.Eof(); table.Next()) ++count;
    table.First();
    return count;
}

// Detail rows linked by the returns' GUID, for a caller that names the
// detail tables of a window without a detail block.
constexpr DetailBlock kLinkedByGuid{.link = "RGuid", .masterKey = "RGuid"};

// Copies the detail rows of the copied masters (old RGuid -> new RGuid);
// a row whose master was not copied, or that the target refuses, is left
// out. Answers the rows copied.
int32_t ImportDetailRows(const DetailBlock& detail, const ImportDetailTables& tables,
                         const std::map<std::string, std::string>& guids) {
    const std::string database(datamodel::kCurrentYearDatabaseName);
    // Source and target are both in the current-year database, the one whose transaction ImportRun
    // holds, so a rollback takes the detail rows back together with their returns.
    return CopyDetailRows(detail, {database, tables.Source, database, tables.Target, kImportSkippedFields}, guids);
}

// Steps 6-10: the copy in one transaction, and the window put back on
// every way out.
OtherClientImportResult ImportCopyRows(TTaxChild& window, zod::TZODTable& source,
                                       const std::optional<ImportDetailTables>& details,
                                       clients::ProgressJob* job) {
    platform::TDataSet& returns = window.GetDataSet();
    OtherClientImportResult result;
    std::map<std::string, std::string> guids;
    // 6.
    source.First();
    {
        // The inner block ends the run, and so puts the window back, before the source is closed
        // and the progress job finished.
        ImportRun run(window);
        // 7.
        for (; !source.Eof(); source.Next()) {
            if (job != nullptr) {
                // Stands outside the row's try block, so a cancel is not counted as a refused row:
                // it leaves the ImportRun scope without a commit and every row posted so far is
                // rolled back.
                if (!job->NextRecord()) throw platform::EAbort();
                job->Step(ImportFieldText(source, "Name1"));
            }
            try {
                returns.Insert();
                CopyReturnFields(source, returns, kImportSkippedFields);
                // Set after the field copy, so the row ends up with the window's client whatever
                // Id the copy brought along.
                returns.FieldByName("Id").SetAsString(window.Fields().ClientId);
                const std::string guid = TTaxChild::NewRecordGuid();
                if (platform::TField* field = returns.FindField("RGuid")) field->SetAsString(guid);
                // Runs after all fields are set and before the post. No tax year is passed, so the
                // default of 0 checks the boxes of any year.
                CheckImportedValues(window.Description(), returns,
                                    "Return ID # " + ImportFieldText(source, "Counter") + " of client " +
                                        ImportFieldText(source, "Id"));
                returns.Post();
                ++result.Imported;
                // Recorded only once the post succeeded, so the details of an excluded return find
                // no master in the map and stay behind. For example, a posted return with old GUID
                // A and new GUID B adds A -> B, and a detail row under A is written under B. A
                // return without a GUID has nothing for details to link to and is not recorded.
                const std::string original = ImportFieldText(source, "RGuid");
                if (!original.empty()) guids[original] = guid;
                window.ShowReturnCountEvery(kImportReturnCountInterval, window.RecordCount());
            } catch (const EImportValueRefused&) {
                // Not a row the table refused: the whole import is.
                throw;
            } catch (const std::exception&) {
                // The refused row may still be pending and must be gone before the next Insert.
                // With five source rows of which the table refuses one, the run ends with Imported
                // 4 and Excluded 1 and still commits.
                ImportCancelQuietly(returns);
                ++result.Excluded;
            }
            if (job != nullptr) {
                job->Window().SetImportedCount(result.Imported);
                job->Window().SetExcludedCount(result.Excluded);
            }
        }
        // 8.
        if (details) {
            const DetailBlock* detail = window.Description().detail;
            // Has to wait for the end of the loop, when the map holds every copied return. An
            // error raised from here also undoes the returns, as the commit comes after it.
            result.DetailsImported = ImportDetailRows(detail != nullptr ? *detail : kLinkedByGuid, *details, guids);
        }
        // 9. (10: leaving the scope otherwise rolls back.)
        run.Commit();
    }
    source.Close();
    if (job != nullptr) job->Finish();
    return result;
}

} // namespace

std::string ClientChoiceCaption(std::string_view formName) {
    return "Select the client whose " + std::string(formName) + "s you want to import";
}

std::string NoReturnsOnFileText(std::string_view formName, std::string_view clientId) {
    return "There aren't any " + std::string(formName) + " returns on file for client \"" + std::string(clientId) +
           "\"";
}

std::string NoNonVoidReturnsText(std::string_view clientId) {
    return "There aren't any non-void returns on file for client \"" + std::string(clientId) + "\"";
}

std::string ImportCountText(std::string_view clientId, int32_t count) {
    // One gives "1 non-void return." and two give "2 non-void returns."; zero does not get here
    // from the import, which stops earlier with its own message.
    return "Client \"" + std::string(clientId) + "\" contains " + std::to_string(count) + " non-void return" +
           (count > 1 ? "s." : ".");
}

std::string ImportProgressCaption(std::string_view clientId) {
    return "Importing " + std::string(clientId) + " Information";
}

std::string DetailTableOf(const FormDescription& form, std::string_view clientId) {
    return DetailTableName(form, clientId);
}

OtherClientChoice::OtherClientChoice(TTaxChild& window) : clients_(std::make_unique<zod::TZODTable>()) {
    platform::ui::Dialogs& dialogs = window.Services().Desktop.dialogs;
    // 1. Every client but the active one.
    const std::string active = window.Services().Program.ActiveClientID;
    clients_->SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    clients_->SetTableName(std::string(kClientTableName));
    clients_->SetReadOnly(true);
    // The id is captured by value because the filter goes on being called while the dialog moves
    // through the table, long after this constructor's locals are gone. The comparison ignores
    // case, so an active client "c001" also hides "C001".
    clients_->SetOnFilterRecord([active](platform::TDataSet& dataSet, bool& accept) {
        accept = !platform::AnsiSameText(ImportFieldText(dataSet, "Id"), active);
    });
    clients_->SetFiltered(true);
    clients_->SetIndexName(kClientIndexName);
    clients_->Open();
    // 2.
    if (clients_->IsEmpty()) {
        // ErrorAbort leaves by an exception, and the destructor does not run for an object whose
        // constructor threw, so the table is closed here first.
        clients_->Close();
        datamodel::ErrorAbort(dialogs, kNoOtherClientsText);
    }
    // The dialog works on the table by reference, so clients_ must exist before it and outlive it.
    dialog_ = std::make_unique<TFetchDialog>(*clients_, ClientChoiceColumns(), std::vector<FetchSearchChoice>{},
                                             dialogs, &window);
    dialog_->SetUpperCaseInput(true);
    dialog_->SetCaption(ClientChoiceCaption(window.FormName()));
}

OtherClientChoice::~OtherClientChoice() {
    // The dialog goes before the table it refers to is closed.
    dialog_.reset();
    try {
        clients_->Close();
    } catch (...) {
        // A read-only cursor has nothing to lose.
    }
}

bool OtherClientChoice::Run(const FetchDialogRun& run) { return RunFetchDialog(*dialog_, run) == QDialog::Accepted; }

std::unique_ptr<OtherClientChoice> OpenOtherClients(TTaxChild& window) {
    return std::make_unique<OtherClientChoice>(window);
}

std::optional<OtherClientImportResult> ImportOtherClientReturns(TTaxChild& window, std::string_view sourceClientId,
                                                                std::string_view password,
                                                                const std::optional<ImportDetailTables>& details) {
    const TaxChildServices& services = window.Services();
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    // May be null for an unknown form type; that is tolerated until the check ahead of Open below,
    // which turns it into the message about no returns on file.
    const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(window.FormType());
    const std::string sourceId(sourceClientId);
    // 2. The source client's password, before anything is read.
    services.MainWindow.CheckFormPassword(window.FormType(), password, sourceId);
    // 1, 3.
    zod::TZODTable source;
    source.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    // One table per form and client: a prefix "X" and client "C002" would name "XC002".
    source.SetTableName((info != nullptr ? std::string(info->TablePrefix) : std::string()) + sourceId);
    source.SetReadOnly(true);
    // Void returns stay behind; a form without a void role has none.
    const std::string voidColumn(window.Description().roles.voided);
    // The same filter serves the count and the copy, so the number the user confirms covers the
    // same kind of rows that are copied. A form without a void column accepts every row.
    source.SetOnFilterRecord([voidColumn](platform::TDataSet& dataSet, bool& accept) {
        accept = voidColumn.empty() || !ImportFieldFlag(dataSet, voidColumn);
    });
    source.SetFiltered(true);
    int32_t count = 0;
    {
        // The wait cursor covers opening and counting and is gone again before the confirmation is
        // shown.
        WaitCursor wait;
        try {
            // Thrown inside the try so that a form without a table prefix ends in the same message
            // as a table that cannot be opened. The window's index name is used so that the
            // returns are copied in the order the window shows them.
            if (info == nullptr || info->TablePrefix.empty()) throw platform::Exception("no return table");
            source.SetIndexName(window.ReturnTable().GetIndexName());
            source.Open();
        } catch (const std::exception&) {
            datamodel::ErrorAbort(dialogs, NoReturnsOnFileText(window.FormName(), sourceId));
        }
        count = ImportCountRows(source);
    }
    // The table exists but the filter left nothing, hence a different message from the one for a
    // table that failed to open.
    if (count == 0) {
        source.Close();
        datamodel::ErrorAbort(dialogs, NoNonVoidReturnsText(sourceId));
    }
    // 4.
    if (datamodel::ConfirmImport(dialogs, ImportCountText(sourceId, count)) != datamodel::IDYES) {
        source.Close();
        return std::nullopt;
    }
    // 5.
    std::optional<clients::ProgressJob> job;
    // Without a progress window the job stays empty and ImportCopyRows gets a null pointer, which
    // it tests before each use. The job is declared here so that it outlives the ImportRun inside
    // that function.
    if (clients::TRollForwardAvi* progress = ImportProgressWindow(window))
        job.emplace(*progress, clients::RollForwardKind::Import, ImportProgressCaption(sourceId), count);
    services.MainWindow.AnnounceLongOperation(
        kImportingAnnouncement, window.FormName() + " returns from client \"" + sourceId + "\"",
        kImportAnnounceThreshold, count);
    // 6-10.
    return ImportCopyRows(window, source, details, job ? &*job : nullptr);
}

std::optional<OtherClientImportResult> ImportOtherClientReturns(TTaxChild& window, const OtherClientChoice& choice) {
    const zod::TZODTable& clients = choice.Clients();
    const std::string sourceId = ImportFieldText(clients, "Id");
    // An empty column name means the form has no password column, and a blank password is passed
    // on.
    const std::string_view column = FormPasswordColumn(window.FormType());
    const std::string password = column.empty() ? std::string() : ImportFieldText(clients, column);
    std::optional<ImportDetailTables> details;
    // Both names come from the same detail block and differ only in the client id, the chosen
    // client's for the source and the window's for the target. A form without detail rows gives an
    // empty name, and the details stay unset.
    if (const std::string table = DetailTableOf(window.Description(), sourceId); !table.empty())
        details = ImportDetailTables{table, DetailTableOf(window.Description(), window.Fields().ClientId)};
    return ImportOtherClientReturns(window, sourceId, password, details);
}

std::optional<OtherClientImportResult> ImportFromOtherClient(TTaxChild& window, const FetchDialogRun& run) {
    // Held until the import returns, because the source id, the password and the detail table name
    // are read from the client row its table stands on.
    const std::unique_ptr<OtherClientChoice> choice = OpenOtherClients(window);
    if (!choice->Run(run)) return std::nullopt;
    return ImportOtherClientReturns(window, *choice);
}

} // namespace formkit
