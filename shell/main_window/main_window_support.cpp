// TqlMain's support commands of the Help menu: the technical-support
// request (an e-mail draft through the outbox, or the web mail window on
// its support page) and the remote support of the Help Desk, which this
// system does not offer. User-interface thread.
#include "shell/main_window/main_window.h"

#include "datamodel/program_values.h"
#include "platform/ui/dialogs.h"
#include "shell/help_menu.h"
#include "shell/help_web_pages.h"
#include "shell/service_packages.h"
#include "shell/web_mail_window.h"

#include <QPointer>
#include <QWidget>

#include <string>
#include <string_view>

namespace shell {
namespace {

// The remote-support program's title, and why there is none.
constexpr std::string_view kSupportHelpDeskTitle = "Help Desk Support";
constexpr std::string_view kSupportRemoteUnavailable = "Remote support is not available on this system.";

} // namespace

void TqlMain::muMainHelpEMailTechnicalSupportClick() {
    if (program_.PrefMAPIMail) {
        // A draft to technical support in the user's mail program, without
        // an attachment.
        SendServiceMail(kSupportAddress, SupportMessageSubject(), SupportMessageBody(), {});
        return;
    }
    if (!program_.PrefWEBMail) return;
    // The window deletes itself when it closes.
    QPointer<TfmWebMail> window = new TfmWebMail(ServiceWebMailContext(), this);
    window->ShowSupportPage(true);
    window->ShowModal();
}

void TqlMain::muMainHelpDeskSupportClick() {
    // 1. A remote-support window that is open comes up.
    if (QWidget* open = VisibleRemoteSupportWindow()) {
        open->showNormal();
        open->raise();
        open->activateWindow();
        return;
    }
    // 2. and 3. No remote-support program is shipped or downloaded here.
    InformServiceUser(services_.dialogs, std::string(kSupportRemoteUnavailable), std::string(kSupportHelpDeskTitle));
}

} // namespace shell
