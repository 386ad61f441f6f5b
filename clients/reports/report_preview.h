// TrptPreview: the one preview window of every report of the program. It
// shows the pages of a report printer (report/report_printer.h) while they
// are still being generated, lets the user page through them, zoom, choose
// a printer and print them into the print job's PDF, and frees itself when
// it is closed.
//
// States: generating (the report printer is busy: Print, Setup and Go To
// disabled, the close button reads "&Cancel") and finished (the printer has
// made its last page, or was cancelled: everything enabled, the close
// button reads "E&xit"). The generation runs on the user-interface thread:
// a zero-interval timer asks the report printer for one more page at a
// time, so that the window stays responsive and shows page 1 as soon as it
// exists. A close while generating asks first; Yes cancels the report
// printer.
//
// While a report has at most two pages and is still generating it is shown
// at 100 %; once it has more, the zoom that was set before (the initial 75,
// or the user's) comes back, unless the user zoomed meanwhile.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;
class QProgressBar;
class QStatusBar;
class QTimer;
class QToolButton;

namespace datamodel {
class MainWindowServices;
struct ProgramValues;
} // namespace datamodel

namespace platform::print {
class Printer;
} // namespace platform::print

namespace platform::ui {
class Dialogs;
class ScreenProbe;
} // namespace platform::ui

namespace report {
class ReportPrinter;
} // namespace report

namespace clients {

class ReportPageView;

// What the window works with, all borrowed: each must outlive the window.
struct ReportPreviewServices {
    // The unfinished-work question, the beeps, the error boxes, the
    // printer-setup dialog.
    platform::ui::Dialogs& Dialogs;
    // The printers and the selected one: the status bar describes it, Setup
    // changes it, Print writes its job.
    platform::print::Printer& Printer;
    // The screen the window is sized to.
    platform::ui::ScreenProbe& Screen;
    // The PDF folders of the print jobs.
    const datamodel::ProgramValues& Program;
    // The tray message after printing; null: none.
    datamodel::MainWindowServices* MainWindow = nullptr;
};

class TrptPreview final : public QWidget {
public:
    static constexpr std::string_view kCaptionPrefix = "Preview - ";
    static constexpr int32_t kInitialZoom = 75;
    static constexpr int32_t kOneToOneZoom = 100;
    // The zoom steps of the mouse and the "+" and "-" keys; zooming in
    // stops below kZoomInLimit.
    static constexpr int32_t kZoomStep = 10;
    static constexpr int32_t kZoomInLimit = 200;
    // Reports of at most this many pages show at 100 % while generating.
    static constexpr int32_t kSmallReportPages = 2;
    // The window's place and the room it leaves at the screen's edges.
    static constexpr int kLeft = 10;
    static constexpr int kTop = 35;

    static constexpr std::string_view kCancelCaption = "&Cancel";
    static constexpr std::string_view kCancelHint = "Cancel processing and exit...|";
    static constexpr std::string_view kExitCaption = "E&xit";
    static constexpr std::string_view kExitHint = "Exit this preview|";
    static constexpr std::string_view kPageCountFormat = "Page %s of %s";
    static constexpr std::string_view kNowPrintingText = "Now printing on ";

    // Makes the window (not shown) over `printer`, which the window owns
    // (the first form) or borrows (the second: it must outlive the
    // window): caption "Preview - " + the printer's title, placed at 10, 35
    // and sized to the screen less 2 x 10 by 2 x 35. A printer not yet
    // finished is generated from then on; one already finished shows its
    // pages as they are. `parent` (may be null) owns the window as a
    // window of its own.
    static TrptPreview* CreatePreview(const ReportPreviewServices& services,
                                      std::unique_ptr<report::ReportPrinter> printer, QWidget* parent = nullptr);
    static TrptPreview* CreatePreview(const ReportPreviewServices& services, report::ReportPrinter& printer,
                                      QWidget* parent = nullptr);

    ~TrptPreview() override;
    TrptPreview(const TrptPreview&) = delete;
    TrptPreview& operator=(const TrptPreview&) = delete;

    report::ReportPrinter& Printer() noexcept { return printer_; }
    // The report printer has reached the finished state and the window has
    // followed it.
    bool Finished() const noexcept { return finished_; }
    // The page shown (0 while there is none) and the zoom in percent.
    int32_t PageNumber() const;
    int32_t Zoom() const;
    ReportPageView& PageView() noexcept { return *view_; }

    // Generates one more page now, as the generation timer does; nothing
    // once finished. Errors of the report are shown and end the generation.
    void StepGeneration();
    // Holds the generation timer (true) or lets it run again (false); for
    // callers that want to show the window before the pages come.
    void PauseGeneration(bool paused);

