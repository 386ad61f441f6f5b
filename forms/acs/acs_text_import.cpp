// The text-import layouts of the 1099-A, 1099-C and 1099-S forms (see
// acs_text_import.h). The date column reads MMDDYY (century 20), MMDDYYYY
// or a month/day/year text, and takes no date after the latest the form's
// date box takes; the 1099-S date may be empty, the others may not.
#include "forms/acs/acs_text_import.h"

#include "forms/common/recipient_import_columns.h"

#include <array>
#include <cstddef>

namespace forms::acs {
// A namespace of its own: the batched build puts the descriptions' names
// (the box kinds) beside these.
namespace acs_text_import_columns {
namespace {

using enum formkit::TextImportKind;
using Column = formkit::TextImportColumn;

using forms::common::AfterRecipientColumns;

// The date column of `field`.
constexpr Column DateColumn(std::string_view field, bool required) {
    return {.field = field, .kind = Date, .required = required, .endsNextYear = true};
}

// The event codes of the 1099-C's box 6.
constexpr formkit::TextImportCode kEventCodes[] = {{"A"}, {"B"}, {"C"}, {"D"}, {"E"}, {"F"}, {"G"}, {"H"}};

constexpr auto kAColumns = AfterRecipientColumns(std::array<Column, 9>{{
    DateColumn("Acquired", true),
    {"Responsible", Flag},
    {"Description1", Text},
    {"Description2", Text},
    {"Balance", Amount},
    {"FairMarket", Amount},
    {"Printed", Flag},
    {"Email", Email},
    {"", Client},
}});

constexpr auto kCColumns = AfterRecipientColumns(std::array<Column, 12>{{
    DateColumn("Canceled", true),
    {"Amount", Amount},
    {"Interest", Amount},
    {"Description1", Text},
    {"Description2", Text},
    {"Description3", Text},
    {"Liable", Flag},
    {.field = "ECode", .kind = Code, .message = "Invalid Event Code = ", .codes = kEventCodes},
    {"FairMarket", Amount},
    {"Printed", Flag},
    {"Email", Email},
    {"", Client},
}});

constexpr auto kSColumns = AfterRecipientColumns(std::array<Column, 12>{{
    DateColumn("Closing", false),
    {"Receive", Flag},
    {"Description1", Text},
    {"Description2", Text},
    {"Description3", Text},
    {"Description4", Text},
    {"Gross", Amount},
    {"ForeignTransferor", Flag},
    {"Tax", Amount},
    {"Printed", Flag},
    {"Email", Email},
    {"", Client},
}});

static_assert(kAColumns.size() == 23);
static_assert(kCColumns.size() == 26);
static_assert(kSColumns.size() == 26);

} // namespace
} // namespace acs_text_import_columns

const formkit::TextImportLayout kATextImport{.columns = acs_text_import_columns::kAColumns,
                                             .rollup = formkit::kTextImportRollupByTin};
const formkit::TextImportLayout kCTextImport{.columns = acs_text_import_columns::kCColumns,
                                             .rollup = formkit::kTextImportRollupByTin};
const formkit::TextImportLayout kSTextImport{.columns = acs_text_import_columns::kSColumns,
                                             .rollup = formkit::kTextImportRollupByTin};

} // namespace forms::acs
