// The main window's pictures: the tool panel's buttons and the status
// glyphs show the icon table's pictures at a size rendered for the
// display's scale, and the window carries the program icon. The tool panel
// is saved as tool_panel@x<scale>.png for a person to look at; the case
// runs again at scale 1.5 (tests/shell/CMakeLists.txt).
#include "platform/widgets/qt_text.h"
#include "shell/menu_images.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <QImage>
#include <QTest>
#include <QToolButton>

namespace shell::testing {
namespace {

QImage IconPicture(const QIcon& icon, int pixels) { return icon.pixmap(QSize(pixels, pixels), 1.0).toImage(); }

class MainWindowIconsScreenshotTest : public MainWindowTest {};

// The pictures the main window shows come from the table, sharp at the
// display's scale, and the window carries the program icon.
TEST_F(MainWindowIconsScreenshotTest, ToolPanelShowsTheTablesIconsAtTheDisplayScale) {
    WriteIniForDefaultDatabase();
    TqlMain& main = StartMainWindow();
    main.resize(1280, 800);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    ASSERT_FALSE(main.windowIcon().isNull());
    EXPECT_EQ(IconPicture(main.windowIcon(), 32), IconPicture(ProgramIcon(), 32));

    const qreal ratio = main.devicePixelRatioF();
    const int pixels = qRound(kMenuImageSize * ratio);
    for (QToolButton* button : main.ToolButtons()) {
        SCOPED_TRACE(platform::ui::FromQString(button->objectName()));
        const int index = button->property("imageIndex").toInt();
        ASSERT_NE(FindIconEntry(IconKind::Image, index), nullptr) << index;
        // A rendered size for this scale: no picture is scaled up.
        EXPECT_TRUE(button->icon().availableSizes().contains(QSize(pixels, pixels)));
        EXPECT_EQ(IconPicture(button->icon(), pixels), IconPicture(MenuImage(index), pixels));
    }
    for (const int index : {kImageTimerOff, kImageTimerOn, kImageTinMatch, kImageTinNoMatch, kImageTinReady,
                            kImageTinNotApplicable, kImageServerInstallation, kImageWorkstationInstallation,
                            kImageBadInstallation, main.SocialMediaPane().ImageIndex(),
                            main.InformationPane().ImageIndex(), main.CurrentUserPane().ImageIndex(), 3, 49, 1, 50,
                            42})
        EXPECT_NE(FindIconEntry(IconKind::Image, index), nullptr) << index;

    QWidget* panel = main.ToolButtons().front()->parentWidget();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(SaveWindowPicture(*panel, "tool_panel").empty());
}

} // namespace
} // namespace shell::testing
