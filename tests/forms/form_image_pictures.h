// What the form-image picture tests share: each image a form's copies
// play drawn into a PNG picture kept beside the window pictures, filled
// from the current return of a real window (its own tokens and its
// client's columns) and a sample filer, recipient and indicia (the common
// ones); a token drawn as it stands (no routine fills it) fails the test,
// and each picture has the size of the image's frame.
#pragma once

#include "tests/formkit/tax_child_fixture.h"
#include "tests/forms/form_images_support.h"

#include "datamodel/data_module.h"
#include "formkit/description/form_image_tokens.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/printing/return_print_step.h"
#include "platform/print/metafile.h"
#include "platform/print/metafile_player.h"
#include "platform/print/print_document.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing {

// The width and height of a PNG picture, from its header.
inline std::pair<uint32_t, uint32_t> ImagesPngSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> header(24);
    in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    auto big = [&](size_t at) {
        return (static_cast<uint32_t>(header[at]) << 24) | (static_cast<uint32_t>(header[at + 1]) << 16) |
               (static_cast<uint32_t>(header[at + 2]) << 8) | static_cast<uint32_t>(header[at + 3]);
    };
    return {big(16), big(20)};
}

// The pictures: each image filled from a return of the real window (its
// own tokens) and a sample filer, recipient and indicia (the common ones).
class FormImagePicturesTest : public TaxChildTest {
protected:
    static CommonTokenValues SampleCommon(std::string_view formName) {
        CommonTokenValues values;
        values.CorrectedG = true;
        values.TINType = "SSN";
        values.TIN = "412345678";
        values.Counter = 57;
        values.Account = "AC-1001";
        values.Zip = "95814";
        values.ZipExt = "1234";
        values.DeliveryPoint = "12";
        values.Recipient = {"JANE Q SAMPLE", "", "42 ELM STREET APT 7", "", "", "SACRAMENTO CA 95814-1234"};
        values.Filer = {"ACME WIDGETS INC", "ACCOUNTS PAYABLE", "1200 HARBOR WAY", "PORTLAND OR 97201-1234", ""};
        values.FilerTelephone = "Telephone: (503) 555-0142";
        values.ClientTINType = "EIN";
        values.ClientTIN = "931234567";
        values.Indicia = {"PRESORTED", "FIRST-CLASS MAIL", "U.S. POSTAGE PAID", "PORTLAND OR", "PERMIT NO. 123"};
        values.IndiciaActive = true;
        values.Endorsement = "ELECTRONIC SERVICE REQUESTED";
        values.BarcodeId = "00";
        values.ServiceTypeId = "270";
        values.MailerId = "123456";
        values.TruncateTINs = true;
        values.IncludeId = true;
        values.FormName = std::string(formName);
        return values;
    }

    // Draws every image `formName`'s copies play, filled from the current
    // return of `form`, and checks each picture's size.
    void DrawImages(TTaxChild& form, std::string_view formName) {
        const CommonTokenValues common = SampleCommon(formName);
        // The tokens of the client's columns (the payer's RTN, the tax
        // year) as the print job reads them.
        const TokenValues record = ReturnRecordTokens(ReturnTokenInputs{.Returns = form.GetDataSet(),
                                                                        .Form = form.Description(),
                                                                        .FormName = std::string(formName),
                                                                        .Module = form.Services().DataModule,
                                                                        .Program = form.Services().Program});
        const TokenValues values = [&](std::string_view token) -> std::optional<std::string> {
            if (std::optional<std::string> own = FormOwnTokenValue(form, token)) return own;
            if (std::optional<std::string> shared = CommonTokenValue(common, token)) return shared;
            return record(token);
        };
        const std::filesystem::path folder = QY_SHELL_TEST_OUTPUT_DIR;
        std::filesystem::create_directories(folder);
        constexpr double kDotsPerInch = 100;
        for (const auto& [id, sizes] : ImagesPlayed(formName)) {
            SCOPED_TRACE(id);
            platform::print::TMetafile image;
            ASSERT_TRUE(dm_->LoadFormOverlay(id, image));
            const ImagesSize frame = ImagesFrame(image);
            const std::string stem = (folder / ("form_image_" + std::string(formName) + "_" + id)).string();
            const double width = frame.first * 72, height = frame.second * 72;
            {
                platform::print::PrintDocument picture(platform::print::DocumentKind::Png, stem + ".png", id,
                                                       {width, height}, kDotsPerInch);
                std::vector<std::string> unfilled;
                platform::print::PlayMetafile(picture, image, {0, 0, width, height}, [&](std::string_view text) {
                    const std::string drawn = FillImageText(text, values);
                    if (!drawn.empty() && drawn.front() == '~') unfilled.push_back(drawn);
                    return drawn;
                });
                picture.Finish();
                EXPECT_TRUE(unfilled.empty()) << unfilled.front() << " was drawn as it stands";
            }
            const auto [pixelsWide, pixelsHigh] = ImagesPngSize(stem + "-1.png");
            EXPECT_NEAR(pixelsWide, frame.first * kDotsPerInch, 1.0);
            EXPECT_NEAR(pixelsHigh, frame.second * kDotsPerInch, 1.0);
        }
    }
};

} // namespace formkit::testing
