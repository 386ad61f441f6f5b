// Form images on the printer page: a filled image lands in its device-pixel
// rectangle with its tokens replaced (read back with pdftotext -bbox); a
// missing overlay id and a damaged image stop the print with an error
// naming the id and never draw a stale image; the panel rectangles of the
// sheet layouts (nudges, truncation, the clipping rectangle); and the
// shipped images of the built forms-overlay database against the token
// routines: every token of the transmittal and notice images is known to
// its routine, and every token a routine fills is on one of them.
#include "formkit/window/form_image_replay.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "formkit/description/form_image_tokens.h"
#include "formkit/window/tax_child.h"
#include "platform/print/metafile.h"
#include "platform/print/metafile_player.h"
#include "platform/print/metafile_writer.h"
#include "platform/print/printer.h"
#include "platform/print/printer_canvas.h"
#include "platform/print/printer_list.h"
#include "platform/settings/settings_store.h"
#include "platform/text/ansi_case.h"
#include "platform/ui/dialogs.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/pdf_inspection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using platform::settings::SettingsKey;
using platform::settings::SettingsValue;

// An image 2 x 1 inches: a caption at (0.25, 0.4) inch, the token "~F.1"
// at (0.25, 0.8) and an unknown token at (1.25, 0.8), base lines there.
std::vector<uint8_t> ReplaySampleImage() {
    platform::print::MetafileWriter writer(2.0, 1.0);
    platform::print::MetafileFont font;
    font.Face = "Arial";
    font.Height = 100;
    writer.SelectObject(writer.CreateFont(font));
    writer.SetTextAlign(platform::print::TA_BASELINE);
    writer.TextOut(250, 400, "Caption");
    writer.TextOut(250, 800, "~f.1");
    writer.TextOut(1250, 800, "~Nope");
    return writer.Finish();
}

// A printer at 300 dots per inch with offsets 60 / 30.
class FormImageReplayTest : public ::testing::Test {
protected:
    FormImageReplayTest() : store_((folder_.Path() / "settings.qys").string()) {
        SettingsKey& laser = store_.CreateKey("Printers\\Laser");
        laser.SetValue("OffsetLeft", SettingsValue::OfInteger(60));
        laser.SetValue("OffsetTop", SettingsValue::OfInteger(30));
        printer_.emplace(platform::print::PrinterList(store_));
        printer_->SetPrinterIndex(printer_->Printers().IndexOf("Laser"));
    }

    std::string Pdf(const char* name) const { return (folder_.Path() / name).string(); }

    static TokenValues Filer() {
        return [](std::string_view token) -> std::optional<std::string> {
            if (token == "~F.1") return std::string("NORTHWIND");
            return std::nullopt;
        };
    }

    platform::testing::TempDir folder_;
    platform::settings::SettingsStore store_;
    std::optional<platform::print::Printer> printer_;
};

TEST_F(FormImageReplayTest, AFilledImageLandsInItsRectangle) {
    const std::vector<uint8_t> bytes = ReplaySampleImage();
    std::vector<std::string> asked;
    const FormImageLoader loader = [&](std::string_view id, platform::print::TMetafile& image) {
        asked.emplace_back(id);
        image.LoadFromBytes(bytes);
        return true;
    };
    const std::string pdf = Pdf("filled.pdf");
    {
        platform::print::PrinterCanvas canvas(*printer_, pdf, "Filled");
        // Device pixels (240, 270) to (840, 570): the paper's (1, 1) to
        // (3, 2) inches, 2 x 1 inches like the image.
        ReplayFormImage(loader, canvas, "SAMPLE", {240, 270, 840, 570}, Filer());
        canvas.EndDoc();
    }
    EXPECT_EQ(asked, std::vector<std::string>{"SAMPLE"});
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 1U);
    const test_pdf::Word* caption = pages[0].Find("Caption");
    const test_pdf::Word* filer = pages[0].Find("NORTHWIND");
    const test_pdf::Word* unknown = pages[0].Find("~Nope");
    ASSERT_TRUE(caption && filer && unknown);
    EXPECT_NEAR(caption->XMin, 72 + 18, 1.0);
    EXPECT_NEAR(filer->XMin, 72 + 18, 1.0);
    EXPECT_NEAR(unknown->XMin, 72 + 90, 1.0);
    // The token's value stands on the token's base line, 0.4 inch below
    // the caption's.
    EXPECT_NEAR(filer->YMax - caption->YMax, 0.4 * 72, 1.0);
    EXPECT_EQ(pages[0].Find("~f.1"), nullptr);
}

