// The form window's side of the import option dialogs (see
// import_option_prompts.h).
#include "formkit/import_option_prompts.h"

#include "formkit/asc_import_dialog.h"
#include "formkit/riride_import_dialog.h"
#include "formkit/tax_child.h"
#include "formkit/tax_child_services.h"
#include "formkit/w2_report_import_dialog.h"

#include <stdexcept>
#include <string>

namespace formkit {
namespace import_option_prompts {
namespace {

// The program's long-lived dialog `objectName` of class Dialog.
template <class Dialog>
Dialog& LongLivedDialog(const TTaxChild& window, std::string_view objectName) {
    const auto& find = window.Services().FindForm;
    auto* dialog = find ? dynamic_cast<Dialog*>(find(objectName)) : nullptr;
    if (dialog == nullptr) throw std::logic_error("the program has no dialog " + std::string(objectName));
    return *dialog;
}

} // namespace
} // namespace import_option_prompts

ImportDialogServices ImportDialogServicesOf(const TTaxChild& window) {
    return ImportDialogServicesOf(window.Services().Desktop, window.Services().MainWindow);
}

std::optional<RollForwardChoices> AskRollForwardOptions(TTaxChild& window, std::string_view priorDatabaseFile,
                                                        int64_t priorReturnCount) {
    return AskRollForward(ImportDialogServicesOf(window),
                          RollForwardRequest{.FormName = window.FormName(),
                                             .DatabaseFile = std::string(priorDatabaseFile),
                                             .ReturnCount = priorReturnCount,
                                             .ClientId = window.Fields().ClientId,
                                             .Form = window.Description().rollForwardDialog},
                          &window);
}

std::optional<RollupChoice> AskImportRollupOption(TTaxChild& window) {
    auto& dialog = import_option_prompts::LongLivedDialog<TfmTwoPass>(window, TfmTwoPass::kObjectName);
    return AskRollupOption(dialog, RollupRequestFor(window.Description()));
}

std::optional<bool> AskElectronicImportOptions(TTaxChild& window, ElectronicImportFile kind,
                                               std::string_view fileName, int64_t firstCount, int64_t secondCount) {
    using import_option_prompts::LongLivedDialog;
    TfmRIRIDE& dialog = kind == ElectronicImportFile::Efw2
                            ? LongLivedDialog<TfmW2REPORT>(window, TfmW2REPORT::kTexts.ObjectName)
                            : LongLivedDialog<TfmRIRIDE>(window, TfmRIRIDE::kTexts.ObjectName);
    return AskRirideOptions(dialog, fileName, firstCount, secondCount);
}

std::optional<bool> AskTextImportFilter(TTaxChild& window, std::string_view folder, std::string_view fileName,
                                        int64_t totalRecords, int64_t clientRecords) {
    auto& dialog =
        import_option_prompts::LongLivedDialog<TfmASCImportDialog>(window, TfmASCImportDialog::kObjectName);
    return AskAscImportFilter(dialog, AscImportRequest{.TaxForm = window.FormName(),
                                                       .ImportPath = std::string(folder),
                                                       .ImportFile = std::string(fileName),
                                                       .ClientName = window.Fields().ClientId,
                                                       .TotalRecords = totalRecords,
                                                       .FilteredCount = clientRecords});
}

} // namespace formkit
