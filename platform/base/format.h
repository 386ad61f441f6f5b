// Run-time message formatting with the platform's format directives:
//   %[index:][-][width][.precision]type   with type d u x e f g n s p, and %%.
// d/u/x take integers (precision = minimum digits, zero-padded), e/f/g/n take
// floating-point numbers, s takes text (precision = maximum characters).
// A directive whose argument is missing or of the wrong kind raises
// EConvertError "Format '<format>' invalid or incompatible with argument".
// Pure functions; safe from any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

// One argument of Format: an integer, a floating-point number, or text.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Float, Text, Pointer };

    template <typename T>
        requires(std::is_integral_v<T> && std::is_signed_v<T>)
    FormatArg(T v) : kind_(Kind::Signed), i_(v) {}
    template <typename T>
        requires(std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>)
    FormatArg(T v) : kind_(Kind::Unsigned), u_(v) {}
    FormatArg(bool v) : kind_(Kind::Signed), i_(v ? 1 : 0) {}
    FormatArg(float v) : kind_(Kind::Float), f_(v) {}
    FormatArg(double v) : kind_(Kind::Float), f_(v) {}
    FormatArg(long double v) : kind_(Kind::Float), f_(v) {}
    FormatArg(std::string_view v) : kind_(Kind::Text), s_(v) {}
    FormatArg(const std::string& v) : kind_(Kind::Text), s_(v) {}
    FormatArg(const char* v) : kind_(Kind::Text), s_(v ? std::string_view(v) : std::string_view()) {}
    FormatArg(const void* v) : kind_(Kind::Pointer), p_(v) {}

    Kind kind() const { return kind_; }
    int64_t AsSigned() const { return i_; }
    uint64_t AsUnsigned() const { return u_; }
    long double AsFloat() const { return f_; }
    std::string_view AsText() const { return s_; }
    const void* AsPointer() const { return p_; }

private:
    Kind kind_;
    union {
        int64_t i_;
        uint64_t u_;
        long double f_;
        const void* p_;
    };
    std::string_view s_;
};

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    return FormatArgs(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

} // namespace platform
