// A state and local report over a memory table of rows that each carry a
// state, a locality and four amounts (state amount and tax, local amount
// and tax): printed in state and locality order with each row's amounts
// (blank when zero), a footer per locality (its count of rows, worded by
// the report, and its local sums), a footer per state (" TOTALS" and its
// four sums), the grand totals and an optional footnote. With details
// suppressed only the footers and totals print, and the client line says
// so. The W-2's wage report and the W-2G's winnings report are such
// reports; each gives its columns and words as a StateLocalReportLayout.
//
// Definition() hands out the layout with events bound to the object, so
// the object must outlive every report printer made from it.
//
// User-interface thread only (it reads the data module's tables).
#pragma once

#include "formkit/reports/form_report_header.h"
#include "report/report_definition.h"
#include "report/report_printer.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace datamodel {
struct ProgramValues;
} // namespace datamodel

namespace platform {
class TDataSet;
} // namespace platform

namespace report {
class ReportContext;
} // namespace report

namespace zod {
class TZODTable;
} // namespace zod

namespace formkit {

// A column of the report: its left edge and width in points.
struct StateLocalColumn {
    double Left;
    double Width;
};

// One of the four summed amounts: its column and its name in the memory
// table.
struct StateLocalSum {
    StateLocalColumn Column;
    std::string_view Field;
};

struct StateLocalReportLayout {
    // The title; the page header adds " (" + tax year + ")".
    std::string_view Title;
    double ColumnHeaderHeight = 16;
    // The column header band's captions (StateLocalHeading) and the detail
    // line's elements (StateLocalField, StateLocalAmount, StateLocalText).
    std::vector<report::ReportElement> Headings;
    std::vector<report::ReportElement> Detail;
    // The locality footer's count ends at CountRight; the state footer's
    // " TOTALS" text is StateTotalsWidth wide.
    double CountRight = 0;
    double StateTotalsWidth = 0;
    StateLocalSum StateAmount;
    StateLocalSum StateTax;
    StateLocalSum LocalAmount;
    StateLocalSum LocalTax;
    // A locality that is empty or reads EmptyLocality (trimmed) is "LOCAL".
    std::string_view EmptyLocality;
    // The counted noun after the locality: Singular for a count of 1 or
    // less, else Plural (" EMPLOYEE", " EMPLOYEES").
    std::string_view Singular;
    std::string_view Plural;
    // Printed under the grand totals; empty: nothing.
    std::string_view Footnote;
};

inline constexpr std::string_view kStateLocalSuppressedSuffix = " -- Details Suppressed";
inline constexpr std::string_view kStateLocalGrandTotals = "GRAND TOTALS";
inline constexpr std::string_view kStateLocalSumMask = "###,###,###.00";

// A caption of the column header band, bold.
report::ReportElement StateLocalHeading(std::string name, std::string_view text, double left, double top,
                                        double width, bool underline,
                                        report::TextAlign alignment = report::TextAlign::Left);
// A detail element whose text `text` gives.
report::ReportElement StateLocalText(std::string name, const StateLocalColumn& column,
                                     std::function<std::string(report::ReportContext&)> text);
// A detail element showing the row's `field`, trimmed.
report::ReportElement StateLocalField(std::string name, const StateLocalColumn& column, std::string field);
// A detail amount of the row's `field`, right-aligned, "$" blanked,
// nothing when it reads 0.
report::ReportElement StateLocalAmount(std::string name, const StateLocalColumn& column, std::string field);

// The locality footer's text: count + " " + state + " / " + locality (or
// "LOCAL") + the layout's singular or plural noun.
std::string StateLocalFooterText(std::string_view count, std::string_view state, std::string_view locality,
                                 const StateLocalReportLayout& layout);

class StateLocalReport {
public:
    // Borrows the Client table, the run's values and `rows`, the work table
    // pointed at the memory table in the report's order; all outlive the
    // object.
    StateLocalReport(zod::TZODTable& clients, const datamodel::ProgramValues& program, platform::TDataSet& rows,
                     StateLocalReportLayout layout);
    StateLocalReport(const StateLocalReport&) = delete;
    StateLocalReport& operator=(const StateLocalReport&) = delete;

    void SetSuppressDetails(bool value) { suppressDetails_ = value; }
    bool SuppressDetails() const { return suppressDetails_; }

    report::ReportDefinition Definition() const;
    std::unique_ptr<report::ReportPrinter> MakePrinter(report::ReportPrinter::Clock clock = {}) const;

private:
    zod::TZODTable& clients_;
    const datamodel::ProgramValues& program_;
    platform::TDataSet& rows_;
    StateLocalReportLayout layout_;
    report::ReportDefinition definition_;
    bool suppressDetails_ = false;
    std::string currentState_;
    std::string currentLocal_;
    FormReportClient client_;
};

} // namespace formkit
