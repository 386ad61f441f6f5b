// ControlReport: what every form's control report prints alike. One block
// of rows per return of the client's return table (markers, the name and
// address block closed up, the taxpayer ID, the amounts struck through on a
// void return), then the totals of the amount columns over the returns that
// are not void, the number of returns and the hash of their taxpayer IDs.
// A form's own report (TrptMISC, TrptNEC ...) lays out its rows and totals
// from the building blocks here; the page, the page header with its sort
// subtitle and the column header are common.
//
// The report walks a cursor of its own over the returns (handed in through
// ControlReportSources), never the form window's table. Definition() hands
// out the layout with events bound to the object, so the object must
// outlive every report printer made from it.
//
// User-interface thread only (it reads the data module's tables).
#pragma once

#include "formkit/description/form_description.h"
#include "formkit/reports/form_report_header.h"
#include "report/report_definition.h"
#include "report/report_printer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace datamodel {
struct ProgramValues;
} // namespace datamodel

namespace zod {
class TZODTable;
} // namespace zod

namespace formkit {

struct ReportFilter;

// What a control report reads, all borrowed: each must outlive the report.
struct ControlReportSources {
    // The data module's Client table (the active client's row is found by
    // its Id) and its CSID table (the filer's state identification numbers).
    zod::TZODTable& Clients;
    zod::TZODTable& StateIds;
    // The active client, the dash preference.
    const datamodel::ProgramValues& Program;
    // The report's own cursor over the client's returns, in the order the
    // report lists them.
    zod::TZODTable& Returns;
    // The form's columns by role: a role the form lacks prints nothing
    // (no VOID marker, correction marker, account or W-9 date).
    RoleColumns Roles = {};
    // The form, whose hooks may add lines to the page header; none: no
    // such lines. It outlives the report.
    const FormDescription* Form = nullptr;
    // The filter the run applied to `Returns` (report_filter.h), whose
    // period line and title the form's report prints; nullptr: the complete
    // listing.
    const ReportFilter* Filter = nullptr;
};

class ControlReport {
public:
    static constexpr std::string_view kTotalCaption = "Total recipients recorded:";
    static constexpr std::string_view kHashCaption = "Hash of Taxpayer ID:";
    static constexpr std::string_view kVoidMarker = "[VOID]";
    static constexpr std::string_view kSortingPreference = "Sorting Preference";
    static constexpr std::string_view kDirectSales = "DIRECT SALES OF $5000";

    // ---- The geometry of the columns and rows every form's report prints
    // alike (points inside the margins). A return's rows are the detail
    // band and its child bands; the marker column and the name and address
    // column start at the left edge, the taxpayer ID column where the form
    // puts it.
    static constexpr double kInch = 72;
    static constexpr double kFirstRowHeight = 0.21 * kInch;
    static constexpr double kRowHeight = 0.18 * kInch;
    static constexpr double kMarkerLeft = 0;
    static constexpr double kMarkerWidth = 0.58 * kInch;
    static constexpr double kAddressLeft = 0.60 * kInch;
    // The left edge of the values of the summary's count and hash lines
    // unless the form gives its own; the top of the summary's first line.
    static constexpr double kTotalValueLeft = 2.10 * kInch;
    static constexpr double kSummaryTop = 4;

    // What differs by form in the shared columns.
    struct RowColumns {
        double AddressWidth;
        double TinLeft;
        double TinWidth;
    };

    // The five lines of a return's name and address block.
    using AddressBlock = std::array<std::string, 5>;

    virtual ~ControlReport();
    ControlReport(const ControlReport&) = delete;
    ControlReport& operator=(const ControlReport&) = delete;

    const std::string& Title() const { return title_; }
    // Whether the taxpayer IDs of the returns print truncated; set before
    // the report runs.
    void SetTruncateTINs(bool value) { truncateTINs_ = value; }
    bool TruncateTINs() const { return truncateTINs_; }

    // The sums of the last generation: the taxpayer IDs, and the amount
    // column `column` in ten-thousandths (0 for a column not totalled).
    int64_t TinHash() const { return tinHash_; }
    int64_t Total(std::string_view column) const;
    // The address block of the return being printed.
    const AddressBlock& AddressLines() const { return address_; }

    // The layout with its events bound to this object.
    report::ReportDefinition Definition() const;
    // A report printer over Definition() and the report's cursor; `clock`
    // gives the page header's date and time (empty: the system clock).
    std::unique_ptr<report::ReportPrinter> MakePrinter(report::ReportPrinter::Clock clock = {}) const;

