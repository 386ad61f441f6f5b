// The W-2c Corrected State and Local Wage Report (see
// w2c_state_local_wage_report.h).
#include "forms/w2/w2c_state_local_wage_report.h"

#include "clients/reports/client_master_report_header.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "efile/w2c_corrections.h"
#include "engine/access/table.h"
#include "formkit/description/form_hooks.h"
#include "forms/w2/w2c_record_values.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "report/current_row.h"
#include "report/report_column.h"
#include "report/report_context.h"

#include <cstdio>
#include <optional>
#include <utility>

namespace forms::w2 {
namespace corrected_wages {
namespace {

using clients::ClientReportFont;

// Turns W-2c records into rows of previous and corrected state and local wages, stores them in a
// memory table and prints that table. CollectCorrectedWageRows reads the returns into plain
// structs, FillCorrectedWageTable posts them to a table laid out by DefineCorrectedWageTable, and
// TrptW2CStateWage prints the data set it is given. The table must therefore be defined and filled
// before printing. The steps are tied together by column names made of a P or C prefix and a
// common ending, so a renamed column has to change in the layout, the fill, the detail lines and
// the sums.
constexpr double kCwLineHeight = 11;
constexpr double kCwLineFont = 8;

struct CwColumn {
    double Left;
    double Width;
};
// Left edges and widths are in points. The gaps are 2 points, except for 6 between the state tax,
// which ends at 304, and the locality at 310, which sets the state and local groups apart. The
// last column ends at 464 + 76 = 540.
constexpr CwColumn kEmployee{0, 150};
constexpr CwColumn kState{152, 16};
constexpr CwColumn kStateWages{170, 70};
constexpr CwColumn kStateTax{242, 62};
constexpr CwColumn kLocal{310, 70};
constexpr CwColumn kLocalWages{382, 80};
constexpr CwColumn kLocalTax{464, 76};

// A missing field and a null one both read as empty. Trimming comes before the cut, so leading
// blanks don't use up the width: "  Lynn" at width 1 gives "L".
std::string CwText(const platform::TDataSet& data, const std::string& name, std::size_t width) {
    const platform::TField* field = data.FindField(name);
    std::string text = field != nullptr && !field->IsNull() ? platform::TrimStr(field->AsString()) : std::string();
    if (text.size() > width) text.resize(width);
    return text;
}

// The side `side` of state line `line` as the W-2c reports it
// (efile/w2c_corrections.h): a box that is no correction shows neither
// amount, and a line that is none shows neither state nor locality.
CorrectedWageSide CwSide(const platform::TDataSet& data, char side, char line) {
    // The values object keeps a reference to the row view, so the view has to be declared first
    // and stay alive until the last read below.
    const formkit::DataSetRecordView row(data);
    const W2cRecordValues w2c(row);
    // Column names are put together from the two characters: 'P' and '1' give PState1,
    // PState1Wages and PLocal1Tax.
    const std::string s(1, side);
    const std::string n(1, line);
    const auto text = [&](const std::string& column, std::size_t width) {
        return efile::W2cColumnReported(w2c, column) ? CwText(data, column, width) : std::string();
    };
    const auto amount = [&](const std::string& column) {
        // An amount that is not reported becomes 0, the same as a reported zero. The detail line
        // prints both as blank, and neither changes a grand total.
        const std::optional<platform::Currency> reported = efile::W2cReportedAmount(w2c, column);
        return reported ? reported->Scaled() : platform::TCurrency{0};
    };
    // The values fill CorrectedWageSide by position, so their order must follow its members:
    // state, its wages and tax, then locality, its wages and tax. The widths 2 and 10 match the
    // table's string fields.
    return {text(s + "State" + n, 2),          amount(s + "State" + n + "Wages"),
            amount(s + "State" + n + "Tax"),   text(s + "Local" + n, 10),
            amount(s + "Local" + n + "Wages"), amount(s + "Local" + n + "Tax")};
}

report::ReportElement CwLine(std::string name, const CwColumn& column, double top,
                             std::function<std::string(report::ReportContext&)> text,
                             report::TextAlign alignment = report::TextAlign::Left) {
    return clients::ClientReportText(std::move(name), column.Left, top, column.Width, kCwLineHeight - 1,
                                     std::move(text), ClientReportFont(kCwLineFont), alignment);
}

// Null and zero amounts print as blank, so an amount box without a correction looks empty and not
// like 0.00. The column name is moved into the callback because the callback runs long after this
// call has returned.
report::ReportElement CwAmountLine(std::string name, const CwColumn& column, double top, std::string columnName) {
    return CwLine(
        std::move(name), column, top,
        [columnName = std::move(columnName)](report::ReportContext& context) {
            const platform::TField* field = report::CurrentField(context, columnName);
            if (field == nullptr || field->IsNull() || field->AsCurrency() == 0) return std::string();
            std::string text = field->DisplayText();
            datamodel::BlankDollarSign(text);
            return text;
        },
        report::TextAlign::Right);
}

// The sum is an expression held as text, such as SUM(worktable.pstatewages), and is worked out
// when the report runs. Under the mask a total of -1234.5 shows as (1,234.50) and a zero total as
// 0.00, unlike the blank zero of a detail line.
report::ReportElement CwSum(std::string name, const CwColumn& column, double top, std::string_view columnName) {
    report::ReportElement element;
    element.Name = std::move(name);
    element.Kind = report::ElementKind::Aggregate;
    element.Text = "SUM(worktable." + std::string(columnName) + ")";
    element.Mask = std::string(TrptW2CStateWage::kSumMask);
    element.Left = column.Left;
    element.Top = top;
    element.Width = column.Width;
    element.Height = kCwLineHeight - 1;
    element.Font = ClientReportFont(kCwLineFont, true);
    element.Alignment = report::TextAlign::Right;
    return element;
}

} // namespace
} // namespace corrected_wages

// Walks the whole data set and leaves its cursor at the end; a caller that needs the earlier
// position must restore it. A W-2c gives no row, one or two, and two rows from the same W-2c carry
// the same employee fields.
std::vector<CorrectedWageRow> CollectCorrectedWageRows(platform::TDataSet& returns) {
    using namespace corrected_wages;
    std::vector<CorrectedWageRow> rows;
    for (returns.First(); !returns.Eof(); returns.Next()) {
        // A missing or null Void column counts as not VOID, so the W-2c is kept.
        const platform::TField* isVoid = returns.FindField("Void");
        if (isVoid != nullptr && !isVoid->IsNull() && isVoid->AsBoolean()) continue;
        for (const char line : {'1', '2'}) {
            CorrectedWageSide previous = CwSide(returns, 'P', line);
            CorrectedWageSide corrected = CwSide(returns, 'C', line);
            // The states alone decide: one filled side is enough, while a line with just a
            // locality or amounts gives no row. CwSide has already emptied a state that is not
            // reported, so such a state does not count either.
            if (previous.State.empty() && corrected.State.empty()) continue;
            // The widths 16, 15, 1 and 9 repeat the string sizes in DefineCorrectedWageTable;
            // change them together.
            rows.push_back({CwText(returns, "LastName", 16), CwText(returns, "FirstName", 15),
                            CwText(returns, "MiddleInitial", 1), CwText(returns, "SSN", 9), std::move(previous),
                            std::move(corrected)});
        }
    }
    return rows;
}

void DefineCorrectedWageTable(zod::TZODTable& memory) {
    platform::TFieldDefs& fields = memory.FieldDefs();
    // Clearing first lets the layout be defined again on the same table object without doubling
    // its fields; the indexes below are treated likewise.
    fields.Clear();
    fields.Add("Counter", platform::ftAutoInc, 0);
    fields.Add("LastName", platform::ftString, 16);
    fields.Add("FirstName", platform::ftString, 15);
    fields.Add("MiddleInitial", platform::ftString, 1);
    fields.Add("TIN", platform::ftString, 9);
    for (const char* side : {"P", "C"}) {
        const std::string s(side);
        fields.Add(s + "State", platform::ftString, 2);
        fields.Add(s + "StateWages", platform::ftCurrency, 0);
        fields.Add(s + "StateTax", platform::ftCurrency, 0);
        fields.Add(s + "Local", platform::ftString, 10);
        fields.Add(s + "LocalWages", platform::ftCurrency, 0);
        fields.Add(s + "LocalTax", platform::ftCurrency, 0);
    }
    platform::TIndexDefs& indexes = memory.IndexDefs();
    indexes.Clear();
    // The counter gives the table its unique key. The employee index cannot be unique, since both
    // state lines of one W-2c share the same name and TIN.
    indexes.Add("IX_COUNTER", "Counter", platform::ixPrimary | platform::ixUnique);
    indexes.Add(std::string(kCorrectedWageIndex), std::string(kCorrectedWageIndexFields),
                platform::ixCaseInsensitive);
}

// Appends to whatever the table already holds, so filling it twice would double the rows and the
// totals. Counter is not set here, as it is an auto-increment field.
void FillCorrectedWageTable(zod::TZODTable& memory, const std::vector<CorrectedWageRow>& rows) {
    for (const CorrectedWageRow& row : rows) {
        memory.Append();
        memory.FieldByName("LastName").SetAsString(row.LastName);
        memory.FieldByName("FirstName").SetAsString(row.FirstName);
        memory.FieldByName("MiddleInitial").SetAsString(row.MiddleInitial);
        memory.FieldByName("TIN").SetAsString(row.TIN);
        // The sides are paired with their prefixes by pointer, so one loop body writes both
        // without copying them.
        for (const auto& [prefix, side] : {std::pair{"P", &row.Previous}, std::pair{"C", &row.Corrected}}) {
            const std::string s(prefix);
            memory.FieldByName(s + "State").SetAsString(side->State);
            memory.FieldByName(s + "StateWages").SetAsCurrency(side->StateWages);
            memory.FieldByName(s + "StateTax").SetAsCurrency(side->StateTax);
            memory.FieldByName(s + "Local").SetAsString(side->Local);
            memory.FieldByName(s + "LocalWages").SetAsCurrency(side->LocalWages);
            memory.FieldByName(s + "LocalTax").SetAsCurrency(side->LocalTax);
        }
        memory.Post();
    }
}

std::string CorrectedWageTableName(uint32_t number) {
    char digits[16];
    // The remainder keeps the number to eight digits, and skipping the first leaves seven:
    // 12345678 gives "2345678WC" and 42 gives "0000042WC". Numbers that differ by a multiple of
    // 10,000,000 get the same name.
    std::snprintf(digits, sizeof digits, "%08u", number % 100000000u);
    return std::string(digits + 1) + "WC";
}

// Keeps references to the client table, the program values and the rows, so all three must outlive
// the report. The callbacks stored in the definition capture this object, which is why it must
// stay in place while they are in use.
TrptW2CStateWage::TrptW2CStateWage(zod::TZODTable& clients, const datamodel::ProgramValues& program,
                                   platform::TDataSet& rows)
    : clients_(clients), program_(program), rows_(rows) {
    using namespace corrected_wages;
    definition_.Page = clients::ClientReportPage();
    definition_.PrintIfEmpty = false;
    // The client is read when a report starts, ahead of the page header whose callbacks use its
    // year, name and taxpayer ID. A later run thus picks up the client current at that time.
    definition_.BeforeReport = [this](report::ReportContext&) {
        client_ = formkit::ReadFormReportClient(clients_, program_);
    };
    definition_.Bands.push_back(formkit::FormReportPageHeader(
        46, formkit::FormReportHeaderNames{"QRDBText2"},
        [this] { return std::string(kTitle) + " (" + client_.TaxYear + ")"; }, [this] { return client_.Name; },
        [this] { return "Taxpayer ID " + client_.TaxpayerId; }, {}, nullptr));

    report::ReportBand columns = report::MakeBand("ColumnHeaderBand1", report::BandKind::ColumnHeader, 28);
    report::ReportFont bold = ClientReportFont(kCwLineFont, true);
    // The caption spans the state and local columns, from 152 to 540, and leaves the employee
    // column free. It sits at 1, above the underlined column labels at 14.
    columns.Elements.push_back(clients::ClientReportLabel(
        "lbAbove",
        "- - - - - - - - - - - - - - Previously Reported / Corrected Information - - - - - - - - - - - - -",
        kState.Left, 1, 540 - kState.Left, 11, bold));
    report::ReportFont underlined = bold;
    underlined.Underline = true;
    // The helper adds to the band through a reference, so every label has to be made before the
    // band is moved into the definition.
    const auto label = [&columns, &underlined](std::string name, std::string_view text, const CwColumn& column,
                                               report::TextAlign alignment = report::TextAlign::Left) {
        columns.Elements.push_back(
            clients::ClientReportLabel(std::move(name), text, column.Left, 14, column.Width, 11, underlined, alignment));
    };
    label("lbEmployee", "Employee (Last, First Initial)", kEmployee);
    label("lbState", "ST", kState);
    label("lbStateWages", "State Wages", kStateWages, report::TextAlign::Right);
    label("lbStateTax", "State Tax", kStateTax, report::TextAlign::Right);
    label("lbLocality", "Locality", kLocal);
    label("lbLocalWages", "Local Wages", kLocalWages, report::TextAlign::Right);
    label("lbLocalTax", "Local Tax", kLocalTax, report::TextAlign::Right);
    definition_.Bands.push_back(std::move(columns));

    // The height is 2 * 11 + 3 = 25 points. The lower line starts at 11.5 and is 10 high, so it
    // ends at 21.5, inside the band.
    report::ReportBand detail = report::MakeBand("DetailBand1", report::BandKind::Detail, 2 * kCwLineHeight + 3);
    // Returns a callback that owns its column name; the strings built in the loop below are gone
    // by the time a row prints.
    const auto text = [](std::string column) {
        return [column = std::move(column)](report::ReportContext& c) {
            return platform::TrimStr(report::ReportFieldText(c, column));
        };
    };
    detail.Elements.push_back(CwLine("Employee", kEmployee, 0.5, [](report::ReportContext& c) {
        return platform::TrimStr(report::ReportFieldText(c, "LastName")) + ", " +
               platform::TrimStr(report::ReportFieldText(c, "FirstName")) + " " +
               platform::TrimStr(report::ReportFieldText(c, "MiddleInitial"));
    }));
    detail.Elements.push_back(CwLine("Ssn", kEmployee, kCwLineHeight + 0.5, [](report::ReportContext& c) {
        return datamodel::FormatTIN("SSN", report::ReportFieldText(c, "TIN"));
    }));
    // The previous values print at 0.5 and the corrected ones 11 points lower, in the same
    // columns, so each pair can be compared vertically. The prefix names both the element and the
    // table column it reads.
    for (const auto& [prefix, top] : {std::pair{"P", 0.5}, std::pair{"C", kCwLineHeight + 0.5}}) {
        const std::string s(prefix);
        detail.Elements.push_back(CwLine(s + "State", kState, top, text(s + "State")));
        detail.Elements.push_back(CwAmountLine(s + "StateWages", kStateWages, top, s + "StateWages"));
        detail.Elements.push_back(CwAmountLine(s + "StateTax", kStateTax, top, s + "StateTax"));
        detail.Elements.push_back(CwLine(s + "Local", kLocal, top, text(s + "Local")));
        detail.Elements.push_back(CwAmountLine(s + "LocalWages", kLocalWages, top, s + "LocalWages"));
        detail.Elements.push_back(CwAmountLine(s + "LocalTax", kLocalTax, top, s + "LocalTax"));
    }
    definition_.Bands.push_back(std::move(detail));

    report::ReportBand summary = report::MakeBand("SummaryBand1", report::BandKind::Summary, 2 * kCwLineHeight + 12);
    summary.Elements.push_back(clients::ClientReportRule("SummaryRule", 1));
    summary.Elements.push_back(clients::ClientReportLabel("lbGrandTotals", kGrandTotals, 0, 5, 120,
                                                          kCwLineHeight - 1, bold));
    // The totals repeat the detail's order, previous at 5 and corrected at 16, under the same
    // columns. The lower line ends at 26, within the band's 34 points.
    for (const auto& [prefix, top] : {std::pair{"p", 5.0}, std::pair{"c", 5.0 + kCwLineHeight}}) {
        const std::string s(prefix);
        summary.Elements.push_back(CwSum(s + "SumStateWages", kStateWages, top, s + "statewages"));
        summary.Elements.push_back(CwSum(s + "SumStateTax", kStateTax, top, s + "statetax"));
        summary.Elements.push_back(CwSum(s + "SumLocalWages", kLocalWages, top, s + "localwages"));
        summary.Elements.push_back(CwSum(s + "SumLocalTax", kLocalTax, top, s + "localtax"));
    }
    definition_.Bands.push_back(std::move(summary));
}

// Hands out a copy with the title set and leaves the stored definition as it was. The copied
// callbacks still point to this object, so it must outlive the copy.
report::ReportDefinition TrptW2CStateWage::Definition() const {
    report::ReportDefinition definition = definition_;
    definition.Title = std::string(kTitle);
    return definition;
}

// The caller owns the printer, but the printer is given a pointer to the rows and callbacks into
// this report, so both must stay alive until printing is done.
std::unique_ptr<report::ReportPrinter> TrptW2CStateWage::MakePrinter(report::ReportPrinter::Clock clock) const {
    return std::make_unique<report::ReportPrinter>(Definition(), &rows_, std::move(clock));
}

} // namespace forms::w2
