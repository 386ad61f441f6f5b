// The progress window of long copy jobs (see roll_forward_avi.h): its
// controls, the show and close rules, Cancel, and Finish with the closing
// message of each kind.
#include "clients/roll_forward/roll_forward_avi.h"

#include "clients/roll_forward/roll_forward_avi_animation.h"
#include "datamodel/message_routines.h"
#include "datamodel/string_resources.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSizePolicy>
#include <QVBoxLayout>

#include <algorithm>

namespace clients {

namespace roll_forward_avi {
namespace {

using platform::ui::ToQString;

// The two leading line breaks leave a blank line between the headline and the counts.
// kExcludedCount has a single break, so the second count stands directly under the first.
constexpr std::string_view kCounts = "\r\n\r\nTotal records imported = ";
constexpr std::string_view kExportedCount = "\r\n\r\nTotal records exported = ";
constexpr std::string_view kExcludedCount = "\r\nTotal records excluded = ";

// The window's width in average characters.
constexpr int kWindowChars = 46;

// `first` must already hold the headline and the label of the first count, since only the number
// is appended to it. With "Import complete!" plus kCounts, 12 and 3, the text ends in "Total
// records imported = 12" and, on the next line, "Total records excluded = 3".
std::string AviCountLines(std::string_view first, int32_t imported, int32_t excluded) {
    std::string text(first);
    text += std::to_string(imported);
    text += kExcludedCount;
    text += std::to_string(excluded);
    return text;
}

} // namespace
} // namespace roll_forward_avi

using platform::ui::ToQString;

// CustomizeWindowHint turns off the default title bar buttons, so the title hint brings back a
// caption without a close button.
TRollForwardAvi::TRollForwardAvi(platform::ui::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      dialogs_(dialogs) {
    setObjectName(QStringLiteral("RollForwardAvi"));
    setWindowTitle(ToQString(KindCaption(RollForwardKind::Import)));
    // Not modal, so the job's own loop can go on running on the same thread after show().
    setModal(false);
    BuildControls();
}

TRollForwardAvi::~TRollForwardAvi() = default;

void TRollForwardAvi::BuildControls() {
    animation_ = new TCopyFileAnimation(this);

    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("ProgressBar"));
    progressBar_->setTextVisible(false);
    // A QProgressBar whose minimum and maximum are both 0 shows a moving busy indicator. A maximum
    // of 1 with the value 0 gives a plain empty bar instead.
    progressBar_->setRange(0, 1);
    progressBar_->setValue(0);

    workingOnLabel_ = new QLabel(ToQString(kWorkingOnCaption), this);
    workingOnLabel_->setObjectName(QStringLiteral("lbWorkingOn"));
    workingOnText_ = new QLabel(this);
    workingOnText_->setObjectName(QStringLiteral("lbWorkingOnText"));
    // The text's own width is left out of the layout's size hint, which fixes the window's size.
    // Otherwise a long working-on text would make the window wider.
    workingOnText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Laid out, not shown: the line keeps its room in the window.
    for (QLabel* label : {workingOnLabel_, workingOnText_}) {
        // sizePolicy() returns a copy, so the changed policy has to be set again. Starting from
        // the current one keeps the Ignored width given to the text label above.
        QSizePolicy policy = label->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        label->setSizePolicy(policy);
        label->setVisible(false);
    }

    cancelButton_ = new QPushButton(ToQString(kCancelCaption), this);
    cancelButton_->setObjectName(QStringLiteral("bCancel"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // this one. Cancelling should take a deliberate click.
    cancelButton_->setAutoDefault(false);
    connect(cancelButton_, &QPushButton::clicked, this,
            [this] { platform::ui::RunGuarded(dialogs_, [this] { CancelClick(); }); });

    auto* workingOn = new QHBoxLayout;
    workingOn->addWidget(workingOnLabel_);
    workingOn->addWidget(workingOnText_, 1);

    auto* button = new QHBoxLayout;
    button->addStretch(1);
    button->addWidget(cancelButton_);
    button->addStretch(1);

    auto* frame = new QVBoxLayout(this);
    frame->addWidget(animation_, 0, Qt::AlignHCenter);
    frame->addWidget(progressBar_);
    frame->addLayout(workingOn);
    frame->addLayout(button);
    setMinimumWidth(roll_forward_avi::kWindowChars * fontMetrics().averageCharWidth());
    // The window follows the layout's size hint and the user cannot resize it.
    frame->setSizeConstraint(QLayout::SetFixedSize);
}

std::string_view TRollForwardAvi::KindCaption(RollForwardKind kind) noexcept {
    switch (kind) {
    case RollForwardKind::Export: return "Exporting";
    case RollForwardKind::PrintAndMail: return "Creating...";
    case RollForwardKind::ClientBackup: return "Creating backup...";
    case RollForwardKind::Import:
    case RollForwardKind::MasterFile: break;
    }
    return "Importing";
}

// In the export kinds `imported` is printed as the number exported. MasterFile uses neither count,
// and a value outside the enumeration gives an empty text.
std::string TRollForwardAvi::ClosingMessage(RollForwardKind kind, int32_t imported, int32_t excluded) {
    using namespace roll_forward_avi;
    switch (kind) {
    case RollForwardKind::Import: return AviCountLines(std::string("Import complete!") + std::string(kCounts),
                                                       imported, excluded);
    case RollForwardKind::Export:
        return AviCountLines(std::string(datamodel::LoadStr(datamodel::kStrExportComplete)) + "!" +
                                 std::string(kExportedCount),
                             imported, excluded);
    case RollForwardKind::PrintAndMail:
        return AviCountLines(std::string("Print and Mail file successfully created!") + std::string(kExportedCount),
                             imported, excluded) +
               "\r\n\r\n"
               "In order to transmit your file to Quillory's Print and Mail Dept., select\r\n"
               "\"Outsourcing Services => Print and Mail Service\" from the \"Module\" menu.\r\n\r\n"
               "IMPORTANT: If you ordered a 1-page or 2-page letter insert, be sure to\r\n"
               "create your letter using Microsoft Word and include it with your transmittal.";
    case RollForwardKind::ClientBackup:
        return AviCountLines(std::string("Client backup file successfully created!") + std::string(kExportedCount),
                             imported, excluded) +
               "\r\n\r\nTo restore this backup, select \"Restore\" from the \"File\" menu.";
    case RollForwardKind::MasterFile:
        return "Master file has been successfully created!\r\n\r\nClick OK to create the detail file.";
    }
    return {};
}

// A negative total counts as 0, and the bar's maximum stays at least 1 to avoid the busy
// indicator. The parts are then applied again to fit the new total: with 8 of 10 complete, a new
// total of 5 leaves 5 of 5.
void TRollForwardAvi::SetTotalParts(int32_t total) {
    total_ = std::max(total, 0);
    progressBar_->setRange(0, std::max(total_, 1));
    SetPartsComplete(parts_);
}

// The clamp needs a total_ of at least 0, which SetTotalParts ensures. While the total is 0 every
// value becomes 0, so set the total first.
void TRollForwardAvi::SetPartsComplete(int32_t parts) {
    parts_ = std::clamp(parts, 0, total_);
    progressBar_->setValue(parts_);
}

void TRollForwardAvi::SetWorkingOn(std::string_view text) {
    if (cancelled_) return;
    workingOnText_->setText(ToQString(text));
}

std::string TRollForwardAvi::WorkingOn() const { return platform::ui::FromQString(workingOnText_->text()); }

// Starts a job's state afresh, using the kind_ set beforehand. total_ and the bar's range are not
// touched here and keep their values until SetTotalParts.
void TRollForwardAvi::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimized window is
    // restored. Resetting on those would wipe the counts and a confirmed cancel in the middle of a
    // job.
    if (event->spontaneous()) return;
    parts_ = 0;
    progressBar_->setValue(0);
    imported_ = 0;
    excluded_ = 0;
    workingOnText_->clear();
    cancelled_ = false;
    setWindowTitle(ToQString(KindCaption(kind_)));
    cancelButton_->setText(ToQString(kCancelCaption));
    animation_->Play();
    // From here done() and reject() refuse to close until EndDisplay.
    canClose_ = false;
    promptOwner_.emplace(dialogs_, *this);
    // Centred on the screen, above the program's other windows.
    if (const QScreen* shown = screen(); shown != nullptr) {
        const QRect area = shown->availableGeometry();
        // move() takes the top-left corner, hence half the size is subtracted: a 300 by 160 window
        // centred on (960, 520) goes to (810, 440).
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    raise();
}

void TRollForwardAvi::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A spontaneous hide, such as minimizing, keeps the prompt ownership, because the job is still
    // running.
    if (!event->spontaneous()) promptOwner_.reset();
}

void TRollForwardAvi::CancelClick() {
    if (cancelled_) return;
    // A refusal leaves everything unchanged and the job goes on.
    if (!datamodel::ConfirmCancelProcess(dialogs_)) return;
    workingOnText_->setText(ToQString(kCancelingText));
    cancelButton_->setText(ToQString(kWaitCaption));
    // Only the flag is set. The window stays open until the job sees Cancelled() and ends the
    // display.
    cancelled_ = true;
}

// Must run before CloseNow, since close() ends in reject() and done(), which do nothing while
// canClose_ is false.
void TRollForwardAvi::EndDisplay() {
    animation_->Stop();
    canClose_ = true;
}

void TRollForwardAvi::CloseNow() {
    animation_->Stop();
    // For a visible dialog, close() leads through reject() to done(), which hides the window.
    close();
    // Also when the window was not showing (close then skips done).
    kind_ = RollForwardKind::Import;
}

// The message is shown before CloseNow because it needs the visible window for its position and
// kind_ for its text, and closing sets kind_ back to Import.
void TRollForwardAvi::Finish() {
    EndDisplay();
    if (!cancelled_) {
        try {
            QPoint at;
            switch (kind_) {
            case RollForwardKind::Import:
            case RollForwardKind::Export:
            case RollForwardKind::ClientBackup:
                // With the button's corner at (400, 300) on the screen, the message goes to (400,
                // 315).
                at = cancelButton_->mapToGlobal(QPoint(0, 0)) + QPoint(0, kMessageOffset);
                break;
            case RollForwardKind::PrintAndMail:
            case RollForwardKind::MasterFile: at = pos() + QPoint(kMessageOffset, kMessageOffset); break;
            }
            dialogs_.Beep(platform::ui::DialogBeep::Default);
            dialogs_.ShowMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Information,
                                                                ClosingMessage(kind_, imported_, excluded_),
                                                                platform::ui::DialogButtons::Ok, at.x(), at.y()));
        } catch (...) {
            // Without this a failing message would leave the window on the screen and kind_
            // unchanged for the next job.
            CloseNow();
            throw;
        }
    }
    CloseNow();
}

void TRollForwardAvi::FinishQuietly() {
    EndDisplay();
    CloseNow();
}

void TRollForwardAvi::done(int result) {
    // QDialog's accept() and reject() both end here, so this one check covers either way of
    // closing.
    if (!canClose_) return;
    QDialog::done(result);
    kind_ = RollForwardKind::Import;
}

// QDialog calls this for Escape and for a close request while visible. Returning early leaves the
// window showing, and QDialog then ignores the close request.
void TRollForwardAvi::reject() {
    if (!canClose_) return;
    QDialog::reject();
}

} // namespace clients
