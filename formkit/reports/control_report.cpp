// The control reports' common layout, rules and sums (see control_report.h).
#include "formkit/reports/control_report.h"

#include "clients/reports/client_master_report_header.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "formkit/description/filer_state_number.h"
#include "formkit/description/form_totals.h"
#include "platform/datetime/date_time_text.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "report/current_row.h"
#include "report/decimal_number.h"
#include "report/number_mask.h"
#include "report/report_context.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <string>
#include <utility>

namespace formkit {
namespace control_report {
namespace {

constexpr double kColumnHeaderHeight = 16;
constexpr double kHeaderLineHeight = 13;
constexpr double kSeparatorPen = 2;

// The header's element of `name`.
report::ReportElement* HeaderElement(report::ReportBand& band, std::string_view name) {
    for (report::ReportElement& element : band.Elements)
        if (element.Name == name) return &element;
    return nullptr;
}

// The page header as the control reports print it: the page number at the
// top left, the date and time at the top right, 10 points; four centred
// lines in bold, then the form's own lines, for which the band grows.
void ArrangeHeader(report::ReportBand& band) {
    if (report::ReportElement* page = HeaderElement(band, "QRSysData2")) {
        page->Left = 0;
        page->Width = 120;
        page->Height = kHeaderLineHeight;
        page->Font = clients::ClientReportFont(10);
        page->Alignment = report::TextAlign::Left;
    }
    if (report::ReportElement* when = HeaderElement(band, "QRSysData1")) {
        when->Left = clients::kClientReportBodyWidth - 160;
        when->Width = 160;
        when->Height = kHeaderLineHeight;
        when->Font = clients::ClientReportFont(10);
        when->Alignment = report::TextAlign::Right;
    }
    double top = 0;
    const auto arrange = [&top](report::ReportElement& line) {
        line.Left = 120;
        line.Width = clients::kClientReportBodyWidth - 240;
        line.Top = top;
        line.Height = kHeaderLineHeight;
        line.Font = clients::ClientReportFont(10, true);
        top += kHeaderLineHeight + 1;
    };
    for (const char* name : {"QRSysData3", "ClientName", "lbClientInformation", "lbSubTitle"})
        if (report::ReportElement* line = HeaderElement(band, name)) arrange(*line);
    bool formLines = false;
    for (report::ReportElement& element : band.Elements) {
        if (!element.Name.starts_with(kFormHeaderLineName)) continue;
        arrange(element);
        formLines = true;
    }
    if (formLines) band.Height = std::max(band.Height, top);
}

// The tax year read as a number; 0 when it is none.
int32_t YearNumber(std::string_view text) {
    const std::string trimmed = platform::TrimStr(text);
    int32_t year = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), year);
    return error == std::errc() && end == trimmed.data() + trimmed.size() ? year : 0;
}

} // namespace
} // namespace control_report

ControlReport::ControlReport(const ControlReportSources& sources, std::string title, std::vector<std::string> totalled,
                             double headerHeight)
    : clients_(sources.Clients), stateIds_(sources.StateIds), program_(sources.Program), returns_(sources.Returns),
      title_(std::move(title)), roles_(sources.Roles) {
    namespace layout = control_report;
    for (std::string& column : totalled) totals_.emplace_back(std::move(column), 0);
    definition_.Page = clients::ClientReportPage();
    definition_.PrintIfEmpty = false;
    definition_.BeforeReport = [this](report::ReportContext&) {
        for (auto& total : totals_) total.second = 0;
        tinHash_ = 0;
        client_ = ReadFormReportClient(clients_, program_);
        const int32_t year = layout::YearNumber(client_.TaxYear);
        beforeYear2020_ = year < 2020;
    };

    report::ReportBand header = FormReportPageHeader(
        headerHeight, FormReportHeaderNames{"ClientName"}, [this] { return title_ + " (" + client_.TaxYear + ")"; },
        [this] { return client_.Name; },
        [this] {
            return clientTinPrefix_.empty() ? platform::TrimStr("Taxpayer ID " + client_.TaxpayerId)
                                            : std::string(clientTinPrefix_) + client_.TaxpayerId;
        },
        kSortingPreference, sources.Form);
    layout::ArrangeHeader(header);
    if (report::ReportElement* subtitle = layout::HeaderElement(header, "lbSubTitle")) {
        subtitle->BeforePrint = [this](report::ReportContext&, report::ElementPrint& print) {
            print.Text = SortSubtitle();
        };
    }
    definition_.Bands.push_back(std::move(header));
    definition_.Bands.push_back(
        report::MakeBand("ColumnHeaderBand1", report::BandKind::ColumnHeader, layout::kColumnHeaderHeight));
    report::ReportBand detail = report::MakeBand("DetailBand1", report::BandKind::Detail, 0);
    detail.BeforePrint = [this](report::ReportContext& context) {
        ReadReturn(context);
        return true;
    };
    definition_.Bands.push_back(std::move(detail));
}

