// The parts every state reconciliation window builds alike: the window's
// border, the row of three labelled identity boxes, the amount boxes and
// their form, the OK/Cancel row, Enter moving on with the mouse parked at
// the end of the edit typed in, and the tray message put while the window
// shows. ReconciliationWindow (reconciliation_window.h) puts the window's
// frame together from them; the states' windows make their boxes with the
// box makers. Qt's user-interface thread only.
#pragma once

#include "platform/base/currency.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

class QEvent;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace datamodel {
class MainWindowServices;
} // namespace datamodel
namespace platform::ui {
class FormKeyPreview;
} // namespace platform::ui

namespace formkit {

class NumericEdit;

// The display formats of the amount and count boxes, and the most each
// takes: 999,999,999.99 and 999,999.
inline constexpr std::string_view kReconciliationAmountFormat = ",0.00;(,0.00)";
inline constexpr std::string_view kReconciliationCountFormat = ",0;(,0)";
inline constexpr platform::Currency kReconciliationMaximumAmount = platform::Currency::FromCents(99'999'999'999);
inline constexpr platform::Currency kReconciliationMaximumCount =
    platform::Currency::FromScaled(999'999 * platform::Currency::kScale);

// Names `window`, captions it and gives it a dialog border: no help or
// resizing grips.
void SetUpReconciliationWindow(QDialog& window, std::string_view objectName, std::string_view caption);

// One box of the identity row: its label, its object name, the string that
// keeps what the user types into it and where the box made is put (both
// the window's own).
struct ReconciliationHeaderBox {
    std::string_view caption;
    std::string_view name;
    std::string* value;
    QLineEdit** box;
};

// Adds to `layout` the row of three labelled identity boxes (year, FEIN,
// account) of `window`, the last two columns stretching; each edit the user
// makes is stored in the box's value.
void AddReconciliationHeader(QDialog& window, QVBoxLayout* layout,
                             const std::array<ReconciliationHeaderBox, 3>& boxes);

// The form of `group`'s boxes: labels right aligned, boxes at their size.
QFormLayout* MakeReconciliationForm(QGroupBox* group);

// A box in `group` named `name`, wide enough for "(999,999,999.99)", not
// yet placed in a layout.
NumericEdit* MakeReconciliationBox(QWidget* group, std::string_view name, std::string_view format,
                                   platform::Currency maximum);
NumericEdit* MakeReconciliationAmountBox(QWidget* group, std::string_view name);
NumericEdit* MakeReconciliationCountBox(QWidget* group, std::string_view name);

// A count as the count box holds it.
platform::Currency ReconciliationCount(int32_t count);

// Makes `box` only show what it is given: no typing, no tab stop.
void MakeReconciliationShowOnly(QLineEdit* box);

// Adds OK ("btnOK") and Cancel (`cancelName`) to the end of `row` and the
// row to `layout`. OK runs `onOk`, or accepts `window` when it is empty;
// Cancel rejects it. Answers OK and Cancel.
std::pair<QPushButton*, QPushButton*> AddReconciliationButtons(QDialog& window, QVBoxLayout* layout,
                                                               QHBoxLayout* row, std::string_view cancelName,
                                                               std::function<void()> onOk = {});

// Makes Enter move to the next box of `window`, whatever the preferences
// say, and installs `window` as the event filter of each of its edits, whose
// filter should call ParkMouseOnReconciliationKey. Answers what handles
// Enter; the window keeps it.
std::unique_ptr<platform::ui::FormKeyPreview> InstallReconciliationKeys(QDialog& window);

// A key pressed in the edit of `window` that has the focus parks the mouse
// pointer at the edit's end.
void ParkMouseOnReconciliationKey(const QDialog& window, QObject* watched, const QEvent* event);

// Brings `window` forward at its showing.
void BringReconciliationForward(QDialog& window);

// Clears the tray message and closes `window` with `result` (QDialog's own
// done, not an override's).
void CloseReconciliation(QDialog& window, datamodel::MainWindowServices& mainWindow, int result);

} // namespace formkit
