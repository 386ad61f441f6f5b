// What a report's events see while pages are generated: the data set and
// its current record, the page being filled and the room left on it, the
// band heights, and a request for a new page before the band about to
// print. Handed to BeforeReport, the bands' BeforePrint and AfterPrint and
// the elements' BeforePrint (report_definition.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace report {

class ReportContext {
public:
    virtual ~ReportContext() = default;

    // The report's data set (on its current record), or nullptr for a
    // report without one.
    virtual platform::TDataSet* Data() = 0;
    // The page being filled, from 1.
    virtual int32_t PageNumber() const = 0;
    // Detail records printed so far in this generation.
    virtual int32_t RecordsPrinted() const = 0;
    // The height, in points, of the bands printed so far on this page
    // (page header and column header included), and the height of the page
    // inside its margins.
    virtual double PrintedHeight() const = 0;
    virtual double PageBodyHeight() const = 0;
    // The height of the band named `name` (children included by their own
    // names); 0 for a name no band has.
    virtual double BandHeight(std::string_view name) const = 0;
    // From a band's BeforePrint: the band starts a new page (at the top of
    // a page nothing changes).
    virtual void RequestNewPage() = 0;
};

} // namespace report
