// TrptC: the 1099-C control report. Six rows per return (markers with
// "(Foreign)", the trimmed name and address block, the taxpayer ID with
// the W-9 date, the date of the identifiable event, the amount, interest
// and fair market value, the event code, the three description lines, the
// debtor's liability sentence and the e-mail), a silver bar between
// returns, and the totals of the three amounts over the returns that are
// not void (the interest only when not zero) with the number of debtors
// and the TIN hash.
//
// User-interface thread only (see formkit/reports/control_report.h).
#pragma once

#include "formkit/reports/control_report.h"
#include "formkit/reports/dated_return_control_report.h"

#include <memory>
#include <string_view>

namespace forms::acs {

class TrptC final : public formkit::DatedReturnControlReport {
public:
    static constexpr std::string_view kTitle = "1099-C Control Report";
    static constexpr std::string_view kTotalCaption = "Total debtors recorded:";
    static constexpr std::string_view kNameSubtitle = "Sorted by Debtor Name";
    static constexpr std::string_view kForeign = "(Foreign)";
    static constexpr std::string_view kLiable = "The debtor was personally liable for repayment of the debt";

    explicit TrptC(const formkit::ControlReportSources& sources);
};

// The 1099-C description's control report.
std::unique_ptr<formkit::ControlReport> MakeCControlReport(const formkit::ControlReportSources& sources);

} // namespace forms::acs
