// A ReturnSource over returns held in memory, for tests: each return is a
// map from column name to its text as a person types it. A flag column is
// set when its text is "True"; an amount column holds a decimal amount
// ("1234.5", "-12.34"; blank or missing is 0), read to the nearest
// ten-thousandth, halves away from zero.
#pragma once

#include "formkit/description/form_totals.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing {

using ReturnValues = std::map<std::string, std::string, std::less<>>;

// `text` as ten-thousandths ("5000.00" is 50,000,000).
inline int64_t TenThousandthsOf(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int64_t whole = 0;
    int64_t fraction = 0;
    int places = 0;
    bool roundUp = false;
    bool inFraction = false;
    for (char c : text) {
        if (c == '.' && !inFraction) {
            inFraction = true;
            continue;
        }
        if (c == ',' && !inFraction) continue;
        if (c < '0' || c > '9') throw std::invalid_argument("not an amount: " + std::string(text));
        if (!inFraction) {
            whole = whole * 10 + (c - '0');
        } else if (places < 4) {
            fraction = fraction * 10 + (c - '0');
            ++places;
        } else if (places++ == 4) {
            roundUp = c >= '5';
        }
    }
    for (; places < 4; ++places) fraction *= 10;
    const int64_t value = whole * 10000 + fraction + (roundUp ? 1 : 0);
    return negative ? -value : value;
}

class MapReturnSource final : public formkit::ReturnSource {
public:
    explicit MapReturnSource(std::vector<ReturnValues> returns) : returns_(std::move(returns)) {}

    void Begin(std::span<const std::string_view> amountFields) override {
        fields_.assign(amountFields.begin(), amountFields.end());
        boundFields.assign(amountFields.begin(), amountFields.end());
        next_ = 0;
        current_ = nullptr;
    }
    bool Next() override {
        if (next_ >= returns_.size()) return false;
        current_ = &returns_[next_++];
        return true;
    }
    bool IsVoid() const override { return Text("Void") == "True"; }
    bool IsSummary() const override { return Text("Summary") == "True"; }
    std::string Tin() const override { return Text("TIN"); }
    int64_t Amount(std::size_t index) const override { return TenThousandthsOf(Text(fields_.at(index))); }

    // The columns the last Begin bound, in order.
    std::vector<std::string> boundFields;

private:
    std::string Text(std::string_view field) const {
        const auto found = current_->find(field);
        return found == current_->end() ? std::string() : found->second;
    }

    std::vector<ReturnValues> returns_;
    std::vector<std::string_view> fields_;
    std::size_t next_ = 0;
    const ReturnValues* current_ = nullptr;
};

} // namespace formkit::testing
