// Copy A of the 1099-G and 1099-K on preprinted forms: Print Forms with the
// copy A box ticked prints the values only, into the PDF printer, read back
// with pdftotext -bbox. Three 1099-G forms a sheet 11/3 in apart (the
// fourth return on a new sheet), box 1 of the third slot 8.3 in below the
// top, a 12-character state number in 8 point, the filer's-use text left
// off and the recipient's own lines on "Fed Copy A"; two 1099-K forms
// 5.5 in apart, the filer's role mark and the PSE's name and telephone on
// their lines, nine-digit gross amounts and the count of transactions.
#include "tests/forms/print_forms_fixture.h"
#include "tests/formkit/printed_file_notice_expectation.h"

#include "datamodel/table_writers.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/printing/preprinted_drawer.h"
#include "forms/g_k/g_k_preprinted.h"
#include "forms/common/form1099_roles.h"
#include "tests/formkit/map_return_source.h"
#include "platform/widgets/qt_text.h"
#include "tests/support/pdf_inspection.h"

#include <QCheckBox>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <utility>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

constexpr int kGkPreprintedG = 11;
constexpr int kGkPreprintedK = 4;

// A line of the preprinted form, in inches.
constexpr double kLine = 1.0 / 6.0;

class GkPreprintedTest : public PrintFormsTest {
protected:
    // The window of `formType` over `returns`; the client's Illinois state
    // number has 12 characters, a 1099-K filer is an electronic payment
    // facilitator with a default PSE.
    TTaxChild& OpenForm(int formType, const std::vector<PrintedReturn>& returns) {
        TTaxChild& form = OpenPrintingForm(formType);
        datamodel::CreateCSIDTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& csid = dm_->Csid();
        csid.Open();
        csid.Insert();
        csid.FieldByName("ClientID").SetAsString(kClient);
        csid.FieldByName("State").SetAsString("IL");
        csid.FieldByName("StateID").SetAsString("123456789012");
        csid.Post();
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("TINType").SetAsString("EIN");
        client.FieldByName("TIN").SetAsString("361234567");
        client.FieldByName("T99KPSE").SetAsBoolean(false);
        client.FieldByName("T99KEPF").SetAsBoolean(true);
        client.FieldByName("T99KPSEName").SetAsString("CLEARING CO");
        client.FieldByName("T99KPSEPhone").SetAsString("312-555-0100");
        client.Post();
        AddPrintedReturns(form, returns);
        return form;
    }

    // Prints copy A with "Fed Copy A" as given; answers the pages and the
    // copy's caption.
    std::vector<test_pdf::Page> PrintCopyA(TTaxChild& form, bool fedCopyA, std::string& caption) {
        ExpectPrinterSetup();
        // The job is named for the federal copy A, or for preprinted paper.
        const std::string pdf = CopyPdf(form, fedCopyA ? "A" : "Preprinted");
        std::filesystem::remove(pdf);
        ExpectPrintedFileNotice(dialogs_, {pdf});
        PrintForms(form, [&](TGDIDlg& dialog) {
            caption = platform::ui::FromQString(dialog.Box(GdiBox::A).text());
            dialog.Box(GdiBox::A).click();
            dialog.FedCopyA().setChecked(fedCopyA);
            dialog.PrintButton().click();
        });
        return test_pdf::Pages(pdf);
    }

    // The bottom of the word `text` on `page`, in inches; fails when absent.
    static double BottomOf(const test_pdf::Page& page, const std::string& text) {
        const test_pdf::Word* word = test_pdf::FindWord(page.Words, text);
        if (word == nullptr) {
            ADD_FAILURE() << text << " is not on the page";
            return -1;
        }
        return word->YMax / kPrintFormsPointsPerInch;
    }
    static bool Has(const test_pdf::Page& page, const std::string& text) {
        return test_pdf::FindWord(page.Words, text) != nullptr;
    }
};

// Keeps a picture of `pdf`'s first page as `name`.png for a person to look
// at.
void KeepFirstPage(const std::string& pdf, const std::string& name) {
    const std::string picture = std::string(QY_SHELL_TEST_OUTPUT_DIR) + "/" + name;
    std::filesystem::create_directories(QY_SHELL_TEST_OUTPUT_DIR);
    test_pdf::CommandOutput("pdftoppm -r 50 -png -singlefile -f 1 -l 1 " + test_pdf::Quoted(pdf) + " " +
                            test_pdf::Quoted(picture) + " 2>&1");
    EXPECT_TRUE(std::filesystem::exists(picture + ".png"));
}

