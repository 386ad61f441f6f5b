// TrptW2: the W-2 control report. Six lines per W-2 (the employee's name
// and address block beside the wages, social security, Medicare, tips,
// box 11 and dependent care amounts and the four box 12 codes and amounts;
// the box 14 lines; the indicators and e-mail; the SSN, control number and
// employee ID), a bar between W-2s, then the totals over the W-2s that are
// not VOID: the eleven amounts, the hash of the SSNs, the number of
// employees (VOID ones included) and the box 12 totals by code.
//
// User-interface thread only (see formkit/reports/control_report.h).
#pragma once

#include "formkit/reports/control_report.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TDataSet;
class TField;
} // namespace platform

namespace forms::w2 {

class TrptW2 final : public formkit::ControlReport {
public:
    static constexpr std::string_view kTitle = "W-2 Control Report";
    static constexpr std::string_view kTotalEmployees = "Total employees:";
    static constexpr std::string_view kHashOfSsn = "Hash of SSN:";
    static constexpr std::string_view kNotSubjectToFica = "NOT SUBJECT TO FICA";
    // Box 12 codes by slot: a letter is its place in the alphabet (A 1 ..
    // Z 26), the double letters 27 .. 34.
    static constexpr std::size_t kBox12Slots = 35;

    explicit TrptW2(const formkit::ControlReportSources& sources);

    // The slot of box 12 code `code` (trimmed): 0 for a code of none.
    static std::size_t Box12Slot(std::string_view code);
    // The box 12 total of `code` in ten-thousandths over the last run.
    int64_t Box12Total(std::string_view code) const;
    // The sort line of the cursor's index `indexName`.
    static std::string SubtitleOf(std::string_view indexName);
    // The indicators line: "[VOID]", or the concatenation of "[STAT EMP] ",
    // "[RET PLAN] " and "[3RD PARTY]" for the boxes set, trimmed.
    static std::string IndicatorText(bool isVoid, bool statutory, bool retirement, bool thirdParty);

private:
    // Before each W-2, after the common sums: the address lines and, for a
    // W-2 that is not VOID, the box 12 sums.
    void ReadW2(report::ReportContext& context);
    std::string SsnText(report::ReportContext& context) const;

    // The W-2's columns the rows print, found once per data set rather
    // than by name for every element of every W-2.
    std::size_t Bind(std::string_view column);
    const platform::TField* Bound(report::ReportContext& context, std::size_t column);
    std::string BoundText(report::ReportContext& context, std::size_t column);
    bool BoundFlag(report::ReportContext& context, std::size_t column);
    int64_t BoundAmount(report::ReportContext& context, std::size_t column);
    // A row's amount of `column` as RowAmountText gives it, struck through
    // on a VOID W-2.
    report::ReportElement BoundAmountElement(std::string name, std::string_view column, double right, double width,
                                             double height);
    // The columns ReadW2 reads, bound in kReadColumns' order.
    std::vector<std::size_t> read_;
    std::vector<std::string> boundNames_;
    std::vector<const platform::TField*> boundFields_;
    const platform::TDataSet* boundTo_ = nullptr;

    zod::TZODTable& returns_;
    std::array<int64_t, kBox12Slots> box12_{};
    std::array<std::string, 4> lines_;
};

// The W-2 description's control report.
std::unique_ptr<formkit::ControlReport> MakeW2ControlReport(const formkit::ControlReportSources& sources);

} // namespace forms::w2
