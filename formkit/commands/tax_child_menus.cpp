// TTaxChild's menus and keys (see tax_child.h, tax_child_menus.h): the
// File, Order By, Security and Tools menus with their captions, shortcuts
// and pictures, their enabling when they open, the commands they run (the
// toolbar's handlers and the window's own commands), the menus joining the
// main window's menu bar while the window is active, "Exit this Form",
// closing with unsaved changes, and the window's navigation keys.
//
// One path per key: Ins, F5, Ctrl+Del and F8 press the main window's record
// buttons (RecordKeyPressed; their File items only show the key); F9,
// Ctrl+F8, F10, Ctrl+Shift+V ... are shortcuts of the menus (QAction
// shortcuts, which run only while their item is enabled); Esc, Page
// Up/Down, Home and End are the window's own keys (FormKeyDown). Verify's
// key is one no text box takes: Ctrl+V stays the desktop's paste in every
// text box, where the focus mostly is (the TIN box after a run).
#include "formkit/window/tax_child_menus.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/window/form_host.h"
#include "platform/dataset/field.h"
#include "formkit/window/detail_grid.h"
#include "formkit/files/detail_rows.h"
#include "formkit/commands/form_file_commands.h"
#include "formkit/description/form_hooks.h"
#include "formkit/window/form_password_prompts.h"
#include "formkit/window/form_passwords.h"
#include "formkit/window/form_window_context.h"
#include "formkit/window/filter_command.h"
#include "formkit/window/filter_dialog.h"
#include "formkit/window/indicator_commands.h"
#include "formkit/window/return_maintenance.h"
#include "formkit/commands/frame_tool_commands.h"
#include "formkit/files/other_client_import.h"
#include "formkit/files/riride_import.h"
#include "formkit/files/roll_forward_command.h"
#include "formkit/files/text_import.h"
#include "formkit/reports/register_report_run.h"
#include "formkit/files/return_export.h"
#include "formkit/window/select_range_dialog.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/user_info_dialog.h"
#include "formkit/window/zip_code_lookup.h"
#include "platform/text/trim.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/client_page_requests.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit {
namespace {

// How a File item is made: caption, shortcut, and the separator before it.
struct MenusFileItemSpec {
    // The value doubles as an index: BuildMenus reads the object name from kFileItemNames with it
    // and stores the finished action in TaxChildMenus::FileItems at that position. The order of
    // the rows therefore only sets the order on the menu.
    FileItem item;
    std::string_view caption;
    // For the four items of IsRecordKeyItem this key is only written into the caption and never
    // set on the action; for the others it becomes a real QAction shortcut.
    QKeyCombination shortcut;
    bool separatorBefore = false;
};

// Stands for "no shortcut": addItem compares with it and leaves the action's key empty, and
// MenusShortcutFilter::Owner skips actions with an empty key.
constexpr QKeyCombination kMenusNoKey{};

// The File menu from top to bottom. FileMenuOpened walks FileItems by index and uses each entry
// without a null test, so each FileItem below kFileItemCount needs a row here. Rows that neither
// kMenusSlotItems nor the switch in BuildMenus knows get no command.
const MenusFileItemSpec kMenusFileItems[] = {
    {FileItem::Client, "Edit Filer", kMenusNoKey},
    {FileItem::Customize, "Customize...", kMenusNoKey},
    {FileItem::UserInformation, "User Information", Qt::CTRL | Qt::Key_U},
    {FileItem::New, "New", QKeyCombination(Qt::Key_Insert), true},
    {FileItem::Save, "Save", QKeyCombination(Qt::Key_F8)},
    {FileItem::Cancel, "Cancel", Qt::CTRL | Qt::Key_F8},
    {FileItem::Locate, "Locate...", QKeyCombination(Qt::Key_F5), true},
    {FileItem::Delete, "Delete...", Qt::CTRL | Qt::Key_Delete},
    {FileItem::Import, "Import", kMenusNoKey, true},
    {FileItem::Export, "Export...", kMenusNoKey},
    {FileItem::Backup, "Backup...", kMenusNoKey},
    {FileItem::Restore, "Restore...", kMenusNoKey},
    {FileItem::PrintForms, "Print Forms...", Qt::CTRL | Qt::Key_F, true},
    {FileItem::PrintSelectedRecord, "Print Forms for Selected Record...", Qt::CTRL | Qt::ALT | Qt::Key_F},
    {FileItem::PrintAndMail, "Print and Mail...", kMenusNoKey},
    {FileItem::Totals, "Totals", QKeyCombination(Qt::Key_F9), true},
    {FileItem::ElectronicReporting, "Electronic Reporting...", Qt::CTRL | Qt::Key_E},
    {FileItem::SimpleEFileInstructions, "Simple EFile Instructions", kMenusNoKey},
    {FileItem::ControlReport, "Control Report", Qt::CTRL | Qt::Key_P, true},
    {FileItem::StateIncomeReport, "State Income/Withholding Report", Qt::CTRL | Qt::Key_S},
    {FileItem::RegisterListing, "Register Listing", Qt::CTRL | Qt::Key_R},
    {FileItem::CFSPExceptionReport, "CFSP Exception Report", kMenusNoKey},
    {FileItem::MissingTINRegister, "Missing TIN Register", Qt::CTRL | Qt::Key_T},
    {FileItem::TINMatchingErrorRegister, "TIN Matching Error Register", Qt::CTRL | Qt::ALT | Qt::Key_T},
    {FileItem::Exit, "Exit this Form", QKeyCombination(Qt::Key_F10), true},
};

// The File items whose keys are the record keys of the window, which
// press the main window's buttons instead of running as shortcuts.
bool IsRecordKeyItem(FileItem item) {
    // Cancel is not among them although it is a record command too: its Ctrl+F8 stays a real
    // shortcut of the menu. An item added here loses its QAction shortcut in BuildMenus and must
    // have its key handled by RecordKeyPressed instead.
    return item == FileItem::New || item == FileItem::Save || item == FileItem::Locate || item == FileItem::Delete;
}

// File items that run the toolbar's handler of a slot: enabled only while
// the slot holds one.
struct MenusSlotItem {
    FileItem item;
    ToolbarSlot slot;
};
// Read twice. BuildMenus gives each of these items a command that runs RunRecordCommand with the
// slot, and FileMenuOpened disables the item again, after the general rules, when
// OffersRecordCommand says no for that slot.
constexpr MenusSlotItem kMenusSlotItems[] = {
    {FileItem::New, ToolbarSlot::New},
    {FileItem::Save, ToolbarSlot::Save},
    {FileItem::Cancel, ToolbarSlot::Cancel},
    {FileItem::Locate, ToolbarSlot::Locate},
    {FileItem::Delete, ToolbarSlot::Delete},
    {FileItem::Totals, ToolbarSlot::Totals},
    {FileItem::ControlReport, ToolbarSlot::ControlReport},
    {FileItem::PrintForms, ToolbarSlot::PrintForms},
    {FileItem::ElectronicReporting, ToolbarSlot::ElectronicReporting},
};

// The Import submenu.
struct MenusImportSpec {
    std::string_view caption;
    // The object name is also the key of the item: BuildMenus picks the command by it,
    // MenusImportOffered and FileMenuOpened decide the enabling by it, and a form's own item of
    // the same name replaces the entry.
    std::string_view name;
    QKeyCombination shortcut;
};
const MenusImportSpec kMenusImportItems[] = {
    {"ASCII Text File...", "muMainFileImportText", Qt::CTRL | Qt::Key_A},
    {"Roll Forward Prior Year...", "muMainFileImportRollForward", kMenusNoKey},
    {"Another Client's Returns...", "muMainFileImportAnotherClientsReturns", kMenusNoKey},
    {"RIRIDE File...", "muMainFileImportRIRIDE", Qt::CTRL | Qt::Key_I},
    {"W2REPORT (EFW2) File...", "muMainFileImportW2REPORT", Qt::CTRL | Qt::Key_W},
};

// The Import items that run here; the others are the forms' own imports.
constexpr std::string_view kMenusOtherClientsItem = "muMainFileImportAnotherClientsReturns";
constexpr std::string_view kMenusRollForwardItem = "muMainFileImportRollForward";
constexpr std::string_view kMenusTextItem = "muMainFileImportText";
constexpr std::string_view kMenusRirideItem = "muMainFileImportRIRIDE";
constexpr std::string_view kMenusW2ReportItem = "muMainFileImportW2REPORT";

// The Order By items other than the name item, and the index of each.
struct MenusOrderSpec {
    // These are views, not copies. The fixed rows point at literals, but the name item's views
    // point at strings local to BuildMenus and a form's own orders at its description, so a spec
    // must not be kept beyond the building of the menu.
    std::string_view caption;
    std::string_view name;
    // Passed to SetIndexName when the item is chosen, and kept on the action as the property
    // "indexName", by which OrderByMenuOpened finds the item to check.
    std::string_view index;
};
constexpr std::string_view kMenusAccountIndex = "IX_ACCOUNT";
constexpr MenusOrderSpec kMenusOrderItems[] = {
    {"Account", "muMainOrderByAccount", kMenusAccountIndex},
    {"Apartment", "muMainOrderByApartment", "IX_APARTMENT"},
    {"Name Control", "muMainOrderByNameControl", "IX_NAMECONTROL"},
    {"Natural Order", "muMainOrderBySequence", "IX_DEFAULT"},
    {"Taxpayer ID", "muMainOrderByTaxpayerID", "IX_TIN"},
    {"Zip Code", "muMainOrderByZip", "IX_ZIP"},
};
constexpr std::string_view kMenusNameIndex = "IX_NAME1";

// The first field of each index every return table has: the field the
// range dialog preselects (the account index's: the form's account role).
constexpr std::pair<std::string_view, std::string_view> kMenusIndexFirstFields[] = {
    {"IX_DEFAULT", "Counter"}, {"IX_TIN", "TIN"},         {"IX_NAMECONTROL", "NameControl"},
    {"IX_APARTMENT", "Apartment"}, {"IX_NAME1", "Name1"}, {"IX_ZIP", "Zip"},
    {"IX_BULKTINID", "BulkTinId"},
};

// When a Tools item is enabled.
// ReadyAccount: as ReadyNotCorrection, on a form with an account role.
enum class MenusToolRule : uint8_t { Ready, ReadyNotCorrection, ReadyCorrection, ReadyAccount, Always, Pending };

// One row of the Tools menu. A row with a command is run by IndicatorCommands and its action is
// kept in IndicatorItems; a row without one is matched by its name in BuildMenus and kept in
// ToolItems.
struct MenusToolSpec {
    std::string_view caption;
    std::string_view name;
    // Stored on the action as the integer property "toolRule" and cast back in ToolsMenuOpened, so
    // the enabling needs no lookup in this table.
    MenusToolRule rule;
    // Index for shell::MenuImage; a negative value leaves the item without a picture.
    int image = -1;
    QKeyCombination shortcut = kMenusNoKey;
    bool separatorBefore = false;
    // The bulk indicator command it runs; none for the others.
    std::optional<IndicatorCommand> command = std::nullopt;
};
// The rows are filled by position, so a row that sets a command must also spell out the image, the
// key and the separator before it. A new row without a command needs a branch for its name in
// BuildMenus, or choosing it does nothing.
const MenusToolSpec kMenusToolItems[] = {
    {"Clear Print Indicators...", "muMainToolsReprintAll", MenusToolRule::Ready, -1, kMenusNoKey, false,
     IndicatorCommand::ClearPrinted},
    {"Set Print Indicators...", "muMainToolsReprintNone", MenusToolRule::Ready, -1, kMenusNoKey, false,
     IndicatorCommand::SetPrinted},
    {"Clear 1096 Indicators...", "muMainToolsClear1096Indicators", MenusToolRule::Ready, -1, kMenusNoKey, true,
     IndicatorCommand::Clear1096},
    {"Set 1096 Indicators...", "muMainToolsSet1096Indicators", MenusToolRule::Ready, -1, kMenusNoKey, false,
     IndicatorCommand::Set1096},
    {"Clear Efile Indicators...", "muMainToolsClearMagIndicators", MenusToolRule::Ready, -1, kMenusNoKey, true,
     IndicatorCommand::ClearEfile},
    {"Set Efile Indicators...", "muMainToolsSetMagIndicators", MenusToolRule::Ready, -1, kMenusNoKey, false,
     IndicatorCommand::SetEfile},
    {"Clear Corrected Indicators...", "muMainToolsClearCorrectedIndicators", MenusToolRule::ReadyNotCorrection, -1,
     kMenusNoKey, true, IndicatorCommand::ClearCorrected},
    {"Set Corrected (G) Indicators...", "muMainToolsSetCorrectedGIndicator", MenusToolRule::ReadyCorrection, -1,
     kMenusNoKey, false, IndicatorCommand::SetCorrectedG},
    {"Set Corrected (C) Indicators...", "muMainToolsSetCorrectedCIndicator", MenusToolRule::ReadyCorrection, -1,
     kMenusNoKey, false, IndicatorCommand::SetCorrectedC},
    {"Clear VOID Indicators...", "muMainToolsClearVoidIndicators", MenusToolRule::Ready, -1, kMenusNoKey, true,
     IndicatorCommand::ClearVoid},
    {"Set VOID Indicators...", "muMainToolsSetVoidIndicators", MenusToolRule::Ready, -1, kMenusNoKey, false,
     IndicatorCommand::SetVoid},
    {"Print Window...", "muMainToolsPrintWindow", MenusToolRule::Always, -1, kMenusNoKey, true},
    {"Kill This File...", "muMainToolsKillThisFile", MenusToolRule::Ready, 35},
    {"Filtering...", "muMainToolsFilterRecords", MenusToolRule::ReadyNotCorrection, 38},
    {"Verify...", "muMainToolsVerify", MenusToolRule::Ready, 36, Qt::CTRL | Qt::SHIFT | Qt::Key_V, true},
    {"Lookup a Zip Code", "muMainToolsAddressVerification", MenusToolRule::Always, 46,
     Qt::CTRL | Qt::ALT | Qt::Key_L},
    {"Assign Account Numbers...", "muMainToolsAssign", MenusToolRule::ReadyAccount, -1, kMenusNoKey, true},
    {"Update Taxpayer Database...", "muMainToolsUpdateTaxpayerDatabase", MenusToolRule::Ready},
};

// `spec` as the form shows it: a 1096 item becomes the form's own
// transmittal item.
MenusToolSpec MenusToolItemOf(const MenusToolSpec& spec, const FormDescription& form) {
    // Only caption, name and command are exchanged; the rule, picture, key and separator stay
    // those of the listed row. The Clear 1096 row of a form with indicatorItems thus shows
    // clearCaption and runs items->clear, but keeps its separator and the rule Ready. A form
    // without indicatorItems keeps the plain 1096 row.
    if (!spec.command || (*spec.command != IndicatorCommand::Clear1096 && *spec.command != IndicatorCommand::Set1096))
        return spec;
    const TransmittalIndicatorItems* items = form.efile.filing.indicatorItems;
    if (items == nullptr) return spec;
    MenusToolSpec own = spec;
    const bool clear = *spec.command == IndicatorCommand::Clear1096;
    own.caption = clear ? items->clearCaption : items->setCaption;
    own.name = clear ? items->clearName : items->setName;
    own.command = clear ? items->clear : items->set;
    return own;
}

// Whether the form has what the Import item `name` reads: a text layout,
// the FIRE amount codes, an SSA wage file import of its own; another
// client's returns always.
bool MenusImportOffered(const FormDescription& form, std::string_view name) {
    // The roll forward is not answered for here and would get false; FileMenuOpened treats it
    // before asking. A name this function does not know gives false as well, so a new Import item
    // stays disabled until it has a line here.
    if (name == kMenusTextItem) return form.files.textImport != nullptr;
    if (name == kMenusRirideItem) return !form.efile.fireAmounts.empty();
    if (name == kMenusW2ReportItem) return form.files.wageFileImport != nullptr;
    return name == kMenusOtherClientsItem;
}

// A box may be bound to two columns, so both field and field2 are compared. FileMenuOpened uses
// this to tell whether the form has a CFSP box.
bool MenusHasField(const FormDescription& form, std::string_view field) {
    return std::any_of(form.boxes.begin(), form.boxes.end(),
                       [field](const Box& box) { return box.field == field || box.field2 == field; });
}

FileTableState MenusTableState(const platform::TDataSet& returns) {
    // Active is tested before the state, so a closed table gives Inactive whatever State would
    // say. An open table in a state other than browse, edit or insert gives Other.
    if (!returns.Active()) return FileTableState::Inactive;
    switch (returns.State()) {
    case platform::dsBrowse:
        return FileTableState::Browse;
    case platform::dsEdit:
        return FileTableState::Edit;
    case platform::dsInsert:
        return FileTableState::Insert;
    default:
        return FileTableState::Other;
    }
}

// The name item of Order By: the record noun's name ("Recipient Name").
std::string MenusCapitalised(std::string_view word) {
    // The test for empty is needed because front() of an empty string is undefined, and the cast
    // to unsigned char because toupper is undefined for negative char values. "recipient" becomes
    // "Recipient"; only the first byte changes.
    std::string text(word);
    if (!text.empty()) text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
    return text;
}

// The form window as the bulk indicator commands see it.
class MenusIndicatorHost final : public IndicatorWindow {
public:
    explicit MenusIndicatorHost(TTaxChild& window) : window_(window) {}

