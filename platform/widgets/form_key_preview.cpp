// The form's key preview over filters on the form's own widget tree.
#include "platform/widgets/form_key_preview.h"

#include "platform/widgets/form_widget_routines.h"

#include <QChildEvent>
#include <QKeyEvent>

namespace platform::ui {

FormKeyPreview::FormKeyPreview(QWidget* form, std::function<bool()> enterIsTab, std::function<bool()> autoReturn)
    : form_(form), enterIsTab_(std::move(enterIsTab)), autoReturn_(std::move(autoReturn)) {
    if (form_) Watch(*form_);
}

FormKeyPreview::~FormKeyPreview() {
    // Filters left on widgets that already went, or that left the form, are
    // dropped by Qt when this object goes.
    if (!form_) return;
    form_->removeEventFilter(this);
    for (QWidget* child : form_->findChildren<QWidget*>()) child->removeEventFilter(this);
}

void FormKeyPreview::Watch(QWidget& widget) {
    // Installing twice keeps one filter: Qt moves it to the front.
    widget.installEventFilter(this);
    for (QWidget* child : widget.findChildren<QWidget*>()) child->installEventFilter(this);
}

bool FormKeyPreview::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ChildAdded || type == QEvent::ChildPolished) {
        // A widget's own children are widgets; a child added while it is
        // still being made already says it is one.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child != nullptr && child->isWidgetType()) Watch(*static_cast<QWidget*>(child));
        return false;
    }
    if (type != QEvent::KeyPress || !form_ || !watched->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(watched);
    // A key press that a control ignored travels on to its parents; only
    // its first delivery, to the form's focused control, is previewed.
    if (target != form_->focusWidget() || (target != form_ && !form_->isAncestorOf(target))) return false;
    const QString text = static_cast<QKeyEvent*>(event)->text();
    if (text.isEmpty()) return false;
    QChar key = text.front();
    HandleFormKeyPress(form_, key, enterIsTab_(), autoReturn_());
    return key.isNull();
}

} // namespace platform::ui
