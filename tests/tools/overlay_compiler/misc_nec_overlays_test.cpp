// Tests of the 1099-MISC and 1099-NEC form images as printed: each layout
// is compiled under its own id at the size its panel is played at, and
// stays readable once its tokens are filled with the widest values a
// return gives them: no two texts overlap, no ruled line runs through a
// text, nothing reaches past the image's edges. Texts are measured with
// the stand-in fonts the metafile player draws with.
#include "tools/overlay_compiler/layout_canvas.h"
#include "tools/overlay_compiler/layout_metafile_canvas.h"
#include "tools/overlay_compiler/layout_parser.h"

#include "platform/print/metafile_fonts.h"
#include "platform/text/code_page.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace overlay {
namespace {

enum class ImagesFamily { Misc, Nec, Mail };

struct ImagesCase {
    std::string Id;
    double Width = 0;
    double Height = 0;
    ImagesFamily Family = ImagesFamily::Misc;
};

void PrintTo(const ImagesCase& image, std::ostream* out) { *out << image.Id; }

// The panel sizes the sheet layouts play each image at (inches).
const std::vector<ImagesCase> kImagesCases = {
    {"MISB", 7.3, 4.7, ImagesFamily::Misc},       {"MISC", 7.3, 4.7, ImagesFamily::Misc},
    {"MIS1", 7.3, 4.7, ImagesFamily::Misc},       {"MIS2", 7.5, 4.5, ImagesFamily::Misc},
    {"MISI", 7.5, 4.5, ImagesFamily::Misc},       {"MISB3", 7.3, 3.2, ImagesFamily::Misc},
    {"MIS23", 7.3, 3.2, ImagesFamily::Misc},      {"NECB", 7.3, 3.2, ImagesFamily::Nec},
    {"NECC", 7.3, 3.2, ImagesFamily::Nec},        {"NEC1", 7.3, 3.2, ImagesFamily::Nec},
    {"NEC2", 7.3, 3.2, ImagesFamily::Nec},        {"NECI", 7.3, 3.2, ImagesFamily::Nec},
    {"NECFILE", 7.3, 3.2, ImagesFamily::Nec},     {"3UPSTUB", 7.3, 3.2, ImagesFamily::Mail},
    {"LTRPSEALMN", 7.3, 3.2, ImagesFamily::Mail},
};

// The widest value a return puts in place of `token`: amounts in their
// picture (negative, all digits), state ids of a 15-character number,
// address lines of 40 characters, check boxes; sample letters are
// capitals, as the stored names and addresses are.
std::string WidestValue(std::string_view token, ImagesFamily family) {
    static const std::set<std::string, std::less<>> miscAmounts = {
        "~1", "~2", "~3", "~4", "~5", "~6", "~8", "~9", "~10", "~11", "~14", "~16A", "~16B", "~18A", "~18B"};
    static const std::set<std::string, std::less<>> necAmounts = {"~1", "~4", "~5A", "~5B", "~7A", "~7B"};
    static const std::set<std::string, std::less<>> boxes = {"~C", "~FFI", "~2TIN"};
    static const std::map<std::string, std::string, std::less<>> texts = {
        {"~OA", std::string(20, 'X')},
        {"~FTIN", "12-3456789"},
        {"~RTIN", "123-45-6789"},
        {"~THISFORM", "A CORRECTED 1099-MISC FORM WILL BE MAILED TO YOU IF THIS FORM IS RETURNED."},
        {"~ID", "ID # 2147483647"},
        {"~ASE", "FORWARDING SERVICE REQUESTED"},
        {"~ASE.BELOW", "FORWARDING SERVICE REQUESTED"},
        {"~ADFT", std::string(65, 'F')},
        {"~QUORVEX", ""},
    };
    if (token.starts_with("~F.") || token.starts_with("~R.")) return std::string(40, 'X');
    if (token.starts_with("~IND.")) return std::string(20, 'X');
    if (boxes.contains(token)) return "+";
    if (const auto found = texts.find(token); found != texts.end()) return found->second;
    if (family == ImagesFamily::Misc) {
        if (token == "~12" || token == "~15") return "(99999999.99)";
        if (miscAmounts.contains(token)) return "(9999999.99)";
        if (token == "~7") return "+";
        if (token == "~17A" || token == "~17B") return "XX/" + std::string(15, 'X');
    }
    if (family == ImagesFamily::Nec) {
        if (necAmounts.contains(token)) return "(9999999.99)";
        if (token == "~2") return "+";
        if (token == "~6A" || token == "~6B") return "XX/" + std::string(15, 'X');
    }
    ADD_FAILURE() << "no widest value for " << token;
    return std::string(token);
}

struct ImagesText {
    LayoutFont Font;
    LayoutAlign Align = LayoutAlign::Left;
    LayoutPoint At;
    std::string Text;
};

struct ImagesSegment {
    LayoutPoint From, To;
};

// Notes what the layout draws.
class ImagesRecordingCanvas : public LayoutCanvas {
public:
    double Width = 0, Height = 0;
    std::string Id;
    std::vector<ImagesText> Texts;
    std::vector<ImagesSegment> Lines;