// One return to print: its name and its columns.
using GkReturn = std::pair<std::string, std::map<std::string, std::string>>;

const std::vector<GkReturn> kGReturns = {
    {"FIRST",
     {{"Box1", "1111.11"}, {"BlankBox", "12.30"}, {"Street", "1 ELM ST"}, {"Street2", "REAR UNIT"},
      {"City", "PEORIA"}, {"State", "IL"}, {"Zip", "61602"}, {"State1", "IL"}, {"State1Tax", "15"}}},
    {"SECOND", {{"Box1", "2222.22"}}},
    {"THIRD", {{"Box1", "3333.33"}, {"Box8", "True"}}},
    {"FOURTH", {{"Box1", "4444.44"}}},
};

TEST_F(GkPreprintedTest, The1099GCopyAPrintsThreeReturnsASheetAtTheirSlots) {
    TTaxChild& form = OpenForm(kGkPreprintedG, kGReturns);
    std::string caption;
    const std::vector<test_pdf::Page> pages = PrintCopyA(form, false, caption);
    EXPECT_EQ(caption, "Preprinted 1099-G");
    // Four returns, three a sheet: the fourth in the top slot of sheet 2.
    ASSERT_EQ(pages.size(), 2U);
    const test_pdf::Page& sheet = pages[0];
    // Box 1 at line 5.8 of each slot: slot 2 ends 5.8/6 + 2 * 11/3 = 8.3 in
    // below the top of the sheet.
    EXPECT_NEAR(BottomOf(sheet, "1111.11"), 5.8 * kLine, 0.03);
    EXPECT_NEAR(BottomOf(sheet, "2222.22"), 5.8 * kLine + 11.0 / 3.0, 0.03);
    EXPECT_NEAR(BottomOf(sheet, "3333.33"), 8.3, 0.03);
    EXPECT_NEAR(BottomOf(pages[1], "4444.44"), 5.8 * kLine, 0.03);
    EXPECT_FALSE(Has(pages[1], "3333.33"));
    // The recipient's address block, with the second street line, and the
    // filer's-use text of the first return only.
    // The address block's lines one under the other inside lines 12.8 to
    // 17.8: the name, the two street lines, the city.
    const double nameLines = (BottomOf(sheet, "FIRST") - 12.8 * kLine) / kLine;
    EXPECT_NEAR(nameLines, std::round(nameLines), 0.2);
    EXPECT_GE(nameLines, -0.2);
    EXPECT_NEAR(BottomOf(sheet, "PEORIA") - BottomOf(sheet, "FIRST"), 3 * kLine, 0.03);
    EXPECT_LT(BottomOf(sheet, "PEORIA"), 17.8 * kLine + 0.03);
    EXPECT_TRUE(Has(sheet, "REAR"));
    EXPECT_NEAR(BottomOf(sheet, "INTEREST"), 16.8 * kLine, 0.03);
    EXPECT_TRUE(Has(sheet, "12.30"));
    // The tax year, box 8's mark in slot 2 and the state line.
    EXPECT_NEAR(BottomOf(sheet, "2024"), 8.8 * kLine, 0.03);
    const test_pdf::Word* mark = test_pdf::FindWord(sheet.Words, "X");
    ASSERT_NE(mark, nullptr);
    EXPECT_NEAR(mark->YMax / kPrintFormsPointsPerInch, 14.95 * kLine + 2 * 11.0 / 3.0, 0.03);
    EXPECT_NEAR(BottomOf(sheet, "15.00"), 18.8 * kLine, 0.03);
    // The 12-character state number in 8 point beside 10-point values.
    const test_pdf::Word* number = test_pdf::FindWord(sheet.Words, "123456789012");
    const test_pdf::Word* state = test_pdf::FindWord(sheet.Words, "IL");
    ASSERT_NE(number, nullptr);
    ASSERT_NE(state, nullptr);
    EXPECT_LT(number->YMax - number->YMin, 0.9 * (state->YMax - state->YMin));
    // Values only: nothing of the paper form.
    EXPECT_FALSE(Has(sheet, "OMB"));
    KeepFirstPage(CopyPdf(form, "Preprinted"), "g_copy_a_preprinted");
}

