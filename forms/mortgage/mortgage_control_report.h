// TrptT98: the 1098 control report. Seven rows per return (markers, the
// payer's name and address block, the taxpayer ID, the co-operative's
// shares and period, the loan dates, the apartment, the property securing
// the mortgage, the eight amounts without thousands separators), a silver
// bar between returns, and the totals of the amounts and of the apportioned
// shares over the returns that are not void with the number of payers and
// the TIN hash.
//
// User-interface thread only (see formkit/reports/control_report.h).
#pragma once

#include "formkit/reports/control_report.h"

#include <memory>
#include <string>
#include <vector>
#include <string_view>

namespace forms::mortgage {

class TrptT98 final : public formkit::ControlReport {
public:
    static constexpr std::string_view kTitle = "1098 Control Report";

    explicit TrptT98(const formkit::ControlReportSources& sources);

private:
    // "ORIG: " and "ACQ: " with the loan's dates, parted by ", ".
    static std::string LoanDates(report::ReportContext& context);
    // The property securing the mortgage (property_lines.h).
    static std::vector<std::string> PropertyOf(report::ReportContext& context);

    // The apportioned shares of the counted returns printed so far.
    double shares_ = 0;
};

std::unique_ptr<formkit::ControlReport> Make1098ControlReport(const formkit::ControlReportSources& sources);

} // namespace forms::mortgage
