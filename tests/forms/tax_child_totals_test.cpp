// Totals in the shared form window: a person clicks the Totals button of
// the 1099-NEC window over Jane, John and a void return; the sums stand in
// the window's own boxes (seen from the screen print the person asks for),
// the message gives the form count and the TIN hash beside the recipient's
// name, and afterwards the window is back on the return it was on with no
// return added, also when the form is locked. The silent run for the 1096
// leaves its three figures and asks nothing; 1099-MISC reports its ten
// boxes; a made-up form with two amount boxes totals with no code of its
// own, and one with a date box and a local line opens, posts and totals; a failing walk still puts the window back. The walk reads a cursor
// of its own: the window's table is not moved through the returns, and an
// edit the user left open is posted first, as a move would post it.
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/program_values.h"
#include "formkit/description/form_description.h"
#include "formkit/printing/print_window.h"
#include "platform/dataset/database_error.h"
#include "platform/datetime/date_time.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/variant/variant.h"
#include "tests/formkit/box_typing.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/table_moves.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QProgressBar>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogResult;
using platform::ui::DialogType;
using platform::ui::MessageDialog;

constexpr const char* kTotalsNecTable = "T0NEACME";
constexpr const char* kTotalsMiscTable = "T00AACME";
constexpr const char* kTalliedTwo =
    "Total forms tallied = 2\r\rHash of TIN: 924691357\r\rReview totals in each box before clicking OK.";
constexpr const char* kScreenPrintQuestion = "Would you like a screen print of these totals?";

// A made-up form over the 1099-NEC table: two amount boxes, no frame, no
// state lines, no hooks.
constexpr Box kTotalsGadgetBoxes[] = {
    {.caption = "1 Gadget income", .field = "Nonemployee", .kind = BoxKind::Amount, .at = {0, 1, 8, 240}},
    {.caption = "2 Gadget tax", .field = "Federal", .kind = BoxKind::Amount, .at = {1, 1, 8, 240}},
};
constexpr std::string_view kTotalsGadgetSummed[] = {"Nonemployee", "Federal"};
constexpr std::string_view kTotalsGadgetReported[] = {"Nonemployee"};
constexpr FormDescription kTotalsGadget{.formType = 1,
                                        .className = "TqlGadget",
                                        .recordNoun = "gadget",
                                        .returnTypeCode = "NE",
                                        .boxes = kTotalsGadgetBoxes,
                                        // The table's VOID column.
                                        .roles = {.voided = "Void"},
                                        .totals = {.summedAmounts = kTotalsGadgetSummed,
                                                   .reported1096 = kTotalsGadgetReported,
                                                   .withheld1096 = "Federal"}};
// A made-up form over the 1099-R table: a name, an amount and a date box,
// and one state line with its local line, no hooks.
constexpr Box kLocalGadgetBoxes[] = {
    {.caption = "Name", .field = "Name1", .kind = BoxKind::Text, .at = {0, 1, 8, 240}},
    {.caption = "1 Gadget gross", .field = "Gross", .kind = BoxKind::Amount, .at = {1, 1, 8, 240}},
    {.caption = "2 Gadget day", .field = "DateOfPayment", .kind = BoxKind::Date, .at = {2, 1, 8, 240}},
};
constexpr StateLineColumns kLocalGadgetLine[] = {
    {.state = "State1", .withheld = "State1Tax", .income = "State1Dist", .locality = "Local1",
     .localTax = "Local1Tax", .localIncome = "Local1Dist"},
};
constexpr StateLines kLocalGadgetLines{.withheldBox = "3", .idBox = "4", .incomeBox = "5", .row = 3,
                                       .stateX = 8, .stateWidth = 40, .withheldX = 48, .withheldWidth = 80,
                                       .idX = 128, .idWidth = 80, .incomeX = 208, .incomeWidth = 80,
                                       .columns = kLocalGadgetLine, .localTaxBox = "6", .localIncomeBox = "7",
                                       .localityBox = "8", .localTaxX = 288, .localTaxWidth = 80,
                                       .localIncomeX = 368, .localIncomeWidth = 80, .localityX = 448,
                                       .localityWidth = 80};