    // Finds the field that leads the current sort order. With IX_ZIP it gives "Zip"; with
    // IX_ACCOUNT it gives the form's account column, which differs from form to form and so is not
    // in the table. An index that neither test knows, such as one of a form's own orders, falls
    // back to "Counter".
    std::string FilterField() override {
        const std::string index = window_.ReturnTable().GetIndexName();
        const std::string_view account = window_.Description().roles.account;
        if (index == kMenusAccountIndex && !account.empty()) return std::string(account);
        for (const auto& [name, field] : kMenusIndexFirstFields)
            if (index == name) return std::string(field);
        return "Counter";
    }
    // The flag and the controls move together here. While the flag is set the window's commands
    // are disabled when the menus are brought up to date, and FormCloseQuery refuses to close. A
    // call with true must be followed by one with false, also on failure, or the window stays
    // locked.
    void SetUpdating(bool updating) override {
        window_.Busy().Updating = updating;
        if (updating) window_.GetDataSet().DisableControls();
        else window_.GetDataSet().EnableControls();
    }
    void RefreshReturns() override {
        if (window_.GetDataSet().Active()) window_.GetDataSet().Refresh();
    }
    void FocusTin() override {
        // EditorOf may give nullptr, on which the focus simply stays where it is.
        if (QWidget* tin = window_.EditorOf("TIN")) tin->setFocus();
    }

private:
    TTaxChild& window_;
};

// The form window as the maintenance commands see it.
class MenusMaintenanceHost final : public MaintenanceWindow {
public:
    explicit MenusMaintenanceHost(TTaxChild& window) : window_(window) {}

