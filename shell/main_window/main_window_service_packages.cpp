// TqlMain's Outsourcing Services submenu of the Module menu: the commands
// that pack a transmittal (or a batch of print-and-mail files) into the
// password-protected archive a filing service takes and hand it to the
// user's mail program or the web mail window, the ACA scheduling page, and
// the outbox and web-mail delivery the support request shares.
// User-interface thread.
#include "shell/main_window/main_window.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/system_routines.h"
#include "datamodel/transmittal_folders.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/launcher/launcher.h"
#include "platform/mail/outbox.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "shell/server_constants.h"
#include "shell/service_packages.h"
#include "shell/web_mail_window.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace shell {
namespace {

// Shown only for the package kind that accepts several files, while its file dialog is open.
constexpr std::string_view kServiceSeveralFilesHint =
    "To select multiple transmittals, depress the Shift (Ctrl) key while making your selection.";
// The ProgramSettings column that ReadBatchCounter reads and PostBatchCounter writes; both must
// use the same one, or batch numbers would repeat.
constexpr std::string_view kServiceBatchCounterField = "BatchCounter";

// The message window's hint, closed again however the dialog ends.
class ServiceHintShown {
public:
    ServiceHintShown(TqlMain& window, std::string_view text) : window_(window) { window_.ShowMessageWindow(text); }
    ~ServiceHintShown() {
        try {
            // An empty text closes the message window. The call is guarded because an exception
            // that leaves a destructor ends the program.
            window_.ShowMessageWindow({});
        } catch (...) {
            // Closing a note cannot fail in a way worth more than the command.
        }
    }
    ServiceHintShown(const ServiceHintShown&) = delete;
    ServiceHintShown& operator=(const ServiceHintShown&) = delete;

private:
    TqlMain& window_;
};

// The hourglass while the archive is written; restored before an error is
// shown.
class ServiceBusyCursor {
public:
    // Lives in the block around the packing alone, so the cursor is back before a failure is
    // handled or the delivery opens a window.
    explicit ServiceBusyCursor(TqlMain& window) : window_(window) { window_.SetBusyCursor(true); }
    ~ServiceBusyCursor() { window_.SetBusyCursor(false); }
    ServiceBusyCursor(const ServiceBusyCursor&) = delete;
    ServiceBusyCursor& operator=(const ServiceBusyCursor&) = delete;

private:
    TqlMain& window_;
};

void ServiceRemoveFile(const std::string& path) noexcept {
    // An empty path stands for "there is no such file": DeliverServicePackage passes one on when
    // no batch was merged.
    if (path.empty()) return;
    std::error_code ignored;
    // The overload with an error code reports failures without throwing, and a file that is
    // already gone is no error. Cleaning up therefore cannot replace the failure being handled.
    std::filesystem::remove(path, ignored);
}

} // namespace

std::string TqlMain::BuildServiceSubject(std::string_view kind, std::string_view alias) {
    // The qualifier is needed: inside the class the bare name finds this member first, and the
    // call would recurse without end.
    return shell::BuildServiceSubject(kind, alias);
}

// Only composes the path from the current user data folder; SendServiceMail creates the folder
// before it uses it.
std::string TqlMain::OutboxFolder() const { return program_.UserDataFolder + "/OUTBOX"; }