constexpr std::string_view kLocalGadgetSummed[] = {"Gross", "State1Tax", "Local1Tax", "Local1Dist"};
constexpr std::string_view kLocalGadgetReported[] = {"Gross"};
constexpr FormDescription kLocalGadget{.formType = 13,
                                       .className = "TqlLocalGadget",
                                       .recordNoun = "gadget",
                                       .returnTypeCode = "9",
                                       .boxes = kLocalGadgetBoxes,
                                       .roles = {.voided = "Void"},
                                       .frame = {.width = 560, .height = 200, .stateLines = &kLocalGadgetLines},
                                       .totals = {.summedAmounts = kLocalGadgetSummed,
                                                  .reported1096 = kLocalGadgetReported,
                                                  .withheld1096 = "Local1Tax"}};

// The same with a summed column the table does not have.
constexpr std::string_view kTotalsBrokenSummed[] = {"Nonemployee", "NoSuchColumn"};
constexpr FormDescription kTotalsBroken{.formType = 1,
                                        .className = "TqlBroken",
                                        .recordNoun = "gadget",
                                        .boxes = kTotalsGadgetBoxes,
                                        .totals = {.summedAmounts = kTotalsBrokenSummed}};

// Jane and John of the acceptance figures, and a void return, all marked
// for the 1096.
std::vector<ReturnValues> TotalsIssueReturns() {
    return {
        {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Street", "1 MAIN ST"},
         {"City", "SACRAMENTO"}, {"State", "CA"}, {"Zip", "95814"}, {"ZipExt", "1234"}, {"DeliveryPoint", "07"},
         {"Nonemployee", "5000.00"}, {"State1", "CA"}, {"State1Income", "5000.00"}, {"State1IncomeTax", "250.00"},
         {"Summary", "True"}},
        {{"TINType", "SSN"}, {"TIN", "512345679"}, {"Name1", "JOHN ROE"}, {"Street", "2 OAK ST"}, {"City", "DAVIS"},
         {"State", "CA"}, {"Zip", "95616"}, {"Nonemployee", "1234.50"}, {"Federal", "100.00"}, {"Summary", "True"}},
        {{"TINType", "SSN"}, {"TIN", "612345678"}, {"Name1", "VOIDED PAYEE"}, {"Nonemployee", "700.00"},
         {"Federal", "70.00"}, {"State1Income", "700.00"}, {"Void", "True"}, {"Summary", "True"}},
    };
}

// The amount an amount box shows ("$6,234.50", "6,234.50", "6234.5"), in
// ten-thousandths; -1 without an edit.
int64_t ShownAmount(QWidget* editor) {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (edit == nullptr) return -1;
    std::string text;
    for (const char c : platform::ui::FromQString(edit->text()))
        if (c != '$' && c != ',') text += c;
    return TenThousandthsOf(text);
}

// What the window showed while the screen print was up.
struct TotalsSeen {
    bool shown = false;
    // The amounts the two boxes show, read back in ten-thousandths.
    int64_t box1 = -1;
    int64_t box4 = -1;
    int64_t stateIncome = -1;
    int64_t stateTax = -1;
    platform::TDataSetState state = platform::dsInactive;
    bool readOnly = true;
    bool totalling = false;
    bool statusVisible = true;
    std::string recordLine;
    int records = -1;
};

class TotalsTest : public TaxChildTest {
protected:
    // The 1099-NEC window over the issue's returns, on John (the second).
    TTaxChild& OpenNecOnJohn() {
        Start();
        TTaxChild* form = Open(kFormNEC);
        if (form == nullptr) throw std::logic_error("no 1099-NEC window");
        InsertStoredReturns(kTotalsNecTable, kClient, TotalsIssueReturns());
        form->ReturnTable().Refresh();
        form->ReturnTable().First();
        form->ReturnTable().Next();
        EXPECT_EQ(form->GetDataSet().FieldByName("Name1").AsString(), "JOHN ROE");
        program_.PrintMethod = "L";
        program_.PrefLaserReportPrinter.clear();
        return *form;
    }

