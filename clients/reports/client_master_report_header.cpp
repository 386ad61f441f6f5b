// The paper and the page header the client reports share.
#include "clients/reports/client_master_report_header.h"

#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <utility>

namespace clients {

// Builds the shared paper setup and page header as plain report values, keeping no state between
// calls. Small makers fill in one font, label or rule each, and ClientReportPageHeader puts them
// together into a band. Fixed texts are copied in while the band is built, whereas the
// transmitter's name and the subtitle are stored as functions and fetched at each printing. The
// band therefore holds a reference to the data module, which must outlive it.
report::ReportPageSetup ClientReportPage() {
    report::ReportPageSetup page;
    // 612 less the two side margins of 36 leaves 540, the value of kClientReportBodyWidth. The
    // page number is placed by that constant, so paper, margins and constant must change together.
    page.Width = 612.0;
    page.Height = 792.0;
    page.LeftMargin = 36.0;
    page.RightMargin = 36.0;
    page.TopMargin = 36.0;
    page.BottomMargin = 54.0;
    return page;
}

std::string TransmitterName1(datamodel::TQLDM& dataModule) {
    zod::TZODTable& transmitter = dataModule.Transmitter();
    // Active is tested first, so that a closed table is never asked whether it is empty. The empty
    // answer makes the header drop the name line.
    if (!transmitter.Active() || transmitter.IsEmpty()) return {};
    return platform::TrimStr(transmitter.FieldByName("Name1").AsString());
}

std::string ClientIndexName(datamodel::TQLDM& dataModule) {
    // Trimmed and upper-cased so that callers can compare the name with upper-case literals.
    return platform::AnsiUpperCase(platform::TrimStr(dataModule.Client().GetIndexName()));
}

report::ReportFont ClientReportFont(double size, bool bold) {
    report::ReportFont font;
    font.Family = "Arial";
    font.Size = size;
    font.Bold = bold;
    return font;
}

report::ReportElement ClientReportText(std::string name, double left, double top, double width, double height,
                                       std::function<std::string(report::ReportContext&)> text,
                                       const report::ReportFont& font, report::TextAlign alignment) {
    report::ReportElement element;
    element.Name = std::move(name);
    element.Kind = report::ElementKind::Label;
    element.Left = left;
    element.Top = top;
    element.Width = width;
    element.Height = height;
    element.Font = font;
    element.Alignment = alignment;
    // The element owns the moved-in function and calls it at each printing, so a report that runs
    // long shows current values. The function must be set, since calling an empty std::function
    // throws.
    element.BeforePrint = [text = std::move(text)](report::ReportContext& context, report::ElementPrint& print) {
        print.Text = text(context);
        print.Visible = !print.Text.empty();
    };
    return element;
}

report::ReportElement ClientReportLabel(std::string name, std::string_view text, double left, double top,
                                        double width, double height, const report::ReportFont& font,
                                        report::TextAlign alignment) {
    report::ReportElement element;
    element.Name = std::move(name);
    element.Kind = report::ElementKind::Label;
    // Copied, so the caller's characters need not outlive the element.
    element.Text = std::string(text);
    element.Left = left;
    element.Top = top;
    element.Width = width;
    element.Height = height;
    element.Font = font;
    element.Alignment = alignment;
    return element;
}

report::ReportElement ClientReportRule(std::string name, double top, double width, double penWidth) {
    report::ReportElement element;
    element.Name = std::move(name);
    element.Kind = report::ElementKind::HorizontalLine;
    element.Left = 0;
    element.Top = top;
    element.Width = width;
    element.Height = 2;
    element.PenWidth = penWidth;
    return element;
}

// Both elements are appended to whatever the band already holds and sit at its top edge, so the
// band should keep 11 points free there at both ends.
void AddClientReportDateAndPage(report::ReportBand& band, std::string dateName, std::string pageName) {
    report::ReportElement when;
    when.Name = std::move(dateName);
    when.Kind = report::ElementKind::SystemData;
    when.Text = "DateTime";
    when.Left = 0;
    when.Top = 0;
    when.Width = 150;
    when.Height = 11;
    when.Font = ClientReportFont(8);
    band.Elements.push_back(std::move(when));

    report::ReportElement page;
    page.Name = std::move(pageName);
    page.Kind = report::ElementKind::SystemData;
    page.Text = "PageNumber";
    page.Prefix = "Page ";
    // Right-aligned in a box from 440 to 540, so the number ends at the right margin however many
    // digits it has.
    page.Left = kClientReportBodyWidth - 100;
    page.Top = 0;
    page.Width = 100;
    page.Height = 11;
    page.Font = ClientReportFont(8);
    page.Alignment = report::TextAlign::Right;
    band.Elements.push_back(std::move(page));
}

report::ReportBand ClientReportPageHeader(datamodel::TQLDM& dataModule, std::string title,
                                          std::function<std::string()> subtitle, std::function<void()> onPagePrint) {
    report::ReportBand band;
    band.Name = "PageHeader";
    band.Kind = report::BandKind::PageHeader;
    band.Height = kClientReportHeaderHeight;
    // The hook is wrapped only when one was given, because calling an empty std::function would
    // throw on the first page.
    if (onPagePrint) {
        band.BeforePrint = [onPagePrint = std::move(onPagePrint)](report::ReportContext&) {
            onPagePrint();
            return true;
        };
    }

    AddClientReportDateAndPage(band, "DateTime", "PageNumber");

    // The title's box runs from 150 to 390, between the date, which ends at 150, and the page
    // number, which starts at 440. The lines below start at 16 and 29, and the last ends at 41,
    // inside the band's 46 points.
    band.Elements.push_back(
        ClientReportLabel("Title", title, 150, 0, 240, 14, ClientReportFont(10, true), report::TextAlign::Center));
    band.Elements.push_back(ClientReportText(
        "TransmitterName", 60, 16, 420, 12, [&dataModule](report::ReportContext&) { return TransmitterName1(dataModule); },
        ClientReportFont(9), report::TextAlign::Center));
    // The subtitle is called without a test, so unlike `onPagePrint` it must be set.
    band.Elements.push_back(ClientReportText(
        "Subtitle", 60, 29, 420, 12, [subtitle = std::move(subtitle)](report::ReportContext&) { return subtitle(); },
        ClientReportFont(9), report::TextAlign::Center));
    return band;
}

} // namespace clients
