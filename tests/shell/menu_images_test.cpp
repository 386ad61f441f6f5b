// Tests of the program's pictures: every row of the icon table gives a
// picture at each rendered size, different commands never share a picture,
// unknown numbers still show something, pixmaps follow the display's
// scale, forms take their family's icon and the icon resources reach
// LoadFormIcon. The whole table is saved as icon_table@x<scale>.png for a
// person to look at (at scales 1 and 1.5).
#include "platform/widgets/icon_routines.h"
#include "platform/widgets/qt_text.h"
#include "shell/menu_images.h"
#include "shell/main_window/main_window.h"
#include "tests/shell/window_screenshot.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace shell::testing {
namespace {

QImage PictureAt(const QIcon& icon, int size) { return icon.pixmap(QSize(size, size), 1.0).toImage(); }

// Something a person sees: pixels at least a quarter opaque (a disabled
// picture is drawn faded).
bool HasVisiblePixels(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 64) return true;
    return false;
}

std::string RowName(const IconTableEntry& entry) {
    return std::to_string(static_cast<int>(entry.Kind)) + ":" + std::to_string(entry.Number) + " " +
           std::string(entry.IconName);
}

TEST(IconTableTest, EveryRowHasAPictureAtEveryRenderedSize) {
    ASSERT_FALSE(IconTable().empty());
    for (const IconTableEntry& entry : IconTable()) {
        SCOPED_TRACE(RowName(entry));
        const QIcon icon = TableIcon(entry.Kind, entry.Number);
        ASSERT_FALSE(icon.isNull());
        EXPECT_FALSE(entry.Meaning.empty());
        for (int size : kMenuIconSizes) {
            SCOPED_TRACE(size);
            EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
            const QImage image = PictureAt(icon, size);
            EXPECT_EQ(image.size(), QSize(size, size));
            EXPECT_TRUE(HasVisiblePixels(image));
        }
    }
}

TEST(IconTableTest, DifferentCommandsNeverShareAPicture) {
    // Within one kind, rows that name a different icon or modifier must look
    // different at the sizes of 100 % and 150 % scale; image rows never
    // share an icon at all (two numbers are two commands or two states).
    for (const int size : {16, 24}) {
        std::map<std::pair<IconKind, QByteArray>, const IconTableEntry*> seen;
        for (const IconTableEntry& entry : IconTable()) {
            QImage image = PictureAt(TableIcon(entry.Kind, entry.Number), size);
            const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()),
                                   static_cast<qsizetype>(image.sizeInBytes()));
            const auto [at, added] = seen.emplace(std::make_pair(entry.Kind, bytes), &entry);
            if (added) continue;
            const IconTableEntry& other = *at->second;
            const bool sameIcon = other.IconName == entry.IconName && other.Modifier == entry.Modifier;
            EXPECT_TRUE(sameIcon && entry.Kind != IconKind::Image)
                << RowName(entry) << " looks like " << RowName(other) << " at " << size;
        }
    }
}

TEST(IconTableTest, LooksUpByKindAndNumber) {
    const IconTableEntry* timerOff = FindIconEntry(IconKind::Image, kImageTimerOff);
    ASSERT_NE(timerOff, nullptr);
    EXPECT_EQ(timerOff->IconName, "chronometer-pause");
    EXPECT_EQ(FindIconEntry(IconKind::Resource, kImageTimerOff), nullptr);
    EXPECT_EQ(FindIconEntry(IconKind::Image, 9999), nullptr);
    EXPECT_TRUE(TableIcon(IconKind::Image, 9999).isNull());
}

TEST(MenuImageTest, UnknownNumbersGetATileOfTheirOwnAndNegativeNumbersNone) {
    EXPECT_TRUE(MenuImage(-1).isNull());
    EXPECT_TRUE(MenuImagePixmap(-1).isNull());
    const QIcon unknown = MenuImage(9998);
    ASSERT_FALSE(unknown.isNull());
    EXPECT_TRUE(HasVisiblePixels(PictureAt(unknown, 16)));
    EXPECT_NE(PictureAt(unknown, 16), PictureAt(MenuImage(9997), 16));
    for (int size : kMenuIconSizes) EXPECT_TRUE(unknown.availableSizes().contains(QSize(size, size))) << size;
    // A table number is the table's picture, not a tile.
    EXPECT_EQ(PictureAt(MenuImage(kImageTimerOn), 16), PictureAt(TableIcon(IconKind::Image, kImageTimerOn), 16));
}

