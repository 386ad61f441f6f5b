// The pieces the import option dialogs share (the roll-forward options,
// the rollup option, the FIRE and EFW2 import options, the text file's
// client filter): the services they are handed, the clickable file label,
// the blinking of a label, the help topics of their controls (F1) and
// centring on the screen.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include <QLabel>
#include <QObject>

#include <cstdint>
#include <functional>
#include <string_view>

class QEnterEvent;
class QEvent;
class QMouseEvent;
class QTimer;
class QWidget;

namespace datamodel {
class MainWindowServices;
} // namespace datamodel
namespace platform::ui {
class Dialogs;
class ScreenProbe;
struct Services;
} // namespace platform::ui
namespace shell {
class TqlMain;
} // namespace shell

namespace formkit {

// What an import option dialog works with, all borrowed: each must outlive
// the dialog.
struct ImportDialogServices {
    // The information boxes and the beep.
    platform::ui::Dialogs& Dialogs;
    // The primary screen the dialogs centre on.
    platform::ui::ScreenProbe& Screen;
    // The main window: the rollup option saves its "Import" preferences.
    datamodel::MainWindowServices& MainWindow;
    // The main window's help: the installation check ("Unable to load HTML
    // Help!"), then topic `topic` (TqlMain::ShowHelpContext). Empty: Help
    // does nothing.
    std::function<void(int32_t topic)> ShowHelp = {};
};

// The services over the program's desktop and main window (help through
// TqlMain::ShowHelpContext).
ImportDialogServices ImportDialogServicesOf(const platform::ui::Services& desktop, shell::TqlMain& main);

// A label that shows a file or folder: the pointing hand over it,
// underlined while the mouse is over it, and OnClick run when the left
// button is released over it (empty: nothing).
class LinkLabel final : public QLabel {
public:
    explicit LinkLabel(QWidget* parent = nullptr);
    std::function<void()> OnClick;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetUnderlined(bool underlined);
};

// Blinks a label: its text is lit (drawn in the label's colour) for one
// half period and dark (transparent) for the next. Owned by the label.
class LabelBlinker final : public QObject {
public:
    LabelBlinker(QLabel& label, int halfPeriodMs);
    // Starts lit; Stop leaves the text lit.
    void Start();
    void Stop();
    bool Running() const;
    // Whether the text shows now.
    bool Lit() const noexcept { return lit_; }
    // One half period: lit turns dark, dark turns lit.
    void Tick();
    QTimer& Timer() const noexcept { return *timer_; }

private:
    void Paint();

    QLabel& label_;
    QTimer* timer_ = nullptr;
    bool lit_ = true;
};

// The help topic of a control (0: none, its owner's topic counts).
void SetHelpContext(QWidget& widget, int32_t topic);
// The topic of `widget` or of the nearest owner that has one; 0 when none.
int32_t HelpContextOf(const QWidget* widget);

// Moves `window` so that its frame is centred on the primary screen.
void CentreOnScreen(QWidget& window, platform::ui::ScreenProbe& screen);

// The whole number a label shows (blanks around it allowed); `fallback`
// when it shows none.
int64_t LabelNumber(const QLabel& label, int64_t fallback);

} // namespace formkit
