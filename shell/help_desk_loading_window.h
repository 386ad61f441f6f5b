// TfmHelpDeskLoading: the small "Connecting to remote server..." window
// that the main window's remote-support command shows while the
// remote-support program starts. It has no caption buttons, stays above
// the other windows and shows the application-start cursor. Once shown, a
// timer ticks each second; the window closes itself when the
// remote-support program's window has appeared (the creator's window
// probe answers true) or after more than 30 ticks, and deletes itself
// (WA_DeleteOnClose). Its destruction is told to the creator through
// OnDestroyed, so that the main window can forget it (or keep a QPointer).
//
// Made by the main window with the main window as owner and shown
// non-modally (show()). Qt's user-interface thread only; a QApplication
// must exist.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string_view>

class QCloseEvent;
class QLabel;
class QShowEvent;
class QTimer;

namespace shell {

class TfmHelpDeskLoading : public QDialog {
public:
    static constexpr std::string_view kCaption = "Connecting to remote server...";
    static constexpr std::string_view kPanelText = "A secure connection is now being created...";
    // The titles of the remote-support program's windows, as a window
    // probe looks for them.
    static constexpr std::string_view kHelpDeskSupportTitle = "Help Desk Support";
    static constexpr std::string_view kRemoteProgramTitle = "TeamViewer";
    // The timer's period and the number of ticks the window waits: it
    // closes at the tick that makes the count exceed kMaxTicks.
    static constexpr int kTickIntervalMs = 1000;
    static constexpr int32_t kMaxTicks = 30;

    // `windowProbe` answers whether a top-level window of the
    // remote-support program (titled kHelpDeskSupportTitle or
    // kRemoteProgramTitle) exists; empty: never. `onDestroyed` (may be
    // empty) is called once from the destructor.
    TfmHelpDeskLoading(std::function<bool()> windowProbe, std::function<void()> onDestroyed, QWidget* owner);
    ~TfmHelpDeskLoading() override;
    TfmHelpDeskLoading(const TfmHelpDeskLoading&) = delete;
    TfmHelpDeskLoading& operator=(const TfmHelpDeskLoading&) = delete;

    // One tick of the timer: counts it, then closes the window when the
    // count exceeds kMaxTicks or the window probe answers true. The timer
    // calls it; tests call it directly.
    void TimerTick();

    // The ticks counted since the window was made.
    int32_t Ticks() const noexcept { return ticks_; }

    QTimer& Timer() const noexcept { return *timer_; }
    QLabel& Panel() const noexcept { return *panel_; }

protected:
    // Starts the timer.
    void showEvent(QShowEvent* event) override;
    // Stops the timer.
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<bool()> windowProbe_;
    std::function<void()> onDestroyed_;
    int32_t ticks_ = 0;
    QTimer* timer_ = nullptr;
    QLabel* panel_ = nullptr;
};

} // namespace shell
