// TTaxChild's record commands (see tax_child.h): which the window offers
// and what each runs, the window's own action for each command, which the main window's tool panel
// shows while the window is the active one, their hints and glyphs,
// enabling them after the edit state, the record count and the busy flags,
// record navigation, and the two messages the main window posts to its
// active form window.
#include "formkit/window/tax_child.h"

#include "datamodel/form_registry.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/reports/control_report_run.h"
#include "formkit/efile/efile_run.h"
#include "formkit/window/form_host.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace formkit {
namespace {

// The window's record actions, in ToolbarSlot order for the first nine:
// the panel button each goes onto, its caption and its image.
struct ToolbarActionInfo {
    // Becomes the action's objectName, the key ToolbarAction searches by. It must stay unique and
    // match the literals passed to SetButtonHint and SetButtonEnabled, which do nothing for an
    // unknown name.
    std::string_view Name;
    std::string_view Caption;
    // Index for shell::MenuImage. For New and Delete it holds only until UpdateToolbarGlyphs picks
    // an image from the preferences.
    int Image;
};

// A row's position decides what it runs: ToolbarActions casts the first nine positions to
// ToolbarSlot and uses the rest as offsets into its navigation steps. Moving a row therefore
// changes its command, not just its place.
constexpr std::array<ToolbarActionInfo, 13> kToolbarActions = {{
    {"sbNewRecipient", "New (Ins)", 1},
    {"sbLocateRecipient", "Locate (F5)", 2},
    {"sbDeleteRecipient", "Delete Record", 3},
    {"sbTotals", "Totals (F9)", 4},
    {"sbPrint", "Control Report", 10},
    {"sbPrintForms", "Print Forms", 9},
    {"sbMagMedia", "Electronic Reporting", 8},
    {"sbOK", "Save (F8)", 5},
    {"sbCancel", "Cancel (Esc)", 6},
    {"sbFirst", "First Record", 131},
    {"sbPrior", "Prior Record", 133},
    {"sbNext", "Next Record", 135},
    {"sbLast", "Last Record", 137},
}};
// Slots are used as indexes into the actions built from this table, so it must not be shorter than
// the slot count. The order of the rows is not checked here.
static_assert(kToolbarSlotCount <= static_cast<int>(kToolbarActions.size()));

// The "Print Forms" drop-down item that prints the complete file.
constexpr std::string_view kToolbarCompleteFileName = "popupPrintForms1";
constexpr std::string_view kToolbarCompleteFileCaption = "Complete File ...";

// Looks at the first character alone and is case-sensitive. An empty noun gives false, so
// LocateButtonHint then falls back to "a".
bool ToolbarStartsWithLowerVowel(std::string_view noun) {
    return !noun.empty() && std::string_view("aeiou").find(noun.front()) != std::string_view::npos;
}

// The icon alone does not tell which image it came from, so the index is stored beside it as a
// property. Both are set here together so that they cannot differ.
void SetActionImage(QAction& action, int image) {
    action.setIcon(shell::MenuImage(image));
    action.setProperty("imageIndex", image);
}

} // namespace

// Depends on the form's description alone, not on records or edit state. RunRecordCommand,
// SetButtonEnabled and BindToolbar all ask it, so a command refused here is neither enabled nor
// run.
bool TTaxChild::OffersRecordCommand(ToolbarSlot command) const {
    switch (command) {
    case ToolbarSlot::ControlReport:
        // Either one is enough: a form with only a hint text is still offered the command.
        return form_.reporting.controlReport != nullptr || !form_.reporting.controlReportHint.empty();
    case ToolbarSlot::ElectronicReporting:
        // A form of kind IrsFire needs at least one entry in fireAmounts; a form of another kind
        // is offered the command even with none.
        return !form_.efile.fireAmounts.empty() || form_.efile.filing.efileKind != EfileKind::IrsFire;
    default:
        return true;
    }
}