TEST_F(GkPreprintedTest, The1099GFederalCopyAPutsTheRecipientOnItsOwnLinesWithoutFilersUseText) {
    TTaxChild& form = OpenForm(kGkPreprintedG, {kGReturns[0]});
    std::string caption;
    const std::vector<test_pdf::Page> pages = PrintCopyA(form, true, caption);
    ASSERT_EQ(pages.size(), 1U);
    const test_pdf::Page& sheet = pages[0];
    EXPECT_NEAR(BottomOf(sheet, "FIRST"), 12.8 * kLine, 0.03);
    // The street on line 15.8 and the city on 17.8; no second street line.
    EXPECT_NEAR(BottomOf(sheet, "ELM"), 15.8 * kLine, 0.03);
    EXPECT_NEAR(BottomOf(sheet, "PEORIA"), 17.8 * kLine, 0.03);
    EXPECT_FALSE(Has(sheet, "REAR"));
    EXPECT_FALSE(Has(sheet, "INTEREST"));
    EXPECT_TRUE(Has(sheet, "1111.11"));
}

TEST_F(GkPreprintedTest, The1099KCopyAPrintsTwoReturnsASheetWithTheFilersRoleAndPse) {
    TTaxChild& form =
        OpenForm(kGkPreprintedK, {{"FIRST", {{"Gross", "123456789.00"}, {"NumTrx", "12"}, {"TypeTP", "True"}}},
                                  {"SECOND", {{"Gross", "22.22"}, {"PSEName", "OWN PSE"}}},
                                  {"THIRD", {{"Gross", "33.33"}}}});
    std::string caption;
    const std::vector<test_pdf::Page> pages = PrintCopyA(form, true, caption);
    EXPECT_EQ(caption, "Preprinted 1099-K");
    ASSERT_EQ(pages.size(), 2U);
    const test_pdf::Page& sheet = pages[0];
    // The two slots 5.5 in apart; the third return on sheet 2.
    EXPECT_NEAR(BottomOf(sheet, "FIRST"), 16.5 * kLine, 0.03);
    EXPECT_NEAR(BottomOf(sheet, "SECOND"), 16.5 * kLine + 5.5, 0.03);
    EXPECT_NEAR(BottomOf(pages[1], "THIRD"), 16.5 * kLine, 0.03);
    // Box 1a with nine digits before the point, box 3 as a whole count.
    EXPECT_NEAR(BottomOf(sheet, "123456789.00"), 9.75 * kLine, 0.03);
    const test_pdf::Word* count = test_pdf::FindWord(sheet.Words, "12");
    ASSERT_NE(count, nullptr);
    EXPECT_NEAR(count->YMax / kPrintFormsPointsPerInch, 14.75 * kLine, 0.03);
    // The EPF filer's mark at line 14.75 beside the third party network
    // mark, in both slots the filer's.
    std::vector<double> marks;
    for (const test_pdf::Word& word : sheet.Words)
        if (word.Text == "X") marks.push_back(word.YMax / kPrintFormsPointsPerInch);
    ASSERT_EQ(marks.size(), 3U) << "two filer's marks and one network mark";
    for (const double bottom : marks) {
        const double inSlot = bottom > 5.5 ? bottom - 5.5 : bottom;
        EXPECT_NEAR(inSlot, 14.75 * kLine, 0.03);
    }
    // The PSE's name and telephone at lines 25.6 and 26.6: the filer's
    // default, or the return's own.
    EXPECT_NEAR(BottomOf(sheet, "CLEARING"), 25.6 * kLine, 0.03);
    EXPECT_NEAR(BottomOf(sheet, "312-555-0100"), 26.6 * kLine, 0.03);
    EXPECT_NEAR(BottomOf(sheet, "OWN"), 25.6 * kLine + 5.5, 0.03);
    KeepFirstPage(CopyPdf(form, "A"), "k_copy_a_preprinted");
}

// A return held in memory: texts as typed, "True" for a set flag.
class GkPreprintedValues final : public PreprintedReturnValues {
public:
    explicit GkPreprintedValues(ReturnValues values) : values_(std::move(values)) {}
    std::string Text(std::string_view field) const override {
        const auto found = values_.find(field);
        return found == values_.end() ? std::string() : found->second;
    }
    bool Flag(std::string_view field) const override { return Text(field) == "True"; }
    platform::Currency Amount(std::string_view field) const override {
        return platform::Currency::FromScaled(TenThousandthsOf(Text(field)));
    }

private:
    ReturnValues values_;
};

