// Focus, key, auto-select and mouse routines over Qt widgets.
#include "platform/widgets/form_widget_routines.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>
#include <QHeaderView>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

#include <memory>

namespace platform::ui {
namespace {

bool IsMemo(const QWidget* widget) {
    return qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
}

// A QLineEdit that stands as an edit of its own, not the text part of a
// spin box or combo box.
bool IsStandaloneEdit(const QLineEdit* edit) {
    const QWidget* parent = edit->parentWidget();
    return !qobject_cast<const QAbstractSpinBox*>(parent) && !qobject_cast<const QComboBox*>(parent);
}

// Whether the focus came by a move of the user's or the program's to this
// edit (Tab, Shift+Tab, a shortcut, a call), not by a click or by its
// window coming back to the front after a message box or a prompt: an
// edit the user was typing in keeps its caret then, so that the next key
// does not replace the whole text.
bool EnteredByMove(Qt::FocusReason reason) {
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        return true;
    default:
        return false;
    }
}

// Where an edit entered by a click stands (kClickEntryProperty): focused
// by the press of the click that is being delivered; then that press went
// to the edit and its release selects.
constexpr const char* kClickEntryProperty = "autoSelectClick";
constexpr int kClickFocused = 1;
constexpr int kClickPressed = 2;

int ClickEntry(const QLineEdit& edit) { return edit.property(kClickEntryProperty).toInt(); }
void SetClickEntry(QLineEdit& edit, int entry) {
    edit.setProperty(kClickEntryProperty, entry == 0 ? QVariant() : QVariant(entry));
}

// Runs `select` on `edit` once the event being delivered is done with (the
// edit's own focus or mouse handling places the caret first).
template <class Select>
void SelectAfterwards(QLineEdit* edit, Select select) {
    QMetaObject::invokeMethod(edit, [edit, select]() { select(*edit); }, Qt::QueuedConnection);
}

// Applies the "autoSelect" property when an edit is entered from the
// keyboard or by a click. The selection is set after the edit's own focus
// handling, which selects all on Tab by itself. A click's press places
// the caret, so the click selects on its release, and only when the user
// did not drag a selection of his own meanwhile; a click into an edit
// that already has the focus is the edit's own.
class AutoSelectFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit) return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            FocusIn(*edit, static_cast<QFocusEvent*>(event)->reason());
            return false;
        case QEvent::FocusOut:
            SetClickEntry(*edit, 0);
            return false;
        case QEvent::MouseButtonPress:
            // The press that gave the focus is delivered right after it.
            if (ClickEntry(*edit) == kClickFocused && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                SetClickEntry(*edit, kClickPressed);
            return false;
        case QEvent::MouseButtonRelease:
            if (ClickEntry(*edit) != kClickPressed) return false;
            SetClickEntry(*edit, 0);
            if (edit->property(kAutoSelectProperty).toBool())
                SelectAfterwards(edit, [](QLineEdit& entered) {
                    if (!entered.hasSelectedText()) entered.selectAll();
                });
            return false;
        default:
            return false;
        }
    }

private:
    static void FocusIn(QLineEdit& edit, Qt::FocusReason reason) {
        SetClickEntry(edit, 0);
        const QVariant autoSelect = edit.property(kAutoSelectProperty);
        if (!autoSelect.isValid()) return;
        if (reason == Qt::MouseFocusReason) {
            // Focus given by a click elsewhere (a box around the edit, a
            // label) brings no press to the edit: the mark goes once the
            // click is delivered.
            SetClickEntry(edit, kClickFocused);
            SelectAfterwards(&edit, [](QLineEdit& entered) {
                if (ClickEntry(entered) == kClickFocused) SetClickEntry(entered, 0);
            });
            return;
        }
        if (!EnteredByMove(reason)) return;
        const bool selectAll = autoSelect.toBool();
        SelectAfterwards(&edit, [selectAll](QLineEdit& entered) {
            if (selectAll) entered.selectAll();
            else entered.deselect();
        });
    }
};

AutoSelectFilter& TheAutoSelectFilter() {
    static const auto filter = std::make_unique<AutoSelectFilter>();
    return *filter;
}