    zod::TZODTable& Returns() override { return window_.ReturnTable(); }
    std::string RecordNoun() override { return window_.Fields().RecordNoun; }
    // Sets the flag alone; the data controls are switched separately by SetControlsEnabled, unlike
    // in MenusIndicatorHost, where one call does both.
    void SetUpdating(bool updating) override { window_.Busy().Updating = updating; }
    void SetControlsEnabled(bool enabled) override {
        if (enabled) window_.GetDataSet().EnableControls();
        else window_.GetDataSet().DisableControls();
    }
    void FocusTin() override {
        if (QWidget* tin = window_.EditorOf("TIN")) tin->setFocus();
    }
    const RoleColumns& Roles() override { return window_.Description().roles; }
    bool EmployeeMaster() override { return window_.Description().employeeMaster; }
    void EmptyDetails() override {
        // A form without a detail grid has no detail rows, and the call does nothing. Otherwise
        // the table is handed over by name, not as the grid's open table.
        if (const TDetailGrid* grid = window_.DetailGrid()) EmptyDetailRows(grid->Table().GetTableName());
    }

private:
    TTaxChild& window_;
};

// Whether `key` is an edit key that the text box `widget` keeps for itself
// (as its own ShortcutOverride would): Copy and Select All in any text
// box, Paste, Cut, Undo and Redo in one that may be written. Ctrl+Ins,
// Copy's older key, is left to an item that owns it (the 1098's Add An
// Additional Owner); the box copies with it otherwise.
bool MenusTextBoxKeepsKey(const QObject& widget, const QKeyEvent& key) {
    // This test has to come first: on some platforms Qt counts Ctrl+Ins among the keys of
    // QKeySequence::Copy, and the match below would then keep it for the box.
    if (key.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Insert)) return false;
    // Stays false for an editable combo box, whose text can be written. A combo box that is not
    // editable fails the last condition of the chain and ends in the final else, so it keeps no
    // key, like a button or a grid.
    bool readOnly = false;
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) readOnly = edit->isReadOnly();
    else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(&widget)) readOnly = memo->isReadOnly();
    else if (const auto* rich = qobject_cast<const QTextEdit*>(&widget)) readOnly = rich->isReadOnly();
    else if (const auto* combo = qobject_cast<const QComboBox*>(&widget); combo != nullptr && combo->isEditable())
        readOnly = false;
    else return false;
    // Copy and Select All change nothing and are kept in a read-only box too. The writing keys are
    // kept only where they can work; in a read-only box they are free for a menu item that owns
    // them.
    if (key.matches(QKeySequence::Copy) || key.matches(QKeySequence::SelectAll)) return true;
    return !readOnly && (key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Cut) ||
                         key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo));
}

