// What the form windows' listings (the register listings and the state
// income / withholding report) print alike at the top of every page: the
// date and time and the page number, the report's title with the client's
// tax year, the client's name and id, a line of client information and the
// form's own lines (its hooks' ReportHeader); and the active client's
// values those lines are made of.
//
// User-interface thread only (the client row is read from its table).
#pragma once

#include "report/report_definition.h"

#include <functional>
#include <string>
#include <string_view>

namespace datamodel {
struct ProgramValues;
} // namespace datamodel

namespace zod {
class TZODTable;
} // namespace zod

namespace formkit {

struct FormDescription;

// The active client as the listings print it.
struct FormReportClient {
    // Trimmed Name1 + " (" + the client id + ")".
    std::string Name;
    // The formatted TIN (FormatTIN with the dash preference).
    std::string TaxpayerId;
    std::string TaxYear;
};

// The row of `clients` whose Id is the program's active client (looked up
// on the "CLIENT" index when the table has it); a missing row or a closed
// table gives empty values around the id.
FormReportClient ReadFormReportClient(zod::TZODTable& clients, const datamodel::ProgramValues& program);

// The names of the page header's elements that differ between the
// listings.
struct FormReportHeaderNames {
    std::string ClientName;
};

// The name of the page header's n-th line of the form's own (from 1):
// "lbFormHeader1" ...
inline constexpr std::string_view kFormHeaderLineName = "lbFormHeader";

// The page header band "PageHeaderBand1", `height` points high: the date
// and time ("QRSysData1"), "Page " and the number ("QRSysData2"),
// `title`() centred ("QRSysData3"), `clientName`() below it,
// `information`() below that ("lbClientInformation"), and, when
// `subtitle` is not empty, that text on a fourth line ("lbSubTitle").
// Below those, each line `form`'s hooks add (none without a form or its
// hooks), the band growing by a line's height for each.
report::ReportBand FormReportPageHeader(double height, const FormReportHeaderNames& names,
                                        std::function<std::string()> title, std::function<std::string()> clientName,
                                        std::function<std::string()> information, std::string_view subtitle,
                                        const FormDescription* form);

} // namespace formkit
