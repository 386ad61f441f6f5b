// Tests of the report preview window over small reports of one page a
// record, driven as a person does: the top bar's buttons clicked, keys typed
// into the window and the page edit, clicks on the page, every prompt
// scripted. They cover the pages showing while they are generated, the
// zoom of small reports, paging and Go To, zooming, closing while
// generating, printing into the PDF, the printer setup and the printer
// description's failures, waiting for a preview, and a picture of a
// finished preview. The page painter is checked on pictures of its own.
#include "clients/reports/report_page_painter.h"
#include "clients/reports/report_preview.h"
#include "clients/reports/report_preview_page_view.h"

#include "platform/ui/dialogs.h"
#include "report/report_context.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/printer_choice.h"
#include "tests/clients/report_preview_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/pdf_inspection.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace clients {
namespace report_preview_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;
using platform::ui::ToQString;

// Finds a control by its object name at any depth below the window. A missing name, or one of
// another type, throws with that name, so callers can use the reference without a check.
template <typename T>
T& Child(QWidget& window, std::string_view name) {
    T* child = window.findChild<T*>(ToQString(name));
    if (child == nullptr) throw std::logic_error("no child " + std::string(name));
    return *child;
}

// The displayed text of a button, label or edit, tried in that order; another type of widget
// throws. Accelerator marks are kept, so a caller compares with "&Cancel" and not "Cancel".
std::string Text(QWidget& window, std::string_view name) {
    QWidget& child = Child<QWidget>(window, name);
    if (auto* button = qobject_cast<QToolButton*>(&child)) return FromQString(button->text());
    if (auto* label = qobject_cast<QLabel*>(&child)) return FromQString(label->text());
    if (auto* edit = qobject_cast<QLineEdit*>(&child)) return FromQString(edit->text());
    throw std::logic_error("no text of " + std::string(name));
}

std::string LaserName() { return std::string(testing::kPreviewLaserName); }

// Qt also reports a widget as disabled when a parent is disabled, so this tells whether a person
// could use the control.
bool Enabled(QWidget& window, std::string_view name) { return Child<QWidget>(window, name).isEnabled(); }

// Runs the event loop until `done` holds (at most 20 seconds).
bool WaitUntil(const std::function<bool()>& done) {
    // The condition is tested before the first wait, so one that already holds costs nothing. Each
    // qWait handles pending events, which is what lets timers, resizes and deferred deletions
    // happen meanwhile.
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 20000) return false;
        QTest::qWait(1);
    }
    return true;
}

// The window must be active and not just visible: the tests type keys and check hasFocus(), which
// is true only in the active window. A failed ASSERT leaves this function but not the calling
// test.
void Show(TrptPreview& window) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

void Click(TrptPreview& window, std::string_view button) {
    // The button's handler runs before mouseClick returns, so prompts it raises have to be
    // scripted before this call. Qt drops the click if the button is disabled.
    QTest::mouseClick(&Child<QToolButton>(window, button), Qt::LeftButton);
}

// Lets the generation timer run until the preview has followed its
// report printer to the end.
void Finish(TrptPreview& window) {
    // The fixture opens windows with generation paused; without this the wait below would run into
    // its time limit.
    window.PauseGeneration(false);
    ASSERT_TRUE(WaitUntil([&] { return window.Finished(); }));
}

// The names the page shows (texts of the detail band), read from the
// report printer's page: which page the view shows is PageNumber.
std::string ShownName(TrptPreview& window) {
    // The page number is 0 until a first page exists. Pages are numbered from 1, so there is
    // nothing to read before that.
    const int32_t number = window.PageNumber();
    if (number < 1) return {};
    // Looks for a text that starts with "Name " including the blank. The header "Names" differs at
    // the fifth character and is passed over.
    for (const report::PagePrimitive& item : window.Printer().Page(number).Items)
        if (const auto* text = std::get_if<report::TextPrimitive>(&item))
            if (text->Text.rfind("Name ", 0) == 0) return text->Text;
    return {};
}

using testing::ReportPreviewTest;

// ---- Generation ---------------------------------------------------------------

