// TqlMain's Module > TIN Matching submenu and its request-side commands:
// the bulk TIN request file and the missing-TIN file (asked for a client
// and a folder, written by datamodel/bulk_tin_request.h with the main
// window's meter, then reported), and the IRS e-Services page with the bulk
// TIN folder on the clipboard. User-interface thread.
#include "shell/main_window/main_window.h"

#include "datamodel/bulk_tin_request.h"
#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/shared_table_events.h"
#include "datamodel/transmittal_folders.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/launcher/launcher.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/server_constants.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QProgressBar>

#include <array>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace shell {
namespace {

using datamodel::BulkTinFileMode;

constexpr std::string_view kBulkTinClientPrompt = "Specific Client ID < leave blank for all clients >";
constexpr std::string_view kBulkTinBreak = "\r\n\r\n";

// The client id the prompt offers: the active client, else the client on
// which the client table stands; empty when neither can be read.
std::string BulkTinDefaultClient(const datamodel::ProgramValues& program, datamodel::TQLDM& module) {
    if (!program.ActiveClientID.empty()) return program.ActiveClientID;
    try {
        zod::TZODTable& client = module.Client();
        if (!client.Active() || client.IsEmpty()) return {};
        return client.FieldByName("Id").AsString();
    } catch (const std::exception&) {
        return {};
    }
}

bool BulkTinClientOnFile(datamodel::TQLDM& module, const std::string& id) {
    zod::TZODTable& client = module.Client();
    if (!client.Active()) client.Open();
    client.SetIndexName("CLIENT");
    const std::array<platform::Variant, 1> key = {platform::Variant::FromString(id)};
    return client.FindKey(key);
}

// The closing message's paragraph on the tables that could not be read;
// empty when all were.
std::string BulkTinFailedTablesText(const datamodel::BulkTinRequestResult& result) {
    if (result.FailedTables.empty()) return {};
    std::string text = "The returns of these tables could not be read and are not in the file:";
    for (size_t i = 0; i < result.FailedTables.size(); ++i)
        text += "\r\n" + result.FailedTables[i] + " (" + result.FailureTexts[i] + ")";
    return text;
}

std::string BulkTinFileNameOnly(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void TqlMain::BuildTinMatchingMenu(QMenu& module) {
    QMenu* tinMatching = module.addMenu(QStringLiteral("TIN Matching"));
    tinMatching->setObjectName("muMainModuleTINMatching");
    tinMatching->menuAction()->setObjectName("muMainModuleTINMatching");
    const auto addItem = [this, tinMatching](const char* caption, const char* name, std::function<void()> command) {
        QAction* item = platform::ui::Named(tinMatching->addAction(QString::fromLatin1(caption)), name);
        QObject::connect(item, &QAction::triggered, this,
                         platform::ui::GuardedHandler(services_.dialogs,
                                                      [command = std::move(command)](bool) { command(); }));
    };
    addItem("Create a BULKTIN Transmittal...", "muMainModuleCreateBULKTIN",
            [this] { muMainModuleCreateBULKTINClick(false); });
    addItem("Create a Missing TIN Response File...", "muMainModuleCreateaMissingTINResponseFile",
            [this] { muMainModuleCreateBULKTINClick(true); });
    AddTinMatchingResponseItems(*tinMatching);
    tinMatching->addSeparator();
    addItem("IRS e-Services Login/Registration", "muMainModuleIRSEServices",
            [this] { muMainModuleIRSEServicesClick(); });
}

void TqlMain::muMainModuleCreateBULKTINClick(bool missingTinMode) {
    const BulkTinFileMode mode = missingTinMode ? BulkTinFileMode::MissingTin : BulkTinFileMode::Request;
    datamodel::TQLDM& module = FormsDataModule();
    platform::ui::Dialogs& dialogs = services_.dialogs;

    // 1. The client, asked again while the id typed is not on file.
    const std::string defaultId = BulkTinDefaultClient(program_, module);
    const std::string caption =
        missingTinMode ? "Create a Missing TIN Response File" : "Create a Bulk TIN Transmittal";
    std::string clientId;
    for (;;) {
        dialogs.Beep(platform::ui::DialogBeep::Default);
        const std::optional<std::string> answer =
            dialogs.AskText({caption, std::string(kBulkTinClientPrompt), defaultId});
        if (!answer) {
            HideBalloon();
            return;
        }
        clientId = platform::AnsiUpperCase(platform::TrimStr(*answer));
        if (clientId.empty() || BulkTinClientOnFile(module, clientId)) break;
        ShowTrayMessage("Error", "Client ID \"" + clientId + "\" not found?");
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    HideBalloon();

    // 2. The folder.
    const std::string startFolder =
        datamodel::ReadTransmittalFolder(services_.settings, program_, datamodel::TransmittalFolderKind::BulkTin);
    const bool hideMain = FormWindowCount() > 0;
    if (hideMain) hide();
    SetBusyCursor(true);
    std::optional<std::string> folder;
    try {
        folder = dialogs.AskFolder({std::string("Select a folder for your ") +
                                        (missingTinMode ? "response file" : "transmittal") + "...",
                                    startFolder});
    } catch (...) {
        SetBusyCursor(false);
        if (hideMain) show();
        throw;
    }
    SetBusyCursor(false);
    if (hideMain) show();
    if (!folder || folder->empty()) return;

    // 3 to 7. The file, with the timer off and the hourglass up; whatever
    // happens the timer, the cursor and the meter are put back.
    StopMessageTimer();
    SetBusyCursor(true);
    datamodel::BulkTinRequestResult result;
    const auto cleanUp = [this] {
        StartMessageTimer();
        SetBusyCursor(false);
        HideMeter();
        meter_->setValue(0);
    };
    try {
        result = datamodel::WriteBulkTinRequestFile(module.ZEVIRezuZaduBase(), module.ZODWorkQuery(),
                                                    {mode, clientId, *folder}, this);
        datamodel::WriteTransmittalFolder(services_.settings, datamodel::TransmittalFolderKind::BulkTin, *folder);
    } catch (const platform::EAbort&) {
        cleanUp();
        throw;
    } catch (const std::exception& error) {
        cleanUp();
        datamodel::ErrorAbort(dialogs, error.what());
    }
    cleanUp();

    // 8. The report.
    const std::string failures = BulkTinFailedTablesText(result);
    if (result.LinesWritten > 0) {
        const std::string fileName = BulkTinFileNameOnly(result.FilePath);
        std::string text;
        std::string boxCaption;
        if (missingTinMode) {
            boxCaption = "Total TINs Missing = " + std::to_string(result.LinesWritten);
            text = "Response file \"" + fileName + "\"" + std::string(kBulkTinBreak) + "has been written to folder" +
                   std::string(kBulkTinBreak) + *folder + std::string(kBulkTinBreak) +
                   "To print W-9s, open this response file using the selection" + std::string(kBulkTinBreak) +
                   "\"Module -> TIN Matching -> Open a Missing TIN Response File...\"";
        } else {
            boxCaption = "Total TINs to be tested = " + std::to_string(result.LinesWritten);
            text = "Transmittal \"" + fileName + "\"" + std::string(kBulkTinBreak) + "has been written to folder" +
                   std::string(kBulkTinBreak) + *folder + std::string(kBulkTinBreak) +
                   "Duplicate TINs not tested this session = " + std::to_string(result.Skipped);
        }
        if (!failures.empty()) text += std::string(kBulkTinBreak) + failures;
        datamodel::ShowMessageBox(dialogs, text, boxCaption, 1, 0, failures.empty() ? 2 : 3);
        return;
    }
    const std::string title = missingTinMode ? "Create Response File" : "Create Bulk TIN Transmittal";
    std::string text = missingTinMode ? "No missing TINs detected" : "There are no TINs to be tested";
    if (!clientId.empty()) text += " for client " + clientId;
    ShowTrayMessage(title, text);
    // Without a line but with tables left out, "nothing to do" would not be
    // the whole truth.
    if (!failures.empty())
        datamodel::ShowMessageBox(dialogs, text + std::string(kBulkTinBreak) + failures, title, 1, 0, 3);
}

void TqlMain::muMainModuleIRSEServicesClick() {
    // This system has no browser download folder to set: the bulk TIN folder
    // goes to the clipboard, for the browser's save dialog.
    const std::string folder =
        datamodel::ReadTransmittalFolder(services_.settings, program_, datamodel::TransmittalFolderKind::BulkTin);
    CopyToClipboard(datamodel::WithTrailingSeparator(folder));
    services_.launcher.OpenUrl(kIrsTinMatchingPage);
}

} // namespace shell
