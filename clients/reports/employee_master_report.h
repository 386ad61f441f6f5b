// TrptEmployeeMaster: the employee master, the employees of all filers'
// W-2 returns in the data module's Employee table (in the index order the
// caller set), as MasterListReport prints them. An employee's address
// block: "Last, First Middle Suffix" (each part trimmed, one blank between
// them, so that a suffix without a middle initial stands two blanks after
// the first name), the street, the second street (not in the Standard
// layout), the city line (a foreign employee's fitted from the city, the
// foreign state and the postal code) and a foreign employee's country
// name (not in the Standard layout); the Simple layout keeps the name
// only.
//
// User-interface thread only.
#pragma once

#include "clients/reports/master_list_report.h"

#include <functional>
#include <string>
#include <string_view>

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace clients {

class TrptEmployeeMaster : public MasterListReport {
public:
    static constexpr std::string_view kCaption = "Employee Master";
    static constexpr std::string_view kTitle = "Quillory Employee Master";
    static constexpr std::string_view kNameColumn = "Employee's Name and Address";
    static constexpr std::string_view kTinColumn = "SS Number";
    static constexpr std::string_view kTotalCaption = "Total Employees Recorded:";

    // The name of a country code.
    using CountryName = std::function<std::string(std::string_view code)>;

    // Borrows the data module's Employee table and its country names.
    explicit TrptEmployeeMaster(datamodel::TQLDM& dataModule);

    // The address block of the Employee row `row` for `layout`.
    static AddressLines AddressLinesOf(const platform::TDataSet& row, int layout, const CountryName& countryName);
    // "IX_NAME" "Sorted Alphabetically", "EMPLOYEE" "Sorted by Social
    // Security Number", else kSortingPreference.
    static std::string_view SubtitleFor(std::string_view indexName);

protected:
    AddressLines ReadAddressLines(const platform::TDataSet& row) const override;
    std::string_view SubtitleOf(std::string_view indexName) const override { return SubtitleFor(indexName); }

private:
    datamodel::TQLDM& dataModule_;
};

} // namespace clients
