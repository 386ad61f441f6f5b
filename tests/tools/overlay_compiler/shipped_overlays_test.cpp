// Tests of the form images the program ships: every layout under
// forms/overlays compiles, each is named after its image id and no id is
// used twice; the transmittal and notice images have the sizes the
// printing code places them at and carry the tokens their fill routines
// fill; the database the build wrote beside the program holds every image
// and the program's loader finds each. Each image in that database is also
// drawn into a PNG in the build tree for people to look at.
#include "tools/overlay_compiler/layout_metafile_canvas.h"

#include "datamodel/data_module.h"
#include "platform/print/metafile.h"
#include "platform/print/metafile_player.h"
#include "platform/print/print_document.h"
#include "platform/text/ansi_case.h"
#include "tests/datamodel/year_database_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <string>
#include <vector>

namespace overlay {
namespace {

// Every shipped layout, compiled once for all tests.
const std::vector<CompiledImage>& ShippedImages() {
    static const std::vector<CompiledImage> images = [] {
        std::vector<std::string> paths;
        for (const auto& entry : std::filesystem::directory_iterator(QY_OVERLAY_LAYOUT_DIR)) {
            if (entry.path().extension() == ".layout") paths.push_back(entry.path().string());
        }
        std::sort(paths.begin(), paths.end());
        std::vector<CompiledImage> compiled;
        for (const std::string& path : paths) compiled.push_back(CompileLayoutFile(path));
        return compiled;
    }();
    return images;
}

const CompiledImage* FindImage(const std::string& id) {
    for (const CompiledImage& image : ShippedImages())
        if (image.Id == id) return &image;
    return nullptr;
}

uint32_t HeaderWord(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<uint32_t>(bytes.at(offset)) | (static_cast<uint32_t>(bytes.at(offset + 1)) << 8) |
           (static_cast<uint32_t>(bytes.at(offset + 2)) << 16) | (static_cast<uint32_t>(bytes.at(offset + 3)) << 24);
}

TEST(ShippedOverlaysTest, EveryLayoutCompilesUnderItsOwnIdAndNoIdIsUsedTwice) {
    std::vector<std::string> stems;
    for (const auto& entry : std::filesystem::directory_iterator(QY_OVERLAY_LAYOUT_DIR))
        if (entry.path().extension() == ".layout") stems.push_back(entry.path().stem().string());
    std::sort(stems.begin(), stems.end());
    ASSERT_FALSE(stems.empty());
    const std::vector<CompiledImage>& images = ShippedImages();
    ASSERT_EQ(images.size(), stems.size());
    std::set<std::string> ids;
    for (size_t k = 0; k < images.size(); ++k) {
        EXPECT_EQ(images[k].Id, stems[k]);
        EXPECT_TRUE(ids.insert(platform::AnsiUpperCase(images[k].Id)).second) << images[k].Id;
        EXPECT_LE(images[k].Id.size(), 10u);
        platform::print::TMetafile metafile;
        EXPECT_NO_THROW(metafile.LoadFromBytes(images[k].Bytes)) << images[k].Id;
    }
}

// The type-of-return codes the transmittal routine fills, each with one
// box on the 1096 (1099-H, whose code is J, is no longer on the form).
const std::vector<std::string> kTransmittalTypeTokens = {
    "~W", "~BT", "~3", "~X", "~2", "~8", "~4", "~B", "~5", "~P", "~1", "~F", "~6", "~FP", "~MC",
    "~T", "~A", "~NE", "~D", "~7", "~Q", "~9", "~S", "~M", "~N", "~Z", "~L", "~V", "~K"};

std::vector<std::string> TransmittalTokens() {
    std::vector<std::string> tokens = {"~C",     "~FF.1",  "~FF.2", "~FF.3",  "~FF.4", "~FF.5",    "~CONTACT",
                                       "~PHONE", "~EMAIL", "~FAX",  "~EIN",   "~SSN",  "~FORMS",   "~FEDERAL",
                                       "~TOTAL"};
    tokens.insert(tokens.end(), kTransmittalTypeTokens.begin(), kTransmittalTypeTokens.end());
    return tokens;
}

const std::vector<std::string> kNoticeLetterTokens = {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~PHONE", "~FAX",
                                                      "~R.1", "~R.2", "~R.3", "~R.4", "~R.5", "~R.6", "~NAME",
                                                      "~ACCT", "~TIN", "~DATE"};
const std::vector<std::string> kNoticeSlipTokens = {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~NAME",
                                                    "~ACCT", "~TIN", "~CLIENT", "~FORM"};

struct ImageCase {
    const char* Id;
    double Width;
    double Height;
    std::vector<std::string> Tokens;
};

TEST(ShippedOverlaysTest, TransmittalAndNoticeImagesHaveTheirSizesAndTokens) {
    const std::vector<ImageCase> cases = {
        {"1096", 7.3437, 10.2429, TransmittalTokens()},
        {"1096IRS", 7.3437, 10.2429, TransmittalTokens()},
        {"B11", 7.4945, 10.2638, kNoticeLetterTokens},
        {"B12", 7.4945, 1.75, kNoticeSlipTokens},
        {"B21", 7.4945, 10.2638, kNoticeLetterTokens},
        {"B22", 7.4945, 1.75, kNoticeSlipTokens},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.Id);
        const CompiledImage* image = FindImage(c.Id);
        ASSERT_NE(image, nullptr);
        EXPECT_DOUBLE_EQ(image->Width, c.Width);
        EXPECT_DOUBLE_EQ(image->Height, c.Height);
        // The frame the player scales onto the target, in 0.01 mm.
        EXPECT_EQ(HeaderWord(image->Bytes, 32), static_cast<uint32_t>(std::lround(c.Width * 2540)));
        EXPECT_EQ(HeaderWord(image->Bytes, 36), static_cast<uint32_t>(std::lround(c.Height * 2540)));
        std::map<std::string, int> seen;
        for (const std::string& text : image->Texts)
            if (!text.empty() && text[0] == '~') ++seen[text];
        for (const std::string& token : c.Tokens) EXPECT_EQ(seen[token], 1) << token;
        // Tokens are matched upper-cased: a lower-case one in an image is a
        // typing error that would never be filled.
        for (const auto& [token, count] : seen) EXPECT_EQ(token, platform::AnsiUpperCase(token));
    }
}

// The built database, opened the way the program opens it.
class BuiltOverlayDatabaseTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        program_.AppFolder = QY_OVERLAY_APP_DIR;
    }
};

