// The control reports of the 1098-E, 1098-F and 1098-T: six rows per
// return (the markers, the name and address block, the taxpayer ID and the
// W-9 or W-9S date, the form's own values), a silver bar between returns,
// and the number of returns, the TIN hash and the totals of the amounts
// over the returns that are not void. The 1098-F's totals keep the texts
// the report has always printed ("= Total Restitution/Remedation").
//
// User-interface thread only (see formkit/reports/control_report.h).
#pragma once

#include "formkit/reports/control_report.h"

#include <memory>
#include <string_view>

namespace forms::mortgage {

class TrptT98E final : public formkit::ControlReport {
public:
    static constexpr std::string_view kTitle = "1098-E Control Report";
    explicit TrptT98E(const formkit::ControlReportSources& sources);
};

class TrptT98F final : public formkit::ControlReport {
public:
    static constexpr std::string_view kTitle = "1098-F Control Report";
    explicit TrptT98F(const formkit::ControlReportSources& sources);
};

class TrptT98T final : public formkit::ControlReport {
public:
    static constexpr std::string_view kTitle = "1098-T Control Report";
    explicit TrptT98T(const formkit::ControlReportSources& sources);
};

std::unique_ptr<formkit::ControlReport> Make1098EControlReport(const formkit::ControlReportSources& sources);
std::unique_ptr<formkit::ControlReport> Make1098FControlReport(const formkit::ControlReportSources& sources);
std::unique_ptr<formkit::ControlReport> Make1098TControlReport(const formkit::ControlReportSources& sources);

} // namespace forms::mortgage
