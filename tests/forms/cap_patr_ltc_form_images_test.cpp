// The 1099-CAP, 1099-PATR and 1099-LTC form images of the built
// forms-overlay database against what prints them: every id a copy of
// their print dialogs names (the drawn Copy A with its strip, copies B, C
// and D, the instructions, both 1099-LTC mailers) is there at the size of
// the panel it is played at; the form copies carry each box the window
// fills once (the 1099-CAP shareholder's and the 1099-LTC policyholder's
// blocks in place of the recipient's lines), the mailers their address
// block (the insured's on the insured's mailer), the instructions and
// strips the marker alone.
#include "tests/forms/form_image_roles.h"

#include "forms/cap_patr_ltc/cap_patr_ltc_descriptions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

struct CooperativeForm {
    std::string_view Name;
    const FormDescription& Description;
    std::vector<RoleImage> Images;
    // The form prints its own block of the person it is for in place of
    // the recipient's lines.
    bool OwnBlock;
};

const std::vector<CooperativeForm>& CooperativeForms() {
    static const std::vector<CooperativeForm> forms = {
        {"1099-CAP",
         forms::cap_patr_ltc::kCapDescription,
         {{"CAPA", 7.3, 3.2, ImageRole::FormCopy},
          {"CAPB", 7.3, 3.2, ImageRole::FormCopy},
          {"CAPC", 7.3, 3.2, ImageRole::FormCopy},
          {"CAPI", 7.3, 3.2, ImageRole::Instructions},
          {"CAPADNC", 7.3, 0.1665, ImageRole::Strip},
          {"LTRPSEAL", 7.3, 3.2, ImageRole::Mailer}},
         true},
        {"1099-PATR",
         forms::cap_patr_ltc::kPatrDescription,
         {{"PATB", 7.3, 3.2, ImageRole::FormCopy},
          {"PATC", 7.3, 3.2, ImageRole::FormCopy},
          {"PATI", 7.5, 3.2, ImageRole::Instructions},
          {"LTRPSEAL", 7.3, 3.2, ImageRole::Mailer}},
         false},
        {"1099-LTC",
         forms::cap_patr_ltc::kLtcDescription,
         {{"LTCA", 7.3, 3.2, ImageRole::FormCopy},
          {"LTCB", 7.3, 3.2, ImageRole::FormCopy},
          {"LTCC", 7.3, 3.2, ImageRole::FormCopy},
          {"LTCD", 7.3, 3.2, ImageRole::FormCopy},
          {"LTCBI", 7.4, 2.872, ImageRole::Instructions},
          {"LTCCI", 7.4, 2.872, ImageRole::Instructions},
          {"LTCADNC", 7.3, 0.1665, ImageRole::Strip},
          {"LTRPSEAL", 7.3, 3.2, ImageRole::Mailer}},
         true},
    };
    return forms;
}

// The insured's address block of a 1099-LTC return: the insured's mailer
// only.
std::set<std::string> InsuredBlock() {
    std::set<std::string> block;
    for (const std::string& line : ImagesLines("~I.", 6)) block.insert(line);
    return block;
}

using CapPatrLtcFormImagesTest = FormImagesTest;

TEST_F(CapPatrLtcFormImagesTest, EveryImageACopyNamesIsShippedAtTheSizeOfItsPanel) {
    for (const CooperativeForm& form : CooperativeForms()) {
        SCOPED_TRACE(form.Name);
        ASSERT_NE(form.Description.printing.gdiCopies, nullptr);
        std::set<std::string> expected = RoleImageIds(form.Images);
        if (form.Name == "1099-LTC") expected.insert("LTRPSEALI");
        EXPECT_EQ(ImagesNamedBy(*form.Description.printing.gdiCopies), expected);
        ExpectImagesFitTheirPanels(ImagesPlayed(form.Name), [this](const std::string& id) { return Load(id); });
        // The drawn Copy A fills a slot of its own sheet.
        const ImagesSize copyA = ImagesFrame(Load(form.Images.front().Id));
        const SheetPanel& first = FormSheetLayoutOf(form.Description).First;
        EXPECT_NEAR(copyA.first, first.Width, 0.001);
        EXPECT_NEAR(copyA.second, first.Height, 0.001);
    }
    // The Copy A strips fill the strip the sheet draws between two forms.
    for (const char* id : {"CAPADNC", "LTCADNC"}) {
        const ImagesSize strip = ImagesFrame(Load(id));
        const SheetPanel& panel = FormSheetLayoutOf(forms::cap_patr_ltc::kCapDescription).Strip;
        EXPECT_NEAR(strip.first, panel.Width, 0.001) << id;
        EXPECT_NEAR(strip.second, panel.Height, 0.001) << id;
    }
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(CapPatrLtcFormImagesTest, EveryTokenOfTheImagesIsOneTheFormWindowFills) {
    const std::set<std::string> insured = InsuredBlock();
    for (const CooperativeForm& form : CooperativeForms()) {
        SCOPED_TRACE(form.Name);
        const std::set<std::string> own = OwnBoxTokens(form.Description);
        std::set<std::string> boxes;
        for (const std::string& token : own)
            if (!insured.contains(token)) boxes.insert(token);
        std::set<std::string> copyTokens = CopyTokenSet(!form.OwnBlock);
        // The 1099-PATR has the second TIN notice box.
        if (form.Name == "1099-PATR") copyTokens.insert("~2TIN");
        ExpectImagesCarryTheirRolesTokens(form.Images, own, boxes, copyTokens, MailTokenSet(),
                                          [this](const std::string& id) { return Load(id); });
        // The insured's block is on no copy and no policyholder's mailer.
        for (const RoleImage& image : form.Images)
            for (const std::string& line : insured) EXPECT_FALSE(TokenCounts(Load(image.Id)).contains(line));
    }
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(CapPatrLtcFormImagesTest, TheInsuredsMailerIsAddressedToTheInsured) {
    const std::set<std::string> own = OwnBoxTokens(forms::cap_patr_ltc::kLtcDescription);
    std::set<std::string> boxes;
    for (const std::string& token : own)
        if (!InsuredBlock().contains(token)) boxes.insert(token);
    // The mailer's tokens with the insured's block for the recipient's
    // lines, and without the barcode, which encodes the policyholder's ZIP.
    std::set<std::string> mail = InsuredBlock();
    for (const std::string& token : MailTokenSet())
        if (token.rfind("~R.", 0) != 0 && token != "~ADFT") mail.insert(token);
    ExpectImagesCarryTheirRolesTokens({{"LTRPSEALI", 7.3, 3.2, ImageRole::Mailer}}, own, boxes, {}, mail,
                                      [this](const std::string& id) { return Load(id); });
    const std::map<std::string, int> counts = TokenCounts(Load("LTRPSEALI"));
    EXPECT_FALSE(counts.contains("~ADFT"));
    for (const std::string& line : ImagesLines("~R.", 6)) EXPECT_FALSE(counts.contains(line)) << line;
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

} // namespace
} // namespace formkit::testing
