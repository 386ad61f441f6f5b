// The screen print's window: preview, printer choice and the job.
#include "formkit/printing/print_window.h"

#include "datamodel/message_routines.h"
#include "formkit/window/wait_cursor.h"
#include "formkit/window/window_image_print.h"
#include "platform/base/exception.h"
#include "platform/print/printer.h"
#include "platform/print/printer_description.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace formkit {

namespace {

// Characters a file name of the desktop cannot hold.
constexpr std::string_view kPrintWindowBadFileChars = "\\/:*?\"<>|";

} // namespace

// Takes a picture of a window, previews it and prints it as one page. SetWindow fills windowImage_
// once, and both the preview and PrintJob use that copy, not the live window. SetPrinter,
// PrinterSetupClick and showEvent all lead to SelectPrinter, which keeps the printer service and
// the label in step with printerName_. OkClick runs PrintJob and closes the dialog only on
// success; every close passes through done, which drops the window and its picture, so SetWindow
// must come before each showing.
TPrintWindow::TPrintWindow(const platform::ui::Services& services, std::string jobFolder, QWidget* parent)
    : QDialog(parent), services_(services), jobFolder_(std::move(jobFolder)) {
    setObjectName(QStringLiteral("PrintWindow"));
    setWindowTitle(platform::ui::ToQString(kCaption));
    setModal(true);

    // Every widget below is owned by the window.
    gbPrinterToUse_ = new QGroupBox(platform::ui::ToQString(kPrinterGroupCaption), this);
    gbPrinterToUse_->setObjectName(QStringLiteral("gbPrinterToUse"));
    lbPrinterToUse_ = new QLabel(gbPrinterToUse_);
    lbPrinterToUse_->setObjectName(QStringLiteral("lbPrinterToUse"));
    lbPrinterToUse_->setMinimumWidth(200);
    sbPrinterSetup_ = new QToolButton(gbPrinterToUse_);
    sbPrinterSetup_->setObjectName(QStringLiteral("sbPrinterSetup"));
    sbPrinterSetup_->setIcon(shell::MenuImage(kPrinterSetupImage));
    sbPrinterSetup_->setAutoRaise(true);
    shell::SetHint(*sbPrinterSetup_, kPrinterSetupHint);
    auto* printerLayout = new QHBoxLayout(gbPrinterToUse_);
    printerLayout->addWidget(lbPrinterToUse_, 1);
    printerLayout->addWidget(sbPrinterSetup_);

    gbWindowToPrint_ = new QGroupBox(this);
    gbWindowToPrint_->setObjectName(QStringLiteral("gbWindowToPrint"));
    pnImageToPrint_ = new QWidget(gbWindowToPrint_);
    pnImageToPrint_->setObjectName(QStringLiteral("pnImageToPrint"));
    pnImageToPrint_->setFixedSize(kPreviewWidth, kPreviewHeight);
    imFormToPrint_ = new QLabel(pnImageToPrint_);
    imFormToPrint_->setObjectName(QStringLiteral("imFormToPrint"));
    imFormToPrint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The pane shows as much of the picture as fits.
    imFormToPrint_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* imageLayout = new QVBoxLayout(pnImageToPrint_);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    imageLayout->addWidget(imFormToPrint_);
    lbPartialView_ = new QLabel(platform::ui::ToQString(kPartialViewText), gbWindowToPrint_);
    lbPartialView_->setObjectName(QStringLiteral("lbPartialView"));
    auto* windowLayout = new QVBoxLayout(gbWindowToPrint_);
    windowLayout->addWidget(pnImageToPrint_);
    windowLayout->addWidget(lbPartialView_, 0, Qt::AlignHCenter);

    pbOK_ = new QPushButton(QStringLiteral("OK"), this);
    pbOK_->setObjectName(QStringLiteral("pbOK"));
    pbOK_->setDefault(true);
    pbCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    pbCancel_->setObjectName(QStringLiteral("pbCancel"));
    connect(sbPrinterSetup_, &QToolButton::clicked, this,
            platform::ui::GuardedHandler(services_.dialogs, [this](bool) { PrinterSetupClick(); }));
    connect(pbOK_, &QPushButton::clicked, this, platform::ui::GuardedHandler(services_.dialogs, [this](bool) { OkClick(); }));
    connect(pbCancel_, &QPushButton::clicked, this, [this] { reject(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(pbOK_);
    buttons->addWidget(pbCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbPrinterToUse_);
    layout->addWidget(gbWindowToPrint_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TPrintWindow::~TPrintWindow() = default;

void TPrintWindow::SetWindow(QWidget* window) {
    window_ = window;
    // Without a window the earlier picture, preview and group title stay as they were; only
    // window_ is cleared.
    if (window == nullptr) return;
    // The picture is fixed here, so later changes to the window, or its destruction, do not alter
    // what is printed.
    windowImage_ = window->grab().toImage();
    imFormToPrint_->setPixmap(QPixmap::fromImage(windowImage_));
    gbWindowToPrint_->setTitle(QStringLiteral(" ") + window->windowTitle() + QStringLiteral(" "));
}

void TPrintWindow::SetPrinter(std::string_view name) {
    printerName_ = std::string(name);
    // An empty name means the default printer and gives no warning. The name is kept even when it
    // is not found, and SelectPrinter does the falling back.
    if (!printerName_.empty() && services_.printer.Printers().IndexOf(printerName_) < 0) {
        services_.dialogs.Beep(platform::ui::DialogBeep::Default);
        services_.dialogs.ShowMessageBox(platform::ui::MessageDialog(
            platform::ui::DialogType::Warning,
            "Printer not found: \r\r" + printerName_ + "\r\rThe default will be used!", platform::ui::DialogButtons::Ok));
    }
    SelectPrinter();
}

void TPrintWindow::SelectPrinter() {
    platform::print::Printer& printer = services_.printer;
    const int named = printer.Printers().IndexOf(printerName_);
    // IndexOf answers below 0 for a name that is not installed, an empty one included, and the
    // default's index then takes its place.
    const int index = named >= 0 ? named : printer.Printers().DefaultIndex();
    // The printer already selected keeps the paper its setup chose.
    if (index != printer.PrinterIndex()) printer.SetPrinterIndex(index);
    const std::string shown(platform::print::PrinterCaption(printer.SelectedName()));
    lbPrinterToUse_->setText(platform::ui::ToQString(shown));
    shell::SetHint(*lbPrinterToUse_, shown + "|");
}

// Replaces each character a file name cannot hold and adds the folder and extension. With the
// folder "/jobs", the title "SCREEN PRINT: A/B" gives "/jobs/SCREEN PRINT_ A_B.pdf". The same
// title always gives the same file name.
std::string TPrintWindow::JobFile(std::string_view title) const {
    std::string name(title);
    for (char& c : name) {
        if (kPrintWindowBadFileChars.find(c) != std::string_view::npos) c = '_';
    }
    std::string folder = jobFolder_;
    // A slash is added only where one is missing. An empty folder stays empty, which makes the
    // result a relative name rather than one at the root.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    // The title is program text and has to be converted to the system's file name encoding;
    // jobFolder_ is already a path of this system and is joined as it is.
    return folder + platform::ui::PathFromQString(platform::ui::ToQString(name)) + ".pdf";
}

void TPrintWindow::PrinterSetupClick() {
    platform::print::Printer& printer = services_.printer;
    platform::ui::PrinterSetupRequest request;
    request.Printers = printer.Printers().Captions();
    request.PrinterIndex = printer.PrinterIndex();
    request.PaperSize = printer.DeviceSettings().PaperSize;
    request.Landscape = landscape_;
    const std::optional<platform::ui::PrinterSetupChoice> choice = services_.dialogs.AskPrinterSetup(request);
    // Cancelling the setup leaves printer, paper and orientation untouched.
    if (!choice) return;
    // The printer is switched before the paper is set, so that the paper size goes into the
    // settings of the printer just chosen.
    printer.SetPrinterIndex(choice->PrinterIndex);
    printer.DeviceSettings().PaperSize = choice->PaperSize;
    // The paper size in the device settings counts only when its bit in Fields is set; the other
    // bits are kept.
    printer.DeviceSettings().Fields |= platform::print::DM_PAPERSIZE;
    printer.Reselect();
    landscape_ = choice->Landscape;
    // Makes the chosen printer the kept name. Its index is already the selected one, so
    // SelectPrinter does not select it again and the paper set above survives.
    SetPrinter(printer.SelectedName());
}

bool TPrintWindow::PrintJob() {
    // window_ becomes null when the window is destroyed. The job then carries the bare prefix as
    // its title, and the picture taken earlier is still printed.
    const std::string caption = window_ != nullptr ? platform::ui::FromQString(window_->windowTitle()) : std::string();
    const std::string title = std::string(kJobTitlePrefix) + caption;
    try {
        PrintImagePage(windowImage_, SelectedPrinterPage(services_.printer, landscape_), JobFile(title), title);
        return true;
    } catch (const platform::Exception&) {
        datamodel::ShowErrorMessage(services_.dialogs, kJobFailed);
        return false;
    }
}

void TPrintWindow::OkClick() {
    // Both buttons are off while the job runs, so a second click can neither start another job nor
    // close the dialog under this one.
    pbOK_->setEnabled(false);
    pbCancel_->setEnabled(false);
    bool printed = false;
    {
        // The buttons come back on every way out, an error included.
        struct ButtonsBack {
            TPrintWindow& window;
            ~ButtonsBack() {
                window.pbOK_->setEnabled(true);
                window.pbCancel_->setEnabled(true);
            }
        } buttonsBack{*this};
        // Declared after buttonsBack and so destroyed before it: the wait cursor ends first, then
        // the buttons come back.
        WaitCursor wait;
        printed = PrintJob();
    }
    // Called after the inner block, when cursor and buttons are restored. A failed job skips it,
    // so the user can choose another printer and try again.
    if (printed) accept();
}

void TPrintWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored, and need no new printer selection.
    if (event->spontaneous()) return;
    SelectPrinter();
}

// OK, Cancel and the close box all end here. Window() and WindowImage() are empty from then on, so
// a caller cannot read them after the dialog has closed.
void TPrintWindow::done(int result) {
    window_ = nullptr;
    windowImage_ = QImage();
    QDialog::done(result);
}

} // namespace formkit
