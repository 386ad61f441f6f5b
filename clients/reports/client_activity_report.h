// TrptActiveForms: the client activity report, one line per filer and form
// with the number of returns in the current and in the prior tax year and
// their sum, and totals per year: all returns, the annual wage reports
// (forms "W-2" and "W-2C") and the information returns (every other form).
//
// The data set is the caller's memory table with the columns Counter
// (auto-increment), Id String(8), Name String(40), TaxpayerID String(11),
// Form String(10), CCount Integer and PCount Integer, in the order of
// Counter; by default the data module's work table, which the caller
// points at that table. The object holds the layout and the totals its
// events add up while pages are generated; Definition() hands out the
// layout with events bound to this object, so the object must outlive
// every report printer made from it. The totals are zeroed at the start of
// each generation, so a report printed again counts afresh.
//
// User-interface thread only.
#pragma once

#include "report/report_definition.h"
#include "report/report_printer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace platform {
class TDataSet;
} // namespace platform

namespace clients {

class TrptActiveForms {
public:
    static constexpr std::string_view kCaption = "Client Activity Report";
    // The subtitles by the Client index, the one any other index keeps,
    // and what follows it when void returns are left out.
    static constexpr std::string_view kSortedById = "Sorted by Client ID";
    static constexpr std::string_view kSortedByName = "Sorted Alphabetically";
    static constexpr std::string_view kSortedByTin = "Sorted by Taxpayer ID";
    static constexpr std::string_view kSortingPreference = "Sorting Preference";
    static constexpr std::string_view kVoidsExcluded = " [ VOIDS Excluded ]";
    static constexpr std::string_view kGrandTotals = "Grand Totals . . . . .";
    static constexpr std::string_view kWageReports = "Annual Wage Reports . . .";
    static constexpr std::string_view kInformationReturns = "Information Returns . . . .";
    // The answer (button id) that leaves void returns out: Yes.
    static constexpr int32_t kVoidsExcludedAnswer = 6;

    // The counts of one year.
    struct YearTotals {
        int64_t Grand = 0;
        int64_t WageReports = 0;
        int64_t InformationReturns = 0;
    };

    // Borrows `dataModule` (its Client index and Transmitter row) and the
    // data set (the data module's work table unless given), which must
    // outlive this object.
    explicit TrptActiveForms(datamodel::TQLDM& dataModule);
    TrptActiveForms(datamodel::TQLDM& dataModule, platform::TDataSet& data);
    TrptActiveForms(const TrptActiveForms&) = delete;
    TrptActiveForms& operator=(const TrptActiveForms&) = delete;

    // The answer the user gave to whether void returns are left out;
    // kVoidsExcludedAnswer adds kVoidsExcluded to the subtitle. Called
    // before the preview.
    void SetVoidAnswer(int32_t answer) { voidAnswer_ = answer; }
    int32_t VoidAnswer() const { return voidAnswer_; }

    // The report's layout and events over this object (see above).
    report::ReportDefinition Definition();
    // A report printer over Definition() and the data set; `clock` gives
    // the page header's date and time (empty: the system clock).
    std::unique_ptr<report::ReportPrinter> MakePrinter(report::ReportPrinter::Clock clock = {});

    // "Reporting Year 2024/2023 Activity Report".
    static std::string Title();
    // The subtitle for the Client index `indexName` (any case) and the
    // void answer.
    static std::string SubtitleOf(std::string_view indexName, int32_t voidAnswer);
    // Whether a form (trimmed) is an annual wage report: "W-2" or "W-2C".
    static bool IsWageReport(std::string_view form);

    // The totals of the current and of the prior year so far.
    const YearTotals& CurrentYear() const { return current_; }
    const YearTotals& PriorYear() const { return prior_; }

private:
    report::ReportBand ColumnHeaderBand();
    report::ReportBand DetailBand();
    report::ReportBand SummaryBand();
    // The count of `column` on the current line (0 for none).
    int64_t LineCount(std::string_view column) const;
    // Adds `count` of the current line's form to `totals`.
    void AddToTotals(YearTotals& totals, int64_t count) const;

    datamodel::TQLDM& dataModule_;
    platform::TDataSet& data_;
    int32_t voidAnswer_ = 0;
    YearTotals current_;
    YearTotals prior_;
};

} // namespace clients
