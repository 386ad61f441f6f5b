// TrptPreview: the window's controls, its place on the screen, the
// generation of the pages on the user-interface thread, the page-count and
// status panes, and closing (report_preview.h). The commands of the top
// bar and the keys are in report_preview_commands.cpp.
#include "clients/reports/report_preview.h"

#include "clients/reports/report_preview_page_view.h"
#include "datamodel/message_routines.h"
#include "datamodel/printer_routines.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/print/printer.h"
#include "platform/print/printer_description.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screen_profile.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "report/report_printer.h"
#include "shell/hint_text.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>
#include <string>
#include <utility>

namespace clients {
namespace report_preview {
namespace {

constexpr std::string_view kPrinterNameHint = "Name of printer to be used|";
constexpr std::string_view kPrinterServerHint = "Server that controls the selected printer|";
constexpr std::string_view kPrinterPortHint = "Port to which this printer is connected|";
constexpr std::string_view kPrinterLocationHint = "WinNT - Printer location~Win32 - Printer comment|";
constexpr std::string_view kSelectPageCaption = "Page #";
// The room of a status pane beside its text.
constexpr int kPaneTextRoom = 6;
constexpr int kProgressWidth = 120;
constexpr int kGoToEditWidth = 52;

} // namespace
} // namespace report_preview

TrptPreview* TrptPreview::CreatePreview(const ReportPreviewServices& services,
                                        std::unique_ptr<report::ReportPrinter> printer, QWidget* parent) {
    if (!printer) throw std::invalid_argument("TrptPreview::CreatePreview: no report printer");
    // Taken before the move, which empties the pointer; the report printer itself stays where it
    // is, so the reference remains good for the window's life.
    report::ReportPrinter& borrowed = *printer;
    // Qt frees the window when it closes (WA_DeleteOnClose).
    return new TrptPreview(services, std::move(printer), borrowed, parent);
}

TrptPreview* TrptPreview::CreatePreview(const ReportPreviewServices& services, report::ReportPrinter& printer,
                                        QWidget* parent) {
    // Qt frees the window when it closes (WA_DeleteOnClose).
    return new TrptPreview(services, nullptr, printer, parent);
}

// The order matters: the controls must exist before the report printer's handlers can touch them,
// and the handlers must be in place before StartGeneration, or the news of page 1 could be missed.
// With a null `owned` the window only borrows the printer and does not delete it.
TrptPreview::TrptPreview(const ReportPreviewServices& services, std::unique_ptr<report::ReportPrinter> owned,
                         report::ReportPrinter& printer, QWidget* parent)
    : QWidget(parent), services_(services), owned_(std::move(owned)), printer_(printer) {
    setObjectName(QStringLiteral("rptPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Stays on top and has only the system menu's icon and the close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(platform::ui::ToQString(std::string(kCaptionPrefix) + printer_.Title()));

    BuildControls();
    const platform::ui::ScreenProfile screen = services_.Screen.Primary();
    move(kLeft, kTop);
    // The place is left free on both sides: a screen of 1920 x 1080 gives a window of 1900 x 1010
    // at 10, 35.
    resize(screen.Width - 2 * kLeft, screen.Height - 2 * kTop);

    // The window's handlers stand in for the earlier ones and do not call them; the destructor
    // puts the earlier ones back.
    previousPageAvailable_ = std::exchange(printer_.OnPageAvailable, [this](int32_t page) { PageAvailable(page); });
    previousProgress_ = std::exchange(printer_.OnProgress, [this](int32_t percent) { Progress(percent); });
    StartGeneration();
}

TrptPreview::~TrptPreview() {
    // All of this has to happen in the destructor's body: the child controls are deleted later, by
    // the base class, when this class's own members are already gone. The handlers capture this
    // window, so a borrowed printer that lives on must not keep them.
    generation_->stop();
    // The page edit loses the focus as the controls go; this window no
    // longer hears of it.
    QObject::disconnect(edGoTo_, nullptr, this, nullptr);
    printer_.OnPageAvailable = std::move(previousPageAvailable_);
    printer_.OnProgress = std::move(previousProgress_);
}

// The view holds the page number and the zoom; the window keeps no copy that could differ from
// them.
int32_t TrptPreview::PageNumber() const { return view_->PageNumber(); }

int32_t TrptPreview::Zoom() const { return view_->Zoom(); }

// ---- Controls

QToolButton* TrptPreview::MakeSpeedButton(QWidget& panel, std::string_view objectName, std::string_view caption) {
    auto* button = platform::ui::Named(new QToolButton(&panel), objectName);
    button->setText(platform::ui::ToQString(caption));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Speed buttons never take the focus from the page or the page edit.
    button->setFocusPolicy(Qt::NoFocus);
    // The panel must already have its layout, which BuildSpeedPanel makes first; the buttons then
    // stand from left to right in the order of the calls.
    panel.layout()->addWidget(button);
    return button;
}

void TrptPreview::BuildSpeedPanel(QWidget& panel) {
    auto* row = new QHBoxLayout(&panel);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(2);
    sbFirst_ = MakeSpeedButton(panel, "sbFirst", "&First");
    sbPrior_ = MakeSpeedButton(panel, "sbPrior", "&Prior");
    sbNext_ = MakeSpeedButton(panel, "sbNext", "&Next");
    sbLast_ = MakeSpeedButton(panel, "sbLast", "&Last");
    sbGoTo_ = MakeSpeedButton(panel, "sbGoTo", "&Go To");

    auto* selectPage = new QFrame(&panel);
    selectPage->setObjectName(QStringLiteral("pnSelectPage"));
    auto* selectRow = new QHBoxLayout(selectPage);
    selectRow->setContentsMargins(6, 0, 6, 0);
    selectRow->setSpacing(4);
    auto* caption = new QLabel(platform::ui::ToQString(report_preview::kSelectPageCaption), selectPage);
    caption->setObjectName(QStringLiteral("lbSelectPage"));
    selectRow->addWidget(caption);
    edGoTo_ = new QLineEdit(selectPage);
    edGoTo_->setObjectName(QStringLiteral("edGoTo"));
    edGoTo_->setFixedWidth(report_preview::kGoToEditWidth);
    selectRow->addWidget(edGoTo_);
    row->addWidget(selectPage);

    sbZoomOneToOne_ = MakeSpeedButton(panel, "sbZoomOneToOne", "&1-1");
    sbZoomToFit_ = MakeSpeedButton(panel, "sbZoomToFit", "Fi&t");
    sbPrint_ = MakeSpeedButton(panel, "sbPrint", "P&rint");
    sbSetup_ = MakeSpeedButton(panel, "sbSetup", "&Setup");
    row->addStretch(1);
    sbClose_ = MakeSpeedButton(panel, "sbClose", kCancelCaption);
    shell::SetHint(*sbClose_, kCancelHint);

    // Each command runs guarded; the signals' arguments are not needed.
    const auto command = [this](void (TrptPreview::*handler)()) {
        // Taking any arguments lets one wrapper serve signals of different shapes: clicked passes
        // a bool, textChanged the text, editingFinished nothing.
        return platform::ui::GuardedHandler(services_.Dialogs, [this, handler](auto&&...) { (this->*handler)(); });
    };
    connect(sbFirst_, &QToolButton::clicked, this, command(&TrptPreview::First));
    connect(sbPrior_, &QToolButton::clicked, this, command(&TrptPreview::Prior));
    connect(sbNext_, &QToolButton::clicked, this, command(&TrptPreview::Next));
    connect(sbLast_, &QToolButton::clicked, this, command(&TrptPreview::Last));
    connect(sbGoTo_, &QToolButton::clicked, this, command(&TrptPreview::GoToClick));
    // ApplyGoTo runs at each change of the text, also one made by the program, and again on Enter
    // or when the edit loses the focus. It therefore meets half-typed numbers and repeated calls
    // for the same text.
    connect(edGoTo_, &QLineEdit::textChanged, this, command(&TrptPreview::ApplyGoTo));
    connect(edGoTo_, &QLineEdit::editingFinished, this, command(&TrptPreview::ApplyGoTo));
    connect(sbZoomOneToOne_, &QToolButton::clicked, this, command(&TrptPreview::ZoomOneToOne));
    connect(sbZoomToFit_, &QToolButton::clicked, this, command(&TrptPreview::ZoomToFit));
    connect(sbPrint_, &QToolButton::clicked, this, command(&TrptPreview::Print));
    connect(sbSetup_, &QToolButton::clicked, this, command(&TrptPreview::Setup));
    // Serves as Cancel and as Exit: closeEvent decides by finished_ whether to ask first.
    connect(sbClose_, &QToolButton::clicked, this, [this] { close(); });

    // Generating: no printing, no printer choice, no page edit yet.
    for (QWidget* control : {static_cast<QWidget*>(sbFirst_), static_cast<QWidget*>(sbPrior_),
                             static_cast<QWidget*>(sbNext_), static_cast<QWidget*>(sbLast_),
                             static_cast<QWidget*>(sbGoTo_), static_cast<QWidget*>(edGoTo_),
                             static_cast<QWidget*>(sbPrint_), static_cast<QWidget*>(sbSetup_)})
        control->setEnabled(false);
}

void TrptPreview::BuildStatusBar() {
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("RzStatusBar1"));
    statusBar_->setSizeGripEnabled(false);
    const auto pane = [this](std::string_view name, std::string_view hint) {
        auto* label = platform::ui::Named(new QLabel(statusBar_), name);
        if (!hint.empty()) shell::SetHint(*label, hint);
        return label;
    };
    pnPageCount_ = pane("pnPageCount", {});
    // Its text is kept up to date during the generation, but it is shown only by FinishGeneration.
    pnPageCount_->setVisible(false);
    pnProgress_ = new QProgressBar(statusBar_);
    pnProgress_->setObjectName(QStringLiteral("pnProgress"));
    pnProgress_->setRange(0, 100);
    pnProgress_->setValue(0);
    pnProgress_->setTextVisible(false);
    pnProgress_->setFixedWidth(report_preview::kProgressWidth);
    pnPrinterName_ = pane("pnPrinterName", report_preview::kPrinterNameHint);
    pnPrinterServer_ = pane("pnPrinterServer", report_preview::kPrinterServerHint);
    pnPrinterPort_ = pane("pnPrinterPort", report_preview::kPrinterPortHint);
    pnPrinterLocation_ = pane("pnPrinterLocation", report_preview::kPrinterLocationHint);
    statusBar_->addWidget(pnPageCount_);
    statusBar_->addWidget(pnProgress_);
    statusBar_->addWidget(pnPrinterName_);
    statusBar_->addWidget(pnPrinterServer_);
    statusBar_->addWidget(pnPrinterPort_);
    // The stretch gives this pane the rest of the bar, which is why UpdateStatus does not fit it
    // to its text like the others.
    statusBar_->addWidget(pnPrinterLocation_, 1);
}

void TrptPreview::BuildControls() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* speedPanel = new QFrame(this);
    speedPanel->setObjectName(QStringLiteral("pnSpeedPanel"));
    speedPanel->setFrameShape(QFrame::StyledPanel);
    speedPanel_ = speedPanel;
    BuildSpeedPanel(*speedPanel);
    column->addWidget(speedPanel);

    view_ = new ReportPageView(
        [this](int32_t number) -> const report::GeneratedPage* {
            // Pages count from 1, and a number outside the range gives null: with 3 pages, 0 and 4
            // do. The count is read at each call, so pages made since the last one are found.
            return number >= 1 && number <= printer_.PageCount() ? &printer_.Page(number) : nullptr;
        },
        kInitialZoom, this);
    view_->OnPageClick = [this](Qt::MouseButton button) {
        platform::ui::RunGuarded(services_.Dialogs, [&] {
            if (button == Qt::LeftButton) ZoomBy(kZoomStep);
            else if (button == Qt::RightButton) ZoomBy(-kZoomStep);
        });
    };
    column->addWidget(view_, 1);

    BuildStatusBar();
    column->addWidget(statusBar_);

    generation_ = new QTimer(this);
    generation_->setObjectName(QStringLiteral("GenerationTimer"));
    // With interval 0 the timer fires once the waiting events are handled, so clicks and repaints
    // get their turn between two steps.
    generation_->setInterval(0);
    connect(generation_, &QTimer::timeout, this, [this] { StepGeneration(); });

    // Comes last, because WatchKeys reaches only the controls that exist by now; one added later
    // would need the filter installed separately.
    WatchKeys(*this);
}

// Every key of the window's controls reaches the window first (its key
// preview), and a double click on the top bar reaches it too.
void TrptPreview::WatchKeys(QWidget& widget) {
    widget.installEventFilter(this);
    // findChildren searches all levels, so controls inside the panels and the status bar are
    // covered too.
    for (QWidget* child : widget.findChildren<QWidget*>()) child->installEventFilter(this);
}

void TrptPreview::FitPaneToText(QLabel& pane) {
    // Measures the text as it is now, so call it after setText: a text 80 pixels wide gives a pane
    // of 86.
    pane.setFixedWidth(pane.fontMetrics().horizontalAdvance(pane.text()) + report_preview::kPaneTextRoom);
}

// ---- Generation

void TrptPreview::StartGeneration() {
    if (printer_.Status() != report::ReportStatus::Finished) {
        // The first step comes from the event loop, after the constructor has returned, so a
        // caller can still hold it back with PauseGeneration(true).
        generation_->start();
        return;
    }
    // Generated before the window was made: show what there is.
    if (printer_.PageCount() > 0) {
        // The handler for page 1 was not yet installed when these pages were made, so its work is
        // done here.
        ShowPage(1);
        platform::ui::RunGuarded(services_.Dialogs, [this] { UpdateStatus(); });
    }
    FinishGeneration();
}

void TrptPreview::PauseGeneration(bool paused) {
    // Once finished, the timer stays stopped even when a caller asks to let it run again.
    if (paused || finished_) generation_->stop();
    else generation_->start();
}

void TrptPreview::StepGeneration() {
    // Step() can come back through PageAvailable and Progress, and an error box opened there may
    // let the timer fire again. The flag keeps such a tick from entering the report printer a
    // second time.
    if (finished_ || stepping_) return;
    stepping_ = true;
    bool more = false;
    bool failed = false;
    try {
        more = printer_.Step();
    } catch (...) {
        // The report's own error; the report printer is finished with it.
        failed = true;
        platform::ui::ShowEventHandlerError(services_.Dialogs);
    }
    // Cleared only after the error box has closed: a timer tick during the box then returns at the
    // top instead of stepping the failed report again.
    stepping_ = false;
    if (failed || !more || printer_.Status() == report::ReportStatus::Finished) FinishGeneration();
}

void TrptPreview::PageAvailable(int32_t page) {
    // Only the first page changes the display. Later pages show up in the count through Progress,
    // and the user stays on the page being read.
    if (page != 1) return;
    ShowPage(1);
    // An error of the printer panes must not end the generation.
    platform::ui::RunGuarded(services_.Dialogs, [this] { UpdateStatus(); });
}

void TrptPreview::Progress(int32_t percent) {
    platform::ui::RunGuarded(services_.Dialogs, [this, percent] {
        UpdatePageCount();
        pnProgress_->setValue(percent);
        // Go To is enabled only by FinishGeneration, so its disabled state means that pages are
        // still coming. When page 2 arrives while page 1 is shown, this is what enables Next and
        // Last.
        if (!sbGoTo_->isEnabled()) UpdateNavButtons();
    });
}

void TrptPreview::FinishGeneration() {
    if (finished_) return;
    // Set before anything else, because processEvents below can run other handlers: a further
    // StepGeneration or FinishGeneration then returns at once.
    finished_ = true;
    generation_->stop();
    // Covers the case that pages exist but none has been shown yet.
    if (view_->PageNumber() == 0 && printer_.PageCount() > 0) ShowPage(1);
    sbPrint_->setEnabled(true);
    sbSetup_->setEnabled(true);
    sbGoTo_->setEnabled(true);
    edGoTo_->setEnabled(true);
    sbClose_->setText(platform::ui::ToQString(kExitCaption));
    shell::SetHint(*sbClose_, kExitHint);
    // Lets the changed buttons and the last progress be painted before the bar goes back to 0.
    // User input is left waiting, so no click or key arrives halfway through.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    pnProgress_->setValue(0);
    pnPageCount_->setVisible(true);
    UpdatePageCount();
    UpdateNavButtons();
}

// ---- Status

void TrptPreview::UpdatePageCount() {
    const int32_t count = printer_.PageCount();
    if (!finished_ && !userZoomed_ && count <= kSmallReportPages) {
        // Stored once only: a second call would otherwise store the 100 set here and lose the
        // user's zoom.
        if (!zoomBeforeSmallReport_) zoomBeforeSmallReport_ = ZoomSetting{view_->Zoom(), view_->FitsWidth()};
        view_->SetZoom(kOneToOneZoom);
    } else if (zoomBeforeSmallReport_ && count > kSmallReportPages) {
        const ZoomSetting before = *zoomBeforeSmallReport_;
        // Cleared even when the user has zoomed meanwhile, so that the old zoom cannot come back
        // later.
        zoomBeforeSmallReport_.reset();
        if (!userZoomed_) {
            // Fit to width is brought back as a mode and not as its percentage at that time.
            if (before.fit) view_->ZoomToFit();
            else view_->SetZoom(before.zoom);
        }
    }
    pnPageCount_->setText(platform::ui::ToQString(platform::Format(kPageCountFormat, std::to_string(PageNumber()),
                                                     std::to_string(count))));
    FitPaneToText(*pnPageCount_);
}

void TrptPreview::UpdateStatus() {
    UpdatePageCount();
    // Only EAbort ends here. Other exceptions go on to the caller, and the handlers that call this
    // during the generation run it guarded for that reason.
    try {
        datamodel::TPrinterInfo info;
        datamodel::GetPrinterInfo(services_.Dialogs, services_.Printer, services_.Printer.SelectedName(), info);
        pnPrinterName_->setText(platform::ui::ToQString(platform::print::PrinterCaption(info.PrinterName)));
        pnPrinterServer_->setText(platform::ui::ToQString(info.ServerName));
        pnPrinterPort_->setText(platform::ui::ToQString(info.PortName));
        pnPrinterLocation_->setText(platform::ui::ToQString(info.Location));
        FitPaneToText(*pnPrinterName_);
        FitPaneToText(*pnPrinterServer_);
        FitPaneToText(*pnPrinterPort_);
    } catch (const platform::EAbort&) {
        // GetPrinterInfo has shown the error; the pages stay usable.
    }
    // Reached after an EAbort as well, so the page buttons are right even without a printer
    // description.
    UpdateNavButtons();
}

// With no page shown the number is 0 and all four are disabled. On page 2 of 3 all are enabled, on
// page 3 of 3 only First and Prior.
void TrptPreview::UpdateNavButtons() {
    const int32_t page = PageNumber();
    const int32_t count = printer_.PageCount();
    sbFirst_->setEnabled(page > 1);
    sbPrior_->setEnabled(page > 1);
    sbNext_->setEnabled(page >= 1 && page < count);
    sbLast_->setEnabled(page >= 1 && page < count);
}

// ---- Closing

void TrptPreview::closeEvent(QCloseEvent* event) {
    if (finished_) {
        event->accept();
        return;
    }
    // Brings the window to the front, so that the question appears with the window it is about.
    raise();
    activateWindow();
    // Stays false if the question itself fails, and the window then remains open.
    bool abort = false;
    platform::ui::RunGuarded(services_.Dialogs, [&] {
        const std::string caption = platform::ui::FromQString(windowTitle());
        abort = datamodel::ConfirmAbortUnfinished(services_.Dialogs, caption) ==
                static_cast<int32_t>(platform::ui::DialogResult::Yes);
    });
    if (!abort) {
        event->ignore();
        return;
    }
    // Stopped first, so that the step below is the only one after the cancel. It runs while the
    // window and its handlers still exist.
    generation_->stop();
    printer_.Cancel();
    // One more step takes the cancel: the printer is finished with the
    // pages made so far, as its owner expects after the window.
    try {
        printer_.Step();
    } catch (...) {
        // The report's own error while it stopped: the pages made stay.
    }
    event->accept();
}

// ---- Waiting for a preview

void RunPreview(const ReportPreviewServices& services, report::ReportPrinter& printer, QWidget* parent) {
    const QPointer<TrptPreview> window = TrptPreview::CreatePreview(services, printer, parent);
    // Must be set before show(); Qt does not apply a change of modality to a window already
    // visible.
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // Waits for the destruction and not just for the closing, so the window has handed back the
    // printer's handlers before the caller goes on. A parent that deletes the window ends the wait
    // too.
    QObject::connect(window.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    // If the window is already gone, its signal has passed and loop.exec() would never return; the
    // QPointer is null in that case.
    if (!window.isNull()) loop.exec();
}

} // namespace clients
