// The control reports of the 1099-Q (TrptQ) and the 1099-SA (TrptMSA).
// Six rows per return: the markers, the trimmed name and address block,
// the taxpayer ID with the W-9 date, the boxes' amounts struck out on a
// void return, and the form's codes; the totals of the amounts over the
// returns that are not void, the number of recipients and the TIN hash.
// The 1099-Q marks its check boxes by two-letter codes (TT, PP, SP, CE,
// DB) which its summary explains, and sorts IX_NAME1 as "Participant
// Name"; the 1099-SA names its distribution code and its account types.
//
// User-interface thread only (see formkit/reports/control_report.h).
#pragma once

#include "formkit/reports/control_report.h"

#include <memory>
#include <string_view>

namespace forms::retirement {

class TrptQ final : public formkit::ControlReport {
public:
    static constexpr std::string_view kTitle = "1099-Q Control Report";
    static constexpr std::string_view kNameSubtitle = "Sorted by Participant Name";
    static constexpr std::string_view kLegend[] = {
        "TT = Trustee-to-Trustee Transfer",
        "PP = Gross Distribution was from a Private Program",
        "SP = Gross Distribution was from a State Program",
        "CE = Gross Distribution is a Coverdell ESA distribution",
        "DB = Recipient is not the Designated Beneficiary",
    };

    explicit TrptQ(const formkit::ControlReportSources& sources);
};

class TrptMSA final : public formkit::ControlReport {
public:
    static constexpr std::string_view kTitle = "1099-SA Control Report";

    explicit TrptMSA(const formkit::ControlReportSources& sources);
};

std::unique_ptr<formkit::ControlReport> MakeQControlReport(const formkit::ControlReportSources& sources);
std::unique_ptr<formkit::ControlReport> MakeSaControlReport(const formkit::ControlReportSources& sources);

} // namespace forms::retirement