    // Zoom 100 while a small report is generating; the page-count pane's
    // "Page n of m".
    void UpdatePageCount();
    // UpdatePageCount, the selected printer's panes, UpdateNavButtons. A
    // printer that cannot be described has been reported to the user by
    // then (the error box of datamodel::GetPrinterInfo); the panes keep
    // their texts.
    void UpdateStatus();
    // First and Prior enabled above page 1, Next and Last below the last.
    void UpdateNavButtons();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TrptPreview(const ReportPreviewServices& services, std::unique_ptr<report::ReportPrinter> owned,
                report::ReportPrinter& printer, QWidget* parent);

    void BuildControls();
    void BuildSpeedPanel(QWidget& panel);
    void BuildStatusBar();
    void WatchKeys(QWidget& widget);
    QToolButton* MakeSpeedButton(QWidget& panel, std::string_view objectName, std::string_view caption);

    void StartGeneration();
    void PageAvailable(int32_t page);
    void Progress(int32_t percent);
    void FinishGeneration();

    void ShowPage(int32_t number);
    void First();
    void Prior();
    void Next();
    void Last();
    void GoToClick();
    void ApplyGoTo();
    void ZoomBy(int32_t step);
    void ZoomOneToOne();
    void ZoomToFit();
    void UserZoomed();
    void Print();
    void Setup();
    void ToggleMaximized();
    bool HandleKey(QObject* watched, const QKeyEvent& key);

    // Sizes a status pane to its text width + 6 pixels.
    static void FitPaneToText(QLabel& pane);

    ReportPreviewServices services_;
    std::unique_ptr<report::ReportPrinter> owned_;
    report::ReportPrinter& printer_;
    // The report printer's own handlers, given back when the window goes.
    std::function<void(int32_t)> previousPageAvailable_;
    std::function<void(int32_t)> previousProgress_;
    bool finished_ = false;
    bool stepping_ = false;
    // The user zoomed: small reports no longer switch to 100 %.
    bool userZoomed_ = false;
    // The zoom (and fit mode) set before a small report went to 100 %.
    struct ZoomSetting {
        int32_t zoom;
        bool fit;
    };
    std::optional<ZoomSetting> zoomBeforeSmallReport_;

    QTimer* generation_ = nullptr;
    ReportPageView* view_ = nullptr;
    QWidget* speedPanel_ = nullptr;
    QToolButton* sbFirst_ = nullptr;
    QToolButton* sbPrior_ = nullptr;
    QToolButton* sbNext_ = nullptr;
    QToolButton* sbLast_ = nullptr;
    QToolButton* sbGoTo_ = nullptr;
    QLineEdit* edGoTo_ = nullptr;
    QToolButton* sbZoomOneToOne_ = nullptr;
    QToolButton* sbZoomToFit_ = nullptr;
    QToolButton* sbPrint_ = nullptr;
    QToolButton* sbSetup_ = nullptr;
    QToolButton* sbClose_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QLabel* pnPageCount_ = nullptr;
    QProgressBar* pnProgress_ = nullptr;
    QLabel* pnPrinterName_ = nullptr;
    QLabel* pnPrinterServer_ = nullptr;
    QLabel* pnPrinterPort_ = nullptr;
    QLabel* pnPrinterLocation_ = nullptr;
};

// Shows a preview of `printer` (which must outlive the call) and returns
// once the window has closed: the caller's own window may hide meanwhile.
// The window is modal to the application while it shows, so that nothing
// else starts while the caller waits.
void RunPreview(const ReportPreviewServices& services, report::ReportPrinter& printer, QWidget* parent = nullptr);

// Prints the pages `printer` has made as one job on the selected printer
// (titled as the report) and tells the tray; nothing for a report without
// pages.
void PrintReportPages(const ReportPreviewServices& services, const report::ReportPrinter& printer);

// "Print now (no preview)": generates the whole report, then
// PrintReportPages.
void PrintReportNow(const ReportPreviewServices& services, report::ReportPrinter& printer);

// The step of a report made and printed at once: `done` of `total` parts
// (the pages made, then the pages drawn) are done; answers whether the run
// goes on.
using ReportRunStep = std::function<bool(int64_t done, int64_t total)>;

// PrintReportNow told of its progress between pages: once `step` answers
// false the generation stops and no file is written (an existing one stays
// as it was), and the answer is false; true when the report was printed
// (or had no pages).
bool PrintReportNow(const ReportPreviewServices& services, report::ReportPrinter& printer,
                    const ReportRunStep& step);

} // namespace clients
