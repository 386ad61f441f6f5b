// The 1098-E, 1098-F and 1098-T text-import layouts (see
// f1098eft_text_import.h).
#include "forms/mortgage/f1098eft_text_import.h"

#include "forms/common/recipient_import_columns.h"

#include <array>

namespace forms::mortgage {
// A namespace of its own: the batched build puts the descriptions' names
// (the box kinds) beside these.
namespace f1098eft_text_import_columns {
namespace {

using enum formkit::TextImportKind;
using Column = formkit::TextImportColumn;
using forms::common::AfterRecipientColumns;
using forms::common::JoinedColumns;
using forms::common::kRecipientImportColumns;

// Columns 1 to 12 (the name to the TIN) of every layout.
constexpr std::array<Column, 12> kNameToTin = [] {
    std::array<Column, 12> columns{};
    for (std::size_t i = 0; i < columns.size(); ++i) columns[i] = kRecipientImportColumns[i];
    return columns;
}();
// Columns 1 to 13 (the name to the name control).
constexpr std::array<Column, 13> kNameToNameControl = [] {
    std::array<Column, 13> columns{};
    for (std::size_t i = 0; i < columns.size(); ++i) columns[i] = kRecipientImportColumns[i];
    return columns;
}();

constexpr auto kEColumns = AfterRecipientColumns(std::array<Column, 5>{{
    {"Box1", Amount},
    {"Box2", Flag},
    {"Printed", Flag},
    {"Email", Email},
    {"", Client},
}});

constexpr auto kFColumns = JoinedColumns(kNameToNameControl, std::array<Column, 12>{{
    {"Total", Amount},
    {"Violation", Amount},
    {"Restitution", Amount},
    {"Compliance", Amount},
    {.field = "OrderDate", .kind = Date, .required = true, .endsNextYear = true},
    {"Court", Text},
    {"CaseNumber", Text},
    {"CaseName", Text},
    {"Code", Text},
    {"Printed", Flag},
    {"Email", Email},
    {"", Client},
}});

constexpr auto kTColumns = JoinedColumns(kNameToTin, std::array<Column, 14>{{
    {"TINIndicator", Flag},
    {"NameControl", Text},
    {"Account", Text},
    {"Box1", Amount},
    {"Box4", Amount},
    {"Box5", Amount},
    {"Box6", Amount},
    {"Box7", Flag},
    {"Halftime", Flag},
    {"Graduate", Flag},
    {"Box10", Amount},
    {"Printed", Flag},
    {"Email", Email},
    {"", Client},
}});

static_assert(kEColumns.size() == 19);
static_assert(kFColumns.size() == 25);
static_assert(kTColumns.size() == 26);

} // namespace
} // namespace f1098eft_text_import_columns

const formkit::TextImportLayout k1098ETextImport{.columns = f1098eft_text_import_columns::kEColumns,
                                                 .rollup = formkit::kTextImportRollupByTin};
const formkit::TextImportLayout k1098FTextImport{.columns = f1098eft_text_import_columns::kFColumns,
                                                 .rollup = formkit::kTextImportRollupByTin};
const formkit::TextImportLayout k1098TTextImport{.columns = f1098eft_text_import_columns::kTColumns,
                                                 .rollup = formkit::kTextImportRollupByTin};

} // namespace forms::mortgage
