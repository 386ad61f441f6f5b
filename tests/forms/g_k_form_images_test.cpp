// The 1099-G and 1099-K form images of the built forms-overlay database
// against what prints them: every image a copy of their print dialog plays
// is there, made for a panel it is played at (three 1099-G forms or two
// 1099-K forms a sheet, the instructions in the form's second panel, the
// letter or legal pressure-seal sheet); every token of the images is one
// the form window fills; each form copy carries every box of its form
// once, the 1099-K's the ID place as well, and the instructions the marker
// alone.
#include "tests/forms/form_images_support.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_image_tokens.h"
#include "forms/g_k/g_k_descriptions.h"
#include "tests/datamodel/year_database_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

struct GkImagesForm {
    std::string_view Name;
    const FormDescription& Description;
    // The form copies, the instructions and the mail panel.
    std::vector<std::string> Copies;
    std::string Instructions, Mail;
    // The copies carry the ID place.
    bool CopiesCarryId = false;
};

const std::vector<GkImagesForm>& GkImagesForms() {
    static const std::vector<GkImagesForm> forms = {
        {"1099-G", forms::g_k::kGDescription, {"GB", "GC", "G1", "G2"}, "GI", "LTRPSEAL", false},
        {"1099-K", forms::g_k::kKDescription, {"KB", "KC", "K1", "K2"}, "KI", "LEGPSEAL", true},
    };
    return forms;
}

class GkFormImagesTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(QY_FORMS_OVERLAY_DATABASE)) << QY_FORMS_OVERLAY_DATABASE;
        program_.AppFolder = ImagesAppFolder();
    }

    platform::print::TMetafile Load(const std::string& id) {
        platform::print::TMetafile image;
        EXPECT_TRUE(dm_->LoadFormOverlay(id, image)) << id;
        return image;
    }
};

TEST_F(GkFormImagesTest, EveryImageACopyPlaysIsShippedForAPanelItIsPlayedAt) {
    for (const GkImagesForm& form : GkImagesForms()) {
        SCOPED_TRACE(form.Name);
        const std::map<std::string, std::set<ImagesSize>> played = ImagesPlayed(form.Name);
        std::set<std::string> expected(form.Copies.begin(), form.Copies.end());
        expected.insert(form.Instructions);
        expected.insert(form.Mail);
        std::set<std::string> ids;
        for (const auto& [id, sizes] : played) ids.insert(id);
        EXPECT_EQ(ids, expected);
        ExpectImagesFitTheirPanels(played, [this](const std::string& id) { return Load(id); });
        const SheetPanel& second = FormSheetLayoutOf(form.Description).Second;
        const ImagesSize instructions = ImagesFrame(Load(form.Instructions));
        EXPECT_NEAR(instructions.first, second.Width, 0.001);
        EXPECT_NEAR(instructions.second, second.Height, 0.001);
    }
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(GkFormImagesTest, EveryTokenOfTheImagesIsOneTheFormWindowFills) {
    const std::vector<std::string> common = CommonTokenNames();
    const std::set<std::string> commonSet(common.begin(), common.end());
    std::vector<std::string> copyTokens = {"~C", "~FTIN", "~RTIN", "~OA", "~QUORVEX", "~2TIN"};
    for (const std::string& line : ImagesLines("~F.", 6)) copyTokens.push_back(line);
    for (const std::string& line : ImagesLines("~R.", 6)) copyTokens.push_back(line);
    std::vector<std::string> mailTokens = {"~ADFT", "~ID", "~QUORVEX", "~ASE", "~ASE.BELOW"};
    for (const std::string& line : ImagesLines("~R.", 6)) mailTokens.push_back(line);
    for (const std::string& line : ImagesLines("~F.", 5)) mailTokens.push_back(line);
    for (const std::string& line : ImagesLines("~IND.", 5)) mailTokens.push_back(line);

    for (const GkImagesForm& form : GkImagesForms()) {
        SCOPED_TRACE(form.Name);
        std::set<std::string> boxes;
        std::set<std::string> own;
        for (const Token& token : form.Description.printing.tokens) {
            EXPECT_TRUE(own.insert(std::string(token.name)).second) << token.name << " listed twice";
            if (token.format == TokenFormat::AsWritten) {
                EXPECT_TRUE(commonSet.contains(std::string(token.name))) << token.name;
            } else {
                EXPECT_FALSE(commonSet.contains(std::string(token.name))) << token.name << " shadows a common token";
                boxes.insert(std::string(token.name));
            }
        }
        const std::set<std::string> copies(form.Copies.begin(), form.Copies.end());
        for (const auto& [id, sizes] : ImagesPlayed(form.Name)) {
            SCOPED_TRACE(id);
            std::map<std::string, int> counts;
            for (const std::string& token : ImagesTokens(Load(id))) {
                ++counts[token];
                EXPECT_TRUE(own.contains(token) || commonSet.contains(token))
                    << token << " is filled by no routine of the " << form.Name << " window";
            }
            EXPECT_EQ(counts["~QUORVEX"], 1);
            if (copies.contains(id)) {
                for (const std::string& token : boxes) EXPECT_EQ(counts[token], 1) << token;
                for (const std::string& token : copyTokens) EXPECT_EQ(counts[token], 1) << token;
                EXPECT_EQ(counts["~ID"], form.CopiesCarryId ? 1 : 0);
                EXPECT_EQ(counts["~THISFORM"], 0);
            } else if (id == form.Mail) {
                for (const std::string& token : mailTokens) EXPECT_EQ(counts[token], 1) << token;
                for (const std::string& token : boxes) EXPECT_EQ(counts[token], 0) << token;
            } else {
                EXPECT_EQ(counts.size(), 1U) << "the instructions carry the marker alone";
            }
        }
    }
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

} // namespace
} // namespace formkit::testing
