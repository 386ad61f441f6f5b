// TrptW2G: the W-2G control report, "W-2G Control Report". Six rows per
// return: the winner's name and address block with the street line "12
// MAIN ST #4B", the date won, transaction, wager description and the two
// identification numbers, boxes 1, 4 and 7, the race, cashier, window and
// locality, boxes 14 to 17, then the taxpayer ID in bold ("MISSING TIN"
// when there is none), the name control, box 13's state and the payer's
// state id, and the mark "[CORR-G]", "[CORR-C]" or "[ VOID ]" (the last
// wins). The page header carries the filter's period line ("Complete
// Listing" without one); the summary counts the returns listed (the
// filtered ones), hashes their TINs, totals the seven amounts over those
// not void and prints the filter's title ("*** SINGLE WINNER DETAIL ***").
//
// User-interface thread only (see formkit/reports/control_report.h).
#pragma once

#include "formkit/reports/control_report.h"

#include <memory>
#include <string>
#include <string_view>

namespace forms::gambling {

class TrptW2G final : public formkit::ControlReport {
public:
    static constexpr std::string_view kTitle = "W-2G Control Report";
    static constexpr std::string_view kCompleteListing = "Complete Listing";
    static constexpr std::string_view kMissingTin = "MISSING TIN";

    explicit TrptW2G(const formkit::ControlReportSources& sources);

    // The mark of a return: "[ VOID ]" over "[CORR-C]" over "[CORR-G]".
    static std::string_view Mark(bool correctedG, bool correctedC, bool isVoid);
    // The street line: the trimmed street, then " #" and the apartment as
    // stored when the trimmed apartment is not blank.
    static std::string StreetLine(std::string_view street, std::string_view apartment);

private:
    void ReadBlock(report::ReportContext& context);

    std::string period_;
    std::string title_;
    // The address block of the return printing, lines 1 to 5.
    AddressBlock block_;
};

std::unique_ptr<formkit::ControlReport> MakeW2gControlReport(const formkit::ControlReportSources& sources);

} // namespace forms::gambling
