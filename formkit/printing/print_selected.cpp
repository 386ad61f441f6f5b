// The print-selected guard (see print_selected.h) and TTaxChild's
// ConfirmPrintSelected.
#include "formkit/printing/print_selected.h"

#include "datamodel/message_routines.h"
#include "formkit/window/tax_child.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"

namespace formkit {
namespace {

// Guards the printing of one return. The free ConfirmPrintSelected reads two flag columns of the
// current record, aborts with PrintSelectedRefusal's text when one is set, and otherwise lets the
// user's answer decide selectedCounter. TTaxChild's method hands it the window's data set, roles
// and fields. A flag whose column name is empty, not found or null counts as not set.
bool PrintSelectedFlag(const platform::TDataSet& returns, std::string_view name) {
    const platform::TField* field = name.empty() ? nullptr : returns.FindField(name);
    return field != nullptr && !field->IsNull() && field->AsBoolean();
}

} // namespace

std::string PrintSelectedRefusal(std::string_view indicator) {
    const std::string quoted = "\"" + std::string(indicator) + "\"";
    return "The selected record has been marked " + quoted + "\r\n\r\nYou must reset the " + quoted +
           " indicator and try again";
}

bool ConfirmPrintSelected(platform::ui::Dialogs& dialogs, const platform::TDataSet& returns,
                          const RoleColumns& roles, std::string_view recordNoun, int32_t& selectedCounter) {
    if (PrintSelectedFlag(returns, roles.voided)) datamodel::ErrorAbort(dialogs, PrintSelectedRefusal("VOID"));
    // Reached only when VOID is not set, since ErrorAbort leaves by raising. A record with both
    // flags is therefore reported as VOID.
    if (PrintSelectedFlag(returns, roles.printed)) datamodel::ErrorAbort(dialogs, PrintSelectedRefusal("Printed"));
    const std::string question =
        "You are requesting to print forms for the selected " + std::string(recordNoun) + " only.";
    if (datamodel::ConfirmProceed(dialogs, question)) {
        const platform::TField* counter = returns.FindField("Counter");
        // A missing or null Counter gives 0, so even a Yes then answers false, just as No does.
        selectedCounter = counter != nullptr && !counter->IsNull() ? counter->AsInteger() : 0;
    } else {
        selectedCounter = 0;
    }
    return selectedCounter > 0;
}

bool TTaxChild::ConfirmPrintSelected() {
    return formkit::ConfirmPrintSelected(services_.Desktop.dialogs, GetDataSet(), form_.roles, fields_.RecordNoun,
                                         fields_.SelectedCounter);
}

} // namespace formkit