// Before a key is looked up as a shortcut, brings the window's menus up to
// date (as opening them would) and keeps the focused control from taking a
// key that an enabled item of the menus owns (F9 is Totals wherever the
// focus is; Ctrl+Shift+V is Verify there too). A text box keeps its edit
// keys (Ctrl+V pastes there).
class MenusShortcutFilter final : public QObject {
public:
    // The filter is a child of `owner` and is deleted with it. It is installed on the window and
    // on each widget the window has at this moment, since Qt sends ShortcutOverride to the focused
    // widget first; widgets added later are picked up through ChildAdded.
    MenusShortcutFilter(TTaxChild& window, QObject& owner) : QObject(&owner), window_(window) {
        window.installEventFilter(this);
        for (QWidget* child : window.findChildren<QWidget*>()) child->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) {
            // The child may still be under construction when this event arrives, so nothing is
            // asked of it but whether it is a widget. Once the filter sits on it, its own
            // ChildAdded events come here too, which covers widgets added below it later.
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child != nullptr && child->isWidgetType()) child->installEventFilter(this);
        } else if (event->type() == QEvent::ShortcutOverride && window_.IsActiveFormWindow() &&
                   QApplication::activeModalWidget() == nullptr) {
            // Reached only for the active form window and with no modal dialog open, so that the
            // keys of a dialog or of another form are never matched with this window's menus.
            const auto& pressed = *static_cast<QKeyEvent*>(event);
            if (MenusTextBoxKeepsKey(*watched, pressed)) return QObject::eventFilter(watched, event);
            const QKeySequence key(pressed.keyCombination());
            // The owner is looked up before the menus are refreshed because a refresh is worth its
            // cost only for a key some item has. Owner returns disabled items as well: the item's
            // state may be stale, and only the value read after Refresh counts.
            if (QAction* item = Owner(key)) {
                platform::ui::RunGuarded(window_.Services().Desktop.dialogs, [this] { Refresh(); });
                if (item->isEnabled()) {
                    // Returning true keeps the event from the focused control, which might accept
                    // it and so claim the key. Leaving it ignored tells Qt that nobody claimed the
                    // key, and Qt goes on to match it as a shortcut, which triggers the item. A
                    // disabled item skips this, and the control may have the key.
                    event->ignore();
                    return true;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAction* Owner(const QKeySequence& key) const {
        // findChildren searches below each menu, so items in submenus are found as long as the
        // submenu is a child of its menu. An action removed from a menu with removeAction also
        // stays a child, which is why takeShared in BuildMenus clears its key. The first match
        // wins, in the order of Bar().
        for (QMenu* menu : window_.Menus().Bar())
            for (QAction* item : menu->findChildren<QAction*>())
                if (!item->shortcut().isEmpty() && item->shortcut() == key) return item;
        return nullptr;
    }
    // Runs the same four steps as opening each menu, because a shortcut can be pressed without its
    // menu ever having been opened since the state last changed.
    void Refresh() {
        window_.FileMenuOpened();
        window_.OrderByMenuOpened();
        window_.SecurityMenuOpened();
        window_.ToolsMenuOpened();
    }

    TTaxChild& window_;
};

} // namespace

TaxChildMenus::TaxChildMenus() = default;
TaxChildMenus::~TaxChildMenus() = default;

// Builds the four menus in a fixed order: first the window's own items with their commands, then
// the form's items, which are placed beside or instead of those already there, then one pass of
// the enabling. The hook to the menu bar and the shortcut filter come last, when the actions
// exist.
void TTaxChild::BuildMenus() {
    // The frame's tool buttons and the B-notices pane (the frame is made).
    FrameToolCommands::Install(*this);
    menus_ = std::make_unique<TaxChildMenus>();
    TaxChildMenus& menus = *menus_;
    platform::ui::Dialogs& dialogs = services_.Desktop.dialogs;
    FormHost& main = services_.MainWindow;
    // The window is the menu's parent and deletes it; the menus only appear in the main window's
    // bar and are not owned by it.
    const auto makeMenu = [this](std::string_view caption, std::string_view name) {
        auto* menu = platform::ui::Named(new QMenu(platform::ui::ToQString(caption), this), name);
        return menu;
    };
    // The one place where items are made. The form's menuCaptions may replace the caption, matched
    // by object name, so `name` must be the final name of the item. An empty command connects
    // nothing, and the action then does nothing when chosen.
    const auto addItem = [&](QMenu& menu, std::string_view caption, std::string_view name, QKeyCombination shortcut,
                             std::function<void()> command) {
        for (const OwnMenuCaption& own : form_.window.menuCaptions)
            if (own.name == name) caption = own.caption;
        QAction* item = menu.addAction(platform::ui::ToQString(caption));
        item->setObjectName(platform::ui::ToQString(name));
        if (shortcut != kMenusNoKey) item->setShortcut(QKeySequence(shortcut));
        if (command) QObject::connect(item, &QAction::triggered, this, CommandSlot(std::move(command)));
        return item;
    };

    // ---- File.
    menus.File = makeMenu("&File", "muMainFile");
    QObject::connect(menus.File, &QMenu::aboutToShow, this,
                     platform::ui::GuardedHandler(dialogs, [this] { FileMenuOpened(); }));
    // The slot is captured by value because the command outlives the loop that makes it.
    const auto slotCommand = [this](ToolbarSlot slot) { return [this, slot] { RunRecordCommand(slot); }; };
    // The commands of the File and Import items by object name: a form's
    // own submenu that stands in for one of them runs it from a child.
    std::vector<std::pair<std::string_view, std::function<void()>>> sharedCommands;
    for (const MenusFileItemSpec& spec : kMenusFileItems) {
        if (spec.separatorBefore) menus.File->addSeparator();
        const std::string_view name = kFileItemNames[static_cast<std::size_t>(spec.item)];
        std::function<void()> command;
        // Items of the toolbar get their command here and pass the switch below through its
        // default branch. Import is in neither place and keeps an empty command, since it opens a
        // submenu.
        for (const MenusSlotItem& bound : kMenusSlotItems)
            if (bound.item == spec.item) command = slotCommand(bound.slot);
        switch (spec.item) {
        case FileItem::Client:
            command = [this] {
                EditClient();
                // Only a table at rest is read again after the client was edited; a return being
                // edited or inserted is left as it stands. The header is shown again in both
                // cases.
                if (returns_->Active() && returns_->State() == platform::dsBrowse) returns_->Refresh();
                ShowClientHeader();
            };
            break;
        case FileItem::Customize:
            command = [this] {
                // The page is requested before EditClient is called, so that the request is
                // already made when the editing starts. A form without a customizePage just edits
                // the client.
                if (form_.window.customizePage)
                    services_.MainWindow.RequestClientPage(*form_.window.customizePage, true);
                EditClient();
                ShowClientHeader();
            };
            break;
        case FileItem::UserInformation:
            command = [this] {
                platform::TDataSet& returns = *returns_;
                TfmUserInfo dialog(services_.MainWindow, this);
                dialog.SetRecordState(returns.State());
                // Each of the four columns is looked up on its own; one the table does not have
                // leaves the dialog's value unset instead of failing.
                if (const platform::TField* f = returns.FindField("CreateUser")) dialog.SetCreateUser(f->AsString());
                if (const platform::TField* f = returns.FindField("CreateDate")) dialog.SetCreateDate(f->AsDateTime());
                if (const platform::TField* f = returns.FindField("UpdateUser")) dialog.SetUpdateUser(f->AsString());
                if (const platform::TField* f = returns.FindField("UpdateDate")) dialog.SetUpdateDate(f->AsDateTime());
                dialog.ShowModal();
            };
            break;
        case FileItem::Export:
            command = [this] {
                // The services are put together when the command runs, not when the menu is built,
                // so the caption and the active client are those of the moment. References and the
                // help callback point into the window and serve only for the length of this call.
                ExportRecords(ReturnExportServices{
                    .Dialogs = services_.Desktop.dialogs,
                    .MainWindow = services_.MainWindow,
                    .Program = services_.Program,
                    .Settings = services_.Desktop.settings,
                    .Returns = *returns_,
                    .Form = form_,
                    .FormName = formName_,
                    .Caption = platform::ui::FromQString(windowTitle()),
                    .ClientId = services_.Program.ActiveClientID,
                    .Parent = this,
                    .ShowHelp = [this](int32_t topic) { services_.MainWindow.ShowHelpContext(topic); },
                });
            };
            break;
        case FileItem::Backup:
            command = [this] {
                // A hook that returns true has done the backup itself, and nothing more happens.
                // Otherwise a form without a detail grid takes the plain backup; with a grid the
                // row still being typed is posted first, since the backup reads the detail table
                // and would miss it.
                if (form_.hooks != nullptr && form_.hooks->RunFileCommand(*this, FileItem::Backup)) return;
                if (!detailGrid_) return BackupReturnsCommand(*this);
                detailGrid_->PostPending();
                BackupReturnsCommandACA(*this, *form_.detail, detailGrid_->Table());
            };
            break;
        case FileItem::Restore:
            command = [this] {
                // Here the pending detail row is posted even before the form's hook is asked, so
                // neither way of restoring starts with an unposted row in the grid. If the post
                // throws, nothing is restored.
                if (detailGrid_) detailGrid_->PostPending();
                if (form_.hooks != nullptr && form_.hooks->RunFileCommand(*this, FileItem::Restore)) return;
                RestoreReturnsCommand(*this);
            };
            break;
        case FileItem::PrintAndMail:
            command = [this] {
                // Comes before the form's hook, so it applies to both ways of running the command.
                // Nothing is tested after it: it can stop the command only by throwing.
                GateCommand(FileItem::PrintAndMail);
                if (form_.hooks != nullptr && form_.hooks->RunFileCommand(*this, FileItem::PrintAndMail)) return;
                PrintAndMailCommand(*this);
            };
            break;
        case FileItem::PrintSelectedRecord:
            command = [this] {
                GateCommand(FileItem::PrintSelectedRecord);
                if (ConfirmPrintSelected()) PrintFormsCommand();
            };
            break;
        case FileItem::RegisterListing:
            command = [this] { RegisterCommand(RegisterVariant::All); };
            break;
        case FileItem::MissingTINRegister:
            command = [this] { RegisterCommand(RegisterVariant::MissingTin); };
            break;
        case FileItem::TINMatchingErrorRegister:
            command = [this] { RegisterCommand(RegisterVariant::TinMatchingError); };
            break;
        case FileItem::CFSPExceptionReport:
            command = [this] { RegisterCommand(RegisterVariant::CfspException); };
            break;
        case FileItem::StateIncomeReport:
            command = [this] { StateIncomeReportCommand(); };
            break;
        case FileItem::SimpleEFileInstructions:
            command = [this] { services_.MainWindow.ShowHelpContext(3800); };
            break;
        case FileItem::Exit:
            command = [this] { ExitForm(); };
            break;
        default:
            break;
        }
        QAction* item = nullptr;
        // A copy is stored because `command` itself is moved into the action below. The list lives
        // only while the menus are built; a form's item that takes over a shared command copies it
        // out again.
        if (command) sharedCommands.emplace_back(name, command);
        if (spec.item == FileItem::Import) {
            menus.Import = menus.File->addMenu(platform::ui::ToQString(spec.caption));
            menus.Import->setObjectName(platform::ui::ToQString(name));
            item = menus.Import->menuAction();
            // The submenu and its action carry the same object name. takeShared therefore has to
            // skip this action explicitly, or a form's item of that name would remove the whole
            // Import menu.
            item->setObjectName(platform::ui::ToQString(name));
            for (const MenusImportSpec& import : kMenusImportItems) {
                std::function<void()> importCommand;
                if (import.name == kMenusOtherClientsItem) importCommand = [this] { ImportFromOtherClient(*this); };
                if (import.name == kMenusRollForwardItem) importCommand = [this] { RollForwardPriorYear(*this); };
                if (import.name == kMenusTextItem) importCommand = [this] { ImportTextFile(*this); };
                if (import.name == kMenusRirideItem) importCommand = [this] { ImportRirideFile(*this); };
                if (import.name == kMenusW2ReportItem)
                    importCommand = [this] {
                        // The menu item is disabled on a form without this import, but a form's
                        // own item may take over the command under its own enabling rule, so the
                        // pointer is tested again when the command runs.
                        if (form_.files.wageFileImport != nullptr) form_.files.wageFileImport(*this);
                    };
                // The copy must be taken before the next statement moves the command away.
                sharedCommands.emplace_back(import.name, importCommand);
                QAction* imported =
                    addItem(*menus.Import, import.caption, import.name, import.shortcut, std::move(importCommand));
                // Off until FileMenuOpened decides; that runs at the end of BuildMenus and again
                // on each opening.
                imported->setEnabled(false);
                menus.ImportItems.push_back(imported);
            }
        } else if (IsRecordKeyItem(spec.item)) {
            // The record keys press the toolbar's buttons (RecordKeyPressed):
            // the item only shows its key.
            const QString caption = platform::ui::ToQString(spec.caption) + QLatin1Char('\t') +
                                    QKeySequence(spec.shortcut).toString(QKeySequence::NativeText);
            // Made with no key, so that one press does not run the command twice, by the button
            // and by the shortcut. Having no key also hides the item from
            // MenusShortcutFilter::Owner.
            item = addItem(*menus.File, "", name, kMenusNoKey, std::move(command));
            // Qt shows the text after the tab in the menu's shortcut column, so the item looks
            // like the others although the action holds no shortcut.
            item->setText(caption);
        } else {
            item = addItem(*menus.File, spec.caption, name, spec.shortcut, std::move(command));
        }
        menus.FileItems[static_cast<std::size_t>(spec.item)] = item;
    }

    // ---- Order By: the name item takes its alphabetical place.
    menus.OrderBy = makeMenu("&Order By", "muMainOrderBy");
    QObject::connect(menus.OrderBy, &QMenu::aboutToShow, this,
                     platform::ui::GuardedHandler(dialogs, [this] { OrderByMenuOpened(); }));
    // A copy that can be changed: the account row may drop out and the name item is added before
    // sorting.
    std::vector<MenusOrderSpec> order(std::begin(kMenusOrderItems), std::end(kMenusOrderItems));
    // No account order on a form without an account role.
    if (form_.roles.account.empty())
        std::erase_if(order, [](const MenusOrderSpec& spec) { return spec.index == kMenusAccountIndex; });
    // This string and the next must live as long as `order`, whose entries only view them. With
    // the noun "recipient" they are "Recipient Name" and "muMainOrderByRecipientName".
    const std::string nameCaption = MenusCapitalised(fields_.RecordNoun) + " Name";
    const std::string nameItem = "muMainOrderBy" + MenusCapitalised(fields_.RecordNoun) + "Name";
    order.push_back({nameCaption, nameItem, kMenusNameIndex});
    // Sorting by caption puts "Recipient Name" between "Natural Order" and "Taxpayer ID". The
    // comparison is by character code, so a caption starting with a small letter would sort after
    // all those starting with a capital.
    std::sort(order.begin(), order.end(),
              [](const MenusOrderSpec& a, const MenusOrderSpec& b) { return a.caption < b.caption; });
    // A form that names its own orders has those, in its order.
    if (!form_.window.orderBy.empty()) {
        // The form's list replaces everything gathered so far, the name item included, and is not
        // sorted. The account filter above does not apply to it either, so the form must list only
        // indexes its table has.
        order.clear();
        for (const OrderByItem& own : form_.window.orderBy) order.push_back({own.caption, own.name, own.index});
    }
    // The group is exclusive by default: checking one order clears the others, so at most one item
    // carries the mark.
    auto* orderGroup = new QActionGroup(menus.OrderBy);
    for (const MenusOrderSpec& spec : order) {
        // A string of its own, because the command outlives `order` and whatever its views point
        // at.
        const std::string index(spec.index);
        QAction* item = addItem(*menus.OrderBy, spec.caption, spec.name, kMenusNoKey, [this, index] {
            // The current return may be the first or last in the new order without having been so
            // in the old one, so the navigation buttons are worked out again.
            returns_->SetIndexName(index);
            UpdateNavButtons();
        });
        item->setCheckable(true);
        item->setProperty("indexName", platform::ui::ToQString(index));
        orderGroup->addAction(item);
        menus.OrderByItems.push_back(item);
    }
    // The detail rows' own orders in a submenu.
    if (form_.detail != nullptr && !form_.detail->orderByCaption.empty()) {
        QMenu* rows = menus.OrderBy->addMenu(platform::ui::ToQString(form_.detail->orderByCaption));
        rows->setObjectName(QStringLiteral("muMainOrderByDetail"));
        // The submenu gets its own handler so that its marks are fresh when it opens; it runs the
        // same method, which updates both levels.
        QObject::connect(rows, &QMenu::aboutToShow, this,
                         platform::ui::GuardedHandler(dialogs, [this] { OrderByMenuOpened(); }));
        auto* rowGroup = new QActionGroup(rows);
        for (const DetailOrder& spec : form_.detail->orderBy) {
            const std::string index(spec.index);
            QAction* item = addItem(*rows, spec.caption, spec.name, kMenusNoKey, [this, index] {
                // Tested when the command runs: the submenu comes from the form's description,
                // while the grid is an object of the window that may be absent.
                if (detailGrid_) detailGrid_->SetIndexName(index);
            });
            item->setCheckable(true);
            item->setProperty("indexName", platform::ui::ToQString(index));
            rowGroup->addAction(item);
            menus.DetailOrderItems.push_back(item);
        }
    }

    // ---- Security.
    menus.Security = makeMenu("&Security", "muMainSecurity");
    QObject::connect(menus.Security, &QMenu::aboutToShow, this,
                     platform::ui::GuardedHandler(dialogs, [this] { SecurityMenuOpened(); }));
    // Makes the command for either item. The FormPasswords object is created on first use and kept
    // for later ones. Afterwards PasswordProtected is read again from the client's password column
    // instead of being derived from `set`, because the user may have cancelled: a column that is
    // not blank after trimming means protected.
    const auto passwordCommand = [this](bool set) {
        return [this, set] {
            ShowClientHeader();
            TaxChildMenus& own = *menus_;
            if (!own.Passwords)
                own.Passwords =
                    std::make_unique<FormPasswords>(
                    Context(), FormPasswordDialogPrompts(services_.MainWindow, services_.Desktop.dialogs, this));
            if (set) own.Passwords->SetFormPassword();
            else own.Passwords->ClearFormPassword();
            if (returns_->Active()) {
                const platform::TField* column =
                    services_.DataModule.Client().FindField(std::string(FormPasswordColumn(form_.formType)));
                fields_.PasswordProtected = column != nullptr && !platform::TrimStr(column->AsString()).empty();
            }
            update();
        };
    };
    menus.SetPassword = addItem(*menus.Security, "Set Password...", "muMainSecuritySetPassword", kMenusNoKey,
                                passwordCommand(true));
    menus.ClearPassword = addItem(*menus.Security, "Clear Password...", "muMainSecurityClearPassword", kMenusNoKey,
                                  passwordCommand(false));

    // ---- Tools.
    menus.Tools = makeMenu("&Tools", "muMainTools");
    QObject::connect(menus.Tools, &QMenu::aboutToShow, this,
                     platform::ui::GuardedHandler(dialogs, [this] { ToolsMenuOpened(); }));
    for (const MenusToolSpec& listed : kMenusToolItems) {
        const MenusToolSpec spec = MenusToolItemOf(listed, form_);
        if (spec.separatorBefore) menus.Tools->addSeparator();
        std::function<void()> command;
        // The window's indicator commands, made when first used.
        const auto indicators = [this]() -> IndicatorCommands& {
                // The lambda captures only `this`, so the commands below can copy it and use it
                // after this loop pass has ended. The host is made before the IndicatorCommands,
                // which are given a reference to it, and both are kept in TaxChildMenus so that
                // later uses find the same pair.
                TaxChildMenus& own = *menus_;
                if (!own.Indicators) {
                    own.IndicatorHost = std::make_unique<MenusIndicatorHost>(*this);
                    RangeAsker ask = [this](const RangeRequest& request) -> std::optional<std::string> {
                        FormHost& main = services_.MainWindow;
                        // A new dialog for each request, so that no range of an earlier command is
                        // left in it. FilterField preselects the field of the current order as
                        // MenusIndicatorHost::FilterField gives it.
                        TfmSelectRangeDlg range(services_.DataModule.ZODWorkQuery(), main, services_.Desktop,
                                                RangeCodesHelp{main.HelpFile(), main.InstallationHint(),
                                                               services_.Program.InstalledProgram},
                                                this);
                        range.setWindowTitle(platform::ui::ToQString(request.Caption));
                        range.SetFormType(request.FormType, form_.window.rangeFields);
                        range.SetTableName(request.TableName);
                        range.SetFilterField(request.FilterField);
                        // No value means the user cancelled. That is different from an accepted
                        // dialog that returns an empty filter text, so the two must not be merged
                        // into an empty string.
                        if (range.exec() != QDialog::Accepted) return std::nullopt;
                        return range.RangeFilter();
                    };
                    own.Indicators = std::make_unique<IndicatorCommands>(Context(), *own.IndicatorHost, std::move(ask));
                }
                return *own.Indicators;
        };
        if (spec.command) {
            const IndicatorCommand indicator = *spec.command;
            command = [this, indicator, indicators] {
                IndicatorCommands& commands = indicators();
                commands.Run(indicator);
                // Keeps the statement of the run in the window's fields. When Run throws, this
                // line is not reached and the earlier text stays.
                fields_.SqlText = commands.SqlText();
            };
        } else if (spec.name == "muMainToolsFilterRecords") {
            command = [this, indicators] {
                // Without the program's dialog the command makes its own.
                std::unique_ptr<TfmFilterDialog> own;
                // The program's shared dialog is used when there is one; otherwise `own` holds a
                // dialog that lives until the command ends. `own` is declared first so that the
                // pointer stays valid through RunFilterCommand.
                TfmFilterDialog* dialog = OptionalDialog(services_.Dialogs.Filter);
                if (dialog == nullptr) {
                    own = std::make_unique<TfmFilterDialog>(services_.MainWindow, services_.Desktop, this);
                    dialog = own.get();
                }
                RunFilterCommand(Context(), indicators(), *dialog, *returns_, RecordCount());
            };
        } else if (spec.name == "muMainToolsKillThisFile" || spec.name == "muMainToolsAssign" ||
                   spec.name == "muMainToolsUpdateTaxpayerDatabase") {
            const std::string name(spec.name);
            command = [this, name] {
                // The host is declared before the maintenance object that refers to it, so it is
                // destroyed after it. Both exist for one command only.
                MenusMaintenanceHost host(*this);
                ReturnMaintenance maintenance(Context(), host);
                if (name == "muMainToolsKillThisFile") maintenance.KillThisFile();
                else if (name == "muMainToolsAssign") maintenance.AssignAccountNumbers();
                else maintenance.UpdateTaxpayerDatabase();
                // The maintenance commands may change which and how many returns there are, so the
                // buttons are set anew after each of them.
                UpdateNavButtons();
            };
        } else if (spec.name == "muMainToolsPrintWindow") {
            command = [this] { PrintWindow(); };
        } else if (spec.name == "muMainToolsVerify") {
            command = [this] { VerifyCommand(); };
        } else if (spec.name == "muMainToolsAddressVerification") {
            command = [this] {
                const auto text = [this](std::string_view field) {
                    // A closed table or a missing column gives an empty text, so the lookup can be
                    // opened on any form and before any return is shown.
                    const platform::TField* column = returns_->Active() ? returns_->FindField(field) : nullptr;
                    return column != nullptr ? column->AsString() : std::string();
                };
                LookupZipCode(*this, text("Street"), text("Zip"), text("State"), text("City"), text("Apartment"),
                              text("Street2"));
            };
        }
        QAction* item = addItem(*menus.Tools, spec.caption, spec.name, spec.shortcut, std::move(command));
        item->setProperty("toolRule", static_cast<int>(spec.rule));
        if (spec.image >= 0) item->setIcon(shell::MenuImage(spec.image));
        // ToolsMenuOpened leaves Pending items alone, so disabling one here once is enough. Items
        // of the rule Always are left alone too and keep the enabled state a new action has.
        if (spec.rule == MenusToolRule::Pending) item->setEnabled(false);
        (spec.command ? menus.IndicatorItems : menus.ToolItems).push_back(item);
    }

    // ---- The form's own items: Tools last, File above Exit; an item named
    // as one of the window's File or Import items takes that item's place.
    if (form_.hooks != nullptr) {
        const auto ownCommand = [this](const FormMenuItem& own, std::function<void()> shared) {
            return [this, run = own.run, focus = own.focusAfter, shared = std::move(shared)] {
                // The form's own function has precedence; the shared command runs only for an item
                // that has none. The context is built anew for each run, so it carries the
                // window's caption of that moment. If the command throws, the steps after it are
                // skipped.
                if (run != nullptr) run(OwnCommandContext());
                else if (shared) shared();
                if (!focus.empty() && EntryEditingReturn())
                    if (QWidget* editor = EditorOf(focus)) editor->setFocus();
                // The command may have added or changed returns.
                SetNavRecordCount(RecordCount());
                ShowRecordStatus();
                UpdateNavButtons();
                FileMenuOpened();
                ToolsMenuOpened();
            };
        };
        const auto sharedCommand = [&sharedCommands](std::string_view name) {
            // Gives a copy, since the list ends with BuildMenus. A name that is not found gives an
            // empty function, which ownCommand tests before running it.
            for (const auto& [shared, command] : sharedCommands)
                if (shared == name) return command;
            return std::function<void()>();
        };
        // Adds `own` to `menu` (before `before` when given): a plain item
        // or the item of its own submenu with its children.
        std::function<QAction*(QMenu&, QAction*, const FormMenuItem&, QAction*, std::string_view)> addOwn =
            [&](QMenu& menu, QAction* before, const FormMenuItem& own, QAction* parent,
                std::string_view replaced) -> QAction* {
            QAction* item = nullptr;
            if (own.children.empty()) {
                // `replaced` is handed down unchanged to the children, so a child without a
                // function of its own runs the command of the item its parent stands in for.
                // Standing in for the Export item, for example, one child may run the usual export
                // while another runs the form's function.
                item = addItem(menu, own.caption, own.name, kMenusNoKey, ownCommand(own, sharedCommand(replaced)));
                if (!own.shortcut.empty())
                    item->setShortcut(QKeySequence::fromString(platform::ui::ToQString(own.shortcut)));
            } else {
                // Held by its menu, so that the key lookup finds its items.
                QMenu* sub = menu.addMenu(platform::ui::ToQString(own.caption));
                sub->setObjectName(platform::ui::ToQString(own.name));
                item = sub->menuAction();
                item->setObjectName(platform::ui::ToQString(own.name));
            }
            if (before != nullptr) {
                // Both ways of adding put the item at the end of the menu; it is then taken out
                // and set in front of `before`. The action itself stays the same, so its name, key
                // and connection are kept.
                menu.removeAction(item);
                menu.insertAction(before, item);
            }
            if (!own.hint.empty()) shell::SetHint(*item, own.hint);
            // Recorded before the children are added, so that parents precede children in
            // OwnEntries; OwnMenuItemsOpened needs that order. The entry keeps the address of
            // `own`, so the items returned by MenuItems() must stay in place as long as the menus
            // exist.
            menus.OwnEntries.push_back({&own, item, parent});
            if (QMenu* sub = item->menu())
                for (const FormMenuItem& child : own.children) addOwn(*sub, nullptr, child, item, replaced);
            return item;
        };
        // The File or Import item named `name`, taken out of its menu, its
        // name and key cleared so that nothing finds it any more.
        const auto takeShared = [&menus](std::string_view name) -> std::pair<QMenu*, QAction*> {
            const QString wanted = platform::ui::ToQString(name);
            for (QMenu* menu : {menus.File, menus.Import}) {
                for (QAction* shared : menu->actions()) {
                    // The names are unique only apart from the Import submenu's action, which is
                    // never taken out, because Import is still needed for its remaining items.
                    if (shared->objectName() != wanted || shared == menus.Import->menuAction()) continue;
                    QAction* next = nullptr;
                    const QList<QAction*> items = menu->actions();
                    const qsizetype at = items.indexOf(shared);
                    // The item behind the removed one marks the place for the replacement. It is
                    // read before the removal, and stays nullptr when the removed item was the
                    // last, which makes addOwn append.
                    if (at + 1 < items.size()) next = items[at + 1];
                    // removeAction does not delete: the action remains a child of its menu and
                    // keeps its entry in FileItems, where FileMenuOpened may go on setting its
                    // state without any visible effect.
                    menu->removeAction(shared);
                    shared->setObjectName(QString());
                    shared->setShortcut(QKeySequence());
                    // FileMenuOpened decides on the entries of ImportItems by object name, and
                    // this one no longer has a name. For an item of the File menu nothing matches
                    // and the list is unchanged.
                    std::erase(menus.ImportItems, shared);
                    return {menu, next};
                }
            }
            return {nullptr, nullptr};
        };
        for (const FormMenuItem& own : form_.hooks->MenuItems()) {
            QMenu* menu = own.menu == FormMenu::File     ? menus.File
                          : own.menu == FormMenu::Import ? menus.Import
                                                         : menus.Tools;
            // The default place of a File item is just above Exit; Import and Tools items are
            // appended.
            QAction* before = own.menu == FormMenu::File ? menus.FileAction(FileItem::Exit) : nullptr;
            if (own.menu == FormMenu::File && !own.after.empty()) {
                // An item with `after` goes behind the item of that name. When the name is not
                // found, `before` keeps pointing at Exit; when the named item is the last one, it
                // becomes nullptr and the new item is appended. Forms' items added earlier in this
                // loop can be named too.
                const QList<QAction*> items = menus.File->actions();
                for (qsizetype at = 0; at < items.size(); ++at)
                    if (items[at]->objectName() == platform::ui::ToQString(own.after))
                        before = at + 1 < items.size() ? items[at + 1] : nullptr;
            }
            std::string_view replaced;
            // Replacing has precedence over the item's own `menu` and `after`: both are
            // overwritten with the place of the item taken out.
            if (auto [sharedMenu, next] = takeShared(own.name); sharedMenu != nullptr) {
                menu = sharedMenu;
                before = next;
                replaced = own.name;
            }
            menus.OwnItems.push_back(addOwn(*menu, before, own, nullptr, replaced));
        }
    }

    // The first pass over all four matters even though each menu is refreshed on opening: new
    // actions are enabled, and their shortcuts would work before the rules had ever been applied.
    // File comes first within itself and for the form's items, which look at the state of Import.
    FileMenuOpened();
    OrderByMenuOpened();
    SecurityMenuOpened();
    ToolsMenuOpened();

    // The menus stand in the main window's menu bar while this is the
    // active form window (connected before the window's own activation, so
    // that the menus are there when the activation's steps run).
    // With no window activated the main window may be on its way out: the
    // menus then leave whatever bar shows them without asking it.
    menus.Guard = std::make_unique<QObject>();
    // Called with the window that became active, or nullptr. A window being destroyed takes the
    // hiding branch even when it is the active one, so its menus are not put back into the bar.
    // The context object is Guard, not the window itself.
    main.WatchFormActivation(*menus.Guard, [this](QWidget* window) {
        const std::array<QMenu*, 4> bar = menus_->Bar();
        if (window == nullptr) {
            for (QMenu* menu : bar)
                for (QObject* shown : menu->menuAction()->associatedObjects())
                    if (auto* menuBar = qobject_cast<QMenuBar*>(shown)) menuBar->removeAction(menu->menuAction());
        } else if (window == this && !destroyed_) {
            services_.MainWindow.ShowChildMenus(bar);
        } else {
            services_.MainWindow.HideChildMenus(bar);
        }
    });
    // Not leaked: Guard is its parent and deletes it. It is made last so that the widgets of the
    // window already exist when its constructor walks them.
    new MenusShortcutFilter(*this, *menus.Guard);
}

// Gathers the window's state into a FileMenuInput, lets FileMenuRules decide, and then narrows the
// result step by step: the form's hook, the toolbar slots, the form's own items, the Import items.
// The later steps read what the earlier ones set, so their order counts. It runs on opening, from
// the shortcut filter and after a form's own command.
void TTaxChild::FileMenuOpened() {
    const platform::TDataSet& returns = *returns_;
    FileMenuInput input;
    input.state = MenusTableState(returns);
    input.importing = busy_.Importing;
    input.updating = busy_.Updating;
    input.printing = busy_.Printing;
    input.recordCount = RecordCount();
    // CanModify is asked only of an open table; a closed one counts as not modifiable.
    input.canModify = returns.Active() && returns.CanModify();
    input.prefAutoInsert = services_.Program.PrefAutoInsert;
    input.prefConfirmDeletes = services_.Program.PrefConfirmDeletes;
    input.printMethod = services_.Program.PrintMethod;
    input.features.cfspBox = MenusHasField(form_, "CFSP");
    // The state report is offered when the form has state lines, unless it brings a state report
    // of its own.
    input.features.stateLines = form_.frame.stateLines != nullptr && !form_.reporting.ownStateReport;
    input.features.tinMatchingRegister = !form_.frame.withoutTinMatchingRegister;
    input.clientId = fields_.ClientId;
    const FileMenuState state = FileMenuRules(input);

    for (std::size_t i = 0; i < kFileItemCount; ++i) {
        QAction* item = menus_->FileItems[i];
        const FileItemState& rule = state.items[i];
        item->setVisible(rule.visible);
        // The form may switch a shared command off.
        const bool offered =
            form_.hooks == nullptr || form_.hooks->FileCommandOffered(form_, static_cast<FileItem>(i));
        // The hook can only take away: an item the rules have disabled stays disabled whatever the
        // form offers. Visibility is left to the rules alone.
        item->setEnabled(rule.enabled && offered);
        item->setIcon(shell::MenuImage(rule.image));
        shell::SetHint(*item, rule.hint);
    }
    menus_->FileAction(FileItem::Client)->setText(platform::ui::ToQString(state.clientCaption));
    // Must follow the loop above, which sets the enabled state of each item and would undo this.
    for (const MenusSlotItem& bound : kMenusSlotItems)
        if (!OffersRecordCommand(bound.slot)) menus_->FileAction(bound.item)->setEnabled(false);
    // Comes after the File items are settled, since a form's item in the Import menu is enabled
    // only while Import itself is.
    OwnMenuItemsOpened();
    // The roll forward runs for a correction client too; the other
    // imports need a browsing table of a client that files originals.
    const bool importing = menus_->FileAction(FileItem::Import)->isEnabled();
    const platform::TField* corrected = services_.DataModule.Client().FindField("CorrectedReturns");
    // A client table without the column counts as one that files originals, so the imports are not
    // blocked by it.
    const bool correction = corrected != nullptr && corrected->AsBoolean();
    for (QAction* imported : menus_->ImportItems) {
        const QString name = imported->objectName();
        // A form with emptyTableOnly allows the roll forward only while it has no returns; other
        // forms allow it with returns present. Neither the browse state nor MenusImportOffered is
        // asked for this item.
        if (name == platform::ui::ToQString(kMenusRollForwardItem))
            imported->setEnabled(importing && (!form_.files.rollForwardDialog.emptyTableOnly || returns.IsEmpty()));
        else
            imported->setEnabled(importing && returns.State() == platform::dsBrowse && !correction &&
                                 MenusImportOffered(form_, platform::ui::FromQString(name)));
    }
}

void TTaxChild::OrderByMenuOpened() {
    // Sorting changes no data, so unlike the Tools items it needs neither CanModify nor any
    // returns. It does need a table at rest, and waits while an import, update or print walks the
    // table.
    const bool enabled = returns_->Active() && returns_->State() == platform::dsBrowse && !busy_.Importing &&
                         !busy_.Updating && !busy_.Printing;
    const QString index = platform::ui::ToQString(returns_->GetIndexName());
    for (QAction* item : menus_->OrderByItems) {
        item->setEnabled(enabled);
        item->setChecked(item->property("indexName").toString() == index);
    }
    // Without a grid the index is empty and the items are disabled below, so it does not matter
    // which of them is checked.
    const QString detailIndex =
        detailGrid_ ? platform::ui::ToQString(detailGrid_->Table().GetIndexName()) : QString();
    for (QAction* item : menus_->DetailOrderItems) {
        item->setEnabled(enabled && detailGrid_ != nullptr);
        item->setChecked(item->property("indexName").toString() == detailIndex);
    }
}

void TTaxChild::SecurityMenuOpened() {
    TaxChildMenus& menus = *menus_;
    // Both are switched off first, so that each early return below leaves them off. If the method
    // reaches its end, exactly one is on: Set for a blank password column, Clear for a filled one.
    menus.SetPassword->setEnabled(false);
    menus.ClearPassword->setEnabled(false);
    if (!returns_->Active() || !returns_->CanModify() || returns_->State() != platform::dsBrowse) return;
    const platform::TField* column =
        services_.DataModule.Client().FindField(std::string(FormPasswordColumn(form_.formType)));
    if (column == nullptr) return;
    const bool blank = platform::TrimStr(column->AsString()).empty();
    menus.SetPassword->setEnabled(blank);
    menus.ClearPassword->setEnabled(!blank);
}

void TTaxChild::ToolsMenuOpened() {
    // All of these must hold for an item that changes returns in bulk: an open table at rest, no
    // long operation, a table that may be written, and at least one return.
    const bool ready = returns_->Active() && returns_->State() == platform::dsBrowse && !busy_.Importing &&
                       !busy_.Updating && !busy_.Printing && returns_->CanModify() && RecordCount() > 0;
    const platform::TField* corrected = services_.DataModule.Client().FindField("CorrectedReturns");
    const bool correction = corrected != nullptr && corrected->AsBoolean();
    for (std::vector<QAction*>* items : {&menus_->IndicatorItems, &menus_->ToolItems}) {
        for (QAction* item : *items) {
            // The rules ReadyNotCorrection and ReadyCorrection exclude each other: for a
            // correction client Set Corrected (G) may be on while Clear Corrected is off, and for
            // any other client the reverse.
            switch (static_cast<MenusToolRule>(item->property("toolRule").toInt())) {
            case MenusToolRule::Ready:
                item->setEnabled(ready);
                break;
            case MenusToolRule::ReadyNotCorrection:
                item->setEnabled(ready && !correction);
                break;
            case MenusToolRule::ReadyCorrection:
                // Off on a form without correction columns.
                item->setEnabled(ready && correction && HasCorrections(form_.roles));
                break;
            case MenusToolRule::ReadyAccount:
                // A form without an account column has no such item.
                item->setVisible(!form_.roles.account.empty());
                item->setEnabled(ready && !correction && !form_.roles.account.empty());
                break;
            // Nothing is set, so these items keep the state BuildMenus gave them.
            case MenusToolRule::Always:
            case MenusToolRule::Pending:
                break;
            }
        }
    }
    OwnMenuItemsOpened();
}

// Sets the form's own items from the functions in their description. It is called at the end of
// ToolsMenuOpened and inside FileMenuOpened, each time for all of them, because the items are
// spread over File, Import and Tools.
void TTaxChild::OwnMenuItemsOpened() {
    if (form_.hooks == nullptr) return;
    const FormCommandContext context = OwnCommandContext();
    // Parents come before their children: a child is enabled only while
    // its submenu's item is, an Import item only while Import is.
    const bool importing = menus_->FileAction(FileItem::Import)->isEnabled();
    for (const TaxChildMenus::OwnEntry& entry : menus_->OwnEntries) {
        // An item without an `enabled` function counts as enabled. The parent's state is then
        // added, which is already up to date because the parent was handled earlier in this loop.
        bool enabled = entry.item->enabled == nullptr || entry.item->enabled(context);
        if (entry.parent != nullptr) enabled = enabled && entry.parent->isEnabled();
        else if (entry.item->menu == FormMenu::Import) enabled = enabled && importing;
        entry.action->setEnabled(enabled);
        // Without a `visible` function the visibility is not touched. Hiding is separate from
        // disabling: a hidden item has still been given its enabled state.
        if (entry.item->visible != nullptr) entry.action->setVisible(entry.item->visible(context));
    }
}

// Holds references to the window's members, a pointer to the live Importing flag and functions
// that write the window's fields, so it is valid only while the window is. A form's function sets
// Updating through it and must clear it again, or FormCloseQuery keeps refusing.
FormCommandContext TTaxChild::OwnCommandContext() {
    return FormCommandContext{*returns_,
                              form_,
                              services_,
                              &busy_.Importing,
                              platform::ui::FromQString(windowTitle()),
                              [this] { fields_.QuietEdit = true; },
                              [this](bool on) { busy_.Updating = on; },
                              this};
}

// Closes whichever form window is active, not necessarily this object; it is meant for commands
// and keys, which reach a window while it is active.
void TTaxChild::ExitForm() {
    services_.MainWindow.CloseActiveFormWindow();
}

// Returns whether the window may close. The order is deliberate: a running operation refuses
// without a question, then a pending detail row is posted, and only then is the return itself
// looked at, so that the question about unsaved changes is the last step.
bool TTaxChild::FormCloseQuery() {
    if (destroyed_) return true;
    if (busy_.Importing || busy_.Updating || busy_.Printing) return false;
    // A detail row typed into is stored before the window goes; a row its
    // post refuses (a required text left empty) keeps the window open.
    if (detailGrid_) detailGrid_->PostPending();
    platform::TDataSet& returns = *returns_;
    if (!returns.Active()) return true;
    if (returns.State() != platform::dsEdit && returns.State() != platform::dsInsert) {
        // Outside edit and insert there is nothing to lose, so no question is asked.
        returns.Cancel();
        return true;
    }
    // The window asking comes to the front first.
    services_.MainWindow.ActivateFormWindow(*this);
    // Only the user's consent leads to Cancel, which drops the changes. A refusal leaves the table
    // in edit or insert with its values untouched and the window open.
    if (!datamodel::ConfirmCancelChanges(services_.Desktop.dialogs)) return false;
    returns.Cancel();
    return true;
}

// Returns true when the key is used up and must not go on to the control. Nothing is done under a
// modal dialog, with the focus in another window, or with a closed table.
bool TTaxChild::FormKeyDown(const QKeyEvent& key) {
    if (QApplication::activeModalWidget() != nullptr) return false;
    // Keys of a window of its own (a dialog made over this one) are not
    // the form's.
    if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && focus->window() != window()) return false;
    platform::TDataSet& returns = *returns_;
    if (!returns.Active()) return false;
    const platform::TDataSetState state = returns.State();
    // Keys of the number pad carry KeypadModifier. Without removing it, Page Up on the pad would
    // fail the comparison with NoModifier below.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool browsing = state == platform::dsBrowse;
    bool used = false;
    platform::ui::RunGuarded(services_.Desktop.dialogs, [&] {
        switch (key.key()) {
        case Qt::Key_Escape:
            // While a return is edited or inserted Esc is not used here and goes on to the
            // control. `used` is set before ExitForm so that the key counts as used even when
            // closing fails.
            if (browsing && modifiers == Qt::NoModifier) {
                used = true;
                ExitForm();
            }
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // During an insert the paging keys are left to the control, so a new return is not
            // stored by paging away.
            if (modifiers != Qt::NoModifier || state == platform::dsInsert) break;
            if (state == platform::dsEdit) {
                used = true;
                DefaultSaveRecord();
                // A save that did not lead back to browse was refused, and moving on would leave
                // the return the user has to correct. The key is still used. After a successful
                // save, one press of Page Down in an edited return both stores it and moves to the
                // next.
                if (returns.State() != platform::dsBrowse) break;
            } else if (!browsing) {
                break;
            }
            used = true;
            if (key.key() == Qt::Key_PageUp) NavigatePrior();
            else NavigateNext();
            break;
        }
        case Qt::Key_Home:
        case Qt::Key_End:
            // The control gets the key as well (the caret moves); going to
            // the first or last return twice is the same. With Shift the
            // key is the box's, unless the form moves on it as well.
            if (!browsing || ((modifiers & Qt::ShiftModifier) != 0 && !form_.window.shiftHomeEndMoves)) break;
            // `used` stays false here on purpose. Only Shift is looked at above, so Ctrl+Home
            // moves to the first return just as Home does.
            if (key.key() == Qt::Key_Home) NavigateFirst();
            else NavigateLast();
            break;
        default:
            break;
        }
    });
    // Read after the guarded call, so a key that was marked as used before a step failed is still
    // reported as used.
    return used;
}

} // namespace formkit
