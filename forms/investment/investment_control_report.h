// The control reports of the 1099-B, 1099-DIV, 1099-INT and 1099-OID
// windows: one report built from each form's layout table. Every return
// prints its markers, name and address block, taxpayer ID column and two
// columns of boxes (a caption and the amount, date or text of each); the
// summary prints the number of returns, the TIN hash and one total per
// amount column of the block. The forms differ only in their tables
// (investment_control_layouts.cpp).
//
// User-interface thread only (see formkit/reports/control_report.h).
#pragma once

#include "formkit/reports/control_report.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace forms::investment {

// What a cell of the report prints of its column.
enum class ReportValue : uint8_t {
    None,      // the caption alone
    Amount,    // the amount, its "$" a blank, struck through on a void return
    Text,      // the column's text as stored
    ShortDate, // the date as "mm/dd/yy"
    StateTax,  // an amount that prints nothing while the state `stateColumn`
               // is blank and the amount is zero
};

// A text of a return computed from its columns (an indicator's text, a
// state caption); empty prints nothing.
using ReturnTextOf = std::string (*)(report::ReportContext& context);

// A box cell: its caption (fixed, or `captionOf` when set), and the value
// of `column`.
struct ReportBoxCell {
    std::string_view caption = {};
    std::string_view column = {};
    ReportValue value = ReportValue::None;
    ReturnTextOf captionOf = nullptr;
    std::string_view stateColumn = {};
};

// Where a further text of the left part of a row prints.
enum class ReportZone : uint8_t { Marker, Address, Tin };

// A further text of the left part: row `row` (from 0) of the zone.
struct ReportSideCell {
    uint8_t row = 0;
    ReportZone zone = ReportZone::Address;
    std::string_view name = {};
    ReturnTextOf text = nullptr;
    bool bold = false;
    report::TextAlign alignment = report::TextAlign::Left;
};

// A total of the summary: its caption (fixed, or `captionOf`) and column;
// an empty column is an empty line.
struct ReportTotal {
    std::string_view caption = {};
    std::string_view column = {};
    ReturnTextOf captionOf = nullptr;
};

struct InvestmentReportLayout {
    std::string_view title = {};
    // The column header over both box columns, with its blanks.
    std::string_view boxesHeader = {};
    // Inches from the left margin: the TIN column, each box column's
    // caption and the right edge of its amounts.
    double tinLeft = 0;
    double firstLeft = 0, firstRight = 0;
    double secondLeft = 0, secondRight = 0;
    // The marker of a foreign return.
    std::string_view foreignMarker = "Foreign";
    // The row of the "ACCT: " line, and whether its caption prints also
    // without an account.
    uint8_t accountRow = 5;
    bool accountCaptionAlways = false;
    // The second-notice and CFSP lines of the TIN column change places.
    bool cfspAboveNotice = false;
    // The rows of the two box columns, top to bottom (at least six).
    std::span<const ReportBoxCell> first = {};
    std::span<const ReportBoxCell> second = {};
    std::span<const ReportSideCell> side = {};
    // The summary's totals, each column top to bottom; no second column:
    // the first column's captions from the first box column and its totals
    // at the second's right edge.
    std::span<const ReportTotal> firstTotals = {};
    std::span<const ReportTotal> secondTotals = {};
    // The client's column whose value follows the client's TIN line after
    // " RTN # " when it has one.
    std::string_view clientSuffixColumn = {};
};

class TrptInvestment final : public formkit::ControlReport {
public:
    TrptInvestment(const formkit::ControlReportSources& sources, const InvestmentReportLayout& layout);

    // ---- The texts of the layouts' computed cells.
    static std::string FieldTextOf(report::ReportContext& context, std::string_view column) {
        return FieldText(context, column);
    }
    static bool FieldFlagOf(report::ReportContext& context, std::string_view column) {
        return FieldFlag(context, column);
    }
    static std::string PrefixedOf(report::ReportContext& context, std::string_view prefix, std::string_view column) {
        return Prefixed(context, prefix, column);
    }

private:
    std::string clientSuffix_;
};

extern const InvestmentReportLayout kBControlLayout;
extern const InvestmentReportLayout kDivControlLayout;
extern const InvestmentReportLayout kIntControlLayout;
extern const InvestmentReportLayout kOidControlLayout;

// The descriptions' control reports.
std::unique_ptr<formkit::ControlReport> MakeBControlReport(const formkit::ControlReportSources& sources);
std::unique_ptr<formkit::ControlReport> MakeDivControlReport(const formkit::ControlReportSources& sources);
std::unique_ptr<formkit::ControlReport> MakeIntControlReport(const formkit::ControlReportSources& sources);
std::unique_ptr<formkit::ControlReport> MakeOidControlReport(const formkit::ControlReportSources& sources);

} // namespace forms::investment