    // ---- The rules every control report prints by.
    // Lines 2, 3 and 4 examined once each, in order: an empty one takes
    // the lines below it up one place and line 5 becomes empty.
    static AddressBlock CloseUpAddress(AddressBlock lines);
    // "CORR-C" when `correctedC` (also with `correctedG`), "CORR-G" when
    // `correctedG` alone, else empty.
    static std::string_view CorrectionMarker(bool correctedG, bool correctedC);
    // The subtitle for the cursor's index `indexName` (any case);
    // kSortingPreference for an index without one.
    static std::string_view SubtitleOf(std::string_view indexName);
    // An amount in ten-thousandths as money: "$6,234.50", "($1.00)".
    static std::string MoneyText(int64_t tenThousandths);
    // A return's amount as it prints in its row: the money text with its
    // first "$" made a blank.
    static std::string RowAmountText(std::string moneyText);

protected:
    // The common part of a form's layout: letter portrait, the page header
    // (title + " (" + tax year + ")", the client, its taxpayer ID, the sort
    // subtitle) `headerHeight` points high, and an empty column header.
    // `totalled`: the amount columns summed over the returns not void.
    ControlReport(const ControlReportSources& sources, std::string title, std::vector<std::string> totalled,
                  double headerHeight);

    // The column header band and the detail band (a return's first row,
    // whose BeforePrint reads the return); a form adds their elements, the
    // detail band's children and the summary band.
    report::ReportBand& ColumnHeaderBand() { return definition_.Bands[1]; }
    report::ReportBand& DetailBand() { return definition_.Bands[2]; }

    // ---- Building blocks of a form's layout (points inside the margins).
    // A label of the column header: 10 points, underlined.
    static report::ReportElement HeaderLabel(std::string name, std::string_view text, double left, double width);
    // A text of a row whose content `text` gives as the row prints; empty
    // prints nothing. Struck through on a void return when `struck`.
    report::ReportElement RowText(std::string name, double left, double width, double height,
                                  std::function<std::string(report::ReportContext&)> text,
                                  const report::ReportFont& font, report::TextAlign alignment = report::TextAlign::Left,
                                  bool struck = false) const;
    // A fixed caption of a row.
    static report::ReportElement RowLabel(std::string name, std::string_view text, double left, double width,
                                          double height, const report::ReportFont& font);
    // The amount column `column` right-aligned to `right`, as RowAmountText
    // gives it, struck through on a void return.
    report::ReportElement RowAmount(std::string name, std::string column, double right, double width,
                                    double height) const;
    // A total of the last generation with the dollar sign, right-aligned
    // to `right`; the sum of every column of `columns`.
    report::ReportElement TotalAmount(std::string name, std::vector<std::string> columns, double right, double width,
                                      double height, const report::ReportFont& font) const;
    // The silver bar between two returns.
    static report::ReportElement SeparatorBar(double height);
    // `element` moved to `top` in its band.
    static report::ReportElement At(report::ReportElement element, double top);

    // ---- The columns and rows every form's report prints alike.
    // The column header's "Name", "Name and Address" and "Taxpayer ID".
    void AddNameHeaders(const RowColumns& columns);
    // Fills `rows` (at least six): the detail band kFirstRowHeight high,
    // then child bands "ChildBand1" ... kRowHeight high.
    void StartRows(std::span<report::ReportBand> rows);
    // The marker column of rows 1 to 5: "[VOID]" in bold, the name
    // control, the correction marker, `foreignMarker` on a foreign return,
    // "DP " + delivery point.
    void AddMarkerRows(std::span<report::ReportBand> rows, std::string_view foreignMarker = "Foreign") const;
    // The address block on rows 1 to 5, "ACCT: " + account on row 6.
    void AddAddressRows(std::span<report::ReportBand> rows, const RowColumns& columns) const;
    // The taxpayer ID column of rows 1 to 4: the taxpayer ID, the W-9
    // date, "2nd Notice" (10 points), "CFSP: " + CFSP code.
    void AddTinRows(std::span<report::ReportBand> rows, const RowColumns& columns) const;
    // Makes `rows` (moved from) the detail band: the first row with the
    // others and the silver bar `separatorHeight` high as its children.
    void FinishRows(std::span<report::ReportBand> rows, double separatorHeight);
    // The summary's line at `top`: `caption` and the number of returns,
    // the number at `valueLeft` (the form's own column of the count and the
    // hash).
    void AddRecordCountLine(report::ReportBand& summary, double top, std::string_view caption = kTotalCaption,
                            double valueLeft = kTotalValueLeft) const;
    // The summary's line at `top`: kHashCaption and the TIN hash at
    // `valueLeft`.
    void AddTinHashLine(report::ReportBand& summary, double top, double valueLeft = kTotalValueLeft) const;