// A refused command returns silently, without a message. The check is made again at run time, so
// it does not rely on the action having been disabled.
void TTaxChild::RunRecordCommand(ToolbarSlot command) {
    // The commands run for the active window alone, as its File items,
    // keys and actions are live only then.
    if (!activeWindow_ || !OffersRecordCommand(command)) return;
    switch (command) {
    case ToolbarSlot::New:
        DefaultNewRecord();
        break;
    case ToolbarSlot::Locate:
        DefaultLocateRecord();
        break;
    case ToolbarSlot::Delete:
        DefaultDeleteRecord();
        break;
    case ToolbarSlot::Totals:
        TotalsCommand();
        break;
    case ToolbarSlot::ControlReport:
        // GateCommand returns nothing that is used here, so only an exception from it keeps the
        // command from running. It has to stay ahead of the command, as in the two cases below.
        GateCommand(FileItem::ControlReport);
        if (controlReportShow_) RunControlReport(*this, controlReportShow_);
        else ControlReportCommand(*this);
        break;
    case ToolbarSlot::PrintForms:
        GateCommand(FileItem::PrintForms);
        PrintFormsCommand();
        break;
    case ToolbarSlot::ElectronicReporting:
        GateCommand(FileItem::ElectronicReporting);
        ElectronicReportingCommand(*this);
        break;
    case ToolbarSlot::Save:
        DefaultSaveRecord();
        break;
    case ToolbarSlot::Cancel:
        CancelIfEmpty();
        break;
    }
}

// The text before the bar is the longer part, with "~" ahead of its second piece. With form name
// "X", noun "recipient" and automatic insert on, it gives "[X] Add a new recipient (Ins)~(with
// automatic insert)|New recipient". As it depends on a preference, event() builds it again when
// the preferences change.
std::string TTaxChild::NewButtonHint() const {
    std::string hint = "[" + formName_ + "] Add a new " + fields_.RecordNoun + " (Ins)";
    if (services_.Program.PrefAutoInsert) hint += "~(with automatic insert)";
    return hint + "|New " + fields_.RecordNoun;
}

std::string TTaxChild::DeleteButtonHint() const {
    const std::string confirmation =
        services_.Program.PrefConfirmDeletes ? "(with confirmation)" : "(without confirmation)";
    return "[" + formName_ + "] Delete " + fields_.RecordNoun + " (Ctrl+Del)~" + confirmation + "|Delete " +
           confirmation;
}

// The noun "employee" gives "Locate an employee", while "recipient" gives "Locate a recipient".
std::string TTaxChild::LocateButtonHint() const {
    const std::string article = ToolbarStartsWithLowerVowel(fields_.RecordNoun) ? " an " : " a ";
    return "[" + formName_ + "] Locate" + article + fields_.RecordNoun;
}

// Builds the actions on the first call and returns the same ones afterwards. The window owns them
// as their Qt parent, and the vector only points to them, in the order of kToolbarActions. Callers
// rely on that order when they index by ToolbarSlot.
const std::vector<QAction*>& TTaxChild::ToolbarActions() {
    if (!toolbarActions_.empty()) return toolbarActions_;
    for (std::size_t index = 0; index < kToolbarActions.size(); ++index) {
        const ToolbarActionInfo& info = kToolbarActions[index];
        auto* action = new QAction(platform::ui::ToQString(info.Caption), this);
        action->setObjectName(platform::ui::ToQString(info.Name));
        SetActionImage(*action, info.Image);
        // Starts disabled, since nothing is known yet of the edit state or the record count;
        // UpdateToolbar enables it once the toolbar is bound.
        action->setEnabled(false);
        std::function<void()> command;
        if (index < static_cast<std::size_t>(kToolbarSlotCount)) {
            const auto record = static_cast<ToolbarSlot>(index);
            command = [this, record] { RunRecordCommand(record); };
        } else {
            void (TTaxChild::*const steps[])() = {&TTaxChild::NavigateFirst, &TTaxChild::NavigatePrior,
                                                  &TTaxChild::NavigateNext, &TTaxChild::NavigateLast};
            // With nine slots, "sbPrior" at position 10 takes step 10 - 9 = 1, NavigatePrior. A
            // further row in the table would need a further step here, or the index would run past
            // the array.
            void (TTaxChild::*step)() = steps[index - static_cast<std::size_t>(kToolbarSlotCount)];
            command = [this, step] { (this->*step)(); };
        }
        QObject::connect(action, &QAction::triggered, this, CommandSlot(std::move(command)));
        toolbarActions_.push_back(action);
    }
    // Print Forms drops down the complete-file item, which runs the same
    // command as the action.
    QAction* printForms = toolbarActions_[static_cast<std::size_t>(ToolbarSlot::PrintForms)];
    // The window is the parent because QAction::setMenu does not take ownership of the menu.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("popupPrintForms"));
    QAction* item = menu->addAction(platform::ui::ToQString(kToolbarCompleteFileCaption));
    item->setObjectName(platform::ui::ToQString(kToolbarCompleteFileName));
    QObject::connect(item, &QAction::triggered, printForms, &QAction::trigger);
    printForms->setMenu(menu);
    // This calls ToolbarActions again, which returns at once because the vector is already filled.
    // It must come after the loop, as it indexes the New and Delete actions.
    UpdateToolbarGlyphs();
    return toolbarActions_;
}

