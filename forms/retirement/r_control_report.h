// TrptR: the 1099-R control report. A page header of the title and the
// client only; ten rows per return and a silver bar: the markers (with
// "FATCA"), the trimmed name and address block, "ACCT: " and "EMAIL: ",
// the taxpayer ID with the W-9 date and the CFSP code, boxes 1 to 11 each
// under its label (box 8 and box 9b with their percentages, box 11 with
// the first year of the designated Roth contributions), the indicators
// (total distribution, not determined, the distribution code in bold and
// struck through when box 7 refuses it, IRA/SEP/SIMPLE, the date of
// payment) and both state lines with their localities and the payer's
// state numbers; then the nine box totals over the returns that are not
// void, the number of recipients, the TIN hash, the sort subtitle and the
// filer's TIN, once, after the last return.
//
// User-interface thread only (see formkit/reports/control_report.h).
#pragma once

#include "formkit/reports/control_report.h"

#include <memory>
#include <string_view>

namespace forms::retirement {

class TrptR final : public formkit::ControlReport {
public:
    static constexpr std::string_view kTitle = "1099-R  Control Report";
    static constexpr std::string_view kFilerTinCaption = "Filer's TIN ";
    static constexpr std::string_view kDistCodePrefix = "DIST CODE = ";

    explicit TrptR(const formkit::ControlReportSources& sources);
};

// The 1099-R description's control report.
std::unique_ptr<formkit::ControlReport> MakeRControlReport(const formkit::ControlReportSources& sources);

} // namespace forms::retirement
