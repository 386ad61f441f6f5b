// Verify in the shared form window: after the question, the 1099-NEC
// window walks its returns under the progress window "Verifying"; with
// nothing to report the progress window waits in its finished state for
// OK and the warning log stays closed, else the log shows the client's and
// the returns' lines in order with the summary of missing TINs. No is the
// end; a second run starts from an empty log; the window is back on the
// return it was on. A made-up form with two amount boxes is verified with
// no code of its own (and without the CFSP check, having no CFSP box).
#include "tests/formkit/tax_child_fixture.h"

#include "formkit/description/form_description.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/long_operation.h"
#include "shell/progress_window.h"
#include "shell/warning_log_window.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/table_moves.h"
#include "tests/support/qt_modal_answer.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr const char* kVerifyNecTable = "T0NEACME";

// A made-up form over the 1099-NEC table: two amount boxes, nothing else.
constexpr Box kVerifyWindowGadgetBoxes[] = {
    {.caption = "1 Gadget income", .field = "Nonemployee", .kind = BoxKind::Amount, .at = {0, 1, 8, 240}},
    {.caption = "2 Gadget tax", .field = "Federal", .kind = BoxKind::Amount, .at = {1, 1, 8, 240}},
};
constexpr std::string_view kVerifyWindowGadgetSummed[] = {"Nonemployee", "Federal"};
constexpr FormDescription kVerifyWindowGadget{.formType = 1,
                                        .className = "TqlGadget",
                                        .recordNoun = "gadget",
                                        .boxes = kVerifyWindowGadgetBoxes,
                                        // The table's VOID column.
                                        .roles = {.voided = "Void"},
                                        .totals = {.summedAmounts = kVerifyWindowGadgetSummed}};

ReturnValues VerifyPayee(std::string tin, std::string name, std::vector<std::pair<std::string, std::string>> more = {}) {
    ReturnValues values{{"TINType", "SSN"}, {"TIN", std::move(tin)}, {"Name1", std::move(name)},
                        {"Street", "1 MAIN ST"}, {"City", "SACRAMENTO"}, {"State", "CA"},
                        {"Zip", "95814"}, {"CFSP", "CA"}, {"Nonemployee", "5000.00"}};
    for (auto& [field, value] : more) values[field] = std::move(value);
    return values;
}

class VerifyTest : public TaxChildTest {
protected:
    // The 1099-NEC window over `returns`, on the second, with the client of
    // the acceptance figures (CFSP on).
    TTaxChild& OpenNec(const std::vector<ReturnValues>& returns) {
        Start();
        TTaxChild* form = Open(kFormNEC);
        if (form == nullptr) throw std::logic_error("no 1099-NEC window");
        SetClient({{"TIN", "271234567"}, {"Name1", "ACME TOOLS INC"}, {"Street1", "100 MARKET ST"},
                   {"City", "SACRAMENTO"}, {"State", "CA"}, {"Zip", "95814"}, {"CFSP", "True"}});
        InsertStoredReturns(kVerifyNecTable, kClient, returns);
        form->ReturnTable().Refresh();
        form->ReturnTable().First();
        form->ReturnTable().Next();
        return *form;
    }

    void SetClient(const std::vector<std::pair<std::string, std::string>>& values) {
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        for (const auto& [name, text] : values) {
            platform::TField& field = client.FieldByName(name);
            if (field.DataType() == platform::ftBoolean)
                field.SetAsBoolean(text == "True");
            else
                field.SetAsString(text);
        }
        client.Post();
    }

    void ExpectVerifyQuestion(DialogResult answer) {
        dialogs_.ExpectMessageBox("You are requesting to verify file\r\n\r\n1099-NEC - ACME\r\n\r\nOkay to proceed?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, answer);
    }
};

// The long-operation window of the walk, when it shows.
QDialog* ShownLongOperation() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(platform::ui::LongOperation::kObjectName.data()) &&
            widget->isVisible())
            return dynamic_cast<QDialog*>(widget);
    }
    return nullptr;
}

