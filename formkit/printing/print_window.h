// TPrintWindow: "Print Window (Screen Print)", the modal window of the
// screen print (TPrintWindowDialog, print_window_dialog.h). It shows the
// top-left part of the window's picture, the printer the job goes to (with
// printer setup), and prints the picture onto one page of that printer,
// stretched with its proportions kept and centred (window_image_print.h).
//
// The job is a PDF file in the job folder the window is given, named after
// the job's title ("SCREEN PRINT: " + the window's caption, with the
// characters a file name cannot hold made "_"). A printer name that is not
// installed is reported once and the default printer is used; a job that
// fails is reported with kJobFailed and the window stays open.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "platform/ui/services.h"

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <string>
#include <string_view>

class QGroupBox;
class QLabel;
class QPushButton;
class QShowEvent;
class QToolButton;

namespace formkit {

class TPrintWindow : public QDialog {
public:
    static constexpr std::string_view kCaption = "Print Window (Screen Print)";
    static constexpr std::string_view kPrinterGroupCaption = " Printer Selected ";
    static constexpr std::string_view kPartialViewText = "(partial view of window)";
    static constexpr std::string_view kPrinterSetupHint = "Printer setup|";
    static constexpr std::string_view kJobTitlePrefix = "SCREEN PRINT: ";
    static constexpr std::string_view kJobFailed = "Job aborted or printer error!";
    // The main window's picture of the printer-setup button.
    static constexpr int kPrinterSetupImage = 9;
    // The size of the preview pane.
    static constexpr int kPreviewWidth = 360;
    static constexpr int kPreviewHeight = 220;

    // The printers, the printer setup and the messages come from
    // `services`; jobs are written into `jobFolder` (a path of this
    // system). `services` must outlive the window.
    TPrintWindow(const platform::ui::Services& services, std::string jobFolder, QWidget* parent = nullptr);
    ~TPrintWindow() override;
    TPrintWindow(const TPrintWindow&) = delete;
    TPrintWindow& operator=(const TPrintWindow&) = delete;

    // Keeps `window` (may be nullptr); for a window, takes its picture,
    // shows it in the preview and captions the preview's group with " " +
    // the window's caption + " ".
    void SetWindow(QWidget* window);
    QWidget* Window() const { return window_.data(); }
    const QImage& WindowImage() const noexcept { return windowImage_; }

    // Keeps the printer name; a name that is not empty and not installed
    // beeps and shows the warning "Printer not found: " CR CR name CR CR
    // "The default will be used!" (OK). Then SelectPrinter.
    void SetPrinter(std::string_view name);
    const std::string& PrinterName() const noexcept { return printerName_; }
    // Selects the kept printer, or the default printer when the name is
    // empty or not installed (a printer already selected stays selected
    // with the paper its setup chose), and shows the selection's name (and
    // as hint the name + "|").
    void SelectPrinter();

    // The file the job titled `title` writes.
    std::string JobFile(std::string_view title) const;

    QLabel& PrinterLabel() const noexcept { return *lbPrinterToUse_; }
    QToolButton& PrinterSetupButton() const noexcept { return *sbPrinterSetup_; }
    QGroupBox& WindowGroup() const noexcept { return *gbWindowToPrint_; }
    QLabel& Preview() const noexcept { return *imFormToPrint_; }
    QPushButton& OkButton() const noexcept { return *pbOK_; }
    QPushButton& CancelButton() const noexcept { return *pbCancel_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // Printer setup: on OK the printer (and paper and orientation) chosen.
    void PrinterSetupClick();
    // Prints the picture; closes the window with OK when the job is done.
    void OkClick();
    bool PrintJob();

    const platform::ui::Services& services_;
    std::string jobFolder_;
    QPointer<QWidget> window_;
    std::string printerName_;
    QImage windowImage_;
    bool landscape_ = false;

    QGroupBox* gbPrinterToUse_ = nullptr;
    QLabel* lbPrinterToUse_ = nullptr;
    QToolButton* sbPrinterSetup_ = nullptr;
    QGroupBox* gbWindowToPrint_ = nullptr;
    QWidget* pnImageToPrint_ = nullptr;
    QLabel* imFormToPrint_ = nullptr;
    QLabel* lbPartialView_ = nullptr;
    QPushButton* pbOK_ = nullptr;
    QPushButton* pbCancel_ = nullptr;
};

} // namespace formkit
