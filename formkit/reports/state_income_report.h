// TrptStateIncome: the State Income and Withholding Report, the state lines
// of a client's returns per state (in the work table's "IX_STATE" order:
// state, recipient, account) with the state income and the state tax of
// each line, a total line per state and the grand totals. With details
// suppressed only the total lines print, and the client line says so.
//
// The lines come from a work table with the columns Counter, State,
// Recipient, Account, TINType, TIN, StateInc and StateTax (currency);
// state_income_report_run.h builds it. Definition() hands out the layout
// with events bound to the object, so the object must outlive every report
// printer made from it.
//
// User-interface thread only (it reads the data module's tables).
#pragma once

#include "formkit/reports/form_report_header.h"
#include "report/report_definition.h"
#include "report/report_printer.h"

#include <memory>
#include <string>
#include <string_view>

namespace datamodel {
class TQLDM;
struct ProgramValues;
} // namespace datamodel

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

class TrptStateIncome {
public:
    static constexpr std::string_view kCaption = "State Income / Withholding Report";
    static constexpr std::string_view kSuppressedSuffix = " -- Details Suppressed";
    static constexpr std::string_view kGrandTotals = "GRAND TOTALS";
    static constexpr std::string_view kSumMask = "###,###,###,###.00";
    // The work table's index and columns.
    static constexpr std::string_view kIndexName = "IX_STATE";
    static constexpr std::string_view kIndexFields = "State;Recipient;Account";

    // Borrows the data module (the Client table), the run's values,
    // `lines`, the work table positioned by the caller, and `form`, whose
    // hooks may add lines to the page header; all must outlive the object.
    TrptStateIncome(datamodel::TQLDM& dataModule, const datamodel::ProgramValues& program, platform::TDataSet& lines,
                    const FormDescription& form);
    TrptStateIncome(const TrptStateIncome&) = delete;
    TrptStateIncome& operator=(const TrptStateIncome&) = delete;

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    // Only the totals print when true.
    void SetSuppressDetails(bool value) { suppressDetails_ = value; }
    bool SuppressDetails() const { return suppressDetails_; }
    // The state of the group being printed.
    const std::string& CurrentState() const { return currentState_; }

    report::ReportDefinition Definition() const;
    std::unique_ptr<report::ReportPrinter> MakePrinter(report::ReportPrinter::Clock clock = {}) const;

    // An amount's display text with its first "$" made a blank; an amount
    // of 0 (or none) prints nothing.
    static std::string AmountText(std::string_view displayText, bool isZero);

private:

    datamodel::TQLDM& dataModule_;
    const datamodel::ProgramValues& program_;
    platform::TDataSet& lines_;
    report::ReportDefinition definition_;
    std::string title_{kCaption};
    bool suppressDetails_ = false;
    std::string currentState_;
    FormReportClient client_;
};

} // namespace formkit
