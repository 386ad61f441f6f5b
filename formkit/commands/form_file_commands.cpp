// The Backup, Restore and print-and-mail commands of a form window (see
// form_file_commands.h).
#include "formkit/commands/form_file_commands.h"

#include "clients/client_text_import_lines.h"
#include "clients/roll_forward/roll_forward_avi.h"
#include "clients/roll_forward/roll_forward_avi_job.h"
#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/window/detail_grid.h"
#include "formkit/files/detail_rows.h"
#include "formkit/files/form_backup_file.h"
#include "formkit/files/form_backup_restore.h"
#include "formkit/description/form_description.h"
#include "formkit/window/form_host.h"
#include "formkit/window/job_cursor.h"
#include "formkit/window/meter_pace.h"
#include "formkit/files/paced_progress_steps.h"
#include "formkit/files/print_and_mail_file.h"
#include "formkit/files/restore_words.h"
#include "formkit/files/return_export.h"
#include "formkit/window/tax_child.h"
#include "platform/base/format.h"
#include "platform/dataset/field.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/run_aside.h"
#include "quillory/tax_year.h"
#include "shell/warning_log_window.h"

#include <QPushButton>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace formkit {
namespace form_file_commands {
namespace {

// The program's progress window, or one of the command's own when the
// program has none.
class ProgressWindow {
public:
    explicit ProgressWindow(TTaxChild& form) {
        const TaxChildServices& services = form.Services();
        // Without the program's window the command makes its own.
        window_ = OptionalDialog(services.Dialogs.Progress);
        if (window_ == nullptr) {
            own_ = std::make_unique<clients::TRollForwardAvi>(services.Desktop.dialogs, &form);
            window_ = own_.get();
        }
    }
    clients::TRollForwardAvi& Window() const noexcept { return *window_; }

private:
    std::unique_ptr<clients::TRollForwardAvi> own_;
    clients::TRollForwardAvi* window_ = nullptr;
};

// The main window's message timer stopped for a scope.
class MessageTimerPause {
public:
    explicit MessageTimerPause(FormHost& main) : main_(main) { main_.StopMessageTimer(); }
    ~MessageTimerPause() { main_.StartMessageTimer(); }
    MessageTimerPause(const MessageTimerPause&) = delete;
    MessageTimerPause& operator=(const MessageTimerPause&) = delete;

private:
    FormHost& main_;
};

// TruncateTINs set for a print-and-mail run and cleared afterwards.
class TruncatedTins {
public:
    explicit TruncatedTins(TTaxChild& form) : form_(form) { form_.Fields().TruncateTINs = true; }
    ~TruncatedTins() { form_.Fields().TruncateTINs = false; }
    TruncatedTins(const TruncatedTins&) = delete;
    TruncatedTins& operator=(const TruncatedTins&) = delete;

private:
    TTaxChild& form_;
};

// The detail table detached from its master for a scope.
class DetachedDetails {
public:
    explicit DetachedDetails(zod::TZODTable& details) : details_(details), master_(details.GetMasterSource()) {
        if (master_ != nullptr) details_.SetMasterSource(nullptr);
    }
    ~DetachedDetails() {
        try {
            if (master_ != nullptr) details_.SetMasterSource(master_);
        } catch (...) {
            // The detail shows every row until the window links it again.
        }
    }
    DetachedDetails(const DetachedDetails&) = delete;
    DetachedDetails& operator=(const DetachedDetails&) = delete;

private:
    zod::TZODTable& details_;
    platform::TDataSource* master_;
};

// Runs one file write in the progress window of `kind` over `rows`.
FormFileTotals RunWithProgress(TTaxChild& form, clients::RollForwardKind kind, platform::TDataSet& rows,
                               const std::function<FormFileTotals(const FormFileStep&)>& write) {
    ProgressWindow progress(form);
    clients::ProgressJob job(progress.Window(), kind, {}, rows.RecordCount());
    MeterPace pace(form.Services().Desktop.clock);
    const FormFileTotals totals = write(PacedFileStep(job, pace));
    progress.Window().SetImportedCount(totals.Processed);
    progress.Window().SetExcludedCount(totals.Excluded);
    progress.Window().SetPartsComplete(totals.Processed + totals.Excluded);
    job.Finish();
    return totals;
}

std::string InFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::optional<std::string> AskBackupFolder(TTaxChild& form) {
    platform::ui::FolderRequest request;
    request.Title = BackupFolderTitle(form);
    request.Folder = form.Services().Program.PrefClientBackupFolder;
    return form.Services().Desktop.dialogs.AskFolder(request);
}

std::string FilerTelephone(TTaxChild& form) {
    datamodel::TQLDM& module = form.Services().DataModule;
    if (!form.Description().files.printAndMail.plainTelephone) return module.GetFilerTelephoneLine(true);
    const platform::TField* telephone = module.Client().FindField("TelephoneForQuestions");
    return telephone != nullptr && !telephone->IsNull() ? telephone->AsString() : std::string();
}

std::optional<PrintAndMailRequest> AskPrintAndMail(TTaxChild& form) {
    const datamodel::ProgramValues& program = form.Services().Program;
    const std::string e = BackupFileExtension(form.Fields().ReturnTypeCode);
    platform::ui::FileRequest ask;
    ask.Title = PrintAndMailDialogTitle(form);
    ask.Folder = program.PMailFolder;
    ask.FileName = PrintAndMailFileName(program, form.Fields().ReturnTypeCode);
    ask.Filter = form.FormName() + " Print and Mail file (" + e + "_*.txt)|" + e + "_*.txt";
    ask.DefaultExtension = "txt";
    std::optional<std::string> file = form.Services().Desktop.dialogs.AskSaveFile(ask);
    if (!file) return std::nullopt;
    PrintAndMailRequest request;
    request.FileName = *file;
    request.WithHeader = true;
    request.Columns = PrintAndMailColumnsOf(form.GetDataSet(), form.Description());
    request.FormName = form.FormName();
    request.Roles = form.Description().roles;
    request.Form = form.Description().files.printAndMail;
    return request;
}

// The shared restore's questions: the file and "Okay to restore?", then
// whether to delete the client's returns first. IDYES or IDNO to go on.
int32_t AskRestoreInSharedWords(TTaxChild& form, const std::string& file) {
    platform::ui::Dialogs& dialogs = form.Services().Desktop.dialogs;
    if (!datamodel::ConfirmRestore(dialogs, file)) return datamodel::IDCANCEL;
    return datamodel::AskYesNoCancel(dialogs,
                                     "Delete the " + form.FormName() + " returns of this client before restoring");
}

// The number of returns of a backup file: its lines after the header.
int32_t BackupFileReturns(const std::string& file) {
    clients::ImportTextLines lines(file);
    std::string line;
    int32_t count = -1;
    while (lines.Next(line)) ++count;
    return count;
}

// A form's own restore questions: a file without a return is refused as
// empty; the file and its count of returns, then, when the table holds
// returns, whether to erase them first (asked under `title`, Cancel the
// default). IDYES or IDNO to go on.
int32_t AskRestoreInOwnWords(TTaxChild& form, const RestoreWords& words, const std::string& title,
                             const std::string& file) {
    platform::ui::Dialogs& dialogs = form.Services().Desktop.dialogs;
    const int32_t returns = BackupFileReturns(file);
    if (returns < 1) datamodel::ErrorAbort(dialogs, RestoreFileEmptyMessage(file));
    if (!datamodel::ConfirmRestore(dialogs, platform::Format(words.confirmation, file, returns)))
        return datamodel::IDCANCEL;
    if (form.GetDataSet().IsEmpty()) return datamodel::IDNO;
    platform::ui::MessageBoxRequest request;
    request.Text = std::string(words.eraseQuestion);
    request.Caption = title;
    request.Buttons = platform::ui::DialogButtons::YesNoCancel;
    request.DefaultButton = 3;
    request.Icon = platform::ui::DialogIcon::Question;
    switch (dialogs.ShowMessageBox(request)) {
    case platform::ui::DialogResult::Yes: return datamodel::IDYES;
    case platform::ui::DialogResult::No: return datamodel::IDNO;
    default: return datamodel::IDCANCEL;
    }
}

// What the form's backup writes for an amount without a value.
BackupEmptyAmounts EmptyAmountsOf(const FormDescription& form) {
    return form.files.backupKeepsEmptyAmounts ? BackupEmptyAmounts::Empty : BackupEmptyAmounts::Zero;
}

} // namespace
} // namespace form_file_commands

