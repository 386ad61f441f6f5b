// The program start's factory of the client management window (see
// client_management_factory.h).
#include "clients/client_management_factory.h"

#include "clients/locate/locate_client_window.h"
#include "clients/recipient_master_options.h"
#include "clients/roll_forward/roll_forward_avi.h"
#include "shell/program_start.h"

#include <QString>

namespace clients {

// Translates the program start's context into the services of a TqlLocateClient and hands the new
// window to the caller, who owns it. PageRequests and Screen are passed by address, so what they
// point to must outlive the window's use of them. The designated initializers have to keep the
// order in which LocateClientServices declares its members.
std::unique_ptr<shell::ClientManagementWindow> MakeClientManagementWindow(const shell::ClientManagementContext& context) {
    auto window = std::make_unique<TqlLocateClient>(LocateClientServices{
        .DataModule = context.DataModule,
        .Program = context.Program,
        .MainWindow = context.MainWindow,
        .Dialogs = context.Dialogs,
        .Settings = context.Settings,
        .FormWindowCount = context.FormWindowCount,
        .ShowFormsMenu = context.ShowFormsMenu,
        .OpenFormCommand = context.OpenFormCommand,
        .ShowHelp = context.ShowHelp,
        .LogonUserName = {},
        .PageRequests = &context.PageRequests,
        .ActiveFormIndex = context.ActiveFormIndex,
        .PlaySound = context.PlaySound,
        .OpenUrl = context.OpenUrl,
        .Screen = &context.Screen,
        .ShowMessageWindow = context.ShowMessageWindow,
        .Printer = context.Printer,
        .Desktop = context.Desktop,
        .OpenTransmitterInformation = context.OpenTransmitterInformation,
        .ProgressWindow = [find = context.FindForm]() -> TRollForwardAvi* {
            return find ? dynamic_cast<TRollForwardAvi*>(find("RollForwardAvi")) : nullptr;
        },
        .RecipientMasterOptions = [find = context.FindForm]() -> TfmRecipientMasterOptions* {
            return find ? dynamic_cast<TfmRecipientMasterOptions*>(find("fmRecipientMasterOptions")) : nullptr;
        },
        .FirstFormWindowCaption = context.FirstFormWindowCaption,
        .SetExplorerFolder = context.SetExplorerFolder,
    });
    window->setObjectName(QStringLiteral("qlLocateClient"));
    return window;
}

} // namespace clients
