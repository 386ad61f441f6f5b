// The program start's factory of the client management window: makes
// TqlLocateClient over what the start hands it, wired to the main window's
// forms menu, form commands, help, sounds and page requests.
// Qt's user-interface thread only.
#pragma once

#include <memory>

namespace shell {
class ClientManagementWindow;
struct ClientManagementContext;
} // namespace shell

namespace clients {

std::unique_ptr<shell::ClientManagementWindow> MakeClientManagementWindow(const shell::ClientManagementContext& context);

} // namespace clients
