// The second B-notice job: its title and file, a printer left in landscape
// on legal paper turned to portrait letter, the two notice images placed
// on two pages and filled (read back with pdftotext -bbox), and a missing
// image that leaves no file behind.
#include "formkit/printing/second_b_notice.h"

#include "platform/datetime/date_time.h"
#include "platform/print/printer_description.h"
#include "tests/formkit/form_image_print_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace formkit::testing {
namespace {

class SecondBNoticeTest : public FormImagePrintTest {
protected:
    static NoticeTokenValues Notice() {
        NoticeTokenValues values;
        values.Filer = {"NORTHWIND TRADERS", "400 HARBOR WAY", "SEATTLE WA 98101", "", ""};
        values.Telephone = "2065550100";
        values.Recipient = {"", "JANE DOE", "12 ELM ST", "SPRINGFIELD IL 62701", "", ""};
        values.Name1 = "  JANE DOE ";
        values.Account = "ACCT-77";
        values.TaxpayerID = "123-45-6789";
        values.ClientId = "NW";
        values.FormName = "1099-NEC";
        values.Today = platform::EncodeDate(2025, 1, 6);
        return values;
    }
};

TEST_F(SecondBNoticeTest, TwoPagesFromTheNoticeImagesAsAJobOfTheirOwn) {
    EXPECT_EQ(SecondBNoticeTitle("  JANE DOE "), "Second B-Notice - JANE DOE");
    // The printer as another job left it.
    printer_->DeviceSettings().Orientation = platform::print::DMORIENT_LANDSCAPE;
    printer_->DeviceSettings().PaperSize = platform::print::DMPAPER_LEGAL;
    printer_->Reselect();
    const std::string file = PrintSecondBNoticeJob(*printer_, program_, fields_, Loader(), Notice());
    EXPECT_EQ(std::filesystem::path(file).filename().string(), "Second B-Notice - JANE DOE.pdf");
    EXPECT_EQ(printer_->DeviceSettings().Orientation, platform::print::DMORIENT_PORTRAIT);
    EXPECT_EQ(printer_->PaperSize(), platform::print::DMPAPER_LETTER);
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(file);
    ASSERT_EQ(pages.size(), 2U);
    for (const test_pdf::Page& page : pages) {
        EXPECT_NEAR(page.Width, 612, 0.5);
        EXPECT_NEAR(page.Height, 792, 0.5);
        for (const test_pdf::Word& word : page.Words) EXPECT_NE(word.Text.front(), '~') << word.Text;
    }
    // Page 1: the recipient's block ("~R.2" 0.45 inch right of and 2.01
    // below the image's corner at 0.5 / 0.35 inch) and the account.
    const test_pdf::Word* recipient = pages[0].Find("JANE");
    ASSERT_NE(recipient, nullptr);
    EXPECT_NEAR(recipient->XMin, Points(0.5 + 0.45), 1.0);
    EXPECT_NEAR(recipient->YMax, Points(0.35 + 2.01), 4.0);
    EXPECT_NE(pages[0].Find("SPRINGFIELD"), nullptr);
    EXPECT_NE(pages[0].Find("ACCT-77"), nullptr);
    EXPECT_NE(pages[0].Find("NORTHWIND"), nullptr);
    // Page 2: the reply slip ("~F.1" at 0.4 / 0.67 inch of its image).
    const test_pdf::Word* filer = pages[1].Find("NORTHWIND");
    ASSERT_NE(filer, nullptr);
    EXPECT_NEAR(filer->XMin, Points(0.5 + 0.4), 1.0);
    EXPECT_NEAR(filer->YMax, Points(0.35 + 0.67), 4.0);
    EXPECT_NE(pages[1].Find("123-45-6789"), nullptr);
    EXPECT_NE(pages[1].Find("1099-NEC"), nullptr);
    EXPECT_NE(pages[1].Find("NW"), nullptr);
    // The reply slip ends 1.75 inch below its corner: nothing lower.
    for (const test_pdf::Word& word : pages[1].Words) EXPECT_LT(word.YMax, Points(0.35 + 1.75) + 1) << word.Text;
}

TEST_F(SecondBNoticeTest, AMissingImageStopsTheJobAndLeavesNoFile) {
    const FormImageLoader missingSecond = [this](std::string_view id, platform::print::TMetafile& image) {
        return id == "B22" ? false : dm_->LoadFormOverlay(id, image);
    };
    try {
        PrintSecondBNoticeJob(*printer_, program_, fields_, missingSecond, Notice());
        ADD_FAILURE() << "no error";
    } catch (const EFormImageError& error) {
        EXPECT_EQ(error.Message(), MissingFormImageText("B22"));
    }
    EXPECT_TRUE(std::filesystem::is_empty(jobs_.Path()));
}

} // namespace
} // namespace formkit::testing
