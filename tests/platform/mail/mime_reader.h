// A small MIME reader for the mail tests, written apart from the encoder it
// checks: it unfolds headers, decodes RFC 2047 encoded words ("B" and "Q"),
// splits a multipart body at its boundary, and decodes base64 and
// quoted-printable parts and RFC 2231 file names. It checks as it reads
// (CR LF line ends, line lengths, alphabets) and reports a fault with
// ADD_FAILURE, so a malformed file fails the test that reads it.
#pragma once

#include <cctype>
#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace qy_mail_tests {

inline int MimeTestHexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

inline std::string DecodeBase64Test(std::string_view text) {
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '\r' || c == '\n') continue;
        if (c == '=') break;
        int value = -1;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        if (value < 0) {
            ADD_FAILURE() << "not a base64 character: " << int(static_cast<unsigned char>(c));
            return out;
        }
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

// Checks that every line of `text` ends with CR LF and is at most 76
// characters long.
inline void ExpectMimeLines(std::string_view text, std::string_view what) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            ADD_FAILURE() << what << ": a line without CR LF at " << start;
            return;
        }
        const std::string_view line = text.substr(start, end - start);
        EXPECT_LE(line.size(), 76u) << what << ": " << line;
        EXPECT_EQ(line.find('\n'), std::string_view::npos) << what << ": a bare LF in " << line;
        EXPECT_EQ(line.find('\r'), std::string_view::npos) << what << ": a bare CR in " << line;
        start = end + 2;
    }
}

inline std::string DecodeQuotedPrintableTest(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '=') {
            if (static_cast<unsigned char>(c) > 126) ADD_FAILURE() << "a raw 8-bit byte in quoted-printable";
            out += c;
            continue;
        }
        if (text.substr(i + 1, 2) == "\r\n") {
            i += 2;
            continue;
        }
        if (i + 2 >= text.size() || MimeTestHexValue(text[i + 1]) < 0 || MimeTestHexValue(text[i + 2]) < 0 ||
            text[i + 1] != std::toupper(text[i + 1]) || text[i + 2] != std::toupper(text[i + 2])) {
            ADD_FAILURE() << "a bad escape in quoted-printable at " << i;
            return out;
        }
        out += static_cast<char>(MimeTestHexValue(text[i + 1]) * 16 + MimeTestHexValue(text[i + 2]));
        i += 2;
    }
    return out;
}

// Decodes the RFC 2047 encoded words of a header value; whitespace between
// two encoded words is dropped.
inline std::string DecodeHeaderWordsTest(std::string_view value) {
    std::string out;
    std::string pendingSpace;
    bool lastWasEncoded = false;
    std::size_t i = 0;
    while (i < value.size()) {
        if (value.substr(i, 2) == "=?") {
            const std::size_t charsetEnd = value.find('?', i + 2);
            const std::size_t encodingEnd =
                charsetEnd == std::string_view::npos ? charsetEnd : value.find('?', charsetEnd + 1);
            const std::size_t end =
                encodingEnd == std::string_view::npos ? encodingEnd : value.find("?=", encodingEnd + 1);
            if (end != std::string_view::npos) {
                const std::size_t wordLength = end + 2 - i;
                EXPECT_LE(wordLength, 75u) << "encoded word too long";
                const std::string_view encoding = value.substr(charsetEnd + 1, encodingEnd - charsetEnd - 1);
                const std::string_view payload = value.substr(encodingEnd + 1, end - encodingEnd - 1);
                EXPECT_EQ(value.substr(i + 2, charsetEnd - i - 2), "UTF-8");
                if (!lastWasEncoded) out += pendingSpace;
                pendingSpace.clear();
                if (encoding == "B" || encoding == "b") {
                    out += DecodeBase64Test(payload);
                } else {
                    std::string underscored(payload);
                    for (char& c : underscored) {
                        if (c == '_') c = ' ';
                    }
                    out += DecodeQuotedPrintableTest(underscored);
                }
                lastWasEncoded = true;
                i = end + 2;
                continue;
            }
        }
        if (value[i] == ' ' || value[i] == '\t') {
            pendingSpace += value[i];
        } else {
            out += pendingSpace;
            pendingSpace.clear();
            out += value[i];
            lastWasEncoded = false;
        }
        ++i;
    }
    if (!lastWasEncoded) out += pendingSpace;
    return out;
}