ControlReport::~ControlReport() = default;

int64_t ControlReport::Total(std::string_view column) const {
    for (const auto& [name, total] : totals_)
        if (name == column) return total;
    return 0;
}

report::ReportDefinition ControlReport::Definition() const {
    report::ReportDefinition definition = definition_;
    definition.Title = title_;
    return definition;
}

std::unique_ptr<report::ReportPrinter> ControlReport::MakePrinter(report::ReportPrinter::Clock clock) const {
    return std::make_unique<report::ReportPrinter>(Definition(), &returns_, std::move(clock));
}

int32_t ControlReport::RecordCount() const { return returns_.Active() ? returns_.RecordCount() : 0; }

void ControlReport::ReadReturn(report::ReportContext& context) {
    AddressBlock lines;
    lines[0] = FieldText(context, "Name1");
    lines[1] = FieldText(context, "Name2");
    lines[2] = FieldText(context, "Street");
    const std::string apartment = platform::TrimStr(FieldText(context, "Apartment"));
    if (!apartment.empty()) lines[2] += " # " + apartment;
    lines[3] = FieldText(context, "Street2");
    if (trimAddressLines_)
        for (std::size_t line = 0; line < 4; ++line) lines[line] = platform::TrimStr(lines[line]);
    lines[4] = FieldFlag(context, "Foreign")
                   ? FieldText(context, "Street3")
                   : datamodel::FormatCityStateZip40(FieldText(context, "City"), FieldText(context, "State"),
                                                     FieldText(context, "Zip"), FieldText(context, "ZipExt"));
    address_ = CloseUpAddress(std::move(lines));

    void_ = FieldFlag(context, roles_.voided);
    if (void_) return;
    for (auto& [column, total] : totals_)
        total += totalledAmount_ ? totalledAmount_(context, column) : report::CurrentAmount(context, column);
    tinHash_ += TinHashValue(FieldText(context, "TIN"));
}

ControlReport::AddressBlock ControlReport::CloseUpAddress(AddressBlock lines) {
    for (std::size_t examined = 1; examined <= 3; ++examined) {
        if (!lines[examined].empty()) continue;
        for (std::size_t line = examined; line + 1 < lines.size(); ++line) lines[line] = std::move(lines[line + 1]);
        lines.back().clear();
    }
    return lines;
}

std::string_view ControlReport::CorrectionMarker(bool correctedG, bool correctedC) {
    if (correctedC) return "CORR-C";
    if (correctedG) return "CORR-G";
    return {};
}

std::string_view ControlReport::SubtitleOf(std::string_view indexName) {
    static constexpr std::pair<std::string_view, std::string_view> kSubtitles[] = {
        {"IX_DEFAULT", "Sorted by Natural Order"}, {"IX_NAMECONTROL", "Sorted by Name Control"},
        {"IX_TIN", "Sorted by Taxpayer ID"},       {"IX_APARTMENT", "Sorted by Apartment"},
        {"IX_NAME1", "Sorted by Recipient Name"},  {"IX_ACCOUNT", "Sorted by Account Number"},
        {"IX_ZIP", "Sorted by ZIP Code"},
    };
    const std::string name = platform::AnsiUpperCase(platform::TrimStr(indexName));
    for (const auto& [index, subtitle] : kSubtitles)
        if (name == index) return subtitle;
    return kSortingPreference;
}

