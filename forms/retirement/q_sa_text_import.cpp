// The text-import layouts of the 1099-Q and 1099-SA (see
// q_sa_text_import.h).
#include "forms/retirement/q_sa_text_import.h"

#include "forms/common/recipient_import_columns.h"

#include <array>

namespace forms::retirement {
// A namespace of its own: the batched build puts the descriptions' names
// beside these.
namespace q_sa_text_import_columns {
namespace {

using enum formkit::TextImportKind;
using Column = formkit::TextImportColumn;

using forms::common::AfterRecipientColumns;

// The distribution codes both forms take.
constexpr formkit::TextImportCode kCodes[] = {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}};

constexpr auto kQColumns = AfterRecipientColumns(std::array<Column, 13>{{
    {"Box1", Amount},
    {"Box2", Amount},
    {"Box3", Amount},
    {"Box4", Flag},
    {"Box5P", Flag},
    {"Box5S", Flag},
    {"Box5C", Flag},
    {"Box6", Flag},
    {"FMV", Amount},
    {.field = "DistCode", .kind = Code, .message = kQBadCodeBefore, .codes = kCodes, .messageAfter = kQBadCodeAfter},
    {"Printed", Flag},
    {"Email", Email},
    {"", Client},
}});
static_assert(kQColumns.size() == 27);

constexpr auto kSaColumns = AfterRecipientColumns(std::array<Column, 10>{{
    {"Box1", Amount},
    {"Box2", Amount},
    {.field = "DistributionCode", .kind = Code, .message = kSaBadCode, .codes = kCodes,
     .emptyMessage = kSaCodeRequired},
    {"Box4", Amount},
    {"Box5HSA", Flag},
    {"Box5Archer", Flag},
    {"Box5MSA", Flag},
    {"Printed", Flag},
    {"Email", Email},
    {"", Client},
}});
static_assert(kSaColumns.size() == 24);

} // namespace
} // namespace q_sa_text_import_columns

const formkit::TextImportLayout kQTextImport{.columns = q_sa_text_import_columns::kQColumns,
                                             .rollup = formkit::kTextImportRollupByTin};
const formkit::TextImportLayout kSaTextImport{.columns = q_sa_text_import_columns::kSaColumns,
                                              .rollup = formkit::kTextImportRollupByTin};

} // namespace forms::retirement
