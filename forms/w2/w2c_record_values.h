// A W-2c return seen through formkit's RecordView, read as the W-2c's
// correction rules (efile/w2c_corrections.h) read their values: what the
// printed W-2c, the W-3c totals, the swap and the window's marks hand those
// rules. The view outlives the values.
//
// Any thread that may read the view.
#pragma once

#include "efile/efw2c_w2c_inputs.h"
#include "formkit/description/form_hooks.h"
#include "platform/base/currency.h"

#include <string>
#include <string_view>

namespace forms::w2 {

class W2cRecordValues final : public efile::W2cValues {
public:
    explicit W2cRecordValues(const formkit::RecordView& record) noexcept : record_(record) {}
    std::string Text(std::string_view column) const override { return record_.Text(column); }
    bool Flag(std::string_view column) const override { return record_.Flag(column); }
    platform::Currency Amount(std::string_view column) const override {
        return platform::Currency::FromScaled(record_.Amount(column));
    }
    bool Filled(std::string_view column) const override { return record_.Filled(column); }

private:
    const formkit::RecordView& record_;
};

} // namespace forms::w2