QAction* TTaxChild::ToolbarAction(std::string_view name) {
    for (QAction* action : ToolbarActions())
        if (platform::ui::FromQString(action->objectName()) == name) return action;
    return nullptr;
}

void TTaxChild::SetButtonHint(std::string_view name, std::string_view hint) {
    if (QAction* action = ToolbarAction(name)) shell::SetHint(*action, hint);
}

// The caller's wish counts only for a command the form offers, so UpdateToolbar can work from
// state alone. Disabling goes through unchanged, and the navigation actions, which lie past the
// slots, are not checked.
void TTaxChild::SetButtonEnabled(std::string_view name, bool enabled) {
    QAction* action = ToolbarAction(name);
    if (action == nullptr) return;
    // A command the window does not offer has nothing to run.
    const std::vector<QAction*>& actions = ToolbarActions();
    const auto index = static_cast<std::size_t>(std::find(actions.begin(), actions.end(), action) - actions.begin());
    if (index < static_cast<std::size_t>(kToolbarSlotCount) && !OffersRecordCommand(static_cast<ToolbarSlot>(index)))
        enabled = false;
    action->setEnabled(enabled);
}

// New and Delete show whether they insert automatically and confirm.
void TTaxChild::UpdateToolbarGlyphs() {
    const std::vector<QAction*>& actions = ToolbarActions();
    SetActionImage(*actions[static_cast<std::size_t>(ToolbarSlot::New)], services_.Program.PrefAutoInsert ? 50 : 1);
    SetActionImage(*actions[static_cast<std::size_t>(ToolbarSlot::Delete)],
                   services_.Program.PrefConfirmDeletes ? 3 : 49);
}

// The first SetButtonHint creates the actions if needed, which is why toolbarActions_ can be used
// directly further down. The First and Last hints are left to UpdateToolbar, as they change with
// the edit state.
void TTaxChild::BindToolbar() {
    const std::string tag = "[" + formName_ + "] ";
    SetButtonHint("sbNewRecipient", NewButtonHint());
    SetButtonHint("sbOK", "|" + tag + "Save changes");
    SetButtonHint("sbCancel", "|" + tag + "Cancel changes");
    SetButtonHint("sbLocateRecipient", LocateButtonHint());
    SetButtonHint("sbDeleteRecipient", DeleteButtonHint());
    SetButtonHint("sbTotals", "|" + tag + "Totals");
    SetButtonHint("sbPrint", "|" + tag + "Control report (Ctrl+P)");
    SetButtonHint("sbPrintForms", "|" + tag + "Print forms (Ctrl+F)");
    // A form type that is not registered gives null, and the agency is then that of the Irs
    // family.
    const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(form_.formType);
    const std::string agency(datamodel::FamilyAgency(info != nullptr ? datamodel::FamilyOf(*info)
                                                                       : datamodel::FormFamily::Irs));
    SetButtonHint("sbMagMedia", "Electronic Reporting [" + formName_ + "]~Create (or append) the " + agency +
                                    " transmittal file (Ctrl+E)|Electronic reporting (Ctrl+E)");
    SetButtonHint("sbPrior", "|Prior (Page Up)");
    SetButtonHint("sbNext", "|Next (Page Down)");
    UpdateToolbarGlyphs();
    // A command the window does not offer has nothing to run.
    for (int32_t slot = 0; slot < kToolbarSlotCount; ++slot)
        if (!OffersRecordCommand(static_cast<ToolbarSlot>(slot)))
            toolbarActions_[static_cast<std::size_t>(slot)]->setEnabled(false);
    services_.MainWindow.ShowFormActions(toolbarActions_);
    // Set last: until then UpdateToolbar and UpdateNavButtons return without touching the actions.
    toolbarBound_ = true;
}

