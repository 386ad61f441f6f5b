// TTaxChild's default record commands (see tax_child.h): what the main
// window's New, Save, Cancel, Delete and Locate buttons do for a form that
// binds no command of its own to them, and the keys of the form window
// that press those buttons (Ins, F8, Esc, Ctrl+Del, F5). A key goes
// through the button, so it runs exactly what the button runs and only
// when the toolbar offers it.
#include "formkit/window/tax_child.h"


#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/window/form_box.h"
#include "formkit/description/form_hooks.h"
#include "formkit/window/form_host.h"
#include "formkit/window/locate_return_dialog.h"
#include "formkit/window/tax_child_entry.h"
#include "formkit/window/wait_cursor.h"
#include "platform/base/exception.h"
#include "platform/text/trim.h"
#include "platform/variant/variant.h"
#include "platform/widgets/form_key_preview.h"
#include "platform/widgets/qt_text.h"

#include <QAction>
#include <QChildEvent>
#include <QKeyEvent>
#include <QObject>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace formkit {
namespace {

// Sees the key presses aimed at the form window and at every widget in
// it, before the widget does, and hands them to the window.
class RecordCommandsKeyFilter final : public QObject {
public:
    explicit RecordCommandsKeyFilter(TTaxChild& window) : QObject(&window), window_(window) {
        Watch(window);
        for (QWidget* child : window.findChildren<QWidget*>()) Watch(*child);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            // Its own children are seen as they are added to it.
            if (child != nullptr && child->isWidgetType()) child->installEventFilter(this);
        } else if (event->type() == QEvent::KeyPress) {
            return window_.RecordKeyPressed(*static_cast<QKeyEvent*>(event));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Watch(QWidget& widget) { widget.installEventFilter(this); }

    TTaxChild& window_;
};

// Runs `finish` when it goes, also when the command raised.
template <class Finish>
class RecordCommandsFinally {
public:
    explicit RecordCommandsFinally(Finish finish) : finish_(std::move(finish)) {}
    ~RecordCommandsFinally() { finish_(); }
    RecordCommandsFinally(const RecordCommandsFinally&) = delete;
    RecordCommandsFinally& operator=(const RecordCommandsFinally&) = delete;

private:
    Finish finish_;
};

bool RecordCommandsEditing(const platform::TDataSet& returns) {
    return returns.State() == platform::dsEdit || returns.State() == platform::dsInsert;
}

bool RecordCommandsBrowsingARecord(const platform::TDataSet& returns) {
    return returns.Active() && returns.State() == platform::dsBrowse && !returns.IsEmpty();
}

// The main window's button that a record key presses; "" for other keys.
// The File menu shows these keys beside its items but leaves them to this
// path, so that each runs once.
std::string_view RecordCommandsButtonOf(const QKeyEvent& key, bool editing) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    switch (key.key()) {
    case Qt::Key_Insert:
        return plain ? "sbNewRecipient" : "";
    case Qt::Key_F5:
        return plain ? "sbLocateRecipient" : "";
    case Qt::Key_Delete:
        return modifiers == Qt::ControlModifier ? "sbDeleteRecipient" : "";
    case Qt::Key_F8:
        return plain ? "sbOK" : "";
    case Qt::Key_Escape:
        return plain && editing ? "sbCancel" : "";
    default:
        return "";
    }
}

// The search dialog's help topic.
constexpr int32_t kRecordCommandsLocateHelpContext = 624;

// Puts the cursor in the box the search dialog's Edit button leads to (the
// description's searchEditBox, else the TIN box), or the next tab stop
// after it.
void RecordCommandsFocusEditBox(TTaxChild& window) {
    const std::string_view field = window.Description().window.searchEditBox;
    QWidget* box = field.empty() ? nullptr : window.EditorOf(field);
    if (box == nullptr) box = window.EditorOf("TIN");
    if (box == nullptr) return;
    // Boxes the user took out of the tab order are passed over.
    QWidget* focus = box;
    for (int steps = 0; focus != nullptr && (focus->focusPolicy() & Qt::TabFocus) == 0 && steps < 500; ++steps)
        focus = focus->nextInFocusChain();
    if (focus == nullptr || (focus->focusPolicy() & Qt::TabFocus) == 0) focus = box;
    focus->setFocus();
}

} // namespace

// The filter belongs to the window (its Qt parent). The key preview sees
// a key before the record keys do: Enter is no record key.
void TTaxChild::WatchRecordKeys() {
    new RecordCommandsKeyFilter(*this);
    keyPreview_ = std::make_unique<platform::ui::FormKeyPreview>(
        this, [this] { return services_.Program.PrefEnterIsTab; },
        [this] { return services_.Program.PrefAutoMaticReturn; });
}