std::string BackupFolderTitle(const TTaxChild& form) { return "Backup " + form.FormName(); }
std::string RestoreDialogTitle(const TTaxChild& form) { return "Restore " + form.FormName(); }
std::string PrintAndMailDialogTitle(const TTaxChild& form) { return form.FormName() + " Print and Mail File"; }

bool RefusedOtherTaxYear(TTaxChild& form) {
    const std::string taxYear = form.Services().DataModule.Client().FieldByName("TaxYear").AsString();
    if (taxYear == quillory::kTaxYear) return false;
    platform::ui::MessageBoxRequest request;
    request.Text = "You need to use Quillory for " + taxYear + ".";
    request.Caption = "Unable to print " + taxYear + " forms!";
    request.Buttons = platform::ui::DialogButtons::Ok;
    request.Icon = platform::ui::DialogIcon::Warning;
    form.Services().Desktop.dialogs.ShowMessageBox(request);
    return true;
}

void BackupReturnsCommand(TTaxChild& form) {
    using namespace form_file_commands;
    platform::TDataSet& returns = form.GetDataSet();
    if (!returns.Active()) return;
    const std::optional<std::string> folder = AskBackupFolder(form);
    if (!folder) return;
    const TaxChildServices& services = form.Services();
    const std::string file = InFolder(
        *folder, BackupFileName(services.Program, form.FormName(), BackupFileExtension(form.Fields().ReturnTypeCode)));
    // The backup reads a cursor of its own: the window stays on its return.
    const std::unique_ptr<zod::TZODTable> rows = OpenJobCursor(form.ReturnTable());
    const std::vector<std::string> columns = BackupColumns(*rows, form.Description().files.backupColumns);
    MessageTimerPause pause(services.MainWindow);
    RunWithProgress(form, clients::RollForwardKind::ClientBackup, *rows, [&](const FormFileStep& step) {
        return WriteBackupFile(*rows, file, columns, form.Description().roles.voided, services.Desktop.dialogs,
                               step, EmptyAmountsOf(form.Description()));
    });
}

