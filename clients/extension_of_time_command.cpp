// Client management's "Extension of Time to File" command (see
// extension_of_time_command.h).
#include "clients/extension_of_time_command.h"

#include "clients/extension_of_time_window.h"
#include "clients/extension_request_record.h"
#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/string_resources.h"
#include "engine/access/table.h"
#include "platform/base/format.h"

#include <memory>
#include <string>

namespace clients {
namespace extension_of_time_command {
namespace {

// The control code the requests would go under; "" without a transmitter
// row.
std::string TransmitterTcc(datamodel::TQLDM& dataModule) {
    zod::TZODTable& transmitter = dataModule.Transmitter();
    // Opened on demand and left open for later users of the shared table.
    if (!transmitter.Active()) transmitter.Open();
    if (transmitter.IsEmpty()) return {};
    // The table is shared and may stand on another row; the codes are read from the first one.
    transmitter.First();
    return ExtensionTcc(transmitter.FieldByName("TCC").AsString(), transmitter.FieldByName("TCC42").AsString());
}

} // namespace
} // namespace extension_of_time_command

void RunExtensionOfTime(const ExtensionOfTimeServices& services, const std::function<void()>& transmitterInformation,
                        QWidget* parent) {
    // Checked before the window is made, so a missing code costs no query of the filers.
    if (extension_of_time_command::TransmitterTcc(services.DataModule).empty()) {
        datamodel::ShowErrorMessage(
            services.Dialogs,
            platform::Format(datamodel::LoadStr(datamodel::kStrRequiredInformationMissing), kExtensionMissingTcc));
        // The command ends after this call and does not look at the code again; the user starts it
        // anew.
        if (transmitterInformation) transmitterInformation();
        return;
    }
    // Freed here even when exec raises. Deleting a child widget also takes it off its parent, so
    // the parent does not free it a second time.
    auto window = std::make_unique<TfmExtensionOfTime>(services, parent);
    window->exec();
}

} // namespace clients