std::string ControlReport::SortSubtitle() const {
    const std::string index = platform::AnsiUpperCase(platform::TrimStr(returns_.GetIndexName()));
    if (!nameSubtitle_.empty() && index == "IX_NAME1") return std::string(nameSubtitle_);
    return std::string(SubtitleOf(index));
}

std::string ControlReport::MoneyText(int64_t tenThousandths) {
    const report::DecimalNumber value = report::DecimalNumber::FromScaled(tenThousandths, 4);
    const std::string amount = report::FormatNumberMask("#,##0.00", value.Abs());
    return value.Rounded(2).Negative() ? "($" + amount + ")" : "$" + amount;
}

std::string ControlReport::RowAmountText(std::string moneyText) {
    datamodel::BlankDollarSign(moneyText);
    return moneyText;
}

report::ReportElement ControlReport::HeaderLabel(std::string name, std::string_view text, double left, double width) {
    report::ReportFont font = clients::ClientReportFont(10);
    font.Underline = true;
    return clients::ClientReportLabel(std::move(name), text, left, 1, width, 14, font);
}

report::ReportElement ControlReport::RowText(std::string name, double left, double width, double height,
                                             std::function<std::string(report::ReportContext&)> text,
                                             const report::ReportFont& font, report::TextAlign alignment,
                                             bool struck) const {
    report::ReportElement element =
        clients::ClientReportText(std::move(name), left, 0, width, height, std::move(text), font, alignment);
    if (struck) {
        element.BeforePrint = [this, fill = std::move(element.BeforePrint)](report::ReportContext& context,
                                                                            report::ElementPrint& print) {
            fill(context, print);
            print.Font.StrikeOut = void_;
        };
    }
    return element;
}

report::ReportElement ControlReport::RowLabel(std::string name, std::string_view text, double left, double width,
                                              double height, const report::ReportFont& font) {
    return clients::ClientReportLabel(std::move(name), text, left, 0, width, height, font);
}

report::ReportElement ControlReport::RowAmount(std::string name, std::string column, double right, double width,
                                               double height) const {
    return RowText(
        std::move(name), right - width, width, height,
        [column = std::move(column)](report::ReportContext& context) {
            const std::string money = FieldText(context, column);
            return money.empty() ? money : RowAmountText(money);
        },
        clients::ClientReportFont(9), report::TextAlign::Right, true);
}

report::ReportElement ControlReport::TotalAmount(std::string name, std::vector<std::string> columns, double right,
                                                 double width, double height, const report::ReportFont& font) const {
    return clients::ClientReportText(
        std::move(name), right - width, 0, width, height,
        [this, columns = std::move(columns)](report::ReportContext&) {
            int64_t sum = 0;
            for (const std::string& column : columns) sum += Total(column);
            return MoneyText(sum);
        },
        font, report::TextAlign::Right);
}

report::ReportElement ControlReport::SeparatorBar(double height) {
    // The page primitives carry no colour: a thin rule stands for the bar.
    report::ReportElement bar = clients::ClientReportRule("SeparatorBar", height / 2, clients::kClientReportBodyWidth,
                                                          control_report::kSeparatorPen);
    bar.Height = height;
    bar.Top = 0;
    return bar;
}

report::ReportElement ControlReport::At(report::ReportElement element, double top) {
    element.Top = top;
    return element;
}

