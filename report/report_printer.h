// ReportPrinter: generates a report's pages from its definition and data
// set, page by page, so that a preview can show the first pages while the
// rest are still being made; reports its progress, can be cancelled, and
// ends in the finished state. Generation walks the data set from its first
// record in its current order and under its current filter: page header
// (on every page, the first too), column header, then for each record the
// group bands whose column changed, the detail band and its children; the
// group footers, the summary and the page footer where they fall. A band
// that does not fit in the room left above the page footer, is forced to
// or asks for it begins the next page, unless nothing but the page and
// column headers is on the page yet. An empty data set gives no pages
// unless the definition's PrintIfEmpty; a report without a data set
// prints as one record (its detail bands once).
//
// The data set stays open and is moved by nothing else while a generation
// runs (its fields are bound when the generation starts).
//
// One thread (the one that drives it; the preview's user-interface
// thread).
#pragma once

#include "report/generated_page.h"
#include "report/report_definition.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class TDataSet;
} // namespace platform

namespace report {

enum class ReportStatus : uint8_t {
    Ready,    // not started
    Busy,     // pages are being generated
    Finished, // the last page is made, or the generation was cancelled
};

class ReportPrinter {
public:
    // `definition` is copied; `data` (may be nullptr) must outlive the
    // printer. The clock gives the system data's date and time (empty: the
    // system clock), as "mm/dd/yyyy" and "hh:mm:ss AM/PM" texts.
    struct Clock {
        std::function<std::string()> Date;
        std::function<std::string()> Time;
    };
    ReportPrinter(ReportDefinition definition, platform::TDataSet* data, Clock clock = {});
    ~ReportPrinter();
    ReportPrinter(const ReportPrinter&) = delete;
    ReportPrinter& operator=(const ReportPrinter&) = delete;

    const std::string& Title() const;
    ReportStatus Status() const;

    // Starts a new generation (pages of an earlier one are dropped; the
    // definition's BeforeReport runs; the data set, opened when it is
    // closed, goes to its first record; the clock is read once for the
    // whole generation). Status becomes Busy, or Finished at once for an
    // empty data set without PrintIfEmpty. Raises, leaving the printer
    // Finished without pages, the errors of BeforeReport and the data set,
    // the data set's EDatabaseError "Field 'X' not found" for a column the
    // definition names and the data set lacks, and EReportError for an
    // aggregate or system data text not known (report_error.h).
    void Start();
    // Generates until one more page is complete or the report ends (starts
    // first when Ready). Answers true while more pages may follow; false
    // once Finished. Errors of the events and the data set pass on and
    // leave the printer Finished.
    bool Step();
    // Start, then Step until Finished.
    void GenerateAll();

    // Pages complete so far; Finished: all of them.
    int32_t PageCount() const;
    // Page `number`, from 1 to PageCount(); raises std::out_of_range
    // otherwise.
    const GeneratedPage& Page(int32_t number) const;
    const std::vector<GeneratedPage>& Pages() const;

    // Records done in percent of the data set's record count (100 when
    // Finished).
    int32_t ProgressPercent() const;

    // Stops the generation at the next record (the next Step completes the
    // page being filled, with its page footer, and stops there); the pages
    // made so far stay and Status becomes Finished. Before a start the
    // printer becomes Finished without pages; after the end nothing
    // changes. Start clears it.
    void Cancel();
    bool Cancelled() const;

    // Called with a page's number as soon as it is complete, and with the
    // progress in percent as it grows (100 last). The last page is
    // announced once Status is Finished (after the progress of 100).
    std::function<void(int32_t page)> OnPageAvailable;
    std::function<void(int32_t percent)> OnProgress;

private:
    class Generation;
    std::unique_ptr<Generation> generation_;
};

} // namespace report
