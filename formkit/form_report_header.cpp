// The form listings' page header and client values (see
// form_report_header.h).
#include "formkit/form_report_header.h"

#include "clients/client_master_report_header.h"
#include "datamodel/program_values.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "platform/variant/variant.h"

#include <exception>
#include <utility>

namespace formkit {

// Finding the client moves the cursor of the caller's own table, and the CLIENT index stays
// selected afterwards if it could be set. When the table is closed or holds no row for the active
// id, the name part is empty and only the id remains: id 12 gives " (12)".
FormReportClient ReadFormReportClient(zod::TZODTable& clients, const datamodel::ProgramValues& program) {
    bool found = false;
    if (clients.Active()) {
        try {
            clients.SetIndexName("CLIENT");
        } catch (const std::exception&) {
            // A client table without that index is searched as it stands.
        }
        // This stands outside the try block: a missing index is tolerated, but an exception from
        // the search itself reaches the caller.
        found = clients.Locate("Id", platform::Variant::FromString(program.ActiveClientID), {});
    }
    // Without the test of found, a failed search would read whatever record the cursor stands on
    // and print another client's data beside the active id.
    const auto text = [&](std::string_view name) -> std::string {
        const platform::TField* field = found ? clients.FindField(name) : nullptr;
        return field != nullptr && !field->IsNull() ? field->AsString() : std::string();
    };
    FormReportClient client;
    client.Name = platform::TrimStr(text("Name1")) + " (" + program.ActiveClientID + ")";
    client.TaxpayerId = datamodel::FormatTIN(text("TINType"), text("TIN"), program.PrefSuppressDashes);
    client.TaxYear = platform::TrimStr(text("TaxYear"));
    return client;
}

// The three callbacks are kept in the band and called when the report asks for an element's text,
// so whatever they capture must live as long as the band is used.
report::ReportBand FormReportPageHeader(double height, const FormReportHeaderNames& names,
                                        std::function<std::string()> title, std::function<std::string()> clientName,
                                        std::function<std::string()> information, std::string_view subtitle) {
    using clients::ClientReportFont;
    report::ReportBand band;
    band.Name = "PageHeaderBand1";
    band.Kind = report::BandKind::PageHeader;
    band.Height = height;
    clients::AddClientReportDateAndPage(band, "QRSysData1", "QRSysData2");
    // Takes top before left, the reverse of ClientReportText: the first call below means top 0,
    // left 100, width 340, height 14.
    const auto line = [&band](std::string name, double top, double left, double width, double lineHeight,
                              std::function<std::string()> text, const report::ReportFont& font) {
        band.Elements.push_back(clients::ClientReportText(
            std::move(name), left, top, width, lineHeight,
            [text = std::move(text)](report::ReportContext&) { return text(); }, font, report::TextAlign::Center));
    };
    line("QRSysData3", 0, 100, 340, 14, std::move(title), ClientReportFont(10, true));
    line(names.ClientName, 16, 60, 420, 12, std::move(clientName), ClientReportFont(9));
    line("lbClientInformation", 29, 60, 420, 12, std::move(information), ClientReportFont(9));
    // The information line ends at 29 + 12 = 41 and the subtitle starts at 42, so a band with a
    // subtitle needs a height of at least 54.
    if (!subtitle.empty()) {
        band.Elements.push_back(clients::ClientReportLabel("lbSubTitle", subtitle, 60, 42, 420, 12,
                                                           ClientReportFont(9), report::TextAlign::Center));
    }
    return band;
}

} // namespace formkit