void PostKey(QWidget* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers) {
    // The event loop takes ownership of a posted event.
    QCoreApplication::postEvent(window, std::make_unique<QKeyEvent>(type, key, modifiers).release());
}

} // namespace

int WidgetTag(const QWidget* widget) { return widget ? widget->property(kTagProperty).toInt() : 0; }

void SetWidgetTag(QWidget* widget, int tag) { widget->setProperty(kTagProperty, tag); }

void SetUpRecordGrid(QTableView& grid) {
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.verticalHeader()->hide();
    grid.verticalHeader()->setDefaultSectionSize(grid.fontMetrics().height() + 4);
    grid.horizontalHeader()->setHighlightSections(false);
}

bool EnabledOfItself(const QWidget& widget) { return !widget.testAttribute(Qt::WA_ForceDisabled); }

void DisableChildControls(QWidget* parent, bool disable) {
    if (!parent) return;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) continue;
        child->setEnabled(!disable);
        DisableChildControls(child, disable);
    }
}

void FocusNextControl(QWidget* form) {
    if (!form) return;
    QWidget* current = form->focusWidget();
    if (!current) return;
    // The same choice as the Tab key's: the next widget of the focus chain
    // that takes Tab focus itself, is enabled and shown, and lies in the form;
    // but not a window's page tabs, which take no typing: what the user types
    // after Enter would be lost there.
    for (QWidget* next = current->nextInFocusChain(); next && next != current; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !next->focusProxy() &&
            next->isVisibleTo(form) && next->isEnabled() && form->isAncestorOf(next) &&
            qobject_cast<QTabBar*>(next) == nullptr) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void HandleFormKeyPress(QWidget* form, QChar& key, bool enterIsTab, bool autoReturn) {
    if (!form) return;
    QWidget* active = form->focusWidget();
    if (!active || IsMemo(active)) return;

    if (enterIsTab && key == QChar(u'\r')) {
        key = QChar(0);
        FocusNextControl(form);
        return;
    }
    if (!autoReturn || key == QChar(u'\b')) return;
    auto* edit = qobject_cast<QLineEdit*>(active);
    if (!edit || WidgetTag(edit) != kAutoReturnTag) return;
    if (edit->text().trimmed().size() != edit->maxLength() - 1) return;
    if (edit->property(kDataAwareProperty).toBool()) {
        // Posted, so that the key being typed reaches the edit first.
        QMetaObject::invokeMethod(
            form, [target = QPointer<QWidget>(form)]() { FocusNextControl(target); }, Qt::QueuedConnection);
    } else if (edit->maxLength() > 0) {
        FocusNextControl(form);
    }
}

void ApplyAutoSelect(QWidget* form, bool value) {
    if (!form) return;
    for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
        if (!IsStandaloneEdit(edit)) continue;
        edit->setProperty(kAutoSelectProperty, value);
        edit->installEventFilter(&TheAutoSelectFilter());
        edit->deselect();
    }
}

void ParkMouseAtEditEnd(QWidget* edit) {
    if (!edit || !(qobject_cast<QLineEdit*>(edit) || IsMemo(edit))) return;
    const QPoint at = edit->mapFromGlobal(QCursor::pos());
    const int middle = edit->height() / 2;
    const int distance = at.y() > middle ? at.y() - middle : middle - at.y();
    if (at.x() > 0 && at.x() < edit->width() && distance <= edit->height())
        QCursor::setPos(edit->mapToGlobal(QPoint(edit->width(), middle)));
}

void MoveMouseToControl(QWidget* control) {
    if (!control) return;
    QCursor::setPos(control->mapToGlobal(QPoint(control->width() / 2, control->height() / 2)));
}

void MoveMouseToPoint(QWidget* control, int x, int y) {
    if (!control) return;
    QCursor::setPos(control->mapToGlobal(QPoint(x, y)));
}

void PostAltKey(QWidget* window, int key) {
    if (!window) return;
    // A modifier key's own event is built with the state before it; Qt then
    // reports the state after it (Alt held after the press, none after the
    // release), as for real key strokes.
    PostKey(window, QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    PostKey(window, QEvent::KeyPress, key, Qt::AltModifier);
    PostKey(window, QEvent::KeyRelease, key, Qt::AltModifier);
    PostKey(window, QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
}

} // namespace platform::ui
