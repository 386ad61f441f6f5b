// The W-2 and W-3 form images of the built forms-overlay database against
// what prints them: every image a copy of the W-2's print dialog plays is
// there, made for the panel the copy's layout plays it on; every token of
// the W-2 images is one the W-2 window fills, every token of the W-3
// images one of the W-3's list; each form copy carries every box of the
// form once.
#include "tests/forms/form_images_support.h"

#include "formkit/description/form_image_tokens.h"
#include "formkit/printing/overlay_count_layout.h"
#include "formkit/description/summary_record_tokens.h"
#include "forms/w2/w2_copies.h"
#include "forms/w2/w2_image_layout.h"
#include "forms/w2/w2_image_tokens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace formkit::testing {
namespace {

using Ids = std::vector<std::string>;

// The lists of every W-2 copy: the copies of the dialog, with their
// instructions or the tag on copy C, Copy A with SSA Approved, the
// horizontal 4-up and pressure-seal formats.
std::vector<Ids> W2CopyLists() {
    const GdiFormCopies& copies = forms::w2::kW2GdiCopies;
    std::vector<Ids> lists;
    const auto add = [&lists](std::string_view list, std::string_view more = {}) {
        Ids ids = ImagesSplit(list);
        for (const std::string& id : ImagesSplit(more)) ids.push_back(id);
        lists.push_back(ids);
    };
    add(copies.B.Overlays);
    add(copies.B.Overlays, copies.BInstructions.Overlays);
    add(copies.B.Overlays, copies.TagOnCopyC.Overlays);
    add(copies.C.Overlays);
    add(copies.C.Overlays, copies.CInstructions.Overlays);
    add(copies.D.Overlays);
    add(copies.One.Overlays);
    add(copies.Two.Overlays);
    add(copies.Two.Overlays, copies.TwoInstructions.Overlays);
    add(copies.FourUp.Overlays);
    add(copies.FourUpHorizontal.Overlays);
    add(copies.PressureSeal.Overlays);
    add(copies.PressureSealHorizontal.Overlays);
    add(copies.SsaCopyA.Overlays);
    return lists;
}

class W2FormImagesTest : public FormImagesTest {};

TEST_F(W2FormImagesTest, EveryImageACopyPlaysIsShippedForThePanelItIsPlayedOn) {
    std::map<std::string, std::set<ImagesSize>> played;
    for (const Ids& ids : W2CopyLists()) {
        const OverlayCountLayout* layout = FindOverlayCountLayout(forms::w2::kW2ImageSheet.ByOverlayCount, ids);
        ASSERT_NE(layout, nullptr) << ids.front() << " of " << ids.size();
        std::set<uint8_t> images;
        for (const CountPanel& panel : layout->Panels) {
            ASSERT_LT(panel.Image, ids.size());
            images.insert(panel.Image);
            played[ids[panel.Image]].insert({panel.Width, panel.Height});
        }
        EXPECT_EQ(images.size(), ids.size()) << ids.front() << ": every image of the list is played";
    }
    const Ids w3 = ImagesSplit(forms::w2::kW2GdiCopies.SsaSummaryList);
    ASSERT_EQ(w3.size(), forms::w2::kW2ImageSheet.SummaryPanels.size());
    for (std::size_t i = 0; i < w3.size(); ++i) {
        const CountPanel& panel = forms::w2::kW2ImageSheet.SummaryPanels[i];
        played[w3[i]].insert({panel.Width, panel.Height});
    }
    EXPECT_EQ(played.size(), 27U);
    // Each image is made for the first panel it is played on (the 4-up
    // forms are played a little smaller on the pressure-seal sheet).
    for (const auto& [id, sizes] : played) {
        const ImagesSize frame = ImagesFrame(Load(id));
        const bool made = std::ranges::any_of(sizes, [&frame](const ImagesSize& size) {
            return std::abs(frame.first - size.first) < 0.001 && std::abs(frame.second - size.second) < 0.001;
        });
        EXPECT_TRUE(made) << id << " " << frame.first << " x " << frame.second;
    }
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(W2FormImagesTest, EveryTokenOfTheImagesIsOneItsFillKnows) {
    const std::vector<std::string> common = CommonTokenNames();
    std::set<std::string> w2Known(common.begin(), common.end());
    std::set<std::string> boxes;
    for (const Token& token : forms::w2::kW2ImageTokens) {
        EXPECT_TRUE(w2Known.insert(std::string(token.name)).second || token.format == TokenFormat::Common)
            << token.name;
        boxes.insert(std::string(token.name));
    }
    for (const Token& token : forms::w2::kW2ImageTokens) {
        if (token.format == TokenFormat::Common) {
            EXPECT_NE(std::ranges::find(common, token.field), common.end()) << token.name << " -> " << token.field;
        }
    }
    // The form copies carry every box once; the mailer its addressee.
    const std::set<std::string> forms = {"W2A", "W2B", "W2C", "W2D", "W21", "W22", "W24UPB",
                                         "W24UP2", "W24UPC", "W24UPBH", "W24UP2H", "W24UPCH"};
    const std::set<std::string> notOnForms = {"~PSD.C", "~PSD.E", "~E", "~F.0"};
    std::set<std::string> ids;
    for (const Ids& list : W2CopyLists()) ids.insert(list.begin(), list.end());
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        std::map<std::string, int> counts;
        for (const std::string& token : ImagesTokens(Load(id))) {
            ++counts[token];
            EXPECT_TRUE(w2Known.contains(token)) << token << " is filled by no routine of the W-2 window";
        }
        EXPECT_EQ(counts["~QUORVEX"], 1);
        if (forms.contains(id)) {
            for (const std::string& token : boxes)
                EXPECT_EQ(counts[token], notOnForms.contains(token) ? 0 : 1) << token;
        } else if (id == "W2PSEAL") {
            for (const char* token : {"~F.0", "~F.1", "~F.4", "~C.1", "~C.5", "~ADFT", "~ID", "~IND.1",
                                             "~ASE", "~ASE.BELOW"})
                EXPECT_EQ(counts[token], 1) << token;
        }
    }
    std::set<std::string> w3Known;
    for (const SummaryToken& token : forms::w2::kW3ImageTokens) w3Known.insert(std::string(token.Name));
    std::map<std::string, int> w3Counts;
    for (const std::string& id : ImagesSplit(forms::w2::kW2GdiCopies.SsaSummaryList)) {
        for (const std::string& token : ImagesTokens(Load(id))) {
            ++w3Counts[token];
            EXPECT_TRUE(w3Known.contains(token)) << id << " " << token;
        }
    }
    for (const std::string& token : w3Known)
        EXPECT_EQ(w3Counts[token], token == "~QUORVEX" ? 3 : 1) << token << " on the W-3";
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

} // namespace
} // namespace formkit::testing
