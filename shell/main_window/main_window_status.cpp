// TqlMain's status services: the message pane, tray balloons, the return
// count, active-client and TIN-matching panes, the Caps Lock warning, the
// record-toolbar glyphs, and the one-second message timer with its
// deferred jobs (the once-per-run update check among them, which asks the
// server beside the window and handles the answer when it comes).
#include "shell/main_window/main_window.h"

#include "shell/forms_division_window.h"

#include "datamodel/form_registry.h"
#include "datamodel/program_values.h"
#include "platform/clock/clock.h"
#include "platform/launcher/launcher.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screen_profile.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"
#include "shell/about_window.h"
#include "shell/background_version_check.h"
#include "shell/tips.h"
#include "shell/version_check.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace shell {
namespace {



void StatusSetColors(QWidget& widget, const QColor& fill, const QColor& text) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, fill);
    palette.setColor(QPalette::WindowText, text);
    widget.setPalette(palette);
}

} // namespace

bool TqlMain::TimerRunning() const { return timer1_->isActive(); }

void TqlMain::StopMessageTimer() {
    timer1_->stop();
    pnTimerStatus_->SetImageIndex(kImageTimerOff);
}

void TqlMain::StartMessageTimer() {
    // A running timer keeps its interval; a stopped one starts a new one.
    if (!timer1_->isActive()) timer1_->start();
    pnTimerStatus_->SetImageIndex(kImageTimerOn);
}

