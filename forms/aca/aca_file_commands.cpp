// The 1095 windows' Print and Mail and Restore commands (see
// aca_file_commands.h).
#include "forms/aca/aca_file_commands.h"

#include "clients/roll_forward/roll_forward_avi.h"
#include "clients/roll_forward/roll_forward_avi_job.h"
#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "formkit/window/detail_grid.h"
#include "formkit/files/detail_rows.h"
#include "formkit/files/form_backup_file.h"
#include "formkit/files/form_backup_restore.h"
#include "formkit/description/form_description.h"
#include "formkit/window/form_dialogs.h"
#include "formkit/commands/form_file_commands.h"
#include "formkit/window/form_host.h"
#include "formkit/window/job_cursor.h"
#include "formkit/files/print_and_mail_file.h"
#include "formkit/window/tax_child.h"
#include "forms/aca/aca_codes.h"
#include "forms/aca/aca_hooks.h"
#include "forms/aca/sponsor_part_two.h"
#include "platform/base/format.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "shell/warning_log_window.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

namespace forms::aca {
namespace aca_file_commands {
namespace {

// The filing mode of a build that files with the IRS test system, and its
// refusal of the files that go to the mail.
constexpr std::string_view kTestFilingMode = "T";
constexpr std::string_view kTestModeText =
    "Quillory's 1094/1095 ACA Add-on is in TEST mode with IRS!\r\n\nThis will be updated with the release of the "
    "next Service Pack.\r\nSee \"About Quillory (Check for Updates)\" on the 'Help' menu";

std::vector<std::string> Texts(std::initializer_list<std::string_view> names) {
    return {names.begin(), names.end()};
}

// The 13 columns of one of the grid's four values, in month order.
void AddGridColumns(std::vector<std::string>& columns, char letter) {
    for (std::string_view prefix : kMonthPrefixes) columns.push_back(std::string(prefix) + letter);
}

const std::vector<std::string>& EmployeeColumns() {
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> list =
            Texts({"Corrected", "RGuid", "FirstName", "MiddleInitial", "LastName", "Suffix", "TaxpayerID", "Street",
                   "Street2", "Foreign", "City", "State", "Zip", "ZipExt", "ForeignCity", "ForeignState",
                   "ForeignPostalCode", "CountryCode", "Age", "PlanStart", "SelfInsured"});
        for (char letter : {'C', 'P', 'H', 'Z'}) AddGridColumns(list, letter);
        return list;
    }();
    return columns;
}

const std::vector<std::string>& ResponsibleColumns() {
    static const std::vector<std::string> columns =
        Texts({"Corrected", "RGuid", "FirstName", "MiddleInitial", "LastName", "Suffix", "TaxpayerID", "BirthDate",
               "Street", "Street2", "Foreign", "City", "State", "Zip", "ZipExt", "ForeignCity", "ForeignState",
               "ForeignPostalCode", "CountryCode", "OriginOfPolicy", "SponsorName", "SponsorEIN", "SponsorStreet",
               "SponsorCity", "SponsorState", "SponsorZip"});
    return columns;
}

const std::vector<std::string>& DetailColumns() {
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> list =
            Texts({"RGuid", "FirstName", "MiddleInitial", "LastName", "Suffix", "SSNumber", "BirthDate"});
        for (std::string_view prefix : kMonthPrefixes) list.emplace_back(prefix);
        return list;
    }();
    return columns;
}

std::string RowText(const platform::TDataSet& row, std::string_view column) {
    const platform::TField* field = row.FindField(column);
    return field != nullptr && !field->IsNull() ? platform::TrimStr(field->AsString()) : std::string();
}

// The person's SSN formatted, or truncated to its last four digits.
std::string PersonTin(const platform::TDataSet& row, bool truncate) {
    const std::string tin = RowText(row, "TIN");
    if (tin.empty()) return tin;
    std::string type = RowText(row, "TINType");
    if (type.empty()) type = "SSN";
    return truncate ? datamodel::TruncateTIN(type, tin) : datamodel::FormatTIN(type, tin);
}

// The Part II of the last sponsor and origin asked for: the six sponsor
// columns of one line look the sponsor up once.
struct SponsorCache {
    std::string Id;
    std::string Origin;
    PartTwo Part;
    bool Filled = false;
};

// The calculated columns of the two files as the window shows them.
std::string CalculatedValue(const platform::TDataSet& row, std::string_view column, bool truncate,
                            SponsorCache& cache) {
    std::string value;
    if (column == "TaxpayerID" || column == "SSNumber") {
        value = PersonTin(row, truncate);
    } else if (column.starts_with("Sponsor")) {
        const std::string id = RowText(row, "SponsorID");
        const std::string origin = RowText(row, "OriginOfPolicy");
        if (!cache.Filled || cache.Id != id || cache.Origin != origin) {
            const std::optional<SponsorRow> sponsor = FindSponsor(id);
            cache = {id, origin, PartTwoOf(sponsor ? &*sponsor : nullptr, origin, truncate), true};
        }
        const PartTwo& part = cache.Part;
        if (column == "SponsorName") value = part.Name;
        if (column == "SponsorEIN") value = part.Ein;
        if (column == "SponsorStreet") value = part.Street;
        if (column == "SponsorCity") value = part.City;
        if (column == "SponsorState") value = part.State;
        if (column == "SponsorZip") value = part.Zip;
    } else {
        return "?";
    }
    return platform::AnsiUpperCase(platform::TrimStr(value));
}

std::string InFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + name;
    return folder + "/" + name;
}

