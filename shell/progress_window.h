// TqlProgress: the progress window of a long run on the user-interface
// thread (the form windows' Verify command and whoever follows its order):
// a caption, a description line, "Working", a bar of TotalParts /
// PartsComplete, and a finished state with an OK button whose caption
// blinks to caption + " (Complete)".
//
// The window only shows what its caller sets; every change of the bar lets
// the message loop run once so that it repaints while the caller works.
// While AllowClose is false nothing closes it: not Escape, not the window
// system's close request (Alt+F4); the OK button of the finished state sets
// it and closes.
//
// Ownership: the caller owns the window for one run (a std::unique_ptr
// made when the run begins). Closing only hides it; the caller destroys it
// when its run ends, also when the run fails (the unique_ptr does), so no
// window outlives its run and nothing refers to it process-wide.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <string_view>

class QCloseEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QShowEvent;
class QTimer;

namespace shell {

class TqlProgress : public QDialog {
public:
    static constexpr std::string_view kCompleteSuffix = " (Complete)";
    static constexpr std::string_view kWorkingText = "Working";
    static constexpr int kBlinkIntervalMs = 1000;

    // Hidden, working state: empty caption, "Description", "Working", an
    // empty bar, OK hidden, AllowClose false.
    explicit TqlProgress(QWidget* parent = nullptr);
    ~TqlProgress() override;
    TqlProgress(const TqlProgress&) = delete;
    TqlProgress& operator=(const TqlProgress&) = delete;

    // The window's caption (Windows-1252).
    void SetCaption(std::string_view caption);
    std::string Caption() const;
    // The description line (Windows-1252).
    void SetDescription(std::string_view text);

    // The bar: TotalParts parts, PartsComplete of them done. Each change
    // lets the message loop run once. A bar of 0 parts stays empty; a
    // count beyond the total shows a full bar.
    void SetTotalParts(int32_t total);
    int32_t TotalParts() const noexcept { return totalParts_; }
    void SetPartsComplete(int32_t done);
    int32_t PartsComplete() const noexcept { return partsComplete_; }

    // Whether a close request (Escape, Alt+F4, close()) closes the window.
    void SetAllowClose(bool allow) noexcept { allowClose_ = allow; }
    bool AllowClose() const noexcept { return allowClose_; }

    // The finished state: BlinkText := caption + " (Complete)", "Working"
    // cleared, OK shown with the focus, the blink timer started, the bar
    // filled, and the window hidden so that the caller can show it modally
    // (exec) until the user presses OK.
    void MarkComplete();
    const std::string& BlinkText() const noexcept { return blinkText_; }

    // One tick of the blink timer: an empty caption becomes BlinkText, any
    // other becomes empty; the timer runs on only while the caption is
    // empty. (The timer calls it every kBlinkIntervalMs; tests call it.)
    void Timer1Timer();

    QLabel* Description() const noexcept { return description_; }
    QLabel* Label1() const noexcept { return label1_; }
    QProgressBar* ProgressBar() const noexcept { return progressBar_; }
    QPushButton* bOK() const noexcept { return ok_; }
    QTimer* Timer1() const noexcept { return timer1_; }

    // A close request: refused while AllowClose is false.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Shows totalParts_ / partsComplete_ on the bar and lets the message
    // loop run once.
    void ShowParts();

    QLabel* description_ = nullptr;
    QLabel* label1_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QPushButton* ok_ = nullptr;
    QTimer* timer1_ = nullptr;
    int32_t totalParts_ = 0;
    int32_t partsComplete_ = 0;
    bool allowClose_ = false;
    std::string blinkText_;
};

} // namespace shell
