// Tests of the shipped request and transmittal images (the W-9 and W-9S
// request pages, the 4804 and SSA transmittals, the Pennsylvania REV-1667):
// each compiled image carries every "~" token its print routine fills, no
// token that routine does not know (it would print as it stands), and
// draws its check boxes in the tax-form font.
#include "tools/overlay_compiler/layout_canvas.h"
#include "tools/overlay_compiler/layout_metafile_canvas.h"
#include "tools/overlay_compiler/layout_parser.h"

#include "platform/print/metafile.h"
#include "platform/print/metafile_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace overlay {
namespace {

// An image with the size (inches) its print routine scales it to, and the
// tokens it must carry: exactly those that routine fills.
struct TokensImage {
    std::string Id;
    double Width = 0;
    double Height = 0;
    std::vector<std::string> Tokens;
};

// The W-9 request pages are filled by the bulk TIN window's routine; page 2
// of the W-9S carries only what ties it to its first page.
const std::vector<std::string> kTokensW9Request = {
    "~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~R.1", "~R.2", "~R.3", "~R.4", "~R.5", "~R.6",
    "~PHONE", "~FAX", "~ACCT", "~TIN", "~DATE", "~TID", "~REF", "~REASON"};

const std::vector<TokensImage> kTokensImages = {
    {"W9", 7.4945, 10.2638, kTokensW9Request},
    {"W9S1", 7.4945, 10.2638, kTokensW9Request},
    {"W9S2", 7.4945, 10.2638, {"~REF", "~TID"}},
    {"F4804", 7.5, 9.5,
     {"~SN", "~TIN", "~1O", "~1T", "~1R", "~1C", "~2", "~3", "~4.1", "~4.2", "~5.0", "~5.1", "~5.2", "~5.3",
      "~5.4", "~5.5", "~5.6", "~5.7", "~5.8", "~6", "~9", "~SUB"}},
    {"F4804SSA", 7.5, 9.5,
     {"~1O", "~1R", "~2", "~2A", "~SN", "~VC", "~3", "~4", "~5.0", "~5.2", "~5.3", "~5.4", "~5.5", "~5.6",
      "~5.7", "~5.8", "~6", "~7", "~8", "~9", "~SUB"}},
    {"REV1667", 7.5, 7.0,
     {"~YEAR", "~AID", "~EIN", "~1A", "~1B", "~2", "~3", "~A", "~Q1W", "~Q2W", "~Q3W", "~Q4W", "~Q1T", "~Q2T",
      "~Q3T", "~Q4T", "~TW", "~TT", "~F1", "~F2", "~F3", "~F4"}},
};

void PrintTo(const TokensImage& image, std::ostream* out) { *out << image.Id; }

// Tokens whose value is a check box ("+" ticked, "," empty).
const std::set<std::string> kTokensBoxes = {"~1O", "~1T", "~1R", "~1C", "~A"};

std::string TokensLayoutPath(const std::string& id) {
    return std::string(QY_OVERLAY_LAYOUT_DIR) + "/" + id + ".layout";
}

std::string TokensReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Notes the face each text is drawn in.
class TokensFaceCanvas : public LayoutCanvas {
public:
    std::vector<std::pair<std::string, std::string>> FaceAndText;

    void Begin(std::string_view, double, double) override {}
    void DefineFont(const LayoutFont& font) override { faces_[font.Name] = font.Face; }
    void SetPen(const LayoutPen&) override {}
    void SetFill(const LayoutFill&) override {}
    void SetColor(const LayoutColor&) override {}
    void Line(LayoutPoint, LayoutPoint) override {}
    void Rect(double, double, double, double) override {}
    void Polyline(std::span<const LayoutPoint>) override {}
    void Text(std::string_view font, LayoutAlign, LayoutPoint, std::string_view text) override {
        FaceAndText.emplace_back(faces_.at(std::string(font)), std::string(text));
    }

private:
    std::map<std::string, std::string> faces_;
};

class OverlayTokensTest : public ::testing::TestWithParam<TokensImage> {};

// The texts of the compiled image as the printing code reads them back, so
// that a token the writer mangled counts as missing.
TEST_P(OverlayTokensTest, TheImageHasItsSizeAndCarriesExactlyTheTokensItsPrintRoutineFills) {
    const TokensImage& expected = GetParam();
    const CompiledImage image = CompileLayoutFile(TokensLayoutPath(expected.Id));
    EXPECT_EQ(image.Id, expected.Id); // the id the program loads it by
    // Another size would be stretched onto the printed rectangle.
    EXPECT_DOUBLE_EQ(image.Width, expected.Width);
    EXPECT_DOUBLE_EQ(image.Height, expected.Height);
    platform::print::TMetafile metafile;
    metafile.LoadFromBytes(image.Bytes);
    const std::vector<std::string> texts = platform::print::MetafileTexts(metafile);

    for (const std::string& token : expected.Tokens)
        EXPECT_NE(std::find(texts.begin(), texts.end(), token), texts.end()) << expected.Id << " lacks " << token;
    for (const std::string& text : texts) {
        if (text.empty() || text[0] != '~') continue;
        EXPECT_NE(std::find(expected.Tokens.begin(), expected.Tokens.end(), text), expected.Tokens.end())
            << expected.Id << " carries " << text << ", which its print routine does not fill";
    }
}

// A box drawn in another face would print a bare "+" or ",".
TEST_P(OverlayTokensTest, BoxesAreDrawnInTheTaxFormFont) {
    const TokensImage& expected = GetParam();
    TokensFaceCanvas canvas;
    const std::string path = TokensLayoutPath(expected.Id);
    ParseLayout(TokensReadFile(path), path, canvas);
    ASSERT_FALSE(canvas.FaceAndText.empty()) << path;
    for (const auto& [face, text] : canvas.FaceAndText) {
        if (text == "," || text == "+" || kTokensBoxes.count(text) != 0) {
            EXPECT_EQ(face, "ZelmTaxFont") << expected.Id << ": " << text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RequestAndTransmittalImages, OverlayTokensTest, ::testing::ValuesIn(kTokensImages),
                         [](const ::testing::TestParamInfo<TokensImage>& info) { return info.param.Id; });

} // namespace
} // namespace overlay
