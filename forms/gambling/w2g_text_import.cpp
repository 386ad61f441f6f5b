// The text-import layout of the W-2G (see w2g_text_import.h).
#include "forms/gambling/w2g_text_import.h"

#include "forms/gambling/wager_types.h"

#include <array>

namespace forms::gambling {
// A namespace of its own: the batched build puts the descriptions' names
// beside these.
namespace w2g_text_import_columns {
namespace {

using enum formkit::TextImportKind;
using Column = formkit::TextImportColumn;

// Box 3's codes as the import's list.
constexpr auto kCodes = [] {
    std::array<formkit::TextImportCode, kWagerCodes.size()> codes{};
    for (std::size_t i = 0; i < codes.size(); ++i) codes[i].code = kWagerCodes[i];
    return codes;
}();

constexpr std::array<Column, 32> kColumns = {{
    {"Name1", Text},
    {"Name2", Text},
    {"Street", Text},
    {"Street2", Text},
    {"City", Text},
    {"State", Text},
    {"Zip", Zip},
    {"Foreign", Flag},
    {"Street3", Text},
    {"TINType", TinType},
    {"TIN", Tin},
    {"NameControl", Text},
    {"Box5", Text},
    {"Box1", Amount},
    {"Box4", Amount},
    {.field = "Box3Type", .kind = Code, .message = "Invalid Type of Wager Code = ", .codes = kCodes,
     .emptyMessage = "You must specify a Type of Wager Code!"},
    {"Box3Amount", Amount},
    {.field = "Box2", .kind = Date, .required = true, .endsNextYear = true, .cutsEveryEightCharacters = true},
    {"Box6", Text},
    {"Box7", Amount},
    {"Box8", Text},
    {"Box10", Text},
    {"Box11", Text},
    {"Box12", Text},
    {"Box13", Text},
    {"Box14", Amount},
    {"Box15", Amount},
    {"Box16", Amount},
    {"Box17", Amount},
    {"Box18", Text},
    {"Printed", Flag},
    {"", Client},
}};

} // namespace
} // namespace w2g_text_import_columns

const formkit::TextImportLayout kW2gTextImport{.columns = w2g_text_import_columns::kColumns,
                                               .rollup = formkit::kTextImportRollupByTin};

} // namespace forms::gambling
