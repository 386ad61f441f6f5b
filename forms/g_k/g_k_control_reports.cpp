// The 1099-G and 1099-K control reports' layouts (see g_k_control_reports.h).
#include "forms/g_k/g_k_control_reports.h"

#include "clients/reports/client_master_report_header.h"
#include "datamodel/program_values.h"
#include "forms/g_k/k_filer_role.h"
#include "platform/text/trim.h"
#include "report/current_row.h"
#include "report/report_context.h"
#include "engine/access/table.h"

#include <array>
#include <string>
#include <utility>

namespace forms::g_k {
namespace g_k_control {
namespace {

using clients::ClientReportFont;
using formkit::ControlReport;

constexpr double kInch = ControlReport::kInch;
constexpr double kHeaderHeight = 0.79 * kInch;
// Three rows of column headings.
constexpr double kHeadingRow = 14;
constexpr double kHeadingsHeight = 3 * kHeadingRow + 4;
constexpr double kAmountWidth = 0.85 * kInch;

// The return's amount as its row prints it; nothing while it is zero.
class RowTexts : public ControlReport {
public:
    static std::string AmountUnlessZero(report::ReportContext& context, std::string_view column) {
        return report::CurrentAmount(context, column) == 0 ? std::string() : RowAmountText(FieldText(context, column));
    }
    // A state line's tax: as an amount when not zero; zero prints its
    // currency text as stored while the state is filled, else nothing.
    static std::string StateTax(report::ReportContext& context, std::string_view state, std::string_view tax) {
        if (report::CurrentAmount(context, tax) != 0) return RowAmountText(FieldText(context, tax));
        return platform::TrimStr(FieldText(context, state)).empty() ? std::string() : FieldText(context, tax);
    }
};

// 1099-G: the shared columns and the four amount columns' right edges.
constexpr ControlReport::RowColumns kGColumns{.AddressWidth = 2.15 * kInch, .TinLeft = 2.80 * kInch,
                                              .TinWidth = 1.15 * kInch};
constexpr std::array<double, 4> kGRight = {4.85 * kInch, 5.75 * kInch, 6.65 * kInch, 7.50 * kInch};

// 1099-K: the shared columns, box 1a's column, and the two month columns
// (a month's label, its amount right-aligned).
constexpr ControlReport::RowColumns kKColumns{.AddressWidth = 2.00 * kInch, .TinLeft = 2.65 * kInch,
                                              .TinWidth = 1.25 * kInch};
constexpr double kKAmountRight = 4.90 * kInch;
constexpr double kKAmountWidth = 0.95 * kInch;
constexpr std::array<double, 2> kKMonthLeft = {5.00 * kInch, 6.30 * kInch};
constexpr std::array<double, 2> kKMonthRight = {6.20 * kInch, 7.50 * kInch};
constexpr double kKMonthLabelWidth = 0.35 * kInch;
constexpr std::array<std::string_view, 12> kKMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The mark after the merchant category code, explained in the summary: a
// superscript one (report texts are Windows-1252).
constexpr std::string_view kMccMark = "\xB9";

} // namespace
} // namespace g_k_control

TrptG::TrptG(const formkit::ControlReportSources& sources)
    : ControlReport(sources, std::string(kTitle),
                    {"Box1", "Box2", "Box4", "Box5", "Box6", "Box7", "Box9", "State1Tax", "State2Tax", "BlankBox"},
                    g_k_control::kHeaderHeight) {
    using namespace g_k_control;
    const report::ReportFont text = ClientReportFont(9);
    SetClientTinPrefix("TIN ");
    TrimAddressLines();

    report::ReportBand& columns = ColumnHeaderBand();
    columns.Height = kHeadingsHeight;
    const std::array<std::array<std::string_view, 3>, 4> headings = {{{"Box 1", "Box 2", "State 1/2"},
                                                                      {"Tax Year", "Box 4", "State 1/2 WH"},
                                                                      {"", "Box 5", "Box 6"},
                                                                      {"Box 7", "Box 9", "* Filer's Use"}}};
    for (std::size_t column = 0; column < headings.size(); ++column)
        for (std::size_t row = 0; row < 3; ++row) {
            if (headings[column][row].empty()) continue;
            columns.Elements.push_back(
                At(HeaderLabel("lbHeading" + std::to_string(column + 1) + std::to_string(row + 1),
                               headings[column][row], kGRight[column] - kAmountWidth, kAmountWidth),
                   1 + row * kHeadingRow));
        }
    AddNameHeaders(kGColumns);
    for (report::ReportElement& label : columns.Elements)
        if (label.Name == "lbName" || label.Name == "lbNameAndAddress" || label.Name == "lbTaxpayerID")
            label.Top = 1 + 2 * kHeadingRow;

    std::array<report::ReportBand, 6> rows;
    StartRows(rows);
    const auto height = [&rows](std::size_t row) { return rows[row].Height; };
    AddMarkerRows(rows);
    AddAddressRows(rows, kGColumns);
    AddTinRows(rows, kGColumns);
    rows[4].Elements.push_back(RowText(
        "lbBox8", kGColumns.TinLeft, 2.2 * kInch, height(4),
        [](report::ReportContext& c) {
            return FieldFlag(c, "Box8") ? std::string("Box 2 is trade or business income.") : std::string();
        },
        text));
    rows[5].Elements.push_back(RowText(
        "Email", kGColumns.TinLeft, 2.2 * kInch, height(5),
        [](report::ReportContext& c) { return Prefixed(c, "EMAIL: ", "Email"); }, text));

    const std::array<std::array<std::string_view, 4>, 2> amounts = {{{"Box1", "", "Box5", "Box7"},
                                                                     {"Box2", "Box4", "Box6", "Box9"}}};
    for (std::size_t row = 0; row < amounts.size(); ++row)
        for (std::size_t column = 0; column < 4; ++column)
            if (!amounts[row][column].empty())
                rows[row].Elements.push_back(RowAmount(std::string(amounts[row][column]),
                                                       std::string(amounts[row][column]), kGRight[column],
                                                       kAmountWidth, height(row)));
    rows[0].Elements.push_back(RowText(
        "Box3", kGRight[1] - kAmountWidth, kAmountWidth, height(0),
        [](report::ReportContext& c) {
            const std::string year = platform::TrimStr(FieldText(c, "Box3"));
            return year.empty() ? year : "[ " + year + " ]";
        },
        text, report::TextAlign::Center));
    rows[2].Elements.push_back(RowText(
        "BlankBox", kGRight[3] - kAmountWidth, kAmountWidth, height(2),
        [](report::ReportContext& c) { return RowTexts::AmountUnlessZero(c, "BlankBox"); }, text,
        report::TextAlign::Right, true));
    const double stateLeft = kGRight[0] - kAmountWidth;
    for (std::size_t line = 0; line < 2; ++line) {
        const std::string n = std::to_string(line + 1);
        report::ReportBand& row = rows[2 + line];
        row.Elements.push_back(RowText(
            "State" + n, stateLeft, 0.4 * kInch, row.Height,
            [state = "State" + n](report::ReportContext& c) { return platform::TrimStr(FieldText(c, state)); },
            text));
        row.Elements.push_back(RowText(
            "State" + n + "Tax", stateLeft + 0.4 * kInch, kGRight[1] - stateLeft - 0.4 * kInch, row.Height,
            [state = "State" + n, tax = "State" + n + "Tax"](report::ReportContext& c) {
                return RowTexts::StateTax(c, state, tax);
            },
            text, report::TextAlign::Right, true));
    }
    FinishRows(rows, 0.05 * kInch);

    report::ReportBand summary =
        report::MakeBand("SummaryBand1", report::BandKind::Summary, kSummaryTop + 3 * kRowHeight + 4);
    const auto line = [](int n) { return kSummaryTop + n * kRowHeight; };
    const auto total = [&](std::string_view column, std::size_t at, int row) {
        summary.Elements.push_back(At(TotalAmount("Total" + std::string(column), {std::string(column)}, kGRight[at],
                                                  1.0 * kInch, kRowHeight, text),
                                      line(row)));
    };
    const auto totalUnlessZero = [&](std::string_view column, std::size_t at, int row) {
        summary.Elements.push_back(At(RowText(
                                          "Total" + std::string(column), kGRight[at] - 1.0 * kInch, 1.0 * kInch,
                                          kRowHeight,
                                          [this, column = std::string(column)](report::ReportContext&) {
                                              return Total(column) == 0 ? std::string() : MoneyText(Total(column));
                                          },
                                          text, report::TextAlign::Right),
                                      line(row)));
    };
    AddRecordCountLine(summary, line(0));
    AddTinHashLine(summary, line(1));
    summary.Elements.push_back(At(RowLabel("lbInterestNote", "* Reflects interest payments of less than $600",
                                           kAddressLeft, 3.0 * kInch, kRowHeight, text),
                                  line(2)));
    total("Box1", 0, 0);
    total("Box4", 1, 0);
    total("Box5", 2, 0);
    total("Box7", 3, 0);
    total("Box2", 0, 1);
    totalUnlessZero("State1Tax", 1, 1);
    total("Box6", 2, 1);
    total("Box9", 3, 1);
    totalUnlessZero("State2Tax", 1, 2);
    totalUnlessZero("BlankBox", 3, 2);
    definition_.Bands.push_back(std::move(summary));
}

TrptK::TrptK(const formkit::ControlReportSources& sources)
    : ControlReport(sources, std::string(kTitle),
                    {"Gross", "Federal", "State1Tax", "State2Tax", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
                     "Aug", "Sep", "Oct", "Nov", "Dec", "NumTrx"},
                    g_k_control::kHeaderHeight),
      clientTable_(sources.Clients), activeClient_(sources.Program.ActiveClientID) {
    using namespace g_k_control;
    const report::ReportFont text = ClientReportFont(9);
    SetClientTinPrefix("TIN ");
    TrimAddressLines();
    SetNameSubtitle("Sorted by Payee Name");
    definition_.BeforeReport = [this, shared = std::move(definition_.BeforeReport)](report::ReportContext& context) {
        if (shared) shared(context);
        ReadClient();
    };
    // The client's TIN line names the filer's role after the TIN.
    for (report::ReportElement& element : definition_.Bands[0].Elements) {
        if (element.Name != "lbClientInformation") continue;
        element.BeforePrint = [this, shared = std::move(element.BeforePrint)](report::ReportContext& context,
                                                                              report::ElementPrint& print) {
            if (shared) shared(context, print);
            if (client_.pse) print.Text += " (PSE)";
            if (client_.epf) print.Text += " (EPF)";
            if (client_.tpp) print.Text += " (TPP)";
        };
    }

    report::ReportBand& columns = ColumnHeaderBand();
    columns.Height = kHeadingsHeight;
    const std::array<std::string_view, 3> amountHeadings = {"Gross Amount", "Federal Tax W/H", "No. Payment Trx"};
    // The headings reach left of the amounts, so that the longest ends
    // clear of the months' heading.
    constexpr double kHeadingWidth = 1.1 * kInch;
    for (std::size_t row = 0; row < amountHeadings.size(); ++row)
        columns.Elements.push_back(At(HeaderLabel("lbHeadingA" + std::to_string(row + 1), amountHeadings[row],
                                                  kKAmountRight - kHeadingWidth, kHeadingWidth),
                                      1 + row * kHeadingRow));
    columns.Elements.push_back(At(HeaderLabel("lbMonthly", "Monthly Distribution / State Tax", kKMonthLeft[0],
                                              kKMonthRight[1] - kKMonthLeft[0]),
                                  1 + 2 * kHeadingRow));
    AddNameHeaders(kKColumns);
    for (report::ReportElement& label : columns.Elements)
        if (label.Name == "lbName" || label.Name == "lbNameAndAddress" || label.Name == "lbTaxpayerID")
            label.Top = 1 + 2 * kHeadingRow;

    std::array<report::ReportBand, 7> rows;
    StartRows(rows);
    const auto height = [&rows](std::size_t row) { return rows[row].Height; };
    AddMarkerRows(rows);
    for (std::size_t line = 0; line < 5; ++line)
        rows[line].Elements.push_back(RowText("AddressLine" + std::to_string(line + 1), kAddressLeft,
                                              kKColumns.AddressWidth, height(line), AddressLine(line), text));
    rows[5].Elements.push_back(RowText(
        "Email", kAddressLeft, kKColumns.AddressWidth + 1.3 * kInch, height(5),
        [](report::ReportContext& c) { return Prefixed(c, "EMAIL: ", "Email"); }, text));
    rows[6].Elements.push_back(RowText(
        "PSELine", kAddressLeft, kKAmountRight - kAddressLeft, height(6),
        [this](report::ReportContext& c) { return PseLine(c); }, text));

    const auto tinRow = [&](std::size_t row, std::string name,
                            std::function<std::string(report::ReportContext&)> value) {
        rows[row].Elements.push_back(
            RowText(std::move(name), kKColumns.TinLeft, kKColumns.TinWidth, height(row), std::move(value), text));
    };
    tinRow(0, "TaxpayerID", [this](report::ReportContext& c) { return TinText(c); });
    tinRow(1, "W9Date", [](report::ReportContext& c) { return W9Text(c, "W9Date"); });
    tinRow(2, "MCC", [](report::ReportContext& c) {
        std::string code = platform::TrimStr(FieldText(c, "MCC"));
        if (code.size() < 4) code.insert(0, 4 - code.size(), '0');
        return "MCC: " + code + std::string(kMccMark);
    });
    tinRow(3, "Account", [](report::ReportContext& c) { return Prefixed(c, "ACC: ", "Account"); });
    tinRow(4, "CFSP", [](report::ReportContext& c) { return Prefixed(c, "CFSP: ", "CFSP"); });

    rows[0].Elements.push_back(RowAmount("Gross", "Gross", kKAmountRight, kKAmountWidth, height(0)));
    rows[1].Elements.push_back(RowAmount("Federal", "Federal", kKAmountRight, kKAmountWidth, height(1)));
    rows[2].Elements.push_back(RowText(
        "NumTrx", kKAmountRight - kKAmountWidth, kKAmountWidth, height(2),
        [](report::ReportContext& c) { return platform::TrimStr(FieldText(c, "NumTrx")) + " Trx"; }, text,
        report::TextAlign::Center));
    rows[4].Elements.push_back(RowText(
        "lbPaymentType", kKAmountRight - kKAmountWidth, kKAmountWidth, height(4),
        [](report::ReportContext& c) {
            if (FieldFlag(c, "TypeTP")) return std::string("(3RD PARTY)");
            return FieldFlag(c, "TypePC") ? std::string("(PAY CARD)") : std::string();
        },
        text, report::TextAlign::Right));
    rows[5].Elements.push_back(RowText(
        "lbSecondTINNotice", kKAmountRight - kKAmountWidth, kKAmountWidth, height(5),
        [](report::ReportContext& c) {
            return FieldFlag(c, "SecondTINNotice") ? std::string("2nd Notice") : std::string();
        },
        text, report::TextAlign::Right));
    for (std::size_t month = 0; month < kKMonths.size(); ++month) {
        const std::size_t side = month / 6;
        report::ReportBand& row = rows[month % 6];
        row.Elements.push_back(RowLabel("lb" + std::string(kKMonths[month]), kKMonths[month], kKMonthLeft[side],
                                        kKMonthLabelWidth, row.Height, text));
        row.Elements.push_back(RowAmount(std::string(kKMonths[month]), std::string(kKMonths[month]),
                                         kKMonthRight[side], kKMonthRight[side] - kKMonthLeft[side] - kKMonthLabelWidth,
                                         row.Height));
    }
    for (std::size_t side = 0; side < 2; ++side) {
        const std::string n = std::to_string(side + 1);
        rows[6].Elements.push_back(RowText(
            "State" + n, kKMonthLeft[side], kKMonthLabelWidth, height(6),
            [state = "State" + n](report::ReportContext& c) { return platform::TrimStr(FieldText(c, state)); },
            text));
        rows[6].Elements.push_back(RowText(
            "State" + n + "Tax", kKMonthLeft[side] + kKMonthLabelWidth,
            kKMonthRight[side] - kKMonthLeft[side] - kKMonthLabelWidth, height(6),
            [tax = "State" + n + "Tax"](report::ReportContext& c) { return RowTexts::AmountUnlessZero(c, tax); },
            text, report::TextAlign::Right, true));
    }
    FinishRows(rows, 1);

    constexpr int kSummaryRows = 14;
    report::ReportBand summary =
        report::MakeBand("SummaryBand1", report::BandKind::Summary, kSummaryTop + kSummaryRows * kRowHeight + 4);
    const auto line = [](int n) { return kSummaryTop + n * kRowHeight; };
    AddRecordCountLine(summary, line(0));
    AddTinHashLine(summary, line(1));
    summary.Elements.push_back(
        At(RowLabel("lbTransactions", "Payment Transactions:", kAddressLeft, kTotalValueLeft - kAddressLeft,
                    kRowHeight, text),
           line(2)));
    summary.Elements.push_back(At(RowText(
                                      "TotalTransactions", kTotalValueLeft, 1.0 * kInch, kRowHeight,
                                      [this](report::ReportContext&) { return std::to_string(TransactionTotal()); },
                                      text),
                                  line(2)));
    summary.Elements.push_back(At(RowLabel("lbMccNote", std::string(kMccMark) + "MCC = Merchant Category Code",
                                           kAddressLeft, 3.0 * kInch, kRowHeight, text),
                                  line(4)));
    const auto clientLine = [&](std::string name, std::string caption, std::string KClient::*value, int row) {
        summary.Elements.push_back(At(RowText(
                                          std::move(name), kAddressLeft, 3.6 * kInch, kRowHeight,
                                          [this, caption = std::move(caption), value](report::ReportContext&) {
                                              const std::string& shown = client_.*value;
                                              return platform::TrimStr(shown).empty() ? std::string()
                                                                                       : caption + shown;
                                          },
                                          text),
                                      line(row)));
    };
    clientLine("DefaultPSEName", "Default PSE Name:  ", &KClient::pseName, 5);
    clientLine("DefaultPSEPhone", "Default PSE Phone:  ", &KClient::psePhone, 6);
    summary.Elements.push_back(
        At(TotalAmount("TotalGross", {"Gross"}, kKAmountRight, kKAmountWidth, kRowHeight, text), line(0)));
    summary.Elements.push_back(
        At(TotalAmount("TotalFederal", {"Federal"}, kKAmountRight, kKAmountWidth, kRowHeight, text), line(1)));
    for (int row = 0; row < kSummaryRows; ++row) {
        const std::size_t side = row < 7 ? 0 : 1;
        const int at = row % 7;
        const bool state = at == 6;
        const std::string month = state ? "State" + std::to_string(side + 1) + "Tax"
                                        : std::string(kKMonths[side * 6 + static_cast<std::size_t>(at)]);
        const std::string caption = state ? "State " + std::to_string(side + 1) : month;
        summary.Elements.push_back(At(RowLabel("lbTotal" + month, caption, kKMonthLeft[side], 0.5 * kInch,
                                               kRowHeight, text),
                                      line(at)));
        summary.Elements.push_back(At(TotalAmount("Total" + month, {month}, kKMonthRight[side],
                                                  kKMonthRight[side] - kKMonthLeft[side] - 0.5 * kInch, kRowHeight,
                                                  text),
                                      line(at)));
    }
    definition_.Bands.push_back(std::move(summary));
}

void TrptK::ReadClient() {
    client_ = {};
    if (!clientTable_.Active() || platform::TrimStr(clientTable_.FieldByName("Id").AsString()) != activeClient_)
        return;
    const auto text = [this](std::string_view name) {
        const platform::TField* field = clientTable_.FindField(name);
        return field != nullptr && !field->IsNull() ? field->AsString() : std::string();
    };
    const auto flag = [this](std::string_view name) {
        const platform::TField* field = clientTable_.FindField(name);
        return field != nullptr && !field->IsNull() && field->AsBoolean();
    };
    client_ = {.pse = flag("T99KPSE"), .epf = flag("T99KEPF"), .tpp = flag("T99KTPP"),
               .name = platform::TrimStr(text("Name1")), .telephone = text("TelephoneForQuestions"),
               .pseName = text("T99KPSEName"), .psePhone = text("T99KPSEPhone")};
}

std::string TrptK::PseLine(report::ReportContext& context) const {
    if (client_.pse) return "PSE: " + client_.name + " / " + client_.telephone;
    const KPseToUse pse = KPseToUseOf({client_.pse, client_.epf, client_.tpp}, client_.pseName, client_.psePhone,
                                      FieldText(context, "PSEName"), FieldText(context, "PSEPhone"));
    return "PSE: " + pse.name + " / " + pse.phone;
}

std::unique_ptr<formkit::ControlReport> MakeGControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptG>(sources);
}

std::unique_ptr<formkit::ControlReport> MakeKControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptK>(sources);
}

} // namespace forms::g_k
