// The 1099-R form images of the built forms-overlay database against what
// prints them: every id a copy of the print dialog names (copies B, C, D,
// 1 and 2, their instructions, the 4-up panels and the pressure-seal
// mailer) is there at the size its copy draws it; the form copies carry
// every box the window fills once, the mailer the address block, the
// instructions the marker alone, and no image a token the window does not
// fill.
#include "tests/forms/form_image_roles.h"

#include "forms/retirement/retirement_descriptions.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace formkit::testing {
namespace {

// The 1099-R images with the sizes its copies draw them at: the forms two
// a sheet 7.3 x 4.7, the instructions below the cut 7.3 x 5, the 4-up
// quarters 3.9 x 4.875, the mailer 7.3 x 3 at the foot of the legal sheet.
const std::vector<RoleImage> kRImages = {
    {"RB", 7.3, 4.7, ImageRole::FormCopy},        {"RC", 7.3, 4.7, ImageRole::FormCopy},
    {"RD", 7.3, 4.7, ImageRole::FormCopy},        {"R1", 7.3, 4.7, ImageRole::FormCopy},
    {"R2", 7.3, 4.7, ImageRole::FormCopy},        {"RBI", 7.3, 5.0, ImageRole::Instructions},
    {"RCI", 7.3, 5.0, ImageRole::Instructions},   {"R2I", 7.3, 5.0, ImageRole::Instructions},
    {"R4UPB", 3.9, 4.875, ImageRole::FormCopy},   {"R4UPC", 3.9, 4.875, ImageRole::FormCopy},
    {"R4UP2", 3.9, 4.875, ImageRole::FormCopy},   {"RPSEAL", 7.3, 3.0, ImageRole::Mailer},
};

using RFormImagesTest = FormImagesTest;

TEST_F(RFormImagesTest, EveryImageACopyNamesIsShippedAtItsSize) {
    const FormDescription& form = forms::retirement::kRDescription;
    ASSERT_NE(form.printing.gdiCopies, nullptr);
    EXPECT_EQ(ImagesNamedBy(*form.printing.gdiCopies), RoleImageIds(kRImages));
    for (const RoleImage& image : kRImages) {
        SCOPED_TRACE(image.Id);
        const ImagesSize frame = ImagesFrame(Load(image.Id));
        EXPECT_NEAR(frame.first, image.Width, 0.001);
        EXPECT_NEAR(frame.second, image.Height, 0.001);
    }
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(RFormImagesTest, EveryTokenOfTheImagesIsOneTheFormWindowFills) {
    const FormDescription& form = forms::retirement::kRDescription;
    const std::set<std::string> boxes = OwnBoxTokens(form);
    // Box 7's two parts, the two state lines and the date of payment are
    // among them: a form copy that dropped one would print the return
    // without it.
    for (const char* token : {"~7.1", "~7.2", "~15A", "~15B", "~19B", "~DOP", "~FFI", "~2B.2"})
        EXPECT_TRUE(boxes.contains(token)) << token;
    // The payer box: the full-width copies hold the five-line block and the
    // telephone line ("~F.1".."~F.6"), the quarter-sheet panels of the 4-up
    // and pressure-seal sheets the four-line block and the telephone line
    // ("~4F.1".."~4F.5"), and neither holds the other's.
    std::set<std::string> compact;
    for (const char* token : {"~4F.1", "~4F.2", "~4F.3", "~4F.4", "~4F.5"}) {
        EXPECT_TRUE(boxes.contains(token)) << token;
        compact.insert(token);
    }
    std::set<std::string> returnBoxes;
    for (const std::string& box : boxes)
        if (!compact.contains(box)) returnBoxes.insert(box);
    std::set<std::string> quarterTokens;
    for (const std::string& token : CopyTokenSet(true))
        if (token.rfind("~F.", 0) != 0) quarterTokens.insert(token);
    quarterTokens.insert(compact.begin(), compact.end());
    std::vector<RoleImage> full, quarters;
    for (const RoleImage& image : kRImages) (image.Width < 4 ? quarters : full).push_back(image);
    ASSERT_EQ(quarters.size(), 3U);
    const auto load = [this](const std::string& id) { return Load(id); };
    ExpectImagesCarryTheirRolesTokens(full, boxes, returnBoxes, CopyTokenSet(true), MailTokenSet(), load);
    ExpectImagesCarryTheirRolesTokens(quarters, boxes, returnBoxes, quarterTokens, MailTokenSet(), load);
    for (const RoleImage& image : kRImages) {
        SCOPED_TRACE(image.Id);
        const std::map<std::string, int> counts = TokenCounts(Load(image.Id));
        const bool quarter = image.Width < 4;
        for (const auto& [token, count] : counts) {
            if (quarter) EXPECT_NE(token.rfind("~F.", 0), 0U) << token;
            else EXPECT_FALSE(compact.contains(token)) << token;
        }
    }
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

} // namespace
} // namespace formkit::testing