// The number of lines of a text file that hold something (the column
// line and the returns; blank lines restore nothing); 0 when it cannot be
// read.
int32_t LineCount(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    int32_t lines = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) ++lines;
    }
    return lines;
}

} // namespace
} // namespace aca_file_commands

std::span<const std::string> AcaPrintAndMailMasterColumns(const formkit::FormDescription& form) {
    using namespace aca_file_commands;
    return form.files.printAndMail.returnLineBeforeDetails ? ResponsibleColumns() : EmployeeColumns();
}

std::span<const std::string> AcaPrintAndMailDetailColumns() { return aca_file_commands::DetailColumns(); }

std::string AcaPrintAndMailQuestion(std::string_view formName, std::string_view clientId,
                                    std::string_view masterFile, std::string_view detailFile,
                                    std::string_view folder) {
    return platform::Format("%s forms for client \"%s\" will be written to TWO files:\r\n\r\n(MASTER) %s\r\n"
                            "(DETAIL) %s\r\n\r\nIn Folder: %s\r\n\r\nOkay to proceed?",
                            formName, clientId, masterFile, detailFile, folder);
}

std::string AcaBackupQuestion(std::string_view formName, std::string_view clientId, std::string_view masterFile,
                              std::string_view folder) {
    return platform::Format("%s forms for client \"%s\" will be written to\r\n\r\nFile Spec: %s\r\nIn Folder: "
                            "%s\r\n\r\nOkay to proceed?",
                            formName, clientId, masterFile, folder);
}

std::string AcaMissingDetailQuestion(std::string_view detailFile) {
    return platform::Format("The covered individuals file\r\n\r\n%s\r\n\r\nwas not found. Every covered individual "
                            "of this client will be deleted and none restored.",
                            detailFile);
}

std::string AcaRestoreTitle(std::string_view formName, std::string_view clientId) {
    return platform::Format("Restore %s Backup for Client \"%s\"", formName, clientId);
}

void AcaBackupCommand(formkit::TTaxChild& window) {
    using namespace aca_file_commands;
    const formkit::FormDescription& form = window.Description();
    if (form.detail == nullptr || !window.GetDataSet().Active()) return;
    const formkit::TaxChildServices& services = window.Services();
    datamodel::ProgramValues& program = services.Program;
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    std::error_code unknown;
    if (program.PrefClientBackupFolder.empty() ||
        !std::filesystem::is_directory(program.PrefClientBackupFolder, unknown))
        program.PrefClientBackupFolder = program.BackupFolder;
    platform::ui::FolderRequest ask;
    ask.Title = "Select the folder for this backup";
    ask.Folder = program.PrefClientBackupFolder;
    const std::optional<std::string> folder = dialogs.AskFolder(ask);
    if (!folder) return;
    const std::string masterName =
        formkit::BackupFileName(program, window.FormName(), formkit::BackupFileExtension(form.returnTypeCode));
    constexpr int32_t kYesNo = 4;
    constexpr int32_t kSecondButton = 2;
    constexpr int32_t kQuestion = 4;
    if (datamodel::ShowMessageBox(dialogs, AcaBackupQuestion(window.FormName(), program.ActiveClientID, masterName,
                                                             *folder),
                                  "Create Client Backup File", kYesNo, kSecondButton, kQuestion) != datamodel::IDYES)
        return;
    program.PrefClientBackupFolder = *folder;
    const std::string masterFile = InFolder(*folder, masterName);
    const std::string detailFile = formkit::DetailBackupFileOf(*form.detail, masterFile);
    if (formkit::TDetailGrid* grid = window.DetailGrid()) grid->PostPending();
    // Cursors of their own: the window stays on its return, the grid on
    // its rows. Every covered individual, then the returns that are not
    // void; the progress window reports the returns.
    zod::TZODTable details;
    details.SetDatabaseName(window.ReturnTable().GetDatabaseName());
    details.SetTableName(formkit::DetailTableName(form, window.Fields().ClientId));
    details.Open();
    const formkit::FormFileTotals written = formkit::WriteBackupFileACA(
        details, detailFile, formkit::BackupColumns(details), dialogs);
    if (written.Cancelled) return;
    const std::unique_ptr<zod::TZODTable> returns = formkit::OpenJobCursor(window.ReturnTable());
    const std::vector<std::string> columns = formkit::BackupColumns(*returns);
    formkit::RunFormFileWithProgress(window, clients::RollForwardKind::ClientBackup, *returns,
                                     [&](const formkit::FormFileStep& step) {
        return formkit::WriteBackupFile(*returns, masterFile, columns, form.roles.voided, dialogs, step);
    });
}

