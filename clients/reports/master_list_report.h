// MasterListReport: what the recipient master and the employee master
// (recipient_master_report.h, employee_master_report.h) print alike: a
// letter page headed by the date and time, the title, the subtitle that
// names the table's order and the page number; a column header; per row
// of the master table the taxpayer id, the e-mail address and the first
// line of its address block, with four child bands under it for lines 2
// to 5, each printed only when its line is not blank; and a summary with
// the number of rows. Address lines print trimmed and in upper case.
//
// The object holds the layout (0 Simple, 1 Standard, 2 Complete), the
// truncation flag and the current row's address block while pages are
// generated; Definition() hands out the layout with events bound to this
// object, so the object must outlive every report printer made from it.
//
// User-interface thread only (it reads the data module's tables).
#pragma once

#include "report/report_definition.h"
#include "report/report_printer.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TDataSet;
} // namespace platform

namespace zod {
class TZODTable;
} // namespace zod

namespace clients {

class MasterListReport {
public:
    // Positions 0 to 4 of an address block: the detail band prints
    // position 0, the child bands positions 1 to 4.
    using AddressLines = std::array<std::string, 5>;

    // The texts that tell the two masters apart.
    struct Captions {
        std::string_view Caption;
        std::string_view Title;
        std::string_view NameColumn;
        std::string_view TinColumn;
        std::string_view TotalCaption;
    };

    static constexpr std::string_view kEmailColumn = "Email Address";
    static constexpr std::string_view kSortingPreference = "Sorting Preference";

    // Borrows `table` (the master, in the index order the caller set),
    // which must outlive this object.
    MasterListReport(zod::TZODTable& table, Captions captions);
    virtual ~MasterListReport();
    MasterListReport(const MasterListReport&) = delete;
    MasterListReport& operator=(const MasterListReport&) = delete;

    void SetLayout(int layout) { layout_ = layout; }
    int Layout() const noexcept { return layout_; }
    void SetTruncateTINs(bool truncate) { truncateTINs_ = truncate; }
    bool TruncateTINs() const noexcept { return truncateTINs_; }

    report::ReportDefinition Definition();
    // A report printer over Definition() and the master table; `clock`
    // gives the page header's date and time (empty: the system clock).
    std::unique_ptr<report::ReportPrinter> MakePrinter(report::ReportPrinter::Clock clock = {});

    // The taxpayer id of `row` as printed: FormatTIN with dashes, or
    // TruncateTIN when `truncate`.
    static std::string TaxpayerIdOf(const platform::TDataSet& row, bool truncate);
    // The current row's address block, while pages are generated.
    const AddressLines& Lines() const noexcept { return lines_; }

protected:
    // The address block of `row` for the report's layout.
    virtual AddressLines ReadAddressLines(const platform::TDataSet& row) const = 0;
    // The subtitle for the table's index name (upper case).
    virtual std::string_view SubtitleOf(std::string_view indexName) const = 0;

    zod::TZODTable& Table() const noexcept { return table_; }

private:
    report::ReportBand PageHeaderBand();
    report::ReportBand ColumnHeaderBand();
    report::ReportBand DetailBand();
    report::ReportBand SummaryBand();

    zod::TZODTable& table_;
    Captions captions_;
    int layout_ = 1;
    bool truncateTINs_ = false;
    AddressLines lines_;
};

// Puts `text`, trimmed, at the end of `lines` when it is not empty.
void AddTrimmedLine(std::vector<std::string>& lines, std::string_view text);
// The first five of `lines` (missing ones empty).
MasterListReport::AddressLines FirstFiveLines(const std::vector<std::string>& lines);

} // namespace clients
