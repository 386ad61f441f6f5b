// TqlMain's Module > TIN Matching response commands: opening a bulk TIN
// response file or a missing-TIN file (asked for, unzipped and checked by
// datamodel/bulk_tin_response_file.h) into the response window the
// form-window factory makes, the TIN-matching help topic, the status
// glyph's double click and the refresh message to the active form window.
// User-interface thread.
#include "shell/main_window/main_window.h"

#include "datamodel/bulk_tin_response_file.h"
#include "datamodel/data_module.h"
#include "datamodel/transmittal_folders.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_application.h"
#include "shell/form_windows.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace shell {
namespace {

// Adds the TIN Matching commands to the menu and carries them out. Both open items lead to one
// handler, which stops at a form with a pending edit, asks for a file, has the data module read it
// and shows the result in a modal window. Menu items and the status pane's double click run
// through guard helpers that are given the dialogs service. The refresh message is only queued, so
// the form handles it later.
constexpr std::string_view kBulkTinResponseCaption = "Response File Processing";
// Descriptions and patterns alternate between bars, and the pairs count from 1. The click handler
// picks pair 1 or 2 by number, so a new pair belongs after "Missing TINs" unless those numbers
// change too.
constexpr std::string_view kBulkTinResponseFilter =
    "BULKTIN Results|BULKTIN*_*.TXT;BULKTIN*_*.ZIP|Missing TINs|MISSING_TIN*.TXT|Text Files (*.TXT)|*.TXT|"
    "Zip Files (*.ZIP)|*.ZIP|All Files (*.*)|*.*";
constexpr int32_t kBulkTinHelpTopic = 2970;
constexpr int32_t kBulkTinStatusHelpTopic = 3880;

// Runs a command on a left double click of the pane it watches; owned by
// the pane.
class BulkTinResponseGlyphDoubleClick final : public QObject {
public:
    // The pane becomes the QObject parent and deletes this object, so whatever the command
    // captures must live as long as the pane.
    BulkTinResponseGlyphDoubleClick(QWidget& pane, std::function<void()> command)
        : QObject(&pane), command_(std::move(command)) {
        pane.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The type is tested first because the cast is valid only for a mouse event.
        if (event->type() == QEvent::MouseButtonDblClick &&
            static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton) {
            command_();
            // True ends the event here; the pane itself never sees this double click.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> command_;
};

} // namespace

// Appends in call order without looking for existing items, so a second call on the same menu
// would repeat them.
void TqlMain::AddTinMatchingResponseItems(QMenu& tinMatching) {
    const auto addItem = [this, &tinMatching](const char* caption, const char* name, std::function<void()> command) {
        QAction* item = platform::ui::Named(tinMatching.addAction(QString::fromLatin1(caption)), name);
        // With the window as context object, Qt drops the connection when the window is destroyed.
        QObject::connect(item, &QAction::triggered, this,
                         platform::ui::GuardedHandler(services_.dialogs,
                                                      [command = std::move(command)](bool) { command(); }));
    };
    tinMatching.addSeparator();
    addItem("Open a BULKTIN Response File...", "muMainModuleProcessBULKTINResponse",
            [this] { muMainModuleProcessBULKTINResponseClick(false); });
    addItem("Open a Missing TIN Response File...", "muMainModuleProcessMISSINGTINResponse",
            [this] { muMainModuleProcessBULKTINResponseClick(true); });
    tinMatching.addSeparator();
    addItem("Help Topics - IRS TIN Matching", "muMainModuleProcessBULKTINHelp",
            [this] { muMainModuleProcessBULKTINHelpClick(); });
}

void TqlMain::WatchTinStatusDoubleClick() {
    new BulkTinResponseGlyphDoubleClick(*pnTINStatus_, [this] {
        platform::ui::RunGuarded(services_.dialogs, [this] { pnTINStatusDblClick(); });
    });
}

// The flag only chooses the filter the dialog starts on; reading and display are the same for both
// commands.
void TqlMain::muMainModuleProcessBULKTINResponseClick(bool missingTin) {
    platform::ui::Dialogs& dialogs = services_.dialogs;
    FormWindowFactory* factory = environment_.FormWindows;

    // 1. A return in edit is posted or cancelled first.
    if (factory != nullptr) {
        for (QMdiSubWindow* sub : mdiArea_->subWindowList()) {
            // A subwindow without an inner widget is passed on itself, since the factory needs a
            // reference.
            QWidget* form = sub->widget() != nullptr ? sub->widget() : sub;
            // An empty name means nothing is pending. The first form with a name is brought to the
            // front and ends the command.
            const std::string formName = factory->FormWindowPendingEdit(*form);
            if (formName.empty()) continue;
            mdiArea_->setActiveSubWindow(sub);
            sub->raise();
            platform::ui::MessageBoxRequest box;
            box.Text = "Please post or cancel your changes to form " + formName + " before continuing.";
            box.Caption = std::string(kBulkTinResponseCaption);
            box.Buttons = platform::ui::DialogButtons::Ok;
            box.Icon = platform::ui::DialogIcon::Warning;
            dialogs.ShowMessageBox(box);
            return;
        }
    }

    // 2. The file.
    platform::ui::FileRequest request;
    request.Title = "Select a response file...";
    request.Folder =
        datamodel::ReadTransmittalFolder(services_.settings, program_, datamodel::TransmittalFolderKind::BulkTin);
    request.Filter = std::string(kBulkTinResponseFilter);
    // For missing TINs, 2 selects "MISSING_TIN*.TXT"; otherwise 1 selects the BULKTIN text and zip
    // names.
    request.FilterIndex = missingTin ? 2 : 1;
    const std::optional<std::string> chosen = dialogs.AskOpenFile(request);
    if (!chosen || chosen->empty()) {
        ShowClientManagementIfIdle();
        return;
    }

    // 3 to 6. Unzipped, read and checked; a bad line ends the command here,
    // before anything is shown or posted.
    const datamodel::BulkTinResponseFile response =
        datamodel::OpenBulkTinResponseFile(dialogs, *chosen, datamodel::kCurrentYearPassword);

    // 7. The window, modally.
    if (factory == nullptr) return;
    // The response is declared before the window and so outlives it, and the dialog is deleted
    // when this method returns.
    const std::unique_ptr<QDialog> window = factory->MakeBulkTinReport(response);
    if (window == nullptr) return;
    window->exec();
}

void TqlMain::muMainModuleProcessBULKTINHelpClick() { ShowHelpContext(kBulkTinHelpTopic); }

void TqlMain::pnTINStatusDblClick() {
    // An event filter runs ahead of the pane's own handling, so the enabled state is tested here.
    if (pnTINStatus_->isEnabled()) ShowHelpContext(kBulkTinStatusHelpTopic);
}

void TqlMain::NotifyTinMatchingPosted() {
    if (QMdiSubWindow* active = mdiArea_->activeSubWindow()) {
        QWidget* form = active->widget() != nullptr ? active->widget() : active;
        // The event must come from the heap because Qt's queue takes ownership and deletes it
        // after delivery.
        QCoreApplication::postEvent(form, new QEvent(kTinMatchingPostedEvent));
    }
}

} // namespace shell