inline std::string MimeTestLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct MimeTestEntity {
    // Header names in lower case, values unfolded (the fold's CR LF taken
    // out); a repeated header keeps its last value.
    std::map<std::string, std::string> headers;
    std::vector<std::string> headerOrder;
    std::string body;

    std::string Header(const std::string& name) const {
        const auto found = headers.find(MimeTestLower(name));
        return found == headers.end() ? std::string() : found->second;
    }
    // A parameter of a header ("boundary", "filename"): quoted or a token,
    // in the RFC 2231 form name*=UTF-8''%XX, or cut into continuations
    // name*0, name*1... (each with a trailing '*' when percent-encoded).
    std::string Parameter(const std::string& headerName, const std::string& parameter) const {
        std::map<std::string, std::string> raw; // lower-case name → value
        const std::string value = Header(headerName);
        std::size_t at = value.find(';');
        while (at != std::string::npos && at < value.size()) {
            ++at;
            while (at < value.size() && (value[at] == ' ' || value[at] == '\t')) ++at;
            const std::size_t equals = value.find('=', at);
            if (equals == std::string::npos) break;
            const std::string name = MimeTestLower(value.substr(at, equals - at));
            std::size_t end = equals + 1;
            if (end < value.size() && value[end] == '"') {
                const std::size_t close = value.find('"', end + 1);
                EXPECT_NE(close, std::string::npos) << "an unclosed quote in " << value;
                raw[name] = value.substr(end + 1, close - end - 1);
                end = close + 1;
            } else {
                end = std::min(value.find(';', equals), value.size());
                raw[name] = value.substr(equals + 1, end - equals - 1);
            }
            at = value.find(';', end);
        }
        if (const auto found = raw.find(parameter); found != raw.end()) return found->second;
        std::string joined;
        bool encoded = false;
        if (const auto found = raw.find(parameter + "*"); found != raw.end()) {
            joined = found->second;
            encoded = true;
        } else {
            for (int index = 0;; ++index) {
                const std::string base = parameter + "*" + std::to_string(index);
                if (const auto plain = raw.find(base); plain != raw.end()) {
                    joined += plain->second;
                } else if (const auto percent = raw.find(base + "*"); percent != raw.end()) {
                    joined += percent->second;
                    if (index == 0) encoded = true;
                } else {
                    break;
                }
            }
        }
        if (!encoded) return joined;
        const std::size_t quotes = joined.find("''");
        EXPECT_EQ(MimeTestLower(joined.substr(0, quotes)), "utf-8");
        std::string decoded;
        for (std::size_t i = quotes + 2; i < joined.size(); ++i) {
            if (joined[i] == '%' && i + 2 < joined.size() && MimeTestHexValue(joined[i + 1]) >= 0 &&
                MimeTestHexValue(joined[i + 2]) >= 0) {
                decoded += static_cast<char>(MimeTestHexValue(joined[i + 1]) * 16 + MimeTestHexValue(joined[i + 2]));
                i += 2;
            } else {
                EXPECT_NE(joined[i], '%') << "a broken escape in " << joined;
                decoded += joined[i];
            }
        }
        return decoded;
    }
    // The body decoded by its Content-Transfer-Encoding.
    std::string DecodedBody() const {
        const std::string encoding = MimeTestLower(Header("Content-Transfer-Encoding"));
        if (encoding == "base64") return DecodeBase64Test(body);
        if (encoding == "quoted-printable") return DecodeQuotedPrintableTest(body);
        return body;
    }
};

// Splits an entity at its first empty line into unfolded headers and body.
inline MimeTestEntity ParseMimeEntity(std::string_view text) {
    MimeTestEntity entity;
    const std::size_t split = text.find("\r\n\r\n");
    if (split == std::string_view::npos) {
        ADD_FAILURE() << "no empty line after the headers";
        return entity;
    }
    std::string_view headers = text.substr(0, split + 2);
    entity.body = std::string(text.substr(split + 4));
    std::string name;
    std::string value;
    auto flush = [&] {
        if (!name.empty()) {
            entity.headers[MimeTestLower(name)] = value;
            entity.headerOrder.push_back(name);
        }
    };
    while (!headers.empty()) {
        const std::size_t end = headers.find("\r\n");
        const std::string_view line = headers.substr(0, end);
        EXPECT_LE(line.size(), 78u) << "header line too long: " << line;
        headers.remove_prefix(end + 2);
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            value += std::string(line);
            continue;
        }
        flush();
        const std::size_t colon = line.find(':');
        EXPECT_NE(colon, std::string_view::npos) << "a header line without a colon: " << line;
        name = std::string(line.substr(0, colon));
        value = std::string(line.substr(colon + 1));
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    }
    flush();
    return entity;
}

// The parts of a multipart entity, in order. Checks the closing delimiter.
inline std::vector<MimeTestEntity> ParseMimeParts(const MimeTestEntity& entity) {
    std::vector<MimeTestEntity> parts;
    const std::string boundary = entity.Parameter("Content-Type", "boundary");
    if (boundary.empty()) {
        ADD_FAILURE() << "no boundary";
        return parts;
    }
    const std::string delimiter = "\r\n--" + boundary;
    // The delimiter's CR LF may be the one that ends the preamble's headers.
    const std::string body = "\r\n" + entity.body;
    std::size_t at = body.find(delimiter);
    while (at != std::string::npos) {
        const std::size_t lineStart = at + delimiter.size();
        if (body.compare(lineStart, 2, "--") == 0) {
            EXPECT_EQ(body.substr(lineStart + 2), "\r\n") << "text after the closing delimiter";
            return parts;
        }
        EXPECT_EQ(body.compare(lineStart, 2, "\r\n"), 0) << "a delimiter not followed by CR LF";
        const std::size_t next = body.find(delimiter, lineStart);
        if (next == std::string::npos) break;
        parts.push_back(ParseMimeEntity(std::string_view(body).substr(lineStart + 2, next - lineStart - 2)));
        at = next;
    }
    ADD_FAILURE() << "no closing delimiter";
    return parts;
}

} // namespace qy_mail_tests
