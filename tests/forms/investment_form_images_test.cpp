// The 1099-B, 1099-DIV, 1099-INT and 1099-OID form images of the built
// forms-overlay database against what prints them: every image a copy of
// their print dialogs plays is there, made for one of the panels it is
// played at (the copies in the first panel, the instructions in the second,
// the legal pressure-seal sheet's three); each carries only tokens the form
// window fills; each form copy carries every box of the form once, and the
// legal mailer the address, barcode and indicia. All 21 images are drawn
// filled from a return of each real window, no token left as it stands.
#include "tests/forms/form_image_pictures.h"
#include "tests/forms/form_images_support.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_image_tokens.h"
#include "forms/investment/investment_descriptions.h"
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

struct InvestmentImagesForm {
    std::string_view Name;
    const FormDescription& Description;
    // The ids of its copies and instructions, and each image's frame.
    std::map<std::string, ImagesSize> Frames;
    // The panel the legal mailer is played in: the 1099-OID stretches it.
    ImagesSize MailerPanel{7.3, 2.75};
};

const std::vector<InvestmentImagesForm>& InvestmentImagesForms() {
    static const ImagesSize kMailer{7.3, 2.75};
    static const std::vector<InvestmentImagesForm> forms = {
        {"1099-B", forms::investment::kBDescription,
         {{"BB", {7.3, 5.0}}, {"BC", {7.3, 5.0}}, {"B1", {7.3, 5.0}}, {"B2", {7.3, 5.0}}, {"BI", {7.5, 4.5}},
          {"LEGPSEAL", kMailer}}},
        {"1099-DIV", forms::investment::kDivDescription,
         {{"DIVB", {7.3, 4.7}}, {"DIVC", {7.3, 4.7}}, {"DIV1", {7.3, 4.7}}, {"DIV2", {7.3, 4.7}},
          {"DIVI", {7.5, 4.4272}}, {"LEGPSEAL", kMailer}}},
        {"1099-INT", forms::investment::kIntDescription,
         {{"INTB", {7.3, 4.7}}, {"INTC", {7.3, 4.7}}, {"INT1", {7.3, 4.7}}, {"INT2", {7.3, 4.7}},
          {"INTI", {7.5, 4.7}}, {"LEGPSEAL", kMailer}}},
        {"1099-OID", forms::investment::kOidDescription,
         {{"OIDB", {7.3, 4.7}}, {"OIDC", {7.3, 4.7}}, {"OID1", {7.3, 4.7}}, {"OID2", {7.3, 4.7}},
          {"OIDI", {7.5, 4.7}}, {"LEGPSEAL", kMailer}},
         {7.3, 3.2}},
    };
    return forms;
}

using InvestmentFormImagesTest = FormImagesTest;