void BackupReturnsCommandACA(TTaxChild& form, const DetailBlock& detail, zod::TZODTable& details) {
    using namespace form_file_commands;
    platform::TDataSet& returns = form.GetDataSet();
    if (!returns.Active() || !details.Active()) return;
    const std::optional<std::string> folder = AskBackupFolder(form);
    if (!folder) return;
    const TaxChildServices& services = form.Services();
    const std::string returnsFile = InFolder(
        *folder, BackupFileName(services.Program, form.FormName(), BackupFileExtension(form.Fields().ReturnTypeCode)));
    const std::string detailsFile = DetailBackupFileOf(detail, returnsFile);
    MessageTimerPause pause(services.MainWindow);
    const std::unique_ptr<zod::TZODTable> rows = OpenJobCursor(form.ReturnTable());
    const std::vector<std::string> returnColumns = BackupColumns(*rows);
    const FormFileTotals written =
        RunWithProgress(form, clients::RollForwardKind::ClientBackup, *rows, [&](const FormFileStep& step) {
            return WriteBackupFile(*rows, returnsFile, returnColumns, form.Description().roles.voided,
                                   services.Desktop.dialogs, step, EmptyAmountsOf(form.Description()));
        });
    if (written.Cancelled) return;
    DetachedDetails detached(details);
    const std::vector<std::string> detailColumns = BackupColumns(details);
    RunWithProgress(form, clients::RollForwardKind::ClientBackup, details, [&](const FormFileStep& step) {
        return WriteBackupFileACA(details, detailsFile, detailColumns, services.Desktop.dialogs, step);
    });
}