void TqlMain::ShowStatusMessage(std::string_view text) {
    pnMessages_->setText(platform::ui::ToQString(text));
    // Painted now: the work that follows keeps the event loop busy. No
    // click or key is taken meanwhile, so none re-enters a handler.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TqlMain::ClearStatusMessage() {
    const QColor face = QApplication::palette().color(QPalette::Button);
    StatusSetColors(*pnMessages_, face, Qt::black);
    QFont font = pnMessages_->font();
    font.setBold(false);
    pnMessages_->setFont(font);
    pnMessages_->clear();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TqlMain::SetMessageColor(uint32_t color) {
    const QColor fill(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                      static_cast<int>((color >> 16) & 0xFF));
    const QPalette& palette = pnMessages_->palette();
    if (palette.color(QPalette::Window) != fill || palette.color(QPalette::WindowText) != QColor(Qt::white))
        StatusSetColors(*pnMessages_, fill, Qt::white);
}

bool TqlMain::HasTrayBalloons() const { return trayIcon_ != nullptr && QSystemTrayIcon::supportsMessages(); }

void TqlMain::HideBalloon() {
    lastBalloon_.Shown = false;
    // Qt hides a balloon by replacing it with an empty one.
    if (HasTrayBalloons()) trayIcon_->showMessage(QString(), QString(), QSystemTrayIcon::NoIcon, 1);
}

void TqlMain::ShowTrayMessage(std::string_view title, std::string_view text) {
    // The forms-ordering window is not part of the program yet, so a
    // balloon always lasts 30 seconds.
    const int32_t duration = 30;
    const bool both = !title.empty() && !text.empty();
    if (services_.screen.Primary().Width <= 800 && !both) pnMessages_->clear();
    if (both) {
        const std::string upper = platform::AnsiUpperCase(title) + "\n" + platform::AnsiUpperCase(text);
        BalloonKind kind = BalloonKind::Information;
        if (upper.find("ERROR") != std::string::npos) kind = BalloonKind::Error;
        else if (upper.find("WARNING") != std::string::npos) kind = BalloonKind::Warning;
        lastBalloon_ = {std::string(title), std::string(text), kind, duration, true};
    } else {
        lastBalloon_.Shown = false;
    }
    if (HasTrayBalloons()) {
        if (both) {
            const QSystemTrayIcon::MessageIcon icon = lastBalloon_.Kind == BalloonKind::Error ? QSystemTrayIcon::Critical
                                                      : lastBalloon_.Kind == BalloonKind::Warning
                                                          ? QSystemTrayIcon::Warning
                                                          : QSystemTrayIcon::Information;
            trayIcon_->showMessage(platform::ui::ToQString(title), platform::ui::ToQString(text), icon, duration * 1000);
        } else {
            HideBalloon();
        }
        return;
    }
    // Without balloons the message pane carries the text.
    if (both) ShowStatusMessage(text);
    else ClearStatusMessage();
}

void TqlMain::AnnounceLongOperation(std::string_view title, std::string_view text, int32_t threshold,
                                    int32_t count) {
    if (count >= threshold) {
        if (services_.screen.Primary().Width < 801) {
            HideBalloon();
            pnMessages_->setText(platform::ui::ToQString(title));
        } else {
            ShowTrayMessage(title, text);
        }
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TqlMain::ShowReturnCount(int32_t count) {
    if (count > 0) {
        pnReturnCount_->setText(QString::number(count) + (count > 1 ? QStringLiteral(" Returns") : QStringLiteral(" Return")));
        StatusSetColors(*pnReturnCount_, QApplication::palette().color(QPalette::ToolTipBase), Qt::black);
    } else {
        pnReturnCount_->clear();
        StatusSetColors(*pnReturnCount_, QApplication::palette().color(QPalette::Button), Qt::black);
    }
}

void TqlMain::ShowClientOnLine() {
    const std::string& id = program_.ActiveClientID;
    const std::string caption = id.empty() ? std::string("NO CLIENT") : id;
    pnClientOnLine_->setText(platform::ui::ToQString(caption));
    SetHint(*pnClientOnLine_, id.empty() ? std::string("NO CLIENT ACTIVE|No client on line")
                                         : "Active Client = " + id + "|Client on line: " + id);
    pnClientOnLine_->setFixedWidth(pnClientOnLine_->fontMetrics().horizontalAdvance(platform::ui::ToQString(caption + "XX")));
    // The "Open a Form" button serves while a client is active.
    if (QToolButton* forms = ToolButton("sbForms")) forms->setEnabled(!id.empty());
}

void TqlMain::ClearStatusPanes() {
    pnClientOnLine_->clear();
    pnMessages_->clear();
    pnReturnCount_->clear();
    StatusSetColors(*pnReturnCount_, QApplication::palette().color(QPalette::Button), Qt::black);
}

void TqlMain::ShowTINMatchingStatus(bool applies, std::string_view resultCode, int32_t bulkTinId) {
    if (!applies) {
        pnTINStatus_->SetImageIndex(kImageTinNotApplicable);
        SetHint(*pnTINStatus_, "TIN Matching does not apply|");
        pnTINStatus_->setEnabled(true);
        pnTINStatus_->show();
        return;
    }
    if (bulkTinId == -1) {
        pnTINStatus_->SetImageIndex(-1);
        SetHint(*pnTINStatus_, "");
        return;
    }
    const std::string code = platform::TrimStr(resultCode);
    std::string hint;
    if (code.empty() || code == "5") {
        pnTINStatus_->SetImageIndex(kImageTinReady);
        hint = "TIN is ready for testing against IRS records";
    } else {
        hint = "TIN Matching Result = " + code;
        if (code.size() == 1 && code[0] >= '0' && code[0] <= '8')
            hint += "~" + std::string(datamodel::TinMatchResults[static_cast<std::size_t>(code[0] - '0')]);
        pnTINStatus_->SetImageIndex(code == "0" ? kImageTinMatch : kImageTinNoMatch);
    }
    SetHint(*pnTINStatus_, hint + "|Bulk TIN Control # " + std::to_string(bulkTinId));
    pnTINStatus_->setEnabled(true);
    pnTINStatus_->show();
}

void TqlMain::WarnCapsLock() {
    if (!(environment_.CapsLockOn && environment_.CapsLockOn())) return;
    capsLockWarningShown_ = true;
    ShowTrayMessage("Caps Lock is ON", "Passwords are case sensitive");
}

void TqlMain::CapsLockTimerExpired() {
    const bool on = environment_.CapsLockOn && environment_.CapsLockOn();
    capsLock_->setEnabled(on);
    if (capsLockWarningShown_ && !on) {
        HideBalloon();
        capsLockWarningShown_ = false;
    }
}

void TqlMain::UpdateToolbarGlyphs() {
    if (QToolButton* button = ToolButton("sbDeleteRecipient")) {
        const int image = program_.PrefConfirmDeletes ? 3 : 49;
        button->setIcon(MenuImage(image));
        button->setProperty("imageIndex", image);
        button->setProperty("panelImage", image);
    }
    if (QToolButton* button = ToolButton("sbNewRecipient")) {
        const int image = program_.PrefAutoInsert ? 50 : 1;
        button->setIcon(MenuImage(image));
        button->setProperty("imageIndex", image);
        button->setProperty("panelImage", image);
    }
    // The open form window rebuilds the hints of its New and Delete buttons.
    if (QMdiSubWindow* active = mdiArea_->activeSubWindow()) {
        QWidget* form = active->widget() != nullptr ? active->widget() : active;
        QCoreApplication::postEvent(form, new QEvent(kFormHintsChangedEvent));
    }
}

void TqlMain::ShowTipAtStart() {
    if (environment_.ShowTipAtStart) {
        environment_.ShowTipAtStart();
        return;
    }
    TTips& tips = helpMenuCommands_->Tips();
    bool showAtStart = false;
    try {
        showAtStart = tips.ReadTipState();
    } catch (const std::exception&) {
        // An unreadable tip state shows no tip.
    }
    if (!showAtStart) return;
    StopMessageTimer();
    try {
        tips.Execute(this);
    } catch (...) {
        StartMessageTimer();
        throw;
    }
    StartMessageTimer();
}

void TqlMain::Timer1Timer() {
    // 1. The active client; the clock pane follows the wall clock.
    const platform::SystemTime now = services_.clock.LocalTime();
    char date[16];
    std::snprintf(date, sizeof date, "%02u/%02u/%04u", static_cast<unsigned>(now.Month) % 100,
                  static_cast<unsigned>(now.Day) % 100, static_cast<unsigned>(now.Year) % 10000);
    pnDateTime_->setText(platform::ui::ToQString(date));
    ShowClientOnLine();
    UpdateMenuCaptions();
    // 2. The update check, once per run.
    if (program_.PrefCheckForUpdates && !updateCheckDone_) RunUpdateCheck();
    // 3. No printer-offset window can ask for a flashing caption yet.
    // 4. The forms advertisement, once per run. The forms-ordering window
    //    is not part of the program yet; its showing is counted.
    if (aboutWindow_.Window() == nullptr && !formsWindowShown_) {
        formsWindowShown_ = true;
        if (program_.PrefFormsDivision) {
            StopMessageTimer();
            try {
                ++formsAdvertisementShows_;
                services_.dialogs.Beep(platform::ui::DialogBeep::Default);
                if (environment_.ShowFormsDivision) {
                    environment_.ShowFormsDivision();
                } else {
                    // Over the main window, which it belongs to: centred on it,
                    // in front of it and drawn with it.
                    TfmFormsDivision window(program_, services_, [this] { ClearStatusMessage(); }, this);
                    window.exec();
                }
                SaveSettings("Desktop");
            } catch (const std::exception&) {
                // Errors of the forms-ordering window are swallowed.
            }
            StartMessageTimer();
        }
    }
    // 5.
    if (!pnFormsDivision_->isEnabled()) pnFormsDivision_->setEnabled(true);
    // 6. Tip of the day, once per run.
    if (aboutWindow_.Window() == nullptr && !tipsShown_) {
        tipsShown_ = true;
        ShowTipAtStart();
    }
    // 7. A pending web address.
    if (!pendingUrl_.empty()) {
        const std::string url = std::move(pendingUrl_);
        pendingUrl_.clear();
        try {
            services_.launcher.OpenUrl(url);
        } catch (const std::exception&) {
            // The browser reports its own failures.
        }
    }
}

bool TqlMain::UpdateCheckRunning() const { return updateCheck_ != nullptr && updateCheck_->Running(); }

void TqlMain::RunUpdateCheck() {
    // One check at a time: the ticks while it is in flight do not count.
    if (UpdateCheckRunning()) return;
    timerTag_ += 1;
    if (timerTag_ > 20) timerTag_ = 0;
    if (timerTag_ < 20) return;

    StopMessageTimer();
    std::string local;
    try {
        local = LocalVersionText();
    } catch (const std::exception&) {
        local.clear();
    }
    // Without a version of its own the program asks nobody.
    if (local.empty()) {
        FinishUpdateCheck(local, {});
        return;
    }
    ShowStatusMessage("Checking for updates...");
    platform::http::HttpRequestOptions options;
    options.ConnectTimeoutSeconds = 10;
    // The request runs beside the window, which goes on taking clicks and
    // keys; the message timer stays off until the answer is handled.
    if (updateCheck_ == nullptr) updateCheck_ = new BackgroundVersionCheck(this); // owned by the window
    updateCheck_->Start(services_.http, VersionCheckUrl(), options,
                        [this, local](const BackgroundVersionCheck::Answer& answer) {
                            platform::ui::RunGuarded(services_.dialogs, [&] {
                                // No network or no server: silent, and not
                                // retried in this run.
                                FinishUpdateCheck(local, answer.Reached ? answer.Newest : std::string());
                            });
                        });
}

void TqlMain::FinishUpdateCheck(const std::string& local, std::string answer) {
    updateCheckDone_ = true;
    StartMessageTimer();
    ClearStatusMessage();

    if (answer.empty() || answer == "?") answer = local;
    if (answer != local) {
        try {
            services_.launcher.PlaySound(program_.ResourcesFolder + "/alert.wav");
        } catch (const std::exception&) {
            // No sound is no reason to stop.
        }
        const std::string title = "A new version (" + answer + ") is available!";
        ShowTrayMessage(title, "(see \"About Quillory\" on the 'Help' menu)");
        ShowStatusMessage(title);
    }
    SetBusyCursor(false);
}

} // namespace shell
