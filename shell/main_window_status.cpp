// TqlMain's status services: the message pane, tray balloons, the return
// count, active-client and TIN-matching panes, the Caps Lock warning, the
// record-toolbar glyphs, and the one-second message timer with its
// deferred jobs (the once-per-run update check among them).
#include "shell/main_window.h"

#include "datamodel/form_registry.h"
#include "datamodel/program_values.h"
#include "platform/clock/clock.h"
#include "platform/launcher/launcher.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screen_profile.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"
#include "shell/about_window.h"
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
#include <cctype>
#include <cstdio>
#include <exception>

namespace shell {
namespace {

using datamodel::Program;

std::string StatusUpper(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

std::string StatusTrimmed(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
    return std::string(text.substr(first, last - first));
}

void StatusSetColors(QWidget& widget, const QColor& fill, const QColor& text) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, fill);
    palette.setColor(QPalette::WindowText, text);
    widget.setPalette(palette);
}

QString StatusQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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
    pnMessages_->setText(StatusQString(text));
    QCoreApplication::processEvents();
}

void TqlMain::ClearStatusMessage() {
    const QColor face = QApplication::palette().color(QPalette::Button);
    StatusSetColors(*pnMessages_, face, Qt::black);
    QFont font = pnMessages_->font();
    font.setBold(false);
    pnMessages_->setFont(font);
    pnMessages_->clear();
    QCoreApplication::processEvents();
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
    if (platform::ui::CurrentScreenProfile().Width <= 800 && !both) pnMessages_->clear();
    if (both) {
        const std::string upper = StatusUpper(title) + "\n" + StatusUpper(text);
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
            trayIcon_->showMessage(StatusQString(title), StatusQString(text), icon, duration * 1000);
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
        if (platform::ui::CurrentScreenProfile().Width < 801) {
            HideBalloon();
            pnMessages_->setText(StatusQString(title));
        } else {
            ShowTrayMessage(title, text);
        }
    }
    QCoreApplication::processEvents();
}

void TqlMain::ShowReturnCount(int32_t count) {
    if (count > 0) {
        pnReturnCount_->setText(QString::number(count) + (count > 1 ? " Returns" : " Return"));
        StatusSetColors(*pnReturnCount_, QApplication::palette().color(QPalette::ToolTipBase), Qt::black);
    } else {
        pnReturnCount_->clear();
        StatusSetColors(*pnReturnCount_, QApplication::palette().color(QPalette::Button), Qt::black);
    }
}

void TqlMain::ShowClientOnLine() {
    const std::string& id = Program.ActiveClientID;
    const std::string caption = id.empty() ? std::string("NO CLIENT") : id;
    pnClientOnLine_->setText(QString::fromStdString(caption));
    SetHint(*pnClientOnLine_, id.empty() ? std::string("NO CLIENT ACTIVE|No client on line")
                                         : "Active Client = " + id + "|Client on line: " + id);
    pnClientOnLine_->setFixedWidth(pnClientOnLine_->fontMetrics().horizontalAdvance(QString::fromStdString(caption + "XX")));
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
    const std::string code = StatusTrimmed(resultCode);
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
        const int image = Program.PrefConfirmDeletes ? 3 : 49;
        button->setIcon(MenuImage(image));
        button->setProperty("imageIndex", image);
    }
    if (QToolButton* button = ToolButton("sbNewRecipient")) {
        const int image = Program.PrefAutoInsert ? 50 : 1;
        button->setIcon(MenuImage(image));
        button->setProperty("imageIndex", image);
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
    const platform::SystemTime now = platform::CurrentClock().LocalTime();
    char date[16];
    std::snprintf(date, sizeof date, "%02u/%02u/%04u", static_cast<unsigned>(now.Month) % 100,
                  static_cast<unsigned>(now.Day) % 100, static_cast<unsigned>(now.Year) % 10000);
    pnDateTime_->setText(date);
    ShowClientOnLine();
    // 2. The update check, once per run.
    if (Program.PrefCheckForUpdates && !updateCheckDone_) RunUpdateCheck();
    // 3. No printer-offset window can ask for a flashing caption yet.
    // 4. The forms advertisement, once per run. The forms-ordering window
    //    is not part of the program yet; its showing is counted.
    if (qlAbout() == nullptr && !formsWindowShown_) {
        formsWindowShown_ = true;
        if (Program.PrefFormsDivision) {
            StopMessageTimer();
            try {
                ++formsAdvertisementShows_;
                platform::ui::CurrentDialogs().Beep(platform::ui::DialogBeep::Default);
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
    if (qlAbout() == nullptr && !tipsShown_) {
        tipsShown_ = true;
        ShowTipAtStart();
    }
    // 7. A pending web address.
    if (!pendingUrl_.empty()) {
        const std::string url = std::move(pendingUrl_);
        pendingUrl_.clear();
        try {
            platform::launcher::CurrentLauncher().OpenUrl(url);
        } catch (const std::exception&) {
            // The browser reports its own failures.
        }
    }
}

void TqlMain::RunUpdateCheck() {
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
    if (local.empty()) {
        updateCheckDone_ = true;
        StartMessageTimer();
    }
    std::string answer;
    if (!TimerRunning()) {
        try {
            ShowStatusMessage("Checking for updates...");
            platform::http::HttpRequestOptions options;
            options.ConnectTimeoutSeconds = 10;
            answer = FetchNewestVersion(options);
            StartMessageTimer();
            QCoreApplication::processEvents();
        } catch (const std::exception&) {
            // No network or no server: silent, and not retried in this run.
            updateCheckDone_ = true;
            StartMessageTimer();
        }
    }
    updateCheckDone_ = true;
    StartMessageTimer();
    ClearStatusMessage();

    if (local.empty()) answer.clear();
    if (answer.empty() || answer == "?") answer = local;
    if (answer != local) {
        try {
            platform::launcher::CurrentLauncher().PlaySound(Program.ResourcesFolder + "/alert.wav");
        } catch (const std::exception&) {
            // No sound is no reason to stop.
        }
        const std::string title = "A new version (" + answer + ") is available!";
        ShowTrayMessage(title, "(see \"About Quillory\" on the 'Help' menu)");
        ShowStatusMessage(title);
    }
    SetBusyCursor(false);
    QCoreApplication::processEvents();
}

} // namespace shell
