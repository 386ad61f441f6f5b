// A return held in memory for the W-2c tests: columns by name, each a text,
// a flag or an amount in ten-thousandths; a column it lacks reads "", false
// and 0 and holds no value, as a RecordView does. Names compare without regard to case, as
// the tables' columns do.
#pragma once

#include "formkit/description/form_hooks.h"

#include <cctype>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace forms::w2::testing {

struct CaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    }
};

class MapRecordView final : public formkit::RecordView {
public:
    MapRecordView& Set(std::string_view field, std::string text) {
        texts_[std::string(field)] = std::move(text);
        return *this;
    }
    MapRecordView& Set(std::string_view field, bool flag) {
        flags_[std::string(field)] = flag;
        return *this;
    }
    // An amount in ten-thousandths.
    MapRecordView& Money(std::string_view field, int64_t tenThousandths) {
        amounts_[std::string(field)] = tenThousandths;
        return *this;
    }

    std::string Text(std::string_view field) const override {
        auto found = texts_.find(field);
        return found == texts_.end() ? std::string() : found->second;
    }
    bool Flag(std::string_view field) const override {
        auto found = flags_.find(field);
        return found != flags_.end() && found->second;
    }
    int64_t Amount(std::string_view field) const override {
        auto found = amounts_.find(field);
        return found == amounts_.end() ? 0 : found->second;
    }
    // A column holds a value once it is set, 0 too.
    bool Filled(std::string_view field) const override {
        return texts_.contains(field) || flags_.contains(field) || amounts_.contains(field);
    }

private:
    std::map<std::string, std::string, CaseLess> texts_;
    std::map<std::string, bool, CaseLess> flags_;
    std::map<std::string, int64_t, CaseLess> amounts_;
};

// Dollars and cents as ten-thousandths: Usd(1234, 50) is 1,234.50.
constexpr int64_t Usd(int64_t dollars, int64_t cents = 0) { return dollars * 10000 + cents * 100; }

} // namespace forms::w2::testing
