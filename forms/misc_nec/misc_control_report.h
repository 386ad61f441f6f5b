// TrptMISC: the 1099-MISC control report. Nine rows per return (markers,
// the name and address block, the taxpayer ID with the W-9 date, the
// second-notice and CFSP marks and the filer's state numbers, and every
// box of the form with both state lines), a silver bar between returns,
// and the totals of every box over the returns that are not void with the
// number of returns and the TIN hash. For a client of a tax year before
// 2020 each return and the totals also print the nonemployee compensation
// as "<year> NEC = $...".
//
// User-interface thread only (see formkit/reports/control_report.h).
#pragma once

#include "formkit/reports/control_report.h"

#include <memory>
#include <string_view>

namespace forms::misc_nec {

class TrptMISC final : public formkit::ControlReport {
public:
    static constexpr std::string_view kTitle = "1099-MISC Control Report";

    explicit TrptMISC(const formkit::ControlReportSources& sources);
};

// The 1099-MISC description's control report.
std::unique_ptr<formkit::ControlReport> MakeMiscControlReport(const formkit::ControlReportSources& sources);

} // namespace forms::misc_nec