TEST_F(ReportPreviewTest, PagesShowWhileTheReportIsGenerated) {
    // Open leaves the generation paused, so each StepGeneration below is one controlled step and
    // the states in between can be checked.
    TrptPreview& window = Open(MakePrinter(12));
    Show(window);
    EXPECT_EQ(FromQString(window.windowTitle()), "Preview - Names");
    EXPECT_EQ(window.PageNumber(), 0);
    EXPECT_EQ(Text(window, "sbClose"), "&Cancel");
    EXPECT_EQ(shell::Hint(Child<QWidget>(window, "sbClose")), "Cancel processing and exit...|");
    for (std::string_view name : {"sbFirst", "sbPrior", "sbNext", "sbLast", "sbGoTo", "edGoTo", "sbPrint", "sbSetup"})
        EXPECT_FALSE(Enabled(window, name)) << name;
    // The page count pane stays hidden until the report is finished, as the end of this test
    // shows.
    EXPECT_FALSE(Child<QWidget>(window, "pnPageCount").isVisible());

    // The first step brings page 1 into view, while the printer is still busy and the Go To, Print
    // and Setup controls wait for the end.
    window.StepGeneration();
    EXPECT_EQ(window.PageNumber(), 1);
    EXPECT_EQ(ShownName(window), "Name 1");
    EXPECT_FALSE(window.Finished());
    EXPECT_EQ(window.Printer().Status(), report::ReportStatus::Busy);
    for (std::string_view name : {"sbGoTo", "edGoTo", "sbPrint", "sbSetup"}) EXPECT_FALSE(Enabled(window, name)) << name;
    // Page 1 is shown and there is no page 2 yet to go to.
    EXPECT_FALSE(Enabled(window, "sbNext"));
    // Page 1 describes the selected printer.
    EXPECT_EQ(Text(window, "pnPrinterName"), LaserName());
    EXPECT_EQ(Text(window, "pnPrinterServer"), "LOCAL");
    EXPECT_EQ(Text(window, "pnPrinterPort"), std::string(testing::kPreviewLaserPort));
    EXPECT_EQ(Text(window, "pnPrinterLocation"), std::string(testing::kPreviewLaserLocation));

    // A second page makes Next and Last usable while generating goes on.
    window.StepGeneration();
    EXPECT_EQ(window.Printer().PageCount(), 2);
    EXPECT_TRUE(Enabled(window, "sbNext"));
    EXPECT_TRUE(Enabled(window, "sbLast"));
    // Paging needs only a further page, but printing needs the whole report.
    EXPECT_FALSE(Enabled(window, "sbPrint"));
    EXPECT_GT(Child<QProgressBar>(window, "pnProgress").value(), 0);

    // The timer generates the rest.
    Finish(window);
    EXPECT_EQ(window.Printer().PageCount(), 12);
    // Generating the other eleven pages does not move the view away from page 1.
    EXPECT_EQ(window.PageNumber(), 1);
    for (std::string_view name : {"sbGoTo", "edGoTo", "sbPrint", "sbSetup", "sbNext", "sbLast"})
        EXPECT_TRUE(Enabled(window, name)) << name;
    EXPECT_EQ(Text(window, "sbClose"), "E&xit");
    EXPECT_EQ(shell::Hint(Child<QWidget>(window, "sbClose")), "Exit this preview|");
    // The bar was above 0 while generating and goes back to 0 at the end, so 0 does not mean that
    // nothing was made.
    EXPECT_EQ(Child<QProgressBar>(window, "pnProgress").value(), 0);
    EXPECT_TRUE(Child<QWidget>(window, "pnPageCount").isVisible());
    EXPECT_EQ(Text(window, "pnPageCount"), "Page 1 of 12");
}

