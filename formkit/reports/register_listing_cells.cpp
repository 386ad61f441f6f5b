// The register listings' shared cells (see register_listing_cells.h).
#include "formkit/reports/register_listing_cells.h"

#include "clients/reports/client_master_report_header.h"
#include "platform/text/trim.h"
#include "report/current_row.h"

#include <utility>

namespace formkit {

// Builds the listings' cells in layers: a field is a line whose callback reads one trimmed column
// of the current return each time its text is asked for, while a header's caption is fixed when it
// is made.
std::string RegisterText(report::ReportContext& context, std::string_view column) {
    return platform::TrimStr(report::CurrentText(context, column));
}

report::ReportElement RegisterHeader(std::string name, std::string_view text, const RegisterColumn& column) {
    report::ReportFont font = clients::ClientReportFont(9);
    font.Underline = true;
    return clients::ClientReportLabel(std::move(name), text, column.left, 1, column.width, 14, font);
}

report::ReportElement RegisterLine(std::string name, const RegisterColumn& column,
                                   std::function<std::string(report::ReportContext&)> text) {
    return clients::ClientReportText(std::move(name), column.left, 1, column.width, kRegisterTextHeight,
                                     std::move(text), clients::ClientReportFont(kRegisterLineFont));
}

report::ReportElement RegisterField(std::string name, const RegisterColumn& column, std::string field) {
    // The callback owns its copy of the column name, since it runs after this function has
    // returned.
    return RegisterLine(std::move(name), column, [field = std::move(field)](report::ReportContext& context) {
        return RegisterText(context, field);
    });
}

} // namespace formkit