// What the long-operation window showed while the walk ran, seen each time
// the walk lets the message loop run, and how often the window's own table
// moved while Verify ran (it reads a cursor of its own: never).
class WalkWatch {
public:
    explicit WalkWatch(TTaxChild& form) : moves_(form.GetDataSet()) {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QDialog* progress = ShownLongOperation();
            if (progress == nullptr) return;
            ++steps;
            caption = platform::ui::FromQString(progress->windowTitle());
            if (auto* text = progress->findChild<QLabel*>(QStringLiteral("Text")))
                description = platform::ui::FromQString(text->text());
            if (auto* bar = progress->findChild<QProgressBar*>(QStringLiteral("Bar"))) total = bar->maximum();
            if (cancel) {
                if (auto* button = progress->findChild<QPushButton*>(QStringLiteral("bCancel"))) button->click();
            }
        });
        poll_.start(0);
    }

    // Whether the watch presses Cancel as soon as the window shows.
    bool cancel = false;

    int WindowMoves() const noexcept { return moves_.Count(); }

    int steps = 0;
    std::string caption;
    std::string description;
    int32_t total = -1;

private:
    TableMoves moves_;
    QTimer poll_;
};

TEST_F(VerifyTest, NothingToReportEndsInTheFinishedProgressWindow) {
    TTaxChild& form = OpenNec({VerifyPayee("412345678", "JANE DOE"), VerifyPayee("512345679", "JOHN ROE"),
                               VerifyPayee("", "VOIDED PAYEE", {{"Void", "True"}, {"Nonemployee", "-1.00"}})});
    window_->StartMessageTimer();
    WalkWatch walk(form);
    ExpectVerifyQuestion(DialogResult::Yes);
    bool finished = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* progress = dynamic_cast<shell::TqlProgress*>(modal);
        ASSERT_NE(progress, nullptr) << "the finished progress window was expected";
        finished = true;
        EXPECT_EQ(form.VerifyProgress(), progress);
        EXPECT_EQ(progress->BlinkText(), "Verifying (Complete)");
        // The count read, and that nothing was found.
        EXPECT_EQ(platform::ui::FromQString(progress->Description()->text()),
                  "Total Records = 3 - No problems found");
        EXPECT_EQ(progress->PartsComplete(), 3);
        EXPECT_TRUE(progress->bOK()->isVisible());
        EXPECT_EQ(form.ErrorLog().WarningCount(), 0);
        EXPECT_FALSE(form.ErrorLog().isVisible());
        EXPECT_TRUE(window_->TimerRunning());
        progress->bOK()->click();
    });
    form.VerifyCommand();

    EXPECT_TRUE(finished);
    EXPECT_EQ(walk.WindowMoves(), 0) << "the window's own table is not walked";
    EXPECT_GE(walk.steps, 1);
    EXPECT_EQ(walk.caption, "Verifying");
    EXPECT_EQ(walk.description, "Total Records = 3");
    EXPECT_EQ(walk.total, 3);
    EXPECT_EQ(form.VerifyProgress(), nullptr);
    EXPECT_FALSE(form.ErrorLog().isVisible());
    EXPECT_EQ(form.GetDataSet().FieldByName("Name1").AsString(), "JOHN ROE");
    EXPECT_FALSE(form.GetDataSet().ControlsDisabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(VerifyTest, FindingsGoToTheLogInOrderWithTheShareOfMissingTins) {
    // Jane is fine; John's stored TIN is short and he has no CFSP code; the
    // fourth has no TIN and two negative boxes; the void one is not looked
    // at; Mary is fine: 1 missing TIN among 4 returns.
    TTaxChild& form =
        OpenNec({VerifyPayee("412345678", "JANE DOE"), VerifyPayee("12345", "JOHN ROE", {{"CFSP", ""}}),
                 VerifyPayee("", "VOIDED PAYEE", {{"Void", "True"}, {"Name1", ""}}),
                 VerifyPayee("", "NO TIN", {{"Nonemployee", "-5.00"}, {"Federal", "-1.00"}, {"State1Income", "0"}}),
                 VerifyPayee("712345678", "MARY POE")});
    SetClient({{"Zip", ""}});
    form.ErrorLog().AddWarning("a line of an earlier run");
    const std::vector<std::string> expected = {
        "Zip Code for client \"ACME\" not specified",
        "ID # 2: Taxpayer ID (TIN) \"12345\" is not valid",
        "ID # 2: A Combined Federal State Code (CFSP) may be required",
        "ID # 4: Taxpayer ID (TIN) not specified",
        "ID # 4: Field \"Nonemployee\" must not be negative",
        "ID # 4: Field \"Federal\" must not be negative",
        "",
        "Too many TINS are missing!",
        "Percentage of TINS missing = 25.00%",
    };
    // Twice: the second run starts from an empty log.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ExpectVerifyQuestion(DialogResult::Yes);
        form.VerifyCommand();
        std::vector<std::string> shown = expected;
        shown.insert(shown.end(), {"", "End of " + form.ErrorLog().Caption()});
        EXPECT_EQ(form.ErrorLog().Lines(), shown);
        EXPECT_TRUE(form.ErrorLog().isVisible());
        EXPECT_EQ(form.ErrorLog().StatusText(), " TOTAL WARNINGS: 9");
        EXPECT_EQ(form.VerifyProgress(), nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(form.GetDataSet().FieldByName("Name1").AsString(), "JOHN ROE");
        EXPECT_FALSE(form.GetDataSet().ControlsDisabled());
    }
}

// Cancel in the walk's window stops Verify: no finished window, no log
// (not even the lines found before), the window where it was.
TEST_F(VerifyTest, CancelStopsTheWalkAndSaysNothingMore) {
    TTaxChild& form = OpenNec({VerifyPayee("", "NO TIN"), VerifyPayee("12345", "JOHN ROE"),
                               VerifyPayee("", "NO TIN EITHER")});
    window_->StartMessageTimer();
    WalkWatch walk(form);
    walk.cancel = true;
    ExpectVerifyQuestion(DialogResult::Yes);
    form.VerifyCommand();
    EXPECT_GE(walk.steps, 1);
    EXPECT_EQ(ShownLongOperation(), nullptr);
    EXPECT_EQ(form.ErrorLog().WarningCount(), 0);
    EXPECT_FALSE(form.ErrorLog().isVisible());
    EXPECT_EQ(form.VerifyProgress(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(window_->TimerRunning());
    EXPECT_EQ(walk.WindowMoves(), 0);
    EXPECT_EQ(form.GetDataSet().FieldByName("Name1").AsString(), "JOHN ROE");
    EXPECT_FALSE(form.GetDataSet().ControlsDisabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(VerifyTest, NoToTheQuestionEndsWithAnEmptyClosedLog) {
    TTaxChild& form = OpenNec({VerifyPayee("", "NO TIN")});
    form.ErrorLog().AddWarning("a line of an earlier run");
    form.ErrorLog().show();
    ExpectVerifyQuestion(DialogResult::No);
    form.VerifyCommand();
    EXPECT_EQ(form.ErrorLog().WarningCount(), 0);
    EXPECT_FALSE(form.ErrorLog().isVisible());
    EXPECT_EQ(form.VerifyProgress(), nullptr);
    EXPECT_FALSE(form.GetDataSet().ControlsDisabled());
}

TEST_F(VerifyTest, AMadeUpFormWithTwoAmountBoxesIsVerifiedWithNoCodeOfItsOwn) {
    OpenNec({VerifyPayee("412345678", "JANE DOE", {{"CFSP", ""}, {"Federal", "-1.00"}}), VerifyPayee("", "NO TIN")});
    TTaxChild gadget(TaxChildServices{Services(), *window_, *dm_, program_, {}, {}, {}}, kVerifyWindowGadget, kClient);
    gadget.show();
    QCoreApplication::processEvents();
    gadget.ReturnTable().Last();
    ExpectVerifyQuestion(DialogResult::Yes);
    gadget.VerifyCommand();
    // No CFSP box: no CFSP line although the client files through CFSP.
    EXPECT_EQ(gadget.ErrorLog().Lines(),
              (std::vector<std::string>{"ID # 1: Field \"Federal\" must not be negative",
                                        "ID # 2: Taxpayer ID (TIN) not specified", "", "Too many TINS are missing!",
                                        "Percentage of TINS missing = 50.00%", "", "End of " + gadget.ErrorLog().Caption()}));
    EXPECT_EQ(gadget.GetDataSet().FieldByName("Name1").AsString(), "NO TIN");
}

} // namespace
} // namespace formkit::testing
