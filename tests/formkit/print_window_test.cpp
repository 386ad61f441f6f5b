// Tests of the screen print, driven as a person does: Execute opens the
// print window, which is answered from its own modal loop by clicking its
// buttons, with every prompt scripted. The job is read back with poppler
// (pdfinfo for pages, title and paper; pdftoppm for the picture): one page,
// the window's picture stretched with its proportions kept and centred in
// the printable area, for wide and tall windows and a printer with margins.
// Also: the printer asked for, a missing one (warning, then the default),
// printer setup, Cancel, and a job that cannot be written.
#include "formkit/printing/print_window.h"
#include "formkit/printing/print_window_dialog.h"
#include "formkit/window/window_image_print.h"

#include "platform/print/printer.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/test_services.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace formkit {
namespace {

using platform::settings::SettingsValue;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// The output of a shell command.
std::string ScreenPrintRun(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    if (!pipe) return out;
    char buffer[512];
    while (const size_t read = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, read);
    return out;
}

// The value of pdfinfo's line `name` ("Pages", "Title", "Page size").
std::string PdfInfo(const std::string& file, const std::string& name) {
    const std::string info = ScreenPrintRun("pdfinfo '" + file + "' 2>/dev/null");
    const size_t at = info.find(name + ":");
    if (at == std::string::npos) return {};
    size_t start = info.find_first_not_of(' ', at + name.size() + 1);
    return info.substr(start, info.find('\n', start) - start);
}

// Page 1 of `file` as a picture at 36 dots per inch: a pixel is 2 points.
QImage PdfPage(const std::string& file, const std::string& folder) {
    const std::string stem = folder + "/page";
    ScreenPrintRun("pdftoppm -r 36 -png -singlefile '" + file + "' '" + stem + "' 2>&1");
    return QImage(platform::ui::PathToQString(stem + ".png"));
}

bool IsWindowRed(const QColor& pixel) { return pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60; }
bool IsPaperWhite(const QColor& pixel) { return pixel.red() > 245 && pixel.green() > 245 && pixel.blue() > 245; }

class PrintWindowTest : public ::testing::Test {
protected:
    PrintWindowTest() {
        form_.setWindowTitle(QStringLiteral("Form 1099-NEC"));
        form_.setAutoFillBackground(true);
        QPalette palette = form_.palette();
        palette.setColor(QPalette::Window, Qt::red);
        form_.setPalette(palette);
        form_.resize(400, 200);
    }
    ~PrintWindowTest() override { EXPECT_NO_THROW(services_.dialogs.Verify()); }

    // Adds the printer `name` with `values` to the settings and reads the
    // printers again.
    void AddPrinter(const std::string& name, const std::vector<std::pair<std::string, int>>& values) {
        platform::settings::SettingsKey& key = services_.store->CreateKey("Printers\\" + name);
        for (const auto& [value, number] : values) key.SetValue(value, SettingsValue::OfInteger(number));
        services_.printer->Refresh();
    }

    // Runs the screen print of the form; `answer` acts in the shown window.
    bool Execute(TPrintWindowDialog& dialog, const std::function<void(TPrintWindow&)>& answer) {
        bool answered = false;
        qytest::AnswerNextModal([&](QWidget* shown) {
            answered = true;
            auto* window = dynamic_cast<TPrintWindow*>(shown);
            ASSERT_NE(window, nullptr);
            answer(*window);
            if (window->isVisible()) {
                ADD_FAILURE() << "the answer left the print window open";
                window->reject();
            }
        });
        const bool result = dialog.Execute();
        EXPECT_TRUE(answered);
        return result;
    }

    std::string JobFile() const { return jobs_.File("SCREEN PRINT_ Form 1099-NEC.pdf"); }

