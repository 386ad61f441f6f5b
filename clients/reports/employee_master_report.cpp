// The employee master's address block and subtitle (see
// employee_master_report.h).
#include "clients/reports/employee_master_report.h"

#include "datamodel/data_module.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <vector>

namespace clients {

// Turns an Employee row into the address block that the base class prints, and an index name into
// a subtitle. The base class gets the table and captions at construction, and the two overrides
// pass on to static functions that need no report object. The data module is kept by reference for
// country names, so it must outlive the report.
TrptEmployeeMaster::TrptEmployeeMaster(datamodel::TQLDM& dataModule)
    : MasterListReport(dataModule.Employee(), Captions{kCaption, kTitle, kNameColumn, kTinColumn, kTotalCaption}),
      dataModule_(dataModule) {}

MasterListReport::AddressLines TrptEmployeeMaster::AddressLinesOf(const platform::TDataSet& row, int layout,
                                                                   const CountryName& countryName) {
    auto text = [&row](std::string_view column) { return platform::TrimStr(row.FieldByName(column).AsString()); };
    // Layout 1 leaves out the second street and the country. Layout 0 gathers them like any other
    // layout and loses them again at the end.
    const bool standard = layout == 1;
    const bool foreign = row.FieldByName("Foreign").AsBoolean();
    std::vector<std::string> lines;
    // The name line is there even when it is blank.
    lines.push_back(text("LastName") + ", " + text("FirstName") + " " + text("MiddleInitial") + " " + text("Suffix"));
    AddTrimmedLine(lines, text("Street"));
    if (!standard) AddTrimmedLine(lines, text("Street2"));
    if (foreign)
        AddTrimmedLine(lines, datamodel::FitCityStateZip40(text("City"), text("ForeignState"),
                                                           text("ForeignPostalCode"), ""));
    else
        AddTrimmedLine(lines, datamodel::FormatCityStateZip40(text("City"), text("State"), text("Zip"), text("ZipExt")));
    // An empty `countryName` is allowed and simply leaves the country out.
    if (foreign && !standard && countryName) AddTrimmedLine(lines, countryName(text("CountryCode")));
    // The steps above offer at most five lines: name, two streets, one city line and the country.
    AddressLines block = FirstFiveLines(lines);
    // The entries are blanked, not removed, so the block keeps its fixed size. Position 0, the
    // name, stays.
    if (layout == 0)
        for (size_t position = 1; position < block.size(); ++position) block[position].clear();
    return block;
}

std::string_view TrptEmployeeMaster::SubtitleFor(std::string_view indexName) {
    // Case and outer blanks do not matter: " ix_name " finds "IX_NAME".
    const std::string name = platform::AnsiUpperCase(platform::TrimStr(indexName));
    if (name == "IX_NAME") return "Sorted Alphabetically";
    if (name == "EMPLOYEE") return "Sorted by Social Security Number";
    return kSortingPreference;
}

MasterListReport::AddressLines TrptEmployeeMaster::ReadAddressLines(const platform::TDataSet& row) const {
    // The lambda is used only during this call, so capturing `this` outlives nothing.
    return AddressLinesOf(row, Layout(), [this](std::string_view code) { return dataModule_.GetCountryName(code); });
}

} // namespace clients