    // ---- What a form changes of the common texts.
    // The subtitle under the index IX_NAME1 ("Sorted by Borrower Name");
    // set before the report runs. Unset: "Sorted by Recipient Name".
    void SetNameSubtitle(std::string_view subtitle) { nameSubtitle_ = subtitle; }
    // The page header's third line: `prefix` + the client's formatted TIN,
    // untrimmed (the shared line is "Taxpayer ID " + TIN, trimmed).
    void SetClientTinPrefix(std::string_view prefix) { clientTinPrefix_ = prefix; }
    // Lines 1 to 4 of the address block (the names and the streets)
    // trimmed before the block closes up.
    void TrimAddressLines() { trimAddressLines_ = true; }
    // What a return that is not void adds to the total of the amount
    // column `column`; unset: the column's stored amount. Set before the
    // report runs.
    using TotalledAmount = std::function<int64_t(report::ReportContext& context, std::string_view column)>;
    void SetTotalledAmount(TotalledAmount amount) { totalledAmount_ = std::move(amount); }
    // The subtitle of the report's cursor's index (SubtitleOf, the form's
    // name subtitle under IX_NAME1).
    std::string SortSubtitle() const;
    // The client's lines of the page header, read as the report starts.
    const FormReportClient& Client() const { return client_; }

    // ---- The texts of the return being printed.
    // The display text of `column`; empty for a null value or a column the
    // table does not have.
    static std::string FieldText(report::ReportContext& context, std::string_view column);
    static bool FieldFlag(report::ReportContext& context, std::string_view column);
    // `prefix` + the value when the value, trimmed, is not empty.
    static std::string Prefixed(report::ReportContext& context, std::string_view prefix, std::string_view column);
    // The formatted taxpayer ID, truncated with TruncateTINs().
    std::string TinText(report::ReportContext& context) const;
    // "W-9 " + the W-9 date as "mm/dd/yy"; empty for none.
    static std::string W9Text(report::ReportContext& context, std::string_view column);
    // The date of `column` in `format` ("mm/dd/yy"); empty for a null or
    // zero date or a column the table lacks (a return imported without its
    // date prints none).
    static std::string DateText(report::ReportContext& context, std::string_view column, std::string_view format);
    // The filer's state identification number for the state in
    // `stateColumn`, + " / " when there is one.
    std::string StateNumberText(report::ReportContext& context, std::string_view stateColumn) const;
    // The caption of a state line's amount: `stateColumn`'s value +
    // `suffix` ("CA Income"), or `blank` while the state is empty.
    static std::string StateCaption(report::ReportContext& context, std::string_view stateColumn,
                                    std::string_view suffix, std::string_view blank);
    // Line `line` (0 to 4) of the address block of the return printing.
    std::function<std::string(report::ReportContext&)> AddressLine(std::size_t line) const {
        return [this, line](report::ReportContext&) { return address_[line]; };
    }
    bool PrintingVoid() const { return void_; }
    // The client's tax year and whether it is before 2020.
    const std::string& TaxYearText() const { return client_.TaxYear; }
    bool BeforeYear2020() const { return beforeYear2020_; }
    // The number of returns of the cursor, void ones included.
    int32_t RecordCount() const;

    report::ReportDefinition definition_;

private:
    // Before each return: the address block, and the sums of a return
    // that is not void.
    void ReadReturn(report::ReportContext& context);

    zod::TZODTable& clients_;
    zod::TZODTable& stateIds_;
    const datamodel::ProgramValues& program_;
    zod::TZODTable& returns_;
    std::string title_;
    bool truncateTINs_ = false;
    FormReportClient client_;
    bool beforeYear2020_ = false;
    std::vector<std::pair<std::string, int64_t>> totals_;
    TotalledAmount totalledAmount_;
    int64_t tinHash_ = 0;
    AddressBlock address_;
    bool void_ = false;
    RoleColumns roles_;
    std::string_view nameSubtitle_;
    std::string_view clientTinPrefix_;
    bool trimAddressLines_ = false;
};

} // namespace formkit
