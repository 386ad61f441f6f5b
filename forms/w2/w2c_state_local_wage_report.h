// The W-2c Corrected State and Local Wage Report: for every W-2c that is
// not VOID, a row per state line it corrects whose previous or corrected
// state is filled (a box that is no correction shows neither amount),
// gathered into a memory table (the layout below) and printed in employee
// order, the previously reported line over the corrected one, with the
// grand totals of the eight amount columns.
//
// The row collection and the table's layout are pure data steps; the
// report reads the table through the data module's work table, which the
// command points at it (state_local_wage_command.h).
//
// User-interface thread only (it reads the data module's tables).
#pragma once

#include "formkit/reports/form_report_header.h"
#include "platform/dataset/dataset_types.h"
#include "report/report_definition.h"
#include "report/report_printer.h"

#include <cstdint>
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

namespace zod {
class TZODTable;
} // namespace zod

namespace forms::w2 {

// One side (previous or corrected) of a W-2c's state line.
struct CorrectedWageSide {
    std::string State;
    platform::TCurrency StateWages = 0;
    platform::TCurrency StateTax = 0;
    std::string Local;
    platform::TCurrency LocalWages = 0;
    platform::TCurrency LocalTax = 0;

    bool operator==(const CorrectedWageSide&) const = default;
};

struct CorrectedWageRow {
    std::string LastName;
    std::string FirstName;
    std::string MiddleInitial;
    std::string TIN;
    CorrectedWageSide Previous;
    CorrectedWageSide Corrected;

    bool operator==(const CorrectedWageRow&) const = default;
};

// The rows of `returns` (walked from its first W-2c): for each W-2c whose
// Void is not set, a row for line 1 when the W-2c reports the line
// (efile/w2c_corrections.h) and PState1 or CState1 (trimmed) is filled,
// then for line 2 likewise; an amount box that is no correction is 0 on
// both sides. Texts are cut to the table's widths
// (a last name to 16 characters). The engine's errors pass on.
std::vector<CorrectedWageRow> CollectCorrectedWageRows(platform::TDataSet& returns);

// The memory table's layout: Counter, LastName (16), FirstName (15),
// MiddleInitial (1), TIN (9), PState (2), PStateWages, PStateTax, PLocal
// (10), PLocalWages, PLocalTax, CState (2), CStateWages, CStateTax, CLocal
// (10), CLocalWages, CLocalTax; the primary "IX_COUNTER" and the
// case-insensitive kCorrectedWageIndex on the employee.
void DefineCorrectedWageTable(zod::TZODTable& memory);
void FillCorrectedWageTable(zod::TZODTable& memory, const std::vector<CorrectedWageRow>& rows);

inline constexpr std::string_view kCorrectedWageIndex = "IX_EMPLOYEE";
inline constexpr std::string_view kCorrectedWageIndexFields = "LastName;FirstName;MiddleInitial;TIN";

// The memory table's name for the draw `number` (below 100,000,000): its
// last 7 digits, then "WC".
std::string CorrectedWageTableName(uint32_t number);

class TrptW2CStateWage {
public:
    static constexpr std::string_view kTitle = "Corrected State and Local Wage Report";
    static constexpr std::string_view kGrandTotals = "Grand Totals:";
    static constexpr std::string_view kSumMask = "#,##0.00;(#,##0.00)";

    TrptW2CStateWage(zod::TZODTable& clients, const datamodel::ProgramValues& program, platform::TDataSet& rows);
    TrptW2CStateWage(const TrptW2CStateWage&) = delete;
    TrptW2CStateWage& operator=(const TrptW2CStateWage&) = delete;

    report::ReportDefinition Definition() const;
    std::unique_ptr<report::ReportPrinter> MakePrinter(report::ReportPrinter::Clock clock = {}) const;

private:
    zod::TZODTable& clients_;
    const datamodel::ProgramValues& program_;
    platform::TDataSet& rows_;
    report::ReportDefinition definition_;
    formkit::FormReportClient client_;
};

} // namespace forms::w2
