// TrptPreview: the commands of the top bar (paging, Go To, zoom, Print,
// Setup), the mouse and the keys of the window (report_preview.h).
#include "clients/reports/report_preview.h"

#include "clients/reports/report_preview_page_view.h"
#include "datamodel/main_window_services.h"
#include "platform/base/exception.h"
#include "platform/print/printer.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "report/page_renderer.h"
#include "report/report_printer.h"
#include "shell/printer_choice.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace clients {
namespace report_preview_commands {
namespace {

// The digits a page number of a report of `pages` pages can have.
int GoToDigits(int32_t pages) {
    // The result caps the length of the Go To field: 9 pages give 1 digit, 10 give 2, 1000 give 4.
    // From 10000 pages on the answer stays 5.
    if (pages <= 9) return 1;
    if (pages < 100) return 2;
    if (pages < 1000) return 3;
    if (pages <= 9999) return 4;
    return 5;
}

// Disables every control of a window and gives each its own state back
// when it goes, also when the command in between fails.
class DisabledControls {
public:
    // The saved flag is the control's own disabled mark, not isEnabled(), which is also false for
    // a child whose parent was disabled earlier in this loop. Reading isEnabled() would leave such
    // children disabled for good.
    explicit DisabledControls(QWidget& window) {
        for (QWidget* control : window.findChildren<QWidget*>()) {
            saved_.emplace_back(control, !control->testAttribute(Qt::WA_ForceDisabled));
            control->setEnabled(false);
        }
    }
    ~DisabledControls() {
        for (auto& [control, enabled] : saved_)
            if (!control.isNull()) control->setEnabled(enabled);
    }
    DisabledControls(const DisabledControls&) = delete;
    DisabledControls& operator=(const DisabledControls&) = delete;

private:
    // QPointer turns null when its widget is destroyed, so a control that goes while the command
    // runs is skipped on the way back.
    std::vector<std::pair<QPointer<QWidget>, bool>> saved_;
};

// Halves a window while the printer-setup dialog shows over it and gives
// it its size back afterwards.
class HalvedWindow {
public:
    // The size is taken before the resize, so the destructor has the full size to return to: 1000
    // x 700 becomes 500 x 350 and then 1000 x 700 again.
    explicit HalvedWindow(QWidget& window) : window_(window), size_(window.size()) {
        window_.resize(size_ / 2);
    }
    ~HalvedWindow() { window_.resize(size_); }
    HalvedWindow(const HalvedWindow&) = delete;
    HalvedWindow& operator=(const HalvedWindow&) = delete;

private:
    QWidget& window_;
    QSize size_;
};

} // namespace
} // namespace report_preview_commands

// ---- Paging

void TrptPreview::ShowPage(int32_t number) { view_->SetPageNumber(number); }

// The four paging commands share one pattern: handle waiting events, test the page count, move,
// refresh the status. User input is excluded from those events, so a queued click or key cannot
// start another command inside this one.
void TrptPreview::First() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (printer_.PageCount() > 0) ShowPage(1);
    UpdateStatus();
}

void TrptPreview::Prior() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // On page 1, or on 0 when no page is shown, nothing moves; only the status is refreshed.
    if (PageNumber() > 1) ShowPage(PageNumber() - 1);
    UpdateStatus();
}

void TrptPreview::Next() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The count is read after the events have run, so pages added by them can be reached. With no
    // pages the test is 0 < 0 and nothing moves.
    if (PageNumber() < printer_.PageCount()) ShowPage(PageNumber() + 1);
    UpdateStatus();
}

void TrptPreview::Last() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // This is the last page made so far, which need not be the last of the finished report. The
    // test keeps an empty report from asking for page 0.
    if (printer_.PageCount() > 0) ShowPage(printer_.PageCount());
    UpdateStatus();
}

// ---- Go To

void TrptPreview::GoToClick() {
    // The length limit only stops overlong input: a 50-page report takes two digits, so 99 can
    // still be typed and is refused by ApplyGoTo.
    edGoTo_->setMaxLength(report_preview_commands::GoToDigits(printer_.PageCount()));
    edGoTo_->setEnabled(true);
    edGoTo_->setFocus();
}

