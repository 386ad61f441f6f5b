// The text-import layouts of the 1099-CAP, 1099-PATR and 1099-LTC forms
// (see cap_patr_ltc_text_import.h). A date column reads MMDDYY (century
// 20), MMDDYYYY or a month/day/year text; the 1099-CAP's takes no date
// after the latest its date box takes. The 1099-CAP count of shares must
// be a whole number; the 1099-LTC type of payment and status of illness
// are codes that set one of two flags.
#include "forms/cap_patr_ltc/cap_patr_ltc_text_import.h"

#include "forms/common/recipient_import_columns.h"

#include <array>
#include <cstddef>

namespace forms::cap_patr_ltc {
// A namespace of its own: the batched build puts the descriptions' names
// (the box kinds) beside these.
namespace cap_patr_ltc_text_import_columns {
namespace {

using enum formkit::TextImportKind;
using Column = formkit::TextImportColumn;

using forms::common::AfterRecipientColumns;

constexpr std::size_t kTinTypeColumn = 10;

// The recipient columns followed by `own`, the TIN type column taking any
// text (`anyType`) and "N/A" with a TIN (`notAvailableTakesTin`).
template <std::size_t N>
constexpr auto Layout(const std::array<Column, N>& own, bool anyType, bool notAvailableTakesTin) {
    auto columns = AfterRecipientColumns(own);
    columns[kTinTypeColumn].anyTinType = anyType;
    columns[kTinTypeColumn].notAvailableTakesTin = notAvailableTakesTin;
    return columns;
}

constexpr formkit::TextImportCode kPaymentCodes[] = {{"1", "PerDiem"}, {"2", "Reimbursed"}};
constexpr formkit::TextImportCode kIllnessCodes[] = {{"1", "Chronic"}, {"2", "Terminal"}};

constexpr auto kCapColumns = Layout(std::array<Column, 7>{{
                                        {.field = "TransactionDate", .kind = Date, .endsNextYear = true},
                                        {"Receipts", Amount},
                                        {.field = "Shares", .kind = Integer, .required = true,
                                         .message = "'%s' is not a valid integer value"},
                                        {"Classes", Text},
                                        {"Printed", Flag},
                                        {"Email", Email},
                                        {"", Client},
                                    }},
                                    true, true);

constexpr auto kPatrColumns = Layout(std::array<Column, 19>{{
                                         {"CFSP", Cfsp},
                                         {"SecondTINNotice", Flag},
                                         {"Patronage", Amount},
                                         {"NonPatronage", Amount},
                                         {"PerUnitRetain", Amount},
                                         {"Federal", Amount},
                                         {"Redemption", Amount},
                                         {"DomesticDeduction", Amount},
                                         {"QualifiedPayments", Amount},
                                         {"QualifiedItems", Amount},
                                         {"SSTBItems", Amount},
                                         {"InvestmentCredit", Amount},
                                         {"WorkOpportunityCredit", Amount},
                                         {"Box12", Amount},
                                         {"Box12Type", Text},
                                         {"SpecCoop", Flag},
                                         {"Printed", Flag},
                                         {"Email", Email},
                                         {"", Client},
                                     }},
                                     false, false);

constexpr auto kLtcColumns = Layout(std::array<Column, 18>{{
                                        {"Box1", Amount},
                                        {"Box2", Amount},
                                        {.kind = CodeToFlags, .codes = kPaymentCodes},
                                        {"Qualified", Flag},
                                        {"InsTIN", Text},
                                        {"InsName1", Text},
                                        {"InsName2", Text},
                                        {"InsStreet", Text},
                                        {"InsStreet2", Text},
                                        {"InsCity", Text},
                                        {"InsState", Text},
                                        {"InsZip", Text},
                                        {"InsStreet3", Text},
                                        {.kind = CodeToFlags, .codes = kIllnessCodes},
                                        {.field = "Certified", .kind = Date},
                                        {"Printed", Flag},
                                        {"Email", Email},
                                        {"", Client},
                                    }},
                                    true, false);

static_assert(kCapColumns.size() == 21);
static_assert(kPatrColumns.size() == 33);
static_assert(kLtcColumns.size() == 32);

} // namespace
} // namespace cap_patr_ltc_text_import_columns

const formkit::TextImportLayout kCapTextImport{.columns = cap_patr_ltc_text_import_columns::kCapColumns,
                                               .rollup = formkit::kTextImportRollupByTin};
const formkit::TextImportLayout kPatrTextImport{.columns = cap_patr_ltc_text_import_columns::kPatrColumns,
                                                .rollup = formkit::kTextImportRollupByTin};
const formkit::TextImportLayout kLtcTextImport{.columns = cap_patr_ltc_text_import_columns::kLtcColumns,
                                               .rollup = formkit::kTextImportRollupByTin};

} // namespace forms::cap_patr_ltc
