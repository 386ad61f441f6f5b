// The control reports of the 5498 family. Trpt5498 ("5498 Control
// Report"): eight lines per participant (markers, the name and address
// block, the taxpayer ID, the W-9 date and CFSP code, boxes 1 to 15 in two
// columns with box 7's kind of account and the year of a postponed
// contribution, "ACCT: ", "EMAIL: " and the RMD line of box 11), the
// thirteen totals, the count of participants and the TIN hash.
// Trpt5498Esa ("5498-ESA Control Report"): six lines per beneficiary with
// boxes 1 and 2 in their own columns. Trpt5498Sa ("5498-SA Control
// Report"): six lines per participant with boxes 1 to 5 and the kinds of
// account of box 6.
//
// User-interface thread only (see formkit/reports/control_report.h).
#pragma once

#include "formkit/reports/control_report.h"

#include <memory>
#include <string_view>

namespace forms::retirement {

class Trpt5498 final : public formkit::ControlReport {
public:
    static constexpr std::string_view kTitle = "5498 Control Report";
    explicit Trpt5498(const formkit::ControlReportSources& sources);
};

class Trpt5498Esa final : public formkit::ControlReport {
public:
    static constexpr std::string_view kTitle = "5498-ESA Control Report";
    explicit Trpt5498Esa(const formkit::ControlReportSources& sources);
};

class Trpt5498Sa final : public formkit::ControlReport {
public:
    static constexpr std::string_view kTitle = "5498-SA Control Report";
    explicit Trpt5498Sa(const formkit::ControlReportSources& sources);
};

std::unique_ptr<formkit::ControlReport> Make5498ControlReport(const formkit::ControlReportSources& sources);
std::unique_ptr<formkit::ControlReport> Make5498EsaControlReport(const formkit::ControlReportSources& sources);
std::unique_ptr<formkit::ControlReport> Make5498SaControlReport(const formkit::ControlReportSources& sources);

} // namespace forms::retirement
