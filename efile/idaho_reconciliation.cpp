// The Idaho reconciliation's RV fields and cancel message (see
// idaho_reconciliation.h).
#include "efile/idaho_reconciliation.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace efile {
namespace {

// `value` (not negative) in `width` digits, zero-filled on the left.
std::string IdahoRvDigits(int64_t value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

} // namespace

char IdahoCycleCode(IdahoFilingCycle cycle) {
    switch (cycle) {
    case IdahoFilingCycle::Monthly: return 'M';
    case IdahoFilingCycle::SplitMonthly: return 'B';
    case IdahoFilingCycle::Quarterly: return 'Q';
    case IdahoFilingCycle::Yearly: return 'Y';
    case IdahoFilingCycle::None: break;
    }
    return ' ';
}

std::string IdahoWholeDollars(platform::Currency amount) {
    constexpr int64_t kHalfDollar = platform::Currency::kScale / 2;
    constexpr int64_t kMostDollars = 999'999'999;
    const int64_t scaled = amount.Scaled();
    // The magnitude as unsigned, so that the smallest value has one too.
    const uint64_t magnitude = scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
    const uint64_t dollars = (magnitude + kHalfDollar) / platform::Currency::kScale;
    const int64_t written =
        dollars > static_cast<uint64_t>(kMostDollars) ? kMostDollars : static_cast<int64_t>(dollars);
    return IdahoRvDigits(written, 9) + "00";
}

std::string IdahoSignedWholeDollars(platform::Currency amount) {
    return IdahoWholeDollars(amount) + (amount.Scaled() < 0 ? '-' : ' ');
}

std::string IdahoReconciliation::CancelMessage(std::string_view fileName) {
    std::string message(kCancelMessagePrefix);
    message += fileName;
    message += kCancelMessageSuffix;
    return message;
}

std::string IdahoReconciliation::RvReconciliationText() const {
    const bool split = Cycle() == IdahoFilingCycle::SplitMonthly;
    const int32_t count = W2Count() < 0 ? 0 : W2Count();
    std::string text;
    text.reserve(kRvTextLength);
    text += IdahoCycleCode(Cycle());                                     // 25
    std::string period = "12" + Year();                                  // 26
    period.resize(6, ' ');
    text += period;
    text += IdahoWholeDollars(Wages());                                  // 32
    text += IdahoWholeDollars(Withheld());                               // 43
    text += IdahoWholeDollars(TotalPayments());                          // 54
    text += split ? IdahoWholeDollars(SplitPayments()) : std::string(11, ' ');        // 65
    text += split ? IdahoWholeDollars(CalendarYearPayments()) : std::string(11, ' '); // 76
    text += IdahoSignedWholeDollars(RemainingTaxDue());                  // 87, 98
    text += IdahoWholeDollars(PenaltyOnTaxDue());                        // 99
    text += IdahoWholeDollars(InterestOnTaxDue());                       // 110
    text += IdahoSignedWholeDollars(TotalAmountDue());                   // 121, 132
    text += IdahoRvDigits(count, 7);                                     // 133
    text += "0000000";                                                   // 140
    text += "0";                                                         // 147
    text += IdahoRvDigits(count, 7);                                     // 148
    text += IdahoWholeDollars(PenaltyForLateFiling());                   // 155
    text += IdahoSignedWholeDollars(TotalDue());                         // 166, 177
    text.resize(kRvTextLength, ' ');
    return text;
}

} // namespace efile