// The text drawn at (column, line), or nothing.
std::optional<PreprintedPlacement> DrawnAt(const std::vector<PreprintedPlacement>& placements, float column,
                                           float line) {
    const auto found = std::find_if(placements.begin(), placements.end(), [column, line](const PreprintedPlacement& p) {
        return std::abs(p.Column - column) < 0.001F && std::abs(p.Line - line) < 0.001F;
    });
    return found != placements.end() ? std::optional<PreprintedPlacement>(*found) : std::nullopt;
}

// The 1099-K's filer-role marks and PSE come from the form's tokens: an X
// for a ticked check-box token, the PSE's name and telephone as the tokens
// give them, nothing without tokens; box 3 as a whole count, nothing for
// none under the zero rules.
TEST(GkPreprintedItemsTest, TheKFilersRoleAndPseComeFromItsTokens) {
    const GkPreprintedValues values({{"NumTrx", "12"}, {"TypePC", "True"}});
    PreprintedContext context;
    context.StateLines = forms::kForm1099StateLineColumns;
    context.ZeroRules.SuppressZero = true;
    std::vector<PreprintedPlacement> placements = PreprintedPlacements(forms::g_k::kKPreprinted, values, context);
    EXPECT_FALSE(DrawnAt(placements, 20.8F, 13.25F));
    EXPECT_FALSE(DrawnAt(placements, 6.5F, 25.6F));
    ASSERT_TRUE(DrawnAt(placements, 42, 14.75F));
    EXPECT_EQ(DrawnAt(placements, 42, 14.75F)->Text, "       12");
    EXPECT_EQ(DrawnAt(placements, 37.8F, 13.25F)->Text, "X");

    const struct {
        const char* name;
        std::string pse;
        std::string epf;
        bool pseMark;
        bool epfMark;
    } cases[] = {{"a PSE", "+", ",", true, false}, {"an EPF", ",", "+", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        context.Token = [&c](std::string_view token) -> std::optional<std::string> {
            if (token == "~P") return c.pse;
            if (token == "~E") return c.epf;
            if (token == "~PSENAME") return "CLEARING CO";
            if (token == "~PSEPHONE") return "312-555-0100";
            return std::nullopt;
        };
        placements = PreprintedPlacements(forms::g_k::kKPreprinted, GkPreprintedValues({}), context);
        EXPECT_EQ(DrawnAt(placements, 20.8F, 13.25F).has_value(), c.pseMark);
        EXPECT_EQ(DrawnAt(placements, 20.8F, 14.75F).has_value(), c.epfMark);
        ASSERT_TRUE(DrawnAt(placements, 6.5F, 25.6F));
        EXPECT_EQ(DrawnAt(placements, 6.5F, 25.6F)->Text, "CLEARING CO");
        EXPECT_EQ(DrawnAt(placements, 6.5F, 26.6F)->Text, "312-555-0100");
        // No count: nothing in box 3.
        EXPECT_FALSE(DrawnAt(placements, 42, 14.75F));
    }
}

// The 1099-G's payer state number: 10 point up to 11 characters, 8 beyond.
TEST(GkPreprintedItemsTest, TheGStateNumberTurnsSmallBeyondElevenCharacters) {
    PreprintedContext context;
    context.StateLines = forms::kForm1099StateLineColumns;
    const struct {
        const char* number;
        int32_t fontSize;
    } cases[] = {{"12345678901", 10}, {"123456789012", 8}};
    for (const auto& c : cases) {
        const std::vector<PreprintedPlacement> placements = PreprintedPlacements(
            forms::g_k::kGPreprinted, GkPreprintedValues({{"PayerState2Number", c.number}, {"State2", "IL"}}),
            context);
        ASSERT_TRUE(DrawnAt(placements, 46.5F, 19.9F)) << c.number;
        EXPECT_EQ(DrawnAt(placements, 46.5F, 19.9F)->FontSize, c.fontSize) << c.number;
        EXPECT_EQ(DrawnAt(placements, 42.5F, 19.9F)->FontSize, 10) << c.number;
    }
}

} // namespace
} // namespace formkit::testing
