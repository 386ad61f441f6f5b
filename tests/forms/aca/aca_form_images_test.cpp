// The 1095 form images of the built forms-overlay database against what
// prints them: every image a page of a 1095 copy plays is there, made for
// the box it is played in (the pressure-seal sheet plays the forms a
// little smaller); every token of each image is one its fill knows, and
// each image carries the tokens of its rows and panels once: the forms
// their first rows (1095-C 18 to 23, 1095-B 23 to 28), the continuation
// pages the rest, the IRS continuation sheet of the 1095-C all thirteen,
// the address panels the filer, the recipient, the barcode, the indicia
// and the control number; the 1094-B its page, the 1094-C each of its
// three pages the tokens of that page.
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "forms/aca/aca_print.h"
#include "forms/aca/aca_print_tokens.h"
#include "forms/aca/aca_transmittal_tokens.h"
#include "platform/print/metafile.h"
#include "platform/print/metafile_player.h"
#include "tests/datamodel/year_database_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace forms::aca {
namespace {

uint32_t ImagesWord(const std::vector<uint8_t>& bytes, std::size_t offset) {
    return static_cast<uint32_t>(bytes.at(offset)) | (static_cast<uint32_t>(bytes.at(offset + 1)) << 8) |
           (static_cast<uint32_t>(bytes.at(offset + 2)) << 16) | (static_cast<uint32_t>(bytes.at(offset + 3)) << 24);
}

// The row tokens of rows `first` to `last` with the suffixes `suffixes`
// and the thirteen boxes.
std::vector<std::string> RowTokens(int32_t first, int32_t last, std::vector<std::string> suffixes) {
    std::vector<std::string> tokens;
    for (int32_t row = first; row <= last; ++row) {
        const std::string stem = "~" + std::to_string(row);
        for (const std::string& suffix : suffixes) tokens.push_back(stem + suffix);
        tokens.push_back(stem + ".D");
        for (const char month : std::string("JFMAYULGSOND")) tokens.push_back(stem + month);
    }
    return tokens;
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The tokens of `names` that are no row tokens.
std::vector<std::string> NonRowTokens(const std::vector<std::string>& names, int32_t firstRow) {
    std::vector<std::string> kept;
    for (const std::string& name : names) {
        const bool row = name.size() > 2 && std::isdigit(static_cast<unsigned char>(name[1])) &&
                         std::stoi(name.substr(1)) >= firstRow;
        if (!row) kept.push_back(name);
    }
    return kept;
}

struct AcaImage {
    std::string Id;
    std::vector<std::string> Tokens;
};

std::vector<AcaImage> AcaImages() {
    // The form prints the employee's name by its parts, the continuation
    // page whole.
    std::vector<std::string> cForm =
        Joined(NonRowTokens(Form1095CTokenNames(), 18), RowTokens(18, 23, {".F", ".M", ".L", ".B", ".C"}));
    cForm.erase(std::find(cForm.begin(), cForm.end(), "~1"));
    const std::vector<std::string> cSheet = Joined({"~1", "~2", "~SIC"}, RowTokens(24, 30, {".F", ".M", ".L", ".B", ".C"}));
    const std::vector<std::string> bForm =
        Joined(NonRowTokens(Form1095BTokenNames(), 23), RowTokens(23, 28, {".1", ".2", ".B", ".C"}));
    const std::vector<std::string> bSheet = Joined({"~1", "~2"}, RowTokens(29, 40, {".1", ".2", ".B", ".C"}));
    const std::vector<std::string> instructions = {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~R.1", "~R.2",
                                                   "~R.3", "~R.4", "~R.5", "~R.6", "~CTRL", "~PSD.C", "~ID",
                                                   "~URID"};
    std::vector<std::string> seal = AcaPanelTokenNames();
    seal.erase(std::find(seal.begin(), seal.end(), "~URID"));
    return {
        {"1095C", cForm},
        {"1095CIRS", cForm},
        {"1095CC", cSheet},
        {"1095CCIRS", Sheet1095CTokenNames()},
        {"1095B", bForm},
        {"1095BIRS", bForm},
        {"1095BC", bSheet},
        {"1095BCIRS", bSheet},
        {"1095TOP", AcaPanelTokenNames()},
        {"LEGPSEAL95", seal},
        {"1095CI", instructions},
        {"1095BI", instructions},
        {"1094B", Form1094BTokenNames()},
        {"1094BIRS", Form1094BTokenNames()},
        {"1094C", Form1094CTokenNames(1)},
        {"1094CIRS", Form1094CTokenNames(1)},
        {"1094CP2", Form1094CTokenNames(2)},
        {"1094CP2IRS", Form1094CTokenNames(2)},
        {"1094CP3", Form1094CTokenNames(3)},
        {"1094CP3IRS", Form1094CTokenNames(3)},
    };
}

class AcaFormImagesTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(QY_FORMS_OVERLAY_DATABASE)) << QY_FORMS_OVERLAY_DATABASE;
        program_.AppFolder =
            std::filesystem::path(QY_FORMS_OVERLAY_DATABASE).parent_path().parent_path().parent_path().string();
    }

    platform::print::TMetafile Load(const std::string& id) {
        platform::print::TMetafile image;
        EXPECT_TRUE(dm_->LoadFormOverlay(id, image)) << id;
        return image;
    }
};

