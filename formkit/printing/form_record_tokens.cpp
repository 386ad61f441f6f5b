// The token values of the current return of a form window: the return
// print step's tokens (return_print_step.h) over the window's return, with
// the print dialog's choices.
#include "formkit/printing/form_record_tokens.h"

#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/printing/return_print_step.h"
#include "formkit/window/tax_child.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

#include <string>

namespace formkit {

std::optional<std::string> FormOwnTokenValue(TTaxChild& window, std::string_view token) {
    return ReturnOwnTokenValue(window.GetDataSet(), window.Services().DataModule.Client(), window.Description(),
                               window.Services().Program, token);
}

TokenValues FormRecordTokens(TTaxChild& window, const TGDIDlg& dialog) {
    // The window keeps the recipient's address block of the return it
    // prints (the preprinted drawer reads it).
    window.BuildRecipientAddress(false, false);
    return ReturnRecordTokens(ReturnTokenInputs{.Returns = window.GetDataSet(),
                                                .Form = window.Description(),
                                                .FormName = window.FormName(),
                                                .Module = window.Services().DataModule,
                                                .Program = window.Services().Program,
                                                .TruncateTINs = dialog.TruncateTINsOfCopy(),
                                                .IncludeId = dialog.SequenceChecked()});
}

} // namespace formkit
