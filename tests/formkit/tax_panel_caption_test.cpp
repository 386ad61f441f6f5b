// Tests of the tax-form box's caption fitting: the design resolution's
// pixel heights, the Liberation fonts standing in for the designs'
// families, and a table of captions and box widths with the size and text
// each ends at, checked both through the fitting routine and through what a
// box of that width really paints.
#include "formkit/window/tax_panel_caption.h"

#include "formkit/window/tax_panel.h"
#include "platform/widgets/qt_text.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFontInfo>
#include <QImage>

#include <string>
#include <vector>

namespace formkit {
namespace {

TEST(TaxPanelCaptionTest, PointSizesBecomePixelsAtTheDesignResolution) {
    struct Case {
        int points;
        int pixels;
    };
    for (const Case c : std::vector<Case>{{6, 8}, {7, 9}, {8, 11}, {9, 12}, {10, 13}, {12, 16}, {0, 1}}) {
        EXPECT_EQ(FontPixelHeight(c.points), c.pixels) << c.points;
    }
}

TEST(TaxPanelCaptionTest, DesignFamiliesAreDrawnWithTheirLiberationFonts) {
    struct Case {
        std::string family;
        QString drawnWith;
    };
    for (const Case& c : std::vector<Case>{{"Arial", QStringLiteral("Liberation Sans")},
                                           {"arial", QStringLiteral("Liberation Sans")},
                                           {"Courier New", QStringLiteral("Liberation Mono")},
                                           {"Times New Roman", QStringLiteral("Liberation Serif")}}) {
        const QFont font = MetricFont(platform::ui::FontChoice{.Name = c.family, .Size = 8});
        // The font really found on this machine, not only the name asked.
        EXPECT_EQ(QFontInfo(font).family(), c.drawnWith) << c.family;
        EXPECT_EQ(font.pixelSize(), 11);
        EXPECT_FALSE(font.kerning());
    }
}

// The widths below sit well away from the text widths of neighbouring
// sizes (Liberation Sans, hinted or not), so each case tests one branch of
// the fitting: it fits, it shrinks to a size, it is shortened, it is kept
// whole because not even "... " fits.
struct CaptionCase {
    const char* name;
    std::string caption;
    int points;
    int width;
    int fittedPoints;
    std::string fittedText;
};

const std::vector<CaptionCase> kCaptionCases = {
    {"FitsAtItsSize", "PAYER'S TIN", 8, 120, 8, "PAYER'S TIN"},
    {"TenPointFitsWide", "1 Nonemployee compensation", 10, 190, 10, "1 Nonemployee compensation"},
    {"TenPointShrinksToEight", "1 Nonemployee compensation", 10, 155, 8, "1 Nonemployee compensation"},
    {"TenPointShrinksToSeven", "1 Nonemployee compensation", 10, 135, 7, "1 Nonemployee compensation"},
    {"TenPointShortenedAtSeven", "1 Nonemployee compensation", 10, 100, 7, "1 Nonemployee com... "},
    {"EightPointShortenedAtSeven", "Account number (see instructions)", 8, 99, 7, "Account number (se... "},
    {"SevenPointDrawnAtSix", "1 Nonemployee compensation", 7, 116, 6, "1 Nonemployee compensation"},
    {"SevenPointFitsAtSeven", "1 Nonemployee compensation", 7, 130, 7, "1 Nonemployee compensation"},
    {"NotEvenTheEllipsisFits", "PAYER'S TIN", 8, 10, 7, "PAYER'S TIN"},
    {"EmptyCaption", "", 8, 40, 8, ""},
};

class TaxPanelCaptionFit : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(TaxPanelCaptionFit, EndsAtTheSizeAndTextOfTheTable) {
    const CaptionCase& c = GetParam();
    const platform::ui::FontChoice font{.Name = "Arial", .Size = c.points, .Color = 0x000000FF};
    EXPECT_EQ(FitCaption(c.caption, font, c.width), (CaptionFit{c.fittedPoints, c.fittedText}));

    // A box of that width paints the same, and its red caption shows.
    TTaxPanel panel;
    panel.SetFont(font);
    panel.SetCaption(c.caption);
    panel.SetBorderWidth(0);
    panel.resize(c.width, 45);
    QImage image(panel.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    panel.render(&image);
    ASSERT_TRUE(panel.PaintedCaption().has_value());
    EXPECT_EQ(*panel.PaintedCaption(), (CaptionFit{c.fittedPoints, c.fittedText}));
    bool anyRed = false;
    for (int y = 0; y < image.height() && !anyRed; ++y)
        for (int x = 0; x < image.width() && !anyRed; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            anyRed = pixel.red() > 180 && pixel.green() < 120 && pixel.blue() < 120;
        }
    EXPECT_EQ(anyRed, !c.caption.empty());
}

INSTANTIATE_TEST_SUITE_P(Captions, TaxPanelCaptionFit, ::testing::ValuesIn(kCaptionCases),
                         [](const ::testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.name); });

TEST(TaxPanelCaptionTest, ShortenedCaptionAndEllipsisStayNarrowerThanTheBox) {
    // Every width from the ellipsis up to the whole caption: the text kept
    // is the longest start of the caption that leaves room for "... ".
    const std::string caption = "4 Federal income tax withheld";
    const platform::ui::FontChoice font{.Name = "Arial", .Size = 7};
    const QFont metric = MetricFont(font);
    const int whole = CaptionTextWidth(caption, metric);
    const int ellipsis = CaptionTextWidth(kCaptionEllipsis, metric);
    for (int width = ellipsis + 1; width <= whole; ++width) {
        const CaptionFit fit = FitCaption(caption, font, width);
        SCOPED_TRACE(width);
        ASSERT_EQ(fit.PointSize, 6);
        const QFont drawn = MetricFont(platform::ui::FontChoice{.Name = "Arial", .Size = 6});
        if (CaptionTextWidth(caption, drawn) < width) {
            EXPECT_EQ(fit.Text, caption);
            continue;
        }
        ASSERT_TRUE(fit.Text.ends_with(kCaptionEllipsis));
        const std::string kept = fit.Text.substr(0, fit.Text.size() - kCaptionEllipsis.size());
        EXPECT_TRUE(caption.starts_with(kept));
        EXPECT_LT(CaptionTextWidth(kept, drawn) + CaptionTextWidth(kCaptionEllipsis, drawn), width);
        if (kept.size() < caption.size()) {
            const std::string oneMore = caption.substr(0, kept.size() + 1);
            EXPECT_GE(CaptionTextWidth(oneMore, drawn) + CaptionTextWidth(kCaptionEllipsis, drawn), width);
        }
    }
}

} // namespace
} // namespace formkit
