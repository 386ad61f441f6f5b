// TrptW2c: the W-2c control report. Seventeen rows per W-2c: the
// employee block (name, the previously reported name in brackets, street,
// second line, city line; the foreign country and the e-mail below) beside
// each box's previously reported and corrected values (only of a box the
// W-2c reports: one that is no correction shows neither), the correct SSN
// with " (C)" and the incorrect one with " (X)", "[ V O I D ]" for a VOID
// W-2c (its amounts struck through), box 14 and box 12 side by side; then
// the number of employees (VOID ones included), the hash of the correct
// SSNs and the previous and corrected sums of the fourteen amounts over
// the W-2cs that are not VOID.
//
// User-interface thread only (see formkit/reports/control_report.h).
#pragma once

#include "formkit/reports/control_report.h"
#include "platform/base/currency.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace forms::w2 {

class TrptW2c final : public formkit::ControlReport {
public:
    static constexpr std::string_view kTitle = "W-2c Control Report";
    static constexpr std::string_view kVoidText = "[ V O I D ]";
    static constexpr std::string_view kCorrectedSsnOrName = "CORR SSN OR NAME";

    explicit TrptW2c(const formkit::ControlReportSources& sources);

    // The sum of the correct SSNs of the W-2cs not VOID in the last run.
    int64_t HashOfSSN() const { return hash_; }
    // The sort line of the cursor's index `indexName`.
    static std::string SubtitleOf(std::string_view indexName);
    // The employee block: the lines given, empty ones taken out and the
    // rest moved up, then empty lines to five.
    static std::array<std::string, 5> EmployeeBlock(std::array<std::string, 5> lines);

private:
    void ReadW2c(report::ReportContext& context);
    // What the W-2c printing reports in `column` ("PWages", "CB14Line2"
    // ...), by the W-2c's correction rules (efile/w2c_corrections.h).
    std::optional<platform::Currency> ReportedAmount(std::string_view column) const;
    bool Reported(std::string_view column) const;

    zod::TZODTable& returns_;
    std::array<std::string, 5> block_;
    int64_t hash_ = 0;
};

// The W-2c description's control report.
std::unique_ptr<formkit::ControlReport> MakeW2cControlReport(const formkit::ControlReportSources& sources);

} // namespace forms::w2
