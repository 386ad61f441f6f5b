// The 1099-MISC and 1099-NEC form images of the built forms-overlay
// database against what prints them: every image a copy of the print
// dialog plays is there, at the size of each panel it is played at, and
// carries only tokens the form window fills (its description's tokens and
// the common ones); the form copies carry every box of the form and the
// mail panels the address, barcode and indicia. Each image is also drawn,
// filled from a real window's return, into a picture kept beside the
// window pictures.
#include "tests/formkit/tax_child_fixture.h"
#include "tests/forms/form_image_pictures.h"
#include "tests/forms/form_images_support.h"

#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "datamodel/program_values.h"
#include "formkit/printing/form_catalog_checks.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_image_tokens.h"
#include "formkit/printing/form_print_job.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/printing/gdi_copy_layouts.h"
#include "forms/catalog/program_form_catalog.h"
#include "forms/misc_nec/misc_nec_descriptions.h"
#include "platform/print/metafile.h"
#include "platform/print/metafile_player.h"
#include "platform/print/print_document.h"
#include "platform/text/ansi_case.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/datamodel/year_database_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace {

// Description is a reference, so an entry does not own what it names, and the description must
// live as long as the list does.
struct ImagesForm {
    std::string_view Name;
    const FormDescription& Description;
};

// The list is built on first use, which avoids depending on the order in which globals of
// different source files are initialised.
const std::vector<ImagesForm>& ImagesForms() {
    static const std::vector<ImagesForm> forms = {{"1099-MISC", forms::misc_nec::kMiscDescription},
                                                  {"1099-NEC", forms::misc_nec::kNecDescription}};
    return forms;
}

class MiscNecFormImagesTest : public datamodel::testing::YearDatabaseTest {
protected:
    // The base SetUp comes first because it prepares the program values changed here. A failed
    // ASSERT in SetUp keeps the test body from running, so a missing overlay database gives one
    // clear failure instead of one for each image.
    void SetUp() override {
        YearDatabaseTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(QY_FORMS_OVERLAY_DATABASE)) << QY_FORMS_OVERLAY_DATABASE;
        program_.AppFolder = ImagesAppFolder();
    }

    // A failed load is recorded, but an image is still returned, because ASSERT cannot leave a
    // function that returns a value. The caller goes on and reports the remaining images too.
    platform::print::TMetafile Load(const std::string& id) {
        platform::print::TMetafile image;
        EXPECT_TRUE(dm_->LoadFormOverlay(id, image)) << id;
        return image;
    }
};

