// Windows-1252 / UTF-16 / UTF-8 conversions. The 1252 table differs from
// ISO-8859-1 only in 0x80..0x9F (the table in code_page.h); every other byte
// is the code point of the same value. UTF-8 is decoded strictly
// (no overlong forms, no encoded surrogates, nothing above U+10FFFF) and each
// maximal invalid subpart is replaced by one replacement character.
#include "platform/text/code_page.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// One step of a UTF-16 scan: the code point at wide[i] and how many units it
// took; an unpaired surrogate gives nothing (the caller substitutes).
struct WideStep {
    char32_t cp;
    bool valid;
    std::size_t units;
};

WideStep NextWide(std::u16string_view wide, std::size_t i) {
    const char32_t c = wide[i];
    if (IsHighSurrogate(c)) {
        if (i + 1 < wide.size() && IsLowSurrogate(wide[i + 1])) {
            const char32_t lo = wide[i + 1];
            return {0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00), true, 2};
        }
        return {0, false, 1};
    }
    if (IsLowSurrogate(c)) return {0, false, 1};
    return {c, true, 1};
}

// One step of a UTF-8 scan: the code point at utf8[i] and how many bytes it
// took. A malformed sequence gives nothing and the length of its maximal
// invalid subpart (at least one byte), so decoding resumes at the first byte
// that could not continue the sequence.
struct Utf8Step {
    char32_t cp;
    bool valid;
    std::size_t bytes;
};

Utf8Step NextUtf8(std::string_view utf8, std::size_t i) {
    const auto byteAt = [&](std::size_t k) { return static_cast<std::uint8_t>(utf8[k]); };
    const std::uint8_t lead = byteAt(i);
    if (lead < 0x80) return {lead, true, 1};

    std::size_t need;      // continuation bytes after the lead
    char32_t cp;
    std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the first continuation
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) lo = 0xA0;  // overlong below U+0800
        if (lead == 0xED) hi = 0x9F;  // surrogates U+D800..U+DFFF
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) lo = 0x90;  // overlong below U+10000
        if (lead == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        return {0, false, 1};  // continuation byte, C0/C1 or F5..FF lead
    }

    for (std::size_t k = 1; k <= need; ++k) {
        if (i + k >= utf8.size()) return {0, false, k};
        const std::uint8_t b = byteAt(i + k);
        const std::uint8_t min = k == 1 ? lo : 0x80;
        const std::uint8_t max = k == 1 ? hi : 0xBF;
        if (b < min || b > max) return {0, false, k};
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, true, need + 1};
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

void AppendUtf8(std::string& out, char32_t cp) {
    const auto put = [&](std::uint32_t v) { out.push_back(static_cast<char>(v)); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
}

// The 1252 byte of a code point, or '?' when there is none.
char AnsiOrQuestionMark(char32_t cp) {
    if (cp > 0xFFFF) return '?';
    const auto byte = WideCharToAnsi(static_cast<char16_t>(cp));
    return byte ? *byte : '?';
}

}  // namespace

std::u16string AnsiToWide(std::string_view ansi) {
    std::u16string out;
    out.reserve(ansi.size());
    for (const char c : ansi) out.push_back(AnsiCharToWide(c));
    return out;
}

std::string WideToAnsi(std::u16string_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size();) {
        const WideStep step = NextWide(wide, i);
        out.push_back(step.valid ? AnsiOrQuestionMark(step.cp) : '?');
        i += step.units;
    }
    return out;
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (const char c : ansi) AppendUtf8(out, AnsiCharToWide(c));
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Step step = NextUtf8(utf8, i);
        out.push_back(step.valid ? AnsiOrQuestionMark(step.cp) : '?');
        i += step.bytes;
    }
    return out;
}

std::u16string Utf8ToWide(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Step step = NextUtf8(utf8, i);
        AppendUtf16(out, step.valid ? step.cp : kReplacement);
        i += step.bytes;
    }
    return out;
}

std::string WideToUtf8(std::u16string_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size();) {
        const WideStep step = NextWide(wide, i);
        AppendUtf8(out, step.valid ? step.cp : kReplacement);
        i += step.units;
    }
    return out;
}

}  // namespace platform
