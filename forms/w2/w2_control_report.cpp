// The W-2 control report's layout and sums (see w2_control_report.h).
#include "forms/w2/w2_control_report.h"

#include "clients/reports/client_master_report_header.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "report/report_context.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace forms::w2 {
namespace w2_control {
namespace {

using clients::ClientReportFont;
using formkit::ControlReport;

constexpr double kInch = ControlReport::kInch;
constexpr double kHeaderHeight = 0.79 * kInch;
constexpr double kSeparatorHeight = 0.10 * kInch;
constexpr double kColumnHeaderHeight = 30;

// The name and address column; the five amount columns by their right
// edges; the box 12 code and amount.
constexpr double kNameWidth = 2.30 * kInch;
constexpr std::array<double, 5> kAmountRight = {3.20 * kInch, 4.05 * kInch, 4.85 * kInch, 5.65 * kInch,
                                                6.40 * kInch};
constexpr double kAmountWidth = 0.80 * kInch;
constexpr double kCodeLeft = 6.48 * kInch;
constexpr double kCodeWidth = 0.30 * kInch;
constexpr double kBox12Right = 7.50 * kInch;
constexpr double kBox12Width = 0.72 * kInch;
// Row 3 and 4's box 14 lines; row 5's e-mail; row 6's SSN, control number,
// employee ID and FICA note.
constexpr double kBox14Left = 2.40 * kInch;
constexpr double kBox14Right = 4.10 * kInch;
constexpr double kBox14Width = 1.65 * kInch;
constexpr double kCtrlLeft = 1.15 * kInch;
constexpr double kEidLeft = 2.50 * kInch;
constexpr double kFicaLeft = 4.40 * kInch;

// The two rows of the amount columns' header, by column.
constexpr std::array<std::string_view, 5> kFirstHeaders = {"Wages", "SS Wages", "SS Tax", "SS Tips", "NQ Plans"};
constexpr std::array<std::string_view, 5> kSecondHeaders = {"Federal WH", "MD Wages", "MD Tax", "All Tips",
                                                            "Dep Care"};
constexpr std::array<std::string_view, 5> kFirstAmounts = {"Wages", "SSWages", "SSTax", "SSTips", ""};
constexpr std::array<std::string_view, 5> kSecondAmounts = {"Federal", "MDWages", "MDTax", "AllTips", "DepCare"};

// The box 12 codes the summary lists, in order.
constexpr std::string_view kBox12Codes[] = {"A",  "B",  "C",  "D",  "E",  "F",  "G",  "H",  "J",  "K",
                                            "L",  "M",  "N",  "P",  "Q",  "R",  "S",  "T",  "V",  "W",
                                            "Y",  "Z",  "AA", "BB", "DD", "EE", "FF", "GG", "HH", "II"};
constexpr std::string_view kDoubleCodes[] = {"AA", "BB", "DD", "EE", "FF", "GG", "HH", "II"};

// The columns each W-2 is read from before its rows print.
enum ReadColumn : std::size_t {
    kFirstName, kMiddleInitial, kLastName, kSuffix, kStreet, kStreet2, kForeign, kForeignState,
    kForeignPostalCode, kCountryCode, kCity, kState, kZip, kZipExt, kCode1, kCode2, kCode3, kCode4,
    kAmount1, kAmount2, kAmount3, kAmount4, kReadColumns
};
constexpr std::string_view kReadColumnNames[kReadColumns] = {
    "FirstName", "MiddleInitial", "LastName", "Suffix", "Street", "Street2", "Foreign", "ForeignState",
    "ForeignPostalCode", "CountryCode", "City", "State", "Zip", "ZipExt", "B12Code1", "B12Code2", "B12Code3",
    "B12Code4", "B12Amt1", "B12Amt2", "B12Amt3", "B12Amt4"};

std::string Joined(std::initializer_list<std::string> parts) {
    std::string text;
    for (const std::string& part : parts) {
        const std::string trimmed = platform::TrimStr(part);
        if (trimmed.empty()) continue;
        if (!text.empty()) text += ' ';
        text += trimmed;
    }
    return text;
}

} // namespace
} // namespace w2_control

