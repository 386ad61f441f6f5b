// The 1099-K's check of the months against box 1a (see k_check_sum.h).
#include "forms/g_k/k_check_sum.h"

#include "formkit/description/form_amounts.h"
#include "platform/base/currency.h"

namespace forms::g_k {

namespace {
// Half a cent in ten-thousandths: amounts closer than that agree.
constexpr int64_t kHalfCent = 50;
} // namespace

KCheckSum KCheckSumOf(const formkit::RecordView& record) {
    int64_t sum = 0;
    for (std::string_view month : kKMonths) sum += record.Amount(month);
    const int64_t difference = sum - record.Amount("Gross");
    return {formkit::FormatAmountPicture("#,##0.00;-#,##0.00", platform::Currency::FromScaled(sum)),
            difference > kHalfCent || difference < -kHalfCent};
}

} // namespace forms::g_k
