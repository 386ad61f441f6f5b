// The transmission management window's filing commands (see
// aca_filing_commands.h).
#include "app/aca_filing_commands.h"

#include "aca/transmission_row.h"
#include "datamodel/data_module.h"
#include "efile/air_xref_file.h"
#include "engine/access/table.h"
#include "forms/aca/air_upload.h"
#include "platform/launcher/launcher.h"
#include "platform/ui/services.h"

#include <string>

namespace app {

// Binds the window's filing commands to the code that carries them out. Small helpers gather the
// services and the current log row afresh at each call, so a command acts on the record the
// Transmissions table stands on when it runs, not when it was bound.
aca::ManifestingCommands AcaFilingCommands(const shell::ManifestingContext& context) {
    // The helpers hold references, and the returned commands hold copies of the helpers, so the
    // data module, program values and desktop services must outlive the commands.
    datamodel::TQLDM& module = context.DataModule;
    const datamodel::ProgramValues& program = context.Program;
    const platform::ui::Services& desktop = context.Desktop;
    // The window's current log row: the Transmissions table stands on it.
    const auto currentRow = [&module] {
        // Reads without checking for a row, so the table must stand on one before an
        // acknowledgement or XREF command runs.
        const aca::TransmissionRow row = aca::ReadTransmissionRow(module.Transmissions());
        return efile::AirXrefTransmission{row.FilePath, row.FileSpec, row.ReceiptID, row.TaxYear, row.TStatus};
    };
    const auto xref = [&desktop] {
        return efile::AirXrefServices{desktop.dialogs,
                                      [&desktop](const std::string& path) { desktop.launcher.OpenDocument(path); }};
    };
    const auto upload = [&desktop, &module, &program] {
        return forms::aca::AirUploadServices{desktop.dialogs, module, program, desktop.clock};
    };
    return aca::ManifestingCommands{
        .CreateXref = [=](QWidget&) { efile::CreateAirXrefFile(xref(), currentRow()); },
        .ViewAcknowledgement = [=](QWidget&) { efile::ViewAirAcknowledgement(xref(), currentRow()); },
        .ViewXref = [=](QWidget&) { efile::ViewAirXrefFile(xref(), currentRow()); },
        .UploadTransmittal = [=](QWidget&) { forms::aca::UploadOtherTransmittal(upload()); },
        .UploadTestScenario = [=](QWidget&, int scenario) { forms::aca::UploadTestScenario(upload(), scenario); },
    };
}

} // namespace app