TrptW2::TrptW2(const formkit::ControlReportSources& sources)
    : ControlReport(sources, std::string(kTitle),
                    {"Wages", "Federal", "SSWages", "SSTax", "MDWages", "MDTax", "SSTips", "AllTips", "DepCare",
                     "Nonqual", "NonqualNot457"},
                    w2_control::kHeaderHeight),
      returns_(sources.Returns) {
    using namespace w2_control;
    const report::ReportFont text = ClientReportFont(9);
    const report::ReportFont bold = ClientReportFont(9, true);
    for (const std::string_view column : kReadColumnNames) read_.push_back(Bind(column));

    // The sort line names the W-2 table's own indexes.
    for (report::ReportElement& element : definition_.Bands[0].Elements)
        if (element.Name == "lbSubTitle")
            element.BeforePrint = [this](report::ReportContext&, report::ElementPrint& print) {
                print.Text = SubtitleOf(returns_.GetIndexName());
            };
    report::ReportBand& columns = ColumnHeaderBand();
    columns.Height = kColumnHeaderHeight;
    columns.Elements.push_back(At(HeaderLabel("lbNameAddress", "Employee Name/Dept & Address", 0, kNameWidth), 15));
    for (std::size_t column = 0; column < kAmountRight.size(); ++column) {
        report::ReportElement first = HeaderLabel("lbHeader1_" + std::to_string(column), kFirstHeaders[column],
                                                  kAmountRight[column] - kAmountWidth, kAmountWidth);
        first.Font.Underline = false;
        first.Alignment = report::TextAlign::Right;
        columns.Elements.push_back(At(std::move(first), 1));
        report::ReportElement second = HeaderLabel("lbHeader2_" + std::to_string(column), kSecondHeaders[column],
                                                   kAmountRight[column] - kAmountWidth, kAmountWidth);
        second.Alignment = report::TextAlign::Right;
        columns.Elements.push_back(At(std::move(second), 15));
    }
    report::ReportElement box12 = HeaderLabel("lbBox12", "---- Box 12 ----", kCodeLeft, kBox12Right - kCodeLeft);
    box12.Font.Underline = false;
    columns.Elements.push_back(At(std::move(box12), 1));
    columns.Elements.push_back(At(HeaderLabel("lbCode", "Code", kCodeLeft, kCodeWidth), 15));
    report::ReportElement amount = HeaderLabel("lbAmount", "Amount", kBox12Right - kBox12Width, kBox12Width);
    amount.Alignment = report::TextAlign::Right;
    columns.Elements.push_back(At(std::move(amount), 15));

    std::array<report::ReportBand, 6> rows;
    StartRows(rows);
    rows[0].BeforePrint = [this, common = std::move(rows[0].BeforePrint)](report::ReportContext& context) {
        const bool print = !common || common(context);
        ReadW2(context);
        return print;
    };
    const auto height = [&rows](std::size_t row) { return rows[row].Height; };
    for (std::size_t line = 0; line < lines_.size(); ++line)
        rows[line].Elements.push_back(RowText(
            "AddressLine" + std::to_string(line + 1), 0, kNameWidth, height(line),
            [this, line](report::ReportContext&) { return lines_[line]; }, text));

    // Lines 1 and 2: the amounts; box 11 is the sum of both plans.
    for (std::size_t column = 0; column < kAmountRight.size(); ++column) {
        const double left = kAmountRight[column];
        if (!kFirstAmounts[column].empty())
            rows[0].Elements.push_back(BoundAmountElement(std::string(kFirstAmounts[column]), kFirstAmounts[column],
                                                          left, kAmountWidth, height(0)));
        rows[1].Elements.push_back(BoundAmountElement(std::string(kSecondAmounts[column]), kSecondAmounts[column], left,
                                                      kAmountWidth, height(1)));
    }
    rows[0].Elements.push_back(RowText(
        "NQPlans", kAmountRight[4] - kAmountWidth, kAmountWidth, height(0),
        [this, nonqual = Bind("Nonqual"), not457 = Bind("NonqualNot457")](report::ReportContext& c) {
            const platform::TField* first = Bound(c, nonqual);
            const platform::TField* second = Bound(c, not457);
            if ((first == nullptr || first->IsNull()) && (second == nullptr || second->IsNull())) return std::string();
            return RowAmountText(MoneyText(BoundAmount(c, nonqual) + BoundAmount(c, not457)));
        },
        text, report::TextAlign::Right, true));
    // Lines 1 to 4: box 12's codes and amounts (an amount of 0 prints
    // nothing).
    for (std::size_t slot = 0; slot < 4; ++slot) {
        const std::string code = "B12Code" + std::to_string(slot + 1);
        const std::string amount = "B12Amt" + std::to_string(slot + 1);
        rows[slot].Elements.push_back(RowText(
            code, kCodeLeft, kCodeWidth, height(slot),
            [this, bound = Bind(code)](report::ReportContext& c) { return BoundText(c, bound); },
            text, report::TextAlign::Left, true));
        rows[slot].Elements.push_back(RowText(
            amount, kBox12Right - kBox12Width, kBox12Width, height(slot),
            [this, bound = Bind(amount)](report::ReportContext& c) {
                const int64_t value = BoundAmount(c, bound);
                return value == 0 ? std::string() : RowAmountText(MoneyText(value));
            },
            text, report::TextAlign::Right, true));
    }
    // Lines 3 and 4: the box 14 lines.
    for (std::size_t line = 0; line < 4; ++line) {
        const std::string column = "B14Line" + std::to_string(line + 1);
        rows[2 + line % 2].Elements.push_back(RowText(
            column, line < 2 ? kBox14Left : kBox14Right, kBox14Width, height(2 + line % 2),
            [this, bound = Bind(column)](report::ReportContext& c) { return BoundText(c, bound); }, text));
    }
    // Line 5: the indicators and the e-mail.
    rows[4].Elements.push_back(RowText(
        "Indicators", 0, kNameWidth, height(4),
        [this, statutory = Bind("StatutoryEmployee"), retirement = Bind("RetirementPlan"),
         thirdParty = Bind("ThirdPartySickPay")](report::ReportContext& c) {
            return IndicatorText(PrintingVoid(), BoundFlag(c, statutory), BoundFlag(c, retirement),
                                 BoundFlag(c, thirdParty));
        },
        bold));
    rows[4].Elements.push_back(RowText(
        "Email", kBox14Left, kBox12Right - kBox14Left, height(4),
        [this, email = Bind("Email")](report::ReportContext& c) { return BoundText(c, email); }, text));
    // Line 6: SSN, control number, employee ID, FICA.
    rows[5].Elements.push_back(RowText(
        "TaxpayerId", 0, kCtrlLeft, height(5), [this](report::ReportContext& c) { return SsnText(c); }, bold));
    rows[5].Elements.push_back(RowText(
        "ControlNumber", kCtrlLeft, kEidLeft - kCtrlLeft, height(5),
        [this, control = Bind("Control")](report::ReportContext& c) {
            const std::string value = BoundText(c, control);
            return platform::TrimStr(value).empty() ? std::string() : "CTRL # " + value;
        },
        bold));
    rows[5].Elements.push_back(RowText(
        "EmployeeID", kEidLeft, kFicaLeft - kEidLeft, height(5),
        [this, employee = Bind("EmployeeId")](report::ReportContext& c) {
            const std::string value = BoundText(c, employee);
            return platform::TrimStr(value).empty() ? std::string() : "EID: " + value;
        },
        bold));
    rows[5].Elements.push_back(RowText(
        "lbNSF", kFicaLeft, 2.0 * kInch, height(5),
        [this, nsf = Bind("NSF")](report::ReportContext& c) {
            return BoundFlag(c, nsf) ? std::string(kNotSubjectToFica) : std::string();
        },
        bold));
    FinishRows(rows, kSeparatorHeight);

    // The summary: counts and totals, then box 12 by code.
    const double row = kRowHeight;
    const double first = kSummaryTop;
    const double second = first + row;
    report::ReportBand summary = report::MakeBand("SummaryBand1", report::BandKind::Summary, 0);
    summary.Elements.push_back(At(RowLabel("lbTotalEmployees", kTotalEmployees, 0, 1.3 * kInch, row, text), first));
    summary.Elements.push_back(At(RowText(
                                      "TotalEmployees", 1.3 * kInch, 0.9 * kInch, row,
                                      [this](report::ReportContext&) { return std::to_string(RecordCount()); }, text),
                                  first));
    summary.Elements.push_back(At(RowLabel("lbHashOfSsn", kHashOfSsn, 0, 1.3 * kInch, row, text), second));
    summary.Elements.push_back(At(RowText(
                                      "HashOfSsn", 1.3 * kInch, 1.0 * kInch, row,
                                      [this](report::ReportContext&) { return std::to_string(TinHash()); }, text),
                                  second));
    for (std::size_t column = 0; column < kAmountRight.size(); ++column) {
        std::vector<std::string> firstColumns{std::string(kFirstAmounts[column])};
        if (column == 4) firstColumns = {"Nonqual", "NonqualNot457"};
        summary.Elements.push_back(At(TotalAmount("Total1_" + std::to_string(column), std::move(firstColumns),
                                                  kAmountRight[column], kAmountWidth, row, text),
                                      first));
        summary.Elements.push_back(At(TotalAmount("Total2_" + std::to_string(column),
                                                  {std::string(kSecondAmounts[column])}, kAmountRight[column],
                                                  kAmountWidth, row, text),
                                      second));
    }
    for (report::ReportElement& element : summary.Elements)
        if (element.Name.starts_with("Total") && element.Name != "TotalEmployees") {
            element.BeforePrint = [fill = std::move(element.BeforePrint)](report::ReportContext& c,
                                                                            report::ElementPrint& print) {
                fill(c, print);
                datamodel::BlankDollarSign(print.Text);
            };
        }
    const double box12Top = second + 1.5 * row;
    summary.Elements.push_back(At(RowLabel("lbBox12Totals", "Box 12 Totals", 0, 1.5 * kInch, row, bold), box12Top));
    constexpr std::size_t kPerColumn = 6;
    constexpr double kBox12ColumnWidth = 1.5 * kInch;
    for (std::size_t at = 0; at < std::size(kBox12Codes); ++at) {
        const std::string code(kBox12Codes[at]);
        const double left = static_cast<double>(at / kPerColumn) * kBox12ColumnWidth;
        const double top = box12Top + row * static_cast<double>(1 + at % kPerColumn);
        summary.Elements.push_back(At(RowText(
                                          "lbBox12_" + code, left, 0.4 * kInch, row,
                                          [this, code](report::ReportContext&) {
                                              return Box12Total(code) == 0 ? std::string() : code + ")";
                                          },
                                          text),
                                      top));
        summary.Elements.push_back(At(RowText(
                                          "Box12_" + code, left + 0.4 * kInch, 1.0 * kInch, row,
                                          [this, code](report::ReportContext&) {
                                              const int64_t total = Box12Total(code);
                                              return total == 0 ? std::string() : RowAmountText(MoneyText(total));
                                          },
                                          text, report::TextAlign::Right),
                                      top));
    }
    const double closing = box12Top + row * static_cast<double>(2 + kPerColumn);
    summary.Elements.push_back(At(RowLabel("lbStateTotals",
                                           "*** For state and local totals see the \"State & Local Wage Report\" "
                                           "on the File menu ***",
                                           0, 7.5 * kInch, row, text),
                                  closing));
    summary.Height = closing + row + 4;
    definition_.Bands.push_back(std::move(summary));

    definition_.BeforeReport = [this, common = std::move(definition_.BeforeReport)](report::ReportContext& context) {
        if (common) common(context);
        box12_.fill(0);
    };
}

