// The aggregate employee statements' run of Forms 3921 and 3922: the
// employees with a TIN, ordered by TIN, name control or name; for each, a
// statement of the returns that are neither void nor printed, in the order
// of their grant dates, with the employee's address block, TIN text
// (formatted or truncated), mail barcode and share total; the returns
// printed marked printed when asked. The run reads the returns through
// cursors of its own with the TIN bound as a parameter: the window's table
// is never filtered nor moved. The pause between two employees is the
// caller's (none in a test), and the caller prints each statement's pages.
//
// The user-interface thread (it reads the data module's database).
#pragma once

#include "forms/stockoption/aggregate_statement_report.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace report {
class ReportPrinter;
} // namespace report

namespace zod {
class TZODQuery;
} // namespace zod

namespace forms::stockoption {

struct StockForm;

// The order of the statements: the dialog's "Sorting Preference".
enum class AggregateSort : uint8_t { TaxpayerId, NameControl, EmployeeName };
inline constexpr std::string_view kAggregateSortItems[] = {"Taxpayer ID", "Name Control", "Employee Name"};

// The sorting choice the window's order gives: IX_TIN, IX_NAMECONTROL and
// IX_NAME1; nullopt for any other (the last choice stays).
std::optional<AggregateSort> AggregateSortOfIndex(std::string_view indexName);

// "There are no " + noun + "s to report".
std::string NoEmployeesMessage(std::string_view noun);

// The file name of a statement's PDF: `form` + "-" + the time stamp when
// every statement goes into one file, else `form` + "-" + the employee's
// first address line + "-" + the Counter of the employee's first return in
// eight digits; every character but a letter, a digit, a blank, "&" and
// "-" then becomes a blank.
std::string AggregateFileName(std::string_view form, bool oneFile, std::string_view stamp,
                              std::string_view firstLine, int32_t counter);

struct AggregateChoices {
    AggregateSort sort = AggregateSort::TaxpayerId;
    // Only this employee's statement (the dialog's "selected employee
    // only"); empty: every employee's.
    std::string onlyTin;
    bool truncateTins = false;
    bool markPrinted = false;
};

// The employee of a statement as it is printed.
struct AggregateEmployee {
    std::string tin;
    // The Counter of the employee's first return and its first address
    // line (the PDF's name).
    int32_t counter = 0;
    std::string firstLine;
    // The returns on the statement.
    int32_t returns = 0;
};

// The mail barcode's parts of the indicia (TqlMain's encoder); empty ids:
// no barcode.
struct AggregateBarcode {
    std::string barcodeId;
    std::string serviceType;
    std::string mailerId;
};

struct AggregateRunServices {
    // Two cursors of the run's own: `lookups` lists the employees and
    // marks returns printed; `statement` is the data set each statement is
    // printed over.
    zod::TZODQuery& lookups;
    zod::TZODQuery& statement;
    // The return table's name ("T00NACME").
    std::string table;
    // The record noun of the window ("employee").
    std::string noun;
    AggregateBarcode barcode;
    // Prints one employee's statement (the generated pages of `pages`);
    // raises to end the run.
    std::function<void(const AggregateEmployee& employee, report::ReportPrinter& pages)> print;
    // Asked before each employee: the run ends quietly when it answers true.
    std::function<bool()> cancelled;
    // Between two employees; empty: no pause.
    std::function<void()> pause;
    // After each employee of `total`.
    std::function<void(std::size_t done, std::size_t total)> step;
};

// The employees' TINs in the order of `sort`: the TINs that are not empty,
// for a choice other than the TIN each after its key (the name control
// padded to 4 or the Name1 padded to 40 of the TIN's first return), all
// sorted as text without regard to case. Raises platform::Exception with
// NoEmployeesMessage when no return has a TIN.
std::vector<std::string> AggregateWorkList(zod::TZODQuery& lookups, std::string_view table, AggregateSort sort,
                                           std::string_view noun);

// The run: the statements of the employees `choices` names (`filer` holds
// the transferor's lines, TIN text and tax year) printed through
// `services`; answers the employees printed (an employee without a return
// left to print gets none).
std::vector<AggregateEmployee> PrintAggregateStatements(const StockForm& form, const AggregateChoices& choices,
                                                        const StatementHeader& filer,
                                                        const AggregateRunServices& services);

} // namespace forms::stockoption
