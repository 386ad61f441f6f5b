// A fixture for the register listing tests: the 1099-MISC or 1099-NEC
// window of client ACME (name, TIN and tax year 2024 set) over returns
// stored straight into its table, the listing run into printed lines
// (RunRegister with the whole report generated), and the cells of those
// lines.
#pragma once

#include "formkit/reports/register_report_run.h"
#include "report/report_printer.h"
#include "tests/formkit/printed_report_lines.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {

// The return tables of client ACME.
inline constexpr const char* kListingMiscTable = "T00AACME";
inline constexpr const char* kListingNecTable = "T0NEACME";

// The cells of a printed line ("a | b" -> {"a", "b"}).
inline std::vector<std::string> LineCells(std::string_view line) {
    std::vector<std::string> cells;
    for (std::size_t start = 0;;) {
        const std::size_t bar = line.find(" | ", start);
        cells.emplace_back(line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return cells;
        start = bar + 3;
    }
}

inline bool ListingHasLine(const std::vector<std::string>& lines, std::string_view wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

inline bool ListingMentions(const std::vector<std::string>& lines, std::string_view text) {
    return std::any_of(lines.begin(), lines.end(),
                       [text](const std::string& line) { return line.find(text) != std::string::npos; });
}

// The names of `names` that stand as a cell of `lines`, in printed order.
inline std::vector<std::string> ListedNames(const std::vector<std::string>& lines,
                                            const std::vector<std::string>& names) {
    std::vector<std::string> listed;
    for (const std::string& line : lines)
        for (const std::string& cell : LineCells(line))
            if (std::find(names.begin(), names.end(), cell) != names.end()) listed.push_back(cell);
    return listed;
}

class RegisterListingTest : public TaxChildTest {
protected:
    // The window of `formIndex` (kFormMISC, kFormNEC) over `returns`
    // stored into `tableName`, on its first return; the main window is
    // started by the first call.
    TTaxChild& OpenWithReturns(int formIndex, const char* tableName, const std::vector<ReturnValues>& returns) {
        if (dm_ == nullptr) {
            Start();
            zod::TZODTable& client = dm_->Client();
            client.Edit();
            client.FieldByName("Name1").SetAsString("ACME PAYROLL  ");
            client.FieldByName("TINType").SetAsString("EIN");
            client.FieldByName("TIN").SetAsString("987654321");
            client.FieldByName("TaxYear").SetAsString("2024");
            client.Post();
        }
        TTaxChild* form = Open(formIndex);
        if (form == nullptr) throw std::logic_error("no form window");
        InsertStoredReturns(tableName, kClient, returns);
        form->ReturnTable().Refresh();
        form->ReturnTable().First();
        return *form;
    }
    TTaxChild& OpenWithReturns(const std::vector<ReturnValues>& returns) {
        return OpenWithReturns(kFormNEC, kListingNecTable, returns);
    }

    // Runs the listing in `variant` and answers the printed lines.
    static std::vector<std::string> RunLines(TTaxChild& form, RegisterVariant variant) {
        std::vector<std::string> lines;
        RunRegister(form, variant, [&](report::ReportPrinter& printer) {
            printer.GenerateAll();
            lines = PrintedReportLines(printer.Pages());
        });
        return lines;
    }
};

} // namespace formkit::testing
