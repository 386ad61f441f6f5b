// A VerifyReturnSource over returns held in memory, for tests: each return
// a map from column name to its text as a person types it (see
// map_return_source.h); a flag is set when its text is "True", Counter is
// the return's place from 1.
#pragma once

#include "formkit/description/form_verify.h"
#include "tests/formkit/map_return_source.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing {

class MapVerifySource final : public VerifyReturnSource {
public:
    explicit MapVerifySource(std::vector<ReturnValues> returns) : returns_(std::move(returns)) {}
    void Begin(std::span<const std::string_view> amountFields) override {
        fields_.assign(amountFields.begin(), amountFields.end());
        next_ = 0;
    }
    bool Next() override { return next_ < returns_.size() && ++next_ > 0; }
    bool IsVoid() const override { return Flag("Void"); }
    bool IsSummary() const override { return Flag("Summary"); }
    std::string Tin() const override { return Text("TIN"); }
    int64_t Amount(std::size_t index) const override { return AmountOf(fields_.at(index)); }
    int64_t AmountOf(std::string_view field) const override {
        const std::string text = Text(field);
        return text.empty() ? 0 : TenThousandthsOf(text);
    }
    int32_t Counter() const override { return static_cast<int32_t>(next_); }
    bool Flag(std::string_view field) const override { return Text(field) == "True"; }
    std::string Text(std::string_view field) const override {
        const ReturnValues& current = returns_.at(next_ - 1);
        const auto found = current.find(field);
        return found == current.end() ? std::string() : found->second;
    }

private:
    std::vector<ReturnValues> returns_;
    std::vector<std::string_view> fields_;
    std::size_t next_ = 0;
};

} // namespace formkit::testing
