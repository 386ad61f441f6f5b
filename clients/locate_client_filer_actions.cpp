// The client management window's "New...", "Edit..." and "Copy..."
// actions: each runs the filer edit window (TqlClient) modally on the
// window's current row, then reads the list again.
#include "clients/client_deletion.h"
#include "clients/filer_window.h"
#include "clients/locate_client_window.h"

#include "datamodel/main_window_services.h"
#include "platform/widgets/data_set_table_model.h"

namespace clients {

void TqlLocateClient::RunFilerWindow(FilerWindowMode mode) {
    const bool copy = mode == FilerWindowMode::Copy;
    if (copy) services_.MainWindow.SetBusyCursor(true);
    try {
        TqlClient window(
            FilerWindowServices{
                .DataModule = services_.DataModule,
                .Program = services_.Program,
                .MainWindow = services_.MainWindow,
                .Dialogs = services_.Dialogs,
                .ClientList = activation_->Client(),
                .PageRequests = services_.PageRequests,
                .ActiveFormIndex = services_.ActiveFormIndex,
                .ShowHelp = services_.ShowHelp,
                .PlaySound = services_.PlaySound,
                .AskPassword = ClientDeletion::MasterPasswordPrompt(services_.Dialogs, this),
                .OpenUrl = services_.OpenUrl,
                .Settings = &services_.Settings,
                .Screen = services_.Screen,
                .ShowMessageWindow = services_.ShowMessageWindow,
            },
            this);
        window.SetMode(mode);
        if (copy) services_.MainWindow.SetBusyCursor(false);
        window.exec();
    } catch (...) {
        platform::ui::ShowDataSetError(services_.Dialogs);
    }
    services_.MainWindow.SetBusyCursor(false);
    Guarded([this] {
        RefreshGrid();
        UpdateTaskActions();
    });
}

} // namespace clients
