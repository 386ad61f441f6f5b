// How the client and recipient exports write one column's value, by the
// column's type, and which columns their export dialogs offer.
//
//   column type                          value
//   string                               the text as stored
//   small integer, integer, word         decimal integer
//   Boolean                              "X" when True, empty when False
//   float, currency (client export)      the shortest general decimal form
//                                        ("1234.5", "0.25"; currency exact
//                                        to the ten-thousandth)
//   date, date-time (client export)      "mm/dd/yyyy"
//   any other (memo, time, auto-increment; in the recipient export also
//   float, currency and dates)           "?"
// A Null value of a column the table writes as a number or a date is an
// empty value (a date never stored reads as nothing, not as 12/30/1899).
// A name that is no field of the table also writes "?", so that a list
// stored by an older program still lines up with its header.
//
// The export dialogs offer the persistent columns by their export tag: tag
// 2 puts a column in the selected list, tag 1 in the available list, each
// in column order; a column without a tag is not offered.
//
// User-interface thread (the data set's); the functions keep no state.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TDataSet;
class TField;
} // namespace platform

namespace clients {

// Which type table applies.
enum class ExportValueKinds : uint8_t {
    // Strings, integers, Booleans, floats, currency and dates.
    Client,
    // Strings, integers and Booleans only.
    Recipient,
};

// The value the export writes for `field` on the current row (see the top
// of the file).
std::string ExportValueText(const platform::TField& field, ExportValueKinds kinds);

// The value of the field `name` of `table` (FindField), "?" when the table
// has no such field.
std::string ExportValueText(const platform::TDataSet& table, std::string_view name, ExportValueKinds kinds);

// The two lists of an export dialog.
struct ExportFieldLists {
    std::vector<std::string> Selected;
    std::vector<std::string> Available;
};

// The tags of the client export: selected by default (tag 2) and available
// (tag 1); and the same for the recipient export.
std::span<const std::string_view> ClientExportSelectedTags();
std::span<const std::string_view> ClientExportAvailableTags();
std::span<const std::string_view> RecipientExportSelectedTags();
std::span<const std::string_view> RecipientExportAvailableTags();

// The fields of `table` (its field objects, in order) named in `selected`
// and in `available` (names compared ignoring case, as field names are).
ExportFieldLists ExportFieldsByTag(const platform::TDataSet& table, std::span<const std::string_view> selected,
                                   std::span<const std::string_view> available);

} // namespace clients