// A picture asked for again (the notes button's, once per record read) is
// the same icon, not one read and decoded again.
TEST(MenuImageTest, EachPictureIsMadeOnceAndHandedOutAgain) {
    for (const int index : {kImageTimerOn, 9990}) {
        SCOPED_TRACE(index);
        const qint64 first = MenuImage(index).cacheKey();
        const int made = MenuImagesMade();
        for (int i = 0; i < 100; ++i) EXPECT_EQ(MenuImage(index).cacheKey(), first);
        (void)MenuImagePixmap(index, kMenuImageSize, 1.5);
        EXPECT_EQ(MenuImagesMade(), made);
    }
}

TEST(MenuImageTest, PixmapsCarryTheDevicePixelRatio) {
    const struct {
        int index;
        qreal ratio;
        int pixels;
    } cases[] = {{kImageTimerOff, 1.0, 16}, {kImageTimerOff, 1.5, 24}, {kImageTimerOff, 2.0, 32}, {9998, 1.5, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const QPixmap pixmap = MenuImagePixmap(c.index, kMenuImageSize, c.ratio);
        EXPECT_EQ(pixmap.size(), QSize(c.pixels, c.pixels));
        EXPECT_EQ(pixmap.devicePixelRatio(), c.ratio);
    }
    // The 24 pixel picture is the one rendered for that size, not the 16
    // pixel one scaled up.
    const auto premultiplied = [](const QImage& image) {
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    EXPECT_EQ(premultiplied(MenuImagePixmap(kImageTimerOff, kMenuImageSize, 1.5).toImage()),
              premultiplied(QImage(QStringLiteral(":/menu-icons/24/chronometer-pause.png"))));
}

TEST(FormIconTest, FormsTakeTheIconOfTheirFamily) {
    const struct {
        const char* form;
        int family; // -1: not a form
    } cases[] = {{"1099-MISC", 1}, {"W-2", 2}, {"1095-C", 3}, {"W3", 0}, {"1096", 0}, {"no such form", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const QIcon expected = c.family < 0 ? MenuImage(130) : TableIcon(IconKind::Form, c.family);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(PictureAt(FormIcon(c.form), 16), PictureAt(expected, 16));
    }
}

TEST(LoadFormIconTest, ReadsTheIconResourcesOfTheTable) {
    for (const IconTableEntry& entry : IconTable()) {
        if (entry.Kind != IconKind::Resource) continue;
        SCOPED_TRACE(entry.Number);
        const QIcon icon = platform::ui::LoadFormIcon(entry.Number, entry.Number);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(PictureAt(icon, 32), PictureAt(TableIcon(IconKind::Resource, entry.Number), 32));
    }
    // Protected and unprotected browse modes can be told apart.
    EXPECT_NE(PictureAt(platform::ui::LoadFormIcon(14, 14), 16), PictureAt(platform::ui::LoadFormIcon(30, 30), 16));
}

// The whole table as a picture for a person to look at; runs again at
// scale 1.5 with the other screenshot cases.
// One sheet: each row's picture at the display's scale, its number and its
// meaning.
TEST(IconTableScreenshotTest, SheetOfEveryRow) {
    const qreal ratio = qGuiApp->devicePixelRatio();
    constexpr int kRowHeight = 22;
    constexpr int kColumnWidth = 330;
    constexpr int kRows = 40;
    const int count = static_cast<int>(IconTable().size());
    const int columns = (count + kRows - 1) / kRows;
    QPixmap sheet(QSize(columns * kColumnWidth, kRows * kRowHeight) * ratio);
    sheet.setDevicePixelRatio(ratio);
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        QFont font = painter.font();
        font.setPixelSize(11);
        painter.setFont(font);
        int row = 0;
        for (const IconTableEntry& entry : IconTable()) {
            const int x = (row / kRows) * kColumnWidth;
            const int y = (row % kRows) * kRowHeight;
            painter.drawPixmap(x + 4, y + 3, TableIcon(entry.Kind, entry.Number).pixmap(QSize(16, 16), ratio));
            const char* kind = entry.Kind == IconKind::Image ? "" : entry.Kind == IconKind::Resource ? "r" : "f";
            painter.drawText(QRect(x + 24, y, kColumnWidth - 28, kRowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                             QStringLiteral("%1%2  %3").arg(QLatin1String(kind)).arg(entry.Number).arg(
                                 platform::ui::ToQString(entry.Meaning)));
            ++row;
        }
    }
    const std::string path = std::string(QY_SHELL_TEST_OUTPUT_DIR) + "/icon_table@x" + ScreenshotScale() + ".png";
    ASSERT_TRUE(sheet.save(platform::ui::PathToQString(path), "PNG"));
    std::printf("picture: %s\n", path.c_str());
}

} // namespace
} // namespace shell::testing
