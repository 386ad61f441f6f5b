// The recipient master's address block and subtitle (see
// recipient_master_report.h).
#include "clients/reports/recipient_master_report.h"

#include "datamodel/data_module.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <string>
#include <vector>

namespace clients {

TrptRecipientMaster::TrptRecipientMaster(datamodel::TQLDM& dataModule)
    : MasterListReport(dataModule.Recipient(), Captions{kCaption, kTitle, kNameColumn, kTinColumn, kTotalCaption}) {}

MasterListReport::AddressLines TrptRecipientMaster::AddressLinesOf(const platform::TDataSet& row, int layout) {
    // Returns a trimmed copy of the column's text, so nothing in `lines` depends on the row
    // staying where it is.
    auto text = [&row](std::string_view column) { return platform::TrimStr(row.FieldByName(column).AsString()); };
    std::vector<std::string> lines;
    // At most four lines come from here and one from the branch below, so the block's five places
    // always suffice.
    for (std::string_view column : {"Name1", "Name2", "Street", "Street2"}) AddTrimmedLine(lines, text(column));
    if (row.FieldByName("Foreign").AsBoolean())
        AddTrimmedLine(lines, text("Street3"));
    else
        AddTrimmedLine(lines, datamodel::FormatCityStateZip40(text("City"), text("State"), text("Zip"), text("ZipExt")));
    // With Name1, Street and a city line, Standard prints all three. With Name2 filled as well,
    // the city line is fourth and is cleared. Layouts other than 0 and 1 keep the whole block.
    AddressLines block = FirstFiveLines(lines);
    // Simple keeps the first line, Standard the first three.
    const size_t kept = layout == 0 ? 1 : layout == 1 ? 3 : block.size();
    for (size_t position = kept; position < block.size(); ++position) block[position].clear();
    return block;
}

std::string_view TrptRecipientMaster::SubtitleFor(std::string_view indexName) {
    // Normalized here too, since this static method can be called without the base class, which
    // does it for the page header. An unknown or empty name falls through to the general subtitle.
    const std::string name = platform::AnsiUpperCase(platform::TrimStr(indexName));
    if (name == "IX_NAME1") return "Sorted Alphabetically";
    if (name == "IX_ZIP") return "Sorted by Zip Code";
    if (name == "RECIPIENT") return "Sorted by Taxpayer ID";
    return kSortingPreference;
}

MasterListReport::AddressLines TrptRecipientMaster::ReadAddressLines(const platform::TDataSet& row) const {
    return AddressLinesOf(row, Layout());
}

} // namespace clients
