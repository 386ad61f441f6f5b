// TFocusColor: the non-visual component that tints the edit control holding
// the keyboard focus, so that a person sees at once where typing goes. The
// main window owns one; its preferences load sets the two colours and
// Active.
//
// While Active, every focus change of the application gives the control
// coloured last its own colours back and colours the new focus control
// when it is an edit-type control: a line edit, a spin box (date and time
// edits included), a text edit or a plain text edit. Combo boxes, editable
// ones included, are never coloured, and neither is anything else (buttons,
// check boxes, lists). A change of the active window restores the coloured
// control too, unless it still holds the focus. A focus that goes nowhere
// (the program loses the activation) leaves the control as it is, until
// the focus comes back.
//
// The control is held by a QPointer: one destroyed while it is coloured is
// never touched afterwards. Restoring it during its own destruction (Qt
// moves the focus away there) is skipped too, as the control is no longer
// an edit then. Errors while colouring or restoring are swallowed: the
// colours are a convenience that must never break the focus change.
//
// Colours are the program's colour integers: 0x00BBGGRR, or a system colour
// (0x80000000 + the system colour index, negative as int32_t), which takes
// the matching colour of the control's own palette.
//
// Qt's user-interface thread only; a QApplication must exist while the
// component does. One instance per process (it hooks application-wide
// signals).
#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <cstdint>

class QWindow;

namespace shell {

// The colour of the program's colour integer `value`, given the palette of
// the control it is for (system colours resolve through it).
QColor ProgramColorToQColor(int32_t value, const QPalette& palette);

// The control whose colours the component changes for a focus widget: the
// widget itself when it is an edit-type control, the spin box or text edit
// that owns it when it is one's inner line edit or viewport, and nullptr
// for anything else (combo boxes and their inner line edits included).
QWidget* FocusColorTarget(QWidget* focusWidget);

class TFocusColor : public QObject {
public:
    static constexpr int32_t kDefaultBackgroundColor = 0x00FFFF00; // aqua
    static constexpr int32_t kDefaultForegroundColor = 0;          // black

    // Inactive at first; the owner (may be nullptr) frees it.
    explicit TFocusColor(QObject* owner = nullptr);
    ~TFocusColor() override;
    TFocusColor(const TFocusColor&) = delete;
    TFocusColor& operator=(const TFocusColor&) = delete;

    bool Active() const noexcept { return active_; }
    // On: the next focus change colours. Off: the coloured control gets its
    // colours back at once and nothing is coloured any more.
    void SetActive(bool active);

    // Take effect with the next control coloured.
    int32_t BackgroundColor() const noexcept { return backgroundColor_; }
    void SetBackgroundColor(int32_t color) noexcept { backgroundColor_ = color; }
    int32_t ForegroundColor() const noexcept { return foregroundColor_; }
    void SetForegroundColor(int32_t color) noexcept { foregroundColor_ = color; }

    // The control coloured now (nullptr when none).
    QWidget* ColoredControl() const noexcept { return colored_.data(); }

protected:
    // A palette set on the coloured control by someone else (a box marked
    // or unmarked while it holds the focus) becomes its own colours, given
    // back when the focus leaves; the focus colours stay over it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ActiveControlChange(QWidget* now);
    void ActiveFormChange(QWindow* window);
    void Colorize(QWidget* widget);
    // Puts the focus colours over previousPalette_ on `target`.
    void PaintFocusColors(QWidget& target);
    void Restore();

    bool active_ = false;
    int32_t backgroundColor_ = kDefaultBackgroundColor;
    int32_t foregroundColor_ = kDefaultForegroundColor;
    QPointer<QWidget> colored_;
    // What the coloured control had before: its palette, and whether that
    // palette was its own or inherited from its parent.
    QPalette previousPalette_;
    bool hadOwnPalette_ = false;
    // The colours put on the coloured control, and whether the component
    // is setting its palette now (its own change is not someone else's).
    QColor coloredBase_;
    QColor coloredText_;
    bool settingPalette_ = false;
};

} // namespace shell
