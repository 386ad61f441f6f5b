// ClientManagementWindow: what the main window asks of the client (filer)
// management window, which lives in the layer above the shell. The program
// start makes it through a factory the program hands in, so that the shell
// reaches the window without knowing its type.
// Qt's user-interface thread only.
#pragma once

#include <string_view>

class QAction;
class QWidget;

namespace shell {

class ClientManagementWindow {
public:
    virtual ~ClientManagementWindow() = default;

    // The window itself, which the main window's commands show and close.
    virtual QWidget& Widget() = 0;
    // Makes `id` the client of this run (an empty id does nothing); raises
    // the window's errors (platform::EAbort after a message it showed).
    virtual void ActivateClient(std::string_view id) = 0;
    // Releases the active client; raises when the release fails.
    virtual void ReleaseClient() = 0;
    // Set while the program ends, so that the window no longer offers
    // itself.
    virtual void SetShuttingDown(bool value) = 0;
    // Writes the window's placement, order, filter and client on line.
    virtual void SaveSettings() = 0;
    // Refreshes the window's side bar of task actions.
    virtual void UpdateTaskActions() = 0;
    // Opens the filer edit window on client `id` (a form window's File >
    // Client); false when the list has no such client. Raises the edit's
    // errors.
    virtual bool EditClient(std::string_view id) = 0;
    // The window's "Active Forms" action (the active-forms list of its
    // current client), which the main window's forms pop-up offers as its
    // first item with the action's caption and enabling.
    virtual QAction& ActiveFormsAction() = 0;
};

} // namespace shell