    shell::testing::TestServices services_;
    platform::ui::Services servicesRef_ = services_.Services();
    platform::testing::TempDir jobs_;
    QWidget form_;
};

TEST_F(PrintWindowTest, WindowIsPrintedStretchedAndCentredOnOnePage) {
    struct Case {
        const char* name;
        QSize window;
        bool laserWithMargins;
        // Points of the page that must show the window, and the paper.
        std::vector<QPoint> red;
        std::vector<QPoint> white;
    };
    // Letter paper is 612 x 792 points. A 2:1 window fills the width and
    // is 306 high from 243; a 1:2 window fills the height and is 396 wide
    // from 108. The laser printer leaves 1 inch at the left and half an
    // inch at the top and bottom: the printable area is 540 x 720 from
    // (72, 36), and the 2:1 window fills its width, 270 high from 261.
    const std::vector<Case> cases = {
        {"Wide", QSize(400, 200), false, {{306, 396}, {4, 260}, {606, 530}}, {{306, 200}, {306, 600}}},
        {"Tall", QSize(200, 400), false, {{306, 396}, {120, 10}, {490, 780}}, {{60, 396}, {560, 396}}},
        {"WideWithMargins", QSize(400, 200), true, {{90, 396}, {600, 280}}, {{40, 396}, {342, 240}, {342, 550}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form_.resize(c.window);
        if (c.laserWithMargins) {
            AddPrinter("Laser", {{"ResolutionX", 300}, {"ResolutionY", 300}, {"OffsetLeft", 300}, {"OffsetTop", 150},
                                 {"MarginBottom", 150}});
        }
        TPrintWindowDialog dialog(servicesRef_, jobs_.Path().string(), &form_);
        dialog.SetPrinter(c.laserWithMargins ? "Laser" : "");
        EXPECT_TRUE(Execute(dialog, [](TPrintWindow& window) { QTest::mouseClick(&window.OkButton(), Qt::LeftButton); }));

        ASSERT_TRUE(std::filesystem::exists(JobFile()));
        EXPECT_EQ(PdfInfo(JobFile(), "Pages"), "1");
        EXPECT_EQ(PdfInfo(JobFile(), "Title"), "SCREEN PRINT: Form 1099-NEC");
        EXPECT_TRUE(PdfInfo(JobFile(), "Page size").starts_with("612 x 792 pts")) << PdfInfo(JobFile(), "Page size");
        const QImage page = PdfPage(JobFile(), jobs_.Path().string());
        ASSERT_EQ(page.size(), QSize(306, 396));
        for (const QPoint& point : c.red)
            EXPECT_TRUE(IsWindowRed(page.pixelColor(point / 2))) << point.x() << "," << point.y();
        for (const QPoint& point : c.white)
            EXPECT_TRUE(IsPaperWhite(page.pixelColor(point / 2))) << point.x() << "," << point.y();
        std::filesystem::remove(JobFile());
    }
}

TEST_F(PrintWindowTest, ShowsThePrinterAskedForOrTheDefault) {
    AddPrinter("Laser", {{"Default", 1}});
    AddPrinter("Check Printer", {});
    struct Case {
        std::string asked;
        std::string shown;
    };
    for (const Case& c : std::vector<Case>{{"", "Laser"}, {"check printer", "Check Printer"}, {"RODURID", "PDF file"}}) {
        TPrintWindowDialog dialog(servicesRef_, jobs_.Path().string(), &form_);
        dialog.SetPrinter(c.asked);
        EXPECT_FALSE(Execute(dialog, [&](TPrintWindow& window) {
            EXPECT_EQ(platform::ui::FromQString(window.PrinterLabel().text()), c.shown) << c.asked;
            EXPECT_EQ(shell::Hint(window.PrinterLabel()), c.shown + "|");
            EXPECT_EQ(window.WindowGroup().title(), QStringLiteral(" Form 1099-NEC "));
            QTest::mouseClick(&window.CancelButton(), Qt::LeftButton);
        }));
    }
    // Cancel prints nothing, and no printer was reported missing.
    EXPECT_TRUE(std::filesystem::is_empty(jobs_.Path()));
    EXPECT_TRUE(services_.dialogs.Prompts().empty());
}

TEST_F(PrintWindowTest, MissingPrinterIsReportedAndTheDefaultUsed) {
    AddPrinter("Laser", {{"Default", 1}});
    services_.dialogs.ExpectMessageBox("Printer not found: \r\rLaser 2\r\rThe default will be used!", "Warning",
                                       DialogButtons::Ok, DialogIcon::Warning, DialogResult::Ok);
    TPrintWindowDialog dialog(servicesRef_, jobs_.Path().string(), &form_);
    dialog.SetPrinter("Laser 2");
    EXPECT_TRUE(Execute(dialog, [](TPrintWindow& window) {
        EXPECT_EQ(window.PrinterLabel().text(), QStringLiteral("Laser"));
        QTest::mouseClick(&window.OkButton(), Qt::LeftButton);
    }));
    EXPECT_EQ(services_.printer->SelectedName(), "Laser");
    EXPECT_TRUE(std::filesystem::exists(JobFile()));
    // The warning came with a beep.
    EXPECT_EQ(services_.dialogs.Beeps().size(), 1U);
}

TEST_F(PrintWindowTest, PrinterSetupChangesPrinterPaperAndOrientation) {
    AddPrinter("Laser", {});
    platform::ui::PrinterSetupRequest request;
    request.Printers = {"PDF file", "Laser"};
    request.PrinterIndex = 0;
    request.PaperSize = 1;
    services_.dialogs.ExpectPrinterSetup(request, platform::ui::PrinterSetupChoice{1, 5, true});
    TPrintWindowDialog dialog(servicesRef_, jobs_.Path().string(), &form_);
    EXPECT_TRUE(Execute(dialog, [](TPrintWindow& window) {
        EXPECT_EQ(shell::Hint(window.PrinterSetupButton()), "Printer setup|");
        QTest::mouseClick(&window.PrinterSetupButton(), Qt::LeftButton);
        EXPECT_EQ(window.PrinterLabel().text(), QStringLiteral("Laser"));
        QTest::mouseClick(&window.OkButton(), Qt::LeftButton);
    }));
    EXPECT_TRUE(PdfInfo(JobFile(), "Page size").starts_with("1008 x 612 pts")) << PdfInfo(JobFile(), "Page size");
}

TEST_F(PrintWindowTest, FailedJobIsReportedAndTheWindowStaysOpen) {
    services_.dialogs.ExpectMessageBox("Job aborted or printer error!", "Error", DialogButtons::Ok, DialogIcon::Error,
                                       DialogResult::Ok);
    const std::string missing = jobs_.File("no such folder");
    TPrintWindowDialog dialog(servicesRef_, missing, &form_);
    EXPECT_FALSE(Execute(dialog, [](TPrintWindow& window) {
        QTest::mouseClick(&window.OkButton(), Qt::LeftButton);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.OkButton().isEnabled());
        EXPECT_TRUE(window.CancelButton().isEnabled());
        QTest::mouseClick(&window.CancelButton(), Qt::LeftButton);
    }));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(PrintWindowTest, PictureOfThePrintWindow) {
    QLabel* text = new QLabel(QStringLiteral("PAYER'S name, street address, city or town"), &form_);
    text->move(10, 10);
    text->adjustSize();
    TPrintWindowDialog dialog(servicesRef_, jobs_.Path().string(), &form_);
    EXPECT_FALSE(Execute(dialog, [](TPrintWindow& window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Print Window (Screen Print)"));
        shell::testing::ExpectWindowLooksRight(window, "print_window");
        QTest::mouseClick(&window.CancelButton(), Qt::LeftButton);
    }));
}

TEST(FitImageInAreaTest, KeepsProportionsAndCentres) {
    struct Case {
        QSizeF image;
        QRectF area;
        QRectF expected;
    };
    for (const Case& c : std::vector<Case>{
             {QSizeF(400, 200), QRectF(0, 0, 612, 792), QRectF(0, 243, 612, 306)},
             {QSizeF(200, 400), QRectF(0, 0, 612, 792), QRectF(108, 0, 396, 792)},
             {QSizeF(100, 100), QRectF(72, 36, 540, 720), QRectF(72, 126, 540, 540)},
             {QSizeF(0, 0), QRectF(0, 0, 100, 50), QRectF(50, 25, 0, 0)},
         }) {
        EXPECT_EQ(FitImageInArea(c.image, c.area), c.expected);
    }
}

} // namespace
} // namespace formkit