void ControlReport::AddNameHeaders(const RowColumns& columns) {
    report::ReportBand& header = ColumnHeaderBand();
    header.Elements.push_back(HeaderLabel("lbName", "Name", kMarkerLeft, kMarkerWidth));
    header.Elements.push_back(HeaderLabel("lbNameAndAddress",
                                          std::string(14, ' ') + "Name and Address" + std::string(14, ' '),
                                          kAddressLeft, columns.AddressWidth));
    header.Elements.push_back(HeaderLabel("lbTaxpayerID", "Taxpayer ID", columns.TinLeft, columns.TinWidth));
}

void ControlReport::StartRows(std::span<report::ReportBand> rows) {
    rows[0] = std::move(DetailBand());
    rows[0].Height = kFirstRowHeight;
    for (std::size_t row = 1; row < rows.size(); ++row)
        rows[row] = report::MakeBand("ChildBand" + std::to_string(row), report::BandKind::Detail, kRowHeight);
}

void ControlReport::AddMarkerRows(std::span<report::ReportBand> rows, std::string_view foreignMarker) const {
    const report::ReportFont text = clients::ClientReportFont(9);
    rows[0].Elements.push_back(RowText(
        "lbVoid", kMarkerLeft, kMarkerWidth, rows[0].Height,
        [this](report::ReportContext&) { return PrintingVoid() ? std::string(kVoidMarker) : std::string(); },
        clients::ClientReportFont(9, true)));
    rows[1].Elements.push_back(RowText(
        "NameControl", kMarkerLeft, kMarkerWidth, rows[1].Height,
        [](report::ReportContext& c) { return FieldText(c, "NameControl"); }, text));
    rows[2].Elements.push_back(RowText(
        "lbCorrected", kMarkerLeft, kMarkerWidth, rows[2].Height,
        [this](report::ReportContext& c) {
            return std::string(CorrectionMarker(FieldFlag(c, roles_.correctedG), FieldFlag(c, roles_.correctedC)));
        },
        text));
    rows[3].Elements.push_back(RowText(
        "lbForeign", kMarkerLeft, kMarkerWidth, rows[3].Height,
        [foreignMarker](report::ReportContext& c) {
            return FieldFlag(c, "Foreign") ? std::string(foreignMarker) : std::string();
        },
        text));
    rows[4].Elements.push_back(RowText(
        "DeliveryPoint", kMarkerLeft, kMarkerWidth, rows[4].Height,
        [](report::ReportContext& c) { return Prefixed(c, "DP ", "DeliveryPoint"); }, text));
}

void ControlReport::AddAddressRows(std::span<report::ReportBand> rows, const RowColumns& columns) const {
    const report::ReportFont text = clients::ClientReportFont(9);
    for (std::size_t line = 0; line < address_.size(); ++line)
        rows[line].Elements.push_back(RowText("AddressLine" + std::to_string(line + 1), kAddressLeft,
                                              columns.AddressWidth, rows[line].Height, AddressLine(line), text));
    rows[5].Elements.push_back(RowText(
        "Account", kAddressLeft, columns.AddressWidth, rows[5].Height,
        [this](report::ReportContext& c) { return Prefixed(c, "ACCT: ", roles_.account); }, text));
}

void ControlReport::AddTinRows(std::span<report::ReportBand> rows, const RowColumns& columns) const {
    const report::ReportFont text = clients::ClientReportFont(9);
    rows[0].Elements.push_back(RowText(
        "TaxpayerID", columns.TinLeft, columns.TinWidth, rows[0].Height,
        [this](report::ReportContext& c) { return TinText(c); }, text));
    rows[1].Elements.push_back(RowText(
        "W9Date", columns.TinLeft, columns.TinWidth, rows[1].Height,
        [this](report::ReportContext& c) { return W9Text(c, roles_.w9Date); }, text));
    rows[2].Elements.push_back(RowText(
        "lbSecondTINNotice", columns.TinLeft, columns.TinWidth, rows[2].Height,
        [](report::ReportContext& c) {
            return FieldFlag(c, "SecondTINNotice") ? std::string("2nd Notice") : std::string();
        },
        clients::ClientReportFont(10)));
    rows[3].Elements.push_back(RowText(
        "CFSP", columns.TinLeft, columns.TinWidth, rows[3].Height,
        [](report::ReportContext& c) { return Prefixed(c, "CFSP: ", "CFSP"); }, text));
}