    // A made-up form's window over the client's 1099-NEC table, shown on
    // its own.
    std::unique_ptr<TTaxChild> MakeWindow(const FormDescription& description) {
        auto form = std::make_unique<TTaxChild>(TaxChildServices{Services(), *window_, *dm_, program_, {}, {}, {}}, description,
                                                kClient);
        form->show();
        QCoreApplication::processEvents();
        return form;
    }

    // The message and the question of a visible run, at `x`, `y`.
    void ExpectTotalsPrompts(const std::string& message, int x, int y, DialogResult screenPrint) {
        dialogs_.ExpectExactMessageBox(MessageDialog(DialogType::Information, message, DialogButtons::Ok, x, y),
                                       DialogResult::Ok);
        dialogs_.ExpectExactMessageBox(MessageDialog(DialogType::Confirmation, kScreenPrintQuestion,
                                                     DialogButtons::YesNo),
                                       screenPrint);
    }

    // Where the message must stand: 5 pixels right of the name box's top
    // left corner on the screen, or (-1, -1), a message box's own place,
    // when that is off the screen.
    static QPoint MessagePosition(const TTaxChild& form) {
        const auto* name = form.findChild<QWidget*>(QStringLiteral("bxName1"));
        if (name == nullptr) return {-1, -1};
        const QPoint at = name->mapToGlobal(QPoint(5, 0));
        if (at.x() <= 0 || at.y() <= 0 || at.x() >= 1024 - 100 || at.y() >= 768 - 100) return {-1, -1};
        return at;
    }

    // Answers the screen print after noting what the window shows.
    static void AnswerScreenPrint(TTaxChild& form, TotalsSeen& seen, const std::function<void()>& more = {}) {
        qytest::AnswerNextModal([&form, &seen, more](QWidget* modal) {
            auto* print = dynamic_cast<TPrintWindow*>(modal);
            ASSERT_NE(print, nullptr) << "the screen print was expected";
            seen.shown = true;
            seen.box1 = ShownAmount(form.EditorOf("Nonemployee"));
            seen.box4 = ShownAmount(form.EditorOf("Federal"));
            platform::TDataSet& returns = form.GetDataSet();
            seen.stateIncome = returns.FieldByName("State1Income").AsCurrency();
            seen.stateTax = returns.FieldByName("State1IncomeTax").AsCurrency();
            seen.state = returns.State();
            seen.readOnly = form.ReturnTable().GetReadOnly();
            seen.totalling = form.Busy().Totalling;
            if (auto* status = form.findChild<QWidget*>(QStringLiteral("RzDBStateStatus1")))
                seen.statusVisible = status->isVisible();
            else
                seen.statusVisible = false;
            if (auto* line = form.findChild<QLabel*>(QStringLiteral("lbRecNo")))
                seen.recordLine = platform::ui::FromQString(line->text());
            seen.records = StoredReturnCount(kTotalsNecTable);
            if (more) more();
            print->CancelButton().click();
        });
    }

