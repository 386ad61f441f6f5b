// What the form-image tests share: the images the copies of a form's print
// dialog play, with the panel sizes they are played at, and what an image
// of the built forms-overlay database holds (its frame and its tokens).
#pragma once

#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "datamodel/program_values.h"
#include "formkit/printing/form_catalog_checks.h"
#include "formkit/description/form_description.h"
#include "formkit/printing/form_print_job.h"
#include "formkit/printing/form_sheet_layout.h"
#include "formkit/printing/gdi_copy_layouts.h"
#include "forms/catalog/program_form_catalog.h"
#include "platform/print/metafile.h"
#include "platform/print/metafile_player.h"
#include "tests/datamodel/year_database_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing {

// The app folder of the built database: <app>/FORMS/<year>/GDIFORMS.ZOD.
inline std::string ImagesAppFolder() {
    return std::filesystem::path(QY_FORMS_OVERLAY_DATABASE).parent_path().parent_path().parent_path().string();
}

// A panel size in inches.
using ImagesSize = std::pair<double, double>;

inline std::vector<std::string> ImagesSplit(std::string_view hint) {
    std::vector<std::string> ids;
    std::string id;
    for (const char c : hint) {
        if (c == ',' || c == '|') {
            if (!id.empty()) ids.push_back(id);
            id.clear();
        } else {
            id.push_back(c);
        }
    }
    if (!id.empty()) ids.push_back(id);
    return ids;
}

// The copies of `formName` as the print dialog lays them out (with and
// without the client's "Tag on Copy 2"), each its list of overlay ids.
inline std::vector<std::vector<std::string>> ImagesCopies(std::string_view formName) {
    std::vector<std::vector<std::string>> copies;
    for (const bool tag : {false, true}) {
        GdiLayoutOptions options;
        options.TagOnCopy2 = tag;
        const FormDescription* form =
            forms::ProgramFormCatalog().ByType(datamodel::FindFormTypeByName(formName));
        if (form == nullptr) throw std::invalid_argument("no form " + std::string(formName));
        const GdiCopySetup setup = LayoutCopies(formName, GdiCopiesOf(*form), options);
        EXPECT_TRUE(setup.Known) << formName;
        std::vector<std::string> b = ImagesSplit(setup.Box(GdiBox::B).Hint);
        for (const std::string& id : ImagesSplit(setup.Box(GdiBox::BInstructions).Hint)) b.push_back(id);
        copies.push_back(b);
        for (const GdiBox box : {GdiBox::C, GdiBox::One, GdiBox::Two, GdiBox::FourUp, GdiBox::PressureSeal}) {
            std::vector<std::string> ids = ImagesSplit(setup.Box(box).Hint);
            if (!ids.empty()) copies.push_back(ids);
        }
    }
    return copies;
}

// Every overlay id a copy of `formName` plays, with the panel sizes it is
// played at: one id fills a slot, two ids the sheet (the third image
// after them), three the pressure-seal sheet and four the 3-up sheet (its
// first three).
inline std::map<std::string, std::set<ImagesSize>> ImagesPlayed(std::string_view formName) {
    const FormDescription* form = forms::ProgramFormCatalog().ByType(datamodel::FindFormTypeByName(formName));
    if (form == nullptr) throw std::invalid_argument("no form " + std::string(formName));
    const FormSheetLayout& sheet = FormSheetLayoutOf(*form);
    std::map<std::string, std::set<ImagesSize>> played;
    auto play = [&](const std::string& id, const SheetPanel& panel) {
        played[id].insert({panel.Width, panel.Height});
    };
    for (const std::vector<std::string>& ids : ImagesCopies(formName)) {
        switch (ids.size()) {
        case 1:
            play(ids[0], sheet.First);
            break;
        case 2:
            play(ids[0], sheet.First);
            play(ids[1], sheet.Second);
            if (!sheet.ThirdImage.empty()) play(std::string(sheet.ThirdImage), sheet.Third);
            break;
        case 3:
            for (size_t k = 0; k < 3; ++k) play(ids[k], sheet.PressureSeal[k]);
            break;
        default:
            for (size_t k = 0; k < 3 && k < ids.size(); ++k) play(ids[k], sheet.ThreeUp[k]);
            break;
        }
    }
    return played;
}

inline uint32_t ImagesHeaderWord(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<uint32_t>(bytes.at(offset)) | (static_cast<uint32_t>(bytes.at(offset + 1)) << 8) |
           (static_cast<uint32_t>(bytes.at(offset + 2)) << 16) | (static_cast<uint32_t>(bytes.at(offset + 3)) << 24);
}

// The image's frame in inches (the header holds it in 0.01 mm).
inline ImagesSize ImagesFrame(const platform::print::TMetafile& image) {
    return {ImagesHeaderWord(image.Bytes(), 32) / 2540.0, ImagesHeaderWord(image.Bytes(), 36) / 2540.0};
}

inline std::vector<std::string> ImagesTokens(const platform::print::TMetafile& image) {
    std::vector<std::string> tokens;
    for (const std::string& text : platform::print::MetafileTexts(image))
        if (!text.empty() && text.front() == '~') tokens.push_back(text);
    return tokens;
}

inline std::vector<std::string> ImagesLines(std::string_view prefix, int count) {
    std::vector<std::string> names;
    for (int k = 1; k <= count; ++k) names.push_back(std::string(prefix) + std::to_string(k));
    return names;
}

// Each image of `played` (loaded by `load`) is made for one of the panels
// it is played at, and stretched by no more than a twentieth where it is
// played at another.
template <typename Load>
void ExpectImagesFitTheirPanels(const std::map<std::string, std::set<ImagesSize>>& played, Load load) {
    for (const auto& [id, sizes] : played) {
        SCOPED_TRACE(id);
        const ImagesSize frame = ImagesFrame(load(id));
        bool exact = false;
        for (const auto& [width, height] : sizes) {
            exact = exact || (std::abs(frame.first - width) < 0.001 && std::abs(frame.second - height) < 0.001);
            EXPECT_LT(std::abs(frame.first / width - 1), 0.05) << width << " x " << height;
            EXPECT_LT(std::abs(frame.second / height - 1), 0.05) << width << " x " << height;
        }
        EXPECT_TRUE(exact) << frame.first << " x " << frame.second;
    }
}

// The tokens a form copy of a 1099 image carries beyond the form's own
// boxes: the corrected box, the TINs, the account, the marker and the
// filer's and recipient's lines.
inline std::vector<std::string> ImagesCopyTokens() {
    std::vector<std::string> tokens = {"~C", "~FTIN", "~RTIN", "~OA", "~QUORVEX"};
    for (const std::string& line : ImagesLines("~F.", 6)) tokens.push_back(line);
    for (const std::string& line : ImagesLines("~R.", 6)) tokens.push_back(line);
    return tokens;
}

// The tokens of a pressure-seal mailer panel: barcode, ID place, marker,
// endorsement, the recipient's and filer's lines and the indicia.
inline std::vector<std::string> ImagesMailTokens() {
    std::vector<std::string> tokens = {"~ADFT", "~ID", "~QUORVEX", "~ASE", "~ASE.BELOW"};
    for (const std::string& line : ImagesLines("~R.", 6)) tokens.push_back(line);
    for (const std::string& line : ImagesLines("~F.", 5)) tokens.push_back(line);
    for (const std::string& line : ImagesLines("~IND.", 5)) tokens.push_back(line);
    return tokens;
}

// A year database whose program reads the forms-overlay database the build
// makes, and its images loaded by id.
class FormImagesTest : public datamodel::testing::YearDatabaseTest {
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

} // namespace formkit::testing
