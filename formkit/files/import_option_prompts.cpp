// The form window's side of the import option dialogs (see
// import_option_prompts.h).
#include "formkit/files/import_option_prompts.h"

#include "formkit/files/asc_import_dialog.h"
#include "formkit/files/riride_import_dialog.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_services.h"

#include <stdexcept>
#include <string>

namespace formkit {
// Collects what the import option dialogs need from a form window (services, description, client
// id, form name) and hands it to each dialog's own Ask function, whose answer goes back unchanged.
// Nothing is kept between calls. Apart from the roll-forward question, each prompt first obtains
// its dialog through RequiredDialog, passing the dialog's name along.
ImportDialogServices ImportDialogServicesOf(const TTaxChild& window) {
    return ImportDialogServicesOf(window.Services().Desktop, window.Services().MainWindow);
}

std::optional<RollForwardChoices> AskRollForwardOptions(TTaxChild& window, std::string_view priorDatabaseFile,
                                                        int64_t priorReturnCount) {
    // Unlike the other prompts, this one passes the desktop services and the window itself instead
    // of a dialog taken from the window's services.
    return AskRollForward(ImportDialogServicesOf(window),
                          RollForwardRequest{.FormName = window.FormName(),
                                             .DatabaseFile = std::string(priorDatabaseFile),
                                             .ReturnCount = priorReturnCount,
                                             .ClientId = window.Fields().ClientId,
                                             .Form = window.Description().files.rollForwardDialog},
                          &window);
}

std::optional<RollupChoice> AskImportRollupOption(TTaxChild& window) {
    auto& dialog = RequiredDialog(window.Services().Dialogs.TwoPass, "dialog " + std::string(TfmTwoPass::kObjectName));
    return AskRollupOption(dialog, RollupRequestFor(window.Description()));
}

std::optional<RollupChoice> AskImportRollupOption(TTaxChild& window, bool lockRollup) {
    auto& dialog = RequiredDialog(window.Services().Dialogs.TwoPass, "dialog " + std::string(TfmTwoPass::kObjectName));
    RollupRequest request = RollupRequestFor(window.Description());
    // Set after RollupRequestFor, so the caller's value replaces whatever the description gave,
    // false included; the overload without lockRollup leaves the request as built.
    request.LockRollup = lockRollup;
    return AskRollupOption(dialog, request);
}

std::optional<bool> AskElectronicImportOptions(TTaxChild& window, ElectronicImportFile kind,
                                               std::string_view fileName, int64_t firstCount, int64_t secondCount) {
    const FormDialogs& dialogs = window.Services().Dialogs;
    // Both dialogs are TfmRIRIDE objects, so one reference serves either. Efw2 takes its own
    // instance under its own name, since the class's ObjectName is the one used for the other; any
    // kind but Efw2 falls to Riride.
    TfmRIRIDE& dialog =
        kind == ElectronicImportFile::Efw2
            ? RequiredDialog(dialogs.Efw2Import, "dialog " + std::string(kEfw2ImportDialogName))
            : RequiredDialog(dialogs.Riride, "dialog " + std::string(TfmRIRIDE::kTexts.ObjectName));
    return AskRirideOptions(dialog, fileName, firstCount, secondCount);
}

std::optional<bool> AskTextImportFilter(TTaxChild& window, std::string_view folder, std::string_view fileName,
                                        int64_t totalRecords, int64_t clientRecords) {
    auto& dialog = RequiredDialog(window.Services().Dialogs.TextImport,
                                  "dialog " + std::string(TfmASCImportDialog::kObjectName));
    // ClientName receives the client id, not a name, and clientRecords goes in as FilteredCount.
    // The folder and file name are copied into strings, so the request does not depend on the
    // caller's views.
    return AskAscImportFilter(dialog, AscImportRequest{.TaxForm = window.FormName(),
                                                       .ImportPath = std::string(folder),
                                                       .ImportFile = std::string(fileName),
                                                       .ClientName = window.Fields().ClientId,
                                                       .TotalRecords = totalRecords,
                                                       .FilteredCount = clientRecords});
}

} // namespace formkit