std::size_t TrptW2::Box12Slot(std::string_view code) {
    const std::string key = platform::AnsiUpperCase(platform::TrimStr(code));
    for (std::size_t at = 0; at < std::size(w2_control::kDoubleCodes); ++at)
        if (key == w2_control::kDoubleCodes[at]) return 27 + at;
    if (key.empty() || key < "A" || key > "Z") return 0;
    return static_cast<std::size_t>(key.front() - 'A' + 1);
}

int64_t TrptW2::Box12Total(std::string_view code) const {
    const std::size_t slot = Box12Slot(code);
    return slot == 0 ? 0 : box12_[slot];
}

std::string TrptW2::SubtitleOf(std::string_view indexName) {
    static constexpr std::pair<std::string_view, std::string_view> kSubtitles[] = {
        {"IX_DEFAULT", "Sorted by Natural Order"},
        {"IX_TIN", "Sorted by Taxpayer ID"},
        {"IX_CONTROL", "Sorted by Control Number (FILE)"},
        {"IX_STATE", "Sorted by State"},
        {"IX_ZIP", "Sorted by ZIP Code"},
        {"IX_NAME", "Sorted by Employee Name"},
        {"IX_ENTITY", "Sorted by Payment Entity (Dept.)"},
        {"IX_ENTITYC", "Sorted by Payment Entity (Dept.) + CTRL #"},
        {"IX_EMPID", "Sorted by Employee ID (EID)"},
        {"IX_LOCAL1", "Sorted by Locality"},
    };
    const std::string name = platform::AnsiUpperCase(platform::TrimStr(indexName));
    for (const auto& [index, subtitle] : kSubtitles)
        if (name == index) return std::string(subtitle);
    return std::string(kSortingPreference);
}

