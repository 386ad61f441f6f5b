// The form's key preview over the application's event filter.
#include "platform/widgets/form_key_preview.h"

#include "platform/widgets/form_widget_routines.h"

#include <QApplication>
#include <QKeyEvent>

namespace platform::ui {

FormKeyPreview::FormKeyPreview(QWidget* form, std::function<bool()> enterIsTab, std::function<bool()> autoReturn)
    : form_(form), enterIsTab_(std::move(enterIsTab)), autoReturn_(std::move(autoReturn)) {
    QCoreApplication::instance()->installEventFilter(this);
}

FormKeyPreview::~FormKeyPreview() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool FormKeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !form_ || !watched->isWidgetType()) return false;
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
