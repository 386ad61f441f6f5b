// TrptNEC: the 1099-NEC control report. Six rows per return (markers, the
// name and address block, the taxpayer ID with the W-9 date and the
// second-notice, CFSP and e-mail texts, the nonemployee compensation and
// the federal withholding), a silver bar between returns, and the totals
// of both amounts over the returns that are not void with the number of
// returns and the TIN hash.
//
// User-interface thread only (see formkit/reports/control_report.h).
#pragma once

#include "formkit/reports/control_report.h"

#include <memory>
#include <string_view>

namespace forms::misc_nec {

class TrptNEC final : public formkit::ControlReport {
public:
    static constexpr std::string_view kTitle = "1099-NEC Control Report";

    explicit TrptNEC(const formkit::ControlReportSources& sources);
};

// The 1099-NEC description's control report.
std::unique_ptr<formkit::ControlReport> MakeNecControlReport(const formkit::ControlReportSources& sources);

} // namespace forms::misc_nec