std::string TrptW2::IndicatorText(bool isVoid, bool statutory, bool retirement, bool thirdParty) {
    if (isVoid) return std::string(kVoidMarker);
    std::string text;
    if (statutory) text += "[STAT EMP] ";
    if (retirement) text += "[RET PLAN] ";
    if (thirdParty) text += "[3RD PARTY]";
    return platform::TrimStr(text);
}

void TrptW2::ReadW2(report::ReportContext& context) {
    using namespace w2_control;
    const auto text = [this, &context](ReadColumn column) { return BoundText(context, read_[column]); };
    std::string name = Joined({text(kFirstName), text(kMiddleInitial), text(kLastName), text(kSuffix)});
    std::string street = platform::TrimStr(text(kStreet));
    std::string street2 = platform::TrimStr(text(kStreet2));
    std::string city = BoundFlag(context, read_[kForeign])
                           ? Joined({text(kForeignState), text(kForeignPostalCode)}) + " (" +
                                 platform::TrimStr(text(kCountryCode)) + ")"
                           : datamodel::FormatCityStateZip40(text(kCity), text(kState), text(kZip), text(kZipExt));
    if (street2.empty()) {
        street2 = std::move(city);
        city.clear();
    }
    lines_ = {std::move(name), std::move(street), std::move(street2), std::move(city)};
    if (PrintingVoid()) return;
    for (std::size_t slot = 0; slot < 4; ++slot) {
        const std::size_t index = Box12Slot(text(static_cast<ReadColumn>(kCode1 + slot)));
        if (index != 0) box12_[index] += BoundAmount(context, read_[kAmount1 + slot]);
    }
}

