// The register listings of the 1099-A, 1099-C and 1099-S windows: each
// names its record in the name caption and the count, the 1099-S its
// account column "Account/Escrow No.", and each its own subtitle for the
// name order besides the natural order; a void return is counted and
// adds nothing to the hash.
#include "formkit/reports/register_report.h"
#include "formkit/reports/register_report_run.h"
#include "tests/formkit/register_listing_fixture.h"

#include "platform/text/trim.h"
#include "report/generated_page.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace formkit::testing {
namespace {

// Adds nothing to the fixture; the name only groups these tests in the results.
class AcsRegisterTest : public RegisterListingTest {};

// The first text item of `pages` whose text, trimmed, is `text`.
std::optional<report::TextPrimitive> FirstText(const std::vector<report::GeneratedPage>& pages,
                                               std::string_view text) {
    // Pages and their items are searched in stored order, not by position on the sheet, and items
    // that hold no text are skipped. The whole trimmed text must match, so "2" does not find
    // "412-34-5678".
    for (const report::GeneratedPage& page : pages)
        for (const report::PagePrimitive& item : page.Items)
            if (const auto* primitive = std::get_if<report::TextPrimitive>(&item))
                if (platform::TrimStr(primitive->Text) == text) return *primitive;
    // An empty result means no page has the text, so a caller must test it before reading a
    // position from it.
    return std::nullopt;
}

TEST_F(AcsRegisterTest, EachFormNamesItsRecordAccountAndOrder) {
    struct Case {
        const char* name;
        int form;
        const char* table;
        std::string header;
        std::string total;
        std::string nameOrder;
        // In inches: the count from its caption's left edge; row 1's name
        // control column and the name's left edge.
        double count;
        // The width of the column itself, while the next field is a distance between two left
        // edges. For the 1099-S the name starts 0.47 in from the control's left edge and the
        // control is 0.44 in wide, which leaves a gap of 0.03 in; the other two forms leave 0.07
        // in.
        double nameControlWidth;
        double nameLeft;
    };
    // The count offsets are written as two left edges subtracted: for the 1099-A 1.86 - 0.46 =
    // 1.40 in, or 100.8 points.
    const std::vector<Case> cases = {
        {"1099-A", 7, "T004ACME", "Name | Borrower's Name | Taxpayer ID | Street Address | Apt. | Account Number",
         "Total borrowers recorded: | 2", "Sorted by Borrower Name", 1.86 - 0.46, 0.39, 0.46},
        {"1099-C", 9, "T005ACME", "Name | Debtor's Name | Taxpayer ID | Street Address | Apt. | Account Number",
         "Total debtors recorded: | 2", "Sorted by Debtor Name", 1.91 - 0.46, 0.39, 0.46},
        {"1099-S", 14, "T00SACME",
         "Name | Transferor's Name | Taxpayer ID | Street Address | Apt. | Account/Escrow No.",
         "Total transferors recorded: | 2", "Sorted by Transferor Name", 1.89 - 0.46, 0.44, 0.47},
    };
    // The second return is void. The count of 2 includes it, but the expected hash stays
    // 412345678; with both numbers summed it would be 535802467. The first return has no
    // apartment, so its expected line has five cells under six heads.
    const std::vector<ReturnValues> returns = {
        {{"TINType", "SSN"}, {"TIN", "412345678"}, {"NameControl", "ROE"}, {"Name1", "JANE ROE"},
         {"Street", "1 MAIN ST"}, {"Account", "ESC-77"}, {"City", "DAYTON"}, {"State", "OH"}, {"Zip", "45402"}},
        {{"TINType", "EIN"}, {"TIN", "123456789"}, {"Name1", "VOIDED LLC"}, {"Void", "True"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTaxChild& form = OpenWithReturns(c.form, c.table, returns);
        form.ReturnTable().SetIndexName("IX_DEFAULT");
        std::vector<std::string> lines = RunLines(form, RegisterVariant::All);
        const std::string all = ::testing::PrintToString(lines);
        for (const std::string& line : {c.header, std::string("ROE | JANE ROE | 412-34-5678 | 1 MAIN ST | ESC-77"),
                                        c.total, std::string("Hash of Taxpayer ID: | 412345678"),
                                        std::string("Sorted by Natural Order")})
            EXPECT_TRUE(ListingHasLine(lines, line)) << line << "\n" << all;
        // A second run of the same listing, because the lines above carry text only and the checks
        // below need positions and widths.
        std::vector<report::GeneratedPage> pages;
        RunRegister(form, RegisterVariant::All, [&pages](report::ReportPrinter& printer) {
            printer.GenerateAll();
            pages = printer.Pages();
        });
        // The caption is the total line cut before its separator: "Total borrowers recorded: | 2"
        // gives "Total borrowers recorded:".
        const auto caption = FirstText(pages, c.total.substr(0, c.total.find(" |")));
        const auto count = FirstText(pages, "2");
        const auto nameControl = FirstText(pages, "ROE");
        const auto name = FirstText(pages, "JANE ROE");
        // Stops here if one of the four is missing, since the lines below dereference them all.
        ASSERT_TRUE(caption && count && nameControl && name);
        // Positions are in points, 72 to the inch, so each is divided before it is compared with
        // the table.
        EXPECT_NEAR((count->Left - caption->Left) / 72, c.count, 1e-9);
        EXPECT_NEAR(nameControl->Width / 72, c.nameControlWidth, 1e-9);
        EXPECT_NEAR((name->Left - nameControl->Left) / 72, c.nameLeft, 1e-9);
        // The same open window is listed again after only the index changes, so the new subtitle
        // comes from the index.
        form.ReturnTable().SetIndexName("IX_NAME1");
        lines = RunLines(form, RegisterVariant::All);
        EXPECT_TRUE(ListingMentions(lines, c.nameOrder)) << ::testing::PrintToString(lines);
        window_->MdiArea().closeAllSubWindows();
    }
}

TEST(AcsRegisterSubtitles, TheFormsNameOrderAndTheSharedOnes) {
    const RegisterListingTexts texts{.NaturalOrderSubtitle = true, .NameSubtitle = "Sorted by Debtor Name"};
    // With its defaults a form has no natural order subtitle and falls back to the shared
    // "Recipient" wording for the name order.
    const RegisterListingTexts shared{};
    struct Case {
        const char* index;
        const RegisterListingTexts* texts;
        std::string_view subtitle;
    };
    // The index name matches whatever its case and with a trailing blank, as "ix_name1 " shows.
    // IX_TIN gives the shared subtitle even when the form brings its own name text.
    const Case cases[] = {
        {"IX_NAME1", &texts, "Sorted by Debtor Name"},   {"ix_name1 ", &texts, "Sorted by Debtor Name"},
        {"IX_DEFAULT", &texts, "Sorted by Natural Order"}, {"IX_TIN", &texts, "Sorted by Taxpayer ID"},
        {"IX_NAME1", &shared, "Sorted by Recipient Name"}, {"IX_DEFAULT", &shared, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Trpt1099Register::SubtitleOf(c.index, *c.texts), c.subtitle) << c.index;
}

} // namespace
} // namespace formkit::testing
