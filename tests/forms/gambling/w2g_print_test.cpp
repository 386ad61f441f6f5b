// Print Forms of the W-2G window into the PDF printer, read back with
// pdftotext -bbox: Copy A two to a letter sheet at 0.25 and 5.75 in, an
// odd number of returns ending with a blank Copy A in the lower half and
// an even number without one; the pressure-seal copy one legal sheet (612
// x 1008 pt) of six images a return, the mailer at 11.375 in; box 3's wager
// description and box 13's state and payer's state id where the form puts
// them, no token left as written. A picture of each first page is kept.
// The W-2G's own tokens as a table against a winner's return: the payer's
// TIN and telephone lines, the pressure-seal and copy address lines, box 9
// whole or truncated, and the shared tokens it leaves as written; Copy B
// and the pressure-seal mailer read back with both TINs and both
// addresses.
#include "tests/forms/print_forms_fixture.h"
#include "tests/formkit/printed_file_notice_expectation.h"

#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/printing/return_print_step.h"
#include "platform/widgets/qt_text.h"

#include "tests/support/pdf_inspection.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace w2g_print_test {
namespace {

constexpr int kFormW2g = 29;

// The first page of `pdf` kept as a PNG picture `name` beside the window
// pictures.
void SavePicture(const std::string& pdf, const std::string& name) {
    const std::filesystem::path folder(QY_SHELL_TEST_OUTPUT_DIR);
    std::filesystem::create_directories(folder);
    const std::string stem = (folder / name).string();
    test_pdf::CommandOutput("pdftoppm -png -r 96 -f 1 -l 1 -singlefile " + test_pdf::Quoted(pdf) + " " +
                            test_pdf::Quoted(stem));
    EXPECT_TRUE(std::filesystem::exists(stem + ".png")) << stem;
}

// The page's words `text` counted.
int Count(const test_pdf::Page& page, const std::string& text) {
    int count = 0;
    for (const test_pdf::Word& word : page.Words)
        if (word.Text == text) ++count;
    return count;
}

// The words `text` of `page` whose top lies below `inches`.
int CountBelow(const test_pdf::Page& page, const std::string& text, double inches) {
    int count = 0;
    for (const test_pdf::Word& word : page.Words)
        if (word.Text == text && word.YMin / kPrintFormsPointsPerInch > inches) ++count;
    return count;
}

class W2gPrintTest : public PrintFormsTest {
protected:
    TTaxChild& OpenWinners(int count) {
        std::vector<PrintedReturn> returns;
        const char* names[] = {"FIRST", "SECOND", "THIRD"};
        for (int i = 0; i < count; ++i)
            returns.push_back({names[i],
                               {{"TINType", "SSN"}, {"TIN", "41234567" + std::to_string(i)}, {"Box1", "1250"},
                                {"Box2", "03/15/2024"}, {"Box3Type", "5"}, {"Box3Amount", "1250"},
                                {"Box4", "300"}, {"Box13", "NY"}, {"Box11", "DL1234567"}}});
        TTaxChild& form = OpenFormWithReturns(kFormW2g, returns);
        datamodel::CreateCSIDTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& csid = dm_->Csid();
        if (!csid.Active()) csid.Open();
        csid.Insert();
        csid.FieldByName("ClientID").SetAsString(kClient);
        csid.FieldByName("State").SetAsString("NY");
        csid.FieldByName("StateID").SetAsString("12-3456789");
        csid.Post();
        form.GetDataSet().Refresh();
        return form;
    }
};

// The payer of the token tests: ACME WIDGETS of Reno with its EIN and the
// telephone for questions.
const std::map<std::string, std::string> kPayer = {
    {"TINType", "EIN"}, {"TIN", "123456789"}, {"TelephoneForQuestions", "775-555-0100"},
    {"Street1", "100 CASINO WAY"}, {"City", "RENO"}, {"State", "NV"}, {"Zip", "89501"}, {"ZipExt", "1234"},
    {"Foreign", "False"}, {"Street3", ""}, {"MMREFForeignState", ""}, {"MMREFPostalCode", ""}};

// A winner with a second name line, an apartment and a second street.
const std::map<std::string, std::string> kWinner = {
    {"TINType", "SSN"}, {"TIN", "412345670"}, {"Name2", "C/O MARY ROE"}, {"Street", "12 ELM ST"},
    {"Apartment", "4B"}, {"Street2", "PO BOX 7"}, {"City", "ALBANY"}, {"State", "NY"}, {"Zip", "12207"},
    {"Foreign", "False"}, {"Street3", ""}, {"Box1", "1250"}, {"Box2", "03/15/2024"}, {"Box3Type", "5"},
    {"Box3Amount", "1250"}, {"Box11", "DL1234567"}};

class W2gTokensTest : public W2gPrintTest {
protected:
    // The window with the payer of kPayer and one winner of kWinner.
    TTaxChild& OpenWinner() {
        TTaxChild& form = OpenPrintingForm(kFormW2g);
        SetPayer({});
        AddPrintedReturns(form, {{"FIRST WINNER", kWinner}});
        return form;
    }