void AcaPrintAndMailCommand(formkit::TTaxChild& window) {
    using namespace aca_file_commands;
    const formkit::FormDescription& form = window.Description();
    if (form.detail == nullptr || !window.GetDataSet().Active()) return;
    if (formkit::RefusedOtherTaxYear(window)) return;
    const formkit::TaxChildServices& services = window.Services();
    const datamodel::ProgramValues& program = services.Program;
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    // A build that files with the IRS test system writes no files to mail.
    if (services.MainWindow.AcaFilingMode() == kTestFilingMode) datamodel::ErrorAbort(dialogs, kTestModeText);
    const std::string masterName = formkit::PrintAndMailFileName(program, form.returnTypeCode);
    const std::string detailName = formkit::PrintAndMailFileName(program, form.detail->backupExtension);
    const std::string question =
        AcaPrintAndMailQuestion(window.FormName(), program.ActiveClientID, masterName, detailName, program.PMailFolder);
    constexpr int32_t kYesNo = 4;
    constexpr int32_t kSecondButton = 2;
    constexpr int32_t kQuestion = 4;
    if (datamodel::ShowMessageBox(dialogs, question, "Create Print and Mail File", kYesNo, kSecondButton,
                                  kQuestion) != datamodel::IDYES)
        return;
    const bool truncate = datamodel::AskYesNo(dialogs, "Do you want to truncate taxpayer identification numbers");

    formkit::PrintAndMailRequest request;
    request.WithHeader = true;
    request.FormName = window.FormName();
    request.Roles = form.roles;
    request.Form = form.files.printAndMail;
    request.Calculated = [truncate, cache = std::make_shared<SponsorCache>()](const platform::TDataSet& row,
                                                                             std::string_view column) {
        return CalculatedValue(row, column, truncate, *cache);
    };
    const std::span<const std::string> masterColumns = AcaPrintAndMailMasterColumns(form);
    request.Columns.assign(masterColumns.begin(), masterColumns.end());
    request.FileName = InFolder(program.PMailFolder, masterName);
    datamodel::TQLDM& module = services.DataModule;
    const platform::TField* telephone = module.Client().FindField("TelephoneForQuestions");
    request.FilerValues = formkit::PrintAndMailFilerValues(
        module.Client(), form.files.printAndMail,
        telephone != nullptr && !telephone->IsNull() ? telephone->AsString() : "", program.PrefSuppressDashes);

    // The files read cursors of their own: the window stays on its return.
    window.Fields().TruncateTINs = truncate;
    struct ClearTruncation {
        formkit::TTaxChild& window;
        ~ClearTruncation() { window.Fields().TruncateTINs = false; }
    } clear{window};
    const std::unique_ptr<zod::TZODTable> returns = formkit::OpenJobCursor(window.ReturnTable());
    const formkit::FormFileTotals master = formkit::RunFormFileWithProgress(
        window, clients::RollForwardKind::MasterFile, *returns, [&](const formkit::FormFileStep& step) {
            return formkit::WritePrintAndMailFile(*returns, request, program, dialogs, step);
        });
    if (master.Cancelled) return;

    zod::TZODTable details;
    details.SetDatabaseName(window.ReturnTable().GetDatabaseName());
    details.SetTableName(formkit::DetailTableName(form, window.Fields().ClientId));
    details.Open();
    request.Columns.assign(DetailColumns().begin(), DetailColumns().end());
    request.FileName = InFolder(program.PMailFolder, detailName);
    formkit::RunFormFileWithProgress(window, clients::RollForwardKind::PrintAndMail, *returns,
                                     [&](const formkit::FormFileStep& step) {
        return formkit::WritePrintAndMailFileACA(*returns, details, request, program, dialogs, step);
    });
}

