// The 1099-A, 1099-C and 1099-S form images of the built forms-overlay
// database against what prints them: every image a copy of their print
// dialog plays is there, at the size of the panel it is played at (copy B
// and C in the first panel, the instructions in the form's own second
// panel, the pressure-seal sheet's three); each carries only tokens the
// form window fills; the form copies carry every box of the form once and
// the mail panel the address, barcode, indicia and the ID place these forms
// leave as written.
#include "tests/forms/form_images_support.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_image_tokens.h"
#include "forms/acs/acs_descriptions.h"
#include "platform/text/ansi_case.h"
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

struct AcsImagesForm {
    std::string_view Name;
    const FormDescription& Description;
    // The ids of copy B, its instructions, copy C and the mail panel.
    std::string_view B, Instructions, C, Mail;
};

const std::vector<AcsImagesForm>& AcsImagesForms() {
    static const std::vector<AcsImagesForm> forms = {
        {"1099-A", forms::acs::kADescription, "AB", "AI", "AC", "LTRPSEAL"},
        {"1099-C", forms::acs::kCDescription, "CB", "CI", "CC", "LTRPSEAL"},
        {"1099-S", forms::acs::kSDescription, "SB", "SI", "SC", "LTRPSEAL"},
    };
    return forms;
}

using AcsFormImagesTest = FormImagesTest;

TEST_F(AcsFormImagesTest, EveryImageACopyPlaysIsShippedAtTheSizeOfItsPanels) {
    for (const AcsImagesForm& form : AcsImagesForms()) {
        SCOPED_TRACE(form.Name);
        const std::map<std::string, std::set<ImagesSize>> played = ImagesPlayed(form.Name);
        // Copy B, its instructions, copy C and the mail panel; no 3-up.
        EXPECT_EQ(played.size(), 4U);
        for (const std::string_view id : {form.B, form.Instructions, form.C, form.Mail})
            EXPECT_TRUE(played.contains(std::string(id))) << id;
        ExpectImagesFitTheirPanels(played, [this](const std::string& id) { return Load(id); });
        // The instructions are made for the form's own second panel.
        const SheetPanel& second = FormSheetLayoutOf(form.Description).Second;
        const ImagesSize instructions = ImagesFrame(Load(std::string(form.Instructions)));
        EXPECT_NEAR(instructions.first, second.Width, 0.001);
        EXPECT_NEAR(instructions.second, second.Height, 0.001);
    }
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(AcsFormImagesTest, EveryTokenOfTheImagesIsOneTheFormWindowFills) {
    const std::vector<std::string> common = CommonTokenNames();
    const std::set<std::string> commonSet(common.begin(), common.end());
    // What a form copy carries beyond the form's own boxes (no second TIN
    // notice on these forms), and what the mail panel carries.
    const std::vector<std::string> copyTokens = ImagesCopyTokens();
    const std::vector<std::string> mailTokens = ImagesMailTokens();

    for (const AcsImagesForm& form : AcsImagesForms()) {
        SCOPED_TRACE(form.Name);
        // The form's own boxes; the names it leaves as written are the
        // common fill's, no others.
        std::set<std::string> boxes;
        std::set<std::string> own;
        for (const Token& token : form.Description.printing.tokens) {
            EXPECT_EQ(std::string(token.name), platform::AnsiUpperCase(token.name));
            EXPECT_TRUE(own.insert(std::string(token.name)).second) << token.name << " listed twice";
            if (token.format == TokenFormat::AsWritten) {
                EXPECT_TRUE(commonSet.contains(std::string(token.name))) << token.name;
            } else {
                EXPECT_FALSE(commonSet.contains(std::string(token.name))) << token.name << " shadows a common token";
                boxes.insert(std::string(token.name));
            }
        }
        for (const auto& [id, sizes] : ImagesPlayed(form.Name)) {
            SCOPED_TRACE(id);
            std::map<std::string, int> counts;
            for (const std::string& token : ImagesTokens(Load(id))) {
                ++counts[token];
                EXPECT_TRUE(own.contains(token) || commonSet.contains(token))
                    << token << " is filled by no routine of the " << form.Name << " window";
            }
            EXPECT_EQ(counts["~QUORVEX"], 1);
            if (id == form.B || id == form.C) {
                for (const std::string& token : boxes) EXPECT_EQ(counts[token], 1) << token;
                for (const std::string& token : copyTokens) EXPECT_EQ(counts[token], 1) << token;
                EXPECT_EQ(counts["~ID"] + counts["~THISFORM"] + counts["~2TIN"], 0);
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