    void Begin(std::string_view id, double width, double height) override {
        Id = std::string(id);
        Width = width;
        Height = height;
    }
    void DefineFont(const LayoutFont& font) override { fonts_[font.Name] = font; }
    void SetPen(const LayoutPen& pen) override { drawing_ = pen.Points > 0; }
    void SetFill(const LayoutFill&) override {}
    void SetColor(const LayoutColor&) override {}
    void Line(LayoutPoint from, LayoutPoint to) override {
        if (drawing_) Lines.push_back({from, to});
    }
    void Rect(double x, double y, double w, double h) override {
        Line({x, y}, {x + w, y});
        Line({x, y + h}, {x + w, y + h});
        Line({x, y}, {x, y + h});
        Line({x + w, y}, {x + w, y + h});
    }
    void Polyline(std::span<const LayoutPoint> points) override {
        for (size_t k = 1; k < points.size(); ++k) Line(points[k - 1], points[k]);
    }
    void Text(std::string_view font, LayoutAlign align, LayoutPoint at, std::string_view text) override {
        Texts.push_back({fonts_.at(std::string(font)), align, at, std::string(text)});
    }

private:
    std::map<std::string, LayoutFont> fonts_;
    bool drawing_ = true;
};

// A text's box on the image, inches: its advance across, from about the
// capitals' height above its base line to its descenders below.
struct ImagesBox {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    std::string Text;
    size_t Source = 0; // the text record it was measured for
};

// Measures texts as the player does, in units of 1/1000 inch (the
// images' logical units) so that no rounding of the font machinery shows.
class ImagesMeasure {
public:
    ImagesMeasure()
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1), cairo_surface_destroy),
          cr_(cairo_create(surface_.get()), cairo_destroy) {
        std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> options(
            cairo_font_options_create(), cairo_font_options_destroy);
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
        cairo_set_font_options(cr_.get(), options.get());
    }

    ImagesBox Box(const ImagesText& text, const std::string& shown) {
        constexpr double kUnits = 1000.0;
        const std::string face = platform::AnsiToUtf8(text.Font.Face);
        const std::u16string face16(face.begin(), face.end());
        platform::print::MetafileRunFont font;
        font.Face = platform::print::MetafileStandIn(face16);
        font.Bold = text.Font.Bold;
        font.Italic = text.Font.Italic;
        const double cell = text.Font.Points / 72.0;
        font.Size = platform::print::MetafileEmForCell(cr_.get(), font.Face, font.Bold, font.Italic, cell * kUnits);
        const platform::print::MetafileRun run(cr_.get(), font, shown);
        const double advance = run.Extents().Advance / kUnits;
        ImagesBox box;
        box.Text = text.Text;
        box.Left = text.At.X;
        if (text.Align == LayoutAlign::Center) box.Left -= advance / 2;
        if (text.Align == LayoutAlign::Right) box.Left -= advance;
        box.Right = box.Left + advance;
        if (font.Face.Glyphs == platform::print::MetafileGlyphs::MailBars) {
            box.Top = text.At.Y - run.Extents().Ascent / kUnits;
            box.Bottom = text.At.Y;
        } else {
            box.Top = text.At.Y - 0.75 * cell;
            box.Bottom = text.At.Y + 0.2 * cell;
        }
        return box;
    }

private:
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr_;
};

std::string ImagesLayoutPath(const std::string& id) { return std::string(QY_OVERLAY_LAYOUT_DIR) + "/" + id + ".layout"; }

std::string ImagesReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr double kImagesSlack = 0.004; // inches: touching is not overlapping

class MiscNecOverlaysTest : public ::testing::TestWithParam<ImagesCase> {
protected:
    ImagesRecordingCanvas Recorded() const {
        ImagesRecordingCanvas canvas;
        const std::string path = ImagesLayoutPath(GetParam().Id);
        ParseLayout(ImagesReadFile(path), path, canvas);
        return canvas;
    }
};