TEST_F(FormImageReplayTest, MissingAndDamagedImagesStopThePrintNamingTheId) {
    const std::vector<uint8_t> good = ReplaySampleImage();
    // Header intact, a text record cut short: the player finds the damage.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 40);
    struct Case {
        const char* name;
        FormImageLoader loader;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"missing, with the last page's image left in place",
         [&good](std::string_view, platform::print::TMetafile& image) {
             image.LoadFromBytes(good);
             return false;
         },
         MissingFormImageText("LM3BL")},
        {"found but empty", [](std::string_view, platform::print::TMetafile&) { return true; },
         MissingFormImageText("LM3BL")},
        {"not a metafile",
         [](std::string_view, platform::print::TMetafile& image) {
             image.LoadFromBytes(std::vector<uint8_t>(120, 7));
             return true;
         },
         ""},
        {"truncated records",
         [&truncated](std::string_view, platform::print::TMetafile& image) {
             image.LoadFromBytes(truncated);
             return true;
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = Pdf("refused.pdf");
        platform::print::PrinterCanvas canvas(*printer_, pdf, "Refused");
        try {
            ReplayFormImage(c.loader, canvas, "LM3BL", {240, 270, 840, 570}, Filer());
            ADD_FAILURE() << "no error";
        } catch (const EFormImageError& error) {
            EXPECT_NE(error.Message().find("LM3BL"), std::string::npos) << error.Message();
            if (!c.expected.empty()) {
                EXPECT_EQ(error.Message(), c.expected);
            }
        }
        canvas.EndDoc();
        // A missing image draws nothing at all: no stale image.
        if (!c.expected.empty()) {
            const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
            ASSERT_EQ(pages.size(), 1U);
            EXPECT_TRUE(pages[0].Words.empty());
        }
    }
}

TEST(FormImagePanelTest, PanelsAreTruncatedNudgedAndKeptInsideTheClippingRectangle) {
    struct Case {
        const char* name;
        int32_t ppiX, ppiY, offsetX, offsetY;
        float horz, vert;
        double x, y, width, height;
        platform::print::PrinterCanvas::Rect clip;
        platform::print::PrinterCanvas::Rect expected;
    };
    const Case cases[] = {
        {"a 7.3 x 4.7 panel at 300 dpi", 300, 300, 60, 30, 0, 0, 0.5, 0.3, 7.3, 4.7, {0, 0, 2460, 3225},
         {90, 60, 2280, 1470}},
        {"nudged by 1/32 inch either way", 600, 600, 0, 0, 0.03125F, -0.0625F, 0.5, 0.3, 7.3, 3.2,
         {0, 0, 5100, 6600}, {318, 142, 4698, 2062}},
        {"truncated, not rounded", 300, 300, 0, 0, 0, 0, 0.5, 7.6333, 7.3, 3.2, {0, 0, 2550, 3300},
         {150, 2289, 2340, 3249}},
        {"cut to the clipping rectangle", 300, 300, 0, 0, 0, 0, 0.5, 7.6333, 7.5, 3.5, {0, 0, 2300, 3200},
         {150, 2289, 2300, 3200}},
    };
    for (const Case& c : cases) {
        TaxChildFields fields;
        fields.PixelsPerInchX = c.ppiX;
        fields.PixelsPerInchY = c.ppiY;
        fields.PhysicalOffsetX = c.offsetX;
        fields.PhysicalOffsetY = c.offsetY;
        const platform::print::PrinterCanvas::Rect rect =
            PanelRect(fields, c.horz, c.vert, c.x, c.y, c.width, c.height, c.clip);
        EXPECT_EQ(rect.Left, c.expected.Left) << c.name;
        EXPECT_EQ(rect.Top, c.expected.Top) << c.name;
        EXPECT_EQ(rect.Right, c.expected.Right) << c.name;
        EXPECT_EQ(rect.Bottom, c.expected.Bottom) << c.name;
    }
}

// The forms-overlay database the build wrote, opened by the program's own
// loader.
class ShippedFormImagesTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(QY_FORMS_OVERLAY_DATABASE)) << QY_FORMS_OVERLAY_DATABASE;
        // <app>/FORMS/<year>/GDIFORMS.ZOD
        program_.AppFolder =
            std::filesystem::path(QY_FORMS_OVERLAY_DATABASE).parent_path().parent_path().parent_path().string();
    }

    // The "~" texts of image `id`, upper-cased.
    std::set<std::string> TokensOf(std::string_view id) {
        platform::print::TMetafile image;
        EXPECT_TRUE(dm_->LoadFormOverlay(id, image)) << id;
        std::set<std::string> tokens;
        for (const std::string& text : platform::print::MetafileTexts(image)) {
            if (!text.empty() && text.front() == '~') tokens.insert(platform::AnsiUpperCase(text));
        }
        EXPECT_FALSE(tokens.empty()) << id;
        return tokens;
    }
};

