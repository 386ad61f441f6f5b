// Tests of the form window's address and taxpayer lookups, on the real
// 1099-NEC window over a real year database: the ZIP-code lookup (the web
// service's query with each value percent-encoded and its address1 from
// Street2 when the apartment is blank, the missing API key, a record with
// only a ZIP code, the advice about the service answered Yes and No, the
// Postal Service route with the street on the clipboard and in the tray,
// and its fallback to the Postal Service's home page); the search for the
// filers that issued returns to a TIN (every client and form, void returns
// and detail tables left out, the TIN bound as a parameter so that a quote
// finds nothing and breaks nothing, a blank TIN), with a picture of the
// filer list; and the two consent questions. Every web address goes to
// the recording launcher; no browser is started.
#include "formkit/window/filers_by_tin_search.h"
#include "formkit/window/zip_code_lookup.h"

#include "clients/locate/locate_filers_window.h"
#include "datamodel/message_routines.h"
#include "datamodel/table_writers.h"
#include "datamodel/text_routines.h"
#include "platform/launcher/launcher.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTableWidget>

#include <stdexcept>
#include <string>
#include <vector>

namespace formkit {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using testing::InsertStoredReturns;
using testing::kClient;
using testing::kFormNEC;
using testing::ReturnValues;

// The recording launcher keeps each request as the text "OpenUrl(address)", so a test compares the
// whole address and also sees any extra request.
constexpr const char* kUspsPage = "OpenUrl(https://tools.usps.com/zip-code-lookup.htm)";
constexpr const char* kUspsHome = "OpenUrl(https://www.usps.com)";

// Reads the application's real clipboard, which outlives a single test, so a test should check
// only text that its own lookup has just put there.
std::string Clipboard() { return platform::ui::FromQString(QGuiApplication::clipboard()->text()); }

// ---- The pieces that need no window.

TEST(ZipCodeServiceUrlTest, EncodesEachValueAndTakesStreet2ForABlankApartment) {
    // The address is filled by position: street, ZIP code, state, city, apartment, Street2. The
    // values are all text, so a swapped pair would still compile. The window's LookupZipCode takes
    // its values in the same order.
    struct Case {
        const char* what;
        ZipCodeAddress address;
        const char* key;
        const char* url;
    };
    // An apartment of two spaces counts as blank, so " BLDG 4 " is trimmed and sent as BLDG%204,
    // and the key " K1 " becomes K1. The street is not trimmed: the spaces around " 7 A&B WAY "
    // stay as %20. The byte D1 in the city is a single-byte N with tilde and goes out as UTF-8,
    // %C3%91. The letter O after \xD1 is no hex digit, so the escape ends where it should.
    const std::vector<Case> cases = {
        {"apartment blank: address1 is Street2 trimmed",
         {"12 OAK ST", "95814", "CA", "SACRAMENTO", "  ", " BLDG 4 "}, " K1 ",
         "https://api.zip-codes.com/ZipCodesAPI.svc/1.0/ZipCodeOfAddress?address1=BLDG%204&address=12%20OAK%20ST"
         "&city=SACRAMENTO&state=CA&zipcode=95814&key=K1"},
        {"the apartment wins over Street2; the street goes as given",
         {" 7 A&B WAY ", "", "NY", "NEW YORK", " APT 5#2 ", "REAR"}, "K/2",
         "https://api.zip-codes.com/ZipCodesAPI.svc/1.0/ZipCodeOfAddress?address1=APT%205%232"
         "&address=%207%20A%26B%20WAY%20&city=NEW%20YORK&state=NY&zipcode=&key=K%2F2"},
        {"query characters and a non-ASCII letter cannot break the query",
         {"1 MAIN ST?x=1", "", "", "CA\xD1ON", "", ""}, "K=3&x",
         "https://api.zip-codes.com/ZipCodesAPI.svc/1.0/ZipCodeOfAddress?address1=&address=1%20MAIN%20ST%3Fx%3D1"
         "&city=CA%C3%91ON&state=&zipcode=&key=K%3D3%26x"},
    };
    for (const Case& c : cases) EXPECT_EQ(ZipCodeServiceUrl(c.address, c.key), c.url) << c.what;
}

// The lookup over hooks that record what it does.
class ZipCodeLookupHooksTest : public ::testing::Test {
protected:
    // Verify reports by throwing, and the macro turns that into an ordinary failure of the test
    // that was running.
    void TearDown() override { EXPECT_NO_THROW(dialogs_.Verify()); }
    // The lambdas capture this, so the services must not outlive the fixture. The tests pass them
    // as a temporary that ends with the lookup. ServiceChoice reads choice_ when it is called, so
    // a test sets choice_ before it starts the lookup.
    ZipCodeLookupServices Hooks() {
        return {.Dialogs = dialogs_,
                .ShowServiceAdvice = advice_,
                .ServiceChoice = [this] { return choice_; },
                .OpenUrl =
                    [this](std::string_view url) {
                        // The call is recorded before the throw, so a failed open still shows in
                        // calls_ with its address and its place in the order.
                        calls_.push_back("open " + std::string(url));
                        if (failOpen_) throw platform::launcher::ELaunchError("no browser");
                    },
                .CopyToClipboard = [this](std::string_view text) { calls_.push_back("copy " + std::string(text)); },
                .ShowTrayMessage =
                    [this](std::string_view title, std::string_view text) {
                        // Title and text are joined with a bar, so one string in calls_ shows both
                        // and where they part.
                        calls_.push_back("tray " + std::string(title) + "|" + std::string(text));
                    },
                .OpenPostalServiceHome = [this] { calls_.push_back("home"); }};
    }

