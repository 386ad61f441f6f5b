// The state and local report (see state_local_report.h).
#include "formkit/reports/state_local_report.h"

#include "clients/reports/client_master_report_header.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "report/current_row.h"
#include "report/report_column.h"
#include "report/report_context.h"

#include <cstdint>
#include <utility>

namespace formkit {
namespace state_local_report {
namespace {

using clients::ClientReportFont;
using clients::ClientReportLabel;
using clients::ClientReportText;

constexpr double kHeaderHeight = 46;
constexpr double kLineHeight = 11;
constexpr double kFooterHeight = 14;
constexpr double kLineFont = 8;

report::ReportElement Line(std::string name, double left, double width,
                           std::function<std::string(report::ReportContext&)> text, bool bold,
                           report::TextAlign alignment) {
    return ClientReportText(std::move(name), left, 0.5, width, kLineHeight - 1, std::move(text),
                            ClientReportFont(kLineFont, bold), alignment);
}

report::ReportElement Sum(std::string name, const StateLocalSum& sum, double top) {
    report::ReportElement element;
    element.Name = std::move(name);
    element.Kind = report::ElementKind::Aggregate;
    element.Text = "SUM(worktable." + std::string(sum.Field) + ")";
    element.Mask = std::string(kStateLocalSumMask);
    element.Left = sum.Column.Left;
    element.Top = top;
    element.Width = sum.Column.Width;
    element.Height = kLineHeight - 1;
    element.Font = ClientReportFont(kLineFont, true);
    element.Alignment = report::TextAlign::Right;
    return element;
}

} // namespace
} // namespace state_local_report

report::ReportElement StateLocalHeading(std::string name, std::string_view text, double left, double top,
                                        double width, bool underline, report::TextAlign alignment) {
    report::ReportFont font = clients::ClientReportFont(state_local_report::kLineFont, true);
    font.Underline = underline;
    return clients::ClientReportLabel(std::move(name), text, left, top, width, 11, font, alignment);
}

report::ReportElement StateLocalText(std::string name, const StateLocalColumn& column,
                                     std::function<std::string(report::ReportContext&)> text) {
    return state_local_report::Line(std::move(name), column.Left, column.Width, std::move(text), false,
                                    report::TextAlign::Left);
}

report::ReportElement StateLocalField(std::string name, const StateLocalColumn& column, std::string field) {
    return StateLocalText(std::move(name), column, [field = std::move(field)](report::ReportContext& context) {
        return platform::TrimStr(report::ReportFieldText(context, field));
    });
}

report::ReportElement StateLocalAmount(std::string name, const StateLocalColumn& column, std::string field) {
    return state_local_report::Line(
        std::move(name), column.Left, column.Width,
        [field = std::move(field)](report::ReportContext& context) {
            const platform::TField* value = report::CurrentField(context, field);
            if (value == nullptr || value->IsNull() || value->AsCurrency() == 0) return std::string();
            std::string text = value->DisplayText();
            datamodel::BlankDollarSign(text);
            return text;
        },
        false, report::TextAlign::Right);
}

std::string StateLocalFooterText(std::string_view count, std::string_view state, std::string_view locality,
                                 const StateLocalReportLayout& layout) {
    const std::string number = platform::TrimStr(count);
    std::string place = platform::TrimStr(locality);
    if (place.empty() || (!layout.EmptyLocality.empty() && place == layout.EmptyLocality)) place = "LOCAL";
    int64_t value = 0;
    for (const char c : number)
        if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
    return number + " " + platform::TrimStr(state) + " / " + place +
           std::string(value <= 1 ? layout.Singular : layout.Plural);
}

StateLocalReport::StateLocalReport(zod::TZODTable& clients, const datamodel::ProgramValues& program,
                                   platform::TDataSet& rows, StateLocalReportLayout layout)
    : clients_(clients), program_(program), rows_(rows), layout_(std::move(layout)) {
    using namespace state_local_report;
    definition_.Page = clients::ClientReportPage();
    definition_.PrintIfEmpty = false;
    definition_.BeforeReport = [this](report::ReportContext&) {
        currentState_.clear();
        currentLocal_.clear();
        client_ = ReadFormReportClient(clients_, program_);
    };
    definition_.Bands.push_back(FormReportPageHeader(
        kHeaderHeight, FormReportHeaderNames{"QRDBText2"},
        [this] { return std::string(layout_.Title) + " (" + client_.TaxYear + ")"; }, [this] { return client_.Name; },
        [this] {
            return "Taxpayer ID " + client_.TaxpayerId +
                   (suppressDetails_ ? std::string(kStateLocalSuppressedSuffix) : std::string());
        },
        {}, nullptr));

    report::ReportBand columns =
        report::MakeBand("ColumnHeaderBand1", report::BandKind::ColumnHeader, layout_.ColumnHeaderHeight);
    columns.Elements = layout_.Headings;
    definition_.Bands.push_back(std::move(columns));

    report::ReportBand groupState = report::MakeBand("GroupState", report::BandKind::GroupHeader, 0);
    groupState.GroupColumn = "State";
    groupState.BeforePrint = [this](report::ReportContext& context) {
        currentState_ = report::ReportFieldText(context, "State");
        return false;
    };
    definition_.Bands.push_back(std::move(groupState));
    report::ReportBand groupLocal = report::MakeBand("GroupLocal", report::BandKind::GroupHeader, 0);
    groupLocal.GroupColumn = "Local";
    groupLocal.BeforePrint = [this](report::ReportContext& context) {
        currentLocal_ = report::ReportFieldText(context, "Local");
        return false;
    };
    definition_.Bands.push_back(std::move(groupLocal));

    report::ReportBand detail = report::MakeBand("DetailBand1", report::BandKind::Detail, kLineHeight);
    detail.Elements = layout_.Detail;
    definition_.Bands.push_back(std::move(detail));

    report::ReportBand footerLocal = report::MakeBand("FooterLocal", report::BandKind::GroupFooter, kFooterHeight);
    footerLocal.GroupColumn = "Local";
    report::ReportElement count;
    count.Name = "LocalCount";
    count.Kind = report::ElementKind::Aggregate;
    count.Text = "COUNT";
    count.Mask = "0";
    count.Left = 0;
    count.Top = 2;
    count.Width = layout_.CountRight;
    count.Height = kLineHeight - 1;
    count.Font = ClientReportFont(kLineFont, true);
    count.BeforePrint = [this](report::ReportContext&, report::ElementPrint& print) {
        print.Text = StateLocalFooterText(print.Text, currentState_, currentLocal_, layout_);
    };
    footerLocal.Elements.push_back(std::move(count));
    footerLocal.Elements.push_back(Sum("LocalAmountSum", layout_.LocalAmount, 2));
    footerLocal.Elements.push_back(Sum("LocalTaxSum", layout_.LocalTax, 2));
    definition_.Bands.push_back(std::move(footerLocal));

    report::ReportBand footerState = report::MakeBand("FooterState", report::BandKind::GroupFooter, kFooterHeight + 4);
    footerState.GroupColumn = "State";
    footerState.Elements.push_back(ClientReportText(
        "StateTotals", 0, 3, layout_.StateTotalsWidth, kLineHeight - 1,
        [this](report::ReportContext&) { return platform::TrimStr(currentState_) + " TOTALS"; },
        ClientReportFont(kLineFont, true)));
    footerState.Elements.push_back(Sum("StateAmountSum", layout_.StateAmount, 3));
    footerState.Elements.push_back(Sum("StateTaxSum", layout_.StateTax, 3));
    footerState.Elements.push_back(Sum("StateLocalAmountSum", layout_.LocalAmount, 3));
    footerState.Elements.push_back(Sum("StateLocalTaxSum", layout_.LocalTax, 3));
    definition_.Bands.push_back(std::move(footerState));

    const bool footnote = !layout_.Footnote.empty();
    report::ReportBand summary =
        report::MakeBand("SummaryBand1", report::BandKind::Summary, 2 * kFooterHeight + (footnote ? 8 : 0));
    summary.Elements.push_back(clients::ClientReportRule("SummaryRule", 1));
    summary.Elements.push_back(ClientReportLabel("GrandTotals", kStateLocalGrandTotals, 0, 5, 120, kLineHeight - 1,
                                                 ClientReportFont(kLineFont, true)));
    summary.Elements.push_back(Sum("GrandStateAmount", layout_.StateAmount, 5));
    summary.Elements.push_back(Sum("GrandStateTax", layout_.StateTax, 5));
    summary.Elements.push_back(Sum("GrandLocalAmount", layout_.LocalAmount, 5));
    summary.Elements.push_back(Sum("GrandLocalTax", layout_.LocalTax, 5));
    if (footnote)
        summary.Elements.push_back(ClientReportLabel("lbFootnote", layout_.Footnote, 0, 5 + kFooterHeight + 2, 400,
                                                     kLineHeight - 1, ClientReportFont(kLineFont)));
    definition_.Bands.push_back(std::move(summary));
}

report::ReportDefinition StateLocalReport::Definition() const {
    report::ReportDefinition definition = definition_;
    definition.Title = std::string(layout_.Title);
    if (suppressDetails_) report::SuppressDetailBands(definition.Bands);
    return definition;
}

std::unique_ptr<report::ReportPrinter> StateLocalReport::MakePrinter(report::ReportPrinter::Clock clock) const {
    return std::make_unique<report::ReportPrinter>(Definition(), &rows_, std::move(clock));
}

} // namespace formkit