TEST_F(ShippedFormImagesTest, EveryTokenOfTheImagesIsFilledAndEveryFilledTokenIsOnAnImage) {
    TransmittalTokenValues transmittal;
    NoticeTokenValues notice;
    struct Routine {
        const char* name;
        std::vector<std::string_view> images;
        std::vector<std::string> names;
        std::function<std::optional<std::string>(std::string_view)> value;
        // Tokens the routine fills that the shipped images do not carry:
        // the filer block lines (the 1096 prints the client's own lines,
        // ~FF.1 to ~FF.5) and the 1099-H type box (gone from the 1096).
        std::set<std::string> notOnTheImages;
    };
    const std::vector<Routine> routines = {
        {"transmittal",
         {"1096", "1096IRS"},
         TransmittalTokenNames(),
         [&](std::string_view t) { return TransmittalTokenValue(transmittal, t); },
         {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~J"}},
        {"notice", {"B21", "B22"}, NoticeTokenNames(), [&](std::string_view t) { return NoticeTokenValue(notice, t); },
         {}},
    };
    for (const Routine& routine : routines) {
        SCOPED_TRACE(routine.name);
        std::set<std::string> onImages;
        for (const std::string_view id : routine.images) {
            for (const std::string& token : TokensOf(id)) {
                EXPECT_TRUE(routine.value(token).has_value()) << token << " of " << id << " is not filled";
                onImages.insert(token);
            }
        }
        for (const std::string& name : routine.names) {
            EXPECT_TRUE(routine.value(name).has_value()) << name << " is listed but not filled";
            if (routine.notOnTheImages.contains(name)) {
                EXPECT_FALSE(onImages.contains(name)) << name << " is on the images now";
            } else {
                EXPECT_TRUE(onImages.contains(name)) << name << " is on none of the images";
            }
        }
    }
    // The common tokens are every form's: each is listed and filled.
    const CommonTokenValues common;
    for (const std::string& name : CommonTokenNames()) EXPECT_TRUE(CommonTokenValue(common, name).has_value()) << name;
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(ShippedFormImagesTest, AnIdTheDatabaseDoesNotHoldStopsThePrintWithItsName) {
    dialogs_.ExpectMessageBox(
        "An error has occurred while attempting to load EMF NOSUCH. It is suggested you cancel this print job and "
        "contact Zelm technical support at " +
            std::string(datamodel::kSupportTelephoneNumber) +
            " for assistance.\r\n\r\nDo you want to cancel this print job?",
        "Confirm", platform::ui::DialogButtons::YesNo, platform::ui::DialogIcon::Question,
        platform::ui::DialogResult::No);
    platform::settings::SettingsStore store((folder_.Path() / "printers.qys").string());
    const platform::print::Printer printer{platform::print::PrinterList(store)};
    platform::print::PrinterCanvas canvas(printer, (folder_.Path() / "missing.pdf").string(), "Missing");
    const FormImageLoader loader = [this](std::string_view id, platform::print::TMetafile& image) {
        return dm_->LoadFormOverlay(id, image);
    };
    // The page before had its image: the next one is not drawn over it.
    ReplayFormImage(loader, canvas, "B22", {0, 0, 600, 300}, TokenValues());
    try {
        ReplayFormImage(loader, canvas, "NOSUCH", {0, 0, 600, 300}, TokenValues());
        ADD_FAILURE() << "no error";
    } catch (const EFormImageError& error) {
        EXPECT_EQ(error.Message(), MissingFormImageText("NOSUCH"));
    }
    dialogs_.Verify();
}

} // namespace
} // namespace formkit::testing