    // The payer of kPayer with the columns of `changes` changed.
    void SetPayer(const std::map<std::string, std::string>& changes) {
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        for (const auto& [field, text] : kPayer) client.FieldByName(field).SetAsString(text);
        for (const auto& [field, text] : changes) client.FieldByName(field).SetAsString(text);
        client.Post();
    }

    // The current winner as kWinner with the columns of `changes` changed.
    static void SetWinner(TTaxChild& form, const std::map<std::string, std::string>& changes) {
        form.Busy().Importing = true;
        platform::TDataSet& data = form.GetDataSet();
        data.Edit();
        for (const auto& [field, text] : kWinner) data.FieldByName(field).SetAsString(text);
        for (const auto& [field, text] : changes) data.FieldByName(field).SetAsString(text);
        data.Post();
        form.Busy().Importing = false;
    }

    // The fill of the current return, as the print job makes it.
    TokenValues Fill(TTaxChild& form, bool truncate) {
        return ReturnRecordTokens(ReturnTokenInputs{.Returns = form.GetDataSet(),
                                                    .Form = form.Description(),
                                                    .FormName = form.FormName(),
                                                    .Module = *dm_,
                                                    .Program = program_,
                                                    .TruncateTINs = truncate});
    }
};

TEST_F(W2gTokensTest, EachTokenPrintsThePayersOrTheWinnersLine) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> payer;
        std::map<std::string, std::string> winner;
        bool truncate;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    const std::vector<Case> cases = {
        {"a domestic winner with an apartment",
         {},
         {},
         false,
         {{"~F.6", "12-3456789"},
          {"~F.7", "775-555-0100"},
          {"~FPS.1", "ACME WIDGETS"},
          {"~FPS.2", "100 CASINO WAY"},
          {"~FPS.3", "RENO NV 89501-1234"},
          {"~RPS.1", "FIRST WINNER"},
          {"~RPS.2", "C/O MARY ROE"},
          {"~RPS.3", "12 ELM ST # 4B"},
          {"~RPS.4", "ALBANY NY 12207"},
          {"~RA.1", "FIRST WINNER"},
          {"~RA.2", "C/O MARY ROE"},
          {"~RA.3", "12 ELM ST # 4B"},
          {"~RA.4", "PO BOX 7"},
          {"~RA.5", "ALBANY NY 12207"},
          {"~9", "412-34-5670"},
          {"~ADFT", ""}}},
        {"the shared TIN, account and marker tokens are not the W-2G's",
         {},
         {},
         false,
         {{"~FTIN", "~FTIN"}, {"~RTIN", "~RTIN"}, {"~OA", "~OA"}, {"~ASE", "~ASE"}, {"~QUORVEX", "~QUORVEX"}}},
        {"a copy that truncates TINs truncates box 9 only",
         {},
         {},
         true,
         {{"~9", "XXX-XX-5670"}, {"~F.6", "12-3456789"}}},
        {"without an apartment the trimmed street alone",
         {},
         {{"Apartment", "  "}, {"Street", "  12 ELM ST  "}},
         false,
         {{"~RPS.3", "12 ELM ST"}, {"~RA.3", "12 ELM ST"}}},
        {"a foreign winner and a foreign payer: their third street lines",
         {{"Foreign", "True"}, {"Street3", "TORONTO"}, {"MMREFForeignState", "ON"}, {"MMREFPostalCode", "M5V 2T6"}},
         {{"Foreign", "True"}, {"Street3", "LONDON SW1A 1AA"}},
         false,
         {{"~FPS.3", "TORONTO ON M5V 2T6"}, {"~RPS.4", "LONDON SW1A 1AA"}, {"~RA.5", "LONDON SW1A 1AA"}}},
    };
    TTaxChild& form = OpenWinner();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPayer(c.payer);
        SetWinner(form, c.winner);
        const TokenValues fill = Fill(form, c.truncate);
        for (const auto& [token, text] : c.expected) EXPECT_EQ(FillImageText(token, fill), text) << token;
    }
}

// Copy B as printed: the payer's TIN below its telephone line, the
// winner's TIN in box 9 and the apartment on the street line, no token as
// written.
TEST_F(W2gTokensTest, CopyBPrintsBothTins) {
    TTaxChild& form = OpenWinner();
    PrintCopy(form, "B", {GdiBox::B});
    const std::vector<test_pdf::Page> copyB = test_pdf::Pages(CopyPdf(form, "B"));
    ASSERT_EQ(copyB.size(), 1U);
    EXPECT_EQ(PrintedTokensLeft(copyB[0]), std::vector<std::string>{});
    EXPECT_GT(PrintedTopOf(copyB[0], "12-3456789"), PrintedTopOf(copyB[0], "775-555-0100"));
    EXPECT_EQ(Count(copyB[0], "412-34-5670"), 1);
    EXPECT_EQ(Count(copyB[0], "4B"), 1);
    SavePicture(CopyPdf(form, "B"), "gambling_w2g_copy_b");
}

