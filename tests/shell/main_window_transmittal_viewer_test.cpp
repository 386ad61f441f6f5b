// The Module menu's Prepare Transmittal commands through the real main
// window: each item reaches the e-file viewer of its kind through the
// form-window factory with the forms printer of the print method, and
// while a viewer exists every one of them only brings it to the front.
#include "shell/form_windows.h"
#include "tests/shell/main_window_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace shell::testing {
namespace {

// A factory whose viewer is a plain window; it records each request.
class ViewerFormWindows final : public FormWindowFactory {
public:
    std::unique_ptr<QWidget> MakeFormWindow(const FormWindowInfo&) override { return nullptr; }
    QWidget* OpenTransmittalViewer(QWidget& owner, const TransmittalViewerRequest& request) override {
        requests.push_back(request);
        if (!chooseFile) return nullptr;
        auto* viewer = new QWidget(&owner, Qt::Window);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->show();
        last = viewer;
        return viewer;
    }

    std::vector<TransmittalViewerRequest> requests;
    bool chooseFile = true;
    QPointer<QWidget> last;
};

class MainWindowTransmittalViewerTest : public MainWindowTest {
protected:
    MainWindowTransmittalViewerTest() {
        WriteIniForDefaultDatabase();
        ShellEnvironment environment;
        environment.FormWindows = &factory_;
        StartMainWindow(std::move(environment));
    }

    // Chooses the Module menu's item `name` as a person does.
    void Choose(const char* name) {
        QAction* item = nullptr;
        for (QAction* action : window_->ModuleMenu().actions())
            if (action->objectName() == QLatin1String(name)) item = action;
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        QCoreApplication::processEvents();
    }

    ViewerFormWindows factory_;
};

TEST_F(MainWindowTransmittalViewerTest, EachCommandOpensItsKindWithTheFormsPrinterOfThePrintMethod) {
    program_.PrefGDIFormPrinter = "GDI Printer";
    program_.PrefDotFormPrinter = "Dot Printer";
    program_.PrefLaserFormPrinter = "Laser Printer";
    struct Case {
        const char* item;
        const char* caption;
        const char* printMethod;
        int kind;
        const char* printer;
    };
    const std::vector<Case> cases = {
        {"muMainModuleMagTransmittals", "Prepare IRS Transmittal 4804...", "G", 0, "GDI Printer"},
        {"muMainModuleMagW2", "Prepare SSA Transmittal W-2...", "D", 1, "Dot Printer"},
        {"muMainModuleMagW2C", "Prepare SSA Transmittal W-2C...", "L", 2, "Laser Printer"},
    };
    factory_.chooseFile = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        program_.PrintMethod = c.printMethod;
        Choose(c.item);
        ASSERT_FALSE(factory_.requests.empty());
        EXPECT_EQ(factory_.requests.back().Kind, c.kind);
        EXPECT_EQ(factory_.requests.back().PrinterName, c.printer);
        EXPECT_FALSE(factory_.requests.back().StartFolder.empty());
        EXPECT_EQ(window_->TransmittalViewer(), nullptr);
        for (QAction* action : window_->ModuleMenu().actions()) {
            if (action->objectName() == QLatin1String(c.item)) {
                EXPECT_EQ(action->text(), QString::fromLatin1(c.caption));
            }
        }
    }
    EXPECT_EQ(factory_.requests.size(), cases.size());
}

TEST_F(MainWindowTransmittalViewerTest, WhileAViewerExistsTheCommandsOnlyRaiseIt) {
    Choose("muMainModuleMagTransmittals");
    ASSERT_EQ(factory_.requests.size(), 1u);
    QWidget* viewer = window_->TransmittalViewer();
    ASSERT_NE(viewer, nullptr);
    viewer->hide();
    Choose("muMainModuleMagW2");
    Choose("muMainModuleMagW2C");
    EXPECT_EQ(factory_.requests.size(), 1u) << "a second viewer was made";
    EXPECT_EQ(window_->TransmittalViewer(), viewer);
    EXPECT_TRUE(viewer->isVisible());

    // Once it is closed and gone, a command makes a new one.
    viewer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window_->TransmittalViewer(), nullptr);
    Choose("muMainModuleMagW2");
    ASSERT_EQ(factory_.requests.size(), 2u);
    EXPECT_EQ(factory_.requests.back().Kind, 1);
    ASSERT_NE(window_->TransmittalViewer(), nullptr);
    window_->TransmittalViewer()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace shell::testing
