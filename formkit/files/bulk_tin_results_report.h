// TrptBulkTinResults: the report of a bulk TIN matching response, one line
// per row of the response table in the window's order and under its filter
// (client, recipient, TIN, form, kind of TIN and the response), with a page
// header that names the response file, says whether IRS matches are left
// out and in which order the rows are listed. PreviewBulkTinResults is the
// response window's "&Print": the report printer of the print method, the
// report in the preview, the table back on its row.
//
// A TIN prints masked ("*****" and its last four characters) unless it is
// all zeros, an EIN, or was answered with code 1, 2, 3 or 4 (the user must
// see those to mend them).
//
// Qt's user-interface thread only (the preview window).
#pragma once

#include "report/report_definition.h"
#include "report/report_printer.h"

#include <memory>
#include <string>
#include <string_view>

namespace clients {
struct ReportPreviewServices;
} // namespace clients

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

struct BulkTinPrintContext;

class TrptBulkTinResults {
public:
    static constexpr std::string_view kCaption = "BULKTIN Test Response Report";
    static constexpr std::string_view kTitle = "Response File Processing Report";
    static constexpr std::string_view kSourcePrefix = "Response File: ";
    static constexpr std::string_view kSuppressedLine = "<< IRS Matches Suppressed >>";
    static constexpr std::string_view kCompleteLine = "<< Complete Listing >>";
    static constexpr std::string_view kBadTin = "Bad or missing Taxpayer ID (TIN)";

    // Borrows `responses` (the response table, on the index and filter the
    // report lists by), which must outlive the report and its printers.
    TrptBulkTinResults(platform::TDataSet& responses, std::string sourceFile);
    TrptBulkTinResults(const TrptBulkTinResults&) = delete;
    TrptBulkTinResults& operator=(const TrptBulkTinResults&) = delete;

    // Whether IRS matches are suppressed (the header's second line).
    void SetFiltered(bool filtered) { filtered_ = filtered; }
    bool Filtered() const { return filtered_; }

    // The layout with its events bound to this object.
    report::ReportDefinition Definition() const;
    // A report printer over Definition() and the response table; `clock`
    // gives the header's date and time (empty: the system clock).
    std::unique_ptr<report::ReportPrinter> MakePrinter(report::ReportPrinter::Clock clock = {}) const;

    // The order line for the table's index `indexName` (any case); empty
    // for an index the table does not have.
    static std::string_view OrderLineOf(std::string_view indexName);
    // The TIN column: `tin` as it stands, or masked (see above).
    static std::string TinText(std::string_view tin, std::string_view typeOfTin, std::string_view resultCode);
    // The response column: kBadTin for the TIN "000000000", else
    // `description`.
    static std::string ResponseText(std::string_view tin, std::string_view description);

private:
    platform::TDataSet& responses_;
    std::string sourceFile_;
    bool filtered_ = false;
};

// The window's "&Print": hides the tray message; does nothing while a
// report of an earlier click is still being made; selects the report
// printer of the print method (no question asked) and describes it; the
// report in the preview of `preview`; the table back on the row it stood
// on, also when the preview fails.
void PreviewBulkTinResults(const BulkTinPrintContext& context, const clients::ReportPreviewServices& preview);

} // namespace formkit
