// What the form-image tests of a form check over the images its print
// dialog can ask for: each id its copies name (every list of its row, the
// Copy A strip and the addressee mailers), each image's size and role,
// and the tokens each role carries (a form copy every box of the form once,
// a mailer its address block, an instruction page or a strip the marker
// alone), all of them filled by the form window.
#pragma once

#include "tests/forms/form_images_support.h"

#include "formkit/description/form_description.h"
#include "formkit/description/form_image_tokens.h"
#include "formkit/printing/gdi_copy_layouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace formkit::testing {

// What an image is for.
enum class ImageRole {
    FormCopy,     // a copy of the form: every box, the copy tokens
    Mailer,       // a pressure-seal mailer panel: the address block
    Instructions, // a page of instructions: the marker alone
    Strip,        // the Copy A cut-line strip: the marker alone
};

// One image a form's copies play, with the size it is drawn at (inches).
struct RoleImage {
    std::string Id;
    double Width;
    double Height;
    ImageRole Role;
};

// Every overlay id `copies` can ask for: each list of the row, each sheet's
// strip, the addressee mailers.
inline std::set<std::string> ImagesNamedBy(const GdiFormCopies& copies) {
    std::set<std::string> ids;
    const auto add = [&ids](std::string_view list) {
        for (const std::string& id : ImagesSplit(list)) ids.insert(id);
    };
    for (const GdiCopyEntry* entry :
         {&copies.A, &copies.B, &copies.BInstructions, &copies.C, &copies.CInstructions, &copies.D, &copies.One,
          &copies.Two, &copies.TwoInstructions, &copies.FourUp, &copies.PressureSeal}) {
        add(entry->Overlays);
        add(entry->Sheet.strip);
    }
    add(copies.PolicyholderSeal);
    add(copies.InsuredSeal);
    return ids;
}

// The names of a form's own tokens that a box fills (not those it leaves
// to the common fill).
inline std::set<std::string> OwnBoxTokens(const FormDescription& form) {
    std::set<std::string> names;
    for (const Token& token : form.printing.tokens)
        if (token.format != TokenFormat::AsWritten) names.insert(std::string(token.name));
    return names;
}

// How many times each token is on `image`.
inline std::map<std::string, int> TokenCounts(const platform::print::TMetafile& image) {
    std::map<std::string, int> counts;
    for (const std::string& token : ImagesTokens(image)) ++counts[token];
    return counts;
}

// Each of `tokens` once in `counts`.
inline void ExpectEachOnce(const std::map<std::string, int>& counts, const std::set<std::string>& tokens) {
    for (const std::string& token : tokens) {
        const auto found = counts.find(token);
        EXPECT_EQ(found == counts.end() ? 0 : found->second, 1) << token;
    }
}

// The images of one form against its roles: the size, every token known to
// the window (`own` or common), the role's tokens once each and no box of
// the form outside a form copy.
template <typename Load>
void ExpectImagesCarryTheirRolesTokens(const std::vector<RoleImage>& images, const std::set<std::string>& own,
                                       const std::set<std::string>& boxes, const std::set<std::string>& copyTokens,
                                       const std::set<std::string>& mailTokens, Load load) {
    const std::vector<std::string> common = CommonTokenNames();
    const std::set<std::string> commonSet(common.begin(), common.end());
    for (const RoleImage& expected : images) {
        SCOPED_TRACE(expected.Id);
        const platform::print::TMetafile image = load(expected.Id);
        const ImagesSize frame = ImagesFrame(image);
        EXPECT_NEAR(frame.first, expected.Width, 0.001);
        EXPECT_NEAR(frame.second, expected.Height, 0.001);
        const std::map<std::string, int> counts = TokenCounts(image);
        for (const auto& [token, count] : counts)
            EXPECT_TRUE(own.contains(token) || commonSet.contains(token)) << token << " is filled by no routine";
        switch (expected.Role) {
        case ImageRole::FormCopy:
            ExpectEachOnce(counts, boxes);
            ExpectEachOnce(counts, copyTokens);
            break;
        case ImageRole::Mailer:
            ExpectEachOnce(counts, mailTokens);
            for (const std::string& box : boxes) EXPECT_FALSE(counts.contains(box)) << box;
            break;
        case ImageRole::Instructions:
        case ImageRole::Strip:
            EXPECT_EQ(counts, (std::map<std::string, int>{{"~QUORVEX", 1}}));
            break;
        }
    }
}

// The ids of `images`.
inline std::set<std::string> RoleImageIds(const std::vector<RoleImage>& images) {
    std::set<std::string> ids;
    for (const RoleImage& image : images) ids.insert(image.Id);
    return ids;
}

// The copy tokens of a form image as a set, without the recipient's lines
// where the form prints a block of its own in their place.
inline std::set<std::string> CopyTokenSet(bool recipientLines) {
    std::set<std::string> tokens;
    for (const std::string& token : ImagesCopyTokens())
        if (recipientLines || token.rfind("~R.", 0) != 0) tokens.insert(token);
    return tokens;
}

inline std::set<std::string> MailTokenSet() {
    const std::vector<std::string> tokens = ImagesMailTokens();
    return {tokens.begin(), tokens.end()};
}

} // namespace formkit::testing
