// TqlMain's hints that are built when the mouse enters a pane or button
// (through the window's ControlHints, on the hinted controls only),
// the long part of a control's hint shown on the message pane, the tray
// notice of the first minimising (gone again once the window is back), and
// the click on the "Order Forms" pane.
#include "shell/main_window/main_window.h"

#include "datamodel/program_values.h"
#include "platform/clock/clock.h"
#include "platform/datetime/date_time.h"
#include "platform/datetime/date_time_text.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/control_hints.h"
#include "shell/hint_text.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QWindowStateChangeEvent>

namespace shell {

void TqlMain::pnDateTimeMouseEnter() {
    const platform::SystemTime now = services_.clock.LocalTime();
    const platform::TDateTime today = platform::EncodeDate(now.Year, now.Month, now.Day);
    SetHint(*pnDateTime_, "|" + platform::FormatDateTime("dddddd", today));
}

void TqlMain::pnMessagesMouseEnter() {
    const std::string caption = platform::ui::FromQString(pnMessages_->text());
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
                                 program_.ActiveClientID + "\"|");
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

void TqlMain::WatchHints() {
    // One filter per control that carries a hint, and only there: the
    // builders below run once per entry of the mouse.
    controlHints_ = new ControlHints(program_, this); // owned by the window
    using When = ControlHints::BuildWhen;
    controlHints_->AddBuilder(*pnDateTime_, When::MouseEnters, [this] { pnDateTimeMouseEnter(); });
    controlHints_->AddBuilder(*pnMessages_, When::MouseEnters, [this] { pnMessagesMouseEnter(); });
    controlHints_->AddBuilder(*pnReturnCount_, When::MouseEnters, [this] { pnReturnCountMouseEnter(); });
    controlHints_->AddBuilder(*pnInformation_, When::MouseEnters, [this] { pnInformationMouseEnter(); });
    controlHints_->AddBuilder(*capsLock_, When::MouseEntersOrMoves, [this] { CapsLockMouseMove(); });
    controlHints_->AddBuilder(*numLock_, When::MouseEntersOrMoves, [this] { NumLockMouseMove(); });
    if (QToolButton* button = ToolButton("sbInformation"))
        controlHints_->AddBuilder(*button, When::MouseEnters, [this] { pnInformationMouseEnter(); });
    if (QToolButton* button = ToolButton("sbDueDates"))
        controlHints_->AddBuilder(*button, When::MouseEnters, [this] { sbDueDatesMouseEnter(); });
    if (QToolButton* button = ToolButton("sbIRSInformation"))
        controlHints_->AddBuilder(*button, When::MouseEnters, [this] { sbIRSInformationMouseEnter(); });
    if (QToolButton* button = ToolButton("sbExit"))
        controlHints_->AddBuilder(*button, When::MouseEntersOrMoves, [this] { sbExitMouseMove(); });
    // The controls whose hints are fixed or set by the status services,
    // and the menus that show their items' hints.
    for (QWidget* control : std::initializer_list<QWidget*>{pnClientOnLine_, pnTINStatus_, pnTimerStatus_,
                                                            pnQLInstalled_, pnSocialMedia_, pnFormsDivision_,
                                                            pnCurrentUser_, helpMenu_, moduleMenu_})
        controlHints_->Watch(*control);
    for (QToolButton* button : toolButtons_)
        if (!Hint(*button).empty()) controlHints_->Watch(*button);
    // The clicks on the "Order Forms" and the active-client panes.
    pnFormsDivision_->installEventFilter(this);
    pnClientOnLine_->installEventFilter(this);
}

bool TqlMain::eventFilter(QObject* watched, QEvent* event) {
    // A click on the "Order Forms" pane runs the Help menu's forms ordering
    // item.
    if (event->type() == QEvent::MouseButtonRelease && watched == pnFormsDivision_ && pnFormsDivision_->isEnabled() &&
        static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton && helpMenuCommands_ != nullptr) {
        if (QAction* item = helpMenuCommands_->Action("muMainHelpZelmFormsClick")) item->trigger();
        return true;
    }
    // A click on the active-client pane opens the forms pop-up, or client
    // management when no client is active.
    if (event->type() == QEvent::MouseButtonRelease && watched == pnClientOnLine_ &&
        static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton) {
        platform::ui::RunGuarded(services_.dialogs, [this] { pnClientOnLineClick(); });
        return true;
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
            pnMessages_->setText(program_.PrefHintsEnabled ? tip : QString());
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
