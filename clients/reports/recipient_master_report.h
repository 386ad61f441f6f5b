// TrptRecipientMaster: the recipient master, the payees of all filers in
// the data module's Recipient table (in the index order the caller set),
// as MasterListReport prints them. A payee's address block: the trimmed
// Name1, Name2, Street and Street2 that are not empty, then the foreign
// payee's Street3 or the domestic payee's city, state and ZIP line; the
// Simple layout keeps the first line only, the Standard layout the first
// three (for a payee with a second name line: the two names and the
// street).
//
// User-interface thread only.
#pragma once

#include "clients/reports/master_list_report.h"

#include <string_view>

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace clients {

class TrptRecipientMaster : public MasterListReport {
public:
    static constexpr std::string_view kCaption = "Recipient Master";
    static constexpr std::string_view kTitle = "Quillory Recipient Master";
    static constexpr std::string_view kNameColumn = "Recipient's Name and Address";
    static constexpr std::string_view kTinColumn = "Taxpayer ID";
    static constexpr std::string_view kTotalCaption = "Total Recipients Recorded:";

    // Borrows the data module's Recipient table.
    explicit TrptRecipientMaster(datamodel::TQLDM& dataModule);

    // The address block of the Recipient row `row` for `layout`.
    static AddressLines AddressLinesOf(const platform::TDataSet& row, int layout);
    // "IX_NAME1" "Sorted Alphabetically", "IX_ZIP" "Sorted by Zip Code",
    // "RECIPIENT" "Sorted by Taxpayer ID", else kSortingPreference.
    static std::string_view SubtitleFor(std::string_view indexName);

protected:
    AddressLines ReadAddressLines(const platform::TDataSet& row) const override;
    std::string_view SubtitleOf(std::string_view indexName) const override { return SubtitleFor(indexName); }
};

} // namespace clients