TEST_F(BuiltOverlayDatabaseTest, TheProgramsLoaderFindsEveryShippedImage) {
    ASSERT_TRUE(std::filesystem::exists(datamodel::FormsOverlayFileName(QY_OVERLAY_APP_DIR)));
    for (const CompiledImage& image : ShippedImages()) {
        SCOPED_TRACE(image.Id);
        platform::print::TMetafile metafile;
        ASSERT_TRUE(dm_->LoadFormOverlay(image.Id, metafile));
        EXPECT_EQ(metafile.Bytes(), image.Bytes);
    }
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

// Sample values for the pictures of filled images: what a print run puts
// in place of the common tokens; a short code is a box (ticked for 1099-NEC
// on the 1096), any other token shows its name.
std::string SampleValue(std::string_view text) {
    static const std::map<std::string, std::string, std::less<>> samples = {
        {"~C", "CORRECTIONS 01/15/2025"}, {"~FF.1", "NORTHWIND TRADING CO"}, {"~FF.2", "ACCOUNTS PAYABLE"},
        {"~FF.3", "1200 HARBOR WAY"}, {"~FF.4", "SUITE 400"}, {"~FF.5", "PORTLAND, OR 97201-1234"},
        {"~F.1", "NORTHWIND TRADING CO"}, {"~F.2", "ACCOUNTS PAYABLE"}, {"~F.3", "1200 HARBOR WAY"},
        {"~F.4", "PORTLAND, OR 97201-1234"}, {"~F.5", ""}, {"~CONTACT", "JANE Q ACCOUNTANT"},
        {"~PHONE", "(503) 555-0142"}, {"~EMAIL", "JANE@NORTHWIND.EXAMPLE"}, {"~FAX", "(503) 555-0143"},
        {"~EIN", "93-1234567"}, {"~SSN", ""}, {"~FORMS", "27"}, {"~FEDERAL", "      1234.56"},
        {"~TOTAL", "    123456.78"}, {"~NE", "+"}, {"~R.1", ""}, {"~R.2", "JOHN R SAMPLE"},
        {"~R.3", "42 ELM STREET APT 7"}, {"~R.4", "SALEM, OR 97301"}, {"~R.5", ""}, {"~R.6", ""},
        {"~NAME", "JOHN R SAMPLE"}, {"~ACCT", "NW-000123"}, {"~TIN", "***-**-6789"}, {"~DATE", "02/14/2025"},
        {"~CLIENT", "NORTHW"}, {"~FORM", "1099-NEC"}};
    if (text.empty() || text[0] != '~') return std::string(text);
    const auto found = samples.find(text);
    if (found != samples.end()) return found->second;
    if (text.size() <= 3) return ",";
    return std::string(text.substr(1));
}

// The reader sees the texts the writer wrote, and the player draws every
// image without fault; the pictures are kept for review under
// <build>/tests/tools/overlay_compiler/overlays/: <ID>-1.png with the
// tokens as they stand, <ID>-sample-1.png filled with sample values.
TEST_F(BuiltOverlayDatabaseTest, EveryImageIsReadBackAndDrawnToAPicture) {
    const std::filesystem::path folder = std::filesystem::path(QY_OVERLAY_TEST_OUTPUT_DIR) / "overlays";
    std::filesystem::create_directories(folder);
    for (const CompiledImage& image : ShippedImages()) {
        SCOPED_TRACE(image.Id);
        platform::print::TMetafile metafile;
        ASSERT_TRUE(dm_->LoadFormOverlay(image.Id, metafile));
        EXPECT_EQ(platform::print::MetafileTexts(metafile), image.Texts);
        const double width = image.Width * 72, height = image.Height * 72;
        platform::print::PrintDocument document(platform::print::DocumentKind::Png, (folder / (image.Id + ".png")).string(),
                                                image.Id, {width, height}, 150);
        platform::print::PlayMetafile(document, metafile, {0, 0, width, height});
        document.Finish();
        EXPECT_TRUE(std::filesystem::exists(folder / (image.Id + "-1.png")));
        platform::print::PrintDocument sample(platform::print::DocumentKind::Png,
                                              (folder / (image.Id + "-sample.png")).string(), image.Id, {width, height}, 150);
        platform::print::PlayMetafile(sample, metafile, {0, 0, width, height}, SampleValue);
        sample.Finish();
        EXPECT_TRUE(std::filesystem::exists(folder / (image.Id + "-sample-1.png")));
    }
}

} // namespace
} // namespace overlay
