// Run-time message formatting (see format.h).
#include "platform/base/format.h"

#include "platform/base/exception.h"
#include "platform/base/float_text.h"

#include <cstdio>
#include <string>

namespace platform {
namespace {

[[noreturn]] void Invalid(std::string_view format) {
    throw EConvertError("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

std::string Pad(std::string text, int width, bool left) {
    if (width > static_cast<int>(text.size())) {
        const auto fill = static_cast<size_t>(width) - text.size();
        if (left)
            text.append(fill, ' ');
        else
            text.insert(0, fill, ' ');
    }
    return text;
}

std::string IntegerText(bool negative, uint64_t magnitude, int precision, bool hex) {
    std::string digits;
    if (hex) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(magnitude));
        digits = buf;
    } else {
        digits = std::to_string(magnitude);
    }
    if (precision > static_cast<int>(digits.size()))
        digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
    if (negative) digits.insert(digits.begin(), '-');
    return digits;
}

} // namespace

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    size_t next = 0;
    size_t i = 0;
    const auto readNumber = [&](int& value) -> bool {
        if (i < format.size() && format[i] == '*') {
            ++i;
            if (next >= args.size() || args[next].kind() != FormatArg::Kind::Signed) Invalid(format);
            value = static_cast<int>(args[next++].AsSigned());
            return true;
        }
        bool any = false;
        value = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
            value = value * 10 + (format[i] - '0');
            if (value > 100000) Invalid(format);
            ++i;
            any = true;
        }
        return any;
    };

    while (i < format.size()) {
        const char c = format[i++];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i >= format.size()) Invalid(format);
        if (format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        bool left = false;
        int width = -1;
        int precision = -1;
        int number = 0;
        // An argument index "n:" comes first when present.
        size_t digitsEnd = i;
        while (digitsEnd < format.size() && format[digitsEnd] >= '0' && format[digitsEnd] <= '9') ++digitsEnd;
        if (digitsEnd > i && digitsEnd < format.size() && format[digitsEnd] == ':') {
            readNumber(number);
            ++i;
            next = static_cast<size_t>(number);
        }
        if (i < format.size() && format[i] == '-') {
            left = true;
            ++i;
        }
        if (readNumber(number)) width = number;
        if (i < format.size() && format[i] == '.') {
            ++i;
            if (!readNumber(number)) number = 0;
            precision = number;
        }
        if (i >= format.size()) Invalid(format);
        const char type = static_cast<char>(format[i++] | 0x20); // lower case
        if (next >= args.size()) Invalid(format);
        const FormatArg& arg = args[next++];
        std::string text;
        switch (type) {
        case 'd':
            if (arg.kind() == FormatArg::Kind::Signed) {
                const int64_t v = arg.AsSigned();
                text = IntegerText(v < 0, v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v), precision, false);
            } else if (arg.kind() == FormatArg::Kind::Unsigned) {
                text = IntegerText(false, arg.AsUnsigned(), precision, false);
            } else {
                Invalid(format);
            }
            break;
        case 'u':
            if (arg.kind() == FormatArg::Kind::Signed)
                text = IntegerText(false, static_cast<uint32_t>(arg.AsSigned()), precision, false);
            else if (arg.kind() == FormatArg::Kind::Unsigned)
                text = IntegerText(false, arg.AsUnsigned(), precision, false);
            else
                Invalid(format);
            break;
        case 'x':
            if (arg.kind() == FormatArg::Kind::Signed)
                text = IntegerText(false, static_cast<uint64_t>(arg.AsSigned()) &
                                              (arg.AsSigned() >= INT32_MIN && arg.AsSigned() <= INT32_MAX ? 0xFFFFFFFFull : ~0ull),
                                   precision, true);
            else if (arg.kind() == FormatArg::Kind::Unsigned)
                text = IntegerText(false, arg.AsUnsigned(), precision, true);
            else
                Invalid(format);
            break;
        case 'e':
            if (arg.kind() != FormatArg::Kind::Float) Invalid(format);
            text = FloatToTextExponent(arg.AsFloat(), precision < 0 ? 15 : precision, 3);
            break;
        case 'f':
            if (arg.kind() != FormatArg::Kind::Float) Invalid(format);
            text = FloatToTextFixed(arg.AsFloat(), precision < 0 ? 2 : precision);
            break;
        case 'g':
            if (arg.kind() != FormatArg::Kind::Float) Invalid(format);
            text = FloatToTextGeneral(arg.AsFloat(), precision < 0 ? 15 : precision);
            break;
        case 'n':
            if (arg.kind() != FormatArg::Kind::Float) Invalid(format);
            text = FloatToTextNumber(arg.AsFloat(), precision < 0 ? 2 : precision);
            break;
        case 's':
            if (arg.kind() != FormatArg::Kind::Text) Invalid(format);
            text = std::string(arg.AsText());
            if (precision >= 0 && static_cast<size_t>(precision) < text.size()) text.resize(static_cast<size_t>(precision));
            break;
        case 'p': {
            if (arg.kind() != FormatArg::Kind::Pointer) Invalid(format);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%016llX",
                          static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(arg.AsPointer())));
            text = buf;
            break;
        }
        default:
            Invalid(format);
        }
        out += Pad(std::move(text), width, left);
    }
    return out;
}

} // namespace platform
