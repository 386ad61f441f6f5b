// Generated pages drawn into a PDF and read back from the outside: each
// word on its page where its box and alignment put it (pdftotext -bbox),
// the fonts asked for, underline and strike-out lines and the clipping to
// the box in the rendered pixels, and a job that cannot be written.
#include "report/page_renderer.h"

#include "platform/print/print_document.h"
#include "tests/support/pdf_inspection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using report::GeneratedPage;
using report::TextAlign;
using report::TextPrimitive;

class PageRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("qy-report-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string File(const std::string& name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
};

TextPrimitive Text(std::string text, double left, double top, double width, TextAlign alignment = TextAlign::Left,
                   double height = 14) {
    TextPrimitive primitive;
    primitive.Text = std::move(text);
    primitive.Left = left;
    primitive.Top = top;
    primitive.Width = width;
    primitive.Height = height;
    primitive.Alignment = alignment;
    return primitive;
}

bool Ink(const test_pdf::Picture& picture, int x, int y) { return picture.At(x, y) != 0xFFFFFF; }

// Whether some row between y0 and y1 is ink from x0 to x1 without a gap.
bool SolidRow(const test_pdf::Picture& picture, int x0, int x1, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) {
        bool solid = true;
        for (int x = x0; x <= x1 && solid; ++x) solid = Ink(picture, x, y);
        if (solid) return true;
    }
    return false;
}

TEST_F(PageRendererTest, WordsLandOnTheirPagesAlignedWithinTheirBoxes) {
    std::vector<GeneratedPage> pages(2);
    pages[0].Items = {Text("Leftword", 100, 100, 200), Text("Rightword", 100, 130, 200, TextAlign::Right),
                      Text("Centreword", 100, 160, 200, TextAlign::Center)};
    pages[1].Items = {Text("Secondpage", 50, 700, 300, TextAlign::Right)};
    const std::string pdf = File("two pages.pdf");
    report::RenderPagesToPdf(pages, pdf, "Client Master Report");

    const std::vector<test_pdf::Page> read = test_pdf::Pages(pdf);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_NEAR(read[0].Width, 612, 0.5);
    EXPECT_NEAR(read[0].Height, 792, 0.5);
    const test_pdf::Word* left = read[0].Find("Leftword");
    const test_pdf::Word* right = read[0].Find("Rightword");
    const test_pdf::Word* centre = read[0].Find("Centreword");
    ASSERT_TRUE(left && right && centre);
    EXPECT_NEAR(left->XMin, 100, 0.5);
    EXPECT_NEAR(right->XMax, 300, 0.5);
    EXPECT_NEAR((centre->XMin + centre->XMax) / 2, 200, 0.5);
    // The character cell's top at the box's top: the words sit inside
    // their boxes, one under the other.
    for (const auto& [word, top] : {std::pair{left, 100.0}, std::pair{right, 130.0}, std::pair{centre, 160.0}}) {
        EXPECT_GE(word->YMin, top - 1) << word->Text;
        EXPECT_LE(word->YMax, top + 14) << word->Text;
    }
    EXPECT_EQ(read[0].Find("Secondpage"), nullptr);
    const test_pdf::Word* second = read[1].Find("Secondpage");
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(second->XMax, 350, 0.5);
    EXPECT_GE(second->YMin, 699);
}