    // The window is back on John in browse state, nothing added, the run's
    // flags and the meter gone.
    void ExpectBackOnJohn(TTaxChild& form) {
        EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
        EXPECT_EQ(form.GetDataSet().FieldByName("Name1").AsString(), "JOHN ROE");
        EXPECT_EQ(form.RecordCount(), 3);
        EXPECT_EQ(StoredReturnCount(kTotalsNecTable), 3);
        EXPECT_FALSE(form.Busy().Totalling);
        EXPECT_FALSE(form.Fields().TotalsForSummary);
        EXPECT_FALSE(window_->Meter().isVisible());
        if (auto* status = form.findChild<QWidget*>(QStringLiteral("RzDBStateStatus1"))) {
            EXPECT_FALSE(status->isHidden());
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
};

TEST_F(TotalsTest, TheTotalsButtonShowsTheSumsInTheBoxesAndComesBackToTheReturn) {
    TTaxChild& form = OpenNecOnJohn();
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked form" : "open form");
        // The form's lock makes the table read-only and the toolbar follow.
        form.ReturnTable().SetReadOnly(locked);
        form.UpdateToolbar();
        const std::vector<std::string> buttons = EnabledRecordButtons();
        ASSERT_TRUE(Button("sbTotals").isEnabled());

        const QPoint at = MessagePosition(form);
        ExpectTotalsPrompts(kTalliedTwo, at.x(), at.y(), DialogResult::Yes);
        TotalsSeen seen;
        AnswerScreenPrint(form, seen, [this, locked] {
            if (!locked) shell::testing::ExpectWindowLooksRight(*window_, "TaxChildTotals");
        });
        QTest::mouseClick(&Button("sbTotals"), Qt::LeftButton);

        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.box1, 62345000);
        EXPECT_EQ(seen.box4, 1000000);
        EXPECT_EQ(seen.stateIncome, 50000000);
        EXPECT_EQ(seen.stateTax, 2500000);
        EXPECT_EQ(seen.state, platform::dsInsert);
        EXPECT_FALSE(seen.readOnly);
        EXPECT_TRUE(seen.totalling);
        EXPECT_FALSE(seen.statusVisible);
        EXPECT_EQ(seen.recordLine, "Total Records = 2");
        EXPECT_EQ(seen.records, 3);

        ExpectBackOnJohn(form);
        EXPECT_EQ(form.ReturnTable().GetReadOnly(), locked);
        EXPECT_EQ(EnabledRecordButtons(), buttons);
        EXPECT_EQ(form.Fields().FormCount, 2);
        EXPECT_EQ(form.Fields().TotalReported.Scaled(), 62345000);
        EXPECT_EQ(form.Fields().TaxWithheld.Scaled(), 1000000);
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    }
}

TEST_F(TotalsTest, NoScreenPrintLeavesTheRecordLineAndPrintsNothing) {
    TTaxChild& form = OpenNecOnJohn();
    const QPoint at = MessagePosition(form);
    ExpectTotalsPrompts(kTalliedTwo, at.x(), at.y(), DialogResult::No);
    // A screen print that should not come is closed at once and noted.
    bool printed = false;
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&printed] {
        if (auto* print = dynamic_cast<TPrintWindow*>(QApplication::activeModalWidget())) {
            printed = true;
            print->CancelButton().click();
        }
    });
    guard.start(0);
    QTest::mouseClick(&Button("sbTotals"), Qt::LeftButton);
    guard.stop();
    EXPECT_FALSE(printed);
    ExpectBackOnJohn(form);
    if (auto* line = form.findChild<QLabel*>(QStringLiteral("lbRecNo"))) {
        EXPECT_NE(platform::ui::FromQString(line->text()), "Total Records = 2");
    }
    EXPECT_EQ(form.Fields().FormCount, 2);
}

TEST_F(TotalsTest, AnEmptyTableTalliesNothing) {
    Start();
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    program_.PrintMethod = "L";
    program_.PrefLaserReportPrinter.clear();
    const QPoint at = MessagePosition(*form);
    ExpectTotalsPrompts("Total forms tallied = 0\r\rHash of TIN: 0\r\rReview totals in each box before clicking OK.",
                        at.x(), at.y(), DialogResult::Yes);
    TotalsSeen seen;
    AnswerScreenPrint(*form, seen);
    form->TotalsCommand();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.box1, 0);
    EXPECT_EQ(seen.stateTax, 0);
    EXPECT_EQ(seen.recordLine, "Total Records = 0");
    EXPECT_EQ(form->RecordCount(), 0);
    EXPECT_EQ(form->GetDataSet().State(), platform::dsBrowse);
    EXPECT_EQ(form->Fields().FormCount, 0);
}

