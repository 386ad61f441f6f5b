// The pieces the import option dialogs share (the roll-forward options,
// the rollup option, the FIRE and EFW2 import options, the text file's
// client filter): the services they are handed, their common frame
// (ImportOptionDialog: caption, OK/Cancel/Help buttons, Help and F1, the
// showing, ShowModal), the clickable file label, the blinking of a label,
// the help topics of their controls and centring on the screen.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "formkit/window/form_host.h"
#include "platform/ui/dialogs.h"

#include <QDialog>
#include <QLabel>
#include <QObject>

#include <cstdint>
#include <functional>
#include <string_view>

class QEnterEvent;
class QEvent;
class QHBoxLayout;
class QKeyEvent;
class QMouseEvent;
class QPushButton;
class QShowEvent;
class QTimer;
class QVBoxLayout;
class QWidget;

namespace datamodel {
class MainWindowServices;
} // namespace datamodel
namespace platform::ui {
class ScreenProbe;
struct Services;
} // namespace platform::ui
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
ImportDialogServices ImportDialogServicesOf(const platform::ui::Services& desktop, FormHost& main);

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

// A plain-text label named `name` in `owner`, showing `caption`.
QLabel* MakePlainLabel(QWidget& owner, const char* name, std::string_view caption);

// Shows `path` in `label`, shortened in the middle to `chars` average
// characters of the label's font.
void ShowElidedPath(QLabel& label, std::string_view path, int chars);

// The buttons of an import option dialog: OK (or Begin) with an optional
// picture, Cancel, and Help unless the dialog has none.
struct ImportDialogButtons {
    std::string_view OkCaption = "OK";
    // The main window's pictures of the OK and Help buttons; < 0: none.
    int OkImage = -1;
    bool Help = true;
    int HelpImage = -1;
};

// The frame of an import option dialog: a fixed-size modal dialog with its
// object name, caption and help topic; OK ends it with DialogResult::Ok,
// Cancel with DialogResult::Cancel; Help and F1 (only with a Help button)
// show the focused control's topic, else the dialog's. Each showing (not a
// spontaneous one) raises and activates it, then runs FormShow.
class ImportOptionDialog : public QDialog {
public:
    // Shows the dialog modally: DialogResult::Ok for OK (Begin), Cancel for
    // anything else.
    platform::ui::DialogResult ShowModal();
    // Help (and F1): the focused control's topic, else the dialog's.
    void HelpClick();

    QPushButton& OkButton() const noexcept { return *OKBtn_; }
    QPushButton& CancelButton() const noexcept { return *CancelBtn_; }
    // Only a dialog with Help has it (a dialog without hides this).
    QPushButton& HelpButton() const noexcept { return *bHelp_; }

    // Every way out stops the blinker given to StopOnClose.
    void done(int result) override;

protected:
    ImportOptionDialog(ImportDialogServices services, std::string_view objectName, std::string_view caption,
                       int32_t helpContext, QWidget* parent);

    const ImportDialogServices& Services() const noexcept { return services_; }

    // Makes the buttons (owned by the dialog) as `buttons` says; the dialog
    // calls it where they come in its tab order.
    void MakeButtons(const ImportDialogButtons& buttons);
    // The buttons side by side at the right (a row below the controls), or
    // one above the other at the top (a column beside them); the caller's
    // layout takes the one it adds.
    QHBoxLayout* ButtonRow() const;
    QVBoxLayout* ButtonColumn() const;

    // A file label named `name` in `owner`, at least `minChars` average
    // characters wide (0: as its text); a click runs `click`, an error of
    // it shown in the error box.
    LinkLabel* MakeFileLabel(QWidget& owner, const char* name, int minChars, std::function<void()> click);
    // `text` in full in an information box titled `caption`.
    void ShowInFull(std::string_view text, std::string_view caption) const;
    // Centres the dialog on the primary screen and beeps.
    void CentreAndBeep();
    // A blinker (owned by one of the dialog's labels) that closing stops.
    void StopOnClose(LabelBlinker& blinker) noexcept { closingStops_ = &blinker; }

    // The dialog's own part of each showing, after raising it.
    virtual void FormShow() {}

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    QPushButton* OKBtn_ = nullptr;
    QPushButton* CancelBtn_ = nullptr;
    QPushButton* bHelp_ = nullptr;

private:
    ImportDialogServices services_;
    LabelBlinker* closingStops_ = nullptr;
};

// The whole number a label shows (blanks around it allowed); `fallback`
// when it shows none.
int64_t LabelNumber(const QLabel& label, int64_t fallback);

} // namespace formkit
