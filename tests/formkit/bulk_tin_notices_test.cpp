// The W-9, W-9S and first B-notice runs of a bulk TIN response, printed to
// PDF over a small year database and read back with pdftotext -bbox: which
// rows print which forms, the filled tokens, the dates stamped on the
// returns, the selected recipient's own jobs and errors, the tray texts,
// and the token values on their own.
#include "formkit/files/bulk_tin_notices.h"

#include "datamodel/bulk_tin_response_table.h"
#include "datamodel/form_registry.h"
#include "datamodel/table_writers.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "formkit/files/bulk_tin_printing.h"
#include "formkit/description/form_catalog.h"
#include "platform/dataset/field.h"
#include "platform/clock/clock.h"
#include "platform/datetime/date_time.h"
#include "tests/formkit/form_image_print_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace formkit::testing::bulk_tin_notices_test {
namespace {

// Each line reads TIN type, TIN, name, account and result code, separated by semicolons. The
// account is a seven-digit return id followed by the return table's name, so 0004711T00ABRIX01
// leads to BulkTinId 4711 in T00ABRIX01. SetUp has to add a return under that same id and table,
// or the run has nothing to print from and nothing to stamp. The first line ends in an extra
// semicolon and the others do not; both shapes must load.
const std::vector<std::string> kNoticeTestLines = {
    "1;482913706;JOHN SMITH;0004711T00ABRIX01;3;", // 1099-MISC, code 3: W-9 and B-notice
    "2;123456780;ANN STUDENT;0000012T008BRIX01;2", // 1098-T, code 2: W-9S
    "2;223456780;ART ACRE;0000013T004BRIX01;3",    // 1099-A, code 3: W-9, never a B-notice
    "2;323456780;MAT MATCH;0000014T00ABRIX01;0",   // matched: nothing
    "2;423456780;SEVEN SMITH;0000015T00ABRIX01;7", // code 7: only when chosen
};

// The forms' descriptions as far as the notices read them: the 1098-T's
// recipients are asked for a W-9S; the rows' other forms are not described
// and get a W-9.
class NoticeFormCatalog final : public FormCatalog {
public:
    // A null result is the normal answer for every form but the 1098-T, and the notices take it to
    // mean a plain W-9. The pointer leads into this object, so the catalog must outlive whatever
    // keeps it.
    const FormDescription* ByType(int formType) const noexcept override {
        return formType == student_.formType ? &student_ : nullptr;
    }
    std::span<const FormDescription* const> All() const noexcept override { return all_; }

private:
    // The form type is looked up by name when the catalog is built, so the test does not depend on
    // the number the registry gives the 1098-T.
    FormDescription student_{.formType = datamodel::FindFormTypeByName("1098-T"), .efile = {.filing = {.w9s = true}}};
    // Holds the address of the object's own student_, so a copied catalog would still list the
    // description inside the original.
    std::array<const FormDescription*, 1> all_{&student_};
};

class BulkTinNotices : public FormImagePrintTest {
protected:
    // The order matters here: the tables are created before Table() opens them, and the returns
    // are in place before a test starts a run. The return tables are named by form prefix plus
    // client id, T00A and BRIX01 giving T00ABRIX01, which is the name the response accounts carry.
    void SetUp() override {
        FormImagePrintTest::SetUp();
        const std::string_view year = datamodel::kCurrentYearDatabaseName;
        datamodel::CreateClientTable(year);
        datamodel::CreateT00ATable(year, "BRIX01");
        datamodel::CreateT008Table(year, "BRIX01");
        datamodel::CreateT004Table(year, "BRIX01");
        zod::TZODTable& client = Table("Client");
        client.Open();
        client.Append();
        for (const auto& [field, value] : std::map<std::string, std::string>{{"Id", "BRIX01"},
                                                                             {"Name1", "BRIX HOLDINGS"},
                                                                             {"Street1", "9 DOCK RD"},
                                                                             {"City", "PORTLAND"},
                                                                             {"State", "OR"},
                                                                             {"Zip", "97201"},
                                                                             {"Telephone", "5035550100"}})
            client.FieldByName(field).SetAsString(value);
        client.Post();
        client.Close();
        AddReturn("T00ABRIX01", 4711, "482913706", "JOHN SMITH");
        AddReturn("T008BRIX01", 12, "123456780", "ANN STUDENT");
        AddReturn("T004BRIX01", 13, "223456780", "ART ACRE");
        AddReturn("T00ABRIX01", 14, "323456780", "MAT MATCH");
        AddReturn("T00ABRIX01", 15, "423456780", "SEVEN SMITH");
        responses_.Load(kNoticeTestLines);
    }