TEST_F(PageRendererTest, FontsFollowFamilyBoldAndItalic) {
    std::vector<GeneratedPage> pages(1);
    TextPrimitive bold = Text("Heavy", 50, 50, 200);
    bold.Font.Bold = true;
    bold.Font.Italic = true;
    TextPrimitive mono = Text("Fixed", 50, 80, 200);
    mono.Font.Family = "Courier New";
    mono.Font.Size = 12;
    pages[0].Items = {bold, mono};
    const std::string pdf = File("fonts.pdf");
    report::RenderPagesToPdf(pages, pdf, "Fonts");
    const std::string fonts = test_pdf::FontList(pdf);
    EXPECT_NE(fonts.find("LiberationSans-BoldItalic"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("LiberationMono"), std::string::npos) << fonts;
    const std::vector<test_pdf::Word> words = test_pdf::FirstPageWords(pdf);
    const test_pdf::Word* fixed = test_pdf::FindWord(words, "Fixed");
    ASSERT_NE(fixed, nullptr);
    // Five cells of 0.6 em in a fixed-pitch font of 12 points.
    EXPECT_NEAR(fixed->XMax - fixed->XMin, 36, 0.5);
}

TEST_F(PageRendererTest, UnderlineAndStrikeOutAreLinesAcrossTheText) {
    // The same word plain, underlined and struck out; at 72 dots per inch
    // a pixel is a point. Arial's ascent at 20 points is about 18.1.
    std::vector<GeneratedPage> pages(1);
    TextPrimitive plain = Text("mum", 100, 100, 200, TextAlign::Left, 30);
    plain.Font.Size = 20;
    TextPrimitive underlined = plain;
    underlined.Top = 150;
    underlined.Font.Underline = true;
    TextPrimitive struck = plain;
    struck.Top = 200;
    struck.Font.StrikeOut = true;
    pages[0].Items = {plain, underlined, struck};
    const std::string pdf = File("lines.pdf");
    report::RenderPagesToPdf(pages, pdf, "Lines");
    const std::vector<test_pdf::Word> words = test_pdf::FirstPageWords(pdf);
    const test_pdf::Word* word = test_pdf::FindWord(words, "mum");
    ASSERT_NE(word, nullptr);
    const int x0 = static_cast<int>(word->XMin) + 2;
    const int x1 = static_cast<int>(word->XMax) - 2;
    const test_pdf::Picture picture = test_pdf::Render(pdf, 1, 72);
    ASSERT_GT(picture.Width, 0);
    // Below the base line (about top + 18): only the underlined word.
    EXPECT_FALSE(SolidRow(picture, x0, x1, 119, 122));
    EXPECT_TRUE(SolidRow(picture, x0, x1, 169, 172));
    EXPECT_FALSE(SolidRow(picture, x0, x1, 219, 222));
    // Across the letters' middle, about 5 points above the base line: only
    // the struck-out word is ink between the stems.
    EXPECT_FALSE(SolidRow(picture, x0, x1, 111, 115));
    EXPECT_FALSE(SolidRow(picture, x0, x1, 161, 165));
    EXPECT_TRUE(SolidRow(picture, x0, x1, 211, 215));
}

TEST_F(PageRendererTest, TextIsClippedToItsBox) {
    // Twenty capitals in a box 40 points wide, once from the left, once
    // from the right: no ink outside the box, ink inside it. A word that
    // fits the box's width but not its height (4 points) is cut below it.
    std::vector<GeneratedPage> pages(1);
    pages[0].Items = {Text("WWWWWWWWWWWWWWWWWWWW", 100, 100, 40),
                      Text("WWWWWWWWWWWWWWWWWWWW", 300, 200, 40, TextAlign::Right),
                      Text("WW", 100, 300, 60, TextAlign::Left, 4)};
    const std::string pdf = File("clip.pdf");
    report::RenderPagesToPdf(pages, pdf, "Clip");
    const test_pdf::Picture picture = test_pdf::Render(pdf, 1, 72);
    ASSERT_GT(picture.Width, 0);
    auto inkBetween = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (Ink(picture, x, y)) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inkBetween(100, 139, 100, 113));
    EXPECT_FALSE(inkBetween(141, 400, 95, 120));
    EXPECT_TRUE(inkBetween(300, 339, 200, 213));
    EXPECT_FALSE(inkBetween(0, 298, 195, 220));
    EXPECT_TRUE(inkBetween(100, 160, 300, 303));
    EXPECT_FALSE(inkBetween(95, 170, 305, 320));
}

TEST_F(PageRendererTest, AJobThatCannotBeWrittenRaisesAndLeavesNoFile) {
    std::vector<GeneratedPage> pages(1);
    pages[0].Items = {Text("Lost", 50, 50, 100)};
    const std::string pdf = File("missing folder/report.pdf");
    EXPECT_THROW(report::RenderPagesToPdf(pages, pdf, "Lost"), platform::print::EPrintError);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "missing folder"));
    // Nothing is left beside the target either.
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(PageRendererTest, NoPagesWriteNoFileAndLeaveAnOldOneAsItWas) {
    const std::string pdf = File("old.pdf");
    {
        std::vector<GeneratedPage> pages(1);
        pages[0].Items = {Text("Old", 50, 50, 100)};
        report::RenderPagesToPdf(pages, pdf, "Old");
    }
    const auto before = std::filesystem::last_write_time(pdf);
    report::RenderPagesToPdf({}, pdf, "Empty");
    report::RenderPagesToPdf({}, File("never.pdf"), "Empty");
    EXPECT_EQ(std::filesystem::last_write_time(pdf), before);
    EXPECT_NE(test_pdf::FindWord(test_pdf::FirstPageWords(pdf), "Old"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(File("never.pdf")));
}

} // namespace
