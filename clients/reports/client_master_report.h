// TrptClientMaster: the client master list, one block of lines per filer
// of the data module's Client table (in the order of its current index and
// under its current filter, both set by the caller) with its
// identification, address, contacts, flags and up to four state ids, and a
// closing count of the clients and of the inactive ones among them.
//
// The object holds the report's layout and the state its events keep while
// pages are generated (the current filer's address lines, the inactive
// count, the heights of the fit test); Definition() hands out the layout
// with events bound to this object, so the object must outlive every
// report printer made from it. Each generation starts afresh (the inactive
// count is zeroed before the first band).
//
// Per filer the detail band prints the id (italic and struck out for an
// inactive filer), the taxpayer id, the year ("c" added for a correction
// client), the telephone, the e-mail and the first address line; child
// bands 1 to 5 print the rest of the block only where it has something to
// print, and child band 6 is the blank line between two filers. A filer's
// block never breaks across two pages: the detail band starts a new page
// when the lines printed on this page, the page's fixed bands and one
// filer's full block no longer fit.
//
// User-interface thread only (it reads the data module's tables).
#pragma once

#include "report/report_definition.h"
#include "report/report_printer.h"

#include <array>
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

class TrptClientMaster {
public:
    static constexpr std::string_view kCaption = "Client Master Report";
    static constexpr std::string_view kTitle = "Client Master List";
    // The subtitles by the Client index, and the one any other index keeps.
    static constexpr std::string_view kSortedById = "Sorted by Client ID";
    static constexpr std::string_view kSortedByName = "Alphabetical Listing";
    static constexpr std::string_view kSortedByTin = "Sorted by Taxpayer ID";
    static constexpr std::string_view kSortingPreference = "Sorting Preference";
    static constexpr std::string_view kTotalCaption = "Total clients recorded:";
    static constexpr std::string_view kInactiveCaption = ", Inactive = ";

    // Entries 1 to 5: the filer's address block; entry 0: its country's
    // name (foreign filers only).
    using AddressBlock = std::array<std::string, 6>;

    // Borrows `dataModule` (its Client, Csid, Country and Transmitter
    // tables, the filer helpers and the preferences), which must outlive
    // this object. Sums the fixed and the block heights once.
    explicit TrptClientMaster(datamodel::TQLDM& dataModule);
    TrptClientMaster(const TrptClientMaster&) = delete;
    TrptClientMaster& operator=(const TrptClientMaster&) = delete;

    // The report's layout and events over this object (see above).
    report::ReportDefinition Definition();
    // A report printer over Definition() and the data module's Client
    // table; `clock` gives the page header's date and time (empty: the
    // system clock).
    std::unique_ptr<report::ReportPrinter> MakePrinter(report::ReportPrinter::Clock clock = {});

    // The subtitle the page header prints for the Client index `indexName`
    // (any case): "CLIENT", "IX_NAME", "IX_TIN", else kSortingPreference.
    static std::string_view SubtitleOf(std::string_view indexName);

    // Closes the gaps of an address block: positions 2, 3 and 4 are
    // visited once each, in that order, and an empty one takes the lines
    // after it up by one (line 5 becoming empty), so that two empty lines
    // in a row leave one.
    static void CompactAddressLines(AddressBlock& lines);

    // The address block of the Client row `client` stands on: the trimmed
    // Name1, Name2, Street1 and Street2; a foreign filer's city line from
    // Street3, MMREFForeignState and MMREFPostalCode fitted to 40
    // characters and its upper-case country name (the data module's
    // Country table) as entry 0; a domestic filer's city, state and ZIP
    // line of at most 40 characters; then compacted.
    AddressBlock ReadAddressLines(const platform::TDataSet& client);

    // While and after a generation: the current filer's address block,
    // the inactive filers printed, the height of the filer lines printed
    // on the current page, and the fit test's fixed and block heights.
    const AddressBlock& AddressLines() const { return addressLines_; }
    int32_t InactiveCount() const { return inactiveCount_; }
    double PrintedHeight() const { return printedHeight_; }
    double FixedHeight() const { return fixedHeight_; }
    double BlockHeight() const { return blockHeight_; }

private:
    report::ReportBand DetailBand();
    report::ReportBand ColumnHeaderBand();
    report::ReportBand SummaryBand();
    // The text of the current state-id row ("State/StateID") after which
    // the next row becomes current; empty when no row is left.
    std::string NextStateId();
    // A state-id row of the current filer is left.
    bool StateIdLeft();
    // A text or flag of the current Client row.
    std::string ClientText(std::string_view column) const;
    bool ClientFlag(std::string_view column) const;

    datamodel::TQLDM& dataModule_;
    AddressBlock addressLines_;
    int32_t inactiveCount_ = 0;
    double printedHeight_ = 0;
    double fixedHeight_ = 0;
    double blockHeight_ = 0;
};

} // namespace clients
