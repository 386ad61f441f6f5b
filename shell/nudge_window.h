// TfmOffset, the nudge window ("Nudge"): a small white tool window, above
// the others, in which the user shifts computer-drawn forms by steps of
// 1/32 inch while the GDI print dialog is open. Two spinners (-16 to 16)
// set the horizontal and vertical nudge, which are the run's preference
// variables PrefOHOffset and PrefOVOffset; a pane beside each shows the
// nudge in inches, in red when it moves left or up, and blinks while it is
// not 0; a reset button beside each sets it back to 0. The nudge is
// remembered per form in the settings store (nudge_offsets.h): loaded when
// the form is named, saved when the window closes after a spinner moved.
//
// The GDI print dialog makes one each time it is shown, as its child (the
// owner), places it (Place) and names the form (SetFormName) before it
// shows it; the window deletes itself when closed (keep a QPointer to it).
// The print dialog may ask the main window to flash the window's caption;
// the window ends that request (the callback it was given) when the mouse
// moves over it or its controls, when it is moved other than by Place, and
// when it closes. A save that fails at close is shown through the dialog
// service; the window closes all the same.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class QCloseEvent;
class QEvent;
class QHideEvent;
class QLabel;
class QMouseEvent;
class QMoveEvent;
class QShowEvent;
class QSpinBox;
class QTimer;
class QToolButton;

namespace datamodel {
struct ProgramValues;
} // namespace datamodel

namespace platform::settings {
class SettingsStore;
} // namespace platform::settings

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace shell {

class TfmOffset : public QWidget {
public:
    static constexpr std::string_view kCaption = "Nudge";
    // The caption while the window is not the active window, and the start
    // of the captions while it is.
    static constexpr std::string_view kCaptionPrefix = "Nudge ";
    static constexpr std::string_view kComputerDrawnForms = "computer drawn forms";
    static constexpr std::string_view kEntireForm = "entire form";
    static constexpr std::string_view kHorizontalHint = "|Horizontal nudge";
    static constexpr std::string_view kVerticalHint = "|Vertical nudge";
    static constexpr std::string_view kResetHorizontalHint = "Reset horizontal nudge";
    static constexpr std::string_view kResetVerticalHint = "Reset vertical nudge";
    // Where a double click puts the window's left edge.
    static constexpr int kLeft = 25;
    // The half period of a pane's blinking.
    static constexpr int kBlinkIntervalMs = 500;

    // `store` keeps each form's nudge and `program` holds the nudge now;
    // `dialogs` shows an error of the save at close; `clearFlashRequest`
    // ends the main window's request to flash this window's caption (it
    // may be empty). `store`, `program` and `dialogs` must outlive the
    // window.
    TfmOffset(platform::settings::SettingsStore& store, datamodel::ProgramValues& program,
              platform::ui::Dialogs& dialogs, std::function<void()> clearFlashRequest, QWidget* owner);
    ~TfmOffset() override;
    TfmOffset(const TfmOffset&) = delete;
    TfmOffset& operator=(const TfmOffset&) = delete;

    // Keeps `formName` and loads its nudge into PrefOHOffset and
    // PrefOVOffset (LoadNudgeOffsets). A window already shown sets its
    // spinners from them as a showing does.
    void SetFormName(std::string_view formName);
    const std::string& FormName() const noexcept { return formName_; }

    // The nudge in inches: positive moves right and down, negative left
    // and up.
    float GetHorizontalNudge() const;
    float GetVerticalNudge() const;

    // A spinner moved since the window was shown.
    bool Changed() const noexcept { return changed_; }

    // Moves the window's frame to `topLeft` without ending a flash request
    // (the print dialog places the window this way).
    void Place(QPoint topLeft);

    // The blink timer's tick: the panes of a nudge that is not 0 turn
    // their text off or on again.
    void BlinkTimer();
    // Whether the blinking panes show their text now.
    bool BlinkLit() const noexcept { return blinkLit_; }

    // The pane text of a nudge of `steps`: its size in inches without the
    // sign, as the shortest decimal text, and " in" ("0.09375 in").
    static std::string NudgePaneText(int32_t steps);

    QSpinBox& HSpin() const noexcept { return *hSpin_; }
    QSpinBox& VSpin() const noexcept { return *vSpin_; }
    QLabel& HPane() const noexcept { return *hPane_; }
    QLabel& VPane() const noexcept { return *vPane_; }
    QLabel& HLabel() const noexcept { return *hLabel_; }
    QLabel& VLabel() const noexcept { return *vLabel_; }
    QToolButton& ResetHorizontal() const noexcept { return *resetH_; }
    QToolButton& ResetVertical() const noexcept { return *resetV_; }
    QTimer& Blinker() const noexcept { return *blinkTimer_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Axis : uint8_t { Horizontal, Vertical };

    void BuildControls();
    void ShowNudge();
    void SpinChanged(Axis axis, int value);
    void UpdatePane(Axis axis);
    void ClearFlashRequest();

    platform::settings::SettingsStore& store_;
    datamodel::ProgramValues& program_;
    platform::ui::Dialogs& dialogs_;
    std::function<void()> clearFlashRequest_;
    std::string formName_;
    bool changed_ = false;
    bool blinkLit_ = true;
    QPoint placedAt_{-1, -1};

    QSpinBox* hSpin_ = nullptr;
    QSpinBox* vSpin_ = nullptr;
    QLabel* hPane_ = nullptr;
    QLabel* vPane_ = nullptr;
    QLabel* hLabel_ = nullptr;
    QLabel* vLabel_ = nullptr;
    QToolButton* resetH_ = nullptr;
    QToolButton* resetV_ = nullptr;
    QTimer* blinkTimer_ = nullptr;
};

} // namespace shell