// Where the recipient's name does not fit the screen, the totals box goes
// where a message box goes by itself, over its owner: never to the
// screen's top-left corner, away from the window whose totals it reads.
TEST_F(TotalsTest, WhereTheNameDoesNotFitTheTotalsGoOverTheirWindow) {
    TTaxChild& form = OpenNecOnJohn();
    window_->move(2000, 1500);
    QCoreApplication::processEvents();
    ASSERT_EQ(MessagePosition(form), QPoint(-1, -1)) << "the name box is off the screen";
    ExpectTotalsPrompts(kTalliedTwo, -1, -1, DialogResult::No);
    form.TotalsCommand();
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
}

TEST_F(TotalsTest, TheSilentRunLeavesThe1096FiguresAndAsksNothing) {
    struct Case {
        const char* name;
        bool unmarkAll;
        int32_t count;
        int64_t reported;
        int64_t withheld;
    };
    const Case cases[] = {
        {"Jane and John marked for the 1096", false, 2, 62345000, 1000000},
        {"no return marked for the 1096", true, 0, 0, 0},
    };
    TTaxChild& form = OpenNecOnJohn();
    // A visible run first: the silent one replaces its figures.
    const QPoint at = MessagePosition(form);
    ExpectTotalsPrompts(kTalliedTwo, at.x(), at.y(), DialogResult::No);
    form.TotalsCommand();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.unmarkAll) {
            SetStoredFlag(kTotalsNecTable, "Summary", false);
            form.ReturnTable().Refresh();
        }
        const std::size_t promptsBefore = dialogs_.Prompts().size();
        form.Fields().TotalsForSummary = true;
        form.TotalsCommand();
        // Nothing is asked or shown: no message box (a beep or a wait
        // window from elsewhere in the program is not the run's).
        for (std::size_t i = promptsBefore; i < dialogs_.Prompts().size(); ++i) {
            const platform::ui::RecordedPrompt& prompt = dialogs_.Prompts()[i];
            EXPECT_NE(prompt.kind, platform::ui::RecordedPrompt::Kind::MessageBox) << prompt.Describe();
            EXPECT_NE(prompt.kind, platform::ui::RecordedPrompt::Kind::Password) << prompt.Describe();
            EXPECT_NE(prompt.kind, platform::ui::RecordedPrompt::Kind::Text) << prompt.Describe();
        }
        EXPECT_EQ(form.Fields().FormCount, c.count);
        EXPECT_EQ(form.Fields().TotalReported.Scaled(), c.reported);
        EXPECT_EQ(form.Fields().TaxWithheld.Scaled(), c.withheld);
        ExpectBackOnJohn(form);
    }
}

TEST_F(TotalsTest, MiscReportsItsTenBoxesAndWithholdsBoxFour) {
    Start();
    TTaxChild* form = Open(kFormMISC);
    ASSERT_NE(form, nullptr);
    // Each box a power of two cents, so that the sum shows which boxes it
    // holds.
    const char* boxes[] = {"Rents",          "Royalties",     "Other",        "Federal",
                           "Fishing",        "Medical",       "Nonemployee",  "Substitute",
                           "CropInsurance",  "AttorneyFees",  "FishPurchased", "Sec409A",
                           "ExcessGoldenParachute", "Nonqual", "State1Income", "State1IncomeTax",
                           "State2Income",   "State2IncomeTax"};
    ReturnValues values{{"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Summary", "True"}};
    int64_t cents = 1;
    for (const char* box : boxes) {
        values[box] = std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
        cents *= 2;
    }
    InsertStoredReturns(kTotalsMiscTable, kClient, {values, values});
    form->ReturnTable().Refresh();
    form->ReturnTable().First();
    form->Fields().TotalsForSummary = true;
    form->TotalsCommand();
    EXPECT_EQ(form->Fields().FormCount, 2);
    // Rents 1, Royalties 2, Other 4, Fishing 16, Medical 32, Substitute 128,
    // CropInsurance 256, AttorneyFees 512, FishPurchased 1024,
    // ExcessGoldenParachute 4096 cents, twice.
    EXPECT_EQ(form->Fields().TotalReported.Scaled(), 2 * (1 + 2 + 4 + 16 + 32 + 128 + 256 + 512 + 1024 + 4096) * 100);
    EXPECT_EQ(form->Fields().TaxWithheld.Scaled(), 2 * 8 * 100);
}