TEST_F(InvestmentFormImagesTest, EveryImageACopyPlaysIsShippedForOneOfItsPanels) {
    for (const InvestmentImagesForm& form : InvestmentImagesForms()) {
        SCOPED_TRACE(form.Name);
        const std::map<std::string, std::set<ImagesSize>> played = ImagesPlayed(form.Name);
        EXPECT_EQ(played.size(), form.Frames.size());
        for (const auto& [id, size] : form.Frames) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(played.contains(id));
            // Made for one of the panels it is played at (the mailer for
            // the 2.75-inch one); as wide as all.
            if (id == "LEGPSEAL") {
                EXPECT_EQ(played.at(id), std::set<ImagesSize>{form.MailerPanel});
            } else {
                EXPECT_TRUE(played.at(id).contains(size));
            }
            for (const ImagesSize& panel : played.at(id)) EXPECT_NEAR(panel.first, size.first, 0.001);
            const ImagesSize frame = ImagesFrame(Load(id));
            EXPECT_NEAR(frame.first, size.first, 0.001);
            EXPECT_NEAR(frame.second, size.second, 0.001);
        }
    }
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(InvestmentFormImagesTest, EveryTokenOfTheImagesIsOneTheFormWindowFills) {
    const std::vector<std::string> common = CommonTokenNames();
    const std::set<std::string> commonSet(common.begin(), common.end());
    // What every form copy carries beyond the form's own boxes (the FATCA
    // box is one of them); copy C also the second TIN notice.
    const std::vector<std::string> copyTokens = ImagesCopyTokens();
    const std::vector<std::string> mailTokens = ImagesMailTokens();

    for (const InvestmentImagesForm& form : InvestmentImagesForms()) {
        SCOPED_TRACE(form.Name);
        std::set<std::string> own;
        for (const Token& token : form.Description.printing.tokens) {
            EXPECT_FALSE(commonSet.contains(std::string(token.name))) << token.name << " shadows a common token";
            EXPECT_TRUE(own.insert(std::string(token.name)).second) << token.name << " listed twice";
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
            if (id == "LEGPSEAL") {
                for (const std::string& token : mailTokens) EXPECT_EQ(counts[token], 1) << token;
                for (const std::string& token : own) EXPECT_EQ(counts[token], 0) << token;
            } else if (id.ends_with("I")) {
                EXPECT_EQ(counts.size(), 1U) << "the instructions carry the marker alone";
            } else {
                for (const std::string& token : own) EXPECT_EQ(counts[token], 1) << token;
                for (const std::string& token : copyTokens) EXPECT_EQ(counts[token], 1) << token;
                EXPECT_EQ(counts["~2TIN"], id.ends_with("C") ? 1 : 0);
                EXPECT_EQ(counts["~ID"], 0);
            }
        }
    }
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

using InvestmentFormImagePicturesTest = FormImagePicturesTest;

// All 21 images the four forms' copies play (each form's five and the
// shared legal mailer) drawn from a return of each real window: every
// token placed in them is filled, none drawn as it stands.
TEST_F(InvestmentFormImagePicturesTest, EveryImageIsDrawnFilledFromTheWindowsReturn) {
    Start();
    program_.PrefSuppressZero = true;
    using Values = std::vector<std::pair<std::string, std::string>>;
    const struct {
        int formType;
        std::string_view name;
        Values values;
    } windows[] = {
        {8, "1099-B",
         {{"Proceeds", "-1234.5"}, {"Cost", "1000"}, {"CB8949", "A"}, {"Description", "100 SH XYZ CORP"},
          {"Cusip", "037833100"}, {"Noncovered", "True"}, {"Gplc", "True"}}},
        {2, "1099-DIV", {{"Ordinary", "1500"}, {"ForeignCountry", "CANADA"}, {"SecondTINNotice", "True"}}},
        {3, "1099-INT", {{"InterestIncome", "1234.5"}, {"CUSIP", "037833100"}, {"FATCA", "True"}}},
        {5, "1099-OID", {{"Original", "77"}, {"Description1", "5% NOTE 2030"}, {"Other", "-5"}}},
    };
    std::set<std::string> drawn;
    std::vector<std::pair<TTaxChild*, std::string_view>> opened;
    for (const auto& w : windows) {
        TTaxChild* form = Open(w.formType);
        ASSERT_NE(form, nullptr) << w.name;
        AddReturn(*form, "JANE Q SAMPLE");
        platform::TDataSet& returns = form->GetDataSet();
        returns.Edit();
        Values values = w.values;
        values.insert(values.end(), {{"CorrectedG", "True"}, {"Federal", "98.76"}, {"State1", "CA"},
                                     {"State1Tax", "12.5"}, {"Account", "AC-1001"}});
        for (const auto& [field, value] : values) returns.FieldByName(field).SetAsString(value);
        returns.Post();
        returns.Refresh();
        opened.emplace_back(form, w.name);
        for (const auto& [id, sizes] : ImagesPlayed(w.name)) drawn.insert(id);
    }
    EXPECT_EQ(drawn.size(), 21U);
    // The images the build made, once the windows are open.
    program_.AppFolder = ImagesAppFolder();
    for (const auto& [form, name] : opened) {
        SCOPED_TRACE(name);
        DrawImages(*form, name);
    }
    for (const platform::ui::RecordedPrompt& prompt : dialogs_.Prompts())
        ADD_FAILURE() << "unexpected prompt of kind " << static_cast<int>(prompt.kind) << ": " << prompt.Caption
                      << ": " << prompt.Text;
}

} // namespace
} // namespace formkit::testing