void TrptPreview::ApplyGoTo() {
    const QString text = edGoTo_->text();
    // An empty field is no error: no beep, and the page stays.
    if (text.isEmpty()) return;
    bool number = false;
    const int page = text.toInt(&number);
    // toInt also reports failure for text that is no number or overflows an int. In a 12-page
    // report 12 is shown, while 0 and 13 beep and empty the field.
    if (!number || page < 1 || page > printer_.PageCount()) {
        services_.Dialogs.Beep(platform::ui::DialogBeep::Default);
        edGoTo_->clear();
    } else {
        ShowPage(page);
    }
    UpdateStatus();
}

// ---- Zoom

void TrptPreview::UserZoomed() {
    // The zoom commands end here, so a zoom the user picked is marked as such and the remembered
    // earlier zoom is dropped.
    userZoomed_ = true;
    zoomBeforeSmallReport_.reset();
}

void TrptPreview::ZoomBy(int32_t step) {
    // Only steps up are tested against kZoomInLimit, and against the zoom before the step. Steps
    // down rely on SetZoom, which ignores a result below kMinimumZoom.
    if (step < 0 || Zoom() < kZoomInLimit) view_->SetZoom(Zoom() + step);
    sbZoomOneToOne_->setEnabled(true);
    sbZoomToFit_->setEnabled(true);
    UserZoomed();
}

void TrptPreview::ZoomOneToOne() {
    // SetZoom also ends the fit mode, so the fit button is enabled again while this one, already
    // in effect, is disabled.
    view_->SetZoom(kOneToOneZoom);
    sbZoomOneToOne_->setEnabled(false);
    sbZoomToFit_->setEnabled(true);
    UserZoomed();
    UpdateNavButtons();
}

void TrptPreview::ZoomToFit() {
    view_->ZoomToFit();
    sbZoomToFit_->setEnabled(false);
    sbZoomOneToOne_->setEnabled(true);
    UserZoomed();
}

// ---- Print and Setup

void TrptPreview::Print() {
    // The guard needs a name: an unnamed temporary would be destroyed at once and enable the
    // controls before printing starts.
    const report_preview_commands::DisabledControls disabled(*this);
    PrintReportPages(services_, printer_);
}

void TrptPreview::Setup() {
    lower();
    raise();
    platform::print::Printer& printer = services_.Printer;
    {
        // The inner block gives the window its size back before UpdateStatus runs, whichever way
        // the dialog ends.
        const report_preview_commands::HalvedWindow halved(*this);
        try {
            shell::ChoosePrinter(printer, services_.Dialogs, printer.SelectedName());
        } catch (const platform::EAbort&) {
            // Cancel: the printer stays as it was.
        } catch (...) {
            // A printer that cannot be set up leaves the default printer.
            try {
                // This needs a try block of its own, because an exception thrown inside a handler
                // is not caught by the handlers beside it and would leave Setup.
                printer.Refresh();
                printer.SetPrinterIndex(-1);
            } catch (...) {
                // The printer list keeps its selection.
            }
        }
    }
    UpdateStatus();
}

// ---- Window, mouse and keys

void TrptPreview::ToggleMaximized() {
    if (isMaximized()) showNormal();
    else showMaximized();
}