TEST_F(TotalsTest, AMadeUpFormWithTwoAmountBoxesTotalsWithNoCodeOfItsOwn) {
    OpenNecOnJohn();
    std::unique_ptr<TTaxChild> gadget = MakeWindow(kTotalsGadget);
    gadget->ReturnTable().First();
    // No name box: the message stands where a message box goes by itself,
    // over its owner.
    ExpectTotalsPrompts(kTalliedTwo, -1, -1, DialogResult::Yes);
    TotalsSeen seen;
    AnswerScreenPrint(*gadget, seen);
    gadget->TotalsCommand();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.box1, 62345000);
    EXPECT_EQ(seen.box4, 1000000);
    EXPECT_EQ(seen.state, platform::dsInsert);
    EXPECT_EQ(gadget->Fields().FormCount, 2);
    EXPECT_EQ(gadget->Fields().TotalReported.Scaled(), 62345000);
    EXPECT_EQ(gadget->Fields().TaxWithheld.Scaled(), 1000000);
    EXPECT_EQ(gadget->GetDataSet().State(), platform::dsBrowse);
    EXPECT_EQ(gadget->GetDataSet().FieldByName("Name1").AsString(), "JANE DOE");
    EXPECT_EQ(StoredReturnCount(kTotalsNecTable), 3);
}

TEST_F(TotalsTest, TheWalkLeavesTheWindowsTableAloneAndPostsItsEditFirst) {
    struct Case {
        const char* name;
        bool silent;
        // The window's table may move this often: none in a silent run; a
        // visible run opens it afresh for the totals record and again
        // after it, whatever the number of returns.
        int mostMoves;
    };
    const Case cases[] = {{"silent run", true, 0}, {"visible run", false, 8}};
    TTaxChild& form = OpenNecOnJohn();
    // Enough returns that a walk of the window's own table would show.
    std::vector<ReturnValues> more;
    for (int i = 0; i < 40; ++i)
        more.push_back({{"TINType", "SSN"}, {"TIN", std::to_string(700000000 + i)},
                        {"Name1", "PAYEE " + std::to_string(i)}, {"Nonemployee", "1.00"}, {"Summary", "True"}});
    InsertStoredReturns(kTotalsNecTable, kClient, more);
    form.ReturnTable().Refresh();
    platform::TDataSet& returns = form.GetDataSet();
    ASSERT_EQ(returns.FieldByName("Name1").AsString(), "JOHN ROE");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string street = std::string(c.silent ? "3" : "4") + " ELM ST";
        // An edit of the address, which does not warn about the TIN.
        form.Fields().QuietEdit = true;
        returns.Edit();
        returns.FieldByName("Street").SetAsString(street);
        if (!c.silent) {
            const QPoint at = MessagePosition(form);
            ExpectTotalsPrompts("Total forms tallied = 42\r\rHash of TIN: " +
                                    std::to_string(924691357 + 40 * 700000000LL + 39 * 40 / 2) +
                                    "\r\rReview totals in each box before clicking OK.",
                                at.x(), at.y(), DialogResult::No);
        }
        form.Fields().TotalsForSummary = c.silent;
        const TableMoves moves(returns);
        form.TotalsCommand();
        EXPECT_LE(moves.Count(), c.mostMoves) << "the walk reads a cursor of its own";
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        EXPECT_EQ(form.Fields().FormCount, 42);
        EXPECT_EQ(form.Fields().TotalReported.Scaled(), 62345000 + 40 * 10000);
        EXPECT_EQ(returns.State(), platform::dsBrowse);
        EXPECT_EQ(returns.FieldByName("Name1").AsString(), "JOHN ROE");
        EXPECT_EQ(returns.FieldByName("Street").AsString(), street);
        zod::TZODTable stored;
        stored.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        stored.SetTableName(kTotalsNecTable);
        stored.Open();
        ASSERT_TRUE(stored.Locate("TIN", platform::Variant::FromString("512345679"), {}));
        EXPECT_EQ(stored.FieldByName("Street").AsString(), street) << "the edit was posted";
    }
}

