// The text-import layouts of the 1099-MISC and 1099-NEC forms (see
// misc_nec_text_import.h): both begin with the same fourteen recipient
// columns and end with the printed flag, the e-mail address and the client
// id.
#include "forms/misc_nec/misc_nec_text_import.h"

#include "forms/common/recipient_import_columns.h"

#include <array>
#include <cstddef>

namespace forms::misc_nec {
// A namespace of its own: the batched build puts the other descriptions'
// names (the box kinds) beside these.
namespace text_import_columns {
namespace {

using enum formkit::TextImportKind;
using Column = formkit::TextImportColumn;

using forms::common::AfterRecipientColumns;

constexpr auto kMiscColumns = AfterRecipientColumns(std::array<Column, 26>{{
    {"CFSP", Cfsp},
    {"SecondTINNotice", Flag},
    {"FATCA", Flag},
    {"Rents", Amount},
    {"Royalties", Amount},
    {"Other", Amount},
    {"Federal", Amount},
    {"Fishing", Amount},
    {"Medical", Amount},
    {"DirectSalesIndicator", Flag},
    {"Substitute", Amount},
    {"CropInsurance", Amount},
    {"AttorneyFees", Amount},
    {"FishPurchased", Amount},
    {"Sec409A", Amount},
    {"ExcessGoldenParachute", Amount},
    {"Nonqual", Amount},
    {"State1", State},
    {"State1Income", Amount},
    {"State1IncomeTax", Amount},
    {"State2", State},
    {"State2Income", Amount},
    {"State2IncomeTax", Amount},
    {"Printed", Flag},
    {"Email", Email},
    {"", Client},
}});

constexpr auto kNecColumns = AfterRecipientColumns(std::array<Column, 14>{{
    {"CFSP", Cfsp},
    {"SecondTINNotice", Flag},
    {"Nonemployee", Amount},
    {"DirectSalesIndicator", Flag},
    {"Federal", Amount},
    {"State1", State},
    {"State1Income", Amount},
    {"State1IncomeTax", Amount},
    {"State2", State},
    {"State2Income", Amount},
    {"State2IncomeTax", Amount},
    {"Printed", Flag},
    {"Email", Email},
    {"", Client},
}});

static_assert(kMiscColumns.size() == 40);
static_assert(kNecColumns.size() == 28);

} // namespace
} // namespace text_import_columns

const formkit::TextImportLayout kMiscTextImport{.columns = text_import_columns::kMiscColumns,
                                                .rollup = formkit::kTextImportRollupByTin};
const formkit::TextImportLayout kNecTextImport{.columns = text_import_columns::kNecColumns,
                                               .rollup = formkit::kTextImportRollupByTin};

} // namespace forms::misc_nec
