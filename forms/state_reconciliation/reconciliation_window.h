// ReconciliationWindow: the one window that every state's reconciliation
// window is, driven by a constant of the state's texts and names
// (ReconciliationWindowText). It owns what the states do alike: the
// dialog border and caption, the row of three identity boxes (year, FEIN
// and the state's account) whose typed edits it keeps, the OK / Cancel row,
// Enter moving to the next box, a key typed in an edit parking the mouse
// pointer at its end, and the tray message put at each showing and cleared
// by every way out (OK, Cancel, Escape, the close box). A state's window
// derives from it, adds its own boxes between the identity row and the
// buttons and writes its rules: what its boxes compute and how each showing
// starts afresh (Restart).
//
// Qt's user-interface thread only; `mainWindow` must outlive the window.
#pragma once

#include "forms/state_reconciliation/reconciliation_window_parts.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The Qt classes and the main window's services come declared with the
// parts.
class QShowEvent;

namespace formkit {

// One identity box: its label and its object name.
struct ReconciliationHeaderField {
    std::string_view caption;
    std::string_view name;
};

// What one state's window says and what its controls are named.
struct ReconciliationWindowText {
    std::string_view objectName;
    std::string_view caption;
    std::string_view trayTitle;
    std::string_view trayText;
    // Year, FEIN and the state's account, in that order.
    std::array<ReconciliationHeaderField, 3> header;
    std::string_view cancelName;
};

class ReconciliationWindow : public QDialog {
public:
    // The identity boxes, in their order on the row.
    enum HeaderField : int { kYearField = 0, kEinField = 1, kAccountField = 2 };

    ~ReconciliationWindow() override;
    ReconciliationWindow(const ReconciliationWindow&) = delete;
    ReconciliationWindow& operator=(const ReconciliationWindow&) = delete;

    QPushButton& OkButton() const noexcept { return *ok_; }
    QPushButton& CancelButton() const noexcept { return *cancel_; }

    // Clears the tray message and closes with `result`.
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    // Names and captions the window after `text` (which must outlive it) and
    // makes its layout with the identity row.
    ReconciliationWindow(const ReconciliationWindowText& text, datamodel::MainWindowServices& mainWindow,
                         QWidget* parent);

    // The layout the state's window adds its groups to.
    QVBoxLayout* Layout() const noexcept { return layout_; }
    // The identity box `field` and what it holds (as set or typed).
    QLineEdit* HeaderBox(HeaderField field) const noexcept { return headerBoxes_[field]; }
    const std::string& HeaderValue(HeaderField field) const noexcept { return headerValues_[field]; }
    // Stores `value` as what the box `field` holds and shows it.
    void SetHeaderValue(HeaderField field, std::string_view value);

    // Ends the building: adds OK and Cancel to the end of `row` and the row
    // to the layout (OK runs `onOk`, or accepts when it is empty), then
    // makes Enter move on and the edits park the mouse. Called once, after
    // the state's boxes are made.
    void FinishControls(QHBoxLayout* row, std::function<void()> onOk = {});

    // Shows the window modally; true for OK, false for Cancel, Escape and the
    // close box.
    bool RunModal();

    // What a showing starts with: the state's boxes afresh and the focus.
    virtual void Restart() = 0;
    void showEvent(QShowEvent* event) override;

private:
    const ReconciliationWindowText& text_;
    datamodel::MainWindowServices& mainWindow_;
    QVBoxLayout* layout_ = nullptr;
    std::array<std::string, 3> headerValues_;
    std::array<QLineEdit*, 3> headerBoxes_{};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::unique_ptr<platform::ui::FormKeyPreview> keyPreview_;
};

} // namespace formkit