TEST_F(ReportPreviewTest, SmallReportsShowAtFullSizeWhileGenerated) {
    struct Case {
        int pages;
        int32_t zoomAfterFirstPage;
        int32_t zoomFinished;
    };
    // Each window starts at 75 and goes to 100 with its first page. At the end a report of one or
    // two pages stays at 100, and one of three or more goes back to 75; the rows for 2 and 3 pages
    // mark that border.
    const Case cases[] = {{1, 100, 100}, {2, 100, 100}, {3, 100, 75}, {12, 100, 75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        TrptPreview& window = Open(MakePrinter(c.pages));
        Show(window);
        EXPECT_EQ(window.Zoom(), 75);
        window.StepGeneration();
        EXPECT_EQ(window.PageNumber(), 1);
        EXPECT_EQ(window.Zoom(), c.zoomAfterFirstPage);
        Finish(window);
        EXPECT_EQ(window.Zoom(), c.zoomFinished);
        // The report is finished, so closing asks nothing. The fixture holds its windows through
        // QPointer, which turns null when a window is deleted, so TearDown does not free it twice.
        window.close();
    }
}

TEST_F(ReportPreviewTest, AZoomChosenWhileASmallReportGeneratesStays) {
    TrptPreview& window = Open(MakePrinter(2));
    Show(window);
    window.StepGeneration();
    ASSERT_EQ(window.Zoom(), 100);
    // Left alone, two pages would finish at 100. Ending at 90 shows that the finish does not put
    // its own zoom over one the person chose.
    QTest::keyClick(&window, Qt::Key_Minus);
    EXPECT_EQ(window.Zoom(), 90);
    Finish(window);
    EXPECT_EQ(window.Zoom(), 90);
}

TEST_F(ReportPreviewTest, AReportGeneratedBeforeShowsAsFinished) {
    std::unique_ptr<report::ReportPrinter> printer = MakePrinter(3);
    // The whole report exists before the window is made, so the preview is finished even before it
    // is shown and no generation step is needed.
    printer->GenerateAll();
    TrptPreview& window = Open(std::move(printer));
    EXPECT_TRUE(window.Finished());
    Show(window);
    EXPECT_EQ(window.PageNumber(), 1);
    EXPECT_EQ(window.Zoom(), 75);
    EXPECT_EQ(Text(window, "pnPageCount"), "Page 1 of 3");
    EXPECT_EQ(Text(window, "pnPrinterName"), LaserName());
    EXPECT_EQ(Text(window, "sbClose"), "E&xit");
}

TEST_F(ReportPreviewTest, AnErrorOfTheReportIsShownAndEndsTheGeneration) {
    report::ReportDefinition definition = PagePerRecord("Names");
    // Bands[1] is the detail band, after the page header. RecordsPrinted counts the record being
    // printed: with one record a page the hook throws on the third, which leaves two complete
    // pages.
    definition.Bands[1].BeforePrint = [](report::ReportContext& context) {
        if (context.RecordsPrinted() == 3) throw std::runtime_error("The name column is damaged");
        return true;
    };
    TrptPreview& window = Open(MakePrinter(std::move(definition), 12));
    Show(window);
    // Scripted before Finish, because the box comes up from within the event loop that Finish
    // runs.
    dialogs_.ExpectMessageBox("The name column is damaged", "Error", DialogButtons::Ok, DialogIcon::Error,
                              DialogResult::Ok);
    // The error also has to make Finished() true, or this wait would time out.
    Finish(window);
    // Pages 1 and 2 stay; page 3 was open when the error came.
    EXPECT_EQ(window.Printer().PageCount(), 2);
    EXPECT_EQ(Text(window, "sbClose"), "E&xit");
    // The two pages that were completed can still be printed.
    EXPECT_TRUE(Enabled(window, "sbPrint"));
}

// ---- Paging -------------------------------------------------------------------

TEST_F(ReportPreviewTest, TheButtonsAndKeysPageThroughTheReport) {
    TrptPreview& window = Open(MakePrinter(12));
    Show(window);
    Finish(window);
    // One action and the page expected after it. Each step starts from the page the one before
    // left, so the order of the steps matters.
    struct Step {
        const char* what;
        std::function<void()> act;
        int32_t page;
    };
    // The walk is 1, 2, 3, 12, 12, 11, 10, 1, 1, 12, 1, 12, 1. The two repeats are the steps
    // beyond an end of the report, which leave the page as it is.
    const std::vector<Step> steps = {
        {"Next", [&] { Click(window, "sbNext"); }, 2},
        {"Page Down", [&] { QTest::keyClick(&window, Qt::Key_PageDown); }, 3},
        {"Last", [&] { Click(window, "sbLast"); }, 12},
        {"Next on the last page", [&] { QTest::keyClick(&window, Qt::Key_PageDown); }, 12},
        {"Prior", [&] { Click(window, "sbPrior"); }, 11},
        {"Page Up", [&] { QTest::keyClick(&window, Qt::Key_PageUp); }, 10},
        {"Ctrl+Page Up", [&] { QTest::keyClick(&window, Qt::Key_PageUp, Qt::ControlModifier); }, 1},
        {"Prior on the first page", [&] { QTest::keyClick(&window, Qt::Key_PageUp); }, 1},
        {"Ctrl+Page Down", [&] { QTest::keyClick(&window, Qt::Key_PageDown, Qt::ControlModifier); }, 12},
        {"Home", [&] { QTest::keyClick(&window, Qt::Key_Home); }, 1},
        {"End", [&] { QTest::keyClick(&window, Qt::Key_End); }, 12},
        {"First", [&] { Click(window, "sbFirst"); }, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(window.PageNumber(), step.page);
        // Record n is on page n, so the name read from the page confirms the page number
        // independently of the status text.
        EXPECT_EQ(ShownName(window), "Name " + std::to_string(step.page));
        EXPECT_EQ(Text(window, "pnPageCount"), "Page " + std::to_string(step.page) + " of 12");
        // First and Prior are off on page 1 and Next and Last on page 12; on the pages between,
        // all four are on.
        EXPECT_EQ(Enabled(window, "sbFirst"), step.page > 1);
        EXPECT_EQ(Enabled(window, "sbPrior"), step.page > 1);
        EXPECT_EQ(Enabled(window, "sbNext"), step.page < 12);
        EXPECT_EQ(Enabled(window, "sbLast"), step.page < 12);
    }
}

TEST_F(ReportPreviewTest, GoToTakesOnlyPagesOfTheReport) {
    TrptPreview& window = Open(MakePrinter(12));
    Show(window);
    Finish(window);
    Click(window, "sbGoTo");
    QLineEdit& edit = Child<QLineEdit>(window, "edGoTo");
    // The highest page, 12, has two digits.
    EXPECT_EQ(edit.maxLength(), 2);
    EXPECT_TRUE(edit.hasFocus());

    struct Case {
        const char* typed;
        size_t beeps;
        int32_t page;
        const char* left; // the edit's text afterwards
    };
    // Each row starts from the page the row before left: "0" beeps, empties the edit and stays on
    // 7. The page follows while typing, so "12" passes through page 1 on its way to 12. In "123"
    // the edit drops the third digit without a beep.
    const Case cases[] = {
        {"7", 0, 7, "7"},
        {"0", 1, 7, ""},
        {"13", 1, 1, ""},   // "1" shows page 1, "13" beeps
        {"12", 0, 12, "12"},
        {"123", 0, 12, "12"}, // a third digit does not fit
        {"x", 1, 12, ""},
        {"", 0, 12, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        edit.clear();
        // Beeps add up over the whole test, so a case counts only those since this point. It is
        // taken after the clear, which therefore cannot count.
        const size_t before = dialogs_.Beeps().size();
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        // Return adds no beep and no page change, as the empty row shows, and the focus stays in
        // the edit.
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_EQ(dialogs_.Beeps().size() - before, c.beeps);
        EXPECT_EQ(window.PageNumber(), c.page);
        EXPECT_EQ(FromQString(edit.text()), c.left);
        EXPECT_TRUE(edit.hasFocus());
    }

    // Escape empties the edit and leaves the page.
    QTest::keyClicks(&edit, QStringLiteral("5"));
    // The last case left the edit empty, so "5" is the whole input and shows page 5 without
    // Return.
    ASSERT_EQ(window.PageNumber(), 5);
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(FromQString(edit.text()), "");
    EXPECT_EQ(window.PageNumber(), 5);
    // Escape in the edit does not close the window.
    EXPECT_TRUE(window.isVisible());
}

TEST_F(ReportPreviewTest, GoToAllowsAsManyDigitsAsTheLastPageHas) {
    struct Case {
        int pages;
        int digits;
    };
    // The rows stand on both sides of each change in length: 9 and 10, 99 and 100, 999 and 1000.
    const Case cases[] = {{1, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {999, 3}, {1000, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        std::unique_ptr<report::ReportPrinter> printer = MakePrinter(c.pages);
        // Generating up front avoids waiting on the timer for up to 1000 pages, and Go To is
        // usable at once because the preview opens as finished.
        printer->GenerateAll();
        TrptPreview& window = Open(std::move(printer));
        Show(window);
        Click(window, "sbGoTo");
        EXPECT_EQ(Child<QLineEdit>(window, "edGoTo").maxLength(), c.digits);
        window.close();
    }
}

// ---- Zoom and scrolling -------------------------------------------------------

TEST_F(ReportPreviewTest, ClicksKeysAndButtonsZoom) {
    TrptPreview& window = Open(MakePrinter(12));
    Show(window);
    Finish(window);
    ReportPageView& view = window.PageView();
    // Clicks the sheet inside the scroll area, 20 pixels past the margin, so that the click lands
    // on the paper. Even at 10 % the page is about 81 pixels wide and still holds this point.
    const auto clickPage = [&](Qt::MouseButton button) {
        QWidget& sheet = *view.widget();
        QTest::mouseClick(&sheet, button, {}, QPoint(ReportPageView::kPageMargin + 20, ReportPageView::kPageMargin + 20));
    };
    // The zoom and the state of the two zoom buttons expected after an action. The steps build on
    // each other.
    struct Step {
        const char* what;
        std::function<void()> act;
        int32_t zoom;
        bool oneToOne; // 1-1 enabled afterwards
        bool fit;      // Fit enabled afterwards
    };
    // Starts from 75, the zoom of a finished report of twelve pages. Clicks and keys move it by
    // 10, and the 1-1 button sets 100 and is disabled there. None of the steps chooses Fit, so Fit
    // stays enabled throughout.
    const std::vector<Step> steps = {
        {"left click", [&] { clickPage(Qt::LeftButton); }, 85, true, true},
        {"right click", [&] { clickPage(Qt::RightButton); }, 75, true, true},
        {"+", [&] { QTest::keyClick(&window, Qt::Key_Plus); }, 85, true, true},
        {"-", [&] { QTest::keyClick(&window, Qt::Key_Minus); }, 75, true, true},
        {"1-1", [&] { Click(window, "sbZoomOneToOne"); }, 100, false, true},
        {"+ after 1-1", [&] { QTest::keyClick(&window, Qt::Key_Plus); }, 110, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(window.Zoom(), step.zoom);
        EXPECT_EQ(Enabled(window, "sbZoomOneToOne"), step.oneToOne);
        EXPECT_EQ(Enabled(window, "sbZoomToFit"), step.fit);
    }

    // Zooming in stops once 200 is passed; zooming out stops above 2.
    for (int i = 0; i < 20; ++i) clickPage(Qt::LeftButton);
    // From 110, nine clicks reach 200 and the other eleven change nothing.
    EXPECT_EQ(window.Zoom(), 200);
    QTest::keyClick(&window, Qt::Key_Plus);
    EXPECT_EQ(window.Zoom(), 200);
    for (int i = 0; i < 30; ++i) QTest::keyClick(&window, Qt::Key_Minus);
    // From 200, nineteen presses reach 10 and the rest are ignored, since a further step would
    // give 0.
    EXPECT_EQ(window.Zoom(), 10);
    QTest::keyClick(&window, Qt::Key_Minus); // 0 is below 2
    EXPECT_EQ(window.Zoom(), 10);
}

TEST_F(ReportPreviewTest, ZoomsOutsideTwoTo2000AreIgnored) {
    // The window is not shown: the zoom is set directly on the view, whose limits are wider than
    // the 200 at which the keys and clicks stop.
    TrptPreview& window = Open(MakePrinter(1));
    ReportPageView& view = window.PageView();
    struct Case {
        int32_t asked;
        int32_t zoom;
    };
    // A value out of range is dropped, not moved to the nearest limit: 0 after 2000 leaves 2000
    // and does not give 2. Each row therefore expects the last accepted zoom.
    const Case cases[] = {{2, 2}, {1, 2}, {2000, 2000}, {2001, 2000}, {0, 2000}, {-10, 2000}, {150, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        view.SetZoom(c.asked);
        EXPECT_EQ(view.Zoom(), c.zoom);
    }
}

TEST_F(ReportPreviewTest, FitFollowsTheWidthOfTheWindow) {
    TrptPreview& window = Open(MakePrinter(3));
    Show(window);
    Finish(window);
    ReportPageView& view = window.PageView();
    // The expected zoom, worked out anew at each call because the viewport changes with the
    // window. The page is 612 points wide, or 816 pixels at 100 %. With 612 pixels between the
    // margins the result is 75. The cast rounds down, so the page does not become wider than the
    // room it has.
    const auto fitZoom = [&] {
        const double room = view.viewport()->width() - 2 * ReportPageView::kPageMargin;
        return static_cast<int32_t>(room * 100.0 / (612.0 * 96.0 / 72.0));
    };
    Click(window, "sbZoomToFit");
    // Fit is off while it is in force, as 1-1 is at 100 %.
    EXPECT_FALSE(Enabled(window, "sbZoomToFit"));
    EXPECT_TRUE(Enabled(window, "sbZoomOneToOne"));
    EXPECT_TRUE(view.FitsWidth());
    EXPECT_EQ(window.Zoom(), fitZoom());
    // The page's width fills the view: no horizontal scrolling.
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);

    window.resize(window.width() / 2, window.height());
    // The view takes the new width through events, so the zoom may follow only after some turns of
    // the event loop.
    ASSERT_TRUE(WaitUntil([&] { return window.Zoom() == fitZoom(); })) << window.Zoom() << " vs " << fitZoom();
    // The window is 1004 pixels wide at first and 502 after halving. Even without margins that
    // gives at most 61 %, so the zoom has to drop below the usual 75.
    EXPECT_LT(window.Zoom(), 75);

    Click(window, "sbZoomOneToOne");
    EXPECT_EQ(window.Zoom(), 100);
    // Choosing 1-1 also ends the fitting, so later resizes no longer decide the zoom.
    EXPECT_FALSE(view.FitsWidth());
    EXPECT_TRUE(Enabled(window, "sbZoomToFit"));
}

TEST_F(ReportPreviewTest, ArrowKeysScrollThePage) {
    TrptPreview& window = Open(MakePrinter(1));
    Show(window);
    Finish(window);
    for (int i = 0; i < 13; ++i) QTest::keyClick(&window, Qt::Key_Plus); // 205: wider than the window
    ReportPageView& view = window.PageView();
    QScrollBar& across = *view.horizontalScrollBar();
    QScrollBar& down = *view.verticalScrollBar();
    // Without room to scroll in both directions the bars would stay at 0 and the steps below would
    // prove nothing, so the test stops here.
    ASSERT_GT(across.maximum(), 0);
    ASSERT_GT(down.maximum(), 0);
    // The key and the values of both scroll bars after it, added up from the start.
    struct Step {
        Qt::Key key;
        int across;
        int down;
    };
    // The step sizes are read from the bars, so the test does not depend on what the view sets
    // them to.
    const int a = across.singleStep();
    const int d = down.singleStep();
    const Step steps[] = {{Qt::Key_Down, 0, d}, {Qt::Key_Down, 0, 2 * d}, {Qt::Key_Right, a, 2 * d},
                          {Qt::Key_Up, a, d},   {Qt::Key_Left, 0, d}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        // The key goes to the window and not to the page view, so the window has to pass it on.
        QTest::keyClick(&window, step.key);
        EXPECT_EQ(across.value(), step.across);
        EXPECT_EQ(down.value(), step.down);
    }
    // Also from the page edit.
    QTest::keyClick(&Child<QLineEdit>(window, "edGoTo"), Qt::Key_Down);
    // The steps ended one step down, and this makes it two: the edit does not keep the Down key
    // for itself.
    EXPECT_EQ(down.value(), 2 * d);
}

// ---- Closing ------------------------------------------------------------------

constexpr std::string_view kUnfinishedText = "Preview - Names\r\nhas not finished!\r\n\r\nDo you want to abort?";

TEST_F(ReportPreviewTest, ClosingWhileGeneratingAsksAndNoGoesOn) {
    // The fixture owns this printer and the window only borrows it, so its state can still be read
    // after the window is deleted.
    report::ReportPrinter& printer = KeptPrinter(12);
    // A QPointer turns null when the window is deleted, which is how the test sees that the window
    // has gone.
    QPointer<TrptPreview> window = &OpenBorrowed(printer);
    Show(*window);
    window->StepGeneration();
    ASSERT_FALSE(window->Finished());

    dialogs_.ExpectMessageBox(kUnfinishedText, "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                              DialogResult::No);
    Click(*window, "sbClose");
    // Checked at once, so that a question that was not asked shows here and not after the rest of
    // the test.
    dialogs_.Verify();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(printer.Cancelled());

    // Generating goes on to the end; then the window closes without asking.
    Finish(*window);
    EXPECT_EQ(printer.PageCount(), 12);
    // No question is scripted for this click, since a finished preview closes without one.
    Click(*window, "sbClose");
    // The deletion goes through the event loop, so the pointer may not be null right after the
    // click.
    EXPECT_TRUE(WaitUntil([&] { return window.isNull(); }));
    // Closing a finished preview does not mark its report as cancelled.
    EXPECT_FALSE(printer.Cancelled());
}

TEST_F(ReportPreviewTest, YesCancelsTheReportAndClosesTheWindow) {
    report::ReportPrinter& printer = KeptPrinter(12);
    QPointer<TrptPreview> window = &OpenBorrowed(printer);
    Show(*window);
    window->StepGeneration();
    // Two steps give two complete pages, with more still to come.
    window->StepGeneration();
    dialogs_.ExpectMessageBox(kUnfinishedText, "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                              DialogResult::Yes);
    window->close(); // the window's close box
    // The question is answered inside close(), so the cancel has taken effect when it returns.
    EXPECT_TRUE(printer.Cancelled());
    // A cancelled report also ends as Finished. Cancelled() is what tells it from one that ran to
    // its end.
    EXPECT_EQ(printer.Status(), report::ReportStatus::Finished);
    EXPECT_TRUE(WaitUntil([&] { return window.isNull(); }));
    // The window is gone and no longer listens to the printer; the pages
    // made before the cancel stay.
    EXPECT_FALSE(printer.OnPageAvailable);
    // The printer lives on in the fixture, so a callback left set would reach into a deleted
    // window.
    EXPECT_FALSE(printer.OnProgress);
    // One page more than the two steps had completed before the cancel.
    EXPECT_EQ(printer.PageCount(), 3);
}

TEST_F(ReportPreviewTest, RunPreviewReturnsWhenTheWindowHasClosed) {
    report::ReportPrinter& printer = KeptPrinter(5);
    // Set only when the scripted person has found the window, so the test cannot pass because
    // RunPreview returned early.
    bool closed = false;
    // The person: waits for the pages, then presses Exit.
    std::function<void()> person = [&] {
        // RunPreview does not hand out its window, so it is looked for among the application's
        // top-level widgets until it is visible and finished.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* window = dynamic_cast<TrptPreview*>(top);
            if (window == nullptr || !window->isVisible() || !window->Finished()) continue;
            EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
            closed = true;
            // Returning after the click ends the polling; no further timer is started for a window
            // that is closing.
            Click(*window, "sbClose");
            return;
        }
        // Not ready yet: look again in 5 ms. The function passes itself on, so it has to be a
        // named std::function that outlives the RunPreview call.
        QTimer::singleShot(5, person);
    };
    // Scheduled before RunPreview, which blocks. The timer fires only once the preview's own event
    // loop is running.
    QTimer::singleShot(0, person);
    RunPreview(Services(), printer);
    EXPECT_TRUE(closed);
    EXPECT_EQ(printer.Status(), report::ReportStatus::Finished);
    EXPECT_EQ(printer.PageCount(), 5);
    EXPECT_FALSE(printer.Cancelled());
}

// ---- Print and Setup ----------------------------------------------------------

TEST_F(ReportPreviewTest, PrintWritesEveryPageIntoThePrintJob) {
    TrptPreview& window = Open(MakePrinter(12, "Client Names"));
    Show(window);
    Finish(window);
    // Going to page 2 shows that printing covers the whole report and not just the part from the
    // shown page on. It also puts the view where all four paging buttons are enabled, for the
    // checks at the end.
    Click(window, "sbNext");
    Click(window, "sbPrint");

    const std::string pdf = shell::PrintJobFile(program_, false, "Client Names");
    EXPECT_EQ(pdf, program_.PdfFolder + "/Client Names.pdf");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 12U);
    // The index counts from 0 and the records from 1, so page i must hold the number i + 1 beside
    // the title's "Client".
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_NE(pages[i].Find("Client"), nullptr);
        EXPECT_NE(pages[i].Find(std::to_string(i + 1)), nullptr);
    }
    // The tray gets an empty message first and then the one that names the job and the printer.
    const std::vector<std::pair<std::string, std::string>> tray = {
        {"", ""}, {"Client Names", "Now printing on " + LaserName()}};
    EXPECT_EQ(mainWindow_.TrayMessages(), tray);
    // The controls are as they were before printing.
    EXPECT_EQ(window.PageNumber(), 2);
    for (std::string_view name :
         {"sbFirst", "sbPrior", "sbNext", "sbLast", "sbGoTo", "edGoTo", "sbPrint", "sbSetup", "sbClose", "QRPreview"})
        EXPECT_TRUE(Enabled(window, name)) << name;
    // The zoom is still 75, so 1-1 can be chosen.
    EXPECT_TRUE(Enabled(window, "sbZoomOneToOne"));
}

TEST_F(ReportPreviewTest, APrintJobThatCannotBeWrittenIsReported) {
    // This folder is not created, so the file cannot be opened for writing.
    program_.PdfFolder = folder_.File("missing");
    TrptPreview& window = Open(MakePrinter(2));
    Show(window);
    Finish(window);
    const std::string pdf = program_.PdfFolder + "/Names.pdf";
    dialogs_.ExpectMessageBox("Cannot create file \"" + pdf + "\". No such file or directory", "Error", DialogButtons::Ok,
                              DialogIcon::Error, DialogResult::Ok);
    Click(window, "sbPrint");
    dialogs_.Verify();
    EXPECT_FALSE(std::filesystem::exists(pdf));
    // After the failure the controls are usable again as page 1 of 2 requires: Print and Next on,
    // Prior off.
    EXPECT_TRUE(Enabled(window, "sbPrint"));
    EXPECT_TRUE(Enabled(window, "sbNext"));
    EXPECT_FALSE(Enabled(window, "sbPrior"));
}

TEST_F(ReportPreviewTest, SetupChoosesThePrinterTheStatusBarDescribes) {
    TrptPreview& window = Open(MakePrinter(3));
    Show(window);
    Finish(window);
    // Kept to show that neither the setup nor new texts in the status panes resize the window.
    const QSize size = window.size();
    // The PDF printer is listed for what it is.
    const platform::ui::PrinterSetupRequest asked{{"PDF file", std::string(testing::kPreviewLaserName)}, 1, 1, false};

    // Cancel changes nothing.
    dialogs_.ExpectPrinterSetup(asked, std::nullopt);
    Click(window, "sbSetup");
    dialogs_.Verify();
    EXPECT_EQ(printer_->SelectedName(), LaserName());
    EXPECT_EQ(Text(window, "pnPrinterName"), LaserName());
    EXPECT_EQ(window.size(), size);

    // Another printer: the panes describe it.
    dialogs_.ExpectPrinterSetup(asked, platform::ui::PrinterSetupChoice{0, 1, false});
    Click(window, "sbSetup");
    dialogs_.Verify();
    // The printer's own name differs from what the person sees: the list and the name pane call it
    // "PDF file", while the selected name and the port pane give this one.
    EXPECT_EQ(printer_->SelectedName(), "RODURID");
    EXPECT_EQ(Text(window, "pnPrinterName"), "PDF file");
    EXPECT_EQ(Text(window, "pnPrinterServer"), "LOCAL");
    EXPECT_EQ(Text(window, "pnPrinterPort"), "RODURID");
    EXPECT_EQ(Text(window, "pnPrinterLocation"), "");
    EXPECT_EQ(window.size(), size);

    // The PDF printer's job goes to the PDF output folder.
    program_.PrefPdfOutputFolder = folder_.File("Out");
    // The folder has to exist before the job is written. It is a different one from PdfFolder,
    // where the laser's job goes in the printing test.
    std::filesystem::create_directories(program_.PrefPdfOutputFolder);
    Click(window, "sbPrint");
    EXPECT_EQ(test_pdf::Pages(program_.PrefPdfOutputFolder + "/Names.pdf").size(), 3U);
}

TEST_F(ReportPreviewTest, APrinterThatCannotBeDescribedIsReported) {
    // A way to spoil the printer's settings and the message the preview must then show.
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::string message;
    };
    // The first case deletes the printer's key although the list read earlier still holds its
    // name. The second keeps the key but stores the port as binary data where a string belongs.
    // Each gives its own error text.
    const Case cases[] = {
        {"printer removed since the list was read",
         [&] { store_.DeleteKey("Printers\\" + std::string(testing::kPreviewLaserName)); },
         "(Error 1801) The printer name is invalid. (Zelm.GetPrinterInfo)."},
        {"description cannot be read",
         [&] {
             store_.OpenKey("Printers\\" + std::string(testing::kPreviewLaserName))
                 ->SetValue("Port", platform::settings::SettingsValue::OfBinary({1}));
         },
         "(Error 13) The data is invalid. (GetPrinter)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrptPreview& window = Open(MakePrinter(3));
        Show(window);
        // Done after the window is open and before a page is made, because the description is read
        // when page 1 arrives.
        c.breakIt();
        // Page 1 describes the printer; the report goes on regardless.
        dialogs_.ExpectMessageBox(c.message, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        Finish(window);
        dialogs_.Verify();
        EXPECT_EQ(window.PageNumber(), 1);
        EXPECT_EQ(window.Printer().PageCount(), 3);
        // The name pane stays empty, while the pages and the paging work as usual.
        EXPECT_EQ(Text(window, "pnPrinterName"), "");
        EXPECT_TRUE(Enabled(window, "sbNext"));
        window.close();
        // The printer as it was for the next case.
        platform::settings::SettingsKey& laser = store_.CreateKey("Printers\\" + std::string(testing::kPreviewLaserName));
        laser.SetValue("Port", platform::settings::SettingsValue::OfString(std::string(testing::kPreviewLaserPort)));
        laser.SetValue("Default", platform::settings::SettingsValue::OfString("1"));
        printer_->Refresh();
    }
}

// ---- The window ---------------------------------------------------------------

TEST_F(ReportPreviewTest, PictureOfAFinishedPreview) {
    TrptPreview& window = Open(MakePrinter(12, "Client Master List"));
    Show(window);
    Finish(window);
    EXPECT_EQ(FromQString(window.windowTitle()), "Preview - Client Master List");
    // The window leaves 10 pixels free at each side and 35 above and below on the fixture's 1024 x
    // 768 screen: 1004 x 698 pixels, with 35 + 698 + 35 = 768.
    EXPECT_EQ(window.pos(), QPoint(10, 35));
    EXPECT_EQ(window.size(), QSize(1024 - 20, 768 - 70));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    struct Control {
        std::string_view name;
        std::string_view text;
    };
    // The texts of a finished report on page 1, with their accelerator marks. The printer panes
    // show what the fixture wrote into the settings store.
    const Control controls[] = {
        {"sbFirst", "&First"},         {"sbPrior", "&Prior"},    {"sbNext", "&Next"},    {"sbLast", "&Last"},
        {"sbGoTo", "&Go To"},          {"lbSelectPage", "Page #"}, {"edGoTo", ""},         {"sbZoomOneToOne", "&1-1"},
        {"sbZoomToFit", "Fi&t"},       {"sbPrint", "P&rint"},    {"sbSetup", "&Setup"},  {"sbClose", "E&xit"},
        {"pnPageCount", "Page 1 of 12"}, {"pnPrinterName", "Office Laser"}, {"pnPrinterServer", "LOCAL"},
        {"pnPrinterPort", "lpd://10.0.0.5/q"}, {"pnPrinterLocation", "Room 201"},
    };
    for (const Control& control : controls) {
        SCOPED_TRACE(std::string(control.name));
        EXPECT_TRUE(Child<QWidget>(window, control.name).isVisible());
        EXPECT_EQ(Text(window, control.name), control.text);
    }
    const std::pair<std::string_view, std::string_view> hints[] = {
        {"pnPrinterName", "Name of printer to be used|"},
        {"pnPrinterServer", "Server that controls the selected printer|"},
        {"pnPrinterPort", "Port to which this printer is connected|"},
        {"pnPrinterLocation", "WinNT - Printer location~Win32 - Printer comment|"},
    };
    // The hints are compared whole, with the bar at the end that belongs to the stored text.
    for (const auto& [name, hint] : hints) EXPECT_EQ(shell::Hint(Child<QWidget>(window, name)), hint) << name;
    EXPECT_TRUE(Child<QWidget>(window, "QRPreview").isVisible());
    EXPECT_TRUE(Child<QWidget>(window, "pnProgress").isVisible());
    // Comes after the single checks, so that a wrong text is named before the picture as a whole
    // is compared. Screen, printer and data all come from the fixture.
    shell::testing::ExpectWindowLooksRight(window, "report_preview");
}

TEST_F(ReportPreviewTest, ADoubleClickOnTheTopBarMaximisesAndRestores) {
    TrptPreview& window = Open(MakePrinter(1));
    Show(window);
    // The double click has to land on the bar itself, because a button under the mouse would take
    // it instead.
    QWidget& bar = Child<QWidget>(window, "pnSpeedPanel");
    // Between Setup and the close button, where the bar shows.
    const QPoint gap((Child<QWidget>(window, "sbSetup").geometry().right() +
                      Child<QWidget>(window, "sbClose").geometry().left()) / 2,
                     bar.height() / 2);
    // The point is in the bar's own coordinates, since the buttons' geometry is relative to their
    // parent. It is worked out once and used again on the maximised window.
    QTest::mouseDClick(&bar, Qt::LeftButton, {}, gap);
    // The change of window state may arrive only through the event loop, so it is waited for.
    EXPECT_TRUE(WaitUntil([&] { return window.isMaximized(); }));
    QTest::mouseDClick(&bar, Qt::LeftButton, {}, gap);
    EXPECT_TRUE(WaitUntil([&] { return !window.isMaximized(); }));
}

// ---- The page painter -------------------------------------------------------------

// The columns and rows of `image` that hold ink (darker than mid-grey)
// inside `area`; an empty rectangle when there is none.
QRect InkBounds(const QImage& image, const QRect& area) {
    // Starts empty and grows by one pixel at a time; uniting an empty rectangle with a pixel gives
    // that pixel. With no ink it stays empty, which the callers check with isEmpty().
    QRect ink;
    // QRect's bottom and right are the last row and column inside it, hence <= in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    return ink;
}

QImage PaintedPage(const report::GeneratedPage& page, int32_t zoom) {
    // Pixels for each point: 96 / 72, or about 1.33, at 100 %. A page of 612 x 792 points then
    // becomes 816 x 1056 pixels.
    const double scale = ReportPixelsPerPoint(zoom);
    const QSize size = ReportPagePixelSize(page, scale);
    QImage image(size, QImage::Format_RGB32);
    // Red has a grey value of 87, below the limit of 128, so InkBounds would also count any spot
    // left unpainted as ink.
    image.fill(Qt::red); // anything the painter leaves shows
    QPainter painter(&image);
    PaintReportPage(painter, page, scale);
    // The painter has to let go of the image before it is returned.
    painter.end();
    return image;
}

// Position and width are in points, like the page. The box is always 14 points high, enough for
// one line of the 10 point font.
report::TextPrimitive TextAt(double left, double top, double width, std::string text, report::TextAlign alignment) {
    report::TextPrimitive primitive;
    primitive.Left = left;
    primitive.Top = top;
    primitive.Width = width;
    primitive.Height = 14;
    primitive.Text = std::move(text);
    primitive.Font.Size = 10;
    primitive.Alignment = alignment;
    return primitive;
}

TEST(ReportPagePainterTest, TextsSitInTheirBoxesAsAligned) {
    struct Case {
        const char* what;
        report::TextAlign alignment;
    };
    const Case cases[] = {{"left", report::TextAlign::Left},
                          {"centre", report::TextAlign::Center},
                          {"right", report::TextAlign::Right}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        report::GeneratedPage page;
        page.Items.push_back(TextAt(72, 72, 216, "WWWW", c.alignment));
        const QImage image = PaintedPage(page, 100);
        // 96 pixels an inch at 100 %: the box is x 96..384, y 96..~115.
        const QRect box(96, 96, 288, 19);
        // Searches the whole page and not just the box, so that ink in the wrong place is found
        // too.
        const QRect ink = InkBounds(image, QRect(0, 0, image.width(), image.height()));
        ASSERT_FALSE(ink.isEmpty());
        // One pixel of slack on each side allows for the smoothing of the letters' edges.
        EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width();
        // The free space on each side of the ink tells the alignments apart. Four letters fill
        // only a small part of the 288 pixels, so the side away from the alignment must keep more
        // than 150.
        const int leftRoom = ink.left() - box.left();
        const int rightRoom = box.right() - ink.right();
        switch (c.alignment) {
        case report::TextAlign::Left:
            EXPECT_LE(leftRoom, 3);
            EXPECT_GT(rightRoom, 150);
            break;
        case report::TextAlign::Center:
            EXPECT_NEAR(leftRoom, rightRoom, 4);
            break;
        case report::TextAlign::Right:
            EXPECT_LE(rightRoom, 3);
            EXPECT_GT(leftRoom, 150);
            break;
        }
        // The paper is white everywhere else; the border is grey, not ink.
        EXPECT_EQ(image.pixel(300, 500), qRgb(255, 255, 255));
        // The border is exactly 128, and InkBounds counts only values below that, so the border
        // does not widen the ink found above.
        EXPECT_EQ(image.pixel(0, 0), qRgb(128, 128, 128));
    }
}

TEST(ReportPagePainterTest, TextsAreClippedToTheirBoxes) {
    report::GeneratedPage page;
    // The box is 30 points wide, which is 40 pixels at 100 %, far less than the text needs.
    page.Items.push_back(TextAt(72, 72, 30, "A very long name that does not fit", report::TextAlign::Left));
    const QImage image = PaintedPage(page, 100);
    const QRect ink = InkBounds(image, QRect(0, 0, image.width(), image.height()));
    ASSERT_FALSE(ink.isEmpty());
    // The box runs from 96 to 136, and no ink may lie further right.
    EXPECT_LE(ink.right(), 96 + 40);
}

TEST(ReportPagePainterTest, LinesFramesAndFontsScaleWithTheZoom) {
    report::GeneratedPage page;
    // A level line from 72 to 216 points, 144 points down, with a pen of 1 point.
    page.Items.push_back(report::LinePrimitive{72, 144, 216, 144, 1.0});
    // Left, top, width and height: the frame spans 72 to 216 points across and 288 to 360 down.
    page.Items.push_back(report::FramePrimitive{72, 288, 144, 72, 1.0});
    for (const int32_t zoom : {50, 100, 200}) {
        SCOPED_TRACE(zoom);
        const QImage image = PaintedPage(page, zoom);
        const double scale = ReportPixelsPerPoint(zoom);
        // The whole page scales: 408 x 528 pixels at 50 %, 816 x 1056 at 100 % and 1632 x 2112 at
        // 200 %.
        EXPECT_EQ(image.size(), QSize(qRound(612 * scale), qRound(792 * scale)));
        // Within half the pen (at least a pixel) and a pixel of rounding.
        const double near = std::max(1.0, scale / 2) + 1;
        // Looks only at the top 200 points, which hold the line at 144 but not the frame, which
        // starts at 288.
        const QRect line = InkBounds(image, QRect(0, 0, image.width(), qRound(200 * scale)));
        // The tolerance is 2 pixels at 50 % and 100 %, and about 2.3 at 200 %, where half the pen
        // is more than one pixel.
        EXPECT_NEAR(line.left(), 72 * scale, near);
        EXPECT_NEAR(line.right(), 216 * scale, near);
        EXPECT_NEAR(line.center().y(), 144 * scale, near);
        // The strip from 250 to 450 points holds the whole frame and leaves the line out.
        const QRect frame = InkBounds(image, QRect(0, qRound(250 * scale), image.width(), qRound(200 * scale)));
        EXPECT_NEAR(frame.left(), 72 * scale, near);
        EXPECT_NEAR(frame.top(), 288 * scale, near);
        EXPECT_NEAR(frame.right(), 216 * scale, near);
        EXPECT_NEAR(frame.bottom(), 360 * scale, near);
        // A frame is an outline.
        EXPECT_EQ(image.pixel(qRound(144 * scale), qRound(324 * scale)), qRgb(255, 255, 255));
    }
    const report::ReportFont font{"Courier New", 12, true, true, true, true};
    // At 75 % a point is exactly one pixel (96 / 72 x 0.75), so the 12 point font must come out 12
    // pixels high.
    const QFont qtFont = ReportQtFont(font, ReportPixelsPerPoint(75));
    EXPECT_EQ(FromQString(qtFont.family()), "Courier New");
    EXPECT_EQ(qtFont.pixelSize(), 12);
    // The four flags of the report font must each reach the Qt font.
    EXPECT_TRUE(qtFont.bold() && qtFont.italic() && qtFont.underline() && qtFont.strikeOut());
}

} // namespace
} // namespace report_preview_test
} // namespace clients