// Returns true when the key has been used up; eventFilter passes that on to Qt, and false lets the
// key travel on to the watched widget.
bool TrptPreview::HandleKey(QObject* watched, const QKeyEvent& key) {
    const bool control = key.modifiers().testFlag(Qt::ControlModifier);
    switch (key.key()) {
    case Qt::Key_PageUp:
        if (control) First();
        else Prior();
        return true;
    case Qt::Key_PageDown:
        if (control) Last();
        else Next();
        return true;
    case Qt::Key_Home:
        First();
        return true;
    case Qt::Key_End:
        Last();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        view_->ScrollLine(key.key());
        return true;
    case Qt::Key_Escape:
        // Escape belongs to the preview only while the Go To field has it; elsewhere it is left to
        // the normal handling.
        if (watched != edGoTo_) return false;
        edGoTo_->clear();
        ApplyGoTo();
        edGoTo_->setFocus();
        return true;
    default:
        break;
    }
    // Plus and minus are matched by the text they produce, not by key code, so the main keys and
    // the number pad work alike on any keyboard layout.
    if (key.text() == QStringLiteral("+")) {
        ZoomBy(kZoomStep);
        return true;
    }
    if (key.text() == QStringLiteral("-")) {
        ZoomBy(-kZoomStep);
        return true;
    }
    return false;
}

bool TrptPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        bool handled = false;
        // `handled` becomes true only if HandleKey returns true; when it throws, the assignment
        // never happens. The cast is valid because the event type was tested above.
        platform::ui::RunGuarded(services_.Dialogs,
                                 [&] { handled = HandleKey(watched, static_cast<const QKeyEvent&>(*event)); });
        return handled;
    }
    if (watched == speedPanel_ && event->type() == QEvent::MouseButtonDblClick) {
        ToggleMaximized();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PrintReportPages(const ReportPreviewServices& services, const report::ReportPrinter& printer) {
    // A report without pages leaves no file and shows no tray message.
    if (printer.PageCount() == 0) return;
    const std::string& title = printer.Title();
    platform::print::Printer& device = services.Printer;
    if (services.MainWindow != nullptr) services.MainWindow->ShowTrayMessage({}, {});
    const std::string file = shell::PrintJobFile(services.Program, shell::IsPdfPrinterSelected(device), title);
    report::RenderPagesToPdf(printer.Pages(), file, title);
    // The message comes after the drawing, so an exception from RenderPagesToPdf leaves no notice
    // of a job that was not written.
    if (services.MainWindow != nullptr)
        services.MainWindow->ShowTrayMessage(title, std::string(TrptPreview::kNowPrintingText) + device.SelectedName());
}

void PrintReportNow(const ReportPreviewServices& services, report::ReportPrinter& printer) {
    // PrintReportPages draws only the pages that exist, so all of them have to be made first.
    printer.GenerateAll();
    PrintReportPages(services, printer);
}

// False means that `step` asked to stop; true means the run got to its end, also for a report with
// no pages.
bool PrintReportNow(const ReportPreviewServices& services, report::ReportPrinter& printer,
                    const ReportRunStep& step) {
    // Half the bar for making the pages (by records done), half for
    // drawing them.
    constexpr int64_t kHalf = 100;
    printer.Start();
    if (!step(0, 2 * kHalf)) return false;
    while (printer.Step()) {
        // The first half of the bar runs from 0 to 100 of 200. A refusal here cancels the
        // generation before anything is drawn.
        if (!step(printer.ProgressPercent(), 2 * kHalf)) {
            printer.Cancel();
            return false;
        }
    }
    if (printer.PageCount() == 0) return true;
    const std::string& title = printer.Title();
    platform::print::Printer& device = services.Printer;
    if (services.MainWindow != nullptr) services.MainWindow->ShowTrayMessage({}, {});
    const std::string file = shell::PrintJobFile(services.Program, shell::IsPdfPrinterSelected(device), title);
    const auto pages = static_cast<int64_t>(printer.Pages().size());
    const bool written = report::RenderPagesToPdf(printer.Pages(), file, title, [&step, pages](size_t drawn) {
        // Multiplying before dividing keeps the fraction: with 4 pages, 3 drawn give 100 + 300 / 4
        // = 175 of 200, where 3 / 4 first would give 0.
        return step(kHalf + static_cast<int64_t>(drawn) * kHalf / pages, 2 * kHalf);
    });
    if (written && services.MainWindow != nullptr)
        services.MainWindow->ShowTrayMessage(title, std::string(TrptPreview::kNowPrintingText) + device.SelectedName());
    return written;
}

} // namespace clients
