// What the two client reports of the client management window (the client
// master list, client_master_report.h, and the client activity report,
// client_activity_report.h) print alike: letter portrait paper with their
// margins, and the page header with the date and time, the page number,
// the title, the transmitter's name and a subtitle that names the order of
// the data module's Client table.
//
// User-interface thread only (the texts are read from the data module's
// tables while pages are generated).
#pragma once

#include "report/report_definition.h"

#include <functional>
#include <string>
#include <string_view>

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace clients {

// The page header's height, in points.
inline constexpr double kClientReportHeaderHeight = 46.0;
// The width inside the margins of letter paper, in points.
inline constexpr double kClientReportBodyWidth = 540.0;

// Letter portrait, 0.5 inch left, right and top, 0.75 inch at the bottom.
report::ReportPageSetup ClientReportPage();

// The trimmed Name1 of the transmitter row the data module's Transmitter
// table stands on; empty when the table is closed or empty.
std::string TransmitterName1(datamodel::TQLDM& dataModule);

// The name of the data module's Client table's current index, in upper
// case ("CLIENT", "IX_NAME", "IX_TIN"); empty for none.
std::string ClientIndexName(datamodel::TQLDM& dataModule);

// The page header band "PageHeader": the date and time at the left, "Page "
// and the page number at the right, `title` centred over the transmitter's
// Name1 and the text `subtitle` gives (both read as each page begins).
// `onPagePrint`, when set, runs before the header of every page prints.
report::ReportBand ClientReportPageHeader(datamodel::TQLDM& dataModule, std::string title,
                                          std::function<std::string()> subtitle,
                                          std::function<void()> onPagePrint = {});

// The date and time at the top left and "Page " + the page number at the
// top right of `band` (8-point type across the body width), as elements
// named `dateName` and `pageName`.
void AddClientReportDateAndPage(report::ReportBand& band, std::string dateName, std::string pageName);

// A label of `font` whose text `text` gives each time it prints (the
// label's own text stays empty). An empty text prints nothing.
report::ReportElement ClientReportText(std::string name, double left, double top, double width, double height,
                                       std::function<std::string(report::ReportContext&)> text,
                                       const report::ReportFont& font,
                                       report::TextAlign alignment = report::TextAlign::Left);

// A fixed label.
report::ReportElement ClientReportLabel(std::string name, std::string_view text, double left, double top,
                                        double width, double height, const report::ReportFont& font,
                                        report::TextAlign alignment = report::TextAlign::Left);

// A horizontal line `width` points long, `top` from the band's top.
report::ReportElement ClientReportRule(std::string name, double top, double width = kClientReportBodyWidth,
                                       double penWidth = 0.75);

// Arial of `size` points, bold when `bold`.
report::ReportFont ClientReportFont(double size, bool bold = false);

} // namespace clients
