// The W-2c and W-3c form images of the built forms-overlay database
// against what prints them: every image a copy of the W-2C print dialog
// plays is there, made for the panel its layout plays it on; every token
// of the W-2c images is one the W-2C window fills, each body carrying every
// box of the form once; every token of the W-3c image is one of the W-3c's
// list, each once.
#include "tests/forms/form_images_support.h"

#include "formkit/description/form_image_tokens.h"
#include "formkit/printing/overlay_count_layout.h"
#include "formkit/description/summary_record_tokens.h"
#include "forms/w2/w2c_image_layout.h"
#include "forms/w2/w2c_image_tokens.h"
#include "forms/w2/w2c_print_copies.h"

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

std::vector<Ids> W2cCopyLists() {
    const GdiFormCopies& copies = forms::w2::kW2cGdiCopies;
    std::vector<Ids> lists;
    for (const GdiCopyEntry* entry : {&copies.A, &copies.B, &copies.C, &copies.D, &copies.One, &copies.Two})
        lists.push_back(ImagesSplit(entry->Overlays));
    return lists;
}

class W2cFormImagesTest : public FormImagesTest {};

TEST_F(W2cFormImagesTest, EveryImageACopyPlaysIsShippedForThePanelItIsPlayedOn) {
    std::map<std::string, std::set<ImagesSize>> played;
    for (const Ids& ids : W2cCopyLists()) {
        const OverlayCountLayout* layout = FindOverlayCountLayout(forms::w2::kW2cImageSheet.ByOverlayCount, ids);
        ASSERT_NE(layout, nullptr) << ids.front();
        std::set<uint8_t> images;
        for (const CountPanel& panel : layout->Panels) {
            ASSERT_LT(panel.Image, ids.size());
            images.insert(panel.Image);
            played[ids[panel.Image]].insert({panel.Width, panel.Height});
        }
        EXPECT_EQ(images.size(), ids.size()) << ids.front() << ": every image of the list is played";
    }
    const Ids w3c = ImagesSplit(forms::w2::kW2cGdiCopies.Summary.Overlays);
    ASSERT_EQ(w3c.size(), forms::w2::kW2cImageSheet.SummaryPanels.size());
    for (std::size_t i = 0; i < w3c.size(); ++i) {
        const CountPanel& panel = forms::w2::kW2cImageSheet.SummaryPanels[i];
        played[w3c[i]].insert({panel.Width, panel.Height});
    }
    // Two top strips, two bodies, six bottom strips and the W-3c.
    EXPECT_EQ(played.size(), 11U);
    ExpectImagesFitTheirPanels(played, [this](const std::string& id) { return Load(id); });
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(W2cFormImagesTest, EveryTokenOfTheImagesIsOneItsFillKnows) {
    const std::vector<std::string> common = CommonTokenNames();
    std::set<std::string> known(common.begin(), common.end());
    std::set<std::string> boxes;
    for (const Token& token : forms::w2::kW2cImageTokens) {
        known.insert(std::string(token.name));
        boxes.insert(std::string(token.name));
        if (token.format == TokenFormat::Common) {
            EXPECT_NE(std::ranges::find(common, token.field), common.end()) << token.name << " -> " << token.field;
        }
    }
    // The full name and address block is filled but drawn on no body.
    const std::set<std::string> notOnBodies = {"~HI.1", "~HI.2", "~HI.3", "~HI.4", "~HI.5"};
    std::set<std::string> ids;
    for (const Ids& list : W2cCopyLists()) ids.insert(list.begin(), list.end());
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        std::map<std::string, int> counts;
        for (const std::string& token : ImagesTokens(Load(id))) {
            ++counts[token];
            EXPECT_TRUE(known.contains(token)) << token << " is filled by no routine of the W-2C window";
        }
        EXPECT_EQ(counts["~QUORVEX"], 1);
        if (id == "W2CA" || id == "W2CBODY") {
            for (const std::string& token : boxes)
                EXPECT_EQ(counts[token], notOnBodies.contains(token) ? 0 : 1) << token;
        } else {
            EXPECT_EQ(counts.size(), 1U) << "a strip carries no value";
        }
    }
    std::set<std::string> w3cKnown;
    for (const SummaryToken& token : forms::w2::kW3cImageTokens) w3cKnown.insert(std::string(token.Name));
    std::map<std::string, int> w3cCounts;
    for (const std::string& token : ImagesTokens(Load("W3C"))) {
        ++w3cCounts[token];
        EXPECT_TRUE(w3cKnown.contains(token)) << token;
    }
    for (const std::string& token : w3cKnown) EXPECT_EQ(w3cCounts[token], 1) << token << " on the W-3c";
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

} // namespace
} // namespace formkit::testing
