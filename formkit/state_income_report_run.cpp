// The form window's State Income / Withholding command (see
// state_income_report_run.h).
#include "formkit/state_income_report_run.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "formkit/state_income_report.h"
#include "formkit/tax_child.h"
#include "formkit/tax_child_services.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "shell/main_window.h"

#include <exception>
#include <random>
#include <vector>

namespace formkit {
namespace state_income_run {
namespace {

constexpr uint32_t kMemoryTableNumbers = 100000000;

bool running = false;

class RunningMark {
public:
    RunningMark() { running = true; }
    ~RunningMark() { running = false; }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;
};

uint32_t RandomTableNumber() {
    std::random_device device;
    std::uniform_int_distribution<uint32_t> numbers(0, kMemoryTableNumbers - 1);
    return numbers(device);
}

struct Line {
    std::string State;
    std::string Recipient;
    std::string Account;
    std::string TINType;
    std::string TIN;
    platform::TCurrency Income = 0;
    platform::TCurrency Tax = 0;
};

std::string TextOf(const platform::TDataSet& data, std::string_view name) {
    const platform::TField* field = data.FindField(name);
    return field != nullptr && !field->IsNull() ? field->AsString() : std::string();
}

platform::TCurrency AmountOf(const platform::TDataSet& data, std::string_view name) {
    const platform::TField* field = name.empty() ? nullptr : data.FindField(name);
    return field != nullptr && !field->IsNull() ? field->AsCurrency() : 0;
}

// The lines of the returns of the window's table, read through a cursor
// of their own so that the window stays on its return.
std::vector<Line> CollectLines(const zod::TZODTable& returns, const StateIncomeCommand& command) {
    zod::TZODTable cursor;
    cursor.SetDatabaseName(returns.GetDatabaseName());
    cursor.SetTableName(returns.GetTableName());
    cursor.Open();
    std::vector<Line> lines;
    for (cursor.First(); !cursor.Eof(); cursor.Next()) {
        const platform::TField* isVoid = cursor.FindField("Void");
        if (isVoid != nullptr && !isVoid->IsNull() && isVoid->AsBoolean()) continue;
        for (const StateLineColumns& columns : command.Columns) {
            const std::string state = platform::TrimStr(TextOf(cursor, columns.State));
            const platform::TCurrency tax = AmountOf(cursor, columns.Tax);
            if (state.empty() && tax == 0) continue;
            lines.push_back(Line{state, TextOf(cursor, "Name1"), TextOf(cursor, "Account"), TextOf(cursor, "TINType"),
                                 TextOf(cursor, "TIN"), AmountOf(cursor, columns.Income), tax});
        }
    }
    cursor.Close();
    return lines;
}

// The work table pointed at the memory table while the report runs, and
// everything put back afterwards, also when a step fails.
class ReportTables {
public:
    ReportTables(datamodel::TQLDM& dataModule, std::string name)
        : work_(dataModule.WorkTable()), workName_(work_.GetTableName()), workIndex_(work_.GetIndexName()) {
        memory_.SetInMemory(true);
        memory_.SetTableName(std::move(name));
    }
    ~ReportTables() {
        try {
            if (pointed_) {
                work_.Close();
                work_.SetTableName(workName_);
                work_.SetIndexName(workIndex_);
            }
        } catch (...) {
            // The report has run or failed already; nothing to tell.
        }
        try {
            memory_.Close();
            if (created_) memory_.DeleteTable();
        } catch (...) {
        }
    }
    ReportTables(const ReportTables&) = delete;
    ReportTables& operator=(const ReportTables&) = delete;

    const std::string& Name() const { return memory_.GetTableName(); }

    void Create() {
        memory_.FieldDefs().Clear();
        memory_.FieldDefs().Add("Counter", platform::ftAutoInc, 0);
        memory_.FieldDefs().Add("State", platform::ftString, 2);
        memory_.FieldDefs().Add("Recipient", platform::ftString, 40);
        memory_.FieldDefs().Add("Account", platform::ftString, 20);
        memory_.FieldDefs().Add("TINType", platform::ftString, 3);
        memory_.FieldDefs().Add("TIN", platform::ftString, 9);
        memory_.FieldDefs().Add("StateInc", platform::ftCurrency, 0);
        memory_.FieldDefs().Add("StateTax", platform::ftCurrency, 0);
        memory_.IndexDefs().Clear();
        memory_.IndexDefs().Add("IX_COUNTER", "Counter", platform::ixPrimary | platform::ixUnique);
        memory_.IndexDefs().Add(std::string(TrptStateIncome::kIndexName), std::string(TrptStateIncome::kIndexFields),
                                {});
        memory_.CreateTable();
        created_ = true;
    }

