// TrptT98C: the 1098-C control report. Per return five rows (markers, the
// donor's name and address block, the taxpayer ID and W-9 date, the dates
// of contribution and sale, the vehicle with its odometer and
// identification number, the arm's length and box 7 notes, boxes 4c and 6b)
// and two lines of the certifications' marks with the descriptions of
// boxes 5c and 6c; the totals of boxes 4c and 6b over the returns that are
// not void, the number of donors and the TIN hash. The page header's
// period line names the contribution and sale periods the report covers.
//
// User-interface thread only (see formkit/reports/control_report.h).
#pragma once

#include "formkit/reports/control_report.h"

#include <memory>
#include <string>
#include <string_view>

namespace forms::mortgage {

class TrptT98C final : public formkit::ControlReport {
public:
    static constexpr std::string_view kTitle = "1098-C Control Report";
    static constexpr std::string_view kArmsLength = "** ARM'S LENGTH TRANSACTION";
    static constexpr std::string_view kDoNotFile = "** DO NOT FILE COPY A OR FURNISH COPY B";

    explicit TrptT98C(const formkit::ControlReportSources& sources);

    // The periods the returns were chosen by ("01/01/2024 - 03/31/2024",
    // "From 01/01/2024", ...); empty: no choice by that date.
    void SetContributionPeriod(std::string period) { contributionPeriod_ = std::move(period); }
    void SetSalePeriod(std::string period) { salePeriod_ = std::move(period); }

    // The page header's period line: "Complete Listing" without periods,
    // else "Sales " + the sale period and/or "Contributions " + the
    // contribution period, the sale first, parted by ", ".
    static std::string PeriodLine(std::string_view contribution, std::string_view sale);
    // A certification's mark: "[X]" when set, "[ ]" when not.
    static std::string_view CheckMark(bool set) { return set ? "[X]" : "[ ]"; }

private:
    std::string contributionPeriod_;
    std::string salePeriod_;
};

std::unique_ptr<formkit::ControlReport> Make1098CControlReport(const formkit::ControlReportSources& sources);

} // namespace forms::mortgage
