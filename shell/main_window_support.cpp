// TqlMain's support commands of the Help menu: the technical-support
// request (the web mail window on its support page) and the remote support
// of the Help Desk, which this system does not offer. User-interface
// thread.
#include "shell/main_window.h"

#include "datamodel/program_values.h"
#include "platform/ui/dialogs.h"
#include "quillory/tax_year.h"
#include "shell/help_menu.h"
#include "shell/server_constants.h"
#include "shell/web_mail_window.h"

#include <QPointer>
#include <QWidget>

#include <string>
#include <string_view>

namespace shell {
namespace {

// The subject of the support request, which captions what is said about it.
constexpr std::string_view kSupportSubjectSuffix = " Technical Support";
// What the mail interface's absence is called in the mail preference.
constexpr std::string_view kSupportNoMailInterface = "MAPI may not be installed.";
// The remote-support program's title, and why there is none.
constexpr std::string_view kSupportHelpDeskTitle = "Help Desk Support";
constexpr std::string_view kSupportRemoteUnavailable = "Remote support is not available on this system.";

void SupportInform(platform::ui::Dialogs& dialogs, std::string text, std::string caption) {
    platform::ui::MessageBoxRequest request;
    request.Text = std::move(text);
    request.Caption = std::move(caption);
    request.Buttons = platform::ui::DialogButtons::Ok;
    request.Icon = platform::ui::DialogIcon::Information;
    dialogs.ShowMessageBox(request);
}

} // namespace

void TqlMain::muMainHelpEMailTechnicalSupportClick() {
    if (program_.PrefMAPIMail) {
        // The system's mail interface does not exist here: the request
        // cannot be handed to a mail program.
        SupportInform(services_.dialogs, std::string(kSupportNoMailInterface),
                      std::string(quillory::kYearDatabaseAlias) + std::string(kSupportSubjectSuffix));
        return;
    }
    if (!program_.PrefWEBMail) return;
    WebMailContext context{
        .Dialogs = services_.dialogs,
        .Settings = services_.settings,
        .Program = program_,
        .SetPendingURL = [this](std::string_view url) { SetPendingURL(url); },
        .CopyToClipboard = [this](std::string_view text) { CopyToClipboard(text); },
        .StopMessageTimer = [this] { StopMessageTimer(); },
        .StartMessageTimer = [this] { StartMessageTimer(); },
        .PrimaryHost = std::string(kWebMailHost),
        .AlternateHost = std::string(kWebMailAlternateHost),
    };
    // The window deletes itself when it closes.
    QPointer<TfmWebMail> window = new TfmWebMail(std::move(context), this);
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
    SupportInform(services_.dialogs, std::string(kSupportRemoteUnavailable), std::string(kSupportHelpDeskTitle));
}

} // namespace shell
