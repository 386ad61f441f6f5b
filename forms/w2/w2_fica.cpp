// The W-2's FICA arithmetic (w2_fica.h).
#include "forms/w2/w2_fica.h"

#include "formkit/description/form_hooks.h"
#include "platform/base/currency.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <string>

namespace forms::w2 {

namespace {

bool CodeIn(std::string_view code, std::initializer_list<std::string_view> codes) {
    const std::string_view trimmed = platform::TrimView(code);
    return std::find(codes.begin(), codes.end(), trimmed) != codes.end();
}

// `sum` + `amount`, checked as every sum of money is.
int64_t Add(int64_t sum, int64_t amount) {
    return (platform::Currency::FromScaled(sum) + platform::Currency::FromScaled(amount)).Scaled();
}

// Products of an amount and a rate in millionths reach beyond 64 bits.
__extension__ using Wide = __int128;

constexpr int64_t kTenThousandthsPerCent = 100;

// `numerator` / `denominator` (> 0) rounded down, also for a negative
// numerator.
Wide FloorDiv(Wide numerator, Wide denominator) {
    Wide quotient = numerator / denominator;
    if (numerator % denominator != 0 && numerator < 0) --quotient;
    return quotient;
}

// `numerator` / `denominator` (> 0) to the nearest whole number, ties to
// the even one.
Wide DivTiesEven(Wide numerator, Wide denominator) {
    const Wide quotient = FloorDiv(numerator, denominator);
    const Wide twiceRest = 2 * (numerator - quotient * denominator);
    if (twiceRest > denominator || (twiceRest == denominator && quotient % 2 != 0)) return quotient + 1;
    return quotient;
}


} // namespace

bool IsDeferralCode(std::string_view code) {
    return CodeIn(code, {"D", "E", "F", "G", "H", "S", "Y", "AA", "BB", "EE"});
}

bool IsRothCode(std::string_view code) { return CodeIn(code, {"AA", "BB", "EE"}); }

bool IsCodeH(std::string_view code) { return CodeIn(code, {"H"}); }

bool IsRetirementPlanCode(std::string_view code) { return CodeIn(code, {"D", "E", "F", "H", "S"}); }

DeferredCompensation SumDeferredCompensation(const Box12Slots& slots) {
    DeferredCompensation sums;
    for (const Box12Slot& slot : slots) {
        if (IsDeferralCode(slot.code)) sums.total = Add(sums.total, slot.amount);
        if (IsCodeH(slot.code)) sums.codeH = Add(sums.codeH, slot.amount);
        if (IsRothCode(slot.code)) sums.roth = Add(sums.roth, slot.amount);
    }
    return sums;
}

int64_t RoundWagesToCent(int64_t tenThousandths) {
    const Wide cents = FloorDiv(Wide{tenThousandths} + kTenThousandthsPerCent / 2, kTenThousandthsPerCent);
    return static_cast<int64_t>(cents * kTenThousandthsPerCent);
}

int64_t RoundTaxToCent(int64_t tenThousandths) {
    return static_cast<int64_t>(DivTiesEven(tenThousandths, kTenThousandthsPerCent) * kTenThousandthsPerCent);
}

int64_t TaxAtRate(int64_t amount, int64_t ratePpm) {
    // amount × rate in cents is amount × ratePpm / (1,000,000 × 100).
    const Wide cents = DivTiesEven(Wide{amount} * ratePpm, Wide{1'000'000} * kTenThousandthsPerCent);
    return static_cast<int64_t>(cents * kTenThousandthsPerCent);
}

FicaResult ComputeFica(const FicaInput& input) {
    FicaResult result;
    // Box 7 is money on the form like the wages: whole cents.
    const int64_t tips = RoundWagesToCent(input.ssTips);
    if (input.nsf) {
        // No social security or Medicare, not even on the tips; the tips
        // reported stay, within the wage base.
        result.ssTips = std::min(tips, kSocialSecurityWageBase);
        return result;
    }

    const DeferredCompensation deferrals = SumDeferredCompensation(input.box12);
    const int64_t base = Add(Add(input.wages, deferrals.total), -Add(deferrals.codeH, deferrals.roth));
    // The wage base covers boxes 3 and 7 together: box 3 is what the base
    // leaves beside the tips (never below 0), and tips beyond what it
    // leaves beside box 3 are not social security tips.
    const int64_t capped = std::min(base, kSocialSecurityWageBase);
    result.ssWages = std::max<int64_t>(RoundWagesToCent(Add(capped, -tips)), 0);
    result.ssTips = std::min(tips, kSocialSecurityWageBase - result.ssWages);
    result.mdWages = RoundWagesToCent(base);

    if (input.kindOfPayer == kHouseholdEmployer) {
        // Household wages are taxable from 2,700.00 on.
        if (Add(result.ssWages, result.ssTips) < kHouseholdThreshold) {
            result.ssWages = 0;
            result.ssTips = 0;
        }
        if (result.mdWages < kHouseholdThreshold) result.mdWages = 0;
    }

    result.ssTax = TaxAtRate(Add(result.ssWages, result.ssTips), kSocialSecurityRatePpm);
    result.mdTax = TaxAtRate(result.mdWages, kMedicareRatePpm);
    if (result.mdWages > kAdditionalMedicareThreshold)
        result.mdTax = Add(result.mdTax, TaxAtRate(result.mdWages - kAdditionalMedicareThreshold,
                                                   kAdditionalMedicareRatePpm));
    return result;
}

FicaInput FicaInputOf(const formkit::RecordView& record, char kindOfPayer) {
    static constexpr std::string_view kCodes[] = {"B12Code1", "B12Code2", "B12Code3", "B12Code4"};
    static constexpr std::string_view kAmounts[] = {"B12Amt1", "B12Amt2", "B12Amt3", "B12Amt4"};
    FicaInput input;
    input.wages = record.Amount("Wages");
    input.ssTips = record.Amount("SSTips");
    input.nsf = record.Flag("NSF");
    input.kindOfPayer = kindOfPayer;
    for (std::size_t slot = 0; slot < input.box12.size(); ++slot) {
        input.box12[slot].code = record.Text(kCodes[slot]);
        input.box12[slot].amount = record.Amount(kAmounts[slot]);
    }
    return input;
}

} // namespace forms::w2
