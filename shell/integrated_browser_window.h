// TqlBrowser: the integrated browser's window ("Quillory's Integrated
// Browser"), a stay-on-top window around a browser control in which the
// user works on the IRS FIRE site (or SSA BSO). The control fills the
// window; the bottom panel holds the transmittal path, the copy and print
// buttons, the progress meter, "Next", "Prev", "Refresh", "Close",
// "Fill-in", "Help" and the 1042-S TCC check box. What the window does
// with the pages is IntegratedBrowser's (integrated_browser.h); the window
// forwards the control's events to it and stores the captured values when
// it closes.
//
// The window frees itself when closed (it is made with new, parented to
// the main window, and the main window keeps a QPointer to it). Every 5
// seconds it checks the control: a control that lost its native window
// closes the window. Qt's user-interface thread only.
#pragma once

#include "platform/browser/web_page.h"
#include "shell/integrated_browser.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class QCheckBox;
class QCloseEvent;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QShowEvent;
class QTimer;
class QToolButton;

namespace platform::ui {
class ScreenProbe;
}

namespace shell {

// The window's caption until a page title arrives.
inline constexpr std::string_view kIntegratedBrowserCaption = "Quillory's Integrated Browser";
// Help topic of the "Help" button.
inline constexpr int32_t kIntegratedBrowserHelpTopic = 3360;

class TqlBrowser : public QWidget {
public:
    // The window over `view` (which must not be null); the logic is made
    // over `context`. `screen` places the window; it must outlive it.
    TqlBrowser(IntegratedBrowserContext context, platform::ui::ScreenProbe& screen,
               std::unique_ptr<platform::browser::WebView> view, QWidget* parent = nullptr);
    ~TqlBrowser() override;
    TqlBrowser(const TqlBrowser&) = delete;
    TqlBrowser& operator=(const TqlBrowser&) = delete;

    // ---- Set by the caller between creation and show.
    void SetStartAddress(std::string_view address) { logic_->SetStartAddress(address); }
    // Keeps the path; the status pane shows it followed by two blanks.
    void SetTransmittalPath(std::string_view path);
    void SetFireMode(bool on);
    void SetFireTestMode(bool on);
    void SetBsoMode(bool on);

    // ---- Event handlers (public so that tests can reach the ones a
    // person cannot trigger, such as the timer).
    void bNextClick();
    void bPrevClick();
    void bRefreshClick();
    void bFillClick();
    void bHelpClick();
    void sbCopyClick();
    void sbPrintClick();
    // The 5-second check of the control.
    void Timer1Timer();
    // Whether the window may close: asks first while the control is busy.
    bool FormCloseQuery();
    // Stores the captured values until no mode is left on; a failure is
    // shown through the dialog service and ends there.
    void StoreCapturedValues();

    // ---- State and widgets, by the names the program uses.
    IntegratedBrowser& Logic() noexcept { return *logic_; }
    platform::browser::WebView& WebBrowser1() noexcept { return *view_; }
    QLabel& PathToTransmittal() const noexcept { return *pathToTransmittal_; }
    QToolButton& SbCopy() const noexcept { return *sbCopy_; }
    QToolButton& SbPrint() const noexcept { return *sbPrint_; }
    QProgressBar& ProgressBar1() const noexcept { return *progressBar1_; }
    QPushButton& BNext() const noexcept { return *bNext_; }
    QPushButton& BPrev() const noexcept { return *bPrev_; }
    QPushButton& BRefresh() const noexcept { return *bRefresh_; }
    QPushButton& BClose() const noexcept { return *bClose_; }
    QPushButton& BFill() const noexcept { return *bFill_; }
    QPushButton& BHelp() const noexcept { return *bHelp_; }
    QCheckBox& ChTCC42() const noexcept { return *chTCC42_; }
    QTimer& Timer1() const noexcept { return *timer1_; }
    QFrame& BottomPanel() const noexcept { return *bottomPanel_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate(platform::ui::ScreenProbe& screen);
    void FormShow();
    void ConnectView();
    void ApplyModes();
    void TitleChanged(std::string_view title);
    void ProgressChanged(int64_t progress, int64_t maximum);
    bool NewWindowRequested();
    // Runs `handler`; an error is shown through the dialog service.
    template <class Handler>
    void Guarded(Handler&& handler);

    IntegratedBrowserContext context_;
    std::unique_ptr<platform::browser::WebView> view_;
    std::unique_ptr<IntegratedBrowser> logic_;
    bool shown_ = false;

    QWidget* browserArea_ = nullptr;
    QFrame* bottomPanel_ = nullptr;
    QLabel* pathToTransmittal_ = nullptr;
    QToolButton* sbCopy_ = nullptr;
    QToolButton* sbPrint_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
    QPushButton* bNext_ = nullptr;
    QPushButton* bPrev_ = nullptr;
    QPushButton* bRefresh_ = nullptr;
    QPushButton* bClose_ = nullptr;
    QPushButton* bFill_ = nullptr;
    QPushButton* bHelp_ = nullptr;
    QCheckBox* chTCC42_ = nullptr;
    QTimer* timer1_ = nullptr;
};

} // namespace shell
