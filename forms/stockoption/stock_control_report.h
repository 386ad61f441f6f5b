// Trpt3921 and Trpt3922: the 3921 and 3922 control reports. Six rows per
// return (markers, the employee's name and address block, the taxpayer
// ID, the option dates, the prices and the share count, and on the 3921
// box 6's four lines), the prices never struck out, the share count struck
// out on a void return; the summary holds the number of employees, the
// share total of the returns that are not void and the TIN hash. Neither
// keeps money totals.
//
// User-interface thread only (see formkit/reports/control_report.h).
#pragma once

#include "formkit/reports/control_report.h"

#include <memory>
#include <string>
#include <string_view>

namespace forms::stockoption {

inline constexpr std::string_view kEmployeesRecorded = "Total employees recorded:";

class TrptStock final : public formkit::ControlReport {
public:
    static constexpr std::string_view k3921Title = "3921 Control Report";
    static constexpr std::string_view k3922Title = "3922 Control Report";

    // The 3921 report when `form3921`, else the 3922 report.
    TrptStock(const formkit::ControlReportSources& sources, bool form3921);

    // The share total of the returns printed so far that are not void.
    double ShareTotal() const noexcept { return shares_; }

private:
    void Lay3921();
    void Lay3922();
    void AddSummary(double shareRight);

    double shares_ = 0;
};

std::unique_ptr<formkit::ControlReport> Make3921ControlReport(const formkit::ControlReportSources& sources);
std::unique_ptr<formkit::ControlReport> Make3922ControlReport(const formkit::ControlReportSources& sources);

} // namespace forms::stockoption
