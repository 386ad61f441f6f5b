// The text import of a form's detail rows (see detail_text_import.h).
#include "formkit/files/detail_text_import.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/window/detail_grid.h"
#include "formkit/files/detail_rows.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_detail.h"
#include "formkit/description/form_hooks.h"
#include "formkit/window/form_host.h"
#include "formkit/files/import_option_prompts.h"
#include "formkit/files/import_run.h"
#include "formkit/window/tax_child.h"
#include "formkit/files/text_import.h"
#include "formkit/description/text_import_layout.h"
#include "formkit/files/text_import_layout_check.h"
#include "formkit/files/text_import_line.h"
#include "formkit/window/wait_cursor.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/widgets/long_operation.h"
#include "shell/warning_log_window.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include <vector>

namespace formkit {
namespace detail_text_import {
namespace {

// The caption of the import's progress window.
constexpr std::string_view kProgressTitle = "Importing...";

std::string NameOf(const std::string& fileName) {
    // Accepts both kinds of separator: "C:\in\rows.txt" gives "rows.txt", and a name without a
    // folder comes back unchanged.
    const size_t slash = fileName.find_last_of("/\\");
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

// The form's detail layout; refused with a message when it has none or a
// faulty one.
const TextImportLayout& LayoutOf(TTaxChild& window) {
    // ErrorAbort has to leave the function, since the lines after each check dereference what was
    // just tested. The caller in turn dereferences the form's detail block without a test of its
    // own.
    const TextImportLayout* layout = window.Description().files.detailTextImport;
    platform::ui::Dialogs& dialogs = window.Services().Desktop.dialogs;
    if (layout == nullptr || window.Description().detail == nullptr)
        datamodel::ErrorAbort(dialogs, "Form " + window.FormName() + " has no detail rows to import from a text file");
    // A layout may pass the general check and still lack the master key field, which a detail
    // import cannot do without. The message shows just the first fault.
    const std::vector<std::string> faults = TextImportLayoutFaults(*layout);
    if (!faults.empty() || layout->master.keyField.empty())
        datamodel::ErrorAbort(dialogs, "The detail import layout of Form " + window.FormName() + " is faulty: " +
                                           (faults.empty() ? std::string("no master key") : faults.front()));
    return *layout;
}

} // namespace
} // namespace detail_text_import

std::string DetailImportWarning(const TextImportLayout& layout, std::string_view key,
                                const std::vector<std::string>& fields, std::string_view clientId) {
    // A key that is present but matched no return is reported with the key first and the client
    // second, the order the layout's text must expect.
    if (!key.empty()) return platform::Format(layout.unknownKeyWarning, std::string(key), std::string(clientId));
    std::vector<platform::FormatArg> args;
    std::vector<std::string> texts;
    texts.reserve(layout.noKeyColumns.size());
    // A column beyond the end of a short line gives empty text, so the number of arguments always
    // equals that of `noKeyColumns`. With columns 0 and 5 and a line of three fields, the second
    // argument is empty.
    for (const uint8_t column : layout.noKeyColumns)
        texts.push_back(column < fields.size() ? fields[column] : std::string());
    // The arguments are built from views into `texts`, so that vector is filled completely
    // beforehand and must live until FormatArgs returns.
    for (const std::string& text : texts) args.emplace_back(std::string_view(text));
    return platform::FormatArgs(layout.noKeyWarning, args);
}

// All questions come before the first change to the tables by the import, so leaving at any of
// them imports and erases nothing. The work itself sits in one block whose guards are released
// before the grid is reloaded.
void ImportDetailTextFile(TTaxChild& window) {
    using namespace detail_text_import;
    const TaxChildServices& services = window.Services();
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    const TextImportLayout& layout = LayoutOf(window);
    const DetailBlock& block = *window.Description().detail;
    if (TDetailGrid* grid = window.DetailGrid()) grid->PostPending();
    // 1.
    shell::TfmErrorLog& log = window.ErrorLog();
    // Cleared at the start so that the warning count tested at the end belongs to this run.
    log.ClearAndClose();
    const std::string fileName = ChooseTextImportFile(window, layout);
    if (fileName.empty()) return;
    const std::string folder = services.Program.PrefTextDirectory;
    const std::string name = NameOf(fileName);
    // 2.
    TextImportCheck check;
    if (!CheckTextImportFileShown(window, fileName, layout, check)) return;
    // 3.
    bool clientLinesOnly = false;
    // Asked only when the file carries client ids. An empty answer stops the import, while an
    // answer of false goes on with every line, so the two must not be confused.
    if (check.HasClientIds) {
        const std::optional<bool> filtered = AskTextImportFilter(window, folder, name, check.Lines, check.ClientLines);
        if (!filtered) return;
        clientLinesOnly = *filtered;
    }
    // Of 120 lines with 45 for the client, the confirmation names 45 under the filter and 120
    // without it.
    const uint32_t count = clientLinesOnly ? check.ClientLines : check.Lines;
    if (datamodel::ConfirmImport(dialogs, TextImportConfirmText(name, folder, count)) != datamodel::IDYES) return;
    const std::optional<RollupChoice> rollup = AskImportRollupOption(window, true);
    if (!rollup) return;
    // 4.
    const std::string clientId = services.Program.ActiveClientID;
    const std::string detailName = DetailTableName(window.Description(), clientId);
    FormHost& main = services.MainWindow;
    {
        // Declared first in the block and therefore destroyed last, after the cursors, the run and
        // the progress window are gone.
        const ImportWindowRestore restore(window, ImportRestoreOptions{.KeepCurrentReturn = true});
        main.AnnounceLongOperation(kTextImportAnnounceTitle, name, kTextImportAnnounceThreshold,
                                   static_cast<int32_t>(check.Lines));
        main.ShowReturnCount(0);
        WaitCursor wait;
        platform::ui::LongOperation progress(main.DialogParent(), services.Desktop.clock, services.Desktop.dialogs,
                                             kProgressTitle, name);
        // Progress is measured against all lines of the file, not against `count`, even when only
        // the client's lines are imported.
        const int64_t lines = check.Lines;
        int64_t read = 0;
        ImportRun run(window);
        // Comes after the run has begun and before the first line is imported; any later and it
        // would delete the new rows too.
        if (rollup->EraseExisting) EmptyDetailRows(detailName);
        // Separate cursors on the window's database, so the import does not move the window's own
        // return table.
        zod::TZODTable master;
        master.SetDatabaseName(window.ReturnTable().GetDatabaseName());
        master.SetTableName(window.ReturnTable().GetTableName());
        master.Open();
        zod::TZODTable detail;
        detail.SetDatabaseName(window.ReturnTable().GetDatabaseName());
        detail.SetTableName(detailName);
        detail.Open();
        TextImportHooks hooks;
        hooks.LineRead = [&progress, &read, lines] {
            // A refused step throws out of ImportTextDetails and past run.Commit, so a cancelled
            // import is never committed.
            if (!progress.Step(++read, lines)) throw platform::EAbort();
        };
        hooks.Posted = [&window, &detail] {
            // The number shown is that of the detail rows, not of the returns.
            window.ShowReturnCountEvery(kTextImportReturnCountInterval, detail.RecordCount());
        };
        hooks.Unattached = [&log, &layout, &clientId](std::string_view key, const std::vector<std::string>& fields) {
            // The hook only logs and returns, so a line without its return does not stop the
            // import by itself.
            log.AddWarning(DetailImportWarning(layout, key, fields, clientId));
        };
        // Lets the block's own BeforePost act on imported rows; without block hooks the step stays
        // unset.
        if (block.hooks != nullptr)
            hooks.BeforeDetailPost = [&block](platform::TDataSet& row) { block.hooks->BeforePost(row); };
        // The hooks hold references to locals of this function, all of which live until this call
        // returns.
        ImportTextDetails(fileName, master, detail, layout,
                          TextImportOptions{.ClientLinesOnly = clientLinesOnly, .ClientId = clientId}, hooks);
        detail.Close();
        master.Close();
        // The last step of the block: any exception before it leaves the run uncommitted.
        run.Commit();
    }
    // 5.
    if (TDetailGrid* grid = window.DetailGrid()) grid->Reload();
    // Shown after the commit, so warnings inform the user but do not hold back the rows that were
    // imported.
    if (log.WarningCount() > 0) log.show();
}

} // namespace formkit