    // Street and account are built from the id, so 4711 gives "4711 ELM ST" and "ACCT-4711", and a
    // printed page can be traced back to its return. W9Date and B1Date are left unset on purpose:
    // a date found later by Stamped must come from the run.
    void AddReturn(const std::string& tableName, int id, const std::string& tin, const std::string& name) {
        zod::TZODTable& table = Table(tableName);
        table.Open();
        table.Append();
        table.FieldByName("BulkTinId").SetAsInteger(id);
        table.FieldByName("TINType").SetAsString("SSN");
        table.FieldByName("TIN").SetAsString(tin);
        table.FieldByName("Name1").SetAsString(name);
        table.FieldByName("Street").SetAsString(std::to_string(id) + " ELM ST");
        table.FieldByName("City").SetAsString("SALEM");
        table.FieldByName("State").SetAsString("OR");
        table.FieldByName("Zip").SetAsString("97301");
        table.FieldByName("Account").SetAsString("ACCT-" + std::to_string(id));
        table.Post();
        table.Close();
    }

    // Which of W9DATE and B1DATE are set on the return `id` of `tableName`.
    std::pair<bool, bool> Stamped(const std::string& tableName, int id) {
        zod::TZODTable& table = Table(tableName);
        table.Open();
        // An id that is not in the table also gives {false, false}, the same answer as a return
        // that was never stamped. A test expecting no dates therefore relies on SetUp having added
        // that id.
        std::pair<bool, bool> stamped{false, false};
        for (table.First(); !table.Eof(); table.Next()) {
            if (table.FieldByName("BulkTinId").AsInteger() != id) continue;
            stamped = {!table.FieldByName("W9Date").IsNull(), !table.FieldByName("B1Date").IsNull()};
        }
        table.Close();
        return stamped;
    }

    // The two callbacks capture the fixture, so a run reads cancel_ at the moment it asks, and
    // every switch of the printing state is kept in order in printingCalls_. The TXT name passed
    // here reappears in the name of a batch's PDF, and 123456 is printed as the tracking digits.
    BulkTinPrintContext Context() {
        return BulkTinPrintContext{dialogs_,       mainWindow_, *dm_,   responses_, "/tmp/BULKTIN_1.ZIP",
                                   "/tmp/BULKTIN_20240115.123456.TXT", "123456", false, nullptr,
                                   [this] { return cancel_; },
                                   [this](bool printing) { printingCalls_.push_back(printing); }};
    }

    // Every call builds a fresh context and fresh services over the same responses_, database and
    // tray. Consecutive runs in one test therefore share the loaded rows, the stamped dates and
    // the earlier tray messages, while refreshes_ keeps counting across them.
    BulkTinNoticeRun Run(const W9NoticeChoice& choice) {
        const BulkTinNoticeServices services{*printer_, program_, catalog_, platform::CurrentClock(), Loader(), {}, [this] { ++refreshes_; }, {}};
        return RunBulkTinNotices(Context(), services, choice, fields_);
    }

    // The page's words joined by blanks, for looking for phrases.
    static std::string PageText(const test_pdf::Page& page) {
        // Words are joined in the order pdftotext reports them, so a phrase may run over a line
        // break on the page and still be found.
        std::string text;
        for (const test_pdf::Word& word : page.Words) text += word.Text + " ";
        return text;
    }
    // This is a plain substring search without word boundaries: "W-9" is also found on a W-9S
    // page. Checks that must tell the two apart need the recipient's name or the page's position
    // as well.
    static bool Has(const test_pdf::Page& page, const std::string& phrase) {
        return PageText(page).find(phrase) != std::string::npos;
    }

