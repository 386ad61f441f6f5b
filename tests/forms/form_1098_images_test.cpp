// The 1098 form images of the built forms-overlay database against what
// prints them: every id a copy of the print dialog names (copies B and C,
// the instructions, the legal pressure-seal sheet) is there at the size its
// copy draws it; the form copies carry each box of the 1098 once (the
// mortgage's boxes 1 to 11, box 8's six lines and box 10's four), the
// mailer the address block, the instructions the marker alone.
#include "tests/forms/form_image_roles.h"

#include "forms/mortgage/mortgage_descriptions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace formkit::testing {
namespace {

const std::vector<RoleImage> k1098Images = {
    {"T98B", 7.3, 4.7, ImageRole::FormCopy},
    {"T98C", 7.3, 4.7, ImageRole::FormCopy},
    {"T98I", 7.5, 4.0, ImageRole::Instructions},
    {"LEGPSEAL", 7.3, 2.75, ImageRole::Mailer},
};

// The boxes of the 1098 as the form's fill names them: box 8's five
// property lines and an empty sixth, box 10's four lines.
const std::set<std::string> k1098Boxes = {
    "~1",    "~2",    "~3",    "~4",    "~5",    "~6",    "~7",    "~8.1",  "~8.2",  "~8.3",
    "~8.4",  "~8.5",  "~8.6",  "~9",    "~10.1", "~10.2", "~10.3", "~10.4", "~11",
};

using Form1098ImagesTest = FormImagesTest;

TEST_F(Form1098ImagesTest, EveryImageACopyNamesIsShippedAtItsSize) {
    const FormDescription& form = forms::mortgage::k1098Description;
    ASSERT_NE(form.printing.gdiCopies, nullptr);
    EXPECT_EQ(ImagesNamedBy(*form.printing.gdiCopies), RoleImageIds(k1098Images));
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(Form1098ImagesTest, TheImagesCarryTheBoxesOfTheForm) {
    // The window's own tokens are the boxes above, every one of them.
    EXPECT_EQ(OwnBoxTokens(forms::mortgage::k1098Description), k1098Boxes);
    ExpectImagesCarryTheirRolesTokens(k1098Images, k1098Boxes, k1098Boxes, CopyTokenSet(true), MailTokenSet(),
                                      [this](const std::string& id) { return Load(id); });
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

} // namespace
} // namespace formkit::testing
