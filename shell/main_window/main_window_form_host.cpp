// The main window's side of FormHost (formkit/window/form_host.h) that its other
// members do not already serve: the area of form windows, the forms pop-up,
// the record toolbar and the active form window's actions on it, the meter's
// position and the Help menu's pages the form windows open.
#include "shell/main_window/main_window.h"

#include "platform/widgets/qt_text.h"
#include "shell/help_menu.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QAction>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>

#include <string>
#include <utility>

namespace shell {

void TqlMain::OpenPostalServiceHome() { helpMenuCommands_->muMainHelpUSPSClick(); }

void TqlMain::OrderForms(std::string_view searchText) {
    helpMenuCommands_->SetFormsSearchText(std::string(searchText));
    helpMenuCommands_->muMainHelpZelmFormsClick();
}

int32_t TqlMain::MeterProgress() const { return meter_->value(); }

int32_t TqlMain::MeterTotal() const { return meter_->maximum(); }

QWidget* TqlMain::ActiveFormWindow() const {
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    return active != nullptr ? active->widget() : nullptr;
}

void TqlMain::ActivateFormWindow(QWidget& window) {
    for (QWidget* frame = window.parentWidget(); frame != nullptr; frame = frame->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) {
            mdiArea_->setActiveSubWindow(sub);
            return;
        }
    }
}

void TqlMain::CloseActiveFormWindow() {
    if (QMdiSubWindow* active = mdiArea_->activeSubWindow()) active->close();
}

QMetaObject::Connection TqlMain::WatchFormActivation(QObject& context,
                                                     std::function<void(QWidget* window)> activated) {
    return QObject::connect(mdiArea_, &QMdiArea::subWindowActivated, &context,
                            [activated = std::move(activated)](QMdiSubWindow* sub) {
                                activated(sub != nullptr ? sub->widget() : nullptr);
                            });
}

void TqlMain::PopupFormsMenu(const QPoint& globalPosition) { formsPopup_->popup(globalPosition); }

bool TqlMain::RecordToolbarEnabled() const { return toolPanel_->isEnabled(); }

void TqlMain::SetRecordToolbarEnabled(bool enabled) { toolPanel_->setEnabled(enabled); }

namespace {

// The panel's own caption and image of a record button, shown while no
// form window's action is on it.
constexpr const char* kPanelCaptionProperty = "panelCaption";
constexpr const char* kPanelImageProperty = "panelImage";
constexpr const char* kImageIndexProperty = "imageIndex";

// The button keeps the hint and image number of the action it shows, which
// the hover hint and the glyph refresh read from the button.
void MirrorAction(QToolButton& button, const QAction& action) {
    SetHint(button, Hint(action));
    button.setProperty(kImageIndexProperty, action.property(kImageIndexProperty));
}

} // namespace

void TqlMain::ShowFormActions(std::span<QAction* const> actions) {
    for (QAction* action : actions) {
        QToolButton* button = ToolButton(platform::ui::FromQString(action->objectName()));
        if (button == nullptr || button->defaultAction() == action) continue;
        if (QAction* shown = button->defaultAction()) {
            QObject::disconnect(shown, nullptr, button, nullptr);
            button->removeAction(shown);
        } else {
            button->setProperty(kPanelCaptionProperty, button->text());
            button->setProperty(kPanelImageProperty, button->property(kImageIndexProperty));
        }
        button->setDefaultAction(action);
        // An action's drop-down (Print Forms') opens on a click.
        if (action->menu<QMenu*>() != nullptr) button->setPopupMode(QToolButton::InstantPopup);
        MirrorAction(*button, *action);
        QObject::connect(action, &QAction::changed, button, [button, action] { MirrorAction(*button, *action); });
    }
}

void TqlMain::HideFormActions(std::span<QAction* const> actions) {
    for (QAction* action : actions) {
        QToolButton* button = ToolButton(platform::ui::FromQString(action->objectName()));
        if (button == nullptr || button->defaultAction() != action) continue;
        QObject::disconnect(action, nullptr, button, nullptr);
        button->removeAction(action);
        // The panel's own caption and glyph, no hint, and nothing to run.
        button->setText(button->property(kPanelCaptionProperty).toString());
        const int image = button->property(kPanelImageProperty).toInt();
        button->setIcon(MenuImage(image));
        button->setProperty(kImageIndexProperty, image);
        SetHint(*button, "");
        button->setEnabled(false);
    }
}

void TqlMain::HighlightDueDates(bool highlight, bool pointAt) {
    QToolButton* dueDates = ToolButton("sbDueDates");
    if (dueDates == nullptr) return;
    dueDates->setStyleSheet(highlight ? QStringLiteral("QToolButton { background-color: yellow; font-weight: bold; }")
                                      : QString());
    dueDates->setAutoRaise(!highlight);
    if (highlight && pointAt) QCursor::setPos(dueDates->mapToGlobal(dueDates->rect().center()));
}

} // namespace shell
