// The client management window's "New...", "Edit..." and "Copy..."
// actions: each runs the filer edit window (TqlClient) modally on the
// window's current row, then reads the list again; and the edit of a
// client a form window asks for.
#include "clients/client_deletion.h"
#include "clients/filer/filer_window.h"
#include "clients/locate/locate_client_window.h"

#include "datamodel/main_window_services.h"
#include "engine/access/table.h"
#include "platform/variant/variant.h"
#include "platform/widgets/data_set_table_model.h"

#include <array>
#include <string>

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

bool TqlLocateClient::EditClient(std::string_view id) {
    zod::TZODTable& client = activation_->Client();
    if (!client.Active() || id.empty()) return false;
    const std::string index = client.GetIndexName();
    bool found = false;
    try {
        client.SetIndexName("CLIENT");
        found = client.FindKey(std::array{platform::Variant::FromString(std::string(id))});
    } catch (...) {
        client.SetIndexName(index);
        throw;
    }
    client.SetIndexName(index);
    if (!found) return false;
    ShowCurrentRow();
    RunFilerWindow(FilerWindowMode::Edit);
    return true;
}

} // namespace clients