    void Fill(const std::vector<Line>& lines) {
        memory_.Open();
        for (const Line& line : lines) {
            memory_.Append();
            memory_.FieldByName("State").SetAsString(line.State);
            memory_.FieldByName("Recipient").SetAsString(line.Recipient);
            memory_.FieldByName("Account").SetAsString(line.Account);
            memory_.FieldByName("TINType").SetAsString(line.TINType);
            memory_.FieldByName("TIN").SetAsString(line.TIN);
            memory_.FieldByName("StateInc").SetAsCurrency(line.Income);
            memory_.FieldByName("StateTax").SetAsCurrency(line.Tax);
            memory_.Post();
        }
        memory_.Close();
    }

    zod::TZODTable& PointWorkTable() {
        pointed_ = true;
        work_.Close();
        work_.SetTableName(memory_.GetTableName());
        work_.SetIndexName(std::string(TrptStateIncome::kIndexName));
        work_.Open();
        return work_;
    }

private:
    zod::TZODTable& work_;
    const std::string workName_;
    const std::string workIndex_;
    zod::TZODTable memory_;
    bool created_ = false;
    bool pointed_ = false;
};

} // namespace
} // namespace state_income_run

std::string StateIncomeMemoryTableName(uint32_t number) {
    return datamodel::PadLeftZeros(8, std::to_string(number % state_income_run::kMemoryTableNumbers)) + "I";
}

bool StateIncomeRunning() { return state_income_run::running; }

bool RunStateIncome(TTaxChild& form, const StateIncomeCommand& command) {
    namespace run = state_income_run;
    // 1. One run at a time.
    if (run::running) return false;
    const run::RunningMark mark;
    const TaxChildServices& services = form.Services();
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    // 2. Preview or print.
    const std::optional<bool> preview =
        command.AskReportChoice ? command.AskReportChoice(TrptStateIncome::kCaption) : std::optional<bool>(true);
    if (!preview) return false;
    // 3. Details.
    platform::ui::MessageBoxRequest question = platform::ui::MessageDialog(
        platform::ui::DialogType::Confirmation, std::string(kSuppressDetailsQuestion),
        platform::ui::DialogButtons::YesNoCancel);
    question.Icon = platform::ui::DialogIcon::Question;
    question.DefaultButton = 2;
    const platform::ui::DialogResult answer = dialogs.ShowMessageBox(question);
    if (answer == platform::ui::DialogResult::Cancel || answer == platform::ui::DialogResult::None) return false;
    // 4-5. The lines.
    const std::vector<run::Line> lines = run::CollectLines(form.ReturnTable(), command);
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
    const uint32_t number = command.MemoryTableNumber ? command.MemoryTableNumber() : run::RandomTableNumber();
    run::ReportTables tables(services.DataModule, StateIncomeMemoryTableName(number));
    try {
        tables.Create();
    } catch (const platform::EAbort&) {
        throw;
    } catch (const std::exception& error) {
        datamodel::ErrorAbort(dialogs, std::string(kStateIncomeMemoryTableError) + tables.Name() + "\r\n\r\n" +
                                           error.what());
    }
    tables.Fill(lines);
    zod::TZODTable& work = tables.PointWorkTable();
    // 6. The report.
    TrptStateIncome reportForm(services.DataModule, services.Program, work);
    reportForm.SetTitle(form.FormName() + " " + std::string(TrptStateIncome::kCaption));
    reportForm.SetSuppressDetails(answer == platform::ui::DialogResult::Yes);
    const std::unique_ptr<report::ReportPrinter> printer = reportForm.MakePrinter();
    if (command.Run) command.Run(*printer, *preview);
    return true;
}

} // namespace formkit