void TqlMain::BuildOutsourcingMenu(QMenu& module) {
    QMenu* services = module.addMenu(QStringLiteral("Outsourcing Services"));
    services->setObjectName(QStringLiteral("muMainModuleOutsourcingServices"));
    // The submenu and the action that represents it in the Module menu are separate Qt objects.
    // Both get the name, so a search for either type finds it.
    services->menuAction()->setObjectName(QStringLiteral("muMainModuleOutsourcingServices"));
    const auto addItem = [this, services](std::string_view caption, const char* name,
                                          std::function<void(const QObject*)> command) {
        QAction* item = platform::ui::Named(services->addAction(platform::ui::ToQString(caption)), name);
        // The action hands itself to the command as sender, because two of the items share one
        // handler. The pointer stays valid, as the connection ends together with the action.
        QObject::connect(item, &QAction::triggered, this,
                         platform::ui::GuardedHandler(services_.dialogs,
                                                      [item, command = std::move(command)](bool) { command(item); }));
    };
    addItem("IRS EFILE Service...", "muMainModuleIRSEFileService",
            [this](const QObject*) { muMainModuleIRSEFileServiceClick(); });
    addItem("ACA Outsourcing...", "muMainModuleACAOutsourcing",
            [this](const QObject*) { muMainModuleACAOutsourcingClick(); });
    addItem("SSA EFILE (W-2) Service...", "muMainModuleSSAW2EFileService",
            [this](const QObject* sender) { muMainModuleSSAW2EFileServiceClick(sender); });
    // Shares its handler with the W-2 item above; the object name given here is what tells the
    // handler that corrections are meant.
    addItem("SSA EFILE (W-2c) Service...", "muMainModuleSSAW2CEFileService",
            [this](const QObject* sender) { muMainModuleSSAW2EFileServiceClick(sender); });
    addItem("TIN Matching Service...", "muMainModuleIRSTINTestingService",
            [this](const QObject*) { muMainModuleIRSTINTestingServiceClick(); });
    addItem("Print and Mail Service...", "muMainModulePrintandMailService",
            [this](const QObject*) { muMainModulePrintandMailServiceClick(); });
}

void TqlMain::muMainModuleIRSEFileServiceClick() { RunServicePackage(ServicePackageKind::IrsEFile); }

void TqlMain::muMainModuleSSAW2EFileServiceClick(const QObject* sender) {
    // The name must match the one given in BuildOutsourcingMenu letter for letter. A null sender
    // or another name falls back to the ordinary W-2 package.
    const bool corrections =
        sender != nullptr && sender->objectName() == QLatin1String("muMainModuleSSAW2CEFileService");
    RunServicePackage(corrections ? ServicePackageKind::SsaW2c : ServicePackageKind::SsaW2);
}

void TqlMain::muMainModuleIRSTINTestingServiceClick() { RunServicePackage(ServicePackageKind::TinMatching); }

void TqlMain::muMainModulePrintandMailServiceClick() { RunServicePackage(ServicePackageKind::PrintAndMail); }

// Makes no package: unlike its neighbours it only opens the scheduling page through the launcher.
void TqlMain::muMainModuleACAOutsourcingClick() { services_.launcher.OpenUrl(kAcaSchedulingPage); }

int32_t TqlMain::ReadBatchCounter() {
    // Another workstation may have merged a batch since the table was read.
    zod::TZODTable& settings = FormsDataModule().ProgramSettings();
    // A table already open may hold an old value and is read again; one opened just now has fresh
    // data anyway.
    if (settings.Active()) settings.Refresh();
    else settings.Open();
    // End and beginning at once mean that the table has no row, so no batch was counted yet and
    // the counter is 0.
    if (settings.Eof() && settings.Bof()) return 0;
    return settings.FieldByName(kServiceBatchCounterField).AsInteger();
}

void TqlMain::PostBatchCounter(int32_t value) {
    zod::TZODTable& settings = FormsDataModule().ProgramSettings();
    if (!settings.Active()) settings.Open();
    try {
        // The first batch creates the settings row if there is none; otherwise the existing row is
        // changed.
        if (settings.Eof() && settings.Bof()) settings.Append();
        else settings.Edit();
        settings.FieldByName(kServiceBatchCounterField).SetAsInteger(value);
        settings.Post();
    } catch (...) {
        // Ends the pending append or edit so that the shared table is not left in the middle of a
        // change. The rethrow then lets RunServicePackage delete the batch's files.
        settings.Cancel();
        throw;
    }
}

