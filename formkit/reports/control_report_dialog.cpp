// The control report question: its controls, where it shows, the truncate
// box that only the control report offers, and the caller's side.
#include "formkit/reports/control_report_dialog.h"

#include "platform/text/ansi_case.h"
#include "platform/ui/screen_profile.h"
#include "platform/widgets/qt_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace formkit {

using platform::ui::DialogResult;
using platform::ui::ToQString;

// Builds the question once from Qt widgets and reuses it: a caller sets the caption, runs the
// modal loop and reads the answers straight from the widgets, which hold the choices between
// showings. The caption also decides whether truncation is offered; showEvent compares it, so it
// must be set before the dialog is shown. Both buttons end the loop through done, and ShowModal
// turns the result back into Ok or Cancel. Cancelling rolls nothing back: the radio buttons and
// the box stay as the user left them.
TfmControlReportDlg::TfmControlReportDlg(platform::ui::Dialogs& dialogs, platform::ui::ScreenProbe& screen,
                                         QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), screen_(screen) {
    setObjectName(QStringLiteral("fmControlReportDlg"));
    setWindowTitle(ToQString(kCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);

    // Every widget below is owned by the dialog.
    RadioGroup1_ = new QGroupBox(ToQString(kPreferenceCaption), this);
    RadioGroup1_->setObjectName(QStringLiteral("RadioGroup1"));
    preview_ = new QRadioButton(ToQString(kPreviewItem), RadioGroup1_);
    printNow_ = new QRadioButton(ToQString(kPrintNowItem), RadioGroup1_);
    items_ = new QButtonGroup(this);
    // The ids given here are what checkedId returns, so PreferenceItemIndex answers kPreview or
    // kPrintNow directly.
    items_->addButton(preview_, kPreview);
    items_->addButton(printNow_, kPrintNow);
    // Without an initial choice checkedId would be -1; the exclusive group then keeps one item
    // checked.
    preview_->setChecked(true);
    auto* itemLayout = new QVBoxLayout(RadioGroup1_);
    itemLayout->addWidget(preview_);
    itemLayout->addWidget(printNow_);

    cbTruncate_TINs_ = new QCheckBox(ToQString(kTruncateCaption), this);
    cbTruncate_TINs_->setObjectName(QStringLiteral("cbTruncate_TINs"));

    OKBtn_ = new QPushButton(QStringLiteral("OK"), this);
    OKBtn_->setObjectName(QStringLiteral("OKBtn"));
    OKBtn_->setDefault(true);
    CancelBtn_ = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn_->setObjectName(QStringLiteral("CancelBtn"));
    connect(OKBtn_, &QPushButton::clicked, this, [this] { done(static_cast<int>(DialogResult::Ok)); });
    connect(CancelBtn_, &QPushButton::clicked, this, [this] { done(static_cast<int>(DialogResult::Cancel)); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn_);
    buttons->addWidget(CancelBtn_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1_);
    layout->addWidget(cbTruncate_TINs_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TfmControlReportDlg::~TfmControlReportDlg() = default;

void TfmControlReportDlg::SetCaption(std::string_view caption) { setWindowTitle(ToQString(caption)); }

std::string TfmControlReportDlg::Caption() const { return platform::ui::FromQString(windowTitle()); }

DialogResult TfmControlReportDlg::ShowModal() {
    // Escape and the title bar's close button end exec with QDialog::Rejected, so everything
    // except Ok counts as Cancel.
    return exec() == static_cast<int>(DialogResult::Ok) ? DialogResult::Ok : DialogResult::Cancel;
}

int TfmControlReportDlg::PreferenceItemIndex() const { return items_->checkedId(); }

// Item maps any index other than kPrintNow to the preview button, so 7 selects preview.
void TfmControlReportDlg::SetPreferenceItemIndex(int index) { Item(index).setChecked(true); }

bool TfmControlReportDlg::TruncateTINs() const { return cbTruncate_TINs_->isChecked(); }

void TfmControlReportDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, as when a minimized window is restored; going
    // on would move the window, beep and shift the focus while the user is answering.
    if (event->spontaneous()) return;
    const bool truncating = platform::AnsiUpperCase(Caption()) == kTruncatingReport;
    cbTruncate_TINs_->setEnabled(truncating);
    // A disabled box still reports its tick, so one left from an earlier control report would
    // otherwise reach TruncateTINs for another report.
    if (!truncating) cbTruncate_TINs_->setChecked(false);
    const platform::ui::ScreenProfile screen = screen_.Primary();
    const QRect frame = frameGeometry();
    move((screen.Width - frame.width()) / 2, (screen.Height - frame.height()) / 2);
    raise();
    activateWindow();
    dialogs_.Beep(platform::ui::DialogBeep::Default);
    OKBtn_->setFocus(Qt::OtherFocusReason);
}

std::optional<ControlReportChoice> AskControlReport(TfmControlReportDlg& dialog, std::string_view caption) {
    dialog.SetCaption(caption);
    if (dialog.ShowModal() != DialogResult::Ok) return std::nullopt;
    return ControlReportChoice{dialog.PreferenceItemIndex() == TfmControlReportDlg::kPreview, dialog.TruncateTINs()};
}

} // namespace formkit
