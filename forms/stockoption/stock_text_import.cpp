// The 3921 and 3922 text-import layouts (see stock_text_import.h).
#include "forms/stockoption/stock_text_import.h"

#include "forms/common/recipient_import_columns.h"

#include <array>

namespace forms::stockoption {
namespace stock_text_import_columns {
namespace {

using enum formkit::TextImportKind;
using Column = formkit::TextImportColumn;
using forms::common::AfterRecipientColumns;

constexpr Column DateColumn(std::string_view field) {
    return {.field = field, .kind = Date, .message = kBadImportDate, .cutsEveryEightCharacters = true};
}
// The share count: fractions allowed, never empty.
constexpr Column kShares{.field = "SharesTransferred", .kind = Float, .required = true, .message = kBadImportShares};

constexpr auto k3921Columns = AfterRecipientColumns(std::array<Column, 12>{{
    DateColumn("OptionGranted"),
    DateColumn("OptionExercised"),
    {"SharePrice", Amount},
    {"FMV", Amount},
    kShares,
    {"Other1", Text},
    {"Other2", Text},
    {"Other3", Text},
    {"Other4", Text},
    {"Printed", Flag},
    {"Email", Email},
    {"", Client},
}});
static_assert(k3921Columns.size() == 26);

constexpr auto k3922Columns = AfterRecipientColumns(std::array<Column, 11>{{
    DateColumn("OptionGranted"),
    DateColumn("OptionExercised"),
    {"FMVG", Amount},
    {"FMVE", Amount},
    {"SharePrice", Amount},
    kShares,
    DateColumn("TransferDate"),
    {"SharePriceDetermined", Amount},
    {"Printed", Flag},
    {"Email", Email},
    {"", Client},
}});
static_assert(k3922Columns.size() == 25);

} // namespace
} // namespace stock_text_import_columns

// No rollup key: two lines of one employee give two returns.
const formkit::TextImportLayout k3921TextImport{.columns = stock_text_import_columns::k3921Columns};
const formkit::TextImportLayout k3922TextImport{.columns = stock_text_import_columns::k3922Columns};

} // namespace forms::stockoption