// The actions are cleared and hidden but not deleted, so a later BindToolbar shows the same
// objects again.
void TTaxChild::UnbindToolbar() {
    for (QAction* action : ToolbarActions()) {
        shell::SetHint(*action, "");
        action->setEnabled(false);
    }
    services_.MainWindow.HideFormActions(toolbarActions_);
    toolbarBound_ = false;
}

// The state is stored even when UpdateToolbar returns early, so the next update that goes through
// works from the latest value. SetNavRecordCount does the same.
void TTaxChild::SetEditState(uint8_t state) {
    editState_ = state;
    UpdateToolbar();
}

void TTaxChild::SetNavRecordCount(int32_t count) {
    navRecordCount_ = count;
    UpdateToolbar();
}

// While a job or a locate runs, the actions stay as they were. Whoever clears such a flag must
// call this afterwards, as TotalsCommand does once Totalling is false. When browsing an empty,
// modifiable table, only New is enabled.
void TTaxChild::UpdateToolbar() {
    if (!toolbarBound_ || busy_.Any() || locating_) return;
    const uint8_t state = editState_;
    const bool browsing = state == kEditStateBrowse;
    const bool editing = state == kEditStateEdit || state == kEditStateInsert;
    const bool records = navRecordCount_ > 0;
    const bool modifiable = returns_->Active() && returns_->CanModify();
    // 1-4.
    SetButtonEnabled("sbNewRecipient", browsing && modifiable);
    SetButtonEnabled("sbOK", editing);
    SetButtonEnabled("sbCancel", editing);
    for (const std::string_view name : {"sbLocateRecipient", "sbTotals", "sbPrint", "sbPrintForms", "sbMagMedia"})
        SetButtonEnabled(name, browsing && records);
    SetButtonEnabled("sbDeleteRecipient", browsing && records && modifiable);
    // 5.
    SetButtonHint("sbFirst", editing ? "|First record" : "|First (Home)");
    SetButtonHint("sbLast", editing ? "|Last record" : "|Last (End)");
    // 6.
    const bool navigable = !(state == kEditStateInsert || navRecordCount_ <= 0);
    for (const std::string_view name : {"sbFirst", "sbPrior", "sbNext", "sbLast"}) SetButtonEnabled(name, navigable);
}

// Works from the table's position rather than the edit state. A closed table counts as being at
// both ends, which disables all four actions.
void TTaxChild::UpdateNavButtons() {
    if (!toolbarBound_) return;
    const bool atBeginning = !returns_->Active() || returns_->Bof();
    const bool atEnd = !returns_->Active() || returns_->Eof();
    SetButtonEnabled("sbFirst", !atBeginning);
    SetButtonEnabled("sbPrior", !atBeginning);
    SetButtonEnabled("sbNext", !atEnd);
    SetButtonEnabled("sbLast", !atEnd);
}

void TTaxChild::NavigateFirst() {
    // The move comes first because Bof and Eof must be read at the new position. If it throws, the
    // buttons keep their state. The other three steps follow the same order.
    returns_->First();
    UpdateNavButtons();
}

void TTaxChild::NavigatePrior() {
    returns_->Prior();
    UpdateNavButtons();
}

void TTaxChild::NavigateNext() {
    returns_->Next();
    UpdateNavButtons();
}

void TTaxChild::NavigateLast() {
    returns_->Last();
    UpdateNavButtons();
}

// Qt does not support exceptions passing through its event delivery, so both handlers run inside
// RunGuarded. Returning true marks the event as handled; other events go on to QWidget.
bool TTaxChild::event(QEvent* event) {
    if (event->type() == kFormHintsChangedEvent) {
        platform::ui::RunGuarded(services_.Desktop.dialogs, [this] {
            // An unbound toolbar has had its hints cleared and gets new ones from BindToolbar, so
            // only the edit preferences are applied then.
            if (toolbarBound_) {
                SetButtonHint("sbNewRecipient", NewButtonHint());
                SetButtonHint("sbDeleteRecipient", DeleteButtonHint());
                UpdateToolbarGlyphs();
            }
            ApplyEditPreferences();
        });
        return true;
    }
    if (event->type() == kTinMatchingPostedEvent) {
        platform::ui::RunGuarded(services_.Desktop.dialogs, [this] {
            // Refreshes only while browsing, so an open edit or insert is left alone.
            if (returns_->State() == platform::dsBrowse) returns_->Refresh();
        });
        return true;
    }
    return QWidget::event(event);
}

} // namespace formkit