void TTaxChild::DefaultNewRecord() {
    platform::TDataSet& returns = *returns_;
    if (!returns.Active()) return;
    {
        const WaitCursor hourglass;
        returns.Append();
    }
    FocusFirstEntryControl(*this);
}

void TTaxChild::DefaultSaveRecord() {
    platform::TDataSet& returns = *returns_;
    // A file replaced under the program takes no save: the message offers
    // the typed return (OfferTypedReturn), which stays in the window.
    const auto post = [this, &returns] {
        try {
            returns.Post();
        } catch (const std::exception& error) {
            if (!OfferTypedReturn(error)) throw;
            throw platform::EAbort();
        }
    };
    if (returns.State() == platform::dsEdit) {
        post();
        return;
    }
    if (returns.State() != platform::dsInsert) return;
    if (!services_.Program.PrefAutoInsert || (form_.hooks != nullptr && !form_.hooks->SaveStartsNext(*this))) {
        post();
        FocusEntryControl(*this, "TIN");
        return;
    }
    // The next return starts at once.
    busy_.Saving = true;
    const RecordCommandsFinally cleared([this] { busy_.Saving = false; });
    post();
    returns.Append();
    FocusFirstEntryControl(*this);
}

void TTaxChild::DefaultCancelRecord() {
    if (RecordCommandsEditing(*returns_)) returns_->Cancel();
}

void TTaxChild::DefaultDeleteRecord() {
    platform::TDataSet& returns = *returns_;
    if (!RecordCommandsBrowsingARecord(returns)) return;
    FormHost& main = services_.MainWindow;
    main.StopMessageTimer();
    const RecordCommandsFinally restart([&main] { main.StartMessageTimer(); });
    if (!datamodel::ConfirmDelete(services_.Desktop.dialogs, "this " + fields_.RecordNoun,
                                  services_.Program.PrefConfirmDeletes))
        return;
    DeleteCurrentReturn();
}

void TTaxChild::DefaultLocateRecord() {
    zod::TZODTable& returns = *returns_;
    if (!RecordCommandsBrowsingARecord(returns)) return;
    const platform::TField* counter = returns.FindField("Counter");
    const int32_t current = counter != nullptr ? counter->AsInteger() : 0;
    // The first search of the window searches on its browse order, later
    // ones on the index last searched on.
    if (fields_.LocateIndex.empty()) fields_.LocateIndex = returns.GetIndexName();
    std::optional<LocateChoice> chosen;
    bool ticked = false;
    {
        FormHost& main = services_.MainWindow;
        SetLocating(true);
        main.StopMessageTimer();
        const RecordCommandsFinally finish([this, &main] {
            SetLocating(false);
            main.StartMessageTimer();
        });
        TLocateReturnDialog dialog(returns, form_.window.locateGrid, form_.roles, fields_.LocateIndex, current,
                                   services_.Desktop.dialogs, this);
        dialog.SetHelp([this, &main] {
            main.ShowHelpContext(kRecordCommandsLocateHelpContext);
        });
        chosen = dialog.Choose();
        fields_.LocateIndex = dialog.SearchIndex();
        ticked = dialog.Ticked();
    }
    // The ticks of the grid show in the window's boxes.
    if (ticked) returns.Refresh();
    if (chosen) {
        try {
            returns.Locate("Counter", platform::Variant::FromInteger(chosen->Counter), {});
        } catch (...) {
            // A return deleted meanwhile: the window stays where it was.
        }
        if (chosen->Edit) {
            RecordCommandsFocusEditBox(*this);
            // A table open read-only stays in browse state, silently.
            try {
                if (returns.CanModify()) returns.Edit();
            } catch (...) {
                returns.Cancel();
            }
        }
    }
    DataSourceStateChanged();
    UpdateNavButtons();
}

bool TTaxChild::RecordKeyPressed(const QKeyEvent& key) {
    if (!activeWindow_ || destroyed_) return false;
    if (FormKeyDown(key)) return true;
    const std::string_view name = RecordCommandsButtonOf(key, RecordCommandsEditing(*returns_));
    if (name.empty()) return false;
    // The key runs the command as its button on the tool panel would: only
    // while the command and the panel take clicks.
    QAction* action = ToolbarAction(name);
    if (action == nullptr || !action->isEnabled() || !services_.MainWindow.RecordToolbarEnabled()) return false;
    action->trigger();
    return true;
}

} // namespace formkit
