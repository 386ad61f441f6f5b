// TrptA: the 1099-A control report. Six rows per return (markers, the
// trimmed name and address block, the taxpayer ID with the W-9 date and
// the e-mail, the date of acquisition, the outstanding balance and the
// fair market value with their dollar signs, the borrower's liability,
// the two description lines), a silver bar between returns, and the
// totals of both amounts over the returns that are not void with the
// number of borrowers and the TIN hash.
//
// User-interface thread only (see formkit/reports/control_report.h).
#pragma once

#include "formkit/reports/control_report.h"
#include "formkit/reports/dated_return_control_report.h"

#include <memory>
#include <string_view>

namespace forms::acs {

class TrptA final : public formkit::DatedReturnControlReport {
public:
    static constexpr std::string_view kTitle = "1099-A Control Report";
    static constexpr std::string_view kTotalCaption = "Total borrowers recorded:";
    static constexpr std::string_view kNameSubtitle = "Sorted by Borrower Name";
    static constexpr std::string_view kLiable = "  YES  ";
    static constexpr std::string_view kNotLiable = "  NO   ";

    explicit TrptA(const formkit::ControlReportSources& sources);
};

// The 1099-A description's control report.
std::unique_ptr<formkit::ControlReport> MakeAControlReport(const formkit::ControlReportSources& sources);

} // namespace forms::acs
