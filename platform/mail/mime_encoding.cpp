// The MIME encodings of an outgoing message: base64 lines, quoted-printable,
// encoded words and attachment name parameters (see mime_encoding.h).
#include "platform/mail/mime_encoding.h"

#include <algorithm>

namespace platform::mail {

namespace {

constexpr std::string_view kMimeBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kMimeHexDigits = "0123456789ABCDEF";
// Longest line of an encoded body, without its CR LF.
constexpr std::size_t kMimeLineLength = 76;
// Bytes of text in one encoded word: 39 bytes are 52 base64 characters, a
// word of 64 characters that fits a folded line with room to spare.
constexpr std::size_t kMimeWordBytes = 39;
// Longest value of one file-name parameter segment.
constexpr std::size_t kMimeParameterLength = 60;

// Base64 of `bytes` in one run, without line breaks.
std::string MimeBase64Run(std::span<const unsigned char> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned value = (unsigned{bytes[i]} << 16) | (unsigned{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kMimeBase64Alphabet[(value >> 18) & 63];
        out += kMimeBase64Alphabet[(value >> 12) & 63];
        out += kMimeBase64Alphabet[(value >> 6) & 63];
        out += kMimeBase64Alphabet[value & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned value = unsigned{bytes[i]} << 16;
        if (rest == 2) value |= unsigned{bytes[i + 1]} << 8;
        out += kMimeBase64Alphabet[(value >> 18) & 63];
        out += kMimeBase64Alphabet[(value >> 12) & 63];
        out += rest == 2 ? kMimeBase64Alphabet[(value >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

void AppendMimeHex(std::string& out, unsigned char byte) {
    out += kMimeHexDigits[byte >> 4];
    out += kMimeHexDigits[byte & 15];
}

// Appends one line of text (without its line end) in quoted-printable,
// breaking it with soft breaks where it would pass the line length.
void AppendQuotedPrintableLine(std::string& out, std::string_view line) {
    std::size_t column = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        const bool last = i + 1 == line.size();
        const bool blank = byte == ' ' || byte == '\t';
        const bool literal = (byte >= 33 && byte <= 126 && byte != '=') || (blank && !last);
        const std::size_t width = literal ? 1 : 3;
        // A soft break takes one column ("="), so a line that goes on keeps
        // it free; the line's last character may use the final column.
        const std::size_t limit = last ? kMimeLineLength : kMimeLineLength - 1;
        if (column + width > limit) {
            out += "=\r\n";
            column = 0;
        }
        if (literal) {
            out += static_cast<char>(byte);
        } else {
            out += '=';
            AppendMimeHex(out, byte);
        }
        column += width;
    }
}

// The length of the longest prefix of `text` of at most `limit` bytes that
// does not end inside a UTF-8 sequence (at least one byte).
std::size_t MimeUtf8PrefixLength(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    std::size_t length = limit;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return length == 0 ? limit : length;
}

bool IsMimeAttributeChar(unsigned char byte) {
    if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) return true;
    return std::string_view("!#$&+-.^_`|~").find(static_cast<char>(byte)) != std::string_view::npos;
}

} // namespace

std::string EncodeBase64Lines(std::span<const unsigned char> bytes) {
    const std::string run = MimeBase64Run(bytes);
    std::string out;
    out.reserve(run.size() + run.size() / kMimeLineLength * 2 + 2);
    for (std::size_t start = 0; start < run.size(); start += kMimeLineLength) {
        out.append(run, start, kMimeLineLength);
        out += "\r\n";
    }
    return out;
}

std::string EncodeQuotedPrintable(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            AppendQuotedPrintableLine(out, text.substr(start));
            break;
        }
        AppendQuotedPrintableLine(out, text.substr(start, end - start));
        out += "\r\n";
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return out;
}

std::string EncodeHeaderText(std::string_view text, std::size_t nameLength) {
    const bool printable = std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) <= 126;
    });
    if (printable && nameLength + text.size() <= 78 && text.find("=?") == std::string_view::npos) {
        return std::string(text);
    }
    std::string out;
    while (!text.empty()) {
        const std::size_t length = MimeUtf8PrefixLength(text, kMimeWordBytes);
        const std::string_view piece = text.substr(0, length);
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?";
        out += MimeBase64Run({reinterpret_cast<const unsigned char*>(piece.data()), piece.size()});
        out += "?=";
        text.remove_prefix(length);
    }
    return out;
}

std::string EncodeFileNameParameter(std::string_view parameter, std::string_view fileName) {
    const bool plain = std::all_of(fileName.begin(), fileName.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 32 && byte <= 126 && c != '"' && c != '\\';
    });
    std::string value;
    if (plain) {
        value = fileName;
    } else {
        for (const char c : fileName) {
            const auto byte = static_cast<unsigned char>(c);
            if (IsMimeAttributeChar(byte)) {
                value += c;
            } else {
                value += '%';
                AppendMimeHex(value, byte);
            }
        }
    }
    const std::string_view prefix = plain ? "" : "UTF-8''";
    auto segment = [&](std::string_view name, std::string_view text) {
        std::string out(name);
        out += plain ? "=\"" : "*=";
        out += text;
        if (plain) out += '"';
        return out;
    };
    if (value.size() <= kMimeParameterLength) {
        return segment(parameter, std::string(prefix) + value);
    }
    std::string out;
    std::size_t start = 0;
    for (int index = 0; start < value.size(); ++index) {
        // The charset prefix of the first segment counts against its length.
        const std::size_t room = kMimeParameterLength - (index == 0 ? prefix.size() : 0);
        std::size_t length = std::min(room, value.size() - start);
        // Keep a %XX triple whole.
        if (!plain) {
            const std::size_t percent = value.rfind('%', start + length - 1);
            if (percent != std::string::npos && percent >= start && percent + 3 > start + length)
                length = percent - start;
        }
        if (!out.empty()) out += ";\r\n ";
        const std::string text = (index == 0 ? std::string(prefix) : std::string()) + value.substr(start, length);
        out += segment(std::string(parameter) + "*" + std::to_string(index), text);
        start += length;
    }
    return out;
}

} // namespace platform::mail