    platform::ui::ScriptedDialogs dialogs_;
    bool advice_ = false;
    // Left at its default, the choice selects no service: the Postal Service test depends on that,
    // and the service test assigns its own.
    ZipCodeServiceChoice choice_;
    bool failOpen_ = false;
    std::vector<std::string> calls_;
};

// The street is copied before the page is opened, so it is on the clipboard even when the browser
// fails. The list is compared whole, which also proves that no tray message is shown after a
// failed open.
TEST_F(ZipCodeLookupHooksTest, PostalServiceRouteFallsBackToTheHomePage) {
    failOpen_ = true;
    LookupZipCode(Hooks(), {"1 MAIN ST", "", "", "", "", ""});
    EXPECT_EQ(calls_, (std::vector<std::string>{"copy 1 MAIN ST", "open https://tools.usps.com/zip-code-lookup.htm",
                                                "home"}));
}

// One recorded call means that a failed service query does not turn to the Postal Service: nothing
// is copied and neither of its pages is tried. The error stays inside the lookup.
TEST_F(ZipCodeLookupHooksTest, ServiceRouteFailureOnlyEndsTheCommand) {
    failOpen_ = true;
    choice_ = {true, "KEY"};
    EXPECT_NO_THROW(LookupZipCode(Hooks(), {"1 MAIN ST", "", "", "", "", ""}));
    ASSERT_EQ(calls_.size(), 1u);
    // Calling rfind with position 0 can match only at the start of the string, so this is a test
    // for a prefix. The query itself is checked in full by the URL test above.
    EXPECT_EQ(calls_[0].rfind("open https://api.zip-codes.com/", 0), 0u) << calls_[0];
}

// ---- The window's commands.

class LookupsTest : public testing::TaxChildTest {
protected:
    // A missing window is reported by an exception because the ASSERT macros return without a
    // value and cannot be used in a function that returns a reference. Clearing the launcher at
    // the end lets a test compare the complete list of requests with what its own lookup made.
    TTaxChild& OpenNec() {
        Start();
        TTaxChild* form = Open(kFormNEC);
        if (form == nullptr) throw std::logic_error("no 1099-NEC window");
        launcher_.Clear();
        return *form;
    }
    // The Indicia row with the service's choice and key.
    void ChooseService(bool useService, const std::string& key) {
        // A year database may not have the table yet, so it is created only when absent; an
        // existing one keeps its row.
        if (!dm_->ZEVIRezuZaduBase().TableExists("Indicia"))
            datamodel::CreateIndiciaTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& indicia = dm_->Indicia();
        if (!indicia.Active()) indicia.Open();
        indicia.First();
        // An existing first row is edited and a new one is inserted only into an empty table, so a
        // repeated call changes the settings instead of adding a second row.
        if (indicia.IsEmpty())
            indicia.Insert();
        else
            indicia.Edit();
        indicia.FieldByName("ZipCodesDotCom").SetAsBoolean(useService);
        indicia.FieldByName("YourAPIKey").SetAsString(key);
        indicia.Post();
    }
    // Scripts one showing of the advice, so a test calls it once for each time the question should
    // appear, in the order of the answers. The request is matched with StayOnTop included.
    void ExpectAdvice(DialogResult answer) {
        platform::ui::MessageBoxRequest advice{.Text = ZipCodeServiceAdvice(),
                                               .Caption = std::string(kAdviceCaption),
                                               .Buttons = DialogButtons::YesNo,
                                               .Icon = DialogIcon::Information,
                                               .StayOnTop = true};
        dialogs_.ExpectExactMessageBox(advice, answer);
    }
    // The title and text say nothing about whether the balloon is still on screen. Tests that care
    // check Shown as well.
    std::pair<std::string, std::string> Balloon() const {
        return {window_->LastBalloon().Title, window_->LastBalloon().Text};
    }
};

TEST_F(LookupsTest, WebServiceRouteOpensTheEncodedQuery) {
    TTaxChild& form = OpenNec();
    // The spaces around the key are there to be trimmed: the query below ends in key=MYKEY.
    ChooseService(true, " MYKEY ");
    LookupZipCode(form, "12 OAK ST", "95814", "CA", "SACRAMENTO", "", "SUITE 9");
    EXPECT_EQ(launcher_.Requests(),
              (std::vector<std::string>{"OpenUrl(https://api.zip-codes.com/ZipCodesAPI.svc/1.0/ZipCodeOfAddress?"
                                        "address1=SUITE%209&address=12%20OAK%20ST&city=SACRAMENTO&state=CA"
                                        "&zipcode=95814&key=MYKEY)"}));
    // A record with only a ZIP code typed is not a blank address.
    launcher_.Clear();
    // With the other values empty, their parameters still appear in the query with nothing after
    // the equals sign, in the same order.
    LookupZipCode(form, "", "95814", "", "", "", "");
    EXPECT_EQ(launcher_.Requests(),
              (std::vector<std::string>{"OpenUrl(https://api.zip-codes.com/ZipCodesAPI.svc/1.0/ZipCodeOfAddress?"
                                        "address1=&address=&city=&state=&zipcode=95814&key=MYKEY)"}));
    EXPECT_TRUE(program_.PrefZipCodesDotCom);
}

TEST_F(LookupsTest, WebServiceWithoutAKeyIsRefused) {
    TTaxChild& form = OpenNec();
    // A key of spaces alone counts as missing. The refusal is final: the lookup does not go on to
    // the Postal Service, as the empty request list shows.
    ChooseService(true, "   ");
    dialogs_.ExpectMessageBox("Your API Key is required", "Error", DialogButtons::Ok, DialogIcon::Error,
                              DialogResult::Ok);
    LookupZipCode(form, "12 OAK ST", "95814", "CA", "SACRAMENTO", "", "");
    EXPECT_TRUE(launcher_.Requests().empty());
}

TEST_F(LookupsTest, AdviceAnsweredNoIsNotShownAgain) {
    TTaxChild& form = OpenNec();
    ChooseService(false, "");
    // The advice needs both conditions: no service chosen and this preference on. Answering No
    // turns the preference off but still carries out the lookup, so the page opens, and the street
    // alone, without the state, goes to the clipboard and the tray.
    program_.PrefZipCodesDotCom = true;
    ExpectAdvice(DialogResult::No);
    LookupZipCode(form, "12 OAK ST", "", "CA", "", "", "");
    EXPECT_FALSE(program_.PrefZipCodesDotCom);
    EXPECT_EQ(launcher_.Requests(), (std::vector<std::string>{kUspsPage}));
    EXPECT_EQ(Clipboard(), "12 OAK ST");
    EXPECT_EQ(Balloon(), (std::pair<std::string, std::string>{"Copied to the clipboard.", "12 OAK ST"}));

    // The next lookup goes straight to the Postal Service.
    launcher_.Clear();
    // Only one answer was scripted above, and it is used up. This lookup must therefore ask
    // nothing, with the preference now off.
    LookupZipCode(form, "9 ELM ST", "", "", "", "", "");
    EXPECT_EQ(launcher_.Requests(), (std::vector<std::string>{kUspsPage}));
    EXPECT_EQ(Clipboard(), "9 ELM ST");
}

TEST_F(LookupsTest, AdviceAnsweredYesShowsAgain) {
    TTaxChild& form = OpenNec();
    program_.PrefZipCodesDotCom = true;
    // Without an Indicia row no service is chosen.
    ExpectAdvice(DialogResult::Yes);
    // Two answers are scripted because Yes leaves the preference on, so both lookups below ask.
    // Yes does not stop the lookup either: the Postal Service page opens twice.
    ExpectAdvice(DialogResult::Yes);
    LookupZipCode(form, "12 OAK ST", "", "", "", "", "");
    LookupZipCode(form, "12 OAK ST", "", "", "", "", "");
    EXPECT_TRUE(program_.PrefZipCodesDotCom);
    EXPECT_EQ(launcher_.Requests(), (std::vector<std::string>{kUspsPage, kUspsPage}));
}

TEST_F(LookupsTest, BlankAddressGoesToThePostalServiceEvenWithTheServiceChosen) {
    TTaxChild& form = OpenNec();
    ChooseService(true, "MYKEY");
    // Puts a known balloon in place first. If the lookup showed one of its own, the title and text
    // checked below would change.
    window_->ShowTrayMessage("Earlier", "balloon");
    // Values made of spaces count as blank when the route is chosen, yet the street is copied as
    // it stands, so the clipboard holds one space.
    LookupZipCode(form, " ", "", " ", "", "", "  ");
    EXPECT_EQ(launcher_.Requests(), (std::vector<std::string>{kUspsPage}));
    EXPECT_EQ(Clipboard(), " ");
    // No street, no balloon about it.
    EXPECT_EQ(Balloon(), (std::pair<std::string, std::string>{"Earlier", "balloon"}));
    EXPECT_TRUE(window_->LastBalloon().Shown);
}

TEST_F(LookupsTest, FailingBrowserFallsBackToTheHelpCommandWhoseFailurePassesOn) {
    TTaxChild& form = OpenNec();
    // With the preference off the advice is skipped, so no dialog has to be scripted and the
    // launcher's failure is the only thing under test.
    program_.PrefZipCodesDotCom = false;
    launcher_.FailWith("no browser");
    // The failure to open the lookup page is caught and leads to the home page. That fails too,
    // and its exception reaches the caller. Both addresses are in the request list because a
    // failing launcher still records.
    EXPECT_THROW(LookupZipCode(form, "12 OAK ST", "", "", "", "", ""), platform::launcher::ELaunchError);
    launcher_.FailWith(std::nullopt);
    EXPECT_EQ(launcher_.Requests(), (std::vector<std::string>{kUspsPage, kUspsHome}));
}

// ---- The search for the filers of a TIN.

class LocateFilersTest : public LookupsTest {
protected:
    // Returns to 412345678 in three clients' tables of three forms, a void
    // one, another TIN, and a detail table that holds the TIN as well.
    TTaxChild& OpenWithReturns() {
        // The window is opened before the returns are stored, so its own table changes behind it
        // and has to be refreshed at the end. The data gives three matches for 412345678 and two
        // for 987654321.
        TTaxChild& form = OpenNec();
        const std::string db(datamodel::kCurrentYearDatabaseName);
        // Of these three returns the first is a match, the second differs from it only in being
        // void, and the third never sets Void, which must count as not void when its EIN is
        // searched for.
        InsertStoredReturns("T0NEACME", kClient,
                            {{{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Void", "False"}},
                             {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Void", "True"}},
                             {{"TINType", "EIN"}, {"TIN", "987654321"}, {"Name1", "OTHER LLC"}}});
        datamodel::CreateT00ATable(db, "ZED");
        InsertStoredReturns("T00AZED", "ZED",
                            {{{"TINType", "EIN"}, {"TIN", "987654321"}, {"Name1", "OTHER LLC"}},
                             {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}}});
        // The W-2C keeps the number in a column named SSN instead of TIN, and no TINType is stored
        // with it. The search must still find it and show it as 412-34-5678.
        datamodel::CreateTW2CTable(db, "ZED");
        // A return whose Void was never set is not void.
        InsertStoredReturns("TW2CZED", "ZED", {{{"SSN", "412345678"}}});
        datamodel::CreateT5BDTable(db, "ACME");
        {
            // A covered individual of the 1095-B with the same TIN.
            zod::TZODTable detail;
            // This table has the same TINType and TIN columns as a return table, so its contents
            // would match. Only the rule on table names keeps it out of the result.
            detail.SetDatabaseName(db);
            detail.SetTableName("T5BDACME");
            detail.Open();
            detail.Append();
            detail.FieldByName("TINType").SetAsString("SSN");
            detail.FieldByName("TIN").SetAsString("412345678");
            detail.Post();
            detail.Close();
        }
        form.ReturnTable().Refresh();
        filers_ = std::make_unique<clients::TfmLocateFilers>(Services(), program_, *window_);
        // The search asks for its list window by name, and this hook hands it the fixture's own
        // instance. Tests can then read the list after it has closed. Other names get null.
        findForm_ = [this](std::string_view name) -> QWidget* {
            return name == "fmLocateFilers" ? filers_.get() : nullptr;
        };
        return form;
    }
    std::vector<std::vector<std::string>> Rows() const {
        std::vector<std::vector<std::string>> rows;
        const QTableWidget& list = filers_->FilerList();
        for (int r = 0; r < list.rowCount(); ++r) {
            std::vector<std::string> row;
            // A table widget returns null for a cell that was never set, so such a cell is read as
            // empty text instead of being dereferenced.
            for (int c = 0; c < list.columnCount(); ++c)
                row.push_back(list.item(r, c) != nullptr ? platform::ui::FromQString(list.item(r, c)->text()) : "");
            rows.push_back(std::move(row));
        }
        return rows;
    }
    // Runs the search for `tin` with the list answered by `answer`.
    void Search(TTaxChild& form, std::string_view tin, const std::function<void()>& answer) {
        bool shown = false;
        // The answer is armed before the search starts, because the search does not return until
        // the modal list is closed. The lambda holds references to locals, which is sound because
        // it runs while LocateFilersByTIN is still on the stack.
        qytest::AnswerNextModal([&](QWidget* modal) {
            shown = true;
            EXPECT_EQ(modal, filers_.get());
            answer();
            // A list left open would keep the modal loop running and hang the whole test run. It
            // is recorded as a failure and closed by force.
            if (filers_->isVisible()) {
                ADD_FAILURE() << "the answer left the list open";
                filers_->reject();
            }
        });
        LocateFilersByTIN(form, tin);
        // Without this, a search that never showed the list would skip the checks inside the
        // answer and pass unnoticed.
        EXPECT_TRUE(shown);
    }
    // The list was built over objects of the base fixture, so it is released here while they still
    // exist.
    ~LocateFilersTest() override { filers_.reset(); }

    std::unique_ptr<clients::TfmLocateFilers> filers_;
};

TEST_F(LocateFilersTest, ListsEveryClientsNonVoidReturnsToTheTin) {
    TTaxChild& form = OpenWithReturns();
    Search(form, "412345678", [&] {
        // The title, balloon and picture are checked inside the answer, while the list is on
        // screen. The balloon is expected to be gone once the search returns.
        EXPECT_EQ(filers_->windowTitle(), QStringLiteral("Filers Who Issued a (Non-Void) Return to TIN = 412345678"));
        EXPECT_EQ(Balloon(), (std::pair<std::string, std::string>{"Search Filers",
                                                                  "Filers issuing returns to TIN 412345678"}));
        shell::testing::ExpectWindowLooksRight(*filers_, "filers_by_tin");
        QTest::mouseClick(&filers_->CloseButton(), Qt::LeftButton);
    });
    // Tables in sorted order: T00AZED, T0NEACME (the window's own), TW2CZED.
    const std::vector<std::vector<std::string>> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    // The columns are the client's id, the form's name, the TIN with its dashes and the return's
    // counter.
    EXPECT_EQ(rows[0][0], "ZED");
    EXPECT_EQ(rows[0][1], "1099-MISC");
    EXPECT_EQ(rows[0][2], "412-34-5678");
    EXPECT_EQ(rows[1][0], "ACME");
    EXPECT_EQ(rows[1][1], "1099-NEC");
    EXPECT_EQ(rows[1][2], "412-34-5678");
    EXPECT_EQ(rows[2][0], "ZED");
    EXPECT_EQ(rows[2][1], "W-2C");
    EXPECT_EQ(rows[2][2], "412-34-5678");
    EXPECT_FALSE(window_->LastBalloon().Shown);

    // The same search without a window: the counters are each return's.
    const std::vector<FilerReturn> found = FindFilersByTIN(*dm_, "412345678");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[1].TableName, "T0NEACME");
    // The counter is shown with ten digits: a counter of 7 would read 0000000007.
    EXPECT_EQ(rows[1][3], datamodel::PadLeftZeros(10, std::to_string(found[1].Counter)));
}

TEST_F(LocateFilersTest, AnEinIsFormattedAsAnEin) {
    TTaxChild& form = OpenWithReturns();
    // Closes the list with Escape, where the other searches use its button, so both ways out are
    // covered. Nine digits alone do not tell an EIN from an SSN; the stored TINType gives
    // 98-7654321 its single dash.
    Search(form, "987654321", [&] { QTest::keyClick(filers_.get(), Qt::Key_Escape); });
    const std::vector<std::vector<std::string>> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ((std::vector<std::string>{rows[0][1], rows[0][2], rows[1][1], rows[1][2]}),
              (std::vector<std::string>{"1099-MISC", "98-7654321", "1099-NEC", "98-7654321"}));
}

TEST_F(LocateFilersTest, QuotesInTheTinFindNothingAndBreakNothing) {
    TTaxChild& form = OpenWithReturns();
    // Pasted between single quotes, the first value would make the condition true for every row,
    // and the second would do the same between double quotes. The third has one quote of each kind
    // and would break the statement's syntax.
    for (const char* tin : {"412345678' OR 'X'='X", "\" OR \"\"=\"", "41'2\"3"}) {
        SCOPED_TRACE(tin);
        Search(form, tin, [&] { QTest::mouseClick(&filers_->CloseButton(), Qt::LeftButton); });
        EXPECT_TRUE(Rows().empty());
        EXPECT_EQ(filers_->windowTitle(),
                  platform::ui::ToQString("Filers Who Issued a (Non-Void) Return to TIN = " + std::string(tin)));
    }
    // The tables are as they were.
    EXPECT_EQ(FindFilersByTIN(*dm_, "412345678").size(), 3u);
    EXPECT_EQ(form.RecordCount(), 3);

    // A TIN stored with quotes in it is found as it is: the value is never
    // part of the statement's text.
    InsertStoredReturns("T0NEACME", kClient, {{{"TINType", "FOR"}, {"TIN", "4'1\"2"}, {"Void", "False"}}});
    Search(form, "4'1\"2", [&] { QTest::mouseClick(&filers_->CloseButton(), Qt::LeftButton); });
    EXPECT_EQ(Rows().size(), 1u);
    // A stored number that is not nine digits is listed as it stands, without dashes. Using at()
    // makes an empty list throw instead of reading past its end.
    EXPECT_EQ(Rows().at(0).at(2), "4'1\"2");
}

TEST_F(LocateFilersTest, BlankTinOnlySaysSoInTheTray) {
    TTaxChild& form = OpenWithReturns();
    // Called directly and not through Search, which requires the list to appear. A TIN of spaces
    // must end in the tray message alone.
    LocateFilersByTIN(form, "   ");
    EXPECT_EQ(Balloon(), (std::pair<std::string, std::string>{
                             "Search Error", "A TIN has not been specified for this " + form.Fields().RecordNoun}));
    EXPECT_FALSE(filers_->isVisible());
}

TEST(FilerTableNamesTest, OnlyPerClientReturnTablesAreSearched) {
    struct Case {
        const char* name;
        bool searched;
    };
    // T0NE is refused because no client id follows the form's part of the name, while in T0W2A the
    // single letter A is enough. T5BMACME and T5BDACME differ in one letter: the first holds
    // returns, the second their detail rows.
    for (const Case& c : std::vector<Case>{{"T0NEACME", true}, {"TW2CZED", true}, {"T5BMACME", true},
                                           {"T5CMACME", true}, {"T0W2A", true}, {"T5BDACME", false},
                                           {"T5CDACME", false}, {"TW3C", false}, {"T94CACME", false},
                                           {"T0NE", false}, {"CLIENT", false}, {"Indicia", false}, {"", false}})
        EXPECT_EQ(IsReturnTableName(c.name), c.searched) << c.name;
}

// ---- The consent questions.

TEST_F(LookupsTest, ConsentQuestionsAnswerTheYesButton) {
    TTaxChild& form = OpenNec();
    // The noun comes from the form itself, so the expected texts follow the window's own wording
    // for its records.
    const std::string noun = form.Fields().RecordNoun;
    const std::string assign = "A unique 10 character account number will be assigned to each " + noun +
                               " \r\nfor whom an account number has not already been assigned.\r\n\r\nOkay to proceed?";
    const std::string copy =
        "Each " + noun + "'s record will be copied to the shared taxpayer database.\r\n\r\nOkay to proceed?";
    // The four answers are scripted in the order of the four calls below, Yes and No for each
    // question. Only Yes may give true.
    dialogs_.ExpectMessageBox(assign, "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    dialogs_.ExpectMessageBox(assign, "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::No);
    dialogs_.ExpectMessageBox(copy, "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    dialogs_.ExpectMessageBox(copy, "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::No);
    EXPECT_TRUE(ConfirmAssignAccounts(form));
    EXPECT_FALSE(ConfirmAssignAccounts(form));
    EXPECT_TRUE(ConfirmUpdateTaxpayerDatabase(form));
    EXPECT_FALSE(ConfirmUpdateTaxpayerDatabase(form));
}

} // namespace
} // namespace formkit