TEST_F(AcaFormImagesTest, EveryImageCarriesTheTokensOfItsRowsAndPanelsOnce) {
    for (const AcaImage& expected : AcaImages()) {
        SCOPED_TRACE(expected.Id);
        std::map<std::string, int> seen;
        for (const std::string& text : platform::print::MetafileTexts(Load(expected.Id)))
            if (!text.empty() && text.front() == '~') ++seen[text];
        for (const std::string& token : expected.Tokens) EXPECT_EQ(seen[token], 1) << token;
        for (const auto& [token, count] : seen)
            EXPECT_NE(std::find(expected.Tokens.begin(), expected.Tokens.end(), token), expected.Tokens.end())
                << token << " is not filled";
    }
}

TEST_F(AcaFormImagesTest, TheTransmittalPagesAreMadeForTheirBoxes) {
    struct Size {
        const char* id;
        double width, height;
    };
    const Size sizes[] = {{"1094B", 8, 5},     {"1094BIRS", 10, 3.5},  {"1094C", 8, 10},   {"1094CIRS", 10, 7},
                          {"1094CP2", 8, 10},  {"1094CP2IRS", 10, 6.5}, {"1094CP3", 8, 10}, {"1094CP3IRS", 10, 5}};
    for (const Size& size : sizes) {
        const platform::print::TMetafile loaded = Load(size.id);
        EXPECT_NEAR(ImagesWord(loaded.Bytes(), 32) / 2540.0, size.width, 0.001) << size.id;
        EXPECT_NEAR(ImagesWord(loaded.Bytes(), 36) / 2540.0, size.height, 0.001) << size.id;
    }
}

TEST_F(AcaFormImagesTest, EveryPlayedImageIsMadeForItsBox) {
    for (const formkit::DetailPrintPages* pages : {&k1095BPages, &k1095CPages}) {
        for (const formkit::DetailCopyPages& copy : pages->Copies) {
            for (const formkit::PageStep& step : copy.Steps) {
                const formkit::PageImage& image = step.Image;
                SCOPED_TRACE(std::string(image.OverlayId) + " kind " + std::to_string(copy.Kind));
                const platform::print::TMetafile loaded = Load(std::string(image.OverlayId));
                const double width = ImagesWord(loaded.Bytes(), 32) / 2540.0;
                const double height = ImagesWord(loaded.Bytes(), 36) / 2540.0;
                const double tolerance = copy.Kind == 5 ? 0.1 : 0.001;
                EXPECT_LT(std::abs(width / image.Placement.Width - 1), tolerance);
                EXPECT_LT(std::abs(height / image.Placement.Height - 1), tolerance);
                // The box lies on the paper (8.5 inches across, 11 or 14 down;
                // turned on the landscape IRS copy).
                const bool landscape = copy.Orientation == formkit::PageOrientation::Landscape;
                const double paperWidth = landscape ? 11 : 8.5;
                const double paperHeight = landscape ? 8.5 : (copy.Sheet == formkit::Paper::Legal ? 14 : 11);
                EXPECT_LE(image.Placement.Left + image.Placement.Width, paperWidth);
                EXPECT_LE(image.Placement.Top + image.Placement.Height, paperHeight);
            }
        }
    }
}

} // namespace
} // namespace forms::aca
