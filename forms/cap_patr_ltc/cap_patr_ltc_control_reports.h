// The control reports of the 1099-CAP, 1099-PATR and 1099-LTC windows.
// TrptCAP: six rows per return (markers, the name and address block, the
// taxpayer ID with the W-9 date and the e-mail, the date of the sale, the
// receipts with their dollar sign, the shares and the classes of stock)
// and the receipts total. TrptPATR: seven rows per return, the boxes 1 to
// 12 in two label-and-amount columns with the box 12 type, the specified
// cooperative and the e-mail in lower case, and the total of every box
// beside its label. TrptLTC: the policyholder and the insured person side
// by side (the insured's block closed up like the policyholder's, its ZIP
// cut to five digits, its SSN formatted or truncated with the
// policyholder's TIN), the kinds of payment and illness, and the totals of
// boxes 1 and 2.
//
// User-interface thread only (see formkit/reports/control_report.h).
#pragma once

#include "formkit/reports/control_report.h"
#include "formkit/reports/dated_return_control_report.h"

#include <memory>
#include <string>
#include <string_view>

namespace datamodel {
struct ProgramValues;
} // namespace datamodel

namespace forms::cap_patr_ltc {

class TrptCAP final : public formkit::DatedReturnControlReport {
public:
    static constexpr std::string_view kTitle = "1099-CAP Control Report";
    static constexpr std::string_view kTotalCaption = "Total shareholders recorded:";
    static constexpr std::string_view kNameSubtitle = "Sorted by Shareholder Name";

    explicit TrptCAP(const formkit::ControlReportSources& sources);
};

class TrptPATR final : public formkit::ControlReport {
public:
    static constexpr std::string_view kTitle = "1099-PATR Control Report";
    static constexpr std::string_view kNameSubtitle = "Sorted by Recipient Name";
    static constexpr std::string_view kBox12Type = "Box 12 Type:";
    static constexpr std::string_view kSpecCoop = "SPECIFIED COOPERATIVE";

    explicit TrptPATR(const formkit::ControlReportSources& sources);
};

class TrptLTC final : public formkit::ControlReport {
public:
    static constexpr std::string_view kTitle = "1099-LTC Control Report";
    static constexpr std::string_view kTotalCaption = "Total policyholders recorded:";
    static constexpr std::string_view kNameSubtitle = "Sorted by Policyholder Name";

    explicit TrptLTC(const formkit::ControlReportSources& sources);

    // The insured's five lines of a return: the names and streets trimmed,
    // then the foreign line or the city, state and the first five
    // characters of the ZIP; closed up like the policyholder's block.
    static AddressBlock InsuredLines(bool foreign, std::string_view name1, std::string_view name2,
                                     std::string_view street, std::string_view street2, std::string_view street3,
                                     std::string_view city, std::string_view state, std::string_view zip);

private:
    const datamodel::ProgramValues& program_;
};

// The descriptions' control reports.
std::unique_ptr<formkit::ControlReport> MakeCapControlReport(const formkit::ControlReportSources& sources);
std::unique_ptr<formkit::ControlReport> MakePatrControlReport(const formkit::ControlReportSources& sources);
std::unique_ptr<formkit::ControlReport> MakeLtcControlReport(const formkit::ControlReportSources& sources);

} // namespace forms::cap_patr_ltc
