// File > Import > ASCII Text File... of a form window (see text_import.h):
// the questions, the checking pass, and the import pass in one
// transaction.
#include "formkit/files/text_import.h"

#include "datamodel/bad_import_errors.h"
#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/string_resources.h"
#include "engine/access/table.h"
#include "formkit/window/detail_grid.h"
#include "formkit/files/detail_rows.h"
#include "formkit/window/form_host.h"
#include "formkit/files/import_name_question.h"
#include "formkit/files/import_option_prompts.h"
#include "formkit/description/form_hooks.h"
#include "formkit/files/import_run.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_entry.h"
#include "formkit/files/text_import_line.h"
#include "formkit/files/text_import_pass.h"
#include "formkit/files/text_import_step.h"
#include "formkit/window/wait_cursor.h"
#include "platform/text/trim.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/datetime/number_text.h"
#include "platform/text/ansi_case.h"
#include "platform/widgets/long_operation.h"
#include "shell/warning_log_window.h"

#include <optional>
#include <string>
#include <vector>

namespace formkit {

// The caption of the import's progress window.
constexpr std::string_view kTextImportProgressTitle = "Importing...";
namespace text_import {
namespace {

// The message box indexes of message_routines.h.
constexpr int32_t kButtonsOk = 1;
constexpr int32_t kDefaultFirst = 0;
constexpr int32_t kIconError = 1;
constexpr int32_t kIconInformation = 2;

// Keeps the closing separator, so folder and name joined give the whole path again: "C:/in/a.txt"
// gives "C:/in/". Either slash counts, whichever stands last. A bare name has no folder and gives
// empty text.
std::string FolderOf(const std::string& fileName) {
    const size_t slash = fileName.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

// The other half of FolderOf, cut at the same separator: "C:/in/a.txt" gives "a.txt", and a name
// without a separator comes back whole.
std::string NameOf(const std::string& fileName) {
    const size_t slash = fileName.find_last_of("/\\");
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

} // namespace
} // namespace text_import

// Holds the program's values by reference, because the chosen folder is written back into them and
// not only answered.
std::string ChooseTextImportFile(TTaxChild& window, const TextImportLayout& layout) {
    datamodel::ProgramValues& program = window.Services().Program;
    platform::ui::FileRequest request;
    request.Title = platform::Format(layout.openTitle.empty() ? kTextImportOpenTitle : layout.openTitle,
                                     program.ActiveClientID);
    request.Folder = program.PrefTextDirectory;
    request.Filter = std::string(layout.openFilter.empty() ? kTextImportOpenFilter : layout.openFilter);
    // The index counts the entries of one particular filter text, so it is chosen by whether the
    // layout has its own filter, not by the index itself. Testing the index alone could pair the
    // common filter with a position meant for another list.
    request.FilterIndex = layout.openFilter.empty() ? kTextImportOpenFilterIndex : layout.openFilterIndex;
    request.FileMustExist = true;
    const std::optional<std::string> chosen = window.Services().Desktop.dialogs.AskOpenFile(request);
    // A cancelled dialog and an empty name end alike, and both leave PrefTextDirectory as it was.
    if (!chosen || chosen->empty()) return {};
    // ImportTextFile reads this value back right after the call as the folder for its questions,
    // so it must be set before the return.
    program.PrefTextDirectory = text_import::FolderOf(*chosen);
    return *chosen;
}

namespace text_import {
namespace {

// The tax year of the active client's returns, from which the layout's
// years count; 0 when the client has none.
int32_t TaxYearOf(TTaxChild& window) {
    const platform::TField* year = window.Services().DataModule.Client().FindField("TaxYear");
    int32_t value = 0;
    // A missing field, an empty one and text that is no number all give 0. The value then serves
    // as the base to which the layout's relative years are added.
    if (year == nullptr || !platform::TryStrToInt(platform::TrimStr(year->AsString()), value)) return 0;
    return value;
}

// Step 2; false after the refusal was shown.
bool CheckFile(TTaxChild& window, const std::string& fileName, TextImportCheck& check) {
    // The layout goes on by reference, which matters: the function called compares its address
    // with that of the form's own layout.
    return CheckTextImportFileShown(window, fileName, TextImportLayoutOf(window.Description(), window.FormName()), check);
}

} // namespace
} // namespace text_import

bool CheckTextImportFileShown(TTaxChild& window, const std::string& fileName, const TextImportLayout& layout,
                              TextImportCheck& check) {
    using namespace text_import;
    platform::ui::Dialogs& dialogs = window.Services().Desktop.dialogs;
    try {
        // Lives inside the try block, so it is destroyed before a handler runs and the message
        // boxes below open after the wait has ended.
        WaitCursor wait;
        // The form's own line checks go with its own layout, not a detail
        // layout's.
        const FormDescription& form = window.Description();
        const int32_t taxYear = TaxYearOf(window);
        // The comparison is by address, not by content: a copy of the form's layout would pass for
        // a detail layout and lose the form's line checks. The context carries only the tax year,
        // from which relative year bounds are worked out.
        CheckTextImportFile(fileName, layout, window.Services().Program.ActiveClientID, check,
                            TextImportContext{.TaxYear = taxYear},
                            &layout == form.files.textImport ? FormTextImportLineCheck(form, taxYear)
                                                       : TextImportLineCheck());
        return true;
    } catch (const datamodel::EBadImportFile&) {
        // The kind named in the message is the layout's own word for its files when it has one,
        // else the form's name.
        const std::string kind(layout.fileKind.empty() ? std::string_view(window.FormName()) : layout.fileKind);
        datamodel::MessageBoxResFmt(dialogs, datamodel::kStrNotValidImportFile, datamodel::kStrImportFailed,
                                    kButtonsOk, kDefaultFirst, kIconError, {fileName, kind}, {});
    } catch (const datamodel::EBadImportData& error) {
        // CheckTextImportFile sets check.Lines before it checks a line, so after a refusal it is
        // the number of the refused line and not of the last good one.
        datamodel::MessageBoxResFmt(dialogs, datamodel::kStrBadImportData, datamodel::kStrImportFailed, kButtonsOk,
                                    kDefaultFirst, kIconError,
                                    {fileName, error.Message(), std::to_string(check.Lines)}, {});
    } catch (const ETextImportDateTooLate& late) {
        // ErrorAbort ends in the silent EAbort, so this refusal and the next leave by exception. A
        // caller sees false only after one of the two message boxes above.
        datamodel::ErrorAbortFmt(dialogs, kTextImportDateTooLate, late.Date, static_cast<int32_t>(check.Lines),
                                 late.Latest);
    } catch (const ETextImportRefused& refused) {
        datamodel::ErrorAbort(dialogs, refused.Message());
    }
    return false;
}

namespace text_import {
namespace {

// Step 6 of a layout that rejects conflicts: the lines kept out saved
// beside the file and the log shown with its footer; no file remains after
// an import that kept none out.
void ReportRejectedLines(TTaxChild& window, const TextImportLayout& layout, const std::string& fileName,
                         const std::vector<std::string>& rejected, const std::vector<std::string>& log) {
    std::string path;
    try {
        // Called with an empty list as well, which is how a file left by an earlier import goes
        // away. The test for an empty list must therefore stay below this call.
        path = WriteRejectedLines(fileName, rejected);
    } catch (const platform::Exception& failed) {
        // The import is already committed when this runs, so a failed write ends the command with
        // a message but takes back none of the returns.
        datamodel::ErrorAbort(window.Services().Desktop.dialogs, failed.Message());
    }
    if (rejected.empty()) return;
    shell::TfmErrorLog& errors = window.ErrorLog();
    for (const std::string& line : log) errors.AddWarning(line);
    // Only a footer line that is exactly "%s" is replaced by the path of the saved file, in
    // capitals. The same two characters within a longer line stay as they are.
    for (const std::string_view line : layout.rejectedFooter)
        errors.AddFooter(line == "%s" ? platform::AnsiUpperCase(path) : std::string(line));
    errors.show();
}

} // namespace
} // namespace text_import

std::string TextImportConfirmText(std::string_view fileName, std::string_view folder, uint32_t count) {
    return "File specification " + std::string(fileName) + " in folder\r\n" + std::string(folder) + " contains " +
           std::to_string(count) + " record(s).";
}

// The count is widened before the subtraction because unsigned minus signed would be worked out as
// unsigned: 2 less 3 would read 4294967295 and not -1. In the usual case 10 confirmed lines with 3
// duplicates give 7 imported.
std::string TextImportDuplicatesText(const TextImportLayout& layout, uint32_t confirmed, int32_t duplicates) {
    return "Records Imported = " + std::to_string(static_cast<int64_t>(confirmed) - duplicates) + "\r\n" +
           std::string(layout.duplicatesCaption) + std::to_string(duplicates);
}

// Runs in two halves. Up to the rollup question nothing is written and each early return simply
// ends the command; after it, scoped objects hold the window state, the progress and the
// transaction, so that an exception undoes them on the way out.
void ImportTextFile(TTaxChild& window) {
    using namespace text_import;
    const TaxChildServices& services = window.Services();
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    // A pointer because the lookup may throw and has to sit in its own try block. ErrorAbort does
    // not come back, so below the handler the pointer is set.
    const TextImportLayout* layout = nullptr;
    try {
        layout = &TextImportLayoutOf(window.Description(), window.FormName());
    } catch (const platform::Exception& refused) {
        datamodel::ErrorAbort(dialogs, refused.Message());
    }
    // 1.
    const std::string fileName = ChooseTextImportFile(window, *layout);
    if (fileName.empty()) return;
    const std::string folder = services.Program.PrefTextDirectory;
    const std::string name = NameOf(fileName);
    // 2.
    TextImportCheck check;
    if (!CheckFile(window, fileName, check)) return;
    // 3.
    bool clientLinesOnly = false;
    // Without client ids in the file there is nothing to filter by, and every line is taken
    // without the question.
    if (check.HasClientIds) {
        const std::optional<bool> filtered = AskTextImportFilter(window, folder, name, check.Lines, check.ClientLines);
        // No value means the question was cancelled; false is a real answer and means all lines.
        // The two must not be folded together.
        if (!filtered) return;
        clientLinesOnly = *filtered;
    }
    // The number the user confirms. It is used again at the end for the duplicates text, while the
    // progress counts check.Lines, since the pass also reads the lines it filters out.
    const uint32_t count = clientLinesOnly ? check.ClientLines : check.Lines;
    if (datamodel::ConfirmImport(dialogs, TextImportConfirmText(name, folder, count)) != datamodel::IDYES) return;
    // The lines an earlier import kept out are appended as they stand, as
    // are the lines of a layout that only appends.
    const bool rejectedLines =
        layout->appendsOnly || (layout->rejectsConflicts && IsRejectedLinesFile(name));
    // A form that locks rollup for its other imports offers it here when
    // the layout has a rollup key.
    const bool lockRollup = window.Description().files.importRollup.rollupLocked && layout->rollup.keyField.empty();
    // An append takes a default RollupChoice in place of the answer, so the code below has one
    // path for both cases and an empty optional still means cancelled.
    const std::optional<RollupChoice> rollup =
        rejectedLines ? std::optional<RollupChoice>(RollupChoice{}) : AskImportRollupOption(window, lockRollup);
    if (!rollup) return;
    // 4.
    FormHost& main = services.MainWindow;
    const ImportWindowRestore restore(window, ImportRestoreOptions{});
    main.AnnounceLongOperation(kTextImportAnnounceTitle, name, kTextImportAnnounceThreshold,
                               static_cast<int32_t>(check.Lines));
    main.ShowReturnCount(0);
    WaitCursor wait;
    // The pass shows its progress with Cancel and holds the rest of the
    // program's input. A cancelled import stores none of the file: every
    // line (and an erase asked for) is written inside the run's one
    // transaction, which leaving without Commit rolls back, so the table
    // is as it was and the same file can be imported again whole.
    platform::ui::LongOperation progress(main.DialogParent(), services.Desktop.clock, services.Desktop.dialogs,
                                         kTextImportProgressTitle, name);
    // Widened once here to the type of the running count, so that both arguments of Step are of
    // one kind.
    const int64_t lines = check.Lines;
    int64_t read = 0;
    // Declared after the window restore, the wait cursor and the progress, and so destroyed before
    // them. When the pass throws, the transaction is rolled back first and the window is restored
    // afterwards, over the table as it was.
    ImportRun run(window);
    // Filled by the Rejected callback during the pass and read only after the commit. Both lists
    // are captured by reference and so must outlive the call.
    std::vector<std::string> rejected;
    std::vector<std::string> log;
    const DataSetRecordView client(services.DataModule.Client());
    TextImportCounts counts;
    try {
        counts = StoreTextImport(fileName,
                        TextImportStepInputs{
                            .Returns = window.ReturnTable(),
                            .Form = window.Description(),
                            .FormName = window.FormName(),
                            .ClientId = services.Program.ActiveClientID,
                            .ClientLinesOnly = clientLinesOnly,
                            .TaxYear = TaxYearOf(window),
                            .Rollup = rollup->Rollup(),
                            .EraseExisting = rollup->EraseExisting,
                            .IsCfspState =
                                [&services](std::string_view code) { return services.DataModule.IsCFSPState(code); },
                            .LineRead =
                                [&progress, &read, lines] {
                                    // The line is counted before the step is shown, so the first
                                    // call reports 1 and the last can reach the total. A false
                                    // answer is the user's Cancel; the exception leaves the
                                    // function before Commit.
                                    if (!progress.Step(++read, lines)) throw platform::EAbort();
                                },
                            .Posted =
                                [&window] {
                                    window.ShowReturnCountEvery(kTextImportReturnCountInterval, window.RecordCount());
                                },
                            .Client = &client,
                            .Rejected =
                                [&rejected, &log](const std::string& line, const std::vector<std::string>& lines) {
                                    // One line kept out can bring several log lines. The line
                                    // itself goes to the file for a later import, the log lines to
                                    // the warning window.
                                    rejected.push_back(line);
                                    log.insert(log.end(), lines.begin(), lines.end());
                                },
                            .DetailTable = DetailTableName(window.Description(), services.Program.ActiveClientID),
                            .SplitName = ImportNameQuestion(services.Dialogs.NameParse),
                        });
    } catch (const ETextImportEraseFailed& refused) {
        // These two handlers only add the message. ErrorAbort throws again from here, so Commit is
        // not reached; other errors pass by and roll back in the same way.
        datamodel::ErrorAbort(dialogs, refused.Message());
    } catch (const ETextImportAborted& aborted) {
        datamodel::ErrorAbort(dialogs, aborted.Message());
    }
    // The last step that can still decide between all and nothing. Everything below reports on
    // returns already stored, so an error there no longer undoes them.
    run.Commit();
    // After an erase the grid may still show rows of returns that are gone, so it is loaded again;
    // a window without a detail grid answers null.
    if (TDetailGrid* grid = window.DetailGrid(); grid != nullptr && rollup->EraseExisting) grid->Reload();
    if (layout->rejectsConflicts) ReportRejectedLines(window, *layout, fileName, rejected, log);
    // Held back when a line was kept out, since the warning log has then told the user of an
    // import that was not complete.
    if (!layout->importedTray.empty() && rejected.empty()) main.ShowTrayMessage(fileName, layout->importedTray);
    // The same confirmed count the user agreed to is the base here, less the lines left out for
    // their key.
    if (!layout->duplicatesTitle.empty() && counts.Duplicates > 0)
        datamodel::ShowMessageBox(dialogs, TextImportDuplicatesText(*layout, count, counts.Duplicates),
                                  layout->duplicatesTitle, kButtonsOk, kDefaultFirst, kIconInformation);
}

} // namespace formkit