// Runs one package from choice to delivery: pick the files, merge several into a batch, pack,
// advance the counter, deliver. The order matters, as each step leaves something behind only once
// the steps before it have succeeded.
void TqlMain::RunServicePackage(ServicePackageKind kind) {
    platform::ui::Dialogs& dialogs = services_.dialogs;
    const ServicePackageInfo& info = ServicePackage(kind);

    // 1.-2. The file (files) to send.
    platform::ui::FileRequest request;
    request.Title = ServiceDialogTitle(kind);
    // A kind with a transmittal folder of its own starts in the stored one; a kind without starts
    // in the print-and-mail folder.
    request.Folder = info.Folder ? datamodel::ReadTransmittalFolder(services_.settings, program_, *info.Folder)
                                 : program_.PMailFolder;
    request.Filter = info.SeveralFiles ? PrintMailFilter() : std::string(info.Filter);
    std::vector<std::string> chosen;
    if (info.SeveralFiles) {
        std::optional<std::vector<std::string>> answer;
        {
            // The inner block closes the hint as soon as the file dialog ends, before any later
            // question or error appears.
            const ServiceHintShown hint(*this, kServiceSeveralFilesHint);
            answer = dialogs.AskOpenFiles(request);
        }
        // A cancelled dialog and an empty selection both end the command quietly. At least one
        // file is therefore certain when the first one is taken below.
        if (!answer || answer->empty()) return;
        chosen = std::move(*answer);
    } else {
        std::optional<std::string> answer = dialogs.AskOpenFile(request);
        if (!answer || answer->empty()) return;
        chosen.push_back(std::move(*answer));
    }

    // 3. Several print-and-mail files become one batch. Nothing is written
    // before every file was read and the user agreed.
    std::string file = chosen.front();
    // Holds a value only when more than one file was chosen. The later steps test it to tell a
    // batch, whose merged file may be deleted, from the user's own single file, which must stay.
    std::optional<PrintMailMerge> merge;
    // A single print-and-mail file skips the whole block: it is packed as it is, without a
    // question, a batch number or a change of the counter.
    if (chosen.size() > 1) {
        if (!SamePrintMailKind(chosen)) datamodel::ErrorAbort(dialogs, kMixedPrintMailKinds);
        std::vector<std::vector<std::string>> lines;
        lines.reserve(chosen.size());
        for (const std::string& path : chosen) {
            try {
                // Appended in the order of the chosen files, so that each entry of `lines` belongs
                // to the path at the same index when both go into the merge. ErrorAbort must not
                // return here, or the two lists would no longer match.
                lines.push_back(ReadServiceFileLines(path));
            } catch (const platform::Exception& error) {
                datamodel::ErrorAbort(dialogs, error.what());
            }
        }
        merge = MergePrintMailFiles(chosen, lines, ReadBatchCounter());
        platform::ui::MessageBoxRequest question;
        question.Text = PrintMailMergeQuestion(*merge);
        question.Caption = std::string(kPrintMailMergeCaption);
        question.Buttons = platform::ui::DialogButtons::YesNo;
        question.Icon = platform::ui::DialogIcon::Information;
        // Any answer but Yes stops here, with no merged file written and the counter untouched.
        if (dialogs.ShowMessageBox(question) != platform::ui::DialogResult::Yes) return;
        WriteServiceFileLines(merge->Path, merge->Lines);
        // From here on the batch is treated like a single chosen file, so packing needs no case of
        // its own.
        file = merge->Path;
    }

    // 4. The archive beside the file. A batch that cannot be packed leaves
    // neither its merged file nor a counter advanced behind.
    const std::string archive = ServiceArchivePath(file, kind);
    try {
        const ServiceBusyCursor busy(*this);
        PackServiceFile(file, archive);
    } catch (...) {
        // Only the merged file is removed. With a single file there is no merge, and the user's
        // transmittal is left alone.
        if (merge) ServiceRemoveFile(merge->Path);
        throw;
    }
    // The counter moves only after the archive exists, so a failed packing uses up no number. A
    // merge that does not advance the counter skips the step.
    if (merge && merge->AdvancesCounter) {
        try {
            PostBatchCounter(merge->BatchNumber);
        } catch (...) {
            // The batch number was not taken: its files go again, so that
            // the next batch does not reuse the number of one sent.
            ServiceRemoveFile(merge->Path);
            ServiceRemoveFile(archive);
            throw;
        }
    }

    // 5.
    DeliverServicePackage(kind, archive, merge ? merge->Path : std::string());
}

