// TEMPORARY: the host side of the Help menu, as the Help menu's own header
// declares it. The Help menu class itself (HelpMenu) comes with that header;
// until it is merged the main window implements only the host interface.
#pragma once

#include <string>
#include <string_view>

class QWidget;

namespace shell {

// What the Help menu asks of the window that carries it.
class HelpMenuHost {
public:
    virtual ~HelpMenuHost() = default;
    virtual QWidget* HostWindow() = 0;
    virtual std::string ActiveFormName() = 0; // "" when no form window is open
    virtual std::string InstallationHint() = 0;
    virtual std::string HelpFile() = 0;
    virtual bool ReferenceWindowVisible(std::string_view className) = 0;
    virtual void ShowReferenceWindow(std::string_view className, bool show) = 0;
    virtual std::string ClientTaxCode() = 0;
};

} // namespace shell
