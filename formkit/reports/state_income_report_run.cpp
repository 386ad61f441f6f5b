// The form window's State Income / Withholding command (see
// state_income_report_run.h).
#include "formkit/reports/state_income_report_run.h"

#include "clients/reports/report_memory_table.h"
#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "formkit/window/form_host.h"
#include "formkit/reports/state_income_report.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_services.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"

#include <vector>

namespace formkit {
namespace state_income_run {
namespace {

// The name a run goes under in the main window's runs.
constexpr std::string_view kRunName = "State Income";

// One state line of one return, held in memory between reading the returns and filling the
// report's table. This lets the command find out that there is nothing to report before it makes a
// table.
struct Line {
    std::string State;
    std::string Recipient;
    std::string Account;
    std::string TINType;
    std::string TIN;
    platform::TCurrency Income = 0;
    platform::TCurrency Tax = 0;
};

// An empty column name, a column the table lacks and a null value all give an empty string. Forms
// without a certain column can therefore go through the same code as the others.
std::string TextOf(const platform::TDataSet& data, std::string_view name) {
    const platform::TField* field = name.empty() ? nullptr : data.FindField(name);
    return field != nullptr && !field->IsNull() ? field->AsString() : std::string();
}

// The counterpart of TextOf for amounts: an unnamed column, an absent one and a null all count as
// 0.
platform::TCurrency AmountOf(const platform::TDataSet& data, std::string_view name) {
    const platform::TField* field = name.empty() ? nullptr : data.FindField(name);
    return field != nullptr && !field->IsNull() ? field->AsCurrency() : 0;
}

// The lines of the returns of the window's table, read through a cursor
// of their own so that the window stays on its return.
// The lines are the form's state lines (state, income, tax withheld); a
// form without a VOID column lists every return, one without an account
// column leaves the account blank.
std::vector<Line> CollectLines(const zod::TZODTable& returns, const FormDescription& form) {
    zod::TZODTable cursor;
    cursor.SetDatabaseName(returns.GetDatabaseName());
    cursor.SetTableName(returns.GetTableName());
    cursor.Open();
    std::vector<Line> lines;
    for (cursor.First(); !cursor.Eof(); cursor.Next()) {
        // A null void flag counts as not void, so such a return is listed.
        const platform::TField* isVoid = form.roles.voided.empty() ? nullptr : cursor.FindField(form.roles.voided);
        if (isVoid != nullptr && !isVoid->IsNull() && isVoid->AsBoolean()) continue;
        for (const StateLineColumns& columns : StateLineColumnsOf(form)) {
            const std::string state = platform::TrimStr(TextOf(cursor, columns.state));
            const platform::TCurrency tax = AmountOf(cursor, columns.withheld);
            // A line is left out when it has neither a state nor tax withheld. "CA" with zero
            // amounts stays, and so does a blank state with 25.00 withheld; the income plays no
            // part in the test.
            if (state.empty() && tax == 0) continue;
            // A return gives one line for each of its state column sets that passes the test, each
            // repeating the name, account and TIN. The values follow the order of Line's fields;
            // the first five are all strings, so the compiler would not notice two of them
            // swapped.
            lines.push_back(Line{state, TextOf(cursor, "Name1"), TextOf(cursor, form.roles.account),
                                 TextOf(cursor, "TINType"), TextOf(cursor, "TIN"), AmountOf(cursor, columns.income),
                                 tax});
        }
    }
    cursor.Close();
    return lines;
}

// The report's lines: its table defined, made and filled.
void FillReportTable(clients::ReportMemoryTable& tables, platform::ui::Dialogs& dialogs,
                     const std::vector<Line>& lines) {
    // The definitions have to be complete before Create makes the table from them, and the table
    // has to be open before rows are appended. TrptStateIncome finds its columns by these names
    // and IX_STATE is built on three of them, so a renamed column has to change in all these
    // places.
    zod::TZODTable& memory = tables.Memory();
    memory.FieldDefs().Clear();
    memory.FieldDefs().Add("Counter", platform::ftAutoInc, 0);
    memory.FieldDefs().Add("State", platform::ftString, 2);
    memory.FieldDefs().Add("Recipient", platform::ftString, 40);
    memory.FieldDefs().Add("Account", platform::ftString, 20);
    memory.FieldDefs().Add("TINType", platform::ftString, 3);
    memory.FieldDefs().Add("TIN", platform::ftString, 9);
    memory.FieldDefs().Add("StateInc", platform::ftCurrency, 0);
    memory.FieldDefs().Add("StateTax", platform::ftCurrency, 0);
    memory.IndexDefs().Clear();
    // The loop below does not set Counter; as an auto-increment column it gives each row its own
    // primary key. IX_STATE is not unique, so two lines with the same state, recipient and account
    // both stay in the report.
    memory.IndexDefs().Add("IX_COUNTER", "Counter", platform::ixPrimary | platform::ixUnique);
    memory.IndexDefs().Add(std::string(TrptStateIncome::kIndexName), std::string(TrptStateIncome::kIndexFields), {});
    tables.Create(dialogs, kStateIncomeMemoryTableError);
    memory.Open();
    for (const Line& line : lines) {
        memory.Append();
        memory.FieldByName("State").SetAsString(line.State);
        memory.FieldByName("Recipient").SetAsString(line.Recipient);
        memory.FieldByName("Account").SetAsString(line.Account);
        memory.FieldByName("TINType").SetAsString(line.TINType);
        memory.FieldByName("TIN").SetAsString(line.TIN);
        memory.FieldByName("StateInc").SetAsCurrency(line.Income);
        memory.FieldByName("StateTax").SetAsCurrency(line.Tax);
        memory.Post();
    }
    // The report reads the rows through the work table that PointWorkTable returns, not through
    // this table object, so it is closed once filled.
    memory.Close();
}

} // namespace
} // namespace state_income_run

std::string StateIncomeMemoryTableName(uint32_t number) { return clients::ReportMemoryTableName(number, 'I'); }

// The run is looked up by name in the main window's runs, not in the form, so a report started
// from another form of the same main window counts too.
bool StateIncomeRunning(const TTaxChild& form) {
    return form.Services().MainWindow.Runs().IsRunning(state_income_run::kRunName);
}

// The locals depend on each other in the order they are declared: the printer uses reportForm,
// reportForm reads the work table, and that stands on the memory table held by tables. Leaving the
// function destroys them in reverse, and the mark goes last. Keep this order when adding steps.
bool RunStateIncome(TTaxChild& form, const StateIncomeCommand& command) {
    namespace run = state_income_run;
    // 1. One run at a time.
    if (StateIncomeRunning(form)) return false;
    const TaxChildServices& services = form.Services();
    // Set before the first question, so the command already counts as running while its dialogs
    // are open. Every way out, early return or exception, ends the mark with the scope.
    const datamodel::RunningRuns::Mark mark(services.MainWindow.Runs(), std::string(run::kRunName));
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    // 2. Preview or print.
    const std::optional<bool> preview =
        command.AskReportChoice ? command.AskReportChoice(TrptStateIncome::kCaption) : std::optional<bool>(true);
    // Tests for a missing answer, not for false: false means print and goes on. Without an
    // AskReportChoice function the report is previewed.
    if (!preview) return false;
    // 3. Details.
    platform::ui::MessageBoxRequest question = platform::ui::MessageDialog(
        platform::ui::DialogType::Confirmation, std::string(kSuppressDetailsQuestion),
        platform::ui::DialogButtons::YesNoCancel);
    question.Icon = platform::ui::DialogIcon::Question;
    question.DefaultButton = 2;
    const platform::ui::DialogResult answer = dialogs.ShowMessageBox(question);
    // Closing the box without an answer counts as a cancel. Yes and No both continue and are told
    // apart only when the report is set up.
    if (answer == platform::ui::DialogResult::Cancel || answer == platform::ui::DialogResult::None) return false;
    // 4-5. The lines.
    const std::vector<run::Line> lines = run::CollectLines(form.ReturnTable(), form.Description());
    // Checked before a table number is drawn, so a run without lines creates no memory table.
    if (lines.empty()) {
        platform::ui::MessageBoxRequest notice;
        notice.Text = std::string(kNothingToReport);
        notice.Caption = std::string(TrptStateIncome::kCaption);
        notice.Buttons = platform::ui::DialogButtons::Ok;
        notice.Icon = platform::ui::DialogIcon::Information;
        notice.Type = platform::ui::DialogType::Information;
        dialogs.ShowMessageBox(notice);
        return false;
    }
    const uint32_t number = command.MemoryTableNumber ? command.MemoryTableNumber() : clients::RandomReportTableNumber();
    clients::ReportMemoryTable tables(services.DataModule, StateIncomeMemoryTableName(number));
    run::FillReportTable(tables, dialogs, lines);
    zod::TZODTable& work = tables.PointWorkTable(TrptStateIncome::kIndexName);
    // 6. The report.
    TrptStateIncome reportForm(services.DataModule, services.Program, work, form.Description());
    // Title and detail setting come before MakePrinter, which copies the title and the bands. With
    // a form name of "1099-R" the title is "1099-R State Income / Withholding Report".
    reportForm.SetTitle(form.FormName() + " " + std::string(TrptStateIncome::kCaption));
    reportForm.SetSuppressDetails(answer == platform::ui::DialogResult::Yes);
    const std::unique_ptr<report::ReportPrinter> printer = reportForm.MakePrinter();
    // Run has to return only when the report is finished, because the printer, the report object
    // and the table are all destroyed right after it. Without a Run function nothing is shown, yet
    // the answer is still true.
    if (command.Run) command.Run(*printer, *preview);
    return true;
}

} // namespace formkit
