// The aggregate employee statement of Forms 3921 and 3922: one report per
// employee, headed like the form's Copy B (the transferor, the employee,
// the form's title, "Copy B" / "For Employee", the page number, the total
// of shares transferred and the employee's TIN), one detail line per
// return of the employee with its account number under it when it has
// one, and the form's instructions for the employee after the last line.
// Letter paper, portrait.
//
// The report reads the employee's returns from the data set it is printed
// over (one employee's, in the order of their grant dates) and its header
// from a StatementHeader the caller fills before each statement.
//
// Any thread that owns the data set.
#pragma once

#include "report/report_definition.h"

#include <array>
#include <string>
#include <string_view>

namespace forms::stockoption {

struct StockForm;

// What a statement's header shows, beside its returns.
struct StatementHeader {
    // The transferor's five lines and telephone line (upper case), and
    // "TRANSFEROR'S FEDERAL ID NO.  " + its TIN.
    std::array<std::string, 5> filer;
    std::string filerTelephone;
    std::string filerTin;
    // The employee's five lines (upper case), TIN text (formatted or
    // truncated) and mail barcode (the bar letters; empty: none).
    std::array<std::string, 5> employee;
    std::string employeeTin;
    std::string barcode;
    // The total of shares transferred of the returns printed.
    double totalShares = 0;
    // The tax year the statement reports ("2024").
    std::string taxYear;
};

// The caption of the transferor's TIN line.
inline constexpr std::string_view kStatementFilerTinCaption = "TRANSFEROR'S FEDERAL ID NO.  ";

// The statement of `form` ("3921" or "3922"), its header read from
// `header` as each page starts (the object must outlive the reports made
// from the definition).
report::ReportDefinition MakeStatementReport(const StockForm& form, const StatementHeader& header);

// The texts of a return's detail line, as the statement prints them
// (pure, for the statement's detail band and its tests): a price empty
// when zero unless the return is corrected, the 3922's discount price
// empty when zero even then, the share count whole or with three decimals
// and empty when zero unless corrected, dates "mm/dd/yyyy".
std::string StatementPrice(int64_t tenThousandths, bool corrected, bool evenIfCorrected = false);
std::string StatementShares(double shares, bool corrected);
std::string StatementShareTotal(double shares);

} // namespace forms::stockoption