std::size_t TrptW2::Bind(std::string_view column) {
    boundNames_.emplace_back(column);
    return boundNames_.size() - 1;
}

const platform::TField* TrptW2::Bound(report::ReportContext& context, std::size_t column) {
    const platform::TDataSet* data = context.Data();
    if (data != boundTo_) {
        boundTo_ = data;
        boundFields_.assign(boundNames_.size(), nullptr);
        if (data != nullptr)
            for (std::size_t at = 0; at < boundNames_.size(); ++at) boundFields_[at] = data->FindField(boundNames_[at]);
    }
    return column < boundFields_.size() ? boundFields_[column] : nullptr;
}

std::string TrptW2::BoundText(report::ReportContext& context, std::size_t column) {
    const platform::TField* field = Bound(context, column);
    return field != nullptr && !field->IsNull() ? field->DisplayText() : std::string();
}

bool TrptW2::BoundFlag(report::ReportContext& context, std::size_t column) {
    const platform::TField* field = Bound(context, column);
    return field != nullptr && !field->IsNull() && field->AsBoolean();
}

int64_t TrptW2::BoundAmount(report::ReportContext& context, std::size_t column) {
    const platform::TField* field = Bound(context, column);
    return field != nullptr && !field->IsNull() ? field->AsCurrency() : 0;
}

report::ReportElement TrptW2::BoundAmountElement(std::string name, std::string_view column, double right,
                                                 double width, double height) {
    return RowText(
        std::move(name), right - width, width, height,
        [this, bound = Bind(column)](report::ReportContext& c) {
            const std::string money = BoundText(c, bound);
            return money.empty() ? money : RowAmountText(money);
        },
        clients::ClientReportFont(9), report::TextAlign::Right, true);
}

std::string TrptW2::SsnText(report::ReportContext& context) const {
    const std::string tin = TinText(context);
    if (!platform::TrimStr(tin).empty()) return tin;
    return FieldFlag(context, "AppliedFor") ? std::string("APPLIED FOR") : std::string("000-00-0000");
}

std::unique_ptr<formkit::ControlReport> MakeW2ControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptW2>(sources);
}

} // namespace forms::w2
