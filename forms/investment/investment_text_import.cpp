// The text-import layouts of the investment-income forms (see
// investment_text_import.h).
#include "forms/investment/investment_text_import.h"

#include "forms/common/recipient_import_columns.h"

#include <array>
#include <cstddef>

namespace forms::investment {
// A namespace of its own: the batched build puts the descriptions' names
// (the box kinds) beside these.
namespace investment_text_import_columns {
namespace {

using enum formkit::TextImportKind;
using Column = formkit::TextImportColumn;

using forms::common::AfterRecipientColumns;

// The 1099-B's recipient columns: its TIN type unchecked.
constexpr auto BRecipientColumns() {
    auto columns = AfterRecipientColumns(std::array<Column, 0>{});
    for (Column& column : columns)
        if (column.kind == TinType) column.anyTinType = true;
    return columns;
}
template <std::size_t N>
constexpr auto BColumns(const std::array<Column, N>& own) {
    constexpr auto recipient = BRecipientColumns();
    std::array<Column, recipient.size() + N> all{};
    for (std::size_t i = 0; i < recipient.size(); ++i) all[i] = recipient[i];
    for (std::size_t i = 0; i < N; ++i) all[recipient.size() + i] = own[i];
    return all;
}

constexpr auto kBColumns = BColumns(std::array<Column, 35>{{
    {"CFSP", Cfsp},
    {"SecondTINNotice", Flag},
    {"Cusip", Text},
    {"FATCA", Flag},
    {.field = "CB8949", .kind = Text, .upperCase = true},
    {"Description", Text},
    {"Acquisition", Date},
    {"Disposition", Date},
    {"Proceeds", Amount},
    {"Cost", Amount},
    {"Accrued", Amount},
    {"WashSaleLoss", Amount},
    {"ShortTerm", Flag},
    {"LongTerm", Flag},
    {"Ordinary", Flag},
    {"Collectibles", Flag},
    {"QOF", Flag},
    {"Federal", Amount},
    {"Noncovered", Flag},
    {"Gp", Flag},
    {"Gplc", Flag},
    {"LossNotAllowed", Flag},
    {"Profit", Amount},
    {"UnrealLastYear", Amount},
    {"UnrealThisYear", Amount},
    {"Aggregate", Amount},
    {"BasisReported", Flag},
    {"Bartering", Amount},
    {"State1", Text},
    {"State1Tax", Amount},
    {"State2", Text},
    {"State2Tax", Amount},
    {"Printed", Flag},
    {"Email", Email},
    {"", Client},
}});

constexpr auto kDivColumns = AfterRecipientColumns(std::array<Column, 28>{{
    {"CFSP", Cfsp},
    {"SecondTINNotice", Flag},
    {"FATCA", Flag},
    {"Ordinary", Amount},
    {"QualifiedDividends", Amount},
    {"Capital", Amount},
    {"S1250", Amount},
    {"S1202", Amount},
    {"Collectibles", Amount},
    {"S897ordinary", Amount},
    {"S897capital", Amount},
    {"Nondividend", Amount},
    {"Federal", Amount},
    {"S199A", Amount},
    {"Investment", Amount},
    {"ForeignTax", Amount},
    {"ForeignCountry", Text},
    {"Cash", Amount},
    {"NonCash", Amount},
    {"Exempt", Amount},
    {"Private", Amount},
    {"State1", Text},
    {"State1Tax", Amount},
    {"State2", Text},
    {"State2Tax", Amount},
    {"Printed", Flag},
    {"Email", Email},
    {"", Client},
}});

constexpr auto kIntColumns = AfterRecipientColumns(std::array<Column, 24>{{
    {"CFSP", Cfsp},
    {"SecondTINNotice", Flag},
    {"FATCA", Flag},
    {"InterestIncome", Amount},
    {"Early", Amount},
    {"InterestOnBonds", Amount},
    {"Federal", Amount},
    {"Investment", Amount},
    {"ForeignTax", Amount},
    {"ForeignCountry", Text},
    {"TaxExempt", Amount},
    {"PrivateActivity", Amount},
    {"MarketDiscount", Amount},
    {"BondPremium", Amount},
    {"BondPremiumOnTreasury", Amount},
    {"BondPremiumOnExemptBond", Amount},
    {"CUSIP", Text},
    {"State1", Text},
    {"State1Tax", Amount},
    {"State2", Text},
    {"State2Tax", Amount},
    {"Printed", Flag},
    {"Email", Email},
    {"", Client},
}});

constexpr auto kOidColumns = AfterRecipientColumns(std::array<Column, 22>{{
    {"CFSP", Cfsp},
    {"Description1", Text},
    {"Description2", Text},
    {"SecondTINNotice", Flag},
    {"FATCA", Flag},
    {"Original", Amount},
    {"Other", Amount},
    {"Early", Amount},
    {"Federal", Amount},
    {"MarketDiscount", Amount},
    {"AcquisitionPremium", Amount},
    {"OriginalUS", Amount},
    {"Investment", Amount},
    {"BondPremium", Amount},
    {"TaxExemptOID", Amount},
    {"State1", Text},
    {"State1Tax", Amount},
    {"State2", Text},
    {"State2Tax", Amount},
    {"Printed", Flag},
    {"Email", Email},
    {"", Client},
}});

static_assert(kBColumns.size() == 49);
static_assert(kDivColumns.size() == 42);
static_assert(kIntColumns.size() == 38);
static_assert(kOidColumns.size() == 36);

} // namespace
} // namespace investment_text_import_columns

const formkit::TextImportLayout kBTextImport{.columns = investment_text_import_columns::kBColumns,
                                             .rollup = formkit::kTextImportRollupByTin};
const formkit::TextImportLayout kDivTextImport{.columns = investment_text_import_columns::kDivColumns,
                                               .rollup = formkit::kTextImportRollupByTin};
const formkit::TextImportLayout kIntTextImport{.columns = investment_text_import_columns::kIntColumns,
                                               .rollup = formkit::kTextImportRollupByTin};
const formkit::TextImportLayout kOidTextImport{.columns = investment_text_import_columns::kOidColumns,
                                               .rollup = formkit::kTextImportRollupByTin};

} // namespace forms::investment
