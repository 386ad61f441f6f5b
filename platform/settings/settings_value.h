// One typed value of the settings store: a string (plain or expandable), a
// 32-bit integer or a run of bytes. The program itself stores every
// preference as a string; the other kinds exist for entries written by hand
// or by other components. A plain value type; no thread rules of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::settings {

enum class ValueKind : uint8_t { String, ExpandString, Integer, Binary };

struct SettingsValue {
    ValueKind Kind = ValueKind::String;
    std::string Text;           // String, ExpandString
    int32_t Integer = 0;        // Integer
    std::vector<uint8_t> Bytes; // Binary

    static SettingsValue OfString(std::string text) {
        SettingsValue v;
        v.Text = std::move(text);
        return v;
    }
    static SettingsValue OfInteger(int32_t value) {
        SettingsValue v;
        v.Kind = ValueKind::Integer;
        v.Integer = value;
        return v;
    }
    static SettingsValue OfBinary(std::vector<uint8_t> bytes) {
        SettingsValue v;
        v.Kind = ValueKind::Binary;
        v.Bytes = std::move(bytes);
        return v;
    }

    bool IsString() const noexcept { return Kind == ValueKind::String || Kind == ValueKind::ExpandString; }

    friend bool operator==(const SettingsValue&, const SettingsValue&) = default;
};

} // namespace platform::settings
