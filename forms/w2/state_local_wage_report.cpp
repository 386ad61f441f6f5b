// The W-2 State and Local Wage Report (see state_local_wage_report.h).
#include "forms/w2/state_local_wage_report.h"

#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "report/report_column.h"
#include "report/report_context.h"

#include <array>
#include <string>
#include <utility>

namespace forms::w2 {
namespace wage_report {
namespace {

// The columns the rows are read from, found once per walk.
struct WageFields {
    const platform::TField* isVoid;
    const platform::TField* lastName;
    const platform::TField* firstName;
    const platform::TField* middleInitial;
    const platform::TField* tin;
    struct Line {
        const platform::TField* state;
        const platform::TField* wages;
        const platform::TField* tax;
        const platform::TField* localType;
        const platform::TField* local;
        const platform::TField* localWages;
        const platform::TField* localTax;
    };
    std::array<Line, 2> lines;
};

WageFields FindWageFields(const platform::TDataSet& returns) {
    WageFields fields{returns.FindField("Void"),          returns.FindField("LastName"),
                      returns.FindField("FirstName"),     returns.FindField("MiddleInitial"),
                      returns.FindField("TIN"),           {}};
    for (std::size_t at = 0; at < fields.lines.size(); ++at) {
        const std::string n = std::to_string(at + 1);
        fields.lines[at] = {returns.FindField("State" + n),         returns.FindField("State" + n + "Wages"),
                            returns.FindField("State" + n + "Tax"), returns.FindField("Local" + n + "Type"),
                            returns.FindField("Local" + n),         returns.FindField("Local" + n + "Wages"),
                            returns.FindField("Local" + n + "Tax")};
    }
    return fields;
}

std::string WageFieldText(const platform::TField* field) {
    return field != nullptr && !field->IsNull() ? field->AsString() : std::string();
}

platform::TCurrency WageFieldAmount(const platform::TField* field) {
    return field != nullptr && !field->IsNull() ? field->AsCurrency() : 0;
}

} // namespace
} // namespace wage_report

std::vector<WageReportRow> CollectWageRows(platform::TDataSet& returns) {
    using namespace wage_report;
    const WageFields fields = FindWageFields(returns);
    std::vector<WageReportRow> rows;
    for (returns.First(); !returns.Eof(); returns.Next()) {
        if (fields.isVoid != nullptr && !fields.isVoid->IsNull() && fields.isVoid->AsBoolean()) continue;
        for (const WageFields::Line& line : fields.lines) {
            std::string state = platform::TrimStr(WageFieldText(line.state));
            if (state.empty()) continue;
            rows.push_back(WageReportRow{std::move(state), WageFieldText(fields.lastName),
                                         WageFieldText(fields.firstName), WageFieldText(fields.middleInitial),
                                         WageFieldText(fields.tin), WageFieldAmount(line.wages),
                                         WageFieldAmount(line.tax),
                                         WageFieldText(line.localType) + ":" + WageFieldText(line.local),
                                         WageFieldAmount(line.localWages), WageFieldAmount(line.localTax)});
        }
    }
    return rows;
}

void DefineWageReportTable(zod::TZODTable& memory) {
    platform::TFieldDefs& fields = memory.FieldDefs();
    fields.Clear();
    fields.Add("Counter", platform::ftAutoInc, 0);
    fields.Add("State", platform::ftString, 2);
    fields.Add("LastName", platform::ftString, 18);
    fields.Add("FirstName", platform::ftString, 15);
    fields.Add("MiddleInitial", platform::ftString, 1);
    fields.Add("TIN", platform::ftString, 9);
    fields.Add("StateWages", platform::ftCurrency, 0);
    fields.Add("StateTax", platform::ftCurrency, 0);
    fields.Add("Local", platform::ftString, 9);
    fields.Add("LocalWages", platform::ftCurrency, 0);
    fields.Add("LocalTax", platform::ftCurrency, 0);
    platform::TIndexDefs& indexes = memory.IndexDefs();
    indexes.Clear();
    indexes.Add("IX_COUNTER", "Counter", platform::ixPrimary | platform::ixUnique);
    indexes.Add(std::string(kWageIndex), std::string(kWageIndexFields), platform::ixCaseInsensitive);
}

void FillWageReportTable(zod::TZODTable& memory, const std::vector<WageReportRow>& rows) {
    platform::TField& state = memory.FieldByName("State");
    platform::TField& lastName = memory.FieldByName("LastName");
    platform::TField& firstName = memory.FieldByName("FirstName");
    platform::TField& middleInitial = memory.FieldByName("MiddleInitial");
    platform::TField& tin = memory.FieldByName("TIN");
    platform::TField& stateWages = memory.FieldByName("StateWages");
    platform::TField& stateTax = memory.FieldByName("StateTax");
    platform::TField& local = memory.FieldByName("Local");
    platform::TField& localWages = memory.FieldByName("LocalWages");
    platform::TField& localTax = memory.FieldByName("LocalTax");
    for (const WageReportRow& row : rows) {
        memory.Append();
        state.SetAsString(row.State);
        lastName.SetAsString(row.LastName);
        firstName.SetAsString(row.FirstName);
        middleInitial.SetAsString(row.MiddleInitial);
        tin.SetAsString(row.TIN);
        stateWages.SetAsCurrency(row.StateWages);
        stateTax.SetAsCurrency(row.StateTax);
        local.SetAsString(row.Local);
        localWages.SetAsCurrency(row.LocalWages);
        localTax.SetAsCurrency(row.LocalTax);
        memory.Post();
    }
}

namespace wage_report {
namespace {

using Column = formkit::StateLocalColumn;
constexpr Column kStateColumn{0, 16};
constexpr Column kSsnColumn{18, 62};
constexpr Column kLastColumn{82, 80};
constexpr Column kFirstColumn{164, 62};
constexpr Column kMiddleColumn{228, 10};
constexpr Column kLocalColumn{240, 62};
constexpr Column kStateWagesColumn{304, 58};
constexpr Column kStateTaxColumn{364, 54};
constexpr Column kLocalWagesColumn{420, 60};
constexpr Column kLocalTaxColumn{482, 58};

formkit::StateLocalReportLayout WageLayout() {
    formkit::StateLocalReportLayout layout;
    layout.Title = TrptW2StateWage::kTitle;
    layout.ColumnHeaderHeight = 16;
    const auto heading = [&layout](std::string name, std::string_view text, const Column& column,
                                   report::TextAlign alignment = report::TextAlign::Left) {
        layout.Headings.push_back(
            formkit::StateLocalHeading(std::move(name), text, column.Left, 2, column.Width, true, alignment));
    };
    heading("lbState", "ST", kStateColumn);
    heading("lbSsn", "      SSN      ", kSsnColumn);
    heading("lbLastName", "Last Name", kLastColumn);
    heading("lbFirstName", "First Name", kFirstColumn);
    heading("lbMiddle", "M", kMiddleColumn);
    heading("lbLocality", "\xB9 Locality", kLocalColumn);
    heading("lbStateWages", "State Wages", kStateWagesColumn, report::TextAlign::Right);
    heading("lbStateTax", "State Tax", kStateTaxColumn, report::TextAlign::Right);
    heading("lbLocalWages", "Local Wages", kLocalWagesColumn, report::TextAlign::Right);
    heading("lbLocalTax", "Local Tax", kLocalTaxColumn, report::TextAlign::Right);
    layout.Detail = {
        formkit::StateLocalField("State", kStateColumn, "State"),
        formkit::StateLocalText("TIN", kSsnColumn,
                                [](report::ReportContext& context) {
                                    return datamodel::TruncateTIN("SSN", report::ReportFieldText(context, "TIN"));
                                }),
        formkit::StateLocalField("LastName", kLastColumn, "LastName"),
        formkit::StateLocalField("FirstName", kFirstColumn, "FirstName"),
        formkit::StateLocalField("MiddleInitial", kMiddleColumn, "MiddleInitial"),
        formkit::StateLocalField("Local", kLocalColumn, "Local"),
        formkit::StateLocalAmount("StateWages", kStateWagesColumn, "StateWages"),
        formkit::StateLocalAmount("StateTax", kStateTaxColumn, "StateTax"),
        formkit::StateLocalAmount("LocalWages", kLocalWagesColumn, "LocalWages"),
        formkit::StateLocalAmount("LocalTax", kLocalTaxColumn, "LocalTax"),
    };
    layout.CountRight = kLocalColumn.Left + kLocalColumn.Width;
    layout.StateTotalsWidth = kLocalColumn.Left + kLocalColumn.Width;
    layout.StateAmount = {kStateWagesColumn, "statewages"};
    layout.StateTax = {kStateTaxColumn, "statetax"};
    layout.LocalAmount = {kLocalWagesColumn, "localwages"};
    layout.LocalTax = {kLocalTaxColumn, "localtax"};
    // A W-2 locality reads its code letter, ":" and its name.
    layout.EmptyLocality = ":";
    layout.Singular = " EMPLOYEE";
    layout.Plural = " EMPLOYEES";
    layout.Footnote = TrptW2StateWage::kFootnote;
    return layout;
}

} // namespace
} // namespace wage_report

std::string TrptW2StateWage::LocalityFooter(std::string_view count, std::string_view state,
                                            std::string_view locality) {
    static const formkit::StateLocalReportLayout layout = wage_report::WageLayout();
    return formkit::StateLocalFooterText(count, state, locality, layout);
}

TrptW2StateWage::TrptW2StateWage(zod::TZODTable& clients, const datamodel::ProgramValues& program,
                                 platform::TDataSet& rows)
    : report_(clients, program, rows, wage_report::WageLayout()) {}

} // namespace forms::w2
