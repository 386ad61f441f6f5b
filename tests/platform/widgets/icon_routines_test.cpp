// Tests of the system icons by index and of the choice between the small
// and the large form icon.
#include "platform/widgets/icon_routines.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QProxyStyle>

namespace platform::ui {
namespace icon_routines_test {
namespace {

TEST(LoadSystemIconTest, GivesTheStylesStandardIconByIndex) {
    const QStyle::StandardPixmap expected[] = {
        QStyle::SP_TitleBarMenuButton, QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
        QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion,    QStyle::SP_ComputerIcon,
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        QIcon icon = LoadSystemIcon(i);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.pixmap(32).toImage(), QApplication::style()->standardIcon(expected[i]).pixmap(32).toImage());
    }
    // Hand and exclamation are different pictures.
    EXPECT_NE(LoadSystemIcon(3).pixmap(32).toImage(), LoadSystemIcon(2).pixmap(32).toImage());
    EXPECT_TRUE(LoadSystemIcon(6).isNull());
    EXPECT_TRUE(LoadSystemIcon(-1).isNull());
}

// A style whose small icons have a chosen width.
class SmallIconStyle : public QProxyStyle {
public:
    explicit SmallIconStyle(int width) : width_(width) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_SmallIconSize) return width_;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int width_;
};

TEST(FormIconTest, TheLargeIconOnlyAboveTwentyTwoPixels) {
    const struct {
        int width;
        int expected;
    } cases[] = {{16, 1}, {22, 1}, {23, 2}, {32, 2}};
    for (const auto& c : cases) {
        SmallIconStyle style(c.width);
        EXPECT_EQ(FormIconId(1, 2, &style), c.expected) << c.width;
    }
    EXPECT_TRUE(LoadFormIcon(9001, 9002).isNull()); // no such resource
}

} // namespace
} // namespace icon_routines_test
} // namespace platform::ui
