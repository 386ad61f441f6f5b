// The form listings' page header and client values (see
// form_report_header.h).
#include "formkit/reports/form_report_header.h"

#include "clients/reports/client_master_report_header.h"
#include "datamodel/program_values.h"
#include "datamodel/tin_routines.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_hooks.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "platform/variant/variant.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace formkit {

// Two steps serve the listings' page top: the active client's row is turned into plain strings,
// and a header band is laid out from text callbacks that a listing can build on those strings. The
// lookup works on the table it is given, so it changes that table's index and, on a hit, its
// current row. In the band the title, client and information lines are callbacks run when the
// element's text is asked for, while the subtitle and the form's own lines are fixed when the band
// is built.
FormReportClient ReadFormReportClient(zod::TZODTable& clients, const datamodel::ProgramValues& program) {
    bool found = false;
    if (clients.Active()) {
        try {
            clients.SetIndexName("CLIENT");
        } catch (const std::exception&) {
            // A client table without that index is searched as it stands.
        }
        found = clients.Locate("Id", platform::Variant::FromString(program.ActiveClientID), {});
    }
    // Folds no row found, no such column and a null value into one empty string, so the lines
    // below need no checks of their own.
    const auto text = [&](std::string_view name) -> std::string {
        const platform::TField* field = found ? clients.FindField(name) : nullptr;
        return field != nullptr && !field->IsNull() ? field->AsString() : std::string();
    };
    FormReportClient client;
    // Name1 " Acme " with id "7" gives "Acme (7)"; without a row the result is " (7)", its leading
    // blank kept because only the name is trimmed.
    client.Name = platform::TrimStr(text("Name1")) + " (" + program.ActiveClientID + ")";
    client.TaxpayerId = datamodel::FormatTIN(text("TINType"), text("TIN"), program.PrefSuppressDashes);
    client.TaxYear = platform::TrimStr(text("TaxYear"));
    return client;
}

report::ReportBand FormReportPageHeader(double height, const FormReportHeaderNames& names,
                                        std::function<std::string()> title, std::function<std::string()> clientName,
                                        std::function<std::string()> information, std::string_view subtitle,
                                        const FormDescription* form) {
    using clients::ClientReportFont;
    report::ReportBand band;
    band.Name = "PageHeaderBand1";
    band.Kind = report::BandKind::PageHeader;
    band.Height = height;
    clients::AddClientReportDateAndPage(band, "QRSysData1", "QRSysData2");
    // Takes top before left, the reverse of ClientReportText, which gets left first; swapping two
    // numbers in a call still compiles.
    const auto line = [&band](std::string name, double top, double left, double width, double lineHeight,
                              std::function<std::string()> text, const report::ReportFont& font) {
        band.Elements.push_back(clients::ClientReportText(
            std::move(name), left, top, width, lineHeight,
            [text = std::move(text)](report::ReportContext&) { return text(); }, font, report::TextAlign::Center));
    };
    // The title spans 100 to 440 and the lines below 60 to 480, so all centre on 270.
    line("QRSysData3", 0, 100, 340, 14, std::move(title), ClientReportFont(10, true));
    line(names.ClientName, 16, 60, 420, 12, std::move(clientName), ClientReportFont(9));
    line("lbClientInformation", 29, 60, 420, 12, std::move(information), ClientReportFont(9));
    if (!subtitle.empty()) {
        band.Elements.push_back(clients::ClientReportLabel("lbSubTitle", subtitle, 60, 42, 420, 12,
                                                           ClientReportFont(9), report::TextAlign::Center));
    }
    std::vector<std::string> formLines;
    if (form != nullptr && form->hooks != nullptr) form->hooks->ReportHeader(*form, formLines);
    constexpr double kFormLineHeight = 12;
    double top = 0;
    // Starts under the lowest element present, so the form's lines follow whether or not there is
    // a subtitle. With one, which ends at 42 + 12 = 54, and nothing lower, they stand at 55, 68
    // and so on.
    for (const report::ReportElement& element : band.Elements) top = std::max(top, element.Top + element.Height);
    for (std::size_t i = 0; i < formLines.size(); ++i) {
        top += 1;
        band.Elements.push_back(clients::ClientReportLabel(std::string(kFormHeaderLineName) + std::to_string(i + 1),
                                                           formLines[i], 60, top, 420, kFormLineHeight,
                                                           ClientReportFont(9), report::TextAlign::Center));
        top += kFormLineHeight;
        // Grows by the same 13 points that `top` advances, so two lines add 26 and the room left
        // under the last line stays as the caller's height set it.
        band.Height += kFormLineHeight + 1;
    }
    return band;
}

} // namespace formkit