// The pressure-seal sheet: four copies with both TINs, and below the
// mailer's fold the payer's return address and the winner's lines.
TEST_F(W2gTokensTest, TheMailerPrintsBothAddresses) {
    TTaxChild& form = OpenWinner();
    PrintCopy(form, "Pressure Seal", {GdiBox::PressureSeal});
    const std::vector<test_pdf::Page> seal = test_pdf::Pages(CopyPdf(form, "Pressure Seal"));
    ASSERT_EQ(seal.size(), 1U);
    EXPECT_EQ(PrintedTokensLeft(seal[0]), std::vector<std::string>{});
    EXPECT_EQ(Count(seal[0], "12-3456789"), 4);
    EXPECT_EQ(Count(seal[0], "412-34-5670"), 4);
    EXPECT_EQ(CountBelow(seal[0], "CASINO", 11.375), 1);
    EXPECT_EQ(CountBelow(seal[0], "ELM", 11.375), 1);
    EXPECT_EQ(CountBelow(seal[0], "ALBANY", 11.375), 1);
    EXPECT_EQ(Count(seal[0], "ALBANY"), 5);
}

TEST_F(W2gPrintTest, CopyAOfAnOddNumberOfReturnsEndsWithABlankForm) {
    TTaxChild& form = OpenWinners(3);
    PrintCopy(form, "A", {GdiBox::A});
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "A"));
    ASSERT_EQ(pages.size(), 2U);
    SavePicture(CopyPdf(form, "A"), "gambling_w2g_copy_a");
    for (const test_pdf::Page& page : pages) {
        EXPECT_NEAR(page.Width / kPrintFormsPointsPerInch, 8.5, 0.01);
        EXPECT_NEAR(page.Height / kPrintFormsPointsPerInch, 11.0, 0.01);
        EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
        // Two forms a sheet, the last one the blank Copy A.
        EXPECT_EQ(Count(page, "W-2G"), 4) << "two forms, each with its title and footer";
    }
    EXPECT_NEAR(PrintedTopOf(pages[0], "SECOND") - PrintedTopOf(pages[0], "FIRST"), 5.5, 0.01);
    EXPECT_NE(pages[1].Find("THIRD"), nullptr);
    EXPECT_EQ(pages[1].Find("FIRST"), nullptr);
    // The blank form's values are empty: one wager description on the
    // last sheet, one payer's state id.
    EXPECT_EQ(Count(pages[1], "Keno"), 1);
    EXPECT_EQ(Count(pages[0], "Keno"), 2);
    EXPECT_NE(pages[0].Find("NY/12-3456789"), nullptr);
}

TEST_F(W2gPrintTest, CopyAOfAnEvenNumberOfReturnsAddsNothing) {
    TTaxChild& form = OpenWinners(2);
    PrintCopy(form, "A", {GdiBox::A});
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "A"));
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_EQ(Count(pages[0], "W-2G"), 4);
}

TEST_F(W2gPrintTest, PressureSealPrintsEachReturnOnALegalSheetOfSixImages) {
    TTaxChild& form = OpenWinners(2);
    PrintCopy(form, "Pressure Seal", {GdiBox::PressureSeal});
    const std::vector<test_pdf::Page> seal = test_pdf::Pages(CopyPdf(form, "Pressure Seal"));
    ASSERT_EQ(seal.size(), 2U);
    SavePicture(CopyPdf(form, "Pressure Seal"), "gambling_w2g_pressure_seal");
    for (const test_pdf::Page& page : seal) {
        EXPECT_NEAR(page.Width, 612, 0.5);
        EXPECT_NEAR(page.Height, 1008, 0.5);
        EXPECT_EQ(Count(page, "Keno"), 4);
        EXPECT_GT(PrintedTopOf(page, "IMPORTANT"), 11.375);
        EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    }
}

// The 1096 of two winners as an information copy: the count of returns,
// box 4 the tax withheld (300.00 twice) and box 5 the winnings (1,250.00
// twice), the W-2G box marked, no token left as written.
TEST_F(W2gPrintTest, The1096CountsTheWinnersAndReportsWinningsAndWithholding) {
    TTaxChild& form = OpenWinners(2);
    const std::string pdf = shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_),
                                                platform::ui::FromQString(form.windowTitle()) + " 1096");
    ExpectPrinterSetup();
    ExpectPrintedFileNotice(dialogs_, {pdf});
    PrintForms(form, [&](TGDIDlg& dialog) {
        dialog.Box(GdiBox::Summary).click();
        dialog.InfoCopy().click();
        dialog.PrintButton().click();
    });
    const std::vector<test_pdf::Word> words = test_pdf::FirstPageWords(pdf);
    EXPECT_NE(test_pdf::FindWord(words, "2"), nullptr);
    EXPECT_NE(test_pdf::FindWord(words, "600.00"), nullptr);
    EXPECT_NE(test_pdf::FindWord(words, "2500.00"), nullptr);
    for (const test_pdf::Word& word : words) EXPECT_NE(word.Text.front(), '~') << word.Text;
    SavePicture(pdf, "w2g_1096");
}

} // namespace
} // namespace w2g_print_test
} // namespace formkit::testing