TEST_F(TotalsTest, AFailingWalkStillPutsTheWindowBackAndTheErrorGoesOn) {
    OpenNecOnJohn();
    std::unique_ptr<TTaxChild> broken = MakeWindow(kTotalsBroken);
    broken->ReturnTable().First();
    broken->ReturnTable().Next();
    EXPECT_THROW(broken->TotalsCommand(), platform::EDatabaseError);
    EXPECT_EQ(broken->GetDataSet().State(), platform::dsBrowse);
    EXPECT_EQ(broken->GetDataSet().FieldByName("Name1").AsString(), "JOHN ROE");
    EXPECT_FALSE(broken->GetDataSet().ControlsDisabled());
    EXPECT_FALSE(broken->Busy().Totalling);
    EXPECT_FALSE(window_->Meter().isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A made-up form with a date box and a local line opens with their boxes,
// posts what is typed into them and totals them, with no code of its own.
TEST_F(TotalsTest, AMadeUpFormWithADateBoxAndALocalLineOpensPostsAndTotals) {
    Start();
    ASSERT_NE(Open(13), nullptr);
    InsertStoredReturns("T009ACME", kClient,
                        {{{"Name1", "FIRST"}, {"Gross", "100.00"}, {"State1", "OH"}, {"Local1", "COLUMBUS"},
                          {"Local1Tax", "2.50"}, {"Local1Dist", "100.00"}, {"Summary", "True"}, {"Void", "False"}}});
    std::unique_ptr<TTaxChild> gadget = MakeWindow(kLocalGadget);
    for (const char* field : {"Name1", "Gross", "DateOfPayment", "State1", "State1Tax", "Local1", "Local1Tax",
                              "Local1Dist"})
        EXPECT_NE(gadget->EditorOf(field), nullptr) << field;

    platform::TDataSet& returns = gadget->GetDataSet();
    returns.Append();
    returns.FieldByName("Id").SetAsString(kClient);
    returns.FieldByName("Summary").SetAsBoolean(true);
    returns.FieldByName("Void").SetAsBoolean(false);
    returns.FieldByName("TINType").SetAsString("N/A");
    TypeIntoBox(*gadget, "Name1", "SECOND");
    TypeIntoBox(*gadget, "Gross", "200.00");
    TypeIntoBox(*gadget, "DateOfPayment", "03/15/2024");
    TypeIntoBox(*gadget, "Local1Tax", "1.25");
    TypeIntoBox(*gadget, "Local1Dist", "50.00");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    returns.Post();
    ASSERT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(returns.FieldByName("DateOfPayment").AsDateTime(), platform::EncodeDate(2024, 3, 15));
    EXPECT_EQ(returns.FieldByName("Local1Tax").AsCurrency(), 12500);

    gadget->Fields().TotalsForSummary = true;
    gadget->TotalsCommand();
    EXPECT_EQ(gadget->Fields().FormCount, 2);
    EXPECT_EQ(gadget->Fields().TotalReported.Scaled(), 3000000);
    EXPECT_EQ(gadget->Fields().TaxWithheld.Scaled(), 37500);
}

} // namespace
} // namespace formkit::testing
