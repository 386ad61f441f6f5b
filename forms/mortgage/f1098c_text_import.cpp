// The 1098-C's text import layout (see f1098c_text_import.h).
#include "forms/mortgage/f1098c_text_import.h"

#include "forms/common/recipient_import_columns.h"

#include <array>

namespace forms::mortgage {
namespace f1098c_text_import {
namespace {

using enum formkit::TextImportKind;
using Column = formkit::TextImportColumn;

// The recipient's columns 1 to 13: the 1099 frame's without the account.
constexpr auto kDonorColumns = [] {
    std::array<Column, 13> columns{};
    for (std::size_t i = 0; i < columns.size(); ++i) columns[i] = forms::common::kRecipientImportColumns[i];
    return columns;
}();

constexpr auto kColumns = forms::common::JoinedColumns(kDonorColumns, std::array<Column, 19>{{
    {.field = "Box1", .kind = Date, .message = "Invalid Contribution Date (%s)", .cutsEveryEightCharacters = true},
    {"Box2a", Text},
    {"Box2b", Text},
    {"Box2c", Text},
    {"Box2d", Text},
    {"Box3", Text},
    {"Box4a", Flag},
    {.field = "Box4b", .kind = Date, .message = "Invalid Date of Sale (%s)", .cutsEveryEightCharacters = true},
    {"Box4c", Amount},
    {"Box5a", Flag},
    {"Box5b", Flag},
    {"Box5c", Text},
    {"Box6a", Flag},
    {"Box6b", Amount},
    {"Box6c", Flag},
    {"Box6cDesc", Text},
    {"Box7", Flag},
    {"Printed", Flag},
    {"", Client},
}});
static_assert(kColumns.size() == 32);

} // namespace
} // namespace f1098c_text_import

// With the unique choice a line meets the return of its vehicle
// identification number (on file or imported earlier from the same file)
// and is left out; a line without one is always imported.
const formkit::TextImportLayout k1098CTextImport{
    .columns = f1098c_text_import::kColumns,
    .rollup = {.keyField = "Box3", .index = "IX_VIN", .onMatch = formkit::TextImportMatch::Skip},
    .duplicatesTitle = "VINs Suppressed",
    .duplicatesCaption = "Duplicate VINs =",
};

} // namespace forms::mortgage