void ControlReport::FinishRows(std::span<report::ReportBand> rows, double separatorHeight) {
    report::ReportBand separator = report::MakeBand("SeparatorBand", report::BandKind::Detail, separatorHeight);
    separator.Elements.push_back(SeparatorBar(separatorHeight));
    report::ReportBand detail = std::move(rows[0]);
    for (std::size_t row = 1; row < rows.size(); ++row) detail.Children.push_back(std::move(rows[row]));
    detail.Children.push_back(std::move(separator));
    DetailBand() = std::move(detail);
}

void ControlReport::AddRecordCountLine(report::ReportBand& summary, double top, std::string_view caption,
                                       double valueLeft) const {
    const report::ReportFont text = clients::ClientReportFont(9);
    summary.Elements.push_back(
        At(RowLabel("lbTotalRecords", caption, kAddressLeft, valueLeft - kAddressLeft, kRowHeight, text), top));
    summary.Elements.push_back(At(RowText(
                                      "TotalRecords", valueLeft, 1.0 * kInch, kRowHeight,
                                      [this](report::ReportContext&) { return std::to_string(RecordCount()); }, text),
                                  top));
}

void ControlReport::AddTinHashLine(report::ReportBand& summary, double top, double valueLeft) const {
    const report::ReportFont text = clients::ClientReportFont(9);
    summary.Elements.push_back(
        At(RowLabel("lbHashOfTIN", kHashCaption, kAddressLeft, valueLeft - kAddressLeft, kRowHeight, text), top));
    summary.Elements.push_back(At(RowText(
                                      "HashOfTIN", valueLeft, 1.0 * kInch, kRowHeight,
                                      [this](report::ReportContext&) { return std::to_string(TinHash()); }, text),
                                  top));
}

std::string ControlReport::FieldText(report::ReportContext& context, std::string_view column) {
    return report::CurrentText(context, column);
}

bool ControlReport::FieldFlag(report::ReportContext& context, std::string_view column) {
    return report::CurrentFlag(context, column);
}

std::string ControlReport::Prefixed(report::ReportContext& context, std::string_view prefix, std::string_view column) {
    const std::string value = FieldText(context, column);
    return platform::TrimStr(value).empty() ? std::string() : std::string(prefix) + value;
}

std::string ControlReport::TinText(report::ReportContext& context) const {
    const std::string type = FieldText(context, "TINType");
    const std::string tin = FieldText(context, "TIN");
    return truncateTINs_ ? datamodel::TruncateTIN(type, tin)
                         : datamodel::FormatTIN(type, tin, program_.PrefSuppressDashes);
}

std::string ControlReport::W9Text(report::ReportContext& context, std::string_view column) {
    const std::string date = DateText(context, column, "mm/dd/yy");
    return date.empty() ? date : "W-9 " + date;
}

std::string ControlReport::DateText(report::ReportContext& context, std::string_view column,
                                    std::string_view format) {
    return report::CurrentDate(context, column, format);
}

std::string ControlReport::StateNumberText(report::ReportContext& context, std::string_view stateColumn) const {
    std::string number;
    try {
        number = FilerStateNumber(stateIds_, program_.ActiveClientID, FieldText(context, stateColumn));
    } catch (const std::exception&) {
        // A state table without the columns: no number to print.
    }
    return platform::TrimStr(number).empty() ? std::string() : number + " / ";
}

std::string ControlReport::StateCaption(report::ReportContext& context, std::string_view stateColumn,
                                        std::string_view suffix, std::string_view blank) {
    const std::string state = platform::TrimStr(FieldText(context, stateColumn));
    return state.empty() ? std::string(blank) : state + std::string(suffix);
}

} // namespace formkit