void AcaRestoreCommand(formkit::TTaxChild& window) {
    using namespace aca_file_commands;
    const formkit::FormDescription& form = window.Description();
    platform::TDataSet& returns = window.GetDataSet();
    if (form.detail == nullptr || !returns.Active()) return;
    const formkit::TaxChildServices& services = window.Services();
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    const std::string& clientId = window.Fields().ClientId;
    const formkit::RestoreDialogSetup setup =
        formkit::PrepareRestoreDialog(services.Program, window.FormName(), form.returnTypeCode);
    platform::ui::FileRequest ask;
    ask.Title = AcaRestoreTitle(window.FormName(), clientId);
    ask.Folder = setup.Folder;
    ask.Filter = setup.Filter;
    ask.FilterIndex = setup.FilterIndex;
    ask.DefaultExtension = std::string(form.returnTypeCode);
    const std::optional<std::string> file = dialogs.AskOpenFile(ask);
    if (!file) return;
    const std::string detailFile = formkit::DetailBackupFileOf(*form.detail, *file);

    const int32_t lines = LineCount(*file);
    if (lines < 2) datamodel::ErrorAbort(dialogs, formkit::RestoreFileEmptyMessage(*file));
    if (!datamodel::ConfirmRestore(
            dialogs, platform::Format("The selected file,\r\n\r\n%s\r\n\r\ncontains %u return(s).",
                                      std::string_view(*file), static_cast<uint32_t>(lines - 1))))
        return;
    // Without its detail file the restore would only delete the client's
    // covered individuals: asked first.
    std::error_code missing;
    if (!std::filesystem::is_regular_file(detailFile, missing) &&
        !datamodel::ConfirmRestore(dialogs, AcaMissingDetailQuestion(detailFile)))
        return;

    formkit::RestoreRequest request;
    request.FileName = *file;
    request.DatabaseName = window.ReturnTable().GetDatabaseName();
    request.TableName = window.ReturnTable().GetTableName();
    request.ClientId = clientId;
    request.EmptyFirst = true;
    datamodel::TQLDM& module = services.DataModule;
    const formkit::RestoreTransaction transaction{[&module] { module.StartTransaction(); },
                                                  [&module] { module.Commit(); }, [&module] { module.Rollback(); }};
    shell::TfmErrorLog& log = window.ErrorLog();
    log.ClearAndClose();
    if (returns.State() != platform::dsBrowse) returns.Cancel();
    formkit::TDetailGrid* grid = window.DetailGrid();
    if (grid != nullptr) grid->PostPending();
    formkit::RestoreTotals totals;
    {
        // The program's progress window, else one of the command's own.
        std::unique_ptr<clients::TRollForwardAvi> own;
        clients::TRollForwardAvi* progress = formkit::OptionalDialog(services.Dialogs.Progress);
        if (progress == nullptr) {
            own = std::make_unique<clients::TRollForwardAvi>(dialogs, &window);
            progress = own.get();
        }
        std::optional<clients::ProgressJob> job;
        job.emplace(*progress, clients::RollForwardKind::Import, "Restoring " + *file, lines - 1);
        const formkit::RestoreWarning warn = [&log](std::string_view line) { log.AddWarning(line); };
        const formkit::RestoreStep step = [&job](const formkit::RestoreTotals& sofar) {
            if (!job) return true;
            if (!job->NextRecord()) return false;
            job->Window().SetImportedCount(sofar.Restored);
            job->Window().SetExcludedCount(sofar.Skipped);
            return true;
        };
        totals = formkit::RestoreWithDetails(*form.detail, request, detailFile,
                                             formkit::DetailTableName(form, clientId), transaction, dialogs, warn,
                                             step);
        returns.Refresh();
        returns.First();
        if (grid != nullptr) grid->Reload();
        if (job) {
            job->Window().SetImportedCount(totals.Restored);
            job->Window().SetExcludedCount(totals.Skipped);
            job->Finish();
        }
    }
    window.ShowClientHeader();
    window.ShowRecordStatus();
    if (log.WarningCount() > 0) log.show();
}

bool RunAcaFileCommand(formkit::TTaxChild& window, formkit::FileItem item) {
    switch (item) {
    case formkit::FileItem::Backup:
        AcaBackupCommand(window);
        return true;
    case formkit::FileItem::PrintAndMail:
        AcaPrintAndMailCommand(window);
        return true;
    case formkit::FileItem::Restore:
        AcaRestoreCommand(window);
        return true;
    default:
        return false;
    }
}

} // namespace forms::aca
