// TqlMain's Forms menu and the form windows: the 32 form commands of the
// Forms menu, the "Open a Form" pop-up and the active-client pane; the
// client's form passwords; placing a new form window; the Window menu's
// Cascade and Stack; the Exit button; client management's command; and the
// Module menu's refresh.
#include "shell/main_window/main_window.h"

#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "datamodel/program_values.h"
#include "datamodel/string_resources.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "platform/variant/variant.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "shell/about_window.h"
#include "shell/client_management_window.h"
#include "shell/control_hints.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"
#include "shell/server_constants.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

#include <array>
#include <string>

namespace shell {
namespace {

// The form index of an action of the Forms menu or the pop-up.
constexpr const char* kFormIndexProperty = "formIndex";
// The year prefix of the active client's output files.
constexpr std::string_view kClientFilePrefixSeparator = "_";
// LocateActiveClient appends the client ID and one more underscore, so client 0042 gets the year
// alias followed by "_0042_".
constexpr std::string_view kClientFilePrefixHead = quillory::kJoined<quillory::kYearDatabaseAlias, kClientFilePrefixSeparator>;
// The image of the form items.
constexpr int kFormItemImage = 130;

// The form index a sub-window's form keeps in its "Tag"; -1 when none.
int32_t SubWindowFormIndex(const QMdiSubWindow& window) {
    // A sub-window that holds no inner widget is asked for the property itself. A missing property
    // gives -1, never 0, so it can't pass for a form index.
    const QWidget* form = window.widget() != nullptr ? window.widget() : &window;
    const QVariant tag = form->property("Tag");
    return tag.isValid() ? tag.toInt() : -1;
}

// While a form command works: the message timer off and the hourglass on
// request; both restored however the command ends.
class FormCommandBracket {
public:
    // Only the timer is touched here. The hourglass is left to the command, which turns it on once
    // its password prompts are over.
    explicit FormCommandBracket(TqlMain& window) : window_(window) { window_.StopMessageTimer(); }
    // Runs on early returns and on exceptions alike, so a command may leave at any point after the
    // bracket is made. Clearing the cursor does no harm when the hourglass was never set.
    ~FormCommandBracket() {
        window_.StartMessageTimer();
        window_.SetBusyCursor(false);
    }
    // A copy would restart the timer a second time, and the first one to go would do so while the
    // command still works.
    FormCommandBracket(const FormCommandBracket&) = delete;
    FormCommandBracket& operator=(const FormCommandBracket&) = delete;

private:
    TqlMain& window_;
};

} // namespace

// Fills the Forms menu and the pop-up from the same table, so both offer the same forms under the
// same object names. formsMenu_ must exist before this is called; formsPopup_ is created here.
// State and check marks are not set here but by RefreshFormItems each time a menu is about to
// show.
void TqlMain::BuildFormsMenus() {
    formsPopup_ = new QMenu(this);
    formsPopup_->setObjectName("popupForms");
    QAction* activeForms = formsPopup_->addAction(QStringLiteral("Active Forms"));
    activeForms->setObjectName("ActionActiveForms");
    // Caption, enabling and command are client management's action's.
    QObject::connect(activeForms, &QAction::triggered, this, [this](bool) {
        // Client management is looked up at each click, not when the menu is built, since it may
        // not exist yet. Without it the click does nothing.
        ClientManagementWindow* clients = environment_.ClientWindow ? environment_.ClientWindow() : nullptr;
        if (clients != nullptr) clients->ActiveFormsAction().trigger();
    });
    formsPopup_->addSeparator();
    for (QMenu* menu : {formsMenu_, formsPopup_}) {
        for (const FormWindowInfo& form : kFormWindows) {
            QAction* item = menu->addAction(MenuImage(kFormItemImage), platform::ui::ToQString(form.MenuCaption));
            item->setObjectName(platform::ui::ToQString(form.Handler));
            item->setProperty(kFormIndexProperty, form.FormIndex);
            // Qt flips the check mark of a checkable item on every click, even when the command
            // then fails. The mark is right again at the next opening, when RefreshFormItems sets
            // it from the open windows.
            item->setCheckable(true);
            const int32_t index = form.FormIndex;
            QObject::connect(item, &QAction::triggered, this,
                             platform::ui::GuardedHandler(services_.dialogs,
                                                          [this, index](bool) { OpenFormWindow(index); }));
        }
        QObject::connect(menu, &QMenu::aboutToShow, this,
                         platform::ui::GuardedHandler(services_.dialogs, [this, menu] { RefreshFormItems(*menu); }));
    }
}

// Closes the window only while it plays its About role; in another role it stays open. The balloon
// is hidden either way.
void TqlMain::CloseAboutWindow() {
    HideBalloon();
    if (TqlAbout* about = aboutWindow_.Window(); about != nullptr && about->AboutRole()) about->close();
}

// Sets every form item from the present state: checked when its window is open, enabled when
// choosing it can lead somewhere.
void TqlMain::RefreshFormItems(QMenu& menu) {
    CloseAboutWindow();
    const int32_t open = FormWindowCount();
    const bool clientActive = !program_.ActiveClientID.empty();
    for (QAction* item : menu.actions()) {
        if (item->objectName() == QStringLiteral("ActionActiveForms")) {
            ClientManagementWindow* clients = environment_.ClientWindow ? environment_.ClientWindow() : nullptr;
            // The caption is copied at each opening because client management owns it and may
            // change it. Without client management the old caption stays and the item is disabled.
            if (clients != nullptr) item->setText(clients->ActiveFormsAction().text());
            item->setEnabled(clients != nullptr && clients->ActiveFormsAction().isEnabled());
            continue;
        }
        const QVariant index = item->property(kFormIndexProperty);
        // Separators, and other items without a form index, are left as they are.
        if (!index.isValid()) continue;
        const bool isOpen = FormWindow(index.toInt()) != nullptr;
        item->setChecked(isOpen);
        // An open form stays enabled even at the window limit, as choosing it only brings its
        // window up. A form that is not open needs an active client and a free place: with the
        // limit reached, just the open forms can be chosen.
        item->setEnabled(isOpen || (clientActive && open < kMaxOpenFormWindows));
        item->setVisible(true);
    }
}

// Finds a window by the "Tag" its form carries, so a form placed without one can't be found here
// and would be opened twice.
QMdiSubWindow* TqlMain::FormWindow(int32_t formIndex) const {
    for (QMdiSubWindow* window : mdiArea_->subWindowList())
        if (SubWindowFormIndex(*window) == formIndex) return window;
    return nullptr;
}

// Throws instead of returning null, so callers can use the reference without a check of their own.
datamodel::TQLDM& TqlMain::FormsDataModule() {
    datamodel::TQLDM* module = environment_.DataModule ? environment_.DataModule() : nullptr;
    if (module == nullptr) throw platform::Exception("The database is not open.");
    return *module;
}

// Leaves the client table on the active client's record, which OpenFormWindow relies on when it
// reads the password columns. When the client isn't found it throws, and both file prefixes keep
// their former values.
void TqlMain::LocateActiveClient() {
    // 1. Client management goes first; its failures do not matter here.
    if (environment_.ClientManagement) {
        try {
            if (QWidget* clients = environment_.ClientManagement(); clients != nullptr) clients->close();
        } catch (...) {
        }
    }
    // 2.
    const std::string& id = program_.ActiveClientID;
    zod::TZODTable& client = FormsDataModule().Client();
    if (!client.Active()) client.Open();
    // FindKey searches by the current index, so the index is chosen first; the single key value is
    // the client ID.
    client.SetIndexName("CLIENT");
    const std::array<platform::Variant, 1> key = {platform::Variant::FromString(id)};
    if (!client.FindKey(key)) throw platform::Exception("Error locating client " + id + "\r\nPlease try again");
    // 3-4.
    program_.ClientFilePrefix = std::string(kClientFilePrefixHead) + id + "_";
    // Unlike the client file prefix, this one ends with the ID and has no closing underscore.
    program_.PrintMailFilePrefix = std::string(kCustomerCode) + "_" + id;
}

// Returning normally means the form may be opened; a refusal leaves by an exception, so the caller
// needs no result to test. A stored password of blanks only counts as none.
void TqlMain::CheckFormPassword(int32_t formIndex, std::string_view password, std::string_view clientId) {
    // 1-2.
    const std::string stored = platform::TrimStr(password);
    if (stored.empty()) return;
    // The list holds passwords, not forms or clients, so one that was typed correctly is not asked
    // for again on another form that uses it. FormDestroy empties the list.
    for (const std::string& entered : enteredFormPasswords_)
        if (platform::AnsiSameText(entered, stored)) return;
    // 3-4.
    WarnCapsLock();
    const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(formIndex);
    // For client 0042 and the W-2 form the prompt reads "Client 0042: W-2"; for an unregistered
    // form the part after the colon is empty.
    const std::string caption = "Client " + std::string(clientId) + ": " +
                                (info != nullptr ? std::string(info->FormName) : std::string());
    const std::optional<std::string> typed = services_.dialogs.AskPassword({caption, "", ""});
    // 5.
    HideBalloon();
    capsLockWarningShown_ = false;
    // Lets the screen catch up after the prompt. Clicks and keys stay queued, so no other command
    // can start in the middle of this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // 6-7.
    if (!typed) throw platform::EAbort();
    // A cancelled prompt has already left above. An empty entry that was confirmed gets here and
    // is refused, because the stored password is not empty at this point.
    if (platform::TrimStr(*typed) != stored)
        throw platform::Exception(std::string(datamodel::LoadStr(datamodel::kStrAccessDenied)));
    // 8. Only what was typed correctly is kept.
    enteredFormPasswords_.push_back(stored);
}

// Runs the checks from the cheapest to the one that asks the user, and builds the window last. An
// unknown form, a missing client or a missing table ends it quietly; other refusals are
// exceptions. The limit on open windows is not tested here: RefreshFormItems keeps it by disabling
// the items.
void TqlMain::OpenFormWindow(int32_t formIndex) {
    const FormWindowInfo* form = FormWindowByIndex(formIndex);
    const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(formIndex);
    if (form == nullptr || info == nullptr) return;
    // 1.
    if (program_.ActiveClientID.empty()) return;
    // 2. The ACA windows wait for production mode.
    if ((form->ClassName == "Tql1095B" || form->ClassName == "Tql1095C") && environment_.AcaFilingMode == "T")
        throw platform::Exception(std::string(kAcaTestModeMessage));
    // 3.
    LocateActiveClient();
    // 4. The form's bare table, then the client's.
    datamodel::TQLDM& module = FormsDataModule();
    if (!module.EnsureFormTable(info->TablePrefix, "")) return;
    if (!module.EnsureFormTable(info->TablePrefix, program_.ActiveClientID)) return;
    // 5. An open window only comes up.
    if (QMdiSubWindow* open = FormWindow(formIndex)) {
        // This comes before the password check, so bringing up an open form asks for nothing.
        // showNormal also restores a minimised window.
        mdiArea_->setActiveSubWindow(open);
        open->showNormal();
        open->raise();
        return;
    }
    // 6-9.
    FormCommandBracket bracket(*this);
    zod::TZODTable& client = module.Client();
    // A copy, because the password prompt lets events run and both checks must name the same
    // client.
    const std::string clientId = program_.ActiveClientID;
    CheckFormPassword(formIndex, client.FieldByName(std::string(form->PasswordColumn)).AsString(), clientId);
    // Some forms are guarded by a second column. Its form index serves only to name that form in
    // the prompt, and if both columns hold the same password the second check passes without
    // asking.
    if (!form->SecondPasswordColumn.empty())
        CheckFormPassword(form->SecondFormIndex, client.FieldByName(std::string(form->SecondPasswordColumn)).AsString(),
                          clientId);
    if (environment_.FormWindows == nullptr) return;
    SetBusyCursor(true);
    std::unique_ptr<QWidget> window = environment_.FormWindows->MakeFormWindow(*form);
    if (window == nullptr) return;
    // Must be set before the window is placed: activating it can make others ask for the active
    // form's index, which is read from this property.
    window->setProperty("Tag", formIndex);
    ShowTaxChild(std::move(window));
}

// Takes over the form: the MDI area's sub-window becomes its parent, and closing that sub-window
// deletes both. The returned pointer is therefore good only until the window closes.
QMdiSubWindow* TqlMain::ShowTaxChild(std::unique_ptr<QWidget> window) {
    QMdiSubWindow* sub = mdiArea_->addSubWindow(window.release());
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The return count is a form window's: with the last one gone, the
    // pane counts nothing.
    QObject::connect(sub, &QObject::destroyed, this, [this, sub] {
        // The closing window may still be in the list at this moment. Its pointer is only
        // compared, never followed, as the object is already being destroyed.
        for (const QMdiSubWindow* other : mdiArea_->subWindowList())
            if (other != sub) return;
        ShowReturnCount(0);
    });
    // A form keeps its size; maximised, it stands in the middle of the work
    // area, not at its left edge.
    if (QLayout* layout = sub->layout()) layout->setAlignment(sub->widget(), Qt::AlignHCenter | Qt::AlignTop);
    // The frame must have its final size before it is measured for centring.
    sub->adjustSize();
    const QSize background = mdiArea_->viewport()->size();
    const QSize size = sub->size();
    int left = 0;
    int top = 0;
    // In a work area 1200 wide, a form 900 wide starts at 150. A form larger than the area starts
    // at 0, so its left and top edges stay in view.
    if (size.width() < background.width()) left = (background.width() - size.width()) / 2;
    if (size.height() < background.height()) top = (background.height() - size.height()) / 2;
    sub->move(left, top);
    sub->show();
    mdiArea_->setActiveSubWindow(sub);
    return sub;
}

// With no active sub-window the most recently created one stands in for it. The result is -1 when
// no window is open or the form has no index, which ActiveEfileKind takes as no form window.
int32_t TqlMain::ActiveFormIndex() const {
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    if (active == nullptr) {
        const auto windows = mdiArea_->subWindowList();
        if (windows.isEmpty()) return -1;
        active = windows.last();
    }
    return SubWindowFormIndex(*active);
}

// The list is in order of creation, so this is the newest window, whether or not it is the active
// one.
int32_t TqlMain::LastFormIndex() const {
    const auto windows = mdiArea_->subWindowList();
    return windows.isEmpty() ? -1 : SubWindowFormIndex(*windows.last());
}

void TqlMain::ShowFormsPopup() {
    QToolButton* button = ToolButton("sbForms");
    if (button == nullptr) return;
    // A disabled button alone does not stop the pop-up: the client pane also opens it, and with an
    // active client it should appear.
    if (!button->isEnabled() && program_.ActiveClientID.empty()) return;
    RefreshFormItems(*formsPopup_);
    // The menu opens over the button, from 5 pixels left of its top left corner.
    formsPopup_->popup(button->mapToGlobal(QPoint(-5, 0)));
}

void TqlMain::pnClientOnLineClick() {
    if (program_.ActiveClientID.empty()) muMainModuleClientManagementClick();
    else ShowFormsPopup();
}

void TqlMain::muMainModuleClientManagementClick() {
    CloseAboutWindow();
    QWidget* clients = environment_.ClientManagement ? environment_.ClientManagement() : nullptr;
    if (clients == nullptr) return;
    // Only the minimised and maximised states are cleared; others are kept. A minimised window
    // would otherwise stay so when shown.
    clients->setWindowState(clients->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    clients->show();
    clients->raise();
    clients->activateWindow();
}

void TqlMain::muMainWindowClick() {
    const bool formOpen = FormWindowCount() > 0;
    cascadeAction_->setEnabled(formOpen);
    stackAction_->setEnabled(formOpen);
    // Below them, the open form windows, the active one checked.
    for (QAction* item : windowMenu_->actions()) {
        // Everything but Cascade and Stack is rebuilt on each opening, the separator included.
        // Another fixed item in this menu must be added to this test or it will be deleted. The
        // loop runs over a copy of the list, so removing items inside it is allowed.
        if (item == cascadeAction_ || item == stackAction_) continue;
        windowMenu_->removeAction(item);
        item->deleteLater();
    }
    const auto windows = mdiArea_->subWindowList(QMdiArea::CreationOrder);
    if (!windows.isEmpty()) windowMenu_->addSeparator();
    for (QMdiSubWindow* window : windows) {
        QAction* item = windowMenu_->addAction(window->windowTitle());
        item->setCheckable(true);
        item->setChecked(window == mdiArea_->activeSubWindow());
        QObject::connect(item, &QAction::triggered, this, [this, window] { mdiArea_->setActiveSubWindow(window); });
    }
}

// Moves the active window last, so it ends up in front and furthest down. With a title bar 30 high
// and three windows, the others go to (0, 0) and (15, 30), the active one to (30, 60).
void TqlMain::muMainWindowCascadeClick() {
    const int captionHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    int step = 0;
    for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
        if (window == active) continue;
        window->move(15 * step, captionHeight * step);
        window->raise();
        ++step;
    }
    if (active != nullptr) {
        active->move(15 * step, captionHeight * step);
        active->raise();
    }
}

// Windows keep their size and their order from front to back; only their positions change.
void TqlMain::muMainWindowStackClick() {
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) window->move(0, 0);
}

// Closes one thing per click: the active form window first, and the main window only when no form
// window is active.
void TqlMain::sbExitClick() {
    if (QMdiSubWindow* active = mdiArea_->activeSubWindow()) active->close();
    else close();
}

void TqlMain::sbExitMouseMove() {
    QToolButton* button = ToolButton("sbExit");
    if (button == nullptr) return;
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    // Follows the same test as sbExitClick, so the hint names the window a click would close, and
    // is empty when the click would close the main window.
    SetHint(*button, active == nullptr ? std::string()
                                       : "Close " + platform::ui::FromQString(active->windowTitle()) + " (F10)");
}

void TqlMain::muMainModuleClick() {
    // The Module menu's other items come with their commands; what exists
    // of the menu needs no refresh yet.
    CloseAboutWindow();
}

} // namespace shell