void RestoreReturnsCommand(TTaxChild& form) {
    using namespace form_file_commands;
    platform::TDataSet& returns = form.GetDataSet();
    if (!returns.Active()) return;
    const TaxChildServices& services = form.Services();
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    const RestoreDialogSetup setup =
        PrepareRestoreDialog(services.Program, form.FormName(), form.Fields().ReturnTypeCode);
    const RestoreWords* words = form.Description().files.restoreWords;
    platform::ui::FileRequest ask;
    ask.Title = words != nullptr ? platform::Format(words->dialogTitle, form.FormName(), form.Fields().ClientId)
                                 : RestoreDialogTitle(form);
    ask.Folder = setup.Folder;
    ask.Filter = setup.Filter;
    ask.FilterIndex = setup.FilterIndex;
    const std::optional<std::string> file = dialogs.AskOpenFile(ask);
    if (!file) return;
    const int32_t empty = words != nullptr ? AskRestoreInOwnWords(form, *words, ask.Title, *file)
                                           : AskRestoreInSharedWords(form, *file);
    if (empty != datamodel::IDYES && empty != datamodel::IDNO) return;
    const bool zeroCurrency =
        form.Description().files.asksRestoreCurrency && !datamodel::ConfirmRestoreCurrency(dialogs);

    RestoreRequest request;
    request.FileName = *file;
    request.DatabaseName = form.ReturnTable().GetDatabaseName();
    request.TableName = form.ReturnTable().GetTableName();
    request.ClientId = form.Fields().ClientId;
    request.EmptyFirst = empty == datamodel::IDYES;
    request.ZeroCurrency = zeroCurrency;
    request.KeepEmptyAmounts = form.Description().files.backupKeepsEmptyAmounts;
    datamodel::TQLDM& module = services.DataModule;

    shell::TfmErrorLog& log = form.ErrorLog();
    log.ClearAndClose();
    if (returns.State() != platform::dsBrowse) returns.Cancel();
    RestoreTotals totals;
    {
        ProgressWindow progress(form);
        clients::ProgressJob job(progress.Window(), clients::RollForwardKind::Import, "Restoring " + *file);
        // The commit writes every restored return (and the deleted ones) at
        // once: it runs aside, the progress window drawn meanwhile, its
        // Cancel off since it cannot stop half way.
        const RestoreTransaction transaction{[&module] { module.StartTransaction(); },
                                             [&module, &job] {
                                                 QPushButton& cancel = job.Window().CancelButton();
                                                 cancel.setEnabled(false);
                                                 try {
                                                     platform::ui::RunAsideBehind(job.Window(),
                                                                                  [&module] { module.Commit(); });
                                                 } catch (...) {
                                                     cancel.setEnabled(true);
                                                     throw;
                                                 }
                                                 cancel.setEnabled(true);
                                             },
                                             [&module] { module.Rollback(); }};
        const RestoreWarning warn = [&log](std::string_view line) { log.AddWarning(line); };
        const RestoreStep step = [&job](const RestoreTotals& sofar) {
            if (!job.NextRecord()) return false;
            job.Window().SetImportedCount(sofar.Restored);
            job.Window().SetExcludedCount(sofar.Skipped);
            return true;
        };
        if (const DetailBlock* detail = form.Description().detail)
            totals = RestoreWithDetails(*detail, request, DetailBackupFileOf(*detail, *file),
                                        DetailTableName(form.Description(), request.ClientId), transaction, dialogs,
                                        warn, step);
        else
            totals = RestoreBackupFile(request, transaction, dialogs, warn, step);
        progress.Window().SetImportedCount(totals.Restored);
        progress.Window().SetExcludedCount(totals.Skipped);
        returns.Refresh();
        if (TDetailGrid* grid = form.DetailGrid()) grid->Reload();
        job.Finish();
    }
    form.ShowRecordStatus();
    if (log.WarningCount() > 0) log.show();
}

void PrintAndMailCommand(TTaxChild& form) {
    using namespace form_file_commands;
    platform::TDataSet& returns = form.GetDataSet();
    if (!returns.Active()) return;
    if (form.Description().files.printAndMail.programYearOnly && RefusedOtherTaxYear(form)) return;
    std::optional<PrintAndMailRequest> request = AskPrintAndMail(form);
    if (!request) return;
    const TaxChildServices& services = form.Services();
    request->FilerValues = PrintAndMailFilerValues(services.DataModule.Client(), form.Description().files.printAndMail,
                                                   FilerTelephone(form), services.Program.PrefSuppressDashes);
    TruncatedTins truncated(form);
    RunWithProgress(form, clients::RollForwardKind::PrintAndMail, returns, [&](const FormFileStep& step) {
        return WritePrintAndMailFile(returns, *request, services.Program, services.Desktop.dialogs, step);
    });
}

FormFileTotals RunFormFileWithProgress(TTaxChild& form, clients::RollForwardKind kind, platform::TDataSet& rows,
                                       const std::function<FormFileTotals(const FormFileStep&)>& write) {
    return form_file_commands::RunWithProgress(form, kind, rows, write);
}

void PrintAndMailCommandACA(TTaxChild& form, zod::TZODTable& details) {
    using namespace form_file_commands;
    platform::TDataSet& returns = form.GetDataSet();
    if (!returns.Active() || !details.Active()) return;
    std::optional<PrintAndMailRequest> request = AskPrintAndMail(form);
    if (!request) return;
    const TaxChildServices& services = form.Services();
    TruncatedTins truncated(form);
    DetachedDetails detached(details);
    RunWithProgress(form, clients::RollForwardKind::PrintAndMail, returns, [&](const FormFileStep& step) {
        return WritePrintAndMailFileACA(returns, details, *request, services.Program, services.Desktop.dialogs, step);
    });
}

} // namespace formkit
