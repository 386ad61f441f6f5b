// The record information dialogs' sunken text pane.
#include "formkit/window/status_pane.h"

#include "shell/hint_text.h"

#include <QFrame>

namespace formkit {

QLabel* MakeStatusPane(QWidget* parent, const QString& objectName, std::string_view hint) {
    // Owned by `parent`.
    auto* pane = new QLabel(parent);
    pane->setObjectName(objectName);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setMinimumWidth(kStatusPaneMinimumWidth);
    pane->setTextFormat(Qt::PlainText);
    pane->setMargin(2);
    if (!hint.empty()) shell::SetHint(*pane, hint);
    return pane;
}

} // namespace formkit
