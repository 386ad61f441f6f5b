// Focus, key, auto-select and mouse routines over Qt widgets.
#include "platform/widgets/form_widget_routines.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QHeaderView>
#include <QMetaObject>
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

// Applies the "autoSelect" property when an edit is entered from the
// keyboard. The selection is set after the edit's own focus handling,
// which selects all on Tab by itself.
class AutoSelectFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn) return false;
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit || !EnteredByMove(static_cast<QFocusEvent*>(event)->reason())) return false;
        QVariant autoSelect = edit->property(kAutoSelectProperty);
        if (!autoSelect.isValid()) return false;
        bool selectAll = autoSelect.toBool();
        QMetaObject::invokeMethod(
            edit,
            [edit, selectAll]() {
                if (selectAll) edit->selectAll();
                else edit->deselect();
            },
            Qt::QueuedConnection);
        return false;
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
    // that takes Tab focus itself, is enabled and shown, and lies in the form.
    for (QWidget* next = current->nextInFocusChain(); next && next != current; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !next->focusProxy() &&
            next->isVisibleTo(form) && next->isEnabled() && form->isAncestorOf(next)) {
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
