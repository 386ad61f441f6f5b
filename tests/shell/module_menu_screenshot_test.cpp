// Pictures of the Module menu opened with each of its submenus opened in
// turn, every submenu the menu holds, saved as
// "ModuleMenu_<submenu>@x<scale>.png" in the test build folder (the path is
// printed): the menu and the submenu beside it, as a person sees them. Each
// picture is read back and the submenu held to the layout checks; the
// transmittal items stand in the menu's order.
#include "platform/widgets/qt_text.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace shell::testing::module_menu_screenshot {
namespace {

class ModuleMenuScreenshotTest : public MainWindowTest {};

// The object names of the menu's items and submenus in order, a separator
// as "-".
std::vector<std::string> ItemNames(const QMenu& menu) {
    std::vector<std::string> names;
    for (QAction* action : menu.actions())
        names.push_back(action->isSeparator() ? "-" : platform::ui::FromQString(action->objectName()));
    return names;
}

TEST_F(ModuleMenuScreenshotTest, ModuleMenuWithEachSubmenuOpened) {
    WriteIniForDefaultDatabase();
    TqlMain& main = StartMainWindow();
    main.resize(1280, 800);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QMenu& menu = main.ModuleMenu();

    // The transmittal commands follow the transmitter, in their order.
    const std::vector<std::string> names = ItemNames(menu);
    const std::vector<std::string> transmittals = {
        "muMainModuleTransmitter",     "muMainModuleTransmitterNotes", "muMainModuleCopyPath",
        "muMainModuleViewFilers",      "-",                            "muMainModuleMagTransmittals",
        "muMainModuleIRSFIRE",         "muMainModuleIRSFIRETest",      "muMainModuleRenameRIRIDE",
        "-",                           "muMainModuleMagW2",            "muMainModuleMagW2C",
        "muMainModuleSSABSO",          "muMainModuleRenameW2REPORT",   "muMainModuleRenameW2CREPORT",
        "-",                           "muMainModuleRenameBULKTIN",    "-"};
    const auto at = std::find(names.begin(), names.end(), "muMainModuleTransmitter");
    ASSERT_NE(at, names.end());
    ASSERT_GE(names.end() - at, static_cast<std::ptrdiff_t>(transmittals.size()));
    EXPECT_EQ(std::vector<std::string>(at, at + static_cast<std::ptrdiff_t>(transmittals.size())), transmittals);

    int submenus = 0;
    for (QAction* action : menu.actions()) {
        QMenu* submenu = action->menu();
        if (submenu == nullptr || !action->isVisible()) continue;
        ++submenus;
        const std::string name = platform::ui::FromQString(submenu->objectName());
        SCOPED_TRACE(name);
        menu.popup(main.mapToGlobal(QPoint(0, 0)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        menu.setActiveAction(action);
        const QRect item = menu.actionGeometry(action);
        submenu->popup(menu.mapToGlobal(QPoint(menu.width(), item.top())));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(submenu));
        QCoreApplication::processEvents();

        // The menu with the submenu beside it, at the item that opens it.
        const QPixmap left = menu.grab();
        const QPixmap right = submenu->grab();
        const qreal ratio = left.devicePixelRatio();
        const int width = left.width() + right.width();
        const int height = std::max(left.height(), static_cast<int>(item.top() * ratio) + right.height());
        QPixmap picture(width, height);
        picture.fill(Qt::white);
        {
            QPainter painter(&picture);
            painter.drawPixmap(0, 0, left);
            painter.drawPixmap(left.width(), static_cast<int>(item.top() * ratio), right);
        }
        const std::string path = std::string(QY_SHELL_TEST_OUTPUT_DIR) + "/ModuleMenu_" + name + "@x" +
                                 ScreenshotScale() + ".png";
        ASSERT_TRUE(picture.save(platform::ui::PathToQString(path), "PNG"));
        std::printf("picture: %s\n", path.c_str());
        const QImage saved(platform::ui::PathToQString(path));
        EXPECT_EQ(saved.width(), width);
        EXPECT_EQ(saved.height(), height);
        EXPECT_GT(std::filesystem::file_size(path), 0U);
        EXPECT_GE(submenu->actions().size(), 1);
        const auto faults = qytest::LayoutFaults(*submenu);
        EXPECT_TRUE(faults.empty()) << qytest::DescribeFaults(faults);
        submenu->hide();
        menu.hide();
        QCoreApplication::processEvents();
    }
    // Copy a Transmittal's Path, View/Delete Filers and Reallocate at least.
    EXPECT_GE(submenus, 3);
}

} // namespace
} // namespace shell::testing::module_menu_screenshot
