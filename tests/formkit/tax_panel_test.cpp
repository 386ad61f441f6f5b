// Tests of the tax-form box's painting, rendered offscreen into pictures:
// the outer lines of BorderSides and the client rectangle they leave, the
// bevels and border frame on their sides, the hatch of fmPattern hiding the
// caption (and fmNormal bringing it back), where the caption goes for each
// alignment, the font size handed to the labels inside, and a picture of a
// few boxes as a form window shows them.
#include "formkit/window/tax_panel.h"

#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace formkit {
namespace {

// The box painted over a white background (what lies below a box shows
// where the box paints nothing).
QImage PanelPicture(TTaxPanel& panel) {
    QImage image(panel.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    panel.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool IsRed(const QColor& pixel) { return pixel.red() > 180 && pixel.green() < 120 && pixel.blue() < 120; }

// The smallest rectangle holding every caption-red pixel of `area`.
std::optional<QRect> RedPixels(const QImage& image, const QRect& area) {
    std::optional<QRect> found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!IsRed(image.pixelColor(x, y))) continue;
            found = found ? found->united(QRect(x, y, 1, 1)) : QRect(x, y, 1, 1);
        }
    return found;
}

TEST(TaxPanelTest, StartsWithTheDesignDefaults) {
    TTaxPanel panel;
    EXPECT_EQ(panel.size(), QSize(185, 45));
    EXPECT_EQ(panel.BevelSides(), TSides::All());
    EXPECT_EQ(panel.BorderColor(), kColorRed);
    EXPECT_EQ(panel.BorderSides(), TSides());
    EXPECT_EQ(panel.FillMethod(), fmNormal);
    EXPECT_EQ(panel.FillStyle(), Qt::BDiagPattern);
    EXPECT_EQ(panel.VerticalAlignment(), vaTop);
    EXPECT_EQ(panel.HorzTextOffset(), 1);
    EXPECT_EQ(panel.VertTextOffset(), 1);
    EXPECT_TRUE(panel.BroadcastFontSize());
    EXPECT_EQ(panel.Alignment(), taLeftJustify);
    EXPECT_EQ(panel.BevelInner(), bvNone);
    EXPECT_EQ(panel.BevelOuter(), bvNone);
    EXPECT_EQ(panel.BorderWidth(), 1);
    EXPECT_EQ(panel.Color(), kColorWhite);
    EXPECT_EQ(panel.Font(), (platform::ui::FontChoice{.Name = "Arial", .Size = 8, .Color = 0x000000FF}));
    EXPECT_EQ(TSides({sdLeft, sdTop}).Bits(), 0x03);
    EXPECT_EQ(TSides({sdRight, sdBottom}).Bits(), 0x0C);
}

TEST(TaxPanelTest, BorderSidesDrawTheOuterLineAndShrinkTheClientArea) {
    struct Case {
        TSides sides;
        QRect client;
    };
    for (const Case& c : std::vector<Case>{{TSides(), QRect(0, 0, 100, 40)},
                                           {TSides({sdLeft, sdTop}), QRect(1, 1, 99, 39)},
                                           {TSides({sdRight, sdBottom}), QRect(0, 0, 99, 39)},
                                           {TSides::All(), QRect(1, 1, 98, 38)}}) {
        SCOPED_TRACE(static_cast<int>(c.sides.Bits()));
        QWidget parent;
        auto* panel = new TTaxPanel(&parent);
        panel->SetBorderSides(c.sides);
        panel->SetBorderWidth(0);
        panel->resize(100, 40);
        EXPECT_EQ(panel->ClientRect(), c.client);
        // A control laid out to fill the box stays inside the outer line.
        auto* edit = new QWidget(panel);
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(edit);
        layout->activate();
        EXPECT_EQ(edit->geometry().topLeft(), c.client.topLeft());

        delete layout;
        delete edit;
        const QImage image = PanelPicture(*panel);
        EXPECT_EQ(image.pixelColor(0, 20) == Qt::black, c.sides.Contains(sdLeft));
        EXPECT_EQ(image.pixelColor(50, 0) == Qt::black, c.sides.Contains(sdTop));
        EXPECT_EQ(image.pixelColor(99, 20) == Qt::black, c.sides.Contains(sdRight));
        EXPECT_EQ(image.pixelColor(50, 39) == Qt::black, c.sides.Contains(sdBottom));
    }
}

TEST(TaxPanelTest, FramesAreDrawnInsideTheOuterLineOnTheBevelSides) {
    // Outer bevel two pixels lowered, then the border frame, on the left
    // and bottom only, inside a black outer line on the left.
    TTaxPanel panel;
    panel.resize(60, 30);
    panel.SetCaption("");
    panel.SetBorderSides({sdLeft});
    panel.SetBevelSides({sdLeft, sdBottom});
    panel.SetBevelOuter(bvLowered);
    panel.SetBevelWidth(2);
    panel.SetBorderColor(0x00FF0000); // blue
    const QImage image = PanelPicture(panel);
    const QRgb shadow = panel.palette().color(QPalette::Dark).rgb();
    const QRgb highlight = panel.palette().color(QPalette::Light).rgb();
    EXPECT_EQ(image.pixelColor(0, 10), QColor(Qt::black));
    EXPECT_EQ(image.pixel(1, 10), shadow);
    EXPECT_EQ(image.pixel(2, 10), shadow);
    EXPECT_EQ(image.pixelColor(3, 10), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(4, 10), QColor(Qt::white));
    // The bottom: highlight, highlight, border, from the edge inwards.
    EXPECT_EQ(image.pixel(30, 29), highlight);
    EXPECT_EQ(image.pixel(30, 28), highlight);
    EXPECT_EQ(image.pixelColor(30, 27), QColor(Qt::blue));
    // No frame on the top and right.
    EXPECT_EQ(image.pixelColor(30, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(59, 10), QColor(Qt::white));

    // Raised swaps the two colours.
    panel.SetBevelOuter(bvRaised);
    const QImage raised = PanelPicture(panel);
    EXPECT_EQ(raised.pixel(1, 10), highlight);
    EXPECT_EQ(raised.pixel(30, 29), shadow);
}

TEST(TaxPanelTest, PatternHidesTheCaptionUntilTheBoxIsPlainAgain) {
    TTaxPanel panel;
    panel.resize(120, 40);
    panel.SetCaption("5 Fishing boat proceeds");
    panel.SetBorderColor(kColorBlack);
    const QRect inside(2, 2, 116, 36);

    ASSERT_TRUE(RedPixels(PanelPicture(panel), inside).has_value());

    panel.SetFillMethod(fmPattern);
    const QImage hatched = PanelPicture(panel);
    EXPECT_FALSE(RedPixels(hatched, inside).has_value());
    EXPECT_FALSE(panel.PaintedCaption().has_value());
    // The hatch is the fill colour masked: white becomes 0x111111, on the
    // white below where it has no line.
    int hatchPixels = 0;
    int whitePixels = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = hatched.pixelColor(x, y);
            if (pixel == QColor(0x11, 0x11, 0x11)) ++hatchPixels;
            else if (pixel == QColor(Qt::white)) ++whitePixels;
            else ADD_FAILURE() << "pixel " << x << "," << y << " is " << pixel.name().toStdString();
        }
    EXPECT_GT(hatchPixels, 100);
    EXPECT_GT(whitePixels, hatchPixels);
    // The whole box is outlined with the last line's colour (the border).
    EXPECT_EQ(hatched.pixelColor(0, 20), QColor(Qt::black));
    EXPECT_EQ(hatched.pixelColor(119, 20), QColor(Qt::black));

    panel.SetFillMethod(fmNormal);
    EXPECT_TRUE(RedPixels(PanelPicture(panel), inside).has_value());
    ASSERT_TRUE(panel.PaintedCaption().has_value());
    EXPECT_EQ(panel.PaintedCaption()->Text, "5 Fishing boat proceeds");
}

TEST(TaxPanelTest, CaptionGoesWhereItsAlignmentsAndOffsetsPutIt) {
    // A 200 x 60 box without frames; an 8-point caption is 11 pixels high
    // and about 70 wide.
    struct Case {
        const char* name;
        TAlignment alignment;
        TVerticalAlignment vertical;
        int horzOffset;
        int vertOffset;
        // Where the caption's ink must lie.
        int minLeft, maxLeft, minRight, maxRight, minTop, maxTop, minBottom, maxBottom;
    };
    const std::vector<Case> cases = {
        {"TopLeft", taLeftJustify, vaTop, 1, 1, 1, 3, 40, 120, 1, 5, 6, 14},
        {"TopLeftWithDesignOffsets", taLeftJustify, vaTop, 10, 8, 10, 12, 50, 130, 8, 12, 13, 21},
        {"CentredHeader", taCenter, vaTop, 1, 1, 40, 90, 110, 160, 1, 5, 6, 14},
        {"RightJustified", taRightJustify, vaTop, 1, 1, 80, 160, 193, 199, 1, 5, 6, 14},
        {"Middle", taLeftJustify, vaCenter, 0, 0, 0, 3, 40, 120, 23, 29, 28, 36},
        {"Bottom", taLeftJustify, vaBottom, 0, 0, 0, 3, 40, 120, 46, 51, 52, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTaxPanel panel;
        panel.resize(200, 60);
        panel.SetBorderWidth(0);
        panel.SetCaption("RECIPIENT'S name");
        panel.SetAlignment(c.alignment);
        panel.SetVerticalAlignment(c.vertical);
        panel.SetHorzTextOffset(c.horzOffset);
        panel.SetVertTextOffset(c.vertOffset);
        const std::optional<QRect> ink = RedPixels(PanelPicture(panel), QRect(0, 0, 200, 60));
        ASSERT_TRUE(ink.has_value());
        EXPECT_GE(ink->left(), c.minLeft);
        EXPECT_LE(ink->left(), c.maxLeft);
        EXPECT_GE(ink->right(), c.minRight);
        EXPECT_LE(ink->right(), c.maxRight);
        EXPECT_GE(ink->top(), c.minTop);
        EXPECT_LE(ink->top(), c.maxTop);
        EXPECT_GE(ink->bottom(), c.minBottom);
        EXPECT_LE(ink->bottom(), c.maxBottom);
    }
}

TEST(TaxPanelTest, LabelsInsideTakeTheCaptionsFinalSize) {
    struct Case {
        bool broadcast;
        int labelPixels;
    };
    // A 10-point caption in a 135-pixel box ends at 7 points (9 pixels).
    for (const Case& c : std::vector<Case>{{true, 9}, {false, 20}}) {
        TTaxPanel panel;
        panel.resize(135, 45);
        panel.SetFont(platform::ui::FontChoice{.Name = "Arial", .Size = 10, .Color = 0x000000FF});
        panel.SetCaption("1 Nonemployee compensation");
        panel.SetBroadcastFontSize(c.broadcast);
        auto* label = new QLabel(QStringLiteral("$"), &panel);
        QFont font = label->font();
        font.setPixelSize(20);
        label->setFont(font);
        // A label that is not a direct child keeps its size.
        auto* inner = new QWidget(&panel);
        auto* deeper = new QLabel(QStringLiteral("x"), inner);
        deeper->setFont(font);
        PanelPicture(panel);
        EXPECT_EQ(label->font().pixelSize(), c.labelPixels) << c.broadcast;
        EXPECT_EQ(deeper->font().pixelSize(), 20);
    }
}

TEST(TaxPanelScreenshotTest, BoxesOfAFormWindow) {
    QWidget window;
    window.setObjectName(QStringLiteral("TaxPanels"));
    window.setWindowTitle(QStringLiteral("Form boxes"));
    window.resize(430, 150);
    struct Box {
        const char* caption;
        QRect at;
        TFillMethod fill;
        TAlignment alignment;
        int points;
    };
    const std::vector<Box> boxes = {
        {"PAYER'S TIN", QRect(10, 10, 130, 45), fmNormal, taLeftJustify, 7},
        {"RECIPIENT'S TIN", QRect(140, 10, 130, 45), fmNormal, taLeftJustify, 7},
        {"1 Nonemployee compensation", QRect(270, 10, 150, 45), fmNormal, taLeftJustify, 8},
        {"2 Payer made direct sales totaling $5,000 or more", QRect(10, 55, 200, 45), fmNormal, taLeftJustify, 8},
        {"3", QRect(210, 55, 210, 45), fmPattern, taLeftJustify, 7},
        {"Account number (see instructions)", QRect(10, 100, 200, 40), fmNormal, taLeftJustify, 10},
        {"State income", QRect(210, 100, 210, 40), fmNormal, taCenter, 7},
    };
    for (const Box& box : boxes) {
        auto* panel = new TTaxPanel(&window);
        panel->setGeometry(box.at);
        panel->SetCaption(box.caption);
        panel->SetFillMethod(box.fill);
        panel->SetAlignment(box.alignment);
        panel->SetBorderColor(kColorBlack);
        panel->SetBorderSides({sdLeft, sdTop});
        panel->SetHorzTextOffset(2);
        panel->SetVertTextOffset(-1);
        panel->SetFont(platform::ui::FontChoice{.Name = "Arial", .Size = box.points, .Color = 0x000000FF});
        if (box.fill == fmNormal) {
            auto* edit = new QLineEdit(panel);
            edit->setGeometry(4, box.at.height() - 24, box.at.width() - 8, 20);
        }
    }
    window.show();
    shell::testing::ExpectWindowLooksRight(window, "tax_panels");
}

} // namespace
} // namespace formkit