    datamodel::BulkTinResponseTable responses_;
    bool cancel_ = false;
    std::vector<bool> printingCalls_;
    int refreshes_ = 0;
    const NoticeFormCatalog catalog_;
};

TEST_F(BulkTinNotices, ABatchPrintsTheChosenCodesAndBNoticesOnlyWhereTheyApply) {
    // The choice holds whether just the selected recipient is printed, the result codes to print,
    // and whether B-notices are wanted. With codes 1, 2 and 3 the rows with codes 0 and 7 drop
    // out, leaving three recipients.
    const BulkTinNoticeRun run = Run(W9NoticeChoice{false, {"1", "2", "3"}, true});
    EXPECT_FALSE(run.Aborted);
    // W-9S (1098-T), W-9 (1099-A), W-9 and B-notice (1099-MISC).
    EXPECT_EQ(run.FormsPrinted, 4);
    // A batch puts all its forms into one PDF, whose name lists the kinds of form asked for and
    // then the response file.
    ASSERT_EQ(run.Files.size(), 1u);
    EXPECT_EQ(std::filesystem::path(run.Files[0]).filename().string(),
              "Form W9 and First B-Notice - BULKTIN_20240115.123456.TXT.pdf");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(run.Files[0]);
    // In the window's order (by TIN): 123456780, 223456780, 482913706.
    ASSERT_EQ(pages.size(), 6u);
    // The deadline printed on the forms is counted from today, so it is worked out here the same
    // way instead of being written as a fixed text.
    const std::string date = datamodel::NextWeekdayText(30, platform::Date());
    struct PageCase {
        const char* Form;     // a phrase of the image
        const char* Name;     // the recipient's name on it, or empty
        const char* Reason;   // "~REASON", or empty
    };
    // One entry per page in file order, so the index of a case is also its page number counted
    // from zero. FormsPrinted counts forms and not pages: W-9S 2 pages, two W-9s 1 page each,
    // B-notice 2 pages, which makes 4 forms on 6 pages.
    const std::vector<PageCase> cases = {
        {"W-9S", "ANN STUDENT", "** TIN HAS NOT BEEN ISSUED"},
        {"Part II. Student Loan Certification", "", ""},
        {"W-9", "ART ACRE", "** TIN DOES NOT MATCH IRS RECORDS"},
        {"W-9", "JOHN SMITH", "** TIN DOES NOT MATCH IRS RECORDS"},
        {"IMPORTANT TAX INFORMATION ENCLOSED", "JOHN SMITH", ""},
        {"REPLY", "JOHN SMITH", ""},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        const test_pdf::Page& page = pages[k];
        EXPECT_TRUE(Has(page, cases[k].Form)) << PageText(page);
        if (*cases[k].Name != 0) {
            EXPECT_TRUE(Has(page, cases[k].Name)) << PageText(page);
        }
        // Pages with a reason are the W-9 and W-9S request pages, and those must also show the
        // reply date and the client's name. The second W-9S page and the B-notice pages leave
        // Reason empty and skip these checks.
        if (*cases[k].Reason != 0) {
            EXPECT_TRUE(Has(page, cases[k].Reason)) << PageText(page);
            EXPECT_TRUE(Has(page, date)) << PageText(page);
            EXPECT_TRUE(Has(page, "BRIX HOLDINGS")) << PageText(page);
        }
        // Tokens in the form images start with a tilde, so a word that still begins with one is a
        // token that was not replaced.
        for (const test_pdf::Word& word : page.Words) EXPECT_NE(word.Text.front(), '~') << word.Text;
    }
    // The W-9 of JOHN SMITH as a picture, for a person to look at.
    EXPECT_TRUE(std::filesystem::exists(SavePagePicture(run.Files[0], 3, "bulk_tin_w9")));
    // The reference and the tracking digits of the W-9 of JOHN SMITH.
    EXPECT_TRUE(Has(pages[3], "BRIX01-1099-MISC-4711")) << PageText(pages[3]);
    // The recipient's TIN, 482913706, does not contain these digits, so on this page a match
    // cannot come from the TIN. ANN STUDENT's 123456780 does contain them, which makes her page
    // unsuited to this check.
    EXPECT_TRUE(Has(pages[3], "123456")) << PageText(pages[3]);
    EXPECT_TRUE(Has(pages[3], "ACCT-4711")) << PageText(pages[3]);
    // The B-notice never for the 1099-A: only one "IMPORTANT" page.
    EXPECT_EQ(std::count_if(pages.begin(), pages.end(),
                            [](const test_pdf::Page& page) { return Has(page, "IMPORTANT TAX INFORMATION"); }),
              1);

    // The dates on the returns.
    EXPECT_EQ(Stamped("T00ABRIX01", 4711), std::make_pair(true, true));
    // The W-9S sets W9Date just as a W-9 does; B1Date stays empty because no B-notice was printed
    // for this return.
    EXPECT_EQ(Stamped("T008BRIX01", 12), std::make_pair(true, false));
    EXPECT_EQ(Stamped("T004BRIX01", 13), std::make_pair(true, false));
    EXPECT_EQ(Stamped("T00ABRIX01", 14), std::make_pair(false, false));
    EXPECT_EQ(Stamped("T00ABRIX01", 15), std::make_pair(false, false));
    // Three returns were stamped although four forms were printed, so the refresh count follows
    // the returns and not the forms.
    EXPECT_EQ(refreshes_, 3);
    EXPECT_EQ(printingCalls_, (std::vector<bool>{true, false}));
    ASSERT_FALSE(mainWindow_.TrayMessages().empty());
    EXPECT_EQ(mainWindow_.TrayMessages().back().second, "Total forms printed = 4");
}

TEST_F(BulkTinNotices, ASecondRunWithFewerCodesPrintsOnlyThose) {
    // The first run prints more codes than the second and its result is ignored. It is there to
    // show that its choice of rows does not carry over into the next run on the same responses.
    Run(W9NoticeChoice{false, {"1", "2", "3", "7"}, false});
    const BulkTinNoticeRun second = Run(W9NoticeChoice{false, {"7"}, false});
    EXPECT_EQ(second.FormsPrinted, 1);
    ASSERT_EQ(second.Files.size(), 1u);
    EXPECT_EQ(std::filesystem::path(second.Files[0]).filename().string(), "Form W9 - BULKTIN_20240115.123456.TXT.pdf");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(second.Files[0]);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(Has(pages[0], "SEVEN SMITH"));
    EXPECT_TRUE(Has(pages[0], "** TIN MATCHES IRS EIN RECORDS")) << PageText(pages[0]);

    // Nothing chosen matches: no file, and the tray says so.
    const BulkTinNoticeRun none = Run(W9NoticeChoice{false, {"8"}, false});
    EXPECT_EQ(none.FormsPrinted, 0);
    EXPECT_TRUE(none.Files.empty());
    EXPECT_EQ(mainWindow_.TrayMessages().back().second, "Nothing to print?");
}

TEST_F(BulkTinNotices, ACancelStopsTheBatchWithoutAFile) {
    // The flag is already set when the run first asks, so the run must stop before any form is
    // finished: no PDF in the job folder, and no date on a return whose notice was never printed.
    cancel_ = true;
    const BulkTinNoticeRun run = Run(W9NoticeChoice{false, {"1", "2", "3"}, true});
    EXPECT_TRUE(run.Aborted);
    EXPECT_EQ(run.FormsPrinted, 0);
    EXPECT_TRUE(std::filesystem::is_empty(jobs_.Path()));
    EXPECT_EQ(mainWindow_.TrayMessages().back().second, "Job aborted");
    EXPECT_EQ(Stamped("T00ABRIX01", 4711), std::make_pair(false, false));
}

TEST_F(BulkTinNotices, TheSelectedRecipientPrintsJobsOfItsOwn) {
    zod::TZODTable& table = responses_.Table();
    ASSERT_TRUE(table.Locate("TIN", platform::Variant::FromString("482913706"), 0));
    // The recipient comes from the table's current row, which Locate has just set. The list of
    // codes is empty and the forms still print, so the codes play no part when a single recipient
    // is chosen.
    const BulkTinNoticeRun run = Run(W9NoticeChoice{true, {}, true});
    EXPECT_EQ(run.FormsPrinted, 2);
    ASSERT_EQ(run.Files.size(), 2u);
    EXPECT_EQ(std::filesystem::path(run.Files[0]).filename().string(), "Form W-9 - JOHN SMITH.pdf");
    EXPECT_EQ(std::filesystem::path(run.Files[1]).filename().string(), "First B-Notice - JOHN SMITH.pdf");
    EXPECT_EQ(test_pdf::Pages(run.Files[0]).size(), 1u);
    EXPECT_EQ(test_pdf::Pages(run.Files[1]).size(), 2u);
    EXPECT_EQ(Stamped("T00ABRIX01", 4711), std::make_pair(true, true));
    // The table stays on the row.
    EXPECT_EQ(table.FieldByName("TIN").AsString(), "482913706");
    const auto& tray = mainWindow_.TrayMessages();
    // Guards the index below: size() is unsigned, so with fewer than two messages size() - 2 would
    // wrap round to a huge number.
    ASSERT_GE(tray.size(), 2u);
    EXPECT_EQ(tray[tray.size() - 2], std::make_pair(std::string("Printing complete"), std::string("Form W-9 - JOHN SMITH")));
    EXPECT_EQ(tray.back(), std::make_pair(std::string("Printing complete"), std::string("First B-Notice - JOHN SMITH")));
}

TEST_F(BulkTinNotices, ASelectedRecipientWithoutItsReturnIsAnError) {
    // The return of 4711 is gone; the response still names it.
    Exec("DELETE FROM T00ABRIX01 WHERE BulkTinId = 4711");
    zod::TZODTable& table = responses_.Table();
    ASSERT_TRUE(table.Locate("TIN", platform::Variant::FromString("482913706"), 0));
    dialogs_.ExpectMessageBox("Recipient \"JOHN SMITH\" not found\r\non Form 1099-MISC for client \"BRIX01\".",
                              "Error", platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Error,
                              platform::ui::DialogResult::Ok);
    // The scripted message box has to be registered before the run. The run shows it and then
    // leaves by EAbort, and the printing state must still be switched off again on that way out,
    // as the {true, false} below checks.
    EXPECT_THROW(Run(W9NoticeChoice{true, {}, false}), platform::EAbort);
    EXPECT_TRUE(std::filesystem::is_empty(jobs_.Path()));
    EXPECT_EQ(printingCalls_, (std::vector<bool>{true, false}));
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST(BulkTinNoticeTokens, TheResponseTokensAndTheirPlaceholderRule) {
    BulkTinNoticeTokens values;
    values.ClientId = "BRIX01";
    values.FormDesc = "1099-MISC";
    values.BulkTinId = 4711;
    // The reason is made from this text: the leading "3: " is dropped, the rest put in capitals
    // and "** " set in front, giving "** TIN DOES NOT MATCH IRS RECORDS".
    values.Description = "3: TIN does not match IRS records";
    values.TrackingDigits = "123456";
    values.Now = platform::EncodeDate(2025, 1, 6) + platform::EncodeTime(14, 5, 0, 0);
    // Today and Now are separate inputs: ~TID prints Now with its time, while ~DATE counts 30 days
    // on from Today. From 01/06/2025 that is 02/05/2025, a Wednesday, so no move to a later
    // weekday is needed.
    values.Today = platform::EncodeDate(2025, 1, 6);
    values.Recipient = {"john smith", "", "", "", "", ""};
    struct Case {
        const char* Tin;
        const char* Token;
        const char* Value;
    };
    // The TINs 000000000 and 123456789 count as placeholders. For them ~REASON ignores the
    // description and says that the TIN is bad or missing. The lower-case recipient name shows
    // that name tokens are printed in capitals.
    const std::vector<Case> cases = {
        {"482913706", "~REF", "BRIX01-1099-MISC-4711"},
        {"482913706", "~TID", "01/06/2025 14:05 123456"},
        {"482913706", "~REASON", "** TIN DOES NOT MATCH IRS RECORDS"},
        {"000000000", "~REASON", "BAD OR MISSING TAXPAYER ID (TIN)"},
        {"123456789", "~REASON", "BAD OR MISSING TAXPAYER ID (TIN)"},
        {"482913706", "~R.1", "JOHN SMITH"},
        {"482913706", "~NAME", "JOHN SMITH"},
        {"482913706", "~DATE", "02/05/2025"},
    };
    for (const Case& c : cases) {
        values.Tin = c.Tin;
        EXPECT_EQ(BulkTinNoticeTokenValue(values, c.Token), std::optional<std::string>(c.Value)) << c.Token;
    }
    // An unknown token gives no value at all, which a caller can tell apart from a known token
    // whose value is empty.
    EXPECT_EQ(BulkTinNoticeTokenValue(values, "~NOSUCH"), std::nullopt);
    const NoticeFormCatalog catalog;
    EXPECT_TRUE(BulkTinTakesW9s(catalog, "1098-T"));
    EXPECT_FALSE(BulkTinTakesW9s(catalog, "1098"));
    EXPECT_FALSE(BulkTinTakesW9s(catalog, "NO SUCH FORM"));
}

} // namespace
} // namespace formkit::testing::bulk_tin_notices_test