TEST_F(MiscNecFormImagesTest, EveryImageACopyPlaysIsShippedAtTheSizeOfItsPanels) {
    for (const ImagesForm& form : ImagesForms()) {
        SCOPED_TRACE(form.Name);
        // Maps each image's id to the set of panel sizes it is played at. An image shared by
        // several copies is loaded once and compared with all of its sizes.
        const std::map<std::string, std::set<ImagesSize>> played = ImagesPlayed(form.Name);
        EXPECT_FALSE(played.contains("LM3BL") || played.contains("NECLM3BL")); // listed, never played
        for (const auto& [id, sizes] : played) {
            SCOPED_TRACE(id);
            const ImagesSize frame = ImagesFrame(Load(id));
            // The image is made for one of its panels; where it is played
            // at another it is stretched, by no more than a twentieth.
            bool exact = false;
            for (const auto& [width, height] : sizes) {
                // Width and height must both fit the same panel, so matching the width of one and
                // the height of another is not enough. The tolerance of 0.001 allows for rounding
                // in the frame's measurements.
                exact = exact || (std::abs(frame.first - width) < 0.001 && std::abs(frame.second - height) < 0.001);
                // The limit is relative to the panel: for a width of 8, an image 8.3 wide is off
                // by 0.0375 and passes, while one 8.5 wide is off by 0.0625 and fails.
                EXPECT_LT(std::abs(frame.first / width - 1), 0.05) << width << " x " << height;
                EXPECT_LT(std::abs(frame.second / height - 1), 0.05) << width << " x " << height;
            }
            EXPECT_TRUE(exact) << frame.first << " x " << frame.second;
        }
    }
    // A load that raised a message would leave it in the recorded prompts, even if it then went on
    // to return an image.
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(MiscNecFormImagesTest, EveryTokenOfTheImagesIsOneTheFormWindowFills) {
    const std::vector<std::string> common = CommonTokenNames();
    const std::set<std::string> commonSet(common.begin(), common.end());
    // What a form copy carries beyond the form's own boxes, and what the
    // mail panels carry.
    std::vector<std::string> copyTokens = {"~C", "~FTIN", "~RTIN", "~OA", "~2TIN", "~QUORVEX"};
    for (const std::string& line : ImagesLines("~F.", 6)) copyTokens.push_back(line);
    for (const std::string& line : ImagesLines("~R.", 6)) copyTokens.push_back(line);
    std::vector<std::string> mailTokens = {"~ADFT", "~THISFORM", "~ID", "~QUORVEX"};
    for (const std::string& line : ImagesLines("~R.", 6)) mailTokens.push_back(line);
    std::vector<std::string> sealTokens = {"~ASE"};
    for (const std::string& line : ImagesLines("~IND.", 5)) sealTokens.push_back(line);

    for (const ImagesForm& form : ImagesForms()) {
        SCOPED_TRACE(form.Name);
        std::set<std::string> own;
        for (const Token& token : form.Description.printing.tokens) {
            EXPECT_EQ(std::string(token.name), platform::AnsiUpperCase(token.name));
            // The insert reports false in second when the name is already in the set, which is how
            // a token listed twice is found. The same pass builds the set used for the images
            // below.
            EXPECT_TRUE(own.insert(std::string(token.name)).second) << token.name << " listed twice";
            EXPECT_FALSE(commonSet.contains(std::string(token.name))) << token.name << " shadows a common token";
        }
        const GdiCopySetup setup = LayoutCopies(form.Name, GdiCopiesOf(form.Description), GdiLayoutOptions());
        // One box's Hint holds the ids of several images, one for each panel, and is split into a
        // list. The sizes are asserted before going on because fixed positions are read from these
        // lists.
        const std::vector<std::string> threeUp = ImagesSplit(setup.Box(GdiBox::FourUp).Hint);
        const std::vector<std::string> seal = ImagesSplit(setup.Box(GdiBox::PressureSeal).Hint);
        ASSERT_EQ(threeUp.size(), 4U);
        ASSERT_EQ(seal.size(), 3U);
        // The copies of the form itself: B, C, 1, 2 and the first two
        // panels of the 3-up sheet.
        std::set<std::string> formCopies = {threeUp[0], threeUp[1]};
        // Only the first id of each box is taken, since that is the image of the form copy. The
        // at(0) throws if a hint is empty.
        for (const GdiBox box : {GdiBox::B, GdiBox::C, GdiBox::One, GdiBox::Two})
            formCopies.insert(ImagesSplit(setup.Box(box).Hint).at(0));

        for (const auto& [id, sizes] : ImagesPlayed(form.Name)) {
            SCOPED_TRACE(id);
            const std::vector<std::string> tokens = ImagesTokens(Load(id));
            std::map<std::string, int> counts;
            for (const std::string& token : tokens) {
                // Tokens are counted, not just collected, because the checks below want them
                // exactly once. Looking up an absent token gives 0, so a missing token fails the
                // same check as a doubled one.
                ++counts[token];
                EXPECT_TRUE(own.contains(token) || commonSet.contains(token))
                    << token << " is filled by no routine of the " << form.Name << " window";
            }
            EXPECT_EQ(counts["~QUORVEX"], 1);
            if (formCopies.contains(id)) {
                for (const std::string& token : own) EXPECT_EQ(counts[token], 1) << token;
                for (const std::string& token : copyTokens) EXPECT_EQ(counts[token], 1) << token;
            }
            // The third panel of either sheet is the mail panel. On the pressure-seal sheet it
            // must also carry the seal's own tokens, which the next check adds.
            if (id == threeUp[2] || id == seal[2]) {
                for (const std::string& token : mailTokens) EXPECT_EQ(counts[token], 1) << token;
            }
            if (id == seal[2]) {
                for (const std::string& token : sealTokens) EXPECT_EQ(counts[token], 1) << token;
            }
        }
    }
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

using MiscNecFormImagePicturesTest = FormImagePicturesTest;

TEST_F(MiscNecFormImagePicturesTest, EveryImageIsDrawnFilledFromTheWindowsReturn) {
    Start();
    // Zeros are suppressed by preference, but both returns below are marked CorrectedG, which
    // makes a return print its zeros all the same. Empty amount boxes therefore show in the
    // pictures as 0.00.
    program_.PrefSuppressZero = true;
    std::vector<std::pair<TTaxChild*, std::string_view>> windows;
    for (const auto& [index, name] : {std::pair{kFormMISC, "1099-MISC"}, std::pair{kFormNEC, "1099-NEC"}}) {
        TTaxChild* form = Open(index);
        ASSERT_NE(form, nullptr) << name;
        AddReturn(*form, "JANE Q SAMPLE");
        platform::TDataSet& returns = form->GetDataSet();
        returns.Edit();
        const bool misc = index == kFormMISC;
        // The amounts are chosen to fill their boxes: -1234567.89 draws as (1234567.89), the full
        // width of the 8-digit picture. The first column depends on the form, as Rents and
        // Nonemployee each feed their own form's box 1.
        for (const auto& [field, value] :
             std::vector<std::pair<std::string, std::string>>{{misc ? "Rents" : "Nonemployee", "-1234567.89"},
                                                              {"Federal", "9876543.21"},
                                                              {"DirectSalesIndicator", "True"},
                                                              {"State1", "CA"},
                                                              {"State1IncomeTax", "1234.56"},
                                                              {"State1Income", "5000"},
                                                              {"CorrectedG", "True"}})
            returns.FieldByName(field).SetAsString(value);
        if (misc) {
            // These three columns are set for the 1099-MISC alone. The two amounts use the 9-digit
            // picture: -12345678.9 draws as (12345678.90) and 123456789 as 123456789.00, both
            // without a space to spare.
            returns.FieldByName("Sec409A").SetAsString("-12345678.9");
            returns.FieldByName("Nonqual").SetAsString("123456789");
            returns.FieldByName("FATCA").SetAsBoolean(true);
        }
        returns.Post();
        // Reading the return back recomputes the window's calculated fields, among them the
        // corrected flag that decides whether zeros print.
        returns.Refresh();
        windows.emplace_back(form, name);
    }
    // The images the build made, once the windows are open.
    program_.AppFolder = ImagesAppFolder();
    // Drawing waits until both windows are open and filled, because the program folder now points
    // at the built images and no longer at the one the windows were opened with.
    for (const auto& [form, name] : windows) {
        SCOPED_TRACE(name);
        DrawImages(*form, name);
    }
    // Each stray prompt is reported with its kind, caption and text, so the log shows what was
    // asked and not merely that something was.
    for (const platform::ui::RecordedPrompt& prompt : dialogs_.Prompts())
        ADD_FAILURE() << "unexpected prompt of kind " << static_cast<int>(prompt.kind) << ": " << prompt.Caption
                      << ": " << prompt.Text;
}

} // namespace
} // namespace formkit::testing