TEST_P(MiscNecOverlaysTest, TheImageIsCompiledUnderItsIdAtThePanelSizeItIsPlayedAt) {
    const ImagesCase& expected = GetParam();
    const CompiledImage image = CompileLayoutFile(ImagesLayoutPath(expected.Id));
    EXPECT_EQ(image.Id, expected.Id);
    EXPECT_DOUBLE_EQ(image.Width, expected.Width);
    EXPECT_DOUBLE_EQ(image.Height, expected.Height);
    // Every image carries the marker the form windows blank out.
    EXPECT_NE(std::find(image.Texts.begin(), image.Texts.end(), "~QUORVEX"), image.Texts.end());
}

// Filled with the widest values, every text stays inside the image, clear
// of every other text and of the ruled lines: an amount fits its box.
TEST_P(MiscNecOverlaysTest, FilledWithTheWidestValuesNoTextOverlapsAnotherOrALine) {
    const ImagesCase& image = GetParam();
    const ImagesRecordingCanvas canvas = Recorded();
    ASSERT_FALSE(canvas.Texts.empty());
    ImagesMeasure measure;
    std::vector<ImagesBox> boxes;
    for (size_t k = 0; k < canvas.Texts.size(); ++k) {
        const ImagesText& text = canvas.Texts[k];
        const bool token = !text.Text.empty() && text.Text[0] == '~';
        boxes.push_back(measure.Box(text, token ? WidestValue(text.Text, image.Family) : text.Text));
        boxes.back().Source = k;
        // The token as it stands (a picture of the unfilled image) must
        // not overlap either.
        if (token && text.Text != "~QUORVEX") {
            boxes.push_back(measure.Box(text, text.Text));
            boxes.back().Source = k;
        }
    }
    for (const ImagesBox& box : boxes) {
        EXPECT_TRUE(box.Left >= -kImagesSlack && box.Top >= -kImagesSlack && box.Right <= canvas.Width + kImagesSlack &&
                    box.Bottom <= canvas.Height + kImagesSlack)
            << "'" << box.Text << "' reaches past the image's edges";
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const ImagesBox& a = boxes[i];
            const ImagesBox& b = boxes[j];
            if (a.Source == b.Source) continue; // a token and its value
            const bool overlap = a.Left < b.Right - kImagesSlack && b.Left < a.Right - kImagesSlack &&
                                 a.Top < b.Bottom - kImagesSlack && b.Top < a.Bottom - kImagesSlack;
            EXPECT_FALSE(overlap) << "'" << a.Text << "' overlaps '" << b.Text << "'";
        }
    }
    for (const ImagesSegment& line : canvas.Lines) {
        for (const ImagesBox& box : boxes) {
            bool through = false;
            if (std::abs(line.From.Y - line.To.Y) < 1e-9) {
                through = box.Top + kImagesSlack < line.From.Y && line.From.Y < box.Bottom - kImagesSlack &&
                          std::min(line.From.X, line.To.X) < box.Right - kImagesSlack &&
                          std::max(line.From.X, line.To.X) > box.Left + kImagesSlack;
            } else if (std::abs(line.From.X - line.To.X) < 1e-9) {
                through = box.Left + kImagesSlack < line.From.X && line.From.X < box.Right - kImagesSlack &&
                          std::min(line.From.Y, line.To.Y) < box.Bottom - kImagesSlack &&
                          std::max(line.From.Y, line.To.Y) > box.Top + kImagesSlack;
            }
            EXPECT_FALSE(through) << "a line at (" << line.From.X << ", " << line.From.Y << ") runs through '"
                                  << box.Text << "'";
        }
    }
}

// Amounts are drawn left-aligned in the fixed-pitch value font, so that
// the digits of every amount stand in the same columns.
TEST_P(MiscNecOverlaysTest, AmountsAreLeftAlignedInAFixedPitchFont) {
    const ImagesCase& image = GetParam();
    for (const ImagesText& text : Recorded().Texts) {
        if (text.Text.empty() || text.Text[0] != '~') continue;
        const std::string widest = WidestValue(text.Text, image.Family);
        if (widest.empty() || widest[0] != '(') continue;
        EXPECT_EQ(text.Font.Face, "Courier New") << text.Text;
        EXPECT_EQ(text.Align, LayoutAlign::Left) << text.Text;
    }
}

INSTANTIATE_TEST_SUITE_P(MiscNecImages, MiscNecOverlaysTest, ::testing::ValuesIn(kImagesCases),
                         [](const ::testing::TestParamInfo<ImagesCase>& info) { return info.param.Id; });

} // namespace
} // namespace overlay