// MAPI is tested first and wins if both preferences are set. With neither set, nothing is sent and
// no file is removed.
void TqlMain::DeliverServicePackage(ServicePackageKind kind, const std::string& archive,
                                    const std::string& mergedFile) {
    const ServicePackageInfo& info = ServicePackage(kind);
    const std::string subject = shell::BuildServiceSubject(info.SubjectKind, quillory::kYearDatabaseAlias);
    if (program_.PrefMAPIMail) {
        // The archive keeps the merged batch.
        ServiceRemoveFile(mergedFile);
        SendServiceMail(info.Mailbox, subject, ServiceMessageBody(kind), archive);
        return;
    }
    if (!program_.PrefWEBMail) return;
    ServiceRemoveFile(mergedFile);
    // The window deletes itself when it closes.
    QPointer<TfmWebMail> window = new TfmWebMail(ServiceWebMailContext(), this);
    // Each kind opens its page of the window and places the archive there. The three e-file kinds
    // share a page and differ in the mark: SsaW2c shows the e-file page, sets the W-2c mark and
    // then the transmittal.
    switch (kind) {
    case ServicePackageKind::IrsEFile:
    case ServicePackageKind::SsaW2:
    case ServicePackageKind::SsaW2c:
        window->ShowEFilePage(true);
        if (kind == ServicePackageKind::IrsEFile) window->SetIrsFire(true);
        else if (kind == ServicePackageKind::SsaW2) window->SetSsaW2(true);
        else window->SetSsaW2c(true);
        window->SetEFileTransmittal(archive);
        break;
    case ServicePackageKind::TinMatching:
        window->ShowBulkTinPage(true);
        window->SetBulkTinTransmittal(archive);
        break;
    case ServicePackageKind::PrintAndMail:
        window->ShowPrintMailPage(true);
        window->SetPrintMailTransmittal(archive);
        break;
    }
    // Comes last, because the page, the marks and the archive must be set before the user sees the
    // window. The pointer is not used afterwards, as the window may have deleted itself.
    window->ShowModal();
}

// Reports a platform failure itself and then returns normally, so a caller cannot tell from the
// return whether a draft came up.
void TqlMain::SendServiceMail(std::string_view mailbox, const std::string& subject, const std::string& body,
                              const std::string& attachment) {
    platform::mail::MailMessage message;
    message.to.emplace_back(mailbox);
    message.subject = subject;
    message.body = body;
    // An empty path means a message without an attachment, not an error.
    if (!attachment.empty()) message.attachments.push_back(attachment);
    const std::string folder = OutboxFolder();
    try {
        // Inside the try, so that a folder that cannot be made is told to the user like a failed
        // send. It must precede the Outbox, which works in that folder.
        datamodel::ForceFolder(folder);
        platform::mail::Outbox outbox(folder, services_.launcher);
        outbox.Send(message);
    } catch (const platform::Exception& error) {
        // The archive stays on disk; the user is told why no draft came up.
        InformServiceUser(services_.dialogs, error.what(), subject);
    }
}

// The callbacks hold a pointer to the main window, so it must outlive whoever uses the context.
// The web mail window is created as its child, and Qt destroys a child with its parent.
WebMailContext TqlMain::ServiceWebMailContext() {
    return WebMailContext{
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
}

} // namespace shell
