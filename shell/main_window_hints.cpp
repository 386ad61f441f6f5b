// TqlMain's hints that are built when the mouse enters a pane or button,
// the long part of a control's hint shown on the message pane, the tray
// notice of the first minimising (gone again once the window is back), and
// the click on the "Order Forms" pane.
#include "shell/main_window.h"

#include "datamodel/program_values.h"
#include "platform/clock/clock.h"
#include "platform/datetime/date_time.h"
#include "platform/datetime/date_time_text.h"
#include "shell/hint_text.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QWindowStateChangeEvent>

namespace shell {

void TqlMain::pnDateTimeMouseEnter() {
    const platform::SystemTime now = platform::CurrentClock().LocalTime();
    const platform::TDateTime today = platform::EncodeDate(now.Year, now.Month, now.Day);
    SetHint(*pnDateTime_, "|" + platform::FormatDateTime("dddddd", today));
}

void TqlMain::pnMessagesMouseEnter() {
    const std::string caption = pnMessages_->text().toStdString();
    SetHint(*pnMessages_, caption.empty() ? std::string("Message Panel:~Helpful hints and messages display here|")
                                          : caption + "|");
}

void TqlMain::pnReturnCountMouseEnter() {
    if (pnReturnCount_->text().isEmpty()) {
        SetHint(*pnReturnCount_, "");
        return;
    }
    const std::string form = ActiveFormName();
    SetHint(*pnReturnCount_, "Total " + (form.empty() ? std::string() : form + " ") + "returns recorded for client \"" +
                                 datamodel::Program.ActiveClientID + "\"|");
}

void TqlMain::pnInformationMouseEnter() {
    const std::string form = ActiveFormName();
    if (form.empty()) return;
    const std::string hint = form + " Instructions|IRS Instructions for Form " + form + " (Alt + F1)";
    SetHint(*pnInformation_, hint);
    if (QToolButton* button = ToolButton("sbInformation")) SetHint(*button, hint);
}

void TqlMain::sbDueDatesMouseEnter() {
    const std::string form = ActiveFormName();
    if (form.empty()) return;
    if (QToolButton* button = ToolButton("sbDueDates"))
        SetHint(*button, "Click for " + form + " Due Dates (Ctrl + Alt + F1)");
}

void TqlMain::sbIRSInformationMouseEnter() {
    const std::string form = ActiveFormName();
    if (form.empty()) return;
    if (QToolButton* button = ToolButton("sbIRSInformation"))
        SetHint(*button, "Recent developments related to Form " + form);
}

void TqlMain::CapsLockMouseMove() {
    const bool on = environment_.CapsLockOn && environment_.CapsLockOn();
    SetHint(*capsLock_, std::string("CAPS Lock is ") + (on ? "ON|" : "OFF|"));
}

void TqlMain::NumLockMouseMove() {
    const bool on = environment_.NumLockOn && environment_.NumLockOn();
    SetHint(*numLock_, std::string("NUM Lock is ") + (on ? "ON|" : "OFF|"));
}

namespace {
constexpr std::string_view kRestoreHint = "To restore Quillory, click the flag icon below.";
} // namespace

void TqlMain::TrayIconMinimizeApp() {
    if (trayHintShown_) return;
    trayHintShown_ = true;
    ShowTrayMessage(ApplicationTitle(), kRestoreHint);
}

bool TqlMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A click on the "Order Forms" pane runs the Help menu's forms ordering
    // item.
    if (type == QEvent::MouseButtonRelease && watched == pnFormsDivision_ && pnFormsDivision_->isEnabled() &&
        static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton && helpMenuCommands_ != nullptr) {
        if (QAction* item = helpMenuCommands_->Action("muMainHelpZelmFormsClick")) item->trigger();
        return true;
    }
    // Balloon hints show only while the preference allows them and over an
    // enabled control.
    if (type == QEvent::ToolTip) {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (!datamodel::Program.PrefHintsEnabled || (widget != nullptr && !widget->isEnabled())) {
            QToolTip::hideText();
            return true;
        }
        if (widget == nullptr || widget->toolTip().isEmpty()) return false;
        // The balloon at the preferred corner of the control, for the
        // preferred time. A corner beyond the last one is the last one,
        // also in the preference itself.
        uint8_t& corner = datamodel::Program.PrefHintCorner;
        if (corner > 3) corner = 3;
        const QRect control(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        SetHintDelays(datamodel::Program.PrefHintShowDelay, datamodel::Program.PrefHintHideDelay);
        QToolTip::showText(HintBalloonPosition(control, corner), widget->toolTip(), const_cast<QWidget*>(widget),
                           QRect(), HintHideDelayMs());
        return true;
    }
    if (type == QEvent::Enter || type == QEvent::MouseMove) {
        if (watched == pnDateTime_ && type == QEvent::Enter) pnDateTimeMouseEnter();
        else if (watched == pnMessages_ && type == QEvent::Enter) pnMessagesMouseEnter();
        else if (watched == pnReturnCount_ && type == QEvent::Enter) pnReturnCountMouseEnter();
        else if ((watched == pnInformation_ || watched == ToolButton("sbInformation")) && type == QEvent::Enter)
            pnInformationMouseEnter();
        else if (watched == ToolButton("sbDueDates") && type == QEvent::Enter) sbDueDatesMouseEnter();
        else if (watched == ToolButton("sbIRSInformation") && type == QEvent::Enter) sbIRSInformationMouseEnter();
        else if (watched == capsLock_) CapsLockMouseMove();
        else if (watched == numLock_) NumLockMouseMove();
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TqlMain::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // Leaving a control sends an empty tip: the pane keeps its message.
        if (!tip.isEmpty()) {
            const QColor face = QApplication::palette().color(QPalette::Button);
            QPalette palette = pnMessages_->palette();
            palette.setColor(QPalette::Window, face);
            palette.setColor(QPalette::WindowText, Qt::black);
            pnMessages_->setPalette(palette);
            pnMessages_->setText(datamodel::Program.PrefHintsEnabled ? tip : QString());
        }
        return true;
    }
    return QMainWindow::event(event);
}

void TqlMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    if (windowState() & Qt::WindowMinimized) {
        TrayIconMinimizeApp();
        return;
    }
    // Back from minimised (the tray icon, a later start): the hint on how
    // to restore the window has served and goes, unless another message
    // replaced it meanwhile.
    const auto* change = static_cast<const QWindowStateChangeEvent*>(event);
    if ((change->oldState() & Qt::WindowMinimized) && lastBalloon_.Shown && lastBalloon_.Text == kRestoreHint)
        ShowTrayMessage("", "");
}

} // namespace shell
