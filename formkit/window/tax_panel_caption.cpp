// The tax-form box's caption font and the fitting of its caption.
#include "formkit/window/tax_panel_caption.h"

#include "platform/text/ansi_case.h"
#include "platform/widgets/qt_text.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>
#include <array>
#include <utility>

namespace formkit {

namespace {

// The designs' Windows families and the Liberation family with the same
// advance widths.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kTaxPanelMetricFamilies = {{
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Times New Roman", "Liberation Serif"},
}};

// The match ignores case, and an unlisted family comes back unchanged. That result is a view of
// the argument, so it must be used while the argument lives, as MetricFont does.
std::string_view TaxPanelMetricFamily(std::string_view family) {
    for (const auto& [windows, liberation] : kTaxPanelMetricFamilies) {
        if (platform::AnsiSameText(windows, family)) return liberation;
    }
    return family;
}

} // namespace

int FontPixelHeight(int pointSize) {
    // MulDiv(pointSize, 96, 72): rounded half away from zero.
    const int scaled = pointSize * kDesignPixelsPerInch;
    // Integer division cuts towards zero, so half the divisor is added first, with the sign of the
    // value: 8 points give (768 + 36) / 72 = 11.
    const int pixels = scaled >= 0 ? (scaled + 36) / 72 : (scaled - 36) / 72;
    return std::max(1, pixels);
}

QFont MetricFont(const platform::ui::FontChoice& font) {
    QFont result(platform::ui::ToQString(TaxPanelMetricFamily(font.Name)));
    // A pixel size, unlike a point size, does not depend on the screen's resolution.
    result.setPixelSize(FontPixelHeight(font.Size));
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    result.setUnderline(font.Underline);
    result.setStrikeOut(font.StrikeOut);
    result.setKerning(false);
    result.setHintingPreference(QFont::PreferFullHinting);
    result.setStyleStrategy(QFont::NoSubpixelAntialias);
    return result;
}

int CaptionTextWidth(std::string_view text, const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(platform::ui::ToQString(text));
}

CaptionFit FitCaption(std::string_view caption, const platform::ui::FontChoice& font, int boxWidth) {
    platform::ui::FontChoice sized = font;
    QFont metricFont = MetricFont(sized);
    std::string text(caption);
    const auto width = [&](std::string_view part) { return CaptionTextWidth(part, metricFont); };

    if (width(text) >= boxWidth) {
        // The first step is taken whatever the size. A 9-point caption that stays too wide goes to
        // 8, passes the check once more, goes to 7 and stops.
        do {
            --sized.Size;
            metricFont.setPixelSize(FontPixelHeight(sized.Size));
        } while (width(text) >= boxWidth && sized.Size >= 8);
    }
    // Measured after the shrinking, so it is the width at the final size.
    const int ellipsisWidth = width(kCaptionEllipsis);
    if (width(text) >= boxWidth && ellipsisWidth < boxWidth) {
        while (!text.empty() && width(text) + ellipsisWidth >= boxWidth) text.pop_back();
        // If even one character is too many, the text is empty by now and the ellipsis stands
        // alone.
        text += kCaptionEllipsis;
    }
    return CaptionFit{sized.Size, std::move(text)};
}

} // namespace formkit
